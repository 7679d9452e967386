// The line commands of the stock document editor: deletions and dish moves.
#include "bookfixture.h"

#include "stock/linecommands.h"

namespace {

class LineCommandsTest : public BookTest {
protected:
    // Before each test, builds one unit, a carrot product measured in it and one storage place.
    // The tests refer to them only by the ids stored below.
    void SetUp() override {
        BookTest::SetUp();
        kg = unit(QStringLiteral("кг"), 1000);
        carrot = product(QStringLiteral("Морковь"), 0, kg);
        store = storage(QStringLiteral("Овощной"));
    }
    std::int64_t kg = 0, carrot = 0, store = 0;
};

// Deletion is all or nothing. One batch already partly written off refuses the whole request, and
// the free batch can go only when it is asked for alone.
TEST_F(LineCommandsTest, ADrawnBatchOfAReceiptIsNotDeleted) {
    const auto r = receipt(QDate(2026, 3, 1), false, QStringLiteral("1"));
    const auto free = batch(carrot, r, store, kg, 2, 40);
    const auto drawn = batch(carrot, r, store, kg, 3, 40);
    // Writing off 1 of the batch's 3 units is enough to mark it as drawn.
    writeOff(drawn, 1, QDate(2026, 3, 2), false);
    // Each pair names a line and a second id, which is 0 for receipt lines. The call returns a
    // message on refusal and nothing on success.
    const auto refusal = stock::DeleteDocumentLines(db(), 24, r, {{free, 0}, {drawn, 0}});
    ASSERT_TRUE(refusal.has_value());
    EXPECT_EQ(*refusal,
              QStringLiteral("Невозможно удалить партию продукта Морковь, так как продукты этой "
                             "партии уже есть в документах расхода или списания. Сначала удалите "
                             "эти строки из документов расхода и списания."));
    // Both batch rows are still present, so the free batch was not deleted either.
    EXPECT_EQ(rows(QStringLiteral("storage")), 2);
    EXPECT_TRUE(stock::DeleteAllDocumentLines(db(), 24, r).has_value());
    // With the drawn batch left out the request succeeds, and one storage row remains.
    EXPECT_FALSE(stock::DeleteDocumentLines(db(), 24, r, {{free, 0}}).has_value());
    EXPECT_EQ(rows(QStringLiteral("storage")), 1);
    // The receipt sum is worked out again from what is left: 3 × 40 = 120 from the drawn batch.
    EXPECT_DOUBLE_EQ(db().scalar(QStringLiteral("SELECT sum FROM receipt")).toDouble(), 120);
}

// Counts per eater type hang on each dish. A dish row goes only when its last count is deleted,
// and swapping two dishes carries their counts along.
TEST_F(LineCommandsTest, ADishGoesWithItsLastEaterCountAndMovesWithItsCounts) {
    const auto menu = menuType(QStringLiteral("Основное"));
    const auto kids = eaterType(QStringLiteral("Дети"), menu);
    const auto staff = eaterType(QStringLiteral("Сотр"), menu);
    const auto dm = add(QStringLiteral("day_menu"), {{QStringLiteral("id_type_menu"), Id(menu)}});
    const auto soup =
        add(QStringLiteral("day_menu_point"),
            {{QStringLiteral("id_day_menu"), Id(dm)}, {QStringLiteral("id_card_recipe"), 7}});
    const auto tea = add(QStringLiteral("day_menu_point"), {{QStringLiteral("id_day_menu"), Id(dm)},
                                                            {QStringLiteral("id_card_recipe"), 8}});
    for (auto t : {kids, staff})
        add(QStringLiteral("quantity_eating"), {{QStringLiteral("id_day_menu_point"), Id(soup)},
                                                {QStringLiteral("id_type_eating"), Id(t)},
                                                {QStringLiteral("quantity"), 10}});
    add(QStringLiteral("quantity_eating"), {{QStringLiteral("id_day_menu_point"), Id(tea)},
                                            {QStringLiteral("id_type_eating"), Id(kids)},
                                            {QStringLiteral("quantity"), 3}});
    // With two eater types on this menu and the soup holding a count for each, the expected value
    // is 2.
    EXPECT_EQ(stock::DayMenuRowsPerDish(db(), dm), 2);

    // The soup's row now holds recipe 8. The later deletions show the tea row now holds both of
    // the soup's counts.
    stock::SwapDayMenuDishes(db(), soup, tea);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT id_card_recipe FROM day_menu_point WHERE id=?"),
                          {Id(soup)})
                  .toInt(),
              8);
    // The tea's one count went with the tea.
    EXPECT_EQ(
        rows(QStringLiteral("quantity_eating"), QStringLiteral("id_day_menu_point=?"), {Id(soup)}),
        1);

    // Here the pair is a dish and an eater type. The tea row keeps its staff count, so both dish
    // rows remain.
    stock::DeleteDocumentLines(db(), 11, dm, {{tea, kids}});
    EXPECT_EQ(rows(QStringLiteral("day_menu_point")), 2);
    // Deleting the tea row's last count removes the dish itself.
    stock::DeleteDocumentLines(db(), 11, dm, {{tea, staff}});
    EXPECT_EQ(rows(QStringLiteral("day_menu_point")), 1);
    // Clears every dish of the day menu together with its counts.
    stock::DeleteAllDocumentLines(db(), 11, dm);
    EXPECT_EQ(rows(QStringLiteral("day_menu_point")) + rows(QStringLiteral("quantity_eating")), 0);
}

} // namespace
