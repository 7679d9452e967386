// Copying whole sets of rows, a dish's recipe and a planned day, and moving meals and days.
#include "bookfixture.h"

#include "planmenu/plandays.h"
#include "refbooks/copyall.h"
#include "refbooks/moverows.h"

namespace {

using namespace refbooks;

// Each test starts with a kilogram unit (factor 1000) and one menu type already stored; the
// helpers below build products, norms with their meal rows, and read norms back in a form two
// types can be compared by.
class CopiesTest : public BookTest {
protected:
    void SetUp() override {
        BookTest::SetUp();
        kg = unit(QStringLiteral("кг"), 1000);
        menu = menuType(QStringLiteral("Основное"));
    }
    // Products made here have group 0 and the kg unit, so tests vary only the name.
    std::int64_t item(const QString& name) { return product(name, 0, kg); }
    // Adds one norms row in the Овощи group and one norms_point row for each value in meals. An
    // empty list, as for cabbage in the norms test, leaves the norm with no meal rows. Returns the
    // new norm's id.
    std::int64_t norm(std::int64_t type, std::int64_t productId, double grams,
                      std::initializer_list<double> meals) {
        const auto n =
            add(QStringLiteral("norms"), {{QStringLiteral("id_type_eating"), Id(type)},
                                          {QStringLiteral("id_product"), Id(productId)},
                                          {QStringLiteral("norm"), grams},
                                          {QStringLiteral("gname"), QStringLiteral("Овощи")}});
        for (double kol : meals)
            add(QStringLiteral("norms_point"),
                {{QStringLiteral("id_norms"), Id(n)}, {QStringLiteral("kol"), kol}});
        return n;
    }
    // "product:norm:kol,kol" per norm of the type, in product order.
    QStringList normsOf(std::int64_t type) {
        QStringList out;
        // The norms are sorted by product, and each norm's kol values are sorted before
        // group_concat. Two types holding the same data therefore yield equal lists whatever order
        // the rows were inserted in, which the replace check in the norms test relies on.
        for (const auto& r : db().query(
                 QStringLiteral("SELECT n.id_product, n.norm, (SELECT group_concat(kol) FROM "
                                "(SELECT kol FROM norms_point WHERE id_norms=n.id ORDER BY kol)) "
                                "FROM norms AS n WHERE n.id_type_eating=? ORDER BY n.id_product"),
                 {Id(type)}))
            out << r.at(0).toString() + ":" + r.at(1).toString() + ":" + r.at(2).toString();
        return out;
    }
    // Ids set by SetUp and shared by every test of the fixture.
    std::int64_t kg = 0, menu = 0;
};

TEST_F(CopiesTest, ReplacementsAddOnlyThePairsTheTargetLacks) {
    // Milk gets five valid pairs weighted 100 to 120, plus one pointing at id 9999, which has no
    // product. Kefir already holds substitutes 0 and 3, without weights.
    const auto milk = item(QStringLiteral("Молоко"));
    const auto kefir = item(QStringLiteral("Кефир"));
    std::vector<std::int64_t> substitutes;
    for (const char* name : {"Ряженка", "Йогурт", "Простокваша", "Сливки", "Творог"})
        substitutes.push_back(item(QString::fromUtf8(name)));
    for (const auto s : substitutes)
        add(QStringLiteral("replace"), {{QStringLiteral("id_product"), Id(milk)},
                                        {QStringLiteral("id_product_replace"), Id(s)},
                                        {QStringLiteral("pr_weight"), 100},
                                        {QStringLiteral("repl_weight"), 120}});
    // A replacement whose product is gone is not copied.
    add(QStringLiteral("replace"),
        {{QStringLiteral("id_product"), Id(milk)}, {QStringLiteral("id_product_replace"), 9999}});
    for (const auto s : {substitutes[0], substitutes[3]})
        add(QStringLiteral("replace"), {{QStringLiteral("id_product"), Id(kefir)},
                                        {QStringLiteral("id_product_replace"), Id(s)}});
    // Milk has rows to copy; substitutes[1] has no replacement rows of its own.
    EXPECT_TRUE(HasReplacementsToCopy(db(), milk));
    EXPECT_FALSE(HasReplacementsToCopy(db(), substitutes[1]));
    // Of milk's six rows, the dangling one is dropped and the two kefir already has are skipped: 6
    // − 1 − 2 = 3 added.
    EXPECT_EQ(CopyReplacements(db(), milk, kefir), 3);
    EXPECT_EQ(rows("[replace]", "id_product=?", {Id(kefir)}), 5);
    // Only copied rows carry repl_weight 120, because kefir's own two rows were added without
    // weights. The count of 3 shows the pairs kefir already had were left alone, not overwritten.
    EXPECT_EQ(rows("[replace]", "id_product=? AND repl_weight=120", {Id(kefir)}), 3);
    // Every pair now exists on kefir, so a repeat copy adds nothing.
    EXPECT_EQ(CopyReplacements(db(), milk, kefir), 0);
    // The source keeps all six of its rows, the dangling one included.
    EXPECT_EQ(rows("[replace]", "id_product=?", {Id(milk)}), 6);
}

TEST_F(CopiesTest, OutputsOfATypeBecomeExactlyThoseOfTheSource) {
    const auto young = eaterType(QStringLiteral("1-4"), menu);
    const auto older = eaterType(QStringLiteral("5-11"), menu);
    // Staff is made with the extra false argument; young and older are not.
    const auto staff = eaterType(QStringLiteral("Сотр"), menu, false);
    const auto soups = category(QStringLiteral("Супы"));
    const auto borsch = card(QStringLiteral("Борщ"), soups);
    const auto shchi = card(QStringLiteral("Щи"), soups);
    output(borsch, young, 150, 1, 2);
    output(shchi, young, 180);
    output(shchi, older, 250);
    output(borsch, staff, 300);
    const auto ids = [](const std::vector<ChoiceEntry>& entries) {
        std::vector<std::int64_t> out;
        for (const auto& e : entries)
            out.push_back(e.id);
        return out;
    };
    // Staff has an output of borsch yet is not offered as a source, so the false flag it was made
    // with keeps it out. Older is listed because of its own shchi output.
    EXPECT_EQ(ids(OutputSourceTypes(db())), (std::vector<std::int64_t>{young, older}));
    // The source itself is never offered as a target, and staff is left out here as well.
    EXPECT_EQ(ids(OutputTargetTypes(db(), young)), (std::vector<std::int64_t>{older}));

    // Older's own shchi output of 250 has to give way to young's rows.
    CopyOutputs(db(), young, older);
    const auto outputs = db().query(
        QStringLiteral("SELECT id_card_recipe, output1, output2, output3 FROM output WHERE "
                       "id_type_eating=? ORDER BY id_card_recipe"),
        {Id(older)});
    ASSERT_EQ(outputs.size(), 2);
    EXPECT_EQ(outputs.at(0).at(0).toInt64(), borsch);
    // Column 3 is output3. Young's borsch was given 150, 1 and 2, and the 2 arrives intact.
    EXPECT_EQ(outputs.at(0).at(3).toInt(), 2);
    // The 180 is young's shchi, not older's earlier 250, so the target's rows are replaced, not
    // merged.
    EXPECT_EQ(outputs.at(1).at(1).toInt(), 180);
    // The source type keeps both of its outputs.
    EXPECT_EQ(rows("output", "id_type_eating=?", {Id(young)}), 2);
}

TEST_F(CopiesTest, NormsAreAppendedOrReplacedWithTheirMeals) {
    const auto young = eaterType(QStringLiteral("1-4"), menu);
    const auto older = eaterType(QStringLiteral("5-11"), menu);
    const auto carrot = item(QStringLiteral("Морковь"));
    const auto beet = item(QStringLiteral("Свекла"));
    const auto cabbage = item(QStringLiteral("Капуста"));
    // Young has carrot at 20 with meals 5 and 15, and beet at 10 with meal 10. Older has carrot at
    // 30 with meal 30, and cabbage at 40 with no meals.
    norm(young, carrot, 20, {5, 15});
    norm(young, beet, 10, {10});
    norm(older, carrot, 30, {30});
    norm(older, cabbage, 40, {});
    const QStringList before = normsOf(older);

    // Append mode (false) adds only the products older lacks. Beet is new; carrot already exists
    // and keeps older's 30. That gives 1 added norm.
    EXPECT_EQ(CopyNorms(db(), young, older, false), 1);
    // The expected list is older's earlier norms with young's beet line added at the end. Adding
    // at the end breaks product order, so both lists are sorted as strings before they are
    // compared.
    QStringList appended = before;
    for (const QString& n : normsOf(young))
        if (n.startsWith(QString::number(beet) + QLatin1Char(':')))
            appended << n;
    appended.sort();
    QStringList got = normsOf(older);
    got.sort();
    EXPECT_EQ(got, appended);

    // Replace mode (true) drops all of older's norms, cabbage and the appended beet included, and
    // copies young's two, returning 2.
    EXPECT_EQ(CopyNorms(db(), young, older, true), 2);
    EXPECT_EQ(normsOf(older), normsOf(young));
    // Young's meals 5, 15 and 10 plus their three copies make 6. Older's meal 30 and the meal
    // copied with beet earlier went with their norms.
    EXPECT_EQ(rows("norms_point"), 6);
    EXPECT_EQ(rows("norms_point", "id_norms NOT IN (SELECT id FROM norms)"), 0);
}

TEST_F(CopiesTest, ASeasonalPeriodThatEnclosesOneOfTheTargetsIsSkippedAndNamed) {
    const auto potato = item(QStringLiteral("Картофель"));
    const auto turnip = item(QStringLiteral("Репа"));
    // Adds a seasonal-loss period for product p, from day dn of month mn to day dO of month mo,
    // with proz percent.
    const auto period = [this](std::int64_t p, int dn, int mn, int dO, int mo, double proz) {
        add(QStringLiteral("sezon"), {{QStringLiteral("id_product"), Id(p)},
                                      {QStringLiteral("DAY_N"), dn},
                                      {QStringLiteral("MES_N"), mn},
                                      {QStringLiteral("DAY_O"), dO},
                                      {QStringLiteral("MES_O"), mo},
                                      {QStringLiteral("PROZ"), proz}});
    };
    period(potato, 1, 2, 30, 4, 30.5);
    period(potato, 1, 8, 30, 10, 20);
    period(turnip, 10, 3, 20, 3, 25);
    // The first potato period (months 2 to 4) encloses turnip's period from the 10th to the 20th
    // of month 3, so it is skipped. The second period (months 8 to 10) is copied.
    const SeasonalCopy copied = CopySeasonalLosses(db(), potato, turnip);
    EXPECT_EQ(copied.copied, 1);
    // The text prints months 2 and 4 as .03 and .05, and the percent with a decimal comma.
    EXPECT_EQ(copied.skippedTexts,
              QStringList{"Процент сезонных отходов 30,5% на период с 1.03 по 30.05 не будет "
                          "скопирован, так как в продукте \"Репа\" уже добавлен процент."});
    // Turnip's own period plus the one that was copied.
    EXPECT_EQ(rows("sezon", "id_product=?", {Id(turnip)}), 2);
}

TEST_F(CopiesTest, ARecipeIsAppendedWithVariantsAndCommentsAfterTheirOwnMainLines) {
    const auto soups = category(QStringLiteral("Супы"));
    const auto source = card(QStringLiteral("Борщ"), soups);
    const auto target = card(QStringLiteral("Борщ с мясом"), soups);
    const auto sauce = card(QStringLiteral("Соус"), soups);
    const auto beet = item(QStringLiteral("Свекла"));
    const auto carrot = item(QStringLiteral("Морковь"));
    // The target already has its own carrot line. The source has a beet line and a nested sauce, a
    // variant of each (the sauce's variant created first), and a comment.
    const auto own = line(target, carrot, 5, 4);
    const auto mainBeet = line(source, beet, 40, 30);
    const auto mainSauce = nested(source, sauce, 20, 20);
    variantOf(mainSauce, source, carrot, 20, 18);
    variantOf(mainBeet, source, carrot, 45, 35);
    const auto note = comment(source, QStringLiteral("Подавать со сметаной"));
    // Ties the comment to the beet line and gives it vih_kol, brutto2 and netto2 values. The test
    // can then check both that the comment follows beet and that these columns are not carried
    // over.
    db().execute(QStringLiteral("UPDATE recipes SET id_MainCard=?, vih_kol=2, brutto2=1, netto2=1 "
                                "WHERE id=?"),
                 {Id(mainBeet), Id(note)});

    // 5 = beet, sauce, the two variants and the comment; the target's own line stays as it was.
    EXPECT_EQ(CopyRecipe(db(), source, target), 5);
    EXPECT_EQ(rows("recipes", "id=?", {Id(own)}), 1);
    // The self-join gives, for each copied row, the product of its main line, or 0 for a row with
    // no main line.
    const auto copied = db().query(
        QStringLiteral("SELECT r.id, r.id_product, r.isCard, r.isVariant, r.isComment, "
                       "ifnull(m.id_product,0), r.comment, r.vih_kol, r.brutto2, r.netto2 "
                       "FROM recipes AS r LEFT JOIN recipes AS m ON m.id=r.id_MainCard "
                       "WHERE r.id_card_recipes=? AND r.id<>? ORDER BY r.id"),
        {Id(target), Id(own)});
    ASSERT_EQ(copied.size(), 5);
    // Beet, its variant and the comment; then the sauce and its variant.
    const std::tuple<std::int64_t, std::int64_t> expected[] = {
        {beet, 0}, {carrot, beet}, {0, beet}, {sauce, 0}, {carrot, sauce}};
    // Each expected pair is (product, main line's product). Each main line's variants and comment
    // come right after it, even though the sauce's variant was created before the beet's.
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(copied.at(i).at(1).toInt64(), std::get<0>(expected[i]));
        EXPECT_EQ(copied.at(i).at(5).toInt64(), std::get<1>(expected[i]));
        // These three columns come out NULL even for the comment, where they had been set to 2, 1
        // and 1.
        EXPECT_TRUE(copied.at(i).at(7).isNull());
        EXPECT_TRUE(copied.at(i).at(8).isNull());
        EXPECT_TRUE(copied.at(i).at(9).isNull());
    }
    // The copy of the nested sauce keeps isCard −1.
    EXPECT_EQ(copied.at(3).at(2).toInt(), -1);
    EXPECT_EQ(copied.at(2).at(6).toString(), QStringLiteral("Подавать со сметаной"));
    // The variants point at the target's own copies, never at the source's lines.
    EXPECT_EQ(rows("recipes",
                   "id_card_recipes=? AND id_MainCard IN (SELECT id FROM recipes WHERE "
                   "id_card_recipes=?)",
                   {Id(target), Id(source)}),
              0);
}

TEST_F(CopiesTest, APlannedDayIsAppendedKeepingItsMealsOnlyForAPlanByMeals) {
    const auto soups = category(QStringLiteral("Супы"));
    const auto borsch = card(QStringLiteral("Борщ"), soups);
    const auto tea = card(QStringLiteral("Чай"), soups);
    // Every plan day made here belongs to the fixture's menu type.
    const auto day = [this](const char* name) {
        return add(QStringLiteral("days"), {{QStringLiteral("dname"), QString::fromUtf8(name)},
                                            {QStringLiteral("id_type_menu"), Id(menu)}});
    };
    const auto first = day("День 1");
    const auto second = day("День 2");
    const auto dinner =
        add(QStringLiteral("eating"), {{QStringLiteral("ename"), QStringLiteral("Обед")}});
    // The first day gets borsch and tea at dinner with meal type soups. The second day starts with
    // one tea row that has no meal and no meal type.
    for (const auto dish : {borsch, tea})
        add(QStringLiteral("plan_menu"), {{QStringLiteral("id_day"), Id(first)},
                                          {QStringLiteral("id_eating"), Id(dinner)},
                                          {QStringLiteral("id_card_recipes"), Id(dish)},
                                          {QStringLiteral("id_type_meal"), Id(soups)}});
    add(QStringLiteral("plan_menu"),
        {{QStringLiteral("id_day"), Id(second)}, {QStringLiteral("id_card_recipes"), Id(tea)}});
    // Without keeping meals (false), both rows are appended with id_eating NULL, while
    // id_type_meal is kept.
    EXPECT_EQ(planmenu::CopyPlanDay(db(), first, second, false), 2);
    EXPECT_EQ(rows("plan_menu", "id_day=? AND id_eating IS NULL AND id_type_meal=?",
                   {Id(second), Id(soups)}),
              2);
    // With true the dinner is kept too. Copying again adds two more rows instead of replacing the
    // earlier copies.
    EXPECT_EQ(planmenu::CopyPlanDay(db(), first, second, true), 2);
    EXPECT_EQ(rows("plan_menu", "id_day=? AND id_eating=?", {Id(second), Id(dinner)}), 2);
    // 1 original + 2 + 2 = 5 rows; the source day still has its 2.
    EXPECT_EQ(rows("plan_menu", "id_day=?", {Id(second)}), 5);
    EXPECT_EQ(rows("plan_menu", "id_day=?", {Id(first)}), 2);
}

TEST_F(CopiesTest, AMealMovedAndBackLeavesEveryReferenceAsItWas) {
    // Adds a meal; a null time pointer stores a NULL TIME.
    const auto meal = [this](const char* name, const char* time) {
        return add(
            QStringLiteral("eating"),
            {{QStringLiteral("ename"), QString::fromUtf8(name)},
             {QStringLiteral("TIME"), time ? db::Value(QString::fromUtf8(time)) : db::Value()}});
    };
    const auto breakfast = meal("Завтрак", "08:30:00");
    const auto snack = meal("Полдник", nullptr);
    // Each of these four tables gets two breakfast rows and one snack row.
    const QStringList tables{"plan_menu", "menutr_point", "menutr_point1", "day_menu_point"};
    for (const QString& t : tables)
        for (const auto m : {breakfast, breakfast, snack})
            add(t, {{QStringLiteral("id_eating"), Id(m)}});
    // Lists the meals by id as name and time ('-' for NULL), then every table's id_eating values.
    // Any change to a name, a time or a reference shows up in the comparison.
    const auto snapshot = [&] {
        QStringList s;
        for (const auto& r : db().query(
                 QStringLiteral("SELECT id, ename, ifnull(time,'-') FROM eating ORDER BY id")))
            s << r.at(1).toString() + " " + r.at(2).toString();
        for (const QString& t : tables)
            for (const auto& r :
                 db().query(QStringLiteral("SELECT id_eating FROM %1 ORDER BY 1").arg(t)))
                s << t + " " + r.at(0).toString();
        return s;
    };
    const QStringList before = snapshot();
    // The swap exchanges name and time between the two eating rows and re-points the references in
    // all four tables.
    SwapMeals(db(), breakfast, snack);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT ename FROM eating WHERE id=?"), {Id(breakfast)})
                  .toString(),
              QStringLiteral("Полдник"));
    EXPECT_TRUE(db().scalar(QStringLiteral("SELECT time FROM eating WHERE id=?"), {Id(breakfast)})
                    .isNull());
    // In each table, the two rows that pointed at breakfast now point at snack.
    for (const QString& t : tables)
        EXPECT_EQ(rows(t, "id_eating=?", {Id(snack)}), 2) << t.toStdString();
    SwapMeals(db(), snack, breakfast);
    // Swapping back restores every name, time and reference.
    EXPECT_EQ(snapshot(), before);

    const auto day1 =
        add(QStringLiteral("days"), {{QStringLiteral("dname"), QStringLiteral("День 1")}});
    const auto day2 =
        add(QStringLiteral("days"), {{QStringLiteral("dname"), QStringLiteral("День 2")}});
    add(QStringLiteral("plan_menu"), {{QStringLiteral("id_day"), Id(day1)}});
    // Only the names of the two days are exchanged.
    SwapPlanDayNames(db(), day1, day2);
    EXPECT_EQ(
        db().scalar(QStringLiteral("SELECT dname FROM days WHERE id=?"), {Id(day1)}).toString(),
        QStringLiteral("День 2"));
    // Day1's plan row still points at day1, so plan rows do not follow the names.
    EXPECT_EQ(rows("plan_menu", "id_day=?", {Id(day1)}), 1);
}

} // namespace
