/*
 * Exercises FillList, which clears a combo box or list widget unless asked to keep its items. It
 * fills the widget for a kind number with text plus a numeric data value, leaving nothing
 * selected. Some kinds are fixed lists, a few of them chosen by the inf settings row; the rest
 * read reference tables with queries from the ReferenceListSql catalogue. Shared core::listState
 * and core::globals fields, plus the optional id and ListCondition arguments, narrow those
 * queries, so every case resets that state before setting its own. One test also checks that the
 * stock-batch list leaves the database schema as it found it.
 */
#include "core/filllist.h"
#include "core/reflistqueries.h"
#include "corefixture.h"

#include <QComboBox>
#include <QListWidget>

#include <functional>
#include <utility>
#include <vector>

namespace {

using Entries = std::vector<std::pair<QString, qlonglong>>;

// Item data are read as long long, so an item stored without data reads as 0.
Entries EntriesOf(const QComboBox& box) {
    Entries e;
    for (int i = 0; i < box.count(); ++i)
        e.emplace_back(box.itemText(i), box.itemData(i).toLongLong());
    return e;
}

// Turns entries into one readable line for the failure messages below.
std::string Show(const Entries& e) {
    std::string s;
    for (const auto& [text, data] : e)
        s += "[" + text.toStdString() + " " + std::to_string(data) + "] ";
    return s;
}

class FillListTest : public CoreDbTest {};

TEST_F(FillListTest, FixedLists) {
    // With 0 in eatings and VestSkl, the short variants of kinds 20, 252 and 254 are expected; the
    // next test shows the -1 variants.
    exec(QStringLiteral("INSERT INTO inf (eatings, VestSkl) VALUES (0, 0)"));
    const struct {
        int kind;
        Entries entries;
    } cases[] = {
        {5, {{"час.", 1}, {"сут.", 2}, {"нед.", 3}, {"мес.", 4}, {"г.", 5}}},
        {16, {{"Администратор", 0}, {"Оператор", 1}, {"Пользователь", 2}}},
        {20, {{"категориям блюд", 1}}},
        {25,
         {{"целых (1)", 1}, {"десятых (1,5)", 2}, {"сотых (1,55)", 3}, {"тысячных (1,555)", 4}}},
        {29, {{"Вперед", 0}, {"Назад", 1}}},
        {32, {{"Основная", 1}}},
        {40, {{"Все", 0}, {"Недостаток", 1}, {"В достатке", 2}}},
        {44, {{"По приемам пищи", 0}, {"По категориям блюд", 1}}},
        {101,
         {{"Меню-требование №299", 1},
          {"Меню-требование №299-мех", 0},
          {"Меню-требование по ОКУД 0504202", 2}}},
        {250, {{"СанПиН 2.3/2.4.3590-20", 3}, {"СанПиН 2.3/2.4.3590-20 (ред. 23г)", 4}}},
        {251, {{"Детский сад", 0}, {"Школа", 1}}},
        {252, {{"По плановой цене продуктов", 0}, {"По плановой цене тех.карт", 1}}},
        {253,
         {{"Осенне-зимний", 1},
          {"Весенне-летний", 2},
          {"Весенний", 3},
          {"Летний", 4},
          {"Зимний", 5},
          {"Осенний", 6},
          {"Зимне-весенний", 7},
          {"Летне-осенний", 8}}},
        {254, {{"По плановой цене продуктов", 0}}},
        {255, {{"Брутто", 0}, {"Нетто", 1}, {"Брутто/Нетто", 2}}},
        {-1, {}},
        {70, {}},
    };
    for (const auto& c : cases) {
        QComboBox box;
        // The old item must be gone afterwards, which shows that a fill without the keep flag
        // clears first. Kinds -1 and 70 leave the box empty.
        box.addItem(QStringLiteral("старое"));
        core::FillList(&box, c.kind);
        EXPECT_EQ(EntriesOf(box), c.entries) << c.kind << ": " << Show(EntriesOf(box));
        EXPECT_EQ(box.currentIndex(), -1) << c.kind;
    }

    // Days carry their own number as data, 1 to 31, while months carry a zero-based index, January
    // 0 to December 11.
    QComboBox days;
    core::FillList(&days, 102);
    ASSERT_EQ(days.count(), 31);
    EXPECT_EQ(EntriesOf(days)[30], (std::pair<QString, qlonglong>{"31", 31}));
    QComboBox months;
    core::FillList(&months, 103);
    ASSERT_EQ(months.count(), 12);
    EXPECT_EQ(EntriesOf(months)[0], (std::pair<QString, qlonglong>{"Январь", 0}));
    EXPECT_EQ(EntriesOf(months)[11], (std::pair<QString, qlonglong>{"Декабрь", 11}));
}

// With -1 in both settings fields, kind 20 gains a second entry. Kinds 252 and 254 gain a leading
// "По последней поставке" at 0, which moves the other entries' data up by one.
TEST_F(FillListTest, SettingsRowChoosesTheEntriesOfSomeFixedLists) {
    exec(QStringLiteral("INSERT INTO inf (eatings, VestSkl) VALUES (-1, -1)"));
    QComboBox box;
    core::FillList(&box, 20);
    EXPECT_EQ(EntriesOf(box), (Entries{{"категориям блюд", 1}, {"приемам пищи", 2}}));
    core::FillList(&box, 252);
    EXPECT_EQ(EntriesOf(box), (Entries{{"По последней поставке", 0},
                                       {"По плановой цене продуктов", 1},
                                       {"По плановой цене тех.карт", 2}}));
    core::FillList(&box, 254);
    EXPECT_EQ(EntriesOf(box),
              (Entries{{"По последней поставке", 0}, {"По плановой цене продуктов", 1}}));
}

TEST_F(FillListTest, KeptItemsStayAndNewEntriesCarryTheirOwnData) {
    QComboBox box;
    box.addItem(QStringLiteral("Первая"), 77);
    box.setCurrentIndex(0);
    // Keeping the items leaves "Первая" with its data 77 and the current index 0; new entries are
    // appended after it with their own data.
    core::FillList(&box, 29, true);
    EXPECT_EQ(EntriesOf(box), (Entries{{"Первая", 77}, {"Вперед", 0}, {"Назад", 1}}));
    EXPECT_EQ(box.currentIndex(), 0);
    core::FillList(&box, 32, true);
    // A second keeping fill appends again after the earlier entries.
    EXPECT_EQ(EntriesOf(box).back(), (std::pair<QString, qlonglong>{"Основная", 1}));

    QListWidget list;
    // A list widget gets the same entries, with the data stored under Qt::UserRole.
    core::FillList(&list, 44);
    ASSERT_EQ(list.count(), 2);
    EXPECT_EQ(list.item(1)->text(), QStringLiteral("По категориям блюд"));
    EXPECT_EQ(list.item(1)->data(Qt::UserRole).toLongLong(), 1);
}

// A small kitchen: categories, dishes, eater types, plan-menus, products and stores.
void Seed(db::Database& d) {
    // Explicit ids let the cases name expected data values. Some rows exist to be filtered,
    // blanked or merged: those with status 0, a NULL number or numRec, the repeated 'Мясо' norm
    // and the two eater rows under idm1 7.
    d.executeScript(QStringLiteral(R"SQL(
INSERT INTO type_meal (id, tname) VALUES (1, 'Супы'), (2, 'Вторые блюда'), (3, 'Напитки');
INSERT INTO type_culinary (id, cname) VALUES (1, 'Варка');
INSERT INTO card_recipes (id, cname, id_type_meal, number, numRec) VALUES
  (1, 'Борщ', 1, '12', '1'), (2, 'Щи', 1, '13', NULL), (3, 'Котлета', 2, '40', '2'),
  (4, 'Компот', 3, NULL, NULL);
INSERT INTO type_eating (id, ename, shname, status, id_type_menu) VALUES
  (1, 'Дети 1-3', 'Ясли', -1, 1), (2, 'Дети 3-7', 'Сад', -1, 1), (3, 'Старые', 'Стар', 0, 1),
  (4, 'Школьники', 'Шк', -1, 2);
INSERT INTO type_menu (id, tname, status, sezon) VALUES
  (1, 'Зимнее', 1, 1), (2, 'Летнее', 1, 9), (3, 'Общее', 2, 0), (4, 'Без сезона', 1, NULL);
INSERT INTO days (id, dname, id_type_menu) VALUES (1, 'День 1', 1), (2, 'День 2', 1), (3, 'День 1', 2);
INSERT INTO output (id_card_recipe, id_type_eating, output1) VALUES (1, 1, 200), (3, 2, 100), (4, 4, 150);
INSERT INTO eating (id, ename) VALUES (1, 'Завтрак'), (2, 'Обед');
INSERT INTO norms (gname) VALUES ('5 Овощи'), ('Мясо'), ('Мясо');
INSERT INTO product_group (id, pname) VALUES (1, 'Овощи'), (2, 'Витамины');
INSERT INTO products (id, pname, id_product_group, id_ed_izmer) VALUES
  (101, 'Картофель', 1, 1), (102, 'Аскорбинка', 2, 1), (103, 'Морковь', 1, 1);
INSERT INTO vitamin (id, vname, shname) VALUES (1, 'Витамин C', 'C');
INSERT INTO replace (id_product, id_product_replace) VALUES (101, 103);
INSERT INTO ed_izmer (id, ename) VALUES (1, 'кг'), (2, 'л');
INSERT INTO supplier (id, sname) VALUES (1, 'Молокозавод'), (2, 'Овощебаза');
INSERT INTO orders (id, odate, "№docum", id_supplier, status, status1) VALUES
  (1, '2026-03-01', 'З-1', 1, -1, 0), (2, '2026-03-02', 'З-2', 2, 0, 0), (3, '2026-03-03', 'З-3', 2, -1, -1);
INSERT INTO storages (IDSS, name) VALUES (1, 'Склад №1'), (2, 'Кладовая');
INSERT INTO storage (id_product, quantity, IDSS, status) VALUES (101, 1, 1, -1), (103, 2, 2, -1), (101, 3, 2, -1);
INSERT INTO nametable (IDNT, namePole, nomTable, xpole) VALUES (1, 'Наименование', 0, 1), (2, 'Код', 7, 2);
INSERT INTO receptur (ID, namev, namesh) VALUES (1, 'Сборник', 'Сб.1');
INSERT INTO day_menu (id, ddate, id_type_menu, nom) VALUES (1, '2026-03-10', 1, '5'), (2, '2026-03-01', 1, '4');
INSERT INTO menutr (IDM, date, status) VALUES (1, '2026-03-11', -1), (2, '2026-03-10', 0);
INSERT INTO menutm (IDM, ID_day_menu) VALUES (1, 1), (2, 1);
INSERT INTO menutr_point1 (idm1, id_type_eating) VALUES (7, 2), (7, 2), (8, 1);
INSERT INTO recipes (id, id_card_recipes, id_product, isVariant, isComment, comment, isCard) VALUES
  (1, 1, 101, 0, 0, NULL, 0), (2, 1, 103, -1, 0, NULL, 0), (3, 1, 102, 0, -1, 'Подавать горячим', 0),
  (4, 1, 4, 0, 0, NULL, -1);
INSERT INTO room (Name) VALUES ('Склад'), ('Кухня');
INSERT INTO oborudov (Naim) VALUES ('Плита');
INSERT INTO vidzhir (naim) VALUES ('Подсолнечное');
INSERT INTO tipzhar (naim) VALUES ('Фритюрница');
)SQL"));
}

TEST_F(FillListTest, EveryReferenceKind) {
    Seed(db());
    // References to the shared state, which the cases' state lambdas set before each fill.
    auto& st = core::listState();
    auto& g = core::globals();
    // Card text joins name, number and numRec with blanks, and a NULL part turns into nothing. So
    // Компот ends in two blanks and Щи in one. Entries come sorted by name.
    const Entries cards = {{"Борщ 12 1", 1}, {"Компот  ", 4}, {"Котлета 40 2", 3}, {"Щи 13 ", 2}};
    // Only eater types with status -1 appear, under their short name and sorted by it; 'Старые',
    // with status 0, is left out.
    const Entries eaters = {{"Сад", 2}, {"Шк", 4}, {"Ясли", 1}};
    // Builds an id_type_menu condition that matches any of the given values.
    const auto menuTypes = [](std::vector<db::Value> ids) {
        return core::ListCondition::anyOf(QStringLiteral("id_type_menu"), ids);
    };
    // state runs before the fill to set shared fields; firstId, useExtra, secondId and extra are
    // passed to FillList in that order.
    const struct Case {
        int kind;
        std::function<void()> state;
        qlonglong firstId;
        bool useExtra;
        qlonglong secondId;
        core::ListCondition extra;
        Entries entries;
    } cases[] = {
        {0, {}, 0, false, 0, {}, {{"Вторые блюда", 2}, {"Напитки", 3}, {"Супы", 1}}},
        {1, {}, 0, false, 0, {}, eaters},
        {2, {}, 0, false, 0, {}, {{"Витамины", 2}, {"Овощи", 1}}},
        {3, {}, 0, false, 0, {}, {{"кг", 1}, {"л", 2}}},
        {4, {}, 0, false, 0, {}, {{"Варка", 1}}},
        {6, {}, 0, false, 0, {}, {{"Молокозавод", 1}, {"Овощебаза", 2}}},
        {7, {}, 0, false, 0, {}, {{"Аскорбинка", 102}, {"Картофель", 101}, {"Морковь", 103}}},
        {8, {}, 0, false, 0, {}, {{"Картофель", 101}, {"Морковь", 103}}},
        {9, {}, 0, false, 0, {}, {{"Завтрак", 1}, {"Обед", 2}}},
        {10, {}, 0, false, 0, {}, cards},
        {11, [&] { st.ChosenId = 1; }, 0, false, 0, {}, {{"День 1", 1}, {"День 2", 2}}},
        {12, {}, 0, false, 0, {}, {{"5 Овощи", 5}, {"Мясо", 0}}},
        {13, {}, 2, false, 0, {}, {{"День 1", 3}}},
        {14, {}, 0, false, 0, {}, {{"C", 1}, {"Аскорбинка", 102}}},
        {17, {}, 0, false, 0, {}, {{"01.03.2026 Молокозавод  №З-1", 1}}},
        {18, {}, 0, false, 0, {}, eaters},
        {19,
         {},
         0,
         false,
         0,
         {},
         {{"Без сезона", 4},
          {"Зимнее (осенне-зимний)", 1},
          {"Летнее (летне-осенний)", 2},
          {"Общее", 3}}},
        {21, [&] { st.EditorCategoryId = 1; }, 0, false, 0, {}, {{"Борщ 12 1", 1}, {"Щи 13 ", 2}}},
        {22, [&] { st.SelectedPlanMenuId = 1; }, 0, false, 0, {}, {{"Сад", 2}, {"Ясли", 1}}},
        {23,
         [&] {
             // Kind 23 for card 1: with CopyFlag 0 only Компот is expected. The next case, with
             // CopyFlag -1, adds Картофель under its recipe row id 1.
             g.SecondPresetId = 1;
             g.RecordId = 1;
             g.CopyFlag = 0;
         },
         0,
         false,
         0,
         {},
         {{"Компот", 4}}},
        {23,
         [&] {
             g.SecondPresetId = 1;
             g.RecordId = 1;
             g.CopyFlag = -1;
         },
         0,
         false,
         0,
         {},
         {{"Картофель", 1}, {"Компот", 4}}},
        {24, [&] { g.RecordId = 3; }, 0, false, 0, {}, {{"Подавать горячим", 0}}},
        {26, {}, 0, false, 0, {}, {{"Склад №1", 1}, {"Кладовая", 2}}},
        {26,
         [&] { st.AddAllStorages = true; },
         0,
         false,
         0,
         {},
         {{"Все склады", 0}, {"Склад №1", 1}, {"Кладовая", 2}}},
        {27,
         [&] { st.PlanMenuStatus = 1; },
         0,
         false,
         0,
         {},
         {{"Без сезона", 4}, {"Зимнее (осенне-зимний)", 1}, {"Летнее (летне-осенний)", 2}}},
        {28, {}, 0, false, 0, {}, cards},
        {30, [&] { g.SearchMode = 7; }, 0, false, 0, {}, {{"Код", 2}}},
        {31, {}, 0, false, 0, {}, {}},
        {33, {}, 0, false, 0, {}, {}}, // no diet column in this file
        {34, {}, 0, false, 0, {}, cards},
        {35, {}, 0, false, 0, {}, {}}, // no complex sets in this file
        {36, {}, 0, false, 0, {}, {}},
        {37, [&] { st.InputCategoryId = 2; }, 0, false, 0, {}, {{"Котлета 40 2", 3}}},
        {38, {}, 0, false, 0, {}, {{"Сб.1", 1}}},
        {39, {}, 0, false, 0, {}, {{"№4 от 01.03.2026", 2}, {"№5 от 10.03.2026", 1}}},
        {41, {}, 0, false, 7, {}, {{"Все довольствующиеся", -1}, {"По типам довольствующихся", 0}}},
        {41,
         {},
         0,
         true,
         7,
         {},
         {{"Все довольствующиеся", -1}, {"По типам довольствующихся", 0}, {"Сад", 2}}},
        {42,
         [&] { st.RequirementDayMenuId = 1; },
         0,
         false,
         0,
         {},
         {{"11.03.2026 (Утверждено)", 1}, {"10.03.2026 (Черновик)", 2}}},
        {43, [&] { st.ReplacedProductId = 101; }, 0, false, 0, {}, {{"Картофель", 103}}},
        {45,
         [&] {
             // Kind 45 lists category 1 without the excluded card, leaving Щи.
             st.InputCategoryId = 1;
             st.ExcludedCardId = 1;
         },
         0,
         false,
         0,
         {},
         {{"Щи 13 ", 2}}},
        {46,
         [&] {
             // Kind 46 for card 1 expects recipe rows 2 to 4 under their row ids, without the
             // first row.
             g.SecondPresetId = 1;
             g.RecordId = 1;
         },
         0,
         false,
         0,
         {},
         {{"Морковь", 2}, {"Аскорбинка", 3}, {"Компот", 4}}},
        {47, {}, 0, false, 0, {}, {}},
        {48, {}, 0, false, 0, {}, {}},
        {49, {}, 101, false, 0, {}, {{"Аскорбинка", 102}, {"Морковь", 103}}},
        {50, {}, 0, false, 0, {}, {}},
        {51, {}, 1, false, 0, {}, {{"Сад", 2}, {"Шк", 4}}},
        {52, {}, 1, false, 0, {}, {{"Борщ 12 1", 1}, {"Котлета 40 2", 3}}},
        {53, [&] { st.EditorCategoryId = 2; }, 1, false, 0, {}, {{"Котлета 40 2", 3}}},
        {54, {}, 1, false, 0, {}, {{"Вторые блюда", 2}, {"Супы", 1}}},
        {55, [&] { st.ChosenId = 1; }, 1, false, 0, {}, {{"День 2", 2}}},
        {56, {}, 0, false, 0, {}, {{"Подсолнечное", 1}}},
        {57, {}, 0, false, 0, {}, {{"Фритюрница", 1}}},
        {58, {}, 0, false, 0, {}, {{"Кухня", 2}, {"Склад", 1}}},
        {59, {}, 0, false, 0, {}, {{"Плита", 1}}},
        {60, {}, 0, false, 0, menuTypes({2}), eaters},
        {60, {}, 0, true, 0, menuTypes({2}), {{"Шк", 4}}},
        {60, {}, 0, true, 0, menuTypes({2, 1}), eaters},
        // A value is bound, never read as SQL: the quote and the OR stay part of the value.
        {60, {}, 0, true, 0, menuTypes({QStringLiteral("2' OR 1=1 OR '")}), {}},
        {60, {}, 0, true, 0, core::ListCondition::equals(QStringLiteral("id"), 1), {{"Ясли", 1}}},
        {60, {}, 0, true, 0, menuTypes({}), eaters},
        {61,
         [&] {
             // Kind 61 keeps plan menus of status 1 but drops the target menu 1, unlike kind 27
             // above, which lists all three.
             st.PlanMenuStatus = 1;
             st.TargetPlanMenuId = 1;
         },
         0,
         false,
         0,
         {},
         {{"Без сезона", 4}, {"Летнее (летне-осенний)", 2}}},
        {62, {}, 0, false, 0, {}, {}},
        {63, {}, 0, false, 0, {}, {}},
    };
    // Among the cases, kind 8 lists each stored product once, although Картофель has two storage
    // rows. Kind 17 shows only order З-1, the one with status -1 and status1 0. Kind 26 keeps
    // storage id order, and AddAllStorages puts "Все склады" with 0 first.
    for (const Case& c : cases) {
        // Each case starts from a fresh ListDialogState and fixed global fields, so a field set by
        // one case's state cannot change the next case's query.
        st = core::ListDialogState{};
        g.RecordId = 0;
        g.CopyFlag = 0;
        g.SearchMode = -1;
        if (c.state)
            c.state();
        QComboBox box;
        // For kind 60 the extra condition applies only when useExtra is set, and an empty anyOf
        // filters nothing. The quoted value stays a bound value that matches no row. Kind 41 with
        // useExtra adds the eater types of idm1 7, showing Сад once despite two rows.
        core::FillList(&box, c.kind, false, c.firstId, c.useExtra, c.secondId, c.extra);
        EXPECT_EQ(EntriesOf(box), c.entries) << "kind " << c.kind << ": " << Show(EntriesOf(box));
        // Filling with queried entries also leaves nothing selected.
        EXPECT_EQ(box.currentIndex(), -1) << c.kind;
    }
}

// Kinds outside the catalogue give no entry, while fixed kind 5 has an entry whose SQL text is
// empty.
TEST_F(FillListTest, QueryCatalogueAnswersNothingOutsideItsKinds) {
    EXPECT_FALSE(core::ReferenceListSql(63).has_value());
    EXPECT_FALSE(core::ReferenceListSql(-2).has_value());
    ASSERT_TRUE(core::ReferenceListSql(5).has_value());
    EXPECT_TRUE(core::ReferenceListSql(5)->sql.isEmpty());
}

// Without the storages table the query fails softly: no exception reaches the test, and the "Все
// склады" entry added by AddAllStorages remains.
TEST_F(FillListTest, StorageListWithAllStoragesFailsSoftWithoutTable) {
    exec(QStringLiteral("DROP TABLE storages"));
    core::listState().AddAllStorages = true;
    QComboBox box;
    core::FillList(&box, 26);
    EXPECT_EQ(EntriesOf(box), (Entries{{"Все склады", 0}}));
}

// Batch 1's balance is 50 minus 12.25 from the expense document with status -1, minus 0.5 written
// off, giving 37.25. The 5 from the status-0 document is ignored. Batches 3 and 4 are left out.
// Batch 2, with no receipt, shows 01.01.1990 and no number, and batch 5's empty number shows as
// б/н with the batch id. Amounts use a decimal comma.
TEST_F(FillListTest, StockBatchesWithTodaysBalance) {
    db().executeScript(QStringLiteral(R"SQL(
INSERT INTO products (id, pname) VALUES (101, 'Картофель'), (103, 'Морковь');
INSERT INTO ed_izmer (id, ename) VALUES (1, 'кг');
INSERT INTO storages (IDSS, name) VALUES (1, 'Склад №1');
INSERT INTO valuta (namev, shnamev, status) VALUES ('Рубли', 'руб.', -1);
INSERT INTO receipt (id, "№docum", rdate, status) VALUES
  (1, '12', '2026-03-01', -1), (2, '13', '2026-03-02', 0), (3, '14', '2026-03-20', -1),
  (4, '', '2026-03-15 09:00:00', -1);
INSERT INTO storage (id, id_product, quantity, id_receipt, cost, id_ed_izmer, status, IDSS, rddate) VALUES
  (1, 101, 50, 1, 25.5, 1, 0, 1, NULL),
  (2, 101, 10, NULL, 20, 1, -1, 1, NULL),
  (3, 103, 8, 2, 7, 1, 0, 1, NULL),
  (4, 103, 9, 3, 7, 1, 0, 1, NULL),
  (5, 103, 3, 4, 7, 1, 0, 1, NULL);
INSERT INTO expence_docum (id, ddate, status) VALUES (1, '2026-03-10', -1), (2, '2026-03-11', 0);
INSERT INTO expense (id_storage, quantity, id_expence_docum) VALUES (1, 12.25, 1), (1, 5, 2);
INSERT INTO spisanie (id, wdate, status) VALUES (1, '2026-03-12', -1);
INSERT INTO spisanie_point (id_spisanie, id_storage, quantity) VALUES (1, 1, 0.5);
CREATE VIEW other_view AS SELECT 1 AS one;
CREATE TABLE prihod (id INTEGER);
)SQL"));
    // Lists the names of every schema object, sorted. Any table or view that the fill creates or
    // drops changes the string, including the extra view and the prihod table.
    const auto objects = [this] {
        return db()
            .scalar(QStringLiteral("SELECT group_concat(name) FROM (SELECT name FROM "
                                   "sqlite_master ORDER BY name)"))
            .toString();
    };
    const QString before = objects();
    QComboBox box;
    core::FillList(&box, 15);
    EXPECT_EQ(EntriesOf(box),
              (Entries{{"Картофель 01.01.1990- количество = 10 кг по цене 20 руб.", 2},
                       {"Картофель 01.03.2026  №12 количество = 37,25 кг по цене 25,5 руб.", 1},
                       {"Морковь 15.03.2026  №б/н (5) количество = 3 кг по цене 7 руб.", 5}}))
        << Show(EntriesOf(box));
    EXPECT_EQ(objects(), before);
}

} // namespace
