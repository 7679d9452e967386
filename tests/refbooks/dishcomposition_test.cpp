// A dish's composition under the dishes list: outputs, lines, nested cards, costs.
#include "bookfixture.h"

#include "calc/calculation.h"
#include "refbooks/dishcomposition.h"
#include "refbooks/modelayout.h"

namespace {

using namespace refbooks;

// A soup with two outputs (a third for a type of eater not in use), a variant, a comment and
// a nested card that has an output for the first type only.
class DishCompositionTest : public BookTest {
protected:
    // Carrot is the only product with nutrients and vitamin C and with priced batches up to today.
    // The soup and its nested card give worked numbers for each output they are scaled to.
    void SetUp() override {
        BookTest::SetUp();
        const auto kg = unit(QStringLiteral("кг"), 1000);
        const auto store = storage(QStringLiteral("Склад"));
        carrot = product(QStringLiteral("Морковь"), 0, kg);
        const auto beet = product(QStringLiteral("Свекла"), 0, kg);
        const auto potato = product(QStringLiteral("Картофель"), 0, kg);
        const auto beef = product(QStringLiteral("Говядина"), 0, kg);
        const auto onion = product(QStringLiteral("Лук"), 0, kg);
        nutrients(carrot, 1.3, 0.1, 6.9, 35);
        const auto c = vitamin(QStringLiteral("C"), true);
        vitamin(QStringLiteral("Fe"), false);
        vitaminContent(carrot, c, 5);

        // Two batches of carrots on their latest date: the dearer one prices them.
        batch(carrot, receipt(QDate(2026, 3, 1), true), store, kg, 5, 100);
        // Both batches at 40 and 50 share this receipt and date; row 1's cost of 1 for 20 g shows
        // that 50 is the price used.
        const auto latest = receipt(QDate(2026, 3, 10), true);
        batch(carrot, latest, store, kg, 5, 40);
        batch(carrot, latest, store, kg, 5, 50);
        batch(beef, latest, store, kg, 5, 500);
        // The potato receipt is unmarked and the beet batch is dated 20 March, so neither product
        // gets a price.
        batch(potato, receipt(QDate(2026, 3, 10), false), store, kg, 5, 20);
        batch(beet, receipt(QDate(2026, 3, 20), true), store, kg, 5, 30);

        const auto menu = menuType(QStringLiteral("Основное"));
        const auto young = eaterType(QStringLiteral("1-4"), menu);
        const auto older = eaterType(QStringLiteral("5-11"), menu);
        // An eater type not in use: the output of 300 never shows.
        const auto retired = eaterType(QStringLiteral("Стар"), menu, false);
        const auto soups = category(QStringLiteral("Супы"));
        soup = card(QStringLiteral("Суп с фрикадельками"), soups, QStringLiteral("12"));
        const auto balls = card(QStringLiteral("Фрикадельки мясные"), soups, QStringLiteral("45"),
                                QStringLiteral("345"));
        const auto sauce = card(QStringLiteral("Соус"), soups, QStringLiteral("7"));
        // Vitamin C recorded on the soup card itself, apart from the carrot's content.
        db().insert(QStringLiteral("card_vitamin"), {{QStringLiteral("id_card_recipes"), Id(soup)},
                                                     {QStringLiteral("id_vitamin"), Id(c)},
                                                     {QStringLiteral("kol"), 2.5}});
        const auto main = line(soup, carrot, 10, 8);
        line(soup, potato, 20, 15);
        comment(soup, QStringLiteral("Подавать\r\nгорячим"));
        // A nested line has net weight 30 and no gross.
        const auto ballsLine = nested(soup, balls, 0, 30);
        variantOf(main, soup, beet, 12, 9);
        variantOf(ballsLine, soup, sauce, 0, 10, true);
        output(soup, young, 200);
        output(soup, older, 250, 50);
        output(soup, retired, 300);

        line(balls, beef, 80, 60);
        line(balls, onion, 10, 8);
        variantOf(0, balls, potato, 5, 5);
        nested(balls, sauce, 0, 10);
        // The nested card has an output for 1-4 only, which is why its lines appear only in the
        // 1-4 block.
        output(balls, young, 100);
    }

    // Builds mode 2 anew and keeps its detail list in the member for tests that read
    // detail.last(). A fresh Calculation over the current book means changes made before the call
    // are seen.
    FilledRows compose() {
        const auto layout = BuildModeLayout(2, LayoutInputs::read());
        detail = layout.detail;
        calc::Calculation calculation(db());
        return DishComposition(calculation, detail, soup);
    }
    // Both bounds are inclusive.
    QStringList row(const FilledRows& rows, int r, int from, int to) {
        QStringList out;
        for (int j = from; j <= to; ++j)
            out << rows.cell(r, j);
        return out;
    }

    // A test may replace soup with another card before calling compose.
    std::int64_t soup = 0, carrot = 0;
    ListLayout detail;
};

// Each active eater type gives a block: title, lines with variants and the comment, the nested
// card, then the footer.
TEST_F(DishCompositionTest, EachOutputShowsItsTitleLinesNestedCardAndFooter) {
    const auto rows = compose();
    QStringList names;
    for (int r = 0; r < rows.size(); ++r)
        names << rows.cell(r, 1);
    const QStringList expected{"1-4", "Морковь", "   или Свекла", "Картофель", "Подавать горячим",
                               "Фрикадельки №45 (345):",
                               // A nested card's lines follow their keys as texts: line
                               // 10 stands before lines 7 and 8.
                               "          >Соус №7", "              >Говядина",
                               "              >Лук", "   или Соус №7", "Выход блюда, г", "5-11",
                               "Морковь", "   или Свекла", "Картофель", "Подавать горячим",
                               "Фрикадельки №45 (345):", "   или Соус №7", "Выход блюда, г"};
    EXPECT_EQ(names.join(QLatin1Char('|')).toStdString(),
              expected.join(QLatin1Char('|')).toStdString());
    // Columns: 3 gross, 4 net, 5-8 protein, fat, carbohydrates, energy, 9 cost with markup,
    // 10 cost, 11 vitamin C, 12 planned cost.
    EXPECT_EQ(row(rows, 1, 2, 12),
              (QStringList{"кг", "20", "16", "0,21", "0,02", "1,1", "5,6", " ", "1", "0,8", ""}));
    // Worked numbers for row 1, carrot for output 200: the line's 10/8 doubles to 20/16, and 20 g
    // at 50 per kg costs 1. Protein is 1.3 × 0.16 ≈ 0,21, energy 35 × 0.16 = 5,6, and vitamin C 5
    // × 0.16 = 0,8. Column 0 is empty on titles and variants and a blank on main lines.
    EXPECT_EQ(rows.cell(0, 0), QString());
    EXPECT_EQ(rows.cell(1, 0), QStringLiteral(" "));
    EXPECT_EQ(rows.cell(2, 0), QString());
    // Without a counted batch up to today there is no price.
    EXPECT_EQ(row(rows, 2, 9, 10), (QStringList{" ", " "}));
    // Potato has no price and no vitamin C, so its vitamin cell shows 0.
    EXPECT_EQ(row(rows, 3, 9, 11), (QStringList{" ", " ", "0"}));
    // The comment row shows dashes in the nutrient and vitamin columns and blanks in both costs.
    EXPECT_EQ(row(rows, 4, 5, 11), (QStringList{"-", "-", "-", "-", " ", " ", "-"}));
    // The nested card: its cost with markup for the net weight used, its lines scaled.
    EXPECT_EQ(row(rows, 5, 2, 4), (QStringList{"", "", "60"}));
    EXPECT_EQ(row(rows, 5, 9, 11), (QStringList{"24", " ", "-"}));
    EXPECT_EQ(row(rows, 7, 2, 12),
              (QStringList{"кг", "48", "36", "", "", "", "", " ", "24", "", ""}));
    // The sauce card nested inside the nested card leaves unit and gross empty.
    EXPECT_EQ(row(rows, 6, 2, 3), (QStringList{"", ""}));
    // The footer for 1-4: output 200, and both costs 25, which is carrot's 1 plus beef's 24.
    EXPECT_EQ(row(rows, 10, 4, 12), (QStringList{"200", "0", "0", "0", "0", "25", "25", "5", "0"}));
    // The 5-11 footer joins its two weights with "/".
    EXPECT_EQ(row(rows, 18, 4, 4), (QStringList{"250/50"}));
    // Output 250 scales by 2.5: 10/8 becomes 25/20, energy is 35 × 0.2 = 7, and 25 g at 50 per kg
    // costs 1,25.
    EXPECT_EQ(row(rows, 12, 3, 10),
              (QStringList{"25", "20", "0,26", "0,02", "1,38", "7", " ", "1,25"}));
}

// Colour, boldness and kind are checked in column 1; a missing look counts as no colour and not
// bold.
TEST_F(DishCompositionTest, LooksAndKindsTellTheRowsApart) {
    const auto rows = compose();
    struct Expect {
        int row;
        QColor colour;
        bool bold;
        int kind;
    };
    const Expect cases[] = {
        {0, MarkRed(), true, OpenNothing},
        {1, QColor(), false, OpenProduct},
        {2, ShadowColour(), false, OpenProduct},
        {4, ShadowColour(), false, OpenNothing},
        {5, QColor(), true, OpenDish},
        {7, QColor(), false, OpenProduct},
        {6, QColor(), true, OpenDish},
        {9, ShadowColour(), true, OpenDish},
        {10, HeadingColour(), true, OpenNothing},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        const core::CellLook* look = rows.look(c.row, 1);
        EXPECT_EQ(look ? look->colour : QColor(), c.colour);
        EXPECT_EQ(look && look->bold, c.bold);
        EXPECT_EQ(rows.kind(c.row), c.kind);
    }
    // The footer is bold up to the planned cost, not in its hidden ids.
    EXPECT_TRUE(rows.look(10, detail.last() - 3)->bold);
    EXPECT_FALSE(rows.look(10, detail.last() - 2)->bold);
}

// Setting Sezonnost to -1 turns seasonal losses on. The carrot's gross is then taken from its net:
// 16 / (1 − 0.3) ≈ 22,86, while the net stays 16. The cost follows the gross: 22.86 g at 50 per kg
// ≈ 1,143.
TEST_F(DishCompositionTest, SeasonalLossesRaiseTheGrossWeightAndItsCost) {
    db().execute(QStringLiteral("UPDATE INF SET Sezonnost=-1"));
    // Lowest 20 % in summer; in January to April, today's season, 30 %.
    for (const auto& [first, last, percent] : {std::tuple(5, 7, 20.0), std::tuple(0, 3, 30.0)})
        db().insert(QStringLiteral("sezon"), {{QStringLiteral("id_PRODUCT"), Id(carrot)},
                                              {QStringLiteral("MES_N"), first},
                                              {QStringLiteral("MES_O"), last},
                                              {QStringLiteral("PROZ"), percent}});
    const auto rows = compose();
    EXPECT_EQ(row(rows, 1, 3, 4), (QStringList{"22,86", "16"}));
    EXPECT_EQ(rows.cell(1, 10), QStringLiteral("1,143"));
}

// A card with no lines or outputs gives only the footer caption, with no look and an empty weight.
TEST_F(DishCompositionTest, ADishWithoutLinesShowsOnlyItsFooterCaption) {
    soup = card(QStringLiteral("Пустое блюдо"), 0);
    const auto rows = compose();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.cell(0, 1), DishOutputCaption());
    EXPECT_EQ(rows.cell(0, 4), QString());
    EXPECT_EQ(rows.look(0, 1), nullptr);
}

// The first blank is kept, and a name with no blank gets one appended.
TEST(CardWord, TakesTheNameUpToItsFirstBlank) {
    EXPECT_EQ(CardWord(QStringLiteral("Суп картофельный")), QStringLiteral("Суп "));
    EXPECT_EQ(CardWord(QStringLiteral("Соус")), QStringLiteral("Соус "));
}

} // namespace
