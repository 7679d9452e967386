// The menu-requirement with its list of products, read back from the saved workbook.
#include "printframe_fixture.h"

#include "menureq/print/products.h"

namespace {

using namespace menureq;

class ProductsPrintTest : public RequirementPrintTest {
protected:
    void SetUp() override {
        RequirementPrintTest::SetUp();
        writeTemplate(QStringLiteral("Меню-требованиеПродукты"));
        const auto kg = unit(QStringLiteral("кг"), 1000);
        meat = product(QStringLiteral("Мясо"), 0, kg);
        beet = product(QStringLiteral("Свекла"), 0, kg);
        db().execute(QStringLiteral("UPDATE products SET schif='0042' WHERE id=?"), {Id(beet)});
        young = eaterType(QStringLiteral("1-4"), menu);
        older = eaterType(QStringLiteral("7-11"), menu);
        borsch = card(QStringLiteral("Борщ"), category(QStringLiteral("Супы")));
        cutlet = card(QStringLiteral("Котлета"), category(QStringLiteral("Вторые")));
        lunch = meal(QStringLiteral("Обед"));
        db().execute(QStringLiteral("UPDATE INF SET naim=?, famdir='Сидорова', imdir='мария', "
                                    "otchdir='Петровна'"),
                     {QStringLiteral("Школа №5\r\nг. Тверь")});
    }
    // Borsch for both types, a cutlet for the young ones, at lunch.
    void lunchMenu() {
        dish(borsch, lunch, {{young, 10}, {older, 20}});
        dish(cutlet, lunch, {{young, 10}});
        post(beet, borsch, lunch, young, 200, 40, 30, 0.4, 0.3);
        post(meat, borsch, lunch, young, 200, 20, 15, 0.2, 0.15);
        post(beet, borsch, lunch, older, 250, 50, 38, 1.0, 0.76);
        post(meat, borsch, lunch, older, 250, 25, 19, 0.5, 0.38);
        post(meat, cutlet, lunch, young, 90, 60, 45, 0.6, 0.45);
    }
    office::Workbook print(bool brutto = true) {
        PrintRequirementProducts(RequirementPrintArgs::from(args(brutto)));
        return lastShown();
    }
    std::int64_t meat = 0, beet = 0, young = 0, older = 0, borsch = 0, cutlet = 0, lunch = 0;
};

TEST_F(ProductsPrintTest, ByMealsEachTypeHasItsPairAndEveryLineItsCell) {
    user(QStringLiteral("GroupMT"), QStringLiteral("1"));
    lunchMenu();
    const office::Workbook book = print();
    const office::Sheet& s = book.sheet(0);
    // Header (column B is gone, so every column stands one to the left).
    EXPECT_EQ(s.text(1, 2), QStringLiteral("Школа №5 г. Тверь"));
    EXPECT_EQ(s.text(1, 24), QStringLiteral("Сидорова М.П."));
    EXPECT_EQ(s.text(6, 6), QStringLiteral("1-4"));
    EXPECT_EQ(s.text(6, 8), QStringLiteral("7-11"));
    EXPECT_EQ(s.text(6, 10), QStringLiteral("Всего"));
    EXPECT_DOUBLE_EQ(s.number(8, 10), 30);
    EXPECT_EQ(s.text(4, 20), QStringLiteral("12"));
    EXPECT_EQ(s.text(8, 15), QStringLiteral("10.03.2026"));
    // Dish rows: borsch for both types, then the cutlet.
    EXPECT_EQ(s.text(17, 4), QStringLiteral("Наименование блюда"));
    EXPECT_EQ(s.text(18, 3), QStringLiteral("Обед"));
    EXPECT_EQ(s.text(18, 4), QStringLiteral("Борщ"));
    EXPECT_EQ(s.text(18, 5), QStringLiteral("1-4"));
    EXPECT_EQ(s.text(19, 5), QStringLiteral("7-11"));
    EXPECT_EQ(s.text(20, 4), QStringLiteral("Котлета"));
    EXPECT_DOUBLE_EQ(s.number(19, 6), 20);
    EXPECT_DOUBLE_EQ(s.number(19, 7), 250);
    EXPECT_TRUE(isEmpty(s.value(18, 1)));
    // Products by name: meat in H:I, beet in J:K; the code keeps its zeros.
    EXPECT_EQ(s.text(15, 8), QStringLiteral("Мясо"));
    EXPECT_EQ(s.text(16, 10), QStringLiteral("кг"));
    EXPECT_EQ(s.text(21, 10), QStringLiteral("0042"));
    EXPECT_DOUBLE_EQ(s.number(18, 8), 20);
    EXPECT_DOUBLE_EQ(s.number(18, 9), 0.2);
    EXPECT_TRUE(s.style(18, 9).bold);
    EXPECT_DOUBLE_EQ(s.number(19, 10), 50);
    EXPECT_DOUBLE_EQ(s.number(20, 9), 0.6);
    // Totals per type and in all; the working row is gone.
    EXPECT_EQ(s.text(22, 4), QStringLiteral("1-4"));
    EXPECT_TRUE(s.hasFormula(22, 9));
    EXPECT_DOUBLE_EQ(s.number(22, 9), 0.8);
    // The formula example: the dish rows of one type, then the sum of the type rows.
    EXPECT_EQ(s.formula(22, 8), QStringLiteral("H18+H20"));
    EXPECT_EQ(s.formula(23, 8), QStringLiteral("H19"));
    EXPECT_EQ(s.formula(24, 8), QStringLiteral("SUM(H22+H23)"));
    EXPECT_DOUBLE_EQ(s.number(23, 9), 0.5);
    EXPECT_EQ(s.text(24, 4), QStringLiteral("Всего"));
    EXPECT_DOUBLE_EQ(s.number(24, 9), 1.3);
    EXPECT_DOUBLE_EQ(s.number(24, 11), 1.4);
    EXPECT_TRUE(isEmpty(s.value(25, 8)));
}

TEST_F(ProductsPrintTest, ASmallMenuPrintsOnOnePageAcrossWithItsCodesAndSignatures) {
    lunchMenu();
    const office::Workbook book = print();
    const office::Sheet& s = book.sheet(0);
    // The codes' box with its values, whole on the page with the table.
    int dateRow = 0, dateCol = 0;
    for (int row = 4; row <= 8; ++row)
        for (const office::Sheet::Cell& c : s.rowCells(row))
            if (s.text(row, c.col) == QStringLiteral("Дата"))
                dateRow = row, dateCol = c.col;
    ASSERT_GT(dateRow, 0);
    EXPECT_EQ(s.text(dateRow, dateCol + 2), QStringLiteral("10.03.2026"));
    EXPECT_EQ(office::PagesAcross(s), 1);
    ExpectSignaturesWholeOnTheFirstPageAcross(s);
}

TEST_F(ProductsPrintTest, ALongMenuKeepsItsSignaturesWithItsLastRowsAndItsHeaderOnPageOne) {
    const auto soups = category(QStringLiteral("Супы"));
    for (int i = 0; i < 45; ++i) {
        const auto soup = card(QStringLiteral("Суп %1").arg(i, 2, 10, QLatin1Char('0')), soups);
        dish(soup, lunch, {{young, 10}, {older, 20}});
        post(beet, soup, lunch, young, 200, 40, 30, 0.4, 0.3);
        post(meat, soup, lunch, older, 250, 25, 19, 0.5, 0.38);
    }
    const office::Workbook book = print();
    const office::Sheet& s = book.sheet(0);
    ASSERT_FALSE(s.pageSetup().rowBreaks.empty());
    ExpectSignaturesWholeOnTheFirstPageAcross(s);
    // The header's last column (the codes' values) on the first page across.
    const auto header = office::PrintedRange(s, 1, 14);
    ASSERT_TRUE(header);
    for (int col : s.pageSetup().columnBreaks)
        EXPECT_GT(col, header->right);
}

TEST_F(ProductsPrintTest, TwoLinesOfOneProductInOneDishAddUp) {
    lunchMenu();
    post(beet, borsch, lunch, young, 200, 10, 8, 0.1, 0.08);
    const office::Workbook book = print(false);
    const office::Sheet& s = book.sheet(0);
    // Grouped by types: the young ones' borsch and cutlet, then the older ones' borsch.
    EXPECT_EQ(s.text(17, 4), QStringLiteral("Тип довольствующегося"));
    EXPECT_EQ(s.text(18, 5), QStringLiteral("Борщ"));
    EXPECT_EQ(s.text(19, 5), QStringLiteral("Котлета"));
    EXPECT_EQ(s.text(20, 4), QStringLiteral("7-11"));
    EXPECT_DOUBLE_EQ(s.number(18, 10), 38);
    EXPECT_DOUBLE_EQ(s.number(18, 11), 0.38);
    EXPECT_DOUBLE_EQ(s.number(24, 11), 0.38 + 0.76);
}

TEST_F(ProductsPrintTest, ACategoryMenuSplitsADishOnTwoLinesAndKeepsEveryQuantity) {
    db().execute(QStringLiteral("UPDATE type_menu SET status=1"));
    output(borsch, young, 200);
    dish(borsch, 0, {{young, 10}});
    dish(borsch, 0, {{young, 5}});
    post(beet, borsch, 0, young, 200, 40, 30, 0.4, 0.3);
    post(beet, borsch, 0, young, 200, 40, 30, 0.2, 0.15);
    user(QStringLiteral("ChOdin"), QStringLiteral("0"));
    const office::Workbook book = print();
    const office::Sheet& s = book.sheet(0);
    EXPECT_EQ(s.text(18, 3), QStringLiteral("Супы"));
    EXPECT_DOUBLE_EQ(s.number(18, 8), 0.4);
    EXPECT_DOUBLE_EQ(s.number(19, 8), 0.2);
    ASSERT_TRUE(s.mergeAt(18, 8));
    EXPECT_EQ(s.mergeAt(18, 8)->right, 9);
    EXPECT_DOUBLE_EQ(s.number(21, 8), 0.6);
    // One total column of three cells; "Всего" stands left of it.
    EXPECT_EQ(s.text(6, 5), QStringLiteral("Всего"));
    EXPECT_DOUBLE_EQ(s.number(8, 6), 10);
    EXPECT_DOUBLE_EQ(s.number(14, 6), 1000);
}

} // namespace
