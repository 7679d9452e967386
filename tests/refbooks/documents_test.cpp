// Documents entered from others: sell-by dates, a receipt from an order, a day menu from the
// planned days of plan-menus.
#include "bookfixture.h"

#include "refbooks/documentsfromothers.h"
#include "vb/clock.h"

namespace {

using namespace refbooks;

// today is the date the written receipt and day menu are expected to carry; the test's own earlier
// receipt is also given it.
class DocumentsTest : public BookTest {
protected:
    const QDate today{2026, 3, 15};
};

// All cases count from 31 January. Units 1 to 5 act as hours, days, weeks, months and years: 48
// hours give two days, 12 hours stay on the day, and 13 and 36 hours both give one day. One month
// clamps to 28 February. A zero or null unit, or a null time, gives no date.
TEST(SellBy, TheStorageTimeCountsInItsUnitFromTheDayOfReceipt) {
    const QDate day(2026, 1, 31);
    const std::tuple<db::Value, db::Value, std::optional<QDate>> cases[] = {
        {48, 1, QDate(2026, 2, 2)},     {36, 1, QDate(2026, 2, 1)},     {12, 1, QDate(2026, 1, 31)},
        {13, 1, QDate(2026, 2, 1)},     {5, 2, QDate(2026, 2, 5)},      {2, 3, QDate(2026, 2, 14)},
        {1, 4, QDate(2026, 2, 28)},     {2, 5, QDate(2028, 1, 31)},     {3, 0, std::nullopt},
        {3, db::Value(), std::nullopt}, {db::Value(), 2, std::nullopt},
    };
    for (const auto& [time, unit, expected] : cases)
        EXPECT_EQ(SellByDate(day, time, unit), expected)
            << time.toString().toStdString() << " " << unit.toString().toStdString();
}

TEST_F(DocumentsTest, AReceiptFromAnOrderTakesItsLinesAsApprovedBatches) {
    const auto kg = unit(QStringLiteral("кг"), 1000);
    const auto store = storage(QStringLiteral("Овощной"));
    const auto supplier =
        add(QStringLiteral("supplier"), {{QStringLiteral("sname"), QStringLiteral("Агрофирма")}});
    // Creates a product in kg and stores its storage time and time unit.
    const auto withTime = [&](const char* name, int time, int period) {
        const auto p = product(QString::fromUtf8(name), 0, kg);
        db().execute(QStringLiteral("UPDATE products SET time_storage=?, time_period=? WHERE id=?"),
                     {time, period, Id(p)});
        return p;
    };
    const auto milk = withTime("Молоко", 48, 1);
    const auto carrot = withTime("Морковь", 2, 3);
    const auto salt = withTime("Соль", 0, 0);
    // An existing receipt numbered 4 makes the new receipt's number 5.
    add(QStringLiteral("receipt"), {{QStringLiteral("rdate"), db::Value::fromDate(today)},
                                    {QStringLiteral("№docum"), QStringLiteral("4")}});
    // The order's sum, supplier and status -1 are expected to reach the receipt header.
    const auto order = add(QStringLiteral("orders"), {{QStringLiteral("id_supplier"), Id(supplier)},
                                                      {QStringLiteral("SUM"), 1234.5},
                                                      {QStringLiteral("status"), -1}});
    for (const auto p : {milk, carrot, salt})
        add(QStringLiteral("order_point"), {{QStringLiteral("id_orders"), Id(order)},
                                            {QStringLiteral("id_product"), Id(p)},
                                            {QStringLiteral("quantity"), 10},
                                            {QStringLiteral("cost"), 55.5},
                                            {QStringLiteral("IDSS"), Id(store)},
                                            {QStringLiteral("id_ed_izmer"), Id(kg)}});

    // With the mark set, the order is expected to get status1 -1 below.
    const auto receipt = WriteReceiptFromOrder(db(), order, true);
    const auto head = db().queryFirst(
        QStringLiteral("SELECT rdate, SUM, id_supplier, [№docum], status FROM receipt WHERE id=?"),
        {Id(receipt)});
    ASSERT_TRUE(head);
    EXPECT_EQ(head->at(0).toDate(), today);
    EXPECT_EQ(head->at(1).toDouble(), 1234.5);
    EXPECT_EQ(head->at(2).toInt64(), supplier);
    EXPECT_EQ(head->at(3).toString(), QStringLiteral("5"));
    EXPECT_EQ(head->at(4).toInt(), -1);
    QStringList batches;
    for (const auto& r :
         db().query(QStringLiteral("SELECT id_product, quantity, cost, IDSS, id_ed_izmer, status, "
                                   "ifnull(date_realization,'-') FROM storage WHERE id_receipt=? "
                                   "ORDER BY id"),
                    {Id(receipt)})) {
        QStringList cells;
        for (int i = 0; i < r.count(); ++i)
            cells << r.at(i).toString();
        batches << cells.join(QLatin1Char(' '));
    }
    // Each batch keeps the quantity, cost, store and unit of its order line with status 0. Sell-by
    // dates count from today: milk's 48 hours give 17 March, carrot's two weeks give 29 March, and
    // salt's zero time leaves NULL, shown as "-".
    const QString common = QStringLiteral(" 10 55.5 %1 %2 0 ").arg(store).arg(kg);
    EXPECT_EQ(batches, (QStringList{QString::number(milk) + common + "2026-03-17",
                                    QString::number(carrot) + common + "2026-03-29",
                                    QString::number(salt) + common + "-"}));
    EXPECT_EQ(rows("orders", "id=? AND status1=-1", {Id(order)}), 1);

    // Without the mark the order waits for a receipt that stays approved.
    const auto again = add(QStringLiteral("orders"), {{QStringLiteral("status"), -1}});
    WriteReceiptFromOrder(db(), again, false);
    EXPECT_EQ(rows("orders", "id=? AND status1=0", {Id(again)}), 1);
}

TEST_F(DocumentsTest, ADayMenuTakesTheDishesOfTwoPlanMenusWithTheirEaters) {
    const auto byMeals = menuType(QStringLiteral("Основное"));
    // Status 1 marks this menu type as the one kept by categories, which changes where its plan
    // places dishes.
    const auto byCategories =
        add(QStringLiteral("type_menu"),
            {{QStringLiteral("tname"), QStringLiteral("Летнее")}, {QStringLiteral("status"), 1}});
    const auto young = eaterType(QStringLiteral("1-4"), byMeals);
    eaterType(QStringLiteral("5-11"), byMeals);
    // An inactive eater type, which gets no rows in the day menu.
    eaterType(QStringLiteral("Гости"), byMeals, false);
    const auto summer = eaterType(QStringLiteral("Лагерь"), byCategories);
    const auto soups = category(QStringLiteral("Супы"));
    const auto kg = unit(QStringLiteral("кг"), 1000);
    const auto beet = product(QStringLiteral("Свекла"), 0, kg);
    const auto dish = [&](const char* name, std::initializer_list<std::int64_t> types,
                          bool withRecipe) {
        const auto c = card(QString::fromUtf8(name), soups);
        for (const auto t : types)
            output(c, t, 200);
        if (withRecipe)
            line(c, beet, 10, 8);
        return c;
    };
    const auto borsch = dish("Борщ", {young, summer}, true);
    // One dish with no outputs and one with no recipe are expected to be reported by name and not
    // added.
    const auto noOutputs = dish("Уха", {}, true);
    const auto noRecipe = dish("Щи", {young}, false);
    add(QStringLiteral("eating"), {{QStringLiteral("ename"), QStringLiteral("Завтрак")}});
    const auto lunch =
        add(QStringLiteral("eating"), {{QStringLiteral("ename"), QStringLiteral("Обед")}});
    // Lunch and the category must have different ids, or the later check on where the second plan
    // places borsch could not tell them apart.
    ASSERT_NE(lunch, soups);
    const auto day = [this](std::int64_t type) {
        return add(QStringLiteral("days"), {{QStringLiteral("dname"), QStringLiteral("День 1")},
                                            {QStringLiteral("id_type_menu"), Id(type)}});
    };
    // Each placement gives the soups category as its meal type.
    const auto place = [this, soups](std::int64_t d, std::int64_t c, std::int64_t meal) {
        add(QStringLiteral("plan_menu"), {{QStringLiteral("id_day"), Id(d)},
                                          {QStringLiteral("id_card_recipes"), Id(c)},
                                          {QStringLiteral("id_eating"), Id(meal)},
                                          {QStringLiteral("id_type_meal"), Id(soups)}});
    };
    const auto first = day(byMeals);
    place(first, borsch, lunch);
    // Borsch is placed twice at the same lunch.
    place(first, borsch, lunch);
    place(first, noOutputs, lunch);
    place(first, noRecipe, lunch);
    const auto second = day(byCategories);
    place(second, borsch, lunch);

    const DayMenuFromPlan made =
        WriteDayMenuFromPlan(db(), {{0, 5}, {byMeals, first}, {byCategories, second}});
    ASSERT_GT(made.dayMenuId, 0);
    EXPECT_EQ(made.dishesNotAdded, (QStringList{"Уха", "Щи"}));
    const auto head = db().queryFirst(
        QStringLiteral("SELECT id_type_menu, idd_tm, ddate, nom, SUM FROM day_menu WHERE id=?"),
        {Id(made.dayMenuId)});
    // The first valid pair's type becomes the head's type, and idd_tm records each valid pair as
    // type*day joined by "/".
    EXPECT_EQ(head->at(0).toInt64(), byMeals);
    EXPECT_EQ(head->at(1).toString(),
              QStringLiteral("%1*%2/%3*%4").arg(byMeals).arg(first).arg(byCategories).arg(second));
    EXPECT_EQ(head->at(2).toDate(), today);
    EXPECT_EQ(head->at(3).toString(), QStringLiteral("1"));
    // The dish twice at lunch is one line with two rows per active type; the plan kept by
    // categories places it by its category, with its own eaters.
    const auto lines = db().query(
        QStringLiteral("SELECT p.id_eating, group_concat(q.id_type_eating) FROM day_menu_point "
                       "AS p JOIN quantity_eating AS q ON q.id_day_menu_point=p.id WHERE "
                       "p.id_day_menu=? AND q.quantity=0 GROUP BY p.id ORDER BY p.id"),
        {Id(made.dayMenuId)});
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines.at(0).at(0).toInt64(), lunch);
    // Four rows: two active types with two rows each, as the comment above says.
    EXPECT_EQ(lines.at(0).at(1).toString().split(',').size(), 4);
    EXPECT_EQ(lines.at(1).at(0).toInt64(), soups);
    // The second line holds only the summer camp type, the one eater of the plan kept by
    // categories.
    EXPECT_EQ(lines.at(1).at(1).toString(), QString::number(summer));

    // With no valid pair nothing is written.
    EXPECT_EQ(WriteDayMenuFromPlan(db(), {{byMeals, 0}}).dayMenuId, 0);
    EXPECT_EQ(rows("day_menu"), 1);
    // Pairs with type 0 are dropped from the text.
    EXPECT_EQ(PlanDaysText({{3, 12}, {0, 4}, {5, 40}}), QStringLiteral("3*12/5*40"));
}

// The message is empty for no names, singular for one name and plural for several, with names
// quoted and joined by commas without blanks.
TEST(DishesNotAdded, TheMessageSpeaksOfOneOrSeveralAndKeepsTheLastEightHundredCharacters) {
    EXPECT_EQ(DishesNotAddedMessage({}), QString());
    EXPECT_EQ(DishesNotAddedMessage({"Уха"}),
              QStringLiteral("Блюдо \"Уха\" не добавлено, так как нет данных о выходах и "
                             "рецептуре."));
    EXPECT_EQ(DishesNotAddedMessage({"Уха", "Щи"}),
              QStringLiteral("Блюда \"Уха\",\"Щи\" не добавлены, так как нет данных о выходах и "
                             "рецептурах."));
    QStringList many;
    for (int i = 0; i < 100; ++i)
        many << QStringLiteral("Блюдо номер %1").arg(i, 3, 10, QLatin1Char('0'));
    const QString message = DishesNotAddedMessage(many);
    // Offset 6 skips "Блюда ". The list's 803 characters are 800 kept characters plus three dots,
    // and since it ends with the last name, the tail is what is kept.
    const QString list = message.mid(6, message.indexOf(QStringLiteral(" не добавлены")) - 6);
    EXPECT_EQ(list.size(), 803);
    EXPECT_TRUE(list.endsWith(QStringLiteral("\"Блюдо номер 099\"...")));
}

} // namespace
