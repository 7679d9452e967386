// The rows of the master list per mode, made without a window.
#include "bookfixture.h"

#include "refbooks/masterquery.h"
#include "refbooks/masterrows.h"
#include "refbooks/modelayout.h"
#include "settings/appsettings.h"

#include <map>

namespace {

using namespace refbooks;

// Fills master rows straight from the fixture's database. rows() builds the mode's layout from the
// stored inputs, runs the master query for it, and fills the rows from the query's result. The
// last layout built stays in the layout member.
class MasterRowsTest : public BookTest {
protected:
    FilledRows rows(int mode, MasterQueryInputs in = {}) {
        layout = BuildModeLayout(mode, LayoutInputs::read());
        // The period defaults to 1 to 15 March 2026 only when no start is given. A test that sets
        // a start must therefore set the end as well.
        if (!in.periodStart.isValid()) {
            in.periodStart = QDate(2026, 3, 1);
            in.periodEnd = QDate(2026, 3, 15);
        }
        return FillMasterRows(db(), layout, MasterQuery(db(), layout, in));
    }
    // The texts of one column, row by row.
    static QStringList column(const FilledRows& r, int at) {
        QStringList out;
        for (int i = 0; i < r.size(); ++i)
            out << r.cell(i, at);
        return out;
    }
    ModeLayout layout;
};

TEST_F(MasterRowsTest, FilteredBooksListNothingWithoutAChoice) {
    const auto meat = group(QStringLiteral("Мясо"));
    const auto kg = unit(QStringLiteral("кг"), 1000);
    product(QStringLiteral("Говядина"), meat, kg);
    const auto soups = category(QStringLiteral("Супы"));
    card(QStringLiteral("Борщ"), soups);
    const auto menu = menuType(QStringLiteral("Основное"));
    db().insert(QStringLiteral("days"), {{QStringLiteral("dname"), QStringLiteral("День 1")},
                                         {QStringLiteral("id_type_menu"), Id(menu)}});
    // Modes 12, 14 and 15 are chosen by product group, 2, 4, 5 and 32 by dish category, and 31 by
    // menu type. Without a filter id each lists no row, and with the matching id each lists
    // exactly the one record made above.
    const std::pair<int, std::int64_t> cases[] = {{12, meat}, {14, meat}, {15, meat},  {2, soups},
                                                  {4, soups}, {5, soups}, {32, soups}, {31, menu}};
    for (const auto& [mode, chosen] : cases) {
        SCOPED_TRACE(mode);
        EXPECT_EQ(rows(mode).size(), 0);
        MasterQueryInputs in;
        in.filterId = chosen;
        EXPECT_EQ(rows(mode, in).size(), 1);
    }
}

TEST_F(MasterRowsTest, JournalsTakeBothDaysOfTheirPeriodAndNothingOfAReversedOne) {
    // Each table gets four records, on 28 February, 1 March, 15 March and 16 March. The default
    // period of 1 to 15 March keeps exactly the two inside it, so both end days count.
    for (const auto& [date, status] :
         {std::pair(QDate(2026, 2, 28), -1), std::pair(QDate(2026, 3, 1), -1),
          std::pair(QDate(2026, 3, 15), 0), std::pair(QDate(2026, 3, 16), -1)}) {
        db().execute(QStringLiteral("INSERT INTO expence_docum (ddate, dtime, status, sum) "
                                    "VALUES (?, '09:05:07', ?, 12.3456)"),
                     {db::Value::fromDate(date), status});
        db().execute(QStringLiteral("INSERT INTO spisanie (wdate, status, sum) VALUES (?, ?, 7)"),
                     {db::Value::fromDate(date), status});
    }
    const auto expenses = rows(22);
    // Status −1 shows as "Выполнен" and 0 as "Черновик" for mode 22. The write-off journal, mode
    // 25, says "Выполнено" instead.
    EXPECT_EQ(column(expenses, 1), (QStringList{"Выполнен", "Черновик"}));
    // The hour has no leading zero ("9:05:07"). Mode 25 has no time, so its date is followed only
    // by a blank.
    EXPECT_EQ(column(expenses, 2), (QStringList{"01.03.2026 9:05:07", "15.03.2026 9:05:07"}));
    // Without a rounding setting the expenses keep 3 decimals, shown with the mask's 3.
    EXPECT_EQ(column(expenses, 4), (QStringList{"12,346", "12,346"}));
    EXPECT_EQ(column(rows(25), 1), (QStringList{"Выполнено", "Черновик"}));
    EXPECT_EQ(column(rows(25), 2), (QStringList{"01.03.2026 ", "15.03.2026 "}));

    // Two settings are stored, and the inputs carry round digits "1" and mask digits "2". The sum
    // 12.3456 rounded to one decimal gives 12.3, which the two-digit mask shows as "12,30".
    settings::SaveSetting(settings::SectionUser, QStringLiteral("tochOkrugl"), QStringLiteral("1"));
    settings::SaveSetting(settings::SectionSettings, QStringLiteral("tochOkrugl"),
                          QStringLiteral("2"));
    MasterQueryInputs in;
    in.periodStart = QDate(2026, 3, 1);
    in.periodEnd = QDate(2026, 3, 15);
    in.roundDigitsText = QStringLiteral("1");
    in.maskDigitsText = QStringLiteral("2");
    EXPECT_EQ(column(rows(22, in), 4), (QStringList{"12,30", "12,30"}));

    // A period whose start lies after its end lists nothing. The dates are not swapped.
    in.periodStart = QDate(2026, 3, 15);
    in.periodEnd = QDate(2026, 3, 1);
    EXPECT_EQ(rows(22, in).size(), 0);
}

TEST_F(MasterRowsTest, JournalSumsRoundAndShowByTheirSettings) {
    // With no text, the expense and receipt journals round to 3 decimals and the write-off journal
    // to 2. For mode 28, the text "x" falls back to 2, while "4" is taken as given.
    EXPECT_EQ(JournalRoundDigits(22, {}), 3);
    EXPECT_EQ(JournalRoundDigits(24, {}), 3);
    EXPECT_EQ(JournalRoundDigits(25, {}), 2);
    EXPECT_EQ(JournalRoundDigits(28, QStringLiteral("x")), 2);
    EXPECT_EQ(JournalRoundDigits(28, QStringLiteral("4")), 4);
    // The digits 1 to 4 give that many zeros in the mask. "0" and "5" both give five zeros, and an
    // empty text gives three.
    const std::pair<const char*, const char*> masks[] = {
        {"1", "0.0"},     {"2", "0.00"},    {"3", "0.000"}, {"4", "0.0000"},
        {"0", "0.00000"}, {"5", "0.00000"}, {"", "0.000"}};
    for (const auto& [digits, mask] : masks)
        EXPECT_EQ(JournalSumMask(QString::fromLatin1(digits)), QString::fromLatin1(mask)) << digits;
}

TEST_F(MasterRowsTest, StockJournalsNameTheirStatusesAndSuppliers) {
    const auto supplier = db().insert(QStringLiteral("supplier"),
                                      {{QStringLiteral("sname"), QStringLiteral("Хлебозавод")}});
    // The receipt's time keeps its two-digit hour ("14:30:00"). Its sum of 100 is shown with three
    // decimals, "100,000", and its supplier's name is looked up through id_supplier.
    db().execute(QStringLiteral("INSERT INTO receipt (rdate, rtime, status, sum, id_supplier) "
                                "VALUES ('2026-03-10', '14:30:00', -1, 100, ?)"),
                 {Id(supplier)});
    // In mode 28, status1 gives column 1 (0 is "Нет", −1 is "Да"), and status gives column 2 (−1
    // is "Утвержден", 0 is "Черновик"). The NULL sum of the second order shows as an empty cell.
    db().execute(QStringLiteral("INSERT INTO orders (odate, status, status1, sum, id_supplier) "
                                "VALUES ('2026-03-10', -1, 0, 5.555, ?), "
                                "('2026-03-11', 0, -1, NULL, NULL)"),
                 {Id(supplier)});
    const auto receipts = rows(24);
    ASSERT_EQ(receipts.size(), 1);
    EXPECT_EQ(receipts.cell(0, 1), QStringLiteral("Выполнен"));
    EXPECT_EQ(receipts.cell(0, 2), QStringLiteral("10.03.2026 14:30:00"));
    EXPECT_EQ(receipts.cell(0, 4), QStringLiteral("100,000"));
    EXPECT_EQ(receipts.cell(0, 5), QStringLiteral("Хлебозавод"));
    const auto orders = rows(28);
    EXPECT_EQ(column(orders, 1), (QStringList{"Нет", "Да"}));
    EXPECT_EQ(column(orders, 2), (QStringList{"Утвержден", "Черновик"}));
    // Orders keep 2 decimals without a setting.
    EXPECT_EQ(column(orders, 5), (QStringList{"5,560", ""}));
}

TEST_F(MasterRowsTest, VitaminJournalListsVitaminsAndProducts) {
    const auto soups = category(QStringLiteral("Супы"));
    const auto borsch = card(QStringLiteral("Борщ"), soups);
    const auto c = vitamin(QStringLiteral("C"), true);
    const auto milk = product(QStringLiteral("Молоко"), 0, 0);
    // For the row with pro 0, id_vitamin names the vitamin "C". For the row with pro −1, it holds
    // a product id and names "Молоко". Times show as H:mm, and a NULL time2 gives an empty cell.
    db().execute(QStringLiteral("INSERT INTO vitamin_report (id_vitamin, id_cards_recipes, vdate, "
                                "time1, time2, pro, quantity_eatings) VALUES "
                                "(?, ?, '2026-03-02', '09:05:00', NULL, 0, 30), "
                                "(?, ?, '2026-03-03', '12:00:00', '12:30:00', -1, 20)"),
                 {Id(c), Id(borsch), Id(milk), Id(borsch)});
    const auto journal = rows(16);
    EXPECT_EQ(column(journal, 2), (QStringList{"C", "Молоко"}));
    EXPECT_EQ(column(journal, 3), (QStringList{"Борщ", "Борщ"}));
    EXPECT_EQ(column(journal, 7), (QStringList{"9:05", "12:00"}));
    EXPECT_EQ(column(journal, 8), (QStringList{"", "12:30"}));
}

TEST_F(MasterRowsTest, DayMenusNameTheirPlannedDaysOrTheirTypeOfMenu) {
    const auto main = menuType(QStringLiteral("Основное"), 1);
    const auto summer = menuType(QStringLiteral("Летнее"));
    const auto day1 =
        db().insert(QStringLiteral("days"), {{QStringLiteral("dname"), QStringLiteral("День 1")}});
    const auto day2 =
        db().insert(QStringLiteral("days"), {{QStringLiteral("dname"), QStringLiteral("День 2")}});
    // idd_tm is written as "type*day/type*day" and is shown as each menu type with its day in
    // brackets. Menu type "Основное" was made with season 1 and gains "(осенне-зимний)". A row
    // with no idd_tm shows its type name alone.
    db().execute(QStringLiteral("INSERT INTO day_menu (ddate, status, id_type_menu, idd_tm, sum, "
                                "comment) VALUES ('2026-03-05', -1, ?, ?, NULL, ?), "
                                "('2026-03-06', 0, ?, NULL, 250.5, NULL)"),
                 {Id(main), QStringLiteral("%1*%2/%3*%4").arg(main).arg(day1).arg(summer).arg(day2),
                  QStringLiteral("две\r\nстроки"), Id(summer)});
    const auto menus = rows(11);
    ASSERT_EQ(menus.size(), 2);
    // Status −1 shows as "Выполнен расход" and 0 as "Не выполнен расход". A NULL sum shows "0" and
    // 250.5 shows "250,5". The comment's CR LF turns into a single blank.
    EXPECT_EQ(column(menus, 1), (QStringList{"Выполнен расход", "Не выполнен расход"}));
    EXPECT_EQ(menus.cell(0, 2),
              QStringLiteral("Основное (осенне-зимний) (День 1) Летнее (День 2)"));
    EXPECT_EQ(menus.cell(1, 2), QStringLiteral("Летнее"));
    EXPECT_EQ(column(menus, 5), (QStringList{"0", "250,5"}));
    EXPECT_EQ(menus.cell(0, 7), QStringLiteral("две строки"));
}

TEST_F(MasterRowsTest, NormsShowEachGroupOnceAndCloseItWithItsNorm) {
    const auto child = eaterType(QStringLiteral("7-11"), 0);
    const auto kg = unit(QStringLiteral("кг"), 1000);
    const std::tuple<const char*, const char*, double> norms[] = {{"  Овощи ", "Морковь", 10},
                                                                  {"Овощи", "Свекла", 10},
                                                                  {"Фрукты", "Яблоки", 20},
                                                                  {"Мясо", "Говядина", 30},
                                                                  {"Мясо", "Свинина", 35}};
    for (const auto& [gname, pname, norm] : norms)
        db().insert(QStringLiteral("norms"),
                    {{QStringLiteral("gname"), QString::fromUtf8(gname)},
                     {QStringLiteral("norm"), norm},
                     {QStringLiteral("id_type_eating"), Id(child)},
                     {QStringLiteral("id_product"), Id(product(QString::fromUtf8(pname), 0, kg))}});
    // The first call trims "  Овощи " and reports one changed row. The second finds nothing left
    // to trim and returns 0.
    EXPECT_EQ(TrimNormGroupNames(db()), 1);
    EXPECT_EQ(TrimNormGroupNames(db()), 0);
    MasterQueryInputs in;
    in.filterId = child;
    const auto r = rows(8, in);
    const QString total = NormGroupCaption();
    // A group is a run of rows with the same group name and the same norm, closed by a total row
    // that carries NormGroupCaption and the norm. Говядина (30) and Свинина (35) therefore make
    // two "Мясо" groups. Морковь and Свекла share 10 and make one group, and the group name is
    // shown only on its first row.
    EXPECT_EQ(column(r, 1),
              (QStringList{"Мясо", total, "Мясо", total, "Овощи", "", total, "Фрукты", total}));
    EXPECT_EQ(column(r, 2), (QStringList{"Говядина", "30", "Свинина", "35", "Морковь", "Свекла",
                                         "10", "Яблоки", "20"}));
    // The total row's caption cell is bold and the row has no key. A product row keeps its key.
    ASSERT_NE(r.look(1, 1), nullptr);
    EXPECT_TRUE(r.look(1, 1)->bold);
    EXPECT_TRUE(r.key(1).isEmpty());
    EXPECT_FALSE(r.key(0).isEmpty());
}

TEST_F(MasterRowsTest, MissingVitaminsShowZero) {
    const auto c = vitamin(QStringLiteral("C"), true);
    vitamin(QStringLiteral("Fe"), true);
    const auto soups = category(QStringLiteral("Супы"));
    const auto borsch = card(QStringLiteral("Борщ"), soups);
    db().insert(QStringLiteral("card_vitamin"), {{QStringLiteral("id_card_recipes"), Id(borsch)},
                                                 {QStringLiteral("id_vitamin"), Id(c)},
                                                 {QStringLiteral("kol"), 1.5},
                                                 {QStringLiteral("kolpr"), 20}});
    MasterQueryInputs in;
    in.filterId = soups;
    const auto cards = rows(32, in);
    ASSERT_EQ(cards.size(), 1);
    // The card has a value for C only. Its mg column shows 1.5 as "1,5" and its percentage column
    // shows kolpr 20. Fe, which has no card_vitamin row, shows "0" in both.
    EXPECT_EQ(cards.cell(0, 8), QStringLiteral("1,5"));
    EXPECT_EQ(cards.cell(0, 9), QStringLiteral("0"));
    EXPECT_EQ(cards.cell(0, 17), QStringLiteral("20"));
    EXPECT_EQ(cards.cell(0, 18), QStringLiteral("0"));

    const auto child = eaterType(QStringLiteral("7-11"), 0);
    const auto norm =
        db().insert(QStringLiteral("fnorms"), {{QStringLiteral("id_type_eating"), Id(child)},
                                               {QStringLiteral("nprotein"), 77}});
    db().insert(QStringLiteral("fnorms_vit"), {{QStringLiteral("idf"), Id(norm)},
                                               {QStringLiteral("id_vitamin"), Id(c)},
                                               {QStringLiteral("kol"), 60}});
    const auto physiological = rows(38);
    ASSERT_EQ(physiological.size(), 1);
    // Mode 38 names the eater type in column 1. C's norm of 60 fills column 6, and Fe, which has
    // no fnorms_vit row, shows "0".
    EXPECT_EQ(physiological.cell(0, 1), QStringLiteral("7-11"));
    EXPECT_EQ(physiological.cell(0, 6), QStringLiteral("60"));
    EXPECT_EQ(physiological.cell(0, 7), QStringLiteral("0"));
}

TEST_F(MasterRowsTest, ReferenceBooksShowTheirComputedColumns) {
    const auto veg = group(QStringLiteral("Овощи"));
    const auto kg = unit(QStringLiteral("кг"), 1000);
    const auto carrot = product(QStringLiteral("Морковь"), veg, kg);
    db().update(QStringLiteral("products"), QStringLiteral("id"), Id(carrot),
                {{QStringLiteral("time_storage"), 5},
                 {QStringLiteral("time_period"), 2},
                 {QStringLiteral("rule_okr"), 3}});
    MasterQueryInputs in;
    in.filterId = veg;
    const auto products = rows(12, in);
    ASSERT_EQ(products.size(), 1);
    // The product row shows the unit's name, the storage time 5 as "5 сут.", and rule_okr 3 as
    // "сотых (1,55)". Its key is the product id as text.
    EXPECT_EQ(products.cell(0, 2), QStringLiteral("кг"));
    EXPECT_EQ(products.cell(0, 8), QStringLiteral("5 сут."));
    EXPECT_EQ(products.cell(0, 9), QStringLiteral("сотых (1,55)"));
    EXPECT_EQ(products.key(0), QString::number(carrot));

    menuType(QStringLiteral("Основное"), 2);
    // Every menu type gets status 1, which mode 35 shows as "по категориям блюд". Season 2 shows
    // as "(весенне-летний)".
    db().execute(QStringLiteral("UPDATE type_menu SET status=1"));
    EXPECT_EQ(column(rows(35), 1), (QStringList{"Основное (весенне-летний)"}));
    EXPECT_EQ(column(rows(35), 2), (QStringList{"по категориям блюд"}));
    EXPECT_EQ(column(rows(42), 3), (QStringList{"Основная"}));

    db().insert(QStringLiteral("eating"), {{QStringLiteral("ename"), QStringLiteral("Обед")},
                                           {QStringLiteral("TIME"), QStringLiteral("13:05:00")}});
    // A stored time of 13:05:00 shows as H:mm, "13:05".
    EXPECT_EQ(column(rows(7), 2), (QStringList{"13:05"}));
}

// One row per product and unit of the storage: its counted batches' remainders summed and
// rounded to 3 decimals; drafts and what comes after the day count for nothing.
TEST_F(MasterRowsTest, StockRemaindersSumEachProductAndUnitAtTheDay) {
    const auto store = storage(QStringLiteral("Овощной"));
    const auto other = storage(QStringLiteral("Молочный"));
    const auto kg = unit(QStringLiteral("кг"), 1000);
    const auto box = unit(QStringLiteral("ящ"), 5000);
    const auto carrot = product(QStringLiteral("Морковь"), 0, kg);
    const auto beet = product(QStringLiteral("Свекла"), 0, kg);
    const auto posted = receipt(QDate(2026, 3, 1), true);
    // Batch a holds 10.0004 kg of carrots and batch b holds 2 kg, both from a posted receipt dated
    // before the day.
    const auto a = batch(carrot, posted, store, kg, 10.0004, 40);
    const auto b = batch(carrot, posted, store, kg, 2, 40);
    opening(carrot, store, box, 3, 40, std::nullopt);                    // counts from 1990
    batch(carrot, receipt(QDate(2026, 3, 1), false), store, kg, 50, 40); // a draft's
    batch(carrot, receipt(QDate(2026, 3, 20), true), store, kg, 70, 40); // after the day
    batch(carrot, posted, other, kg, 90, 40);                            // another storage
    const auto usedUp = batch(beet, posted, store, kg, 1, 40);
    // For a, only the posted expense of 2.5 on 2 March counts. The draft expense and the one on 16
    // March count for nothing, so a keeps 7.5004.
    expense(a, 2.5, QDate(2026, 3, 2), true);
    expense(a, 1, QDate(2026, 3, 3), false);
    expense(a, 4, QDate(2026, 3, 16), true);
    writeOff(b, 0.5, QDate(2026, 3, 4), true);
    // b's write-offs sum to 0.5 − 7 = −6.5, so b keeps all of its 2. Carrots in kg come to 7.5004
    // + 2 = 9.5004, which is 9.500 at 3 decimals and shows as "9,5". Writing off 0.5 would have
    // given 9.
    writeOff(b, -7, QDate(2026, 3, 5), true); // its write-offs sum to less than 0: nothing
    // The beet batch is used up to 0 and still gets its row, showing "0".
    expense(usedUp, 1, QDate(2026, 3, 2), true);
    MasterQueryInputs in;
    in.filterId = store;
    in.periodStart = in.periodEnd = QDate(2026, 3, 15);
    const auto r = rows(19, in);
    std::map<QString, QString> byProductAndUnit;
    for (int i = 0; i < r.size(); ++i)
        byProductAndUnit[r.cell(i, 1) + QLatin1Char('/') + r.cell(i, 2)] = r.cell(i, 3);
    EXPECT_EQ(byProductAndUnit,
              (std::map<QString, QString>{
                  {"Морковь/кг", "9,5"}, {"Морковь/ящ", "3"}, {"Свекла/кг", "0"}}));
    // Without a storage chosen, mode 19 lists nothing.
    in.filterId.reset();
    EXPECT_EQ(rows(19, in).size(), 0);
}

TEST_F(MasterRowsTest, FillsLeaveNoTableOrViewInTheFile) {
    // Takes the schema's objects before filling every mode listed below and compares them
    // afterwards. Any table or view a fill makes must be gone when it returns, and no fill may
    // throw.
    const QStringList before = schemaObjects();
    const auto store = storage(QStringLiteral("Склад №2"));
    const auto kg = unit(QStringLiteral("кг"), 1000);
    const auto carrot = product(QStringLiteral("Морковь"), 0, kg);
    batch(carrot, receipt(QDate(2026, 3, 1), true), store, kg, 10, 50);
    for (const int mode :
         {0,  1,  2,  3,  4,  5,  7,  8,  10, 11, 12, 13, 14, 15, 16, 19, 22, 24, 25,
          28, 29, 30, 31, 32, 35, 36, 37, 38, 42, 43, 44, 52, 55, 57, 59, 64, 65, 66}) {
        MasterQueryInputs in;
        // Mode 19 is filtered by the storage that holds the batch. Every other mode gets filter id
        // 1.
        in.filterId = mode == 19 ? store : 1;
        EXPECT_NO_THROW(rows(mode, in)) << mode;
    }
    EXPECT_EQ(schemaObjects(), before);
}

} // namespace
