// The cook's copy, read back from the saved workbook (its one sheet "Лист2").
#include "printframe_fixture.h"

#include "menureq/print/cook.h"

namespace {

using namespace menureq;

class CookPrintTest : public RequirementPrintTest {
protected:
    void SetUp() override {
        RequirementPrintTest::SetUp();
        writeTemplate(QStringLiteral("Меню-требование"));
        const auto kg = unit(QStringLiteral("кг"), 1000);
        grain = product(QStringLiteral("Крупа"), 0, kg);
        meat = product(QStringLiteral("Мясо"), 0, kg);
        beet = product(QStringLiteral("Свекла"), 0, kg);
        young = eaterType(QStringLiteral("1-4"), menu);
        const auto soups = category(QStringLiteral("Супы"));
        borsch = card(QStringLiteral("Борщ"), soups);
        cutlet = card(QStringLiteral("Котлета"), soups);
        porridge = card(QStringLiteral("Каша"), soups);
        breakfast = meal(QStringLiteral("Завтрак"));
        lunch = meal(QStringLiteral("Обед"));
    }
    office::Workbook print(bool brutto = true) {
        PrintRequirementCook(RequirementPrintArgs::from(args(brutto)));
        return lastShown();
    }
    std::int64_t grain = 0, meat = 0, beet = 0, young = 0, borsch = 0, cutlet = 0, porridge = 0;
    std::int64_t breakfast = 0, lunch = 0;
};

TEST_F(CookPrintTest, SeveralTypesGetSubtotalsAndTotalsInTheTwoMealExample) {
    const auto older = eaterType(QStringLiteral("7-11"), menu);
    dish(borsch, breakfast, {{young, 10}, {older, 20}});
    dish(cutlet, breakfast, {{young, 10}});
    dish(porridge, lunch, {{young, 10}, {older, 20}});
    post(beet, borsch, breakfast, young, 200, 40, 30, 0.4, 0.3);
    post(beet, borsch, breakfast, older, 250, 50, 38, 1.0, 0.76);
    post(meat, cutlet, breakfast, young, 90, 60, 45, 0.6, 0.45);
    post(grain, porridge, lunch, young, 150, 30, 30, 0.3, 0.3);
    post(grain, porridge, lunch, older, 200, 40, 40, 0.8, 0.8);
    const office::Workbook book = print();
    ASSERT_EQ(book.sheetCount(), 1);
    const office::Sheet& s = book.sheet(0);
    // A table narrower than the signatures: the block whole beside it, on one page across.
    ExpectSignaturesWholeOnTheFirstPageAcross(s);
    EXPECT_EQ(office::PagesAcross(s), 1);
    EXPECT_EQ(s.name(), QStringLiteral("Лист2"));
    EXPECT_EQ(s.text(2, 3), QStringLiteral("МЕНЮ-ТРЕБОВАНИЕ №12 на 10.03.2026"));
    EXPECT_EQ(s.text(6, 10), QStringLiteral("Завтрак"));
    EXPECT_EQ(s.text(6, 15), QStringLiteral("Обед"));
    EXPECT_EQ(s.text(7, 10), QStringLiteral("Борщ"));
    EXPECT_EQ(s.text(7, 13), QStringLiteral("Котлета"));
    EXPECT_EQ(s.text(7, 15), QStringLiteral("Каша"));
    const QStringList heads{"1-4", "7-11", "Итого", "1-4", "Итого", "1-4", "7-11", "Итого"};
    for (int i = 0; i < heads.size(); ++i) {
        EXPECT_EQ(s.text(10, 10 + i), heads[i]);
        EXPECT_DOUBLE_EQ(s.number(13, 10 + i), 3 + i);
    }
    EXPECT_EQ(s.text(5, 18), QStringLiteral("Шифр продукта"));
    EXPECT_EQ(s.text(5, 19), QStringLiteral("Итого"));
    EXPECT_EQ(s.text(6, 19), QStringLiteral("1-4"));
    EXPECT_EQ(s.text(6, 21), QStringLiteral("Всего"));
    EXPECT_DOUBLE_EQ(s.number(13, 21), 14);
    EXPECT_DOUBLE_EQ(s.number(14, 10), 10); // portions of one type
    EXPECT_DOUBLE_EQ(s.number(14, 12), 30); // and of the dish
    EXPECT_DOUBLE_EQ(s.number(15, 11), 250);
    // Products by name: grain, meat, beet, two rows each from row 16.
    EXPECT_EQ(s.text(16, 2), QStringLiteral("Крупа"));
    EXPECT_EQ(s.text(20, 8), QStringLiteral("кг"));
    EXPECT_DOUBLE_EQ(s.number(20, 10), 40);
    EXPECT_DOUBLE_EQ(s.number(21, 10), 0.4);
    EXPECT_TRUE(s.style(21, 10).bold);
    EXPECT_DOUBLE_EQ(s.number(20, 12), 90);
    EXPECT_FALSE(s.hasFormula(21, 12));
    EXPECT_DOUBLE_EQ(s.number(21, 12), 1.4);
    EXPECT_TRUE(s.hasFormula(21, 19));
    EXPECT_DOUBLE_EQ(s.number(21, 19), 0.4);
    EXPECT_DOUBLE_EQ(s.number(21, 20), 1.0);
    EXPECT_DOUBLE_EQ(s.number(21, 21), 1.4);
    EXPECT_DOUBLE_EQ(s.number(17, 21), 1.1);
    EXPECT_DOUBLE_EQ(s.number(19, 21), 0.6);
}

TEST_F(CookPrintTest, OneTypeInACategoryMenuKeepsBothLinesOfADishOnTwoLines) {
    db().execute(QStringLiteral("UPDATE type_menu SET status=1"));
    output(borsch, young, 200);
    dish(borsch, 0, {{young, 10}});
    dish(borsch, 0, {{young, 5}});
    post(beet, borsch, 0, young, 200, 40, 30, 0.4, 0.3);
    post(beet, borsch, 0, young, 200, 40, 30, 0.2, 0.15);
    user(QStringLiteral("ChOdin"), QStringLiteral("0"));
    const office::Workbook book = print(false);
    const office::Sheet& s = book.sheet(0);
    EXPECT_EQ(s.text(6, 10), QStringLiteral("Супы"));
    EXPECT_EQ(s.text(10, 10), QStringLiteral("1-4"));
    EXPECT_EQ(s.text(10, 11), QStringLiteral("1-4"));
    EXPECT_EQ(s.text(5, 12), QStringLiteral("Шифр продукта"));
    EXPECT_EQ(s.text(5, 13), QStringLiteral("1-4"));
    EXPECT_TRUE(isEmpty(s.value(5, 14)));
    EXPECT_DOUBLE_EQ(s.number(16, 10), 0.3);
    EXPECT_DOUBLE_EQ(s.number(16, 11), 0.15);
    ASSERT_TRUE(s.mergeAt(16, 10));
    EXPECT_EQ(s.mergeAt(16, 10)->bottom, 17);
    EXPECT_DOUBLE_EQ(s.number(16, 13), 0.45);
}

} // namespace
