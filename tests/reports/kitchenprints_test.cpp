/*
 * Tests the kitchen's spreadsheet prints: stock and movement reports, recipe cards, norms, menus,
 * the vitamin journal and dish composition, and how card prints break into pages. The fixture
 * makes a kilogram unit and two vegetables with plpris values that the costed prints multiply by.
 * Each test fills tables through the fixture's helpers or db(), calls one print function, opens
 * the saved workbook with printed and checks cells by row and column. A repeated print of the same
 * document gets a numbered file name, which the vitamin journal cases rely on.
 */
#include "printfixture.h"

#include "reports/cardprints.h"
#include "reports/kitchenprints.h"
#include "reports/planmenuprints.h"

#include "office/pagefit.h"
#include "office/pageflow.h"

#include <algorithm>
#include <functional>

namespace {

// Splits one row of cells on '|' and keeps empty fields, so a row ending in '|' still has its
// empty last cell.
QStringList Split(const char* cells) {
    return QString::fromUtf8(cells).split(u'|');
}

} // namespace

class KitchenPrintTest : public PrintTest {
protected:
    void SetUp() override {
        PrintTest::SetUp();
        // The unit factor 1000 lets gram quantities print in kilograms: a 40 g card line shows as
        // 0.04 kg and, at plpris 40, costs 1.6.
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
        // Returns the number in column col of the first row whose column 2 matches, or -1 when no
        // row matches. Because every expected value is positive, a missing row fails the check.
        for (int r = 1; r <= sheet.rowCount(); ++r)
            if (sheet.text(r, 2) == text)
                return sheet.number(r, col);
        return -1;
    }
    std::int64_t kg = 0, veg = 0, potato = 0, carrot = 0;
};

TEST_F(KitchenPrintTest, RemaindersAndTheGoodsMovementJournal) {
    const auto store = storage(QStringLiteral("Основной"));
    // The opening stock of 10 kg at 50 is dated before the period. The posted receipt № 17 adds 5
    // kg at 60, and the expense and write-off take 3 and 1 from the opening batch.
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
        // 10 + 5 - 3 - 1 = 11 kg remain, valued per batch: 6 left of the opening at 50 plus 5
        // received at 60 makes 600 in all.
        EXPECT_DOUBLE_EQ(sheet.number(4, 4), 11);
        EXPECT_DOUBLE_EQ(sheet.number(4, 5), 6 * 50 + 5 * 60);
        EXPECT_EQ(sheet.text(5, 1), QStringLiteral("ИТОГО"));
        EXPECT_DOUBLE_EQ(sheet.number(5, 5), 600);
    }

    // The journal opens with the 10 kg held before 1 March and lists each movement by date. The
    // receipt is on row 6, the expense in column 4 of row 7 and the write-off in column 5 of row
    // 8, with the running remainder in column 6.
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
    // Each card line gives two quantities per 100 g of dish: potato 40 and 30, carrot 10 and 8.
    line(soup, potato, 40, 30);
    line(soup, carrot, 10, 8);
    const auto menu = menuType(QStringLiteral("Основное"));
    const auto kids = eaterType(QStringLiteral("Дети 7-11"), menu);
    output(soup, kids, 250);

    reports::TechCardOptions options;
    // With byOutputs the lines are scaled to the 250 g output. Potato's first quantity becomes 40
    // × 250/100 = 100 in column 3, and carrot's second becomes 8 × 250/100 = 20 in column 4.
    options.byOutputs = true;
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
        // The calculation card uses the first quantity in kilograms: potato 0.04 × 40 = 1.6 and
        // carrot 0.01 × 50 = 0.5, for a total of 2.1.
        EXPECT_DOUBLE_EQ(LastOf(sheet, QStringLiteral("Картофель"), 4), 0.04);
        EXPECT_DOUBLE_EQ(LastOf(sheet, QStringLiteral("Картофель"), 6), 1.6);
        EXPECT_DOUBLE_EQ(LastOf(sheet, QStringLiteral("Морковь"), 6), 0.5);
        EXPECT_DOUBLE_EQ(LastOf(sheet, QStringLiteral("Итого стоимость сырья, руб."), 6), 2.1);
    }
    m_prompts->clear();
    // A card id of 0 is refused with a prompt instead of being printed.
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
        // The group's norm is the sum of its product norms, 187 + 13 = 200.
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
    // The stored card cost of 2.1 scales with the 250 g output to the day total 2.1 × 250/100 =
    // 5.25.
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

TEST_F(KitchenPrintTest, DayMenuVitaminJournalAndDishComposition) {
    const auto soups = category(QStringLiteral("Супы"));
    const auto porridges = category(QStringLiteral("Каши"));
    const auto soup = card(QStringLiteral("Суп овощной"), soups, QStringLiteral("12"));
    const auto porridge = card(QStringLiteral("Каша гречневая"), porridges, QStringLiteral("4"));
    db().update(QStringLiteral("card_recipes"), QStringLiteral("id"), Id(soup),
                {{QStringLiteral("protein"), 2.5},
                 {QStringLiteral("fat"), 3.1},
                 {QStringLiteral("carbohyd"), 8},
                 {QStringLiteral("calories"), 70}});
    // Clearing ispCard on every vitamin first leaves only the two vitamins made here to decide the
    // composition's vitamin columns: C gets a column and B1 gets none.
    db().execute(QStringLiteral("UPDATE vitamin SET ispCard=0"));
    const auto c = vitamin(QStringLiteral("C"), true);
    vitamin(QStringLiteral("B1"), false);
    add(QStringLiteral("card_vitamin"), {{QStringLiteral("id_card_recipes"), Id(soup)},
                                         {QStringLiteral("id_vitamin"), Id(c)},
                                         {QStringLiteral("kol"), 5.5}});

    // The day menu: breakfast and lunch, portions of two types of eaters.
    const auto menu = menuType(QStringLiteral("Основное"));
    const auto kids = eaterType(QStringLiteral("Дети"), menu);
    const auto staff = eaterType(QStringLiteral("Сотр."), menu);
    output(porridge, kids, 200);
    output(porridge, staff, 250);
    output(soup, kids, 250);
    output(soup, staff, 300);
    const auto breakfast =
        add(QStringLiteral("eating"), {{QStringLiteral("ename"), QStringLiteral("Завтрак")}});
    const auto lunch =
        add(QStringLiteral("eating"), {{QStringLiteral("ename"), QStringLiteral("Обед")}});
    const auto newDayMenu = [&](const QDate& date, std::int64_t menuTypeId) {
        return add(QStringLiteral("day_menu"),
                   {{QStringLiteral("ddate"), db::Value::fromDate(date)},
                    {QStringLiteral("id_type_menu"), Id(menuTypeId)}});
    };
    // Adds one dish to a day menu under a meal or category and records portion counts for both
    // eater types.
    const auto point = [&](std::int64_t dayMenuId, std::int64_t cardId, std::int64_t group,
                           int kidsCount, int staffCount) {
        const auto p =
            add(QStringLiteral("day_menu_point"), {{QStringLiteral("id_day_menu"), Id(dayMenuId)},
                                                   {QStringLiteral("id_card_recipe"), Id(cardId)},
                                                   {QStringLiteral("id_eating"), Id(group)}});
        for (const auto& [type, count] : {std::pair{kids, kidsCount}, std::pair{staff, staffCount}})
            add(QStringLiteral("quantity_eating"), {{QStringLiteral("id_day_menu_point"), Id(p)},
                                                    {QStringLiteral("id_type_eating"), Id(type)},
                                                    {QStringLiteral("quantity"), count}});
    };
    const auto dayMenu = newDayMenu(QDate(2026, 3, 16), menu);
    // Lunch is added before breakfast, yet the print still lists breakfast first.
    point(dayMenu, soup, lunch, 24, 6);
    point(dayMenu, porridge, breakfast, 25, 5);
    // A menu of a type formed by dish categories keeps the category in the meal's place.
    const auto nursery = menuType(QStringLiteral("Ясли"));
    db().update(QStringLiteral("type_menu"), QStringLiteral("id"), Id(nursery),
                {{QStringLiteral("status"), 1}});
    const auto byCategories = newDayMenu(QDate(2026, 3, 17), nursery);
    point(byCategories, porridge, porridges, 20, 0);
    point(byCategories, soup, soups, 18, 2);

    // The vitamin journal's list: three rows, printed all when at most one is selected.
    reports::ReferencePrintInput journal;
    journal.mode = 16;
    journal.periodStart = QDate(2026, 3, 1);
    journal.periodEnd = QDate(2026, 3, 31);
    journal.master =
        list(QStringList{QStringLiteral("Дата"), QStringLiteral("Витамин"), QStringLiteral("Блюдо"),
                         QStringLiteral("Питающихся"), QStringLiteral("На одного, г"),
                         QStringLiteral("Всего, г"), QStringLiteral("Внесение"),
                         QStringLiteral("Прием"), QStringLiteral("Примечание")},
             {Split("16.03.2026|C|Компот|120|0,05|6|12:00|12:30|"),
              Split("17.03.2026|C|Кисель|118|0,05|5,9|12:00|12:30|"),
              Split("18.03.2026|C|Компот|121|0,05|6,05|12:00|12:30|без сахара")});
    // Selecting two of the three rows prints only those two, numbered 1 and 2, with nothing on a
    // third row.
    reports::ReferencePrintInput chosen = journal;
    chosen.master.selected = {0, 2};

    struct Cell {
        int row;
        int col;
        QVariant value; // a number or a text
    };
    struct Case {
        const char* what;
        std::function<void()> print;
        QString file;
        std::vector<Cell> cells;
    };
    // Each case prints one document and lists expected cells. In the day menu, columns 3 to 6 hold
    // output and portions for the children and then for the staff, and column 1 of a dish row is
    // its running number. In the journal, a running number shifts the list's columns one to the
    // right, and decimal commas such as "5,9" come out as numbers. The second journal print gets "
    // (1)" because the first took the plain name.
    const Case cases[] = {
        {"day menu by meals, output and portions per type of eaters",
         [&] { reports::PrintDayMenu(dayMenu); },
         QStringLiteral("Меню на 16.03.2026.xlsx"),
         {{2, 1, QStringLiteral("на 16.03.2026")},
          {3, 3, QStringLiteral("Дети: выход, г")},
          {3, 6, QStringLiteral("Сотр.: порций")},
          {4, 1, QStringLiteral("Завтрак")},
          {5, 2, QStringLiteral("Каша гречневая")},
          {5, 3, 200.0},
          {5, 4, 25.0},
          {5, 5, 250.0},
          {5, 6, 5.0},
          {6, 1, QStringLiteral("Обед")},
          {7, 1, 2.0},
          {7, 2, QStringLiteral("Суп овощной")},
          {7, 4, 24.0},
          {7, 6, 6.0}}},
        {"day menu by dish categories",
         [&] { reports::PrintDayMenu(byCategories); },
         QStringLiteral("Меню на 17.03.2026.xlsx"),
         {{4, 1, QStringLiteral("Супы")},
          {5, 2, QStringLiteral("Суп овощной")},
          {5, 4, 18.0},
          {6, 1, QStringLiteral("Каши")},
          {7, 2, QStringLiteral("Каша гречневая")}}},
        {"vitamin journal, every row",
         [&] { reports::PrintVitaminJournal(journal.toArgs()); },
         QStringLiteral("Журнал витаминизации.xlsx"),
         {{2, 1, QStringLiteral("01.03.2026 - 31.03.2026")},
          {4, 1, 1.0},
          {4, 2, QStringLiteral("16.03.2026")},
          {4, 4, QStringLiteral("Компот")},
          {4, 5, 120.0},
          {4, 6, 0.05},
          {5, 4, QStringLiteral("Кисель")},
          {5, 7, 5.9},
          {6, 10, QStringLiteral("без сахара")}}},
        {"vitamin journal, the selected rows",
         [&] { reports::PrintVitaminJournal(chosen.toArgs()); },
         QStringLiteral("Журнал витаминизации (1).xlsx"),
         {{4, 2, QStringLiteral("16.03.2026")},
          {5, 1, 2.0},
          {5, 2, QStringLiteral("18.03.2026")},
          {6, 2, QString()}}},
        {"composition by categories with the card vitamins only",
         [&] {
             // Dishes are grouped by category, here Каши before Супы, with the soup numbered 2 and
             // showing its card's nutrients and 5.5 of vitamin C.
             reports::PrintDishComposition({soup, porridge});
         },
         QStringLiteral("Химический состав блюд.xlsx"),
         {{3, 7, QStringLiteral("C, мг")},
          {3, 8, QString()},
          {4, 1, QStringLiteral("Каши")},
          {5, 2, QStringLiteral("Каша гречневая")},
          {6, 1, QStringLiteral("Супы")},
          {7, 1, 2.0},
          {7, 3, 2.5},
          {7, 4, 3.1},
          {7, 6, 70.0},
          {7, 7, 5.5}}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        test.print();
        ASSERT_TRUE(documents().contains(test.file)) << documents().join(u'|').toStdString();
        const office::Workbook book = printed(test.file);
        const office::Sheet& sheet = book.sheet(0);
        for (const Cell& cell : test.cells) {
            // A QVariant made from a double literal has type Double, so expected numbers must be
            // written as 2.0 and not 2; an int would fall through to the text comparison.
            if (cell.value.typeId() == QMetaType::Double)
                EXPECT_NEAR(sheet.number(cell.row, cell.col), cell.value.toDouble(), 1e-6)
                    << cell.row << "," << cell.col;
            else
                EXPECT_EQ(sheet.text(cell.row, cell.col), cell.value.toString())
                    << cell.row << "," << cell.col;
        }
    }
}

// Cards of many lines one after another: the pages break between whole cards, each page opening
// with a card's title (a category's heading in the collection), the type as it is.
TEST_F(KitchenPrintTest, CardsBreakBetweenWholeCardsOnly) {
    const auto soups = category(QStringLiteral("Супы"));
    const auto mains = category(QStringLiteral("Вторые блюда"));
    std::vector<std::int64_t> cards;
    // Nine cards with 6, 7 or 8 lines each (6 + i % 3): the first five are soups and the rest are
    // second courses.
    for (int i = 1; i <= 9; ++i) {
        const auto c =
            card(QStringLiteral("Блюдо %1").arg(i), i <= 5 ? soups : mains, QString::number(i));
        for (int k = 0; k < 6 + i % 3; ++k)
            line(c, k % 2 ? potato : carrot, 10 + k, 8 + k);
        cards.push_back(c);
    }
    // Collects the column-1 text at the first row of every page after the first, since the first
    // page does not start at a break.
    const auto pageOpenings = [](const office::Sheet& sheet) {
        QStringList openings;
        const std::vector<int> starts = office::PageStarts(sheet);
        for (std::size_t i = 1; i < starts.size(); ++i)
            openings << sheet.text(starts[i], 1);
        return openings;
    };
    reports::PrintTechCards(cards, reports::TechCardOptions{});
    {
        office::Workbook book = printed(QStringLiteral("Технологические карты.xlsx"));
        const QStringList openings = pageOpenings(book.sheet(0));
        // At least three breaks means the nine cards must span four or more pages.
        ASSERT_GE(openings.size(), 3);
        for (const QString& opening : openings)
            EXPECT_TRUE(opening.startsWith(QStringLiteral("Технологическая карта № ")))
                << opening.toStdString();
    }
    reports::PrintTechCardCollection(cards);
    office::Workbook book = printed(QStringLiteral("Сборник технологических карт.xlsx"));
    const QStringList openings = pageOpenings(book.sheet(0));
    ASSERT_GE(openings.size(), 1);
    // In the collection, a page may also open with a category heading printed in capitals.
    for (const QString& opening : openings)
        EXPECT_TRUE(opening.startsWith(QStringLiteral("Рецептура № ")) ||
                    opening == QStringLiteral("ВТОРЫЕ БЛЮДА") || opening == QStringLiteral("СУПЫ"))
            << opening.toStdString();
}

// Short cards share their pages: as many whole cards go on a page as it takes by the height
// the spreadsheet prints each row at (cards of some 25 rows go two to a page at the height of
// their type, one at the sheet's default row), and still no page break falls inside a card.
TEST_F(KitchenPrintTest, ShortCardsShareAPageAndStayWhole) {
    const auto soups = category(QStringLiteral("Супы"));
    std::vector<std::int64_t> cards;
    // Eight cards of eight lines each, short enough for several to share a page.
    for (int i = 1; i <= 8; ++i) {
        const auto c = card(QStringLiteral("Блюдо %1").arg(i), soups, QString::number(i));
        for (int k = 0; k < 8; ++k)
            line(c, k % 2 ? potato : carrot, 10 + k, 8 + k);
        cards.push_back(c);
    }
    reports::PrintTechCards(cards, reports::TechCardOptions{});
    office::Workbook book = printed(QStringLiteral("Технологические карты.xlsx"));
    const office::Sheet& sheet = book.sheet(0);
    const int last = office::PrintedRange(sheet)->bottom;
    const std::vector<int> starts = office::PageStarts(sheet);
    std::vector<int> titles;
    // Title rows are gathered in ascending order, which the binary search below requires.
    for (int row = 1; row <= last; ++row)
        if (sheet.text(row, 1).startsWith(QStringLiteral("Технологическая карта № ")))
            titles.push_back(row);
    ASSERT_EQ(titles.size(), cards.size());
    // Fewer than 8 / 2 + 1 = 5 page starts means at most four pages for eight cards, so pages must
    // hold two cards on average.
    EXPECT_LT(starts.size(), cards.size() / 2 + 1);
    // Every page after the first must start on a card's title row; a start anywhere else is a
    // break inside a card.
    for (std::size_t i = 1; i < starts.size(); ++i)
        EXPECT_TRUE(std::binary_search(titles.begin(), titles.end(), starts[i]))
            << "page " << i + 1 << " opens at row " << starts[i] << ", inside a card";
}
