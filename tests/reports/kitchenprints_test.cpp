#include "printfixture.h"

#include "reports/cardprints.h"
#include "reports/kitchenprints.h"
#include "reports/planmenuprints.h"

class KitchenPrintTest : public PrintTest {
protected:
    void SetUp() override {
        PrintTest::SetUp();
        kg = unit(QStringLiteral("кг"), 1000);
        veg = group(QStringLiteral("Овощи"));
        potato = product(QStringLiteral("Картофель"), veg, kg);
        carrot = product(QStringLiteral("Морковь"), veg, kg);
        db().update(QStringLiteral("products"), QStringLiteral("id"), Id(potato),
                    {{QStringLiteral("plpris"), 40}});
        db().update(QStringLiteral("products"), QStringLiteral("id"), Id(carrot),
                    {{QStringLiteral("plpris"), 50}});
    }
    // The number in the last column of the row whose column 2 holds the text.
    static double LastOf(const office::Sheet& sheet, const QString& text, int col) {
        for (int r = 1; r <= sheet.rowCount(); ++r)
            if (sheet.text(r, 2) == text)
                return sheet.number(r, col);
        return -1;
    }
    std::int64_t kg = 0, veg = 0, potato = 0, carrot = 0;
};

TEST_F(KitchenPrintTest, RemaindersAndTheGoodsMovementJournal) {
    const auto store = storage(QStringLiteral("Основной"));
    const auto first = opening(potato, store, kg, 10, 50, QDate(2026, 1, 10));
    const auto delivery = receipt(QDate(2026, 3, 2), true, QStringLiteral("17"));
    batch(potato, delivery, store, kg, 5, 60);
    batch(carrot, receipt(QDate(2026, 3, 3), false), store, kg, 8, 30); // a draft: not counted
    expense(first, 3, QDate(2026, 3, 5), true);
    writeOff(first, 1, QDate(2026, 3, 6), true);

    reports::PrintStockRemainders(store, QDate(2026, 3, 10));
    {
        office::Workbook book = printed(QStringLiteral("Остатки на складе на 10.03.2026.xlsx"));
        const office::Sheet& sheet = book.sheet(0);
        EXPECT_EQ(sheet.text(4, 2), QStringLiteral("Картофель"));
        EXPECT_DOUBLE_EQ(sheet.number(4, 4), 11);
        EXPECT_DOUBLE_EQ(sheet.number(4, 5), 6 * 50 + 5 * 60);
        EXPECT_EQ(sheet.text(5, 1), QStringLiteral("ИТОГО"));
        EXPECT_DOUBLE_EQ(sheet.number(5, 5), 600);
    }

    reports::PrintGoodsMovementJournal(store, {{potato, kg}}, QDate(2026, 3, 1),
                                       QDate(2026, 3, 31));
    office::Workbook book = printed(QStringLiteral("Журнал учета движения товаров.xlsx"));
    const office::Sheet& sheet = book.sheet(0);
    EXPECT_EQ(sheet.text(4, 1), QStringLiteral("Картофель, кг"));
    EXPECT_DOUBLE_EQ(LastOf(sheet, QStringLiteral("Остаток на начало периода"), 6), 10);
    EXPECT_DOUBLE_EQ(LastOf(sheet, QStringLiteral("Приход № 17"), 3), 5);
    EXPECT_EQ(sheet.text(6, 1), QStringLiteral("02.03.2026"));
    EXPECT_DOUBLE_EQ(sheet.number(7, 4), 3); // the expense
    EXPECT_DOUBLE_EQ(sheet.number(8, 5), 1); // the write-off
    EXPECT_DOUBLE_EQ(sheet.number(8, 6), 11);
    EXPECT_DOUBLE_EQ(LastOf(sheet, QStringLiteral("Остаток на конец периода"), 6), 11);
}

TEST_F(KitchenPrintTest, CardsNormsAndPlanMenu) {
    const auto soups = category(QStringLiteral("Супы"));
    const auto soup = card(QStringLiteral("Суп овощной"), soups, QStringLiteral("12"));
    line(soup, potato, 40, 30);
    line(soup, carrot, 10, 8);
    const auto menu = menuType(QStringLiteral("Основное"));
    const auto kids = eaterType(QStringLiteral("Дети 7-11"), menu);
    output(soup, kids, 250);

    reports::TechCardOptions options;
    options.eaterTypeId = kids;
    reports::PrintTechCards({soup}, options);
    {
        office::Workbook book = printed(QStringLiteral("Технологическая карта Суп овощной.xlsx"));
        const office::Sheet& sheet = book.sheet(0);
        EXPECT_EQ(sheet.text(1, 1), QStringLiteral("Технологическая карта № 12"));
        EXPECT_DOUBLE_EQ(LastOf(sheet, QStringLiteral("Картофель"), 3), 100); // 40 g per 100 g
        EXPECT_DOUBLE_EQ(LastOf(sheet, QStringLiteral("Морковь"), 4), 20);
        EXPECT_DOUBLE_EQ(LastOf(sheet, QStringLiteral("Выход, г"), 4), 250);
    }

    reports::PrintCalcCard(soup, false, QDate(2026, 3, 15), true);
    {
        office::Workbook book =
            printed(QStringLiteral("Калькуляционная карточка Суп овощной.xlsx"));
        const office::Sheet& sheet = book.sheet(0);
        EXPECT_DOUBLE_EQ(LastOf(sheet, QStringLiteral("Картофель"), 4), 0.04);
        EXPECT_DOUBLE_EQ(LastOf(sheet, QStringLiteral("Картофель"), 6), 1.6);
        EXPECT_DOUBLE_EQ(LastOf(sheet, QStringLiteral("Морковь"), 6), 0.5);
        EXPECT_DOUBLE_EQ(LastOf(sheet, QStringLiteral("Итого стоимость сырья, руб."), 6), 2.1);
    }
    m_prompts->clear();
    reports::PrintCalcCard(0, false, QDate(2026, 3, 15), true);
    EXPECT_EQ(m_prompts->texts(),
              QStringList{QStringLiteral("Не выбрано блюдо. Печать калькуляционной карточки "
                                         "невозможна.")});

    add(QStringLiteral("norms"), {{QStringLiteral("id_type_eating"), Id(kids)},
                                  {QStringLiteral("gname"), QStringLiteral("Овощи")},
                                  {QStringLiteral("id_product"), Id(potato)},
                                  {QStringLiteral("norm"), 187}});
    add(QStringLiteral("norms"), {{QStringLiteral("id_type_eating"), Id(kids)},
                                  {QStringLiteral("gname"), QStringLiteral("Овощи")},
                                  {QStringLiteral("id_product"), Id(carrot)},
                                  {QStringLiteral("norm"), 13}});
    reports::PrintFoodNorms(kids);
    {
        office::Workbook book = printed(QStringLiteral("Нормы питания.xlsx"));
        const office::Sheet& sheet = book.sheet(0);
        EXPECT_EQ(sheet.text(5, 3), QStringLiteral("Норма по группе продуктов, г"));
        EXPECT_DOUBLE_EQ(sheet.number(5, 4), 200);
    }

    const auto day =
        add(QStringLiteral("days"), {{QStringLiteral("dname"), QStringLiteral("День 1")},
                                     {QStringLiteral("id_type_menu"), Id(menu)}});
    const auto lunch =
        add(QStringLiteral("eating"), {{QStringLiteral("ename"), QStringLiteral("Обед")}});
    add(QStringLiteral("plan_menu"), {{QStringLiteral("id_day"), Id(day)},
                                      {QStringLiteral("id_eating"), Id(lunch)},
                                      {QStringLiteral("id_card_recipes"), Id(soup)}});
    db().update(QStringLiteral("card_recipes"), QStringLiteral("id"), Id(soup),
                {{QStringLiteral("cost"), 2.1}});
    reports::PlanMenuPrint plan;
    plan.planMenuId = menu;
    plan.costed = true;
    reports::PrintPlanMenu(plan);
    office::Workbook book = printed(QStringLiteral("План-меню Основное по блюдам.xlsx"));
    const office::Sheet& sheet = book.sheet(0);
    EXPECT_DOUBLE_EQ(LastOf(sheet, QStringLiteral("Суп овощной"), 3), 250);
    EXPECT_DOUBLE_EQ(LastOf(sheet, QStringLiteral("Итого за день"), 4), 5.25);
}
