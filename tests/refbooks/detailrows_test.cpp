// The detail lists other than a dish's composition.
#include "bookfixture.h"

#include "refbooks/detailrows.h"
#include "refbooks/modelayout.h"

namespace {

using namespace refbooks;

// Fixture for the detail lists: every product and batch in these tests is measured in the unit
// kept in kg, and detail(mode) supplies the list layout that each filling function takes.
class DetailRowsTest : public BookTest {
protected:
    void SetUp() override {
        BookTest::SetUp();
        // The base setup runs first. The unit gets a factor of 1000 and is shared by all products
        // below, so a unit cell reads "кг".
        kg = unit(QStringLiteral("кг"), 1000);
    }
    // The whole mode layout is built from freshly read inputs, and only its detail list is kept.
    // The tests use mode 4 for recipe lines, 5 for outputs, 14 for vitamins, 15 for replacements
    // and 19 for batches.
    ListLayout detail(int mode) { return BuildModeLayout(mode, LayoutInputs::read()).detail; }
    static QStringList cells(const FilledRows& rows, int r) {
        QStringList out;
        // Starts at column 1, so index 0 of the result is column 1 and column 0 never enters the
        // comparisons.
        for (int j = 1; j < rows.columns(); ++j)
            out << rows.cell(r, j);
        return out;
    }
    // Stays 0 until SetUp has created the unit.
    std::int64_t kg = 0;
};

// Borsch holds a carrot line with a beet variant, a nested soup card with a sauce variant, and a
// comment. The nested soup has its own line, variant, comment and nested card; only its line and
// its nested card are listed, one level deep.
TEST_F(DetailRowsTest, RecipeLinesFollowTheirMainLinesAndOpenNestedCardsOneLevel) {
    const auto carrot = product(QStringLiteral("Морковь"), 0, kg);
    const auto beet = product(QStringLiteral("Свекла"), 0, kg);
    const auto potato = product(QStringLiteral("Картофель"), 0, kg);
    const auto soups = category(QStringLiteral("Супы"));
    const auto borsch = card(QStringLiteral("Борщ"), soups, QStringLiteral("1"));
    const auto potatoSoup =
        card(QStringLiteral("Суп картофельный"), soups, QStringLiteral("12"), QStringLiteral("45"));
    const auto croutons = card(QStringLiteral("Гренки"), soups, QStringLiteral("3"));
    const auto sauce = card(QStringLiteral("Соус"), soups, QStringLiteral("7"));

    const auto l1 = line(borsch, carrot, 10, 8);
    const auto l2 = nested(borsch, potatoSoup, 0, 50);
    const auto l3 = comment(borsch, QStringLiteral("Подавать горячим"));
    const auto l4 = variantOf(l1, borsch, beet, 12, 9);
    const auto l5 = variantOf(l2, borsch, sauce, 0, 30, true);
    line(potatoSoup, potato, 120, 100);
    variantOf(0, potatoSoup, carrot, 1, 1);
    comment(potatoSoup, QStringLiteral("Не для этого списка"));
    nested(potatoSoup, croutons, 0, 20);

    const auto rows = RecipeLines(db(), detail(4), borsch);
    const QString id1 = QString::number(carrot);
    // The seven rows are carrot, beet, the nested soup, its two lines, the sauce variant and then
    // the comment. The comment comes last even though it was written before both variants.
    ASSERT_EQ(rows.size(), 7);
    // A main line fills marker, name, gross, net, product id and line id; its marker is a single
    // blank.
    EXPECT_EQ(cells(rows, 0), (QStringList{" ", "Морковь", "10", "8", id1, QString::number(l1)}));
    EXPECT_EQ(cells(rows, 1).mid(0, 4), (QStringList{"или", "Свекла", "12", "9"}));
    EXPECT_EQ(rows.key(1), QString::number(l4));
    // The card shows the first word of its name, its number and its fourth value in parentheses,
    // ending in a colon. Its gross cell is empty and its net is the 50 written on the line.
    EXPECT_EQ(cells(rows, 2).mid(0, 4), (QStringList{" ", "Суп №12 (45):", "", "50"}));
    // The nested card's lines are halved: potato 120/100 becomes 60/50 and the croutons' net 20
    // becomes 10. They carry three blanks as marker, a deeper indent and a ">" mark.
    EXPECT_EQ(cells(rows, 3).mid(0, 4), (QStringList{"   ", "      >Картофель", "60", "50"}));
    EXPECT_EQ(cells(rows, 4).mid(0, 4), (QStringList{"   ", "    >Гренки №3", "", "10"}));
    // The sauce card has no fourth value, so it shows neither parentheses nor a colon.
    EXPECT_EQ(cells(rows, 5).mid(0, 4), (QStringList{"или", "Соус №7", "", "30"}));
    EXPECT_EQ(rows.key(5), QString::number(l5));
    EXPECT_EQ(cells(rows, 6).mid(0, 2), (QStringList{"Комментарий", "Подавать горячим"}));
    EXPECT_EQ(rows.key(6), QString::number(l3));

    // Product rows open a product, card rows open a dish, and the comment opens nothing.
    const std::pair<int, int> kinds[] = {{0, OpenProduct}, {1, OpenProduct}, {2, OpenDish},
                                         {3, OpenProduct}, {4, OpenDish},    {5, OpenDish},
                                         {6, OpenNothing}};
    for (const auto& [r, kind] : kinds)
        EXPECT_EQ(rows.kind(r), kind) << r;
    // Top-level card rows are bold in both the name and the gross column; the card nested one
    // level down is checked only in column 2.
    for (const int r : {2, 5})
        EXPECT_TRUE(rows.look(r, 1)->bold && rows.look(r, 2)->bold) << r;
    EXPECT_TRUE(rows.look(4, 2)->bold);
}

// The recipe row is inserted by hand with a gross weight only, so the missing net shows as a
// single blank rather than "0" or an empty cell.
TEST_F(DetailRowsTest, ALineWithoutAWeightShowsABlank) {
    const auto carrot = product(QStringLiteral("Морковь"), 0, kg);
    const auto soup = card(QStringLiteral("Суп"), 0);
    db().insert(QStringLiteral("recipes"), {{QStringLiteral("id_card_recipes"), Id(soup)},
                                            {QStringLiteral("id_product"), Id(carrot)},
                                            {QStringLiteral("brutto"), 5}});
    const auto rows = RecipeLines(db(), detail(4), soup);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(cells(rows, 0).mid(0, 4), (QStringList{" ", "Морковь", "5", " "}));
}

// A type with no menu type comes first, without a heading. Each menu type then gets a heading, in
// name order, followed by its types sorted by name. The inactive type is left out, and several
// weights are joined by "/".
TEST_F(DetailRowsTest, OutputsStandUnderTheirMenuTypes) {
    const auto soup = card(QStringLiteral("Суп"), 0);
    const auto main = menuType(QStringLiteral("Основное"));
    const auto summer = menuType(QStringLiteral("Летнее"));
    output(soup, eaterType(QStringLiteral("5-11"), main), 250, 50);
    output(soup, eaterType(QStringLiteral("1-4"), main), 200);
    output(soup, eaterType(QStringLiteral("Лагерь"), summer), 300, 100, 50);
    output(soup, eaterType(QStringLiteral("Гости"), 0), 180);
    output(soup, eaterType(QStringLiteral("Стар"), main, false), 400);
    const auto rows = DishOutputs(db(), detail(5), soup);
    QStringList shown;
    for (int r = 0; r < rows.size(); ++r)
        shown << cells(rows, r).mid(0, 2).join(QLatin1Char('|'));
    EXPECT_EQ(shown, (QStringList{"Гости|180", "Летнее|", "Лагерь|300/100/50", "Основное|",
                                  "1-4|200", "5-11|250/50"}));
    // A heading row is bold, drawn in heading colour, and has no key.
    EXPECT_TRUE(rows.look(1, 1)->bold);
    EXPECT_EQ(rows.look(1, 1)->colour, HeadingColour());
    EXPECT_TRUE(rows.key(1).isEmpty());
}

// A vitamin row shows the vitamin's name with its code in parentheses, and a value written with a
// decimal comma.
TEST_F(DetailRowsTest, VitaminsAndReplacementsOfAProduct) {
    const auto carrot = product(QStringLiteral("Морковь"), 0, kg);
    const auto beet = product(QStringLiteral("Свекла"), 0, kg);
    vitaminContent(carrot, vitamin(QStringLiteral("Fe"), false, QStringLiteral("Железо")), 0.7);
    vitaminContent(carrot, vitamin(QStringLiteral("C"), true, QStringLiteral("Витамин")), 5);
    const auto vitamins = VitaminContents(db(), detail(14), carrot);
    ASSERT_EQ(vitamins.size(), 2);
    EXPECT_EQ(cells(vitamins, 0).mid(0, 2), (QStringList{"Витамин (C)", "5"}));
    EXPECT_EQ(cells(vitamins, 1).mid(0, 2), (QStringList{"Железо (Fe)", "0,7"}));

    db().insert(QStringLiteral("replace"), {{QStringLiteral("id_product"), Id(carrot)},
                                            {QStringLiteral("id_product_replace"), Id(beet)},
                                            {QStringLiteral("pr_weight"), 100},
                                            {QStringLiteral("repl_weight"), 120.5}});
    // Columns run replacing product, repl_weight, pr_weight, so 120,5 stands before 100.
    const auto replacements = Replacements(db(), detail(15), carrot);
    ASSERT_EQ(replacements.size(), 1);
    EXPECT_EQ(cells(replacements, 0).mid(0, 3), (QStringList{"Свекла", "120,5", "100"}));
}

// Remainders as of 15 March: 10 received less 2.25 spent leaves 7,75, and the batch of 1 with 1
// spent shows 0. The batch on the unmarked receipt is not among the three rows.
TEST_F(DetailRowsTest, BatchesOfAProductShowTheirRemainderAndDates) {
    const auto store = storage(QStringLiteral("Овощной"));
    const auto carrot = product(QStringLiteral("Морковь"), 0, kg);
    const auto fromReceipt =
        batch(carrot, receipt(QDate(2026, 3, 1), true, QStringLiteral("П-5")), store, kg, 10, 45.5);
    // At this point the first receipt is the only one, so only it gets the time shown after its
    // date.
    db().execute(QStringLiteral("UPDATE receipt SET rtime='10:00:00'"));
    db().execute(QStringLiteral("UPDATE storage SET date_realization='2026-03-20' WHERE id=?"),
                 {Id(fromReceipt)});
    // this-> is needed because the local being declared is also named opening. The opening batch
    // shows 01.01.1990 as its delivery date and a blank invoice.
    const auto opening = this->opening(carrot, store, kg, 2, 40, std::nullopt);
    const auto usedUp = batch(carrot, receipt(QDate(2026, 2, 1), true), store, kg, 1, 40);
    batch(carrot, receipt(QDate(2026, 3, 1), false), store, kg, 3, 40);
    expense(fromReceipt, 2.25, QDate(2026, 3, 2), true);
    expense(usedUp, 1, QDate(2026, 2, 2), true);

    auto rows = StockBatches(db(), detail(19), store, QDate(2026, 3, 15), carrot, kg);
    std::map<QString, QStringList> byKey;
    for (int r = 0; r < rows.size(); ++r)
        byKey[rows.key(r)] = cells(rows, r);
    // Rows are looked up by their key, the batch id, so the order they come in does not matter.
    ASSERT_EQ(byKey.size(), 3u);
    // Product, unit, quantity, remainder, price, temperature, sell by, delivered, invoice.
    EXPECT_EQ(byKey[QString::number(fromReceipt)].mid(0, 9),
              (QStringList{"Морковь", "кг", "10", "7,75", "45,5", " ", "20.03.2026",
                           "01.03.2026 10:00:00", "П-5"}));
    EXPECT_EQ(byKey[QString::number(opening)].mid(2, 7),
              (QStringList{"2", "2", "40", " ", " ", "01.01.1990", " "}));
    EXPECT_EQ(byKey[QString::number(usedUp)][3], QStringLiteral("0"));
}

} // namespace
