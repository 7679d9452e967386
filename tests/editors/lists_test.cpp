// List fields: the numbered lists, the entry of the stored value and the callers' presets.
#include "editorfixture.h"

#include "core/findinreference.h"
#include "core/globals.h"
#include "core/listdialogstate.h"

using editors::frmSD1;

// Each open() builds the editor for a mode and row id; Cm1(n) is the list box of field n, and
// frmSD1::Tag reads the value kept on a control beside its text.
TEST_F(EditorTest, StoredValuesChooseTheirEntries) {
    const std::int64_t kg = unit(QStringLiteral("кг"), 1000);
    const std::int64_t milk = product(QStringLiteral("Молоко"), kg);
    const std::int64_t c =
        insert(QStringLiteral("vitamin"), {{QStringLiteral("shname"), QStringLiteral("C")}});
    // An id no entry has, and an empty value: nothing is chosen.
    const std::int64_t lost =
        insert(QStringLiteral("vitamin_quantity"),
               {{QStringLiteral("id_product"), 999}, {QStringLiteral("id_vitamin"), Id(c)}});
    // The row points at product 999, which no product row has, so field 0 finds no entry while
    // field 1 still finds vitamin C by its id.
    auto editor = open(request(14, lost));
    EXPECT_EQ(editor->Cm1(0)->currentIndex(), -1);
    // With nothing chosen, the tag reads "-1" rather than an empty string, so saving can tell an
    // unchosen list from a chosen one.
    EXPECT_EQ(frmSD1::Tag(editor->Cm1(0)), QStringLiteral("-1"));
    EXPECT_EQ(editor->Cm1(1)->currentText(), QStringLiteral("C"));
    const std::int64_t empty =
        insert(QStringLiteral("vitamin_quantity"), {{QStringLiteral("id_product"), Id(milk)}});
    // This row stores no vitamin at all, so field 1 must stay unchosen and not fall back to the
    // first vitamin listed.
    editor = open(request(14, empty));
    EXPECT_EQ(editor->Cm1(1)->currentIndex(), -1);
    EXPECT_EQ(frmSD1::Tag(editor->Cm1(1)), QStringLiteral("-1"));

    // Role 0 and month 0 are values too.
    const std::int64_t admin =
        insert(QStringLiteral("USERS"),
               {{QStringLiteral("NAIM"), QStringLiteral("Шеф")}, {QStringLiteral("ROLE"), 0}});
    // ROLE 0 must pick the entry "Администратор" and must not be read as a missing value.
    EXPECT_EQ(open(request(36, admin))->Cm1(1)->currentText(), QStringLiteral("Администратор"));
    const std::int64_t season =
        insert(QStringLiteral("sezon"), {{QStringLiteral("id_PRODUCT"), Id(milk)},
                                         {QStringLiteral("DAY_N"), 1},
                                         {QStringLiteral("MES_N"), 0},
                                         {QStringLiteral("DAY_O"), 31},
                                         {QStringLiteral("MES_O"), 11}});
    // The season is opened with the caller's product passed as FilterItemId, and field 0 shows
    // that product.
    core::OpenRequest r = request(57, season);
    r.FilterItemId = milk;
    editor = open(r);
    EXPECT_EQ(editor->Cm1(0)->currentText(), QStringLiteral("Молоко"));
    EXPECT_EQ(editor->Cm1(2)->currentText(), QStringLiteral("1"));
    // MES_N 0 shows "Январь" and MES_O 11 shows "Декабрь", so stored months count from 0.
    EXPECT_EQ(editor->Cm1(3)->currentText(), QStringLiteral("Январь"));
    EXPECT_EQ(editor->Cm1(6)->currentText(), QStringLiteral("Декабрь"));
    // The end-day list holds 31 entries whose data run from 1, so DAY_O 31 is its last entry and
    // day 1 is its first.
    EXPECT_EQ(editor->Cm1(5)->itemData(0).toLongLong(), 1);
    EXPECT_EQ(editor->Cm1(5)->count(), 31);
}

// Two norms of the same eater type differ only by group name, and the editor must pick the group
// by that name.
TEST_F(EditorTest, FoodNormFindsItsGroupByName) {
    const std::int64_t kids =
        insert(QStringLiteral("type_eating"), {{QStringLiteral("shname"), QStringLiteral("Дети")},
                                               {QStringLiteral("status"), -1}});
    for (const char* group : {"Крупы", "Овощи"})
        insert(QStringLiteral("norms"), {{QStringLiteral("gname"), QString::fromUtf8(group)},
                                         {QStringLiteral("id_type_eating"), Id(kids)},
                                         {QStringLiteral("norm"), 45.5}});
    // The norm opened is the last one inserted, the "Овощи" row, because ids grow with each
    // insert.
    const std::int64_t norm = db().scalar(QStringLiteral("SELECT max(id) FROM norms")).toInt64();
    core::OpenRequest r = request(8, norm);
    r.NormGroupName = QStringLiteral("Овощи");
    auto editor = open(r);
    EXPECT_EQ(editor->Cm1(1)->currentText(), QStringLiteral("Овощи"));
    // "Овощи" is the second entry of the group list, so the loaded index is 1 and not 0.
    EXPECT_EQ(editor->LoadedGroupIndex, 1);
    // The stored 45.5 is shown with a decimal comma.
    EXPECT_EQ(editor->Text1(2)->text(), QStringLiteral("45,5"));
    // A new norm takes the caller's type of eater and group, letter case counting.
    r = request(8);
    r.PresetItemId = kids;
    r.SelectedRowGroupName = QStringLiteral("Крупы");
    editor = open(r);
    EXPECT_EQ(editor->Cm1(0)->currentText(), QStringLiteral("Дети"));
    EXPECT_EQ(editor->Cm1(1)->currentText(), QStringLiteral("Крупы"));
    // Both norms hold 45.5, so the new norm shows that value once it has taken the caller's group.
    EXPECT_EQ(editor->Text1(2)->text(), QStringLiteral("45,5"));
    r.SelectedRowGroupName = QStringLiteral("КРУПЫ");
    // The name is matched with case counted, so "КРУПЫ" picks no group.
    EXPECT_EQ(open(r)->Cm1(1)->currentIndex(), -1);
}

TEST_F(EditorTest, MainLineListNumbersRepeatedNamesAndLeavesOutTheEditedLine) {
    const std::int64_t kg = unit(QStringLiteral("кг"), 1000);
    const std::int64_t porridge = card(QStringLiteral("Каша молочная"));
    const std::int64_t garnish = card(QStringLiteral("Гарнир"));
    // Each line belongs to the porridge card; extra fields such as isCard, isVariant or isComment
    // are appended to the caller's own list.
    const auto line = [&](std::int64_t item, db::Fields more = {}) {
        more.emplace_back(QStringLiteral("id_card_recipes"), Id(porridge));
        more.emplace_back(QStringLiteral("id_product"), Id(item));
        return insert(QStringLiteral("recipes"), more);
    };
    line(product(QStringLiteral("Молоко"), kg));
    line(product(QStringLiteral("Молоко"), kg));
    const std::int64_t sugar = line(product(QStringLiteral("Сахар"), kg));
    line(garnish, {{QStringLiteral("isCard"), -1}});
    const std::int64_t variant =
        line(product(QStringLiteral("Молоко сгущенное"), kg), {{QStringLiteral("isVariant"), -1}});
    line(product(QStringLiteral("Соль"), kg), {{QStringLiteral("isComment"), -1}});

    // Mode 4 opens the "Сахар" line with the porridge card passed as SecondPresetId, which decides
    // whose lines fill the main-line list of field 8.
    core::OpenRequest r = request(4, sugar);
    r.SecondPresetId = porridge;
    auto editor = open(r);
    // The list leaves out the edited line, the variant line and the comment line; it numbers the
    // two "Молоко" lines [1] and [2] and shows the card line by its card name "Гарнир".
    EXPECT_EQ(itemTexts(editor->Cm1(8)),
              (QStringList{QStringLiteral("Молоко [1]"), QStringLiteral("Молоко [2]"),
                           QStringLiteral("Гарнир")}));
    // A line that is no variant has the main-line list disabled.
    EXPECT_FALSE(editor->Cm1(8)->isEnabled());
    r.CopyFlag = -1;
    // A copy is a new line, so the line it was copied from is no longer the edited one and "Сахар"
    // appears in the list.
    EXPECT_TRUE(itemTexts(open(r)->Cm1(8)).contains(QStringLiteral("Сахар")));

    // A variant line needs its main line and starts with it enabled.
    r = request(4, variant);
    r.SecondPresetId = porridge;
    editor = open(r);
    EXPECT_TRUE(editor->Cm1(8)->isEnabled());
    // FieldMarks[8] is 1 for the variant, which marks the main-line field as needed for this line.
    EXPECT_EQ(editor->FieldMarks[8], 1);
    EXPECT_TRUE(editor->LoadedIsVariant);
}

TEST_F(EditorTest, EaterTypesOfADayMenuFollowItsMenuTypes) {
    // "Архив" shares menu type 3 with "Ясли" but has status 0; it never appears in any expected
    // list, so only status -1 eater types are offered.
    for (const auto& [name, menu, status] : {std::tuple{"Ясли", 3, -1}, std::tuple{"Сад", 5, -1},
                                             std::tuple{"Школа", 9, -1}, std::tuple{"Архив", 3, 0}})
        insert(QStringLiteral("type_eating"), {{QStringLiteral("shname"), QString::fromUtf8(name)},
                                               {QStringLiteral("id_type_menu"), menu},
                                               {QStringLiteral("status"), status}});
    struct Case {
        const char* keys;
        QStringList listed;
    };
    // Keys are split on "/" and the part before each "*" is the menu type: "3*1/5*2" gives types 3
    // and 5, which list "Сад" and "Ясли" in alphabetical order.
    const Case cases[] = {
        {"3*1/5*2", {QStringLiteral("Сад"), QStringLiteral("Ясли")}},
        {"", {QStringLiteral("Сад"), QStringLiteral("Школа"), QStringLiteral("Ясли")}},
        // Keys that are no whole numbers never reach the query.
        {"9*1/0 or 1=1*2", {QStringLiteral("Школа")}},
        {"x*1", {QStringLiteral("Сад"), QStringLiteral("Школа"), QStringLiteral("Ясли")}},
    };
    for (const Case& c : cases) {
        core::OpenRequest r = request(11);
        r.DayMenuTypeKeys = QString::fromUtf8(c.keys);
        EXPECT_EQ(itemTexts(open(r)->Cm1(2)), c.listed) << c.keys;
    }
}

TEST_F(EditorTest, TheCardOfTheCardWindowStaysItsCard) {
    const std::int64_t soup = card(QStringLiteral("Суп"));
    // FromCardWindow -1 locks the card list and 0 leaves it free; both values still preset the
    // card.
    for (const int from : {-1, 0}) {
        core::OpenRequest r = request(4);
        r.FromCardWindow = from;
        r.SecondPresetId = soup;
        auto line = open(r);
        EXPECT_EQ(line->Cm1(1)->isLocked(), from != 0);
        // The card entry carries two trailing spaces, as card names do in these lists.
        EXPECT_EQ(line->Cm1(1)->currentText(), QStringLiteral("Суп  "));
        r = request(5);
        r.FromCardWindow = from;
        // Mode 5 takes the card from ParentId rather than from SecondPresetId, and locks its field
        // 0 in the same way.
        r.ParentId = soup;
        EXPECT_EQ(open(r)->Cm1(0)->isLocked(), from != 0);
    }
}

TEST_F(EditorTest, FindWindowOffersTheFieldsOfTheSearchedBook) {
    // SearchMode and the caption must be set before open(), because the window title, the buttons
    // and SearchDialogMode are all read when it opens.
    core::globals().SearchMode = 12;
    core::findState().SearchWindowCaption = QStringLiteral("Продукты");
    auto editor = open(request(40));
    EXPECT_EQ(editor->windowTitle(), QStringLiteral("Найти: Продукты"));
    EXPECT_EQ(editor->OkButton()->text(), QStringLiteral("Найти далее"));
    // The first list is left empty and unchosen in the find window.
    EXPECT_EQ(editor->Cm1(0)->count(), 0);
    EXPECT_EQ(editor->Cm1(0)->currentText(), QString());
    EXPECT_EQ(editor->Cm1(2)->currentText(), QStringLiteral("Наименование"));
    EXPECT_EQ(editor->Cm1(3)->currentText(), QStringLiteral("Вперед"));
    EXPECT_TRUE(editor->Ch1(4)->isChecked());
    EXPECT_TRUE(editor->Ch1(5)->isChecked());
    EXPECT_EQ(core::findState().SearchDialogMode, 12);
    // Activating the window must not count as a change, so Modified stays false after
    // Form_Activate.
    editor->Form_Activate();
    EXPECT_FALSE(editor->Modified);
}

TEST_F(EditorTest, PlanMenuDishTakesTheCellsCategoryAndItsDishes) {
    const std::int64_t menu =
        insert(QStringLiteral("type_menu"), {{QStringLiteral("tname"), QStringLiteral("Зимнее")},
                                             {QStringLiteral("status"), 1}});
    const std::int64_t day =
        insert(QStringLiteral("days"), {{QStringLiteral("dname"), QStringLiteral("День 1")},
                                        {QStringLiteral("id_type_menu"), Id(menu)}});
    const std::int64_t soups = insert(QStringLiteral("type_meal"),
                                      {{QStringLiteral("tname"), QStringLiteral("Первые блюда")}});
    const std::int64_t drinks =
        insert(QStringLiteral("type_meal"), {{QStringLiteral("tname"), QStringLiteral("Напитки")}});
    card(QStringLiteral("Борщ"), soups);
    card(QStringLiteral("Компот"), drinks);
    card(QStringLiteral("Кисель"), drinks);
    // MenuTypeStatus, the menu type, the day and the cell's category all come from the caller and
    // fill fields 0 to 2.
    core::OpenRequest r = request(6);
    r.MenuTypeStatus = 1;
    r.PresetItemId = menu;
    r.SecondPresetId = day;
    r.PlanCellGroupId = soups;
    auto editor = open(r);
    EXPECT_EQ(editor->Cm1(0)->currentText(), QStringLiteral("Зимнее"));
    EXPECT_EQ(editor->Cm1(1)->currentText(), QStringLiteral("День 1"));
    EXPECT_EQ(editor->Cm1(2)->currentText(), QStringLiteral("Первые блюда"));
    // The dishes are those of the cell's category, not of the first one listed.
    EXPECT_EQ(itemTexts(editor->Cm1(3)), QStringList{QStringLiteral("Борщ  ")});
    // The shared category id is left at -1 after the editor opens.
    EXPECT_EQ(core::listState().EditorCategoryId, -1);
}

TEST_F(EditorTest, OutputsDialogAndExpenseLineTakeTheCallersChoice) {
    const std::int64_t meal =
        insert(QStringLiteral("type_meal"), {{QStringLiteral("tname"), QStringLiteral("Гарниры")}});
    const std::int64_t kids =
        insert(QStringLiteral("type_eating"), {{QStringLiteral("shname"), QStringLiteral("Дети")},
                                               {QStringLiteral("status"), -1}});
    // The outputs dialog presets its category and eater type from the two Outputs fields of the
    // request.
    core::OpenRequest r = request(51);
    r.OutputsCategoryId = meal;
    r.OutputsEaterTypeId = kids;
    auto outputs = open(r);
    EXPECT_EQ(outputs->windowTitle(), QStringLiteral("Выход по категориям блюд"));
    EXPECT_EQ(outputs->Cm1(0)->currentText(), QStringLiteral("Гарниры"));
    EXPECT_EQ(outputs->Cm1(1)->currentText(), QStringLiteral("Дети"));
    // The amount field starts at "0".
    EXPECT_EQ(outputs->Text1(2)->text(), QStringLiteral("0"));

    // An expense line: the batch of the selected line, its unit as the line showed it and
    // its store; the batches list today's balance.
    const std::int64_t kg = unit(QStringLiteral("кг"), 1000);
    const std::int64_t flour = product(QStringLiteral("Мука"), kg);
    const std::int64_t receipt =
        insert(QStringLiteral("receipt"), {{QStringLiteral("rdate"), QStringLiteral("2026-03-10")},
                                           {QStringLiteral("status"), -1},
                                           {QStringLiteral("№docum"), QStringLiteral("15")}});
    const std::int64_t batch =
        insert(QStringLiteral("storage"), {{QStringLiteral("id_product"), Id(flour)},
                                           {QStringLiteral("id_receipt"), Id(receipt)},
                                           {QStringLiteral("id_ed_izmer"), Id(kg)},
                                           {QStringLiteral("quantity"), 10},
                                           {QStringLiteral("cost"), 40},
                                           {QStringLiteral("IDSS"), 1}});
    const std::int64_t document = insert(
        QStringLiteral("expence_docum"),
        {{QStringLiteral("ddate"), QStringLiteral("2026-03-12")}, {QStringLiteral("status"), -1}});
    const std::int64_t expense =
        insert(QStringLiteral("expense"), {{QStringLiteral("id_storage"), Id(batch)},
                                           {QStringLiteral("id_expence_docum"), Id(document)},
                                           {QStringLiteral("quantity"), 2.5}});
    // The expense row is opened with the selected line's batch as SelectedLineRefId and the unit
    // text passed in DayMenuLineCategory.
    r = request(22, expense);
    r.SelectedLineRefId = batch;
    r.DayMenuLineCategory = QStringLiteral("кг");
    auto line = open(r);
    // Only the one batch of flour is offered, and it is chosen with its id kept as item data.
    ASSERT_EQ(line->Cm1(0)->count(), 1);
    EXPECT_EQ(line->Cm1(0)->currentIndex(), 0);
    EXPECT_EQ(line->Cm1(0)->itemData(0).toLongLong(), batch);
    EXPECT_TRUE(line->Cm1(0)->itemText(0).startsWith(QStringLiteral("Мука ")));
    // The batch received 10 kg and this expense takes 2.5 kg, so the listed balance is 10 - 2.5 =
    // 7,5 кг.
    EXPECT_TRUE(line->Cm1(0)->itemText(0).contains(QStringLiteral("количество = 7,5 кг")));
    EXPECT_EQ(line->Text1(1)->text(), QStringLiteral("кг"));
    EXPECT_EQ(line->Text1(2)->text(), QStringLiteral("2,5"));
    // IDSS 1 of the batch is shown as "Склад №1" and cannot be typed over.
    EXPECT_EQ(line->Text1(4)->text(), QStringLiteral("Склад №1"));
    EXPECT_TRUE(line->Text1(4)->isReadOnly());
}

TEST_F(EditorTest, NewProductTakesWhatMostProductsHave) {
    const std::int64_t group = insert(QStringLiteral("product_group"),
                                      {{QStringLiteral("pname"), QStringLiteral("Крупы")}});
    core::OpenRequest r = request(12);
    r.PresetItemId = group;
    // An empty book: only the preset group.
    auto empty = open(r);
    EXPECT_EQ(empty->Cm1(0)->currentText(), QStringLiteral("Крупы"));
    for (int field : {2, 9, 10})
        EXPECT_EQ(empty->Cm1(field)->currentIndex(), -1) << field;

    const std::int64_t kg = unit(QStringLiteral("кг"), 1000);
    const std::int64_t piece = unit(QStringLiteral("шт"), 50);
    struct Row {
        std::int64_t unit;
        db::Value period, rule;
    };
    // Most products keep no shelf-life period; most of those with a rule round to tenths.
    for (const Row& p : {Row{kg, db::Value(), db::Value()}, Row{kg, db::Value(), 2},
                         Row{piece, 4, 2}, Row{kg, db::Value(), 3}, Row{piece, 2, db::Value()}})
        product(QStringLiteral("Продукт"), p.unit,
                {{QStringLiteral("time_period"), p.period}, {QStringLiteral("rule_okr"), p.rule}});
    auto editor = open(r);
    EXPECT_EQ(editor->Cm1(2)->currentText(), QStringLiteral("кг"));
    EXPECT_EQ(editor->Cm1(9)->currentIndex(), -1);
    EXPECT_EQ(editor->Cm1(10)->currentText(), QStringLiteral("десятых (1,5)"));
    // The rule picked shows as "десятых (1,5)" and its tag reads "1".
    EXPECT_EQ(frmSD1::Tag(editor->Cm1(10)), QStringLiteral("1"));
}

TEST_F(EditorTest, OutputRowShowsTheDishOfTheCaller) {
    const std::int64_t soup = card(QStringLiteral("Суп"));
    const std::int64_t salad = card(QStringLiteral("Салат"));
    const std::int64_t output =
        insert(QStringLiteral("output"),
               {{QStringLiteral("id_card_recipe"), Id(soup)}, {QStringLiteral("output1"), 250}});
    // The output row belongs to the soup, but the caller's PresetItemId names the salad.
    core::OpenRequest r = request(5, output);
    r.PresetItemId = salad;
    auto editor = open(r);
    // The caller's dish wins over the stored one, while the stored amount 250 is still shown.
    EXPECT_EQ(editor->Cm1(0)->currentText(), QStringLiteral("Салат  "));
    EXPECT_EQ(editor->Text1(2)->text(), QStringLiteral("250"));
}
