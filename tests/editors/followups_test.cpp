// What follows a saved row: the values handed back, vitamin and eater rows, document sums,
// outputs for every type of eaters and the variant groups of recipe lines.
#include "savefixture.h"

#include "editors/fieldlayout.h"

#include "core/globals.h"

namespace {

// Fixture that builds product editors and reads back the vitamin rows a save leaves. group and kg
// stay 0 until a test assigns them, and productEditor picks with those ids, so a test must set
// both before calling it.
class FollowUpsTest : public SaveTest {
protected:
    // Opens the mode 12 editor on record, where 0 means a new row. It fills fields 0, 1, 2, 8, 9
    // and 10 with the same values every time. The picks in fields 0 and 2 carry the current group
    // and kg ids, and fields 9 and 10 both pick id 2 under their own captions.
    Editor productEditor(std::int64_t record) {
        Editor e = editor(12, record);
        pick(e, 0, QStringLiteral("Овощи"), group);
        e.fields.text(1, QStringLiteral("Морковь"));
        pick(e, 2, QStringLiteral("кг"), kg);
        e.fields.text(8, QStringLiteral("5"));
        pick(e, 9, QStringLiteral("сутки"), 2);
        pick(e, 10, QStringLiteral("до десятых"), 2);
        return e;
    }
    // Joins vitamin_quantity to vitamin for one product and writes each row as name=value, with
    // null for a NULL quantity. Rows come sorted by short name and are joined with spaces. For
    // example, B1 with no quantity and C with 5.5 give "B1=null C=5.5".
    QString vitaminRows(std::int64_t productId) {
        QStringList rows;
        for (const auto& row :
             db().query(QStringLiteral("SELECT v.shname,q.quantity FROM "
                                       "vitamin_quantity AS q JOIN vitamin AS v ON "
                                       "v.id=q.id_vitamin WHERE q.id_product=? "
                                       "ORDER BY v.shname"),
                        {Id(productId)}))
            rows << row.at(0).toString() + QLatin1Char('=') +
                        (row.at(1).isNull() ? QStringLiteral("null") : row.at(1).toString());
        return rows.join(QLatin1Char(' '));
    }
    std::int64_t group = 0, kg = 0;
};

TEST_F(FollowUpsTest, AProductKeepsOneVitaminRowPerVitaminField) {
    group = insert(QStringLiteral("product_group"),
                   {{QStringLiteral("pname"), QStringLiteral("Овощи")}});
    kg = unit(QStringLiteral("кг"), 1000);
    vitamin(QStringLiteral("C"));
    vitamin(QStringLiteral("B1"));
    Editor added = productEditor(0);
    const int c = added.state.FieldIndexByCaption(QStringLiteral("C"));
    const int b1 = added.state.FieldIndexByCaption(QStringLiteral("B1"));
    // The vitamin fields come after the fixed product fields. A caption that is not found answers
    // 0, so these checks also fail when a vitamin field is missing.
    ASSERT_GE(c, 14);
    ASSERT_GE(b1, 14);
    // A comma decimal is read as a number and stored as 5.5. The blank B1 text is stored as NULL,
    // as the check on vitamin rows expects.
    added.fields.text(c, QStringLiteral("5,5"));
    added.fields.text(b1, QStringLiteral(" "));
    ASSERT_EQ(ok(added), editors::OkResult::Saved);
    // After a successful OK, the saved record's id is read from core::globals().RecordId.
    const std::int64_t carrot = core::globals().RecordId;
    ASSERT_GT(carrot, 0);
    EXPECT_EQ(vitaminRows(carrot), QStringLiteral("B1=null C=5.5"));
    // Saving a product hands its group back through PresetItemId.
    EXPECT_EQ(core::globals().PresetItemId, group);

    // An OK without changes still rewrites them from the fields, and a copy gets its own.
    Editor unchanged = productEditor(carrot);
    // With Modified cleared, the OK still writes the vitamin fields: C goes from 5.5 to 7 and B1
    // from null to 0.03.
    unchanged.state.Modified = false;
    unchanged.fields.text(c, QStringLiteral("7"));
    unchanged.fields.text(b1, QStringLiteral("0,03"));
    ASSERT_EQ(ok(unchanged), editors::OkResult::Saved);
    EXPECT_EQ(vitaminRows(carrot), QStringLiteral("B1=0.03 C=7"));
    EXPECT_EQ(core::globals().RecordId, carrot);

    Editor copy = productEditor(carrot);
    // CopyFlag -1 turns the save into a new record. B1 is left as productEditor leaves it, so the
    // copy's B1 row is null while C is 9, and the original keeps 0.03 and 7.
    copy.request.CopyFlag = -1;
    copy.fields.text(1, QStringLiteral("Морковь молодая"));
    copy.fields.text(c, QStringLiteral("9"));
    ASSERT_EQ(ok(copy), editors::OkResult::Saved);
    const std::int64_t young = core::globals().RecordId;
    EXPECT_NE(young, carrot);
    EXPECT_EQ(vitaminRows(young), QStringLiteral("B1=null C=9"));
    EXPECT_EQ(vitaminRows(carrot), QStringLiteral("B1=0.03 C=7"));
}

TEST_F(FollowUpsTest, ADayMenuDishLineKeepsOneEaterRowPerType) {
    const std::int64_t kids = eaterType(QStringLiteral("1-4 кл."));
    const std::int64_t staff = eaterType(QStringLiteral("Сотрудники"));
    const std::int64_t lunch = meal(QStringLiteral("Обед"));
    const std::int64_t soup = card(QStringLiteral("Суп гороховый"));
    for (std::int64_t type : {kids, staff})
        insert(QStringLiteral("output"), {{QStringLiteral("id_card_recipe"), Id(soup)},
                                          {QStringLiteral("id_type_eating"), Id(type)}});
    insert(QStringLiteral("recipes"), {{QStringLiteral("id_card_recipes"), Id(soup)}});
    const std::int64_t day =
        insert(QStringLiteral("day_menu"),
               {{QStringLiteral("ddate"), db::Value::fromDate(QDate(2026, 3, 15))}});
    // Builds a mode 11 line tied to the day through DayMenuId, with MenuTypeStatus 2 so field 0 is
    // the meal list. Each call queues one Cancel answer for a prompt the save may show, so the
    // queue holds exactly one answer per save.
    const auto line = [&](std::int64_t record, std::int64_t type, const QString& eaters) {
        Editor e = editor(11, record);
        e.request.DayMenuId = day;
        e.state.MenuTypeStatus = 2;
        pick(e, 0, QStringLiteral("Обед"), lunch);
        pick(e, 1, QStringLiteral("Суп гороховый"), soup);
        pick(e, 2, QStringLiteral("тип"), type);
        e.fields.text(3, eaters);
        prompts->queueAnswer(prompt::Answer::Cancel);
        return e;
    };
    Editor added = line(0, kids, QStringLiteral("25"));
    ASSERT_EQ(ok(added), editors::OkResult::Saved);
    const std::int64_t point = core::globals().RecordId;
    // The eater type picked in field 2 comes back as PresetItemId.
    EXPECT_EQ(core::globals().PresetItemId, kids);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT id_day_menu FROM day_menu_point WHERE id=?"),
                          {Id(point)})
                  .toInt64(),
              day);
    // Two further saves of the same point with different types. The kids row goes from 25 to 30,
    // and the staff type gets a new row with 4. The point therefore keeps one row per type rather
    // than one row per save.
    for (const auto& [type, eaters] : {std::pair{kids, "30"}, {staff, "4"}}) {
        Editor again = line(point, type, QString::fromUtf8(eaters));
        again.state.InitialQuantity = 30;
        ASSERT_EQ(ok(again), editors::OkResult::Saved);
    }
    QStringList rows;
    for (const auto& row :
         db().query(QStringLiteral("SELECT id_type_eating,quantity FROM quantity_eating "
                                   "WHERE id_day_menu_point=? ORDER BY id"),
                    {Id(point)}))
        rows << QStringLiteral("%1:%2")
                    .arg(row.at(0).toInt64() == kids ? "дети" : "сотр")
                    .arg(row.at(1).toInt64());
    // The rows are ordered by id, so the kids row comes first because the first save created it.
    EXPECT_EQ(rows, (QStringList{"дети:30", "сотр:4"}));
}

TEST_F(FollowUpsTest, ADocumentLineUpdatesTheDocumentsSum) {
    const std::int64_t milk = product(QStringLiteral("Молоко"), unit(QStringLiteral("л"), 1000));
    const std::int64_t delivery = receipt(QDate(2026, 3, 10), 0);
    batch(milk, 5, delivery);
    // A new line in mode 24, with no record id. DocumentId attaches it to the receipt made above.
    Editor e = editor(24);
    e.request.DocumentId = delivery;
    pick(e, 0, QStringLiteral("Молоко"), milk);
    pick(e, 1, QStringLiteral("л"), 1);
    e.fields.text(2, QStringLiteral("2"));
    // Field 2 is the quantity and field 3 the cost, written with a comma. The 999 typed into field
    // 4 is not what the receipt's sum is checked against.
    e.fields.text(3, QStringLiteral("30,5"));
    e.fields.text(4, QStringLiteral("999"));
    pick(e, 11, QStringLiteral("Склад №1"), 1);
    // Both date fields are found by caption and set to midnight of the same day, so date_izg is
    // stored as the bare date "2026-03-09".
    for (const char* caption : {"Дата выработки", "Реализовать до"})
        e.fields.moment(e.state.FieldIndexByCaption(QString::fromUtf8(caption)),
                        QDateTime(QDate(2026, 3, 9), QTime()));
    ASSERT_EQ(ok(e), editors::OkResult::Saved);
    const std::int64_t line = core::globals().RecordId;
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT sum FROM receipt WHERE id=?"), {Id(delivery)})
                  .toDouble(),
              111);
    // The line is saved into storage under the receipt. Its IDSS holds the warehouse id 1 picked
    // in field 11.
    const auto row = db().queryFirst(QStringLiteral("SELECT id_receipt,quantity,cost,IDSS,date_izg "
                                                    "FROM storage WHERE id=?"),
                                     {Id(line)});
    ASSERT_TRUE(row);
    EXPECT_EQ(row->at(0).toInt64(), delivery);
    EXPECT_EQ(row->at(1).toDouble(), 2);
    EXPECT_EQ(row->at(2).toDouble(), 30.5);
    EXPECT_EQ(row->at(3).toInt64(), 1);
    EXPECT_EQ(row->at(4).toString(), QStringLiteral("2026-03-09"));
    EXPECT_EQ(core::globals().SecondPresetId, 0); // mode 19 alone hands its product back
}

TEST_F(FollowUpsTest, AnOutputIsCopiedToEveryTypeWithoutOne) {
    const std::int64_t kids = eaterType(QStringLiteral("1-4 кл."));
    const std::int64_t older = eaterType(QStringLiteral("5-11 кл."));
    // Staff already has an output of 100 for the cutlet, so of the four types only kids, older and
    // camp lack one.
    const std::int64_t camp = eaterType(QStringLiteral("Лагерь"), 0);
    const std::int64_t staff = eaterType(QStringLiteral("Сотрудники"));
    const std::int64_t cutlet = card(QStringLiteral("Котлета рыбная"));
    insert(QStringLiteral("output"), {{QStringLiteral("id_card_recipe"), Id(cutlet)},
                                      {QStringLiteral("id_type_eating"), Id(staff)},
                                      {QStringLiteral("output1"), 100}});
    // A mode 5 editor for the cutlet and the kids type. It has outputs 75 and 12,5, and field 4 is
    // left empty, which is stored as NULL and printed as "-" below.
    const auto outputEditor = [&](std::int64_t record) {
        Editor e = editor(5, record);
        pick(e, 0, QStringLiteral("Котлета рыбная"), cutlet);
        pick(e, 1, QStringLiteral("1-4 кл."), kids);
        e.fields.text(2, QStringLiteral("75"));
        e.fields.text(3, QStringLiteral("12,5"));
        e.fields.text(4, QString());
        return e;
    };
    Editor added = outputEditor(0);
    ASSERT_EQ(ok(added), editors::OkResult::Saved);
    // The first save shows a single message saying that the output will be copied to every type.
    EXPECT_EQ(texts(), QStringList{QStringLiteral(
                           "Вы добавили выход блюда \"Котлета рыбная\". Для корректной работы "
                           "программы необходимо ввести выходы для всех типов довольствующихся. "
                           "Программа выполнит это автоматически, скопировав введенный Вами "
                           "выход, и Вы затем сможете при необходимости отредактировать строки.")});
    const std::int64_t saved = core::globals().RecordId;
    EXPECT_EQ(
        db().scalar(QStringLiteral("SELECT id_type_eating FROM output WHERE id=?"), {Id(saved)})
            .toInt64(),
        kids);
    // Saving an output hands its card back through SecondPresetId.
    EXPECT_EQ(core::globals().SecondPresetId, cutlet);
    QStringList rows;
    for (const auto& row :
         db().query(QStringLiteral("SELECT id_type_eating,output1,output2,output3 FROM "
                                   "output WHERE id_card_recipe=? ORDER BY id_type_eating"),
                    {Id(cutlet)}))
        rows << QStringLiteral("%1:%2/%3/%4")
                    .arg(row.at(0).toInt64())
                    .arg(row.at(1).toDouble())
                    .arg(row.at(2).toDouble())
                    .arg(row.at(3).isNull() ? QStringLiteral("-") : row.at(3).toString());
    // The expected order assumes that type ids ascend in the order the types were made. The three
    // types that had no output receive copies of 75/12.5, and staff keeps its own 100.
    EXPECT_EQ(rows, (QStringList{QStringLiteral("%1:75/12.5/-").arg(kids),
                                 QStringLiteral("%1:75/12.5/-").arg(older),
                                 QStringLiteral("%1:75/12.5/-").arg(camp),
                                 QStringLiteral("%1:100/0/-").arg(staff)}));

    // The prompts are cleared so that texts() holds only this save's messages. Editing an existing
    // output shows no message and adds no row, so the card keeps 4 outputs.
    prompts->clear();
    Editor edited = outputEditor(saved);
    edited.fields.text(2, QStringLiteral("80"));
    ASSERT_EQ(ok(edited), editors::OkResult::Saved);
    EXPECT_TRUE(texts().isEmpty());
    EXPECT_EQ(
        count(QStringLiteral("SELECT count(*) FROM output WHERE id_card_recipe=?"), {Id(cutlet)}),
        4);
}

TEST_F(FollowUpsTest, RecipeVariantsFollowALineInAndOutOfItsGroup) {
    const std::int64_t kilogram = unit(QStringLiteral("кг"), 1000);
    const std::int64_t dish = card(QStringLiteral("Салат витаминный"));
    // Inserts a recipe line on the dish for a newly made product, with brutto 10 and netto 8. A
    // nonzero main marks the line as a variant (isVariant -1) of that line id, and 0 makes a
    // standalone line.
    const auto line = [&](const QString& name, std::int64_t main) {
        return insert(QStringLiteral("recipes"),
                      {{QStringLiteral("id_card_recipes"), Id(dish)},
                       {QStringLiteral("id_product"), Id(product(name, kilogram))},
                       {QStringLiteral("brutto"), 10},
                       {QStringLiteral("netto"), 8},
                       {QStringLiteral("isVariant"), main != 0 ? -1 : 0},
                       {QStringLiteral("id_MainCard"), Id(main)}});
    };
    // Lists every line in id order. A variant is written as "product или main-product", and any
    // other line as "product > " followed by an empty main name. For example, carrot as a variant
    // of cabbage reads "Морковь или Капуста".
    const auto variants = [&] {
        QStringList out;
        for (const auto& row :
             db().query(QStringLiteral("SELECT p.pname,r.isVariant,ifnull(m.pname,'') FROM "
                                       "recipes AS r JOIN products AS p ON "
                                       "p.id=r.id_product LEFT JOIN recipes AS mr ON "
                                       "mr.id=r.id_MainCard LEFT JOIN products AS m ON "
                                       "m.id=mr.id_product ORDER BY r.id")))
            out << row.at(0).toString() +
                       (row.at(1).toInt64() ? QStringLiteral(" или ") : QStringLiteral(" > ")) +
                       row.at(2).toString();
        return out;
    };
    using A = prompt::Answer;
    struct Case {
        const char* name;
        int edited; // 0 cabbage, 1 carrot, 2 beet, 3 apple
        bool variantNow;
        int mainNow; // the main line chosen in field 8, -1 none
        std::optional<A> answer;
        QStringList after;
    };
    // Every case starts from the same setup: cabbage is a main line, carrot and beet are its
    // variants, and apple stands apart. Unchecking carrot and answering Yes makes carrot the main
    // of cabbage and beet, while answering No leaves carrot alone. Making cabbage a variant of
    // apple moves its variants to apple. Moving beet to apple leaves carrot on cabbage.
    const std::vector<Case> cases = {
        {"a variant made the main line",
         1,
         false,
         -1,
         A::Yes,
         {"Капуста или Морковь", "Морковь > ", "Свёкла или Морковь", "Яблоко > "}},
        {"a variant made a line apart",
         1,
         false,
         -1,
         A::No,
         {"Капуста > ", "Морковь > ", "Свёкла или Капуста", "Яблоко > "}},
        {"a main line made a variant hands on its variants",
         0,
         true,
         3,
         {},
         {"Капуста или Яблоко", "Морковь или Яблоко", "Свёкла или Яблоко", "Яблоко > "}},
        {"a variant staying a variant of another line",
         2,
         true,
         3,
         {},
         {"Капуста > ", "Морковь или Капуста", "Свёкла или Яблоко", "Яблоко > "}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The rows are rebuilt for each case, so ids change between cases, but the id order
        // (cabbage, carrot, beet, apple) stays the one that edited and mainNow index into.
        db().execute(QStringLiteral("DELETE FROM recipes"));
        const std::int64_t cabbage = line(QStringLiteral("Капуста"), 0);
        const std::vector<std::int64_t> ids{cabbage, line(QStringLiteral("Морковь"), cabbage),
                                            line(QStringLiteral("Свёкла"), cabbage),
                                            line(QStringLiteral("Яблоко"), 0)};
        Editor e = editor(4, ids[static_cast<std::size_t>(c.edited)]);
        // The loaded state mirrors the setup: only carrot and beet were loaded as variants, both
        // of cabbage.
        e.state.LoadedIsVariant = c.edited == 1 || c.edited == 2;
        e.state.LoadedMainCardId = e.state.LoadedIsVariant ? cabbage : 0;
        e.fields.text(0, QStringLiteral("100"));
        pick(e, 1, QStringLiteral("Салат витаминный"), dish);
        // Field 3 picks the product the edited line already holds, read back from the database.
        pick(e, 3, QStringLiteral("Продукт"),
             db().scalar(QStringLiteral("SELECT id_product FROM recipes WHERE id=?"),
                         {Id(ids[static_cast<std::size_t>(c.edited)])})
                 .toInt64());
        e.fields.text(4, QStringLiteral("10"));
        e.fields.text(5, QStringLiteral("8"));
        e.fields.check(6, c.variantNow ? 1 : 0);
        // As the window does when the box changes: a variant needs its main line.
        e.state.FieldMarks[8] = c.variantNow ? editors::MarkRequired : editors::MarkOptional;
        if (c.mainNow >= 0)
            pick(e, 8, QStringLiteral("Основной"), ids[static_cast<std::size_t>(c.mainNow)]);
        // The answers are used in the order they were queued. The main-or-separate question is
        // asked only when a variant is unchecked, and the recalculation offer always comes last,
        // where it is refused.
        prompts->clear();
        if (c.answer)
            prompts->queueAnswer(*c.answer);
        prompts->queueAnswer(A::No); // the card's recalculation
        ASSERT_EQ(ok(e), editors::OkResult::Saved) << texts().join(QLatin1Char('|')).toStdString();
        const QStringList shown = texts();
        // Two texts are shown when the question was asked and one otherwise. The last text is
        // always the recalculation offer.
        ASSERT_EQ(shown.size(), c.answer ? 2 : 1);
        if (c.answer) {
            EXPECT_EQ(shown[0],
                      QStringLiteral("Сделать продукт основным для вариантов или "
                                     "отдельным? \"Да\" - основным, \"Нет\" - отдельным."));
        }
        EXPECT_TRUE(shown.last().startsWith(QStringLiteral("Вы изменили рецептуру.")));
        EXPECT_EQ(variants(), c.after);
    }

    // Unchanged: no question and no offer to recalculate.
    prompts->clear();
    // Reopens the line with the lowest id and leaves Modified false. No answers are queued, and
    // the OK must show no text at all.
    Editor unchanged =
        editor(4, db().scalar(QStringLiteral("SELECT min(id) FROM recipes")).toInt64());
    unchanged.state.Modified = false;
    unchanged.fields.text(0, QStringLiteral("100"));
    ASSERT_EQ(ok(unchanged), editors::OkResult::Saved);
    EXPECT_TRUE(texts().isEmpty());
}

} // namespace
