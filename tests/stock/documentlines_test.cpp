// The lines list of a stock document and its totals.
#include "documentfixture.h"

#include "stock/documentlines.h"

namespace {

// Each test gets a unit kg with factor 1000, a carrot product in that unit, and one storage named
// for vegetables.
class LinesTest : public DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        kg = unit(QStringLiteral("кг"), 1000);
        carrot = product(QStringLiteral("Морковь"), 0, kg);
        store = storage(QStringLiteral("Овощной"));
    }
    // The request carries the kind, the document id and the rounding digits (3 by default). Rows
    // are produced with the column set that LineColumns gives for that kind and a currency
    // caption.
    stock::LineRows lines(int kind, std::int64_t id, int digits = 3) {
        stock::LinesRequest r;
        r.kind = kind;
        r.documentId = id;
        r.roundDigits = digits;
        return stock::DocumentLines(db(), r, stock::LineColumns(kind, QStringLiteral("руб.")));
    }
    std::int64_t kg = 0, carrot = 0, store = 0;
};

// One batch of 2 kg at 10.125 is listed with a decimal comma. The amount is 2 × 10.125 = "20,25".
// The maker text's CR LF shows as a single space, the realization date is formatted dd.MM.yyyy,
// and the cells at positions 5 and 11, set to NULL above, show as " ". The receipt id and batch id
// close the row.
TEST_F(LinesTest, AReceiptListsItsBatchesWithRoundedMoneyAndBlankOptionalCells) {
    const auto r = receipt(QDate(2026, 3, 1), false, QStringLiteral("1"));
    const auto b = batch(carrot, r, store, kg, 2, 10.125);
    db().execute(
        QStringLiteral(
            "UPDATE storage SET izg=?, date_realization=?, tempHr=NULL, sum_NDS=NULL WHERE id=?"),
        {QStringLiteral("ООО\r\nОгород"), db::Value::fromDate({2026, 4, 2}), Id(b)});
    const auto rows = lines(24, r);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0],
              (QStringList{"", "Морковь", "2", "кг", "10,125", " ", "02.04.2026", "", "ООО Огород",
                           "", "20,25", " ", "Овощной", QString::number(r), QString::number(b)}));
    // With 2 rounding digits the price 10.125 is shown as "10,12".
    EXPECT_EQ(lines(24, r, 2)[0].at(4), QStringLiteral("10,12"));
    // A document id of 0 lists no rows.
    EXPECT_TRUE(lines(24, 0).empty());
}

// The batch has no receipt (id 0) and holds 5 kg at 40. Two expense rows draw 1.5 and 0 from it.
// Only the 1.5 draw is listed, with amount 1.5 × 40 = 60, and the missing receipt shows as the "no
// supply number" text.
TEST_F(LinesTest, AnExpenseListsDrawnBatchesOnly) {
    const auto b = batch(carrot, 0, store, kg, 5, 40);
    const auto doc = add(QStringLiteral("expence_docum"), {{QStringLiteral("№docum"), "1"}});
    for (double q : {1.5, 0.0})
        add(QStringLiteral("expense"), {{QStringLiteral("id_storage"), Id(b)},
                                        {QStringLiteral("quantity"), q},
                                        {QStringLiteral("id_expence_docum"), Id(doc)}});
    const auto rows = lines(22, doc);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].mid(1, 8),
              (QStringList{"Морковь", "1,5", "кг", "40", "60", "", "Без № поставки", "Овощной"}));
}

// The total 10.125 + 2.5 = 12.625 is summed from the listed rows. StoreDocumentTotal with 2 digits
// writes 12.62 into the receipt's sum. The caption keeps three decimals, a decimal comma and no
// space before the currency. The true flag switches to the caption that mentions per-dish
// rounding.
TEST_F(LinesTest, TotalsAddTheListedAmountsAndStoreThemRounded) {
    const auto r = receipt(QDate(2026, 3, 1), false, QStringLiteral("1"));
    batch(carrot, r, store, kg, 1, 10.125);
    batch(carrot, r, store, kg, 1, 2.5);
    const auto rows = lines(24, r);
    const double total = stock::ListedTotal(rows, 24);
    EXPECT_DOUBLE_EQ(total, 12.625);
    stock::StoreDocumentTotal(db(), 24, r, total, 2);
    EXPECT_DOUBLE_EQ(db().scalar(QStringLiteral("SELECT sum FROM receipt")).toDouble(), 12.62);
    EXPECT_EQ(stock::TotalCaption(total, QStringLiteral("руб.")),
              QStringLiteral("Итого: 12,625руб."));
    EXPECT_EQ(stock::TotalCaption(5, QStringLiteral("руб."), true),
              QStringLiteral("Итого (c учетом округлений по каждому блюду): 5руб."));
    // For kind 22 the amount cell is at index 5, and a non-numeric "x" there adds 0.
    EXPECT_DOUBLE_EQ(stock::ListedTotal({{"", "", "", "", "", "x"}}, 22), 0);
}

// The soup card has outputs for two eater types, but only the children have a quantity_eating row,
// so only their line is listed. The card shows as its name with both number parts, "Щи №12/2". The
// row ends with the point id, and the fourth column is captioned as the meal.
TEST_F(LinesTest, ADayMenuListsDishesPerEaterTypeWithPortionCosts) {
    const auto menu = menuType(QStringLiteral("Основное"));
    const auto kids = eaterType(QStringLiteral("Дети"), menu);
    const auto staff = eaterType(QStringLiteral("Сотр"), menu);
    const auto soup = card(QStringLiteral("Щи"), category(QStringLiteral("Первые")),
                           QStringLiteral("12"), QStringLiteral("2"));
    db().execute(QStringLiteral("UPDATE card_recipes SET cost=40, fat=10 WHERE id=?"), {Id(soup)});
    output(soup, kids, 250);
    output(soup, staff, 150, 200);
    const auto lunch = add(QStringLiteral("eating"), {{QStringLiteral("ename"), "Обед"}});
    const auto dm = add(QStringLiteral("day_menu"), {{QStringLiteral("id_type_menu"), Id(menu)}});
    const auto point =
        add(QStringLiteral("day_menu_point"), {{QStringLiteral("id_day_menu"), Id(dm)},
                                               {QStringLiteral("id_card_recipe"), Id(soup)},
                                               {QStringLiteral("id_eating"), Id(lunch)}});
    add(QStringLiteral("quantity_eating"), {{QStringLiteral("id_day_menu_point"), Id(point)},
                                            {QStringLiteral("id_type_eating"), Id(kids)},
                                            {QStringLiteral("quantity"), 15}});
    stock::LinesRequest r;
    r.kind = 11;
    r.documentId = dm;
    // DayMenuTypeStatus is read from the stored menu, and the same value is passed to LineColumns
    // below so that the rows and columns agree.
    r.menuTypeStatus = stock::DayMenuTypeStatus(db(), dm);
    db().execute(QStringLiteral("UPDATE inf SET VestSkl=0"));
    r.costBasis = 1; // the card's planned cost, stock keeping off
    const auto columns =
        stock::LineColumns(11, QStringLiteral("руб."), r.menuTypeStatus, QStringLiteral("X"));
    const auto rows = stock::DocumentLines(db(), r, columns);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].mid(1, 8),
              (QStringList{"Дети", "15", "Обед", "Щи №12/2", "250", "100", "1500", "25"}));
    EXPECT_EQ(rows[0].last(), QString::number(point));
    EXPECT_EQ(columns[3].caption, QStringLiteral("Прием пищи"));
    // Under cost basis 5 the cost cell at index 6 reads "0" for the same data.
    r.costBasis = 5;
    EXPECT_EQ(stock::DocumentLines(db(), r, columns)[0].at(6), QStringLiteral("0"));
}

} // namespace
