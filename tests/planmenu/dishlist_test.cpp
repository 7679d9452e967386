// The day and dish lists of the list view, and the products of a dish.
#include "planfixture.h"

#include "calc/nestedcardcycle.h"
#include "planmenu/dishlist.h"
#include "planmenu/dishproducts.h"

namespace {

class DishListTest : public PlanTest {
protected:
    QStringList captions(const planmenu::PlanList& list) {
        QStringList texts;
        for (const auto& c : list.columns)
            texts << c.caption;
        return texts;
    }
};

TEST_F(DishListTest, DishesComeByGroupAndPlacingForBothGroupings) {
    const auto soups = category(QStringLiteral("Супы"));
    const auto drinks = category(QStringLiteral("Напитки"));
    const auto soup = card(QStringLiteral("Щи"), soups, QStringLiteral("12"), QStringLiteral("3"));
    const auto tea = card(QStringLiteral("Чай"), drinks, QStringLiteral("7"));
    const auto breakfast = meal(QStringLiteral("Завтрак"));
    const auto lunch = meal(QStringLiteral("Обед"));
    for (const int grouping : {1, 2}) {
        SCOPED_TRACE(grouping);
        const auto menu = planMenu(QStringLiteral("Меню"), grouping);
        const auto day = planDays(menu, 1).front();
        const auto teaRow = place(day, tea, lunch, drinks);
        const auto soupRow = place(day, soup, lunch, soups);
        place(day, tea, breakfast, drinks);
        const auto list = planmenu::DayDishes(db(), menu, day);
        const QString group = grouping == 1 ? "Категория блюда" : "Прием пищи";
        EXPECT_EQ(captions(list),
                  (QStringList{"", group, "Блюдо", "Номер рецептуры", "cid", "pid"}));
        ASSERT_EQ(list.rows.size(), 3u);
        if (grouping == 1) {
            EXPECT_EQ(list.rows[0], (QStringList{"", "Супы", "Щи", "12 (3)", QString::number(soup),
                                                 QString::number(soupRow)}));
            EXPECT_EQ(list.rows[1].at(1), "Напитки");
        } else {
            EXPECT_EQ(list.rows[0].at(1), "Завтрак");
            EXPECT_EQ(list.rows[1], (QStringList{"", "Обед", "Чай", "7", QString::number(tea),
                                                 QString::number(teaRow)}));
            EXPECT_EQ(list.rows[2].at(2), "Щи");
        }
    }
}

TEST_F(DishListTest, OutputColumnsFollowTheActiveTypesOfEaters) {
    const auto menu = planMenu(QStringLiteral("Меню"));
    const auto day = planDays(menu, 1).front();
    const auto young = eaterType(QStringLiteral("7-11 л."), menu);
    const auto old = eaterType(QStringLiteral("12-18"), menu);
    const auto off = eaterType(QStringLiteral("Выкл"), menu, false);
    const auto soup = card(QStringLiteral("Щи"), category(QStringLiteral("Супы")));
    output(soup, young, 200);
    output(soup, off, 300);
    place(day, soup, meal(QStringLiteral("Обед")));
    const auto list = planmenu::DayDishesByOutputs(db(), menu, day);
    EXPECT_EQ(captions(list), (QStringList{"", "Прием пищи", "Блюдо", "Номер рецептуры", "7-11 л_",
                                           "12-18", "cid", "p.id"}));
    EXPECT_EQ(list.columns[4].divisor, 28);
    ASSERT_EQ(list.rows.size(), 1u);
    EXPECT_EQ(list.rows[0].at(4), "200");
    EXPECT_EQ(list.rows[0].at(5), " ");
    (void)old;
    // A day without dishes lists nothing under its headers.
    EXPECT_TRUE(planmenu::DayDishesByOutputs(db(), menu, planDays(menu, 1).front()).rows.empty());
}

TEST_F(DishListTest, ProductsOfNestedDishesComeDepthFirstWithoutLooping) {
    const auto grams = unit(QStringLiteral("г"), 1);
    const auto kilos = unit(QStringLiteral("кг"), 1000);
    const auto g = group(QStringLiteral("Овощи"));
    const auto cabbage = product(QStringLiteral("Капуста"), g, kilos);
    const auto salt = product(QStringLiteral("Соль"), g, grams);
    const auto cat = category(QStringLiteral("Супы"));
    const auto soup = card(QStringLiteral("Щи"), cat);
    const auto broth = card(QStringLiteral("Бульон"), cat);
    const auto base = card(QStringLiteral("Основа"), cat);
    line(soup, cabbage, 50, 40);
    nested(soup, broth, 60, 50);
    comment(soup, QStringLiteral("подавать горячим"));
    line(broth, salt, 2, 1);
    nested(broth, base, 20, 10);
    nested(broth, broth, 10, 10); // names its own card: skipped
    line(base, salt, 4, 4);
    const auto products = planmenu::ProductsOfDish(db(), soup, 200.5);
    ASSERT_EQ(products.size(), 3u);
    EXPECT_EQ(products[0].productName, "Капуста");
    EXPECT_NEAR(products[0].net, 40 * 200.5 / 100 / 1000, 1e-6);
    EXPECT_EQ(products[1].cardId, broth);
    EXPECT_NEAR(products[1].gross, 2 * (50 * 200.5 / 100) / 100, 1e-6);
    EXPECT_EQ(products[2].cardId, base);
    EXPECT_NEAR(products[2].net, 4 * (10 * (50 * 200.5 / 100) / 100) / 100, 1e-6);
    // A longer loop stops with the cycle named.
    nested(base, soup, 5, 5);
    EXPECT_THROW(planmenu::ProductsOfDish(db(), soup, 100), calc::NestedCardCycle);
}

} // namespace
