// What follows a choice in a list field: units, prices, norms, eaters, batches, dates,
// dish lists, typing help and the kind of a recipe line.
#include "editorfixture.h"

#include "core/findinreference.h"
#include "core/globals.h"
#include "core/listdialogstate.h"

#include <QApplication>
#include <QTest>

using editors::frmSD1;

namespace {

const QString ExpiryQuestionText =
    QStringLiteral("Пересчитать дату реализации с учетом даты выработки и сроком хранения? "
                   "\"Да\" - пересчитать, \"Нет\" - оставить прежней.");

// Chooses an entry as a user does.
void choose(QComboBox* box, const QString& text) {
    const int at = box->findText(text);
    ASSERT_GE(at, 0) << text.toStdString();
    box->setCurrentIndex(at);
}

} // namespace

TEST_F(EditorTest, ReceiptLineTakesTheLastUnitAndThePlannedPrice) {
    const std::int64_t kg = unit(QStringLiteral("кг"), 1000);
    const std::int64_t litre = unit(QStringLiteral("л"), 1030);
    const std::int64_t milk =
        product(QStringLiteral("Молоко"), kg, {{QStringLiteral("plpris"), 75.5}});
    product(QStringLiteral("Сахар"), kg);
    insert(QStringLiteral("storage"),
           {{QStringLiteral("id_product"), Id(milk)}, {QStringLiteral("id_ed_izmer"), Id(kg)}});
    insert(QStringLiteral("storage"),
           {{QStringLiteral("id_product"), Id(milk)}, {QStringLiteral("id_ed_izmer"), Id(litre)}});
    auto editor = open(request(24));
    choose(editor->Cm1(0), QStringLiteral("Сахар"));
    EXPECT_EQ(editor->Cm1(1)->currentText(), QStringLiteral("кг"));
    EXPECT_EQ(editor->Text1(3)->text(), QStringLiteral("0"));
    EXPECT_TRUE(editor->Modified);
    choose(editor->Cm1(0), QStringLiteral("Молоко"));
    EXPECT_EQ(editor->Cm1(1)->currentText(), QStringLiteral("л"));
    EXPECT_EQ(editor->Text1(3)->text(), QStringLiteral("75,5"));
}

TEST_F(EditorTest, StockBatchProductChoosesItsOwnUnit) {
    const std::int64_t kg = unit(QStringLiteral("кг"), 1000);
    const std::int64_t litre = unit(QStringLiteral("л"), 1030);
    const std::int64_t milk = product(QStringLiteral("Молоко"), kg);
    product(QStringLiteral("Кефир"), litre);
    const std::int64_t batch =
        insert(QStringLiteral("storage"), {{QStringLiteral("id_product"), Id(milk)},
                                           {QStringLiteral("id_ed_izmer"), Id(litre)}});
    auto editor = open(request(19, batch));
    EXPECT_EQ(editor->Cm1(1)->currentText(), QStringLiteral("л"));
    EXPECT_EQ(frmSD1::Tag(editor->Cm1(0)), QString::number(milk));
    // The same product again leaves the unit as it is.
    editor->Cm1_Click(0);
    EXPECT_EQ(editor->Cm1(1)->currentText(), QStringLiteral("л"));
    choose(editor->Cm1(0), QStringLiteral("Кефир"));
    EXPECT_EQ(editor->Cm1(1)->currentText(), QStringLiteral("л"));
    choose(editor->Cm1(0), QStringLiteral("Молоко"));
    EXPECT_EQ(editor->Cm1(1)->currentText(), QStringLiteral("кг"));
    EXPECT_TRUE(editor->windowTitle().endsWith(QStringLiteral(" *")));

    // A new batch of the remainders takes the caller's product and its unit while loading.
    core::OpenRequest r = request(19);
    r.SecondPresetId = milk;
    auto fresh = open(r);
    EXPECT_EQ(fresh->Cm1(0)->currentText(), QStringLiteral("Молоко"));
    EXPECT_EQ(fresh->Cm1(1)->currentText(), QStringLiteral("кг"));
    EXPECT_FALSE(fresh->Modified);
}

TEST_F(EditorTest, SellByDateIsRecalculatedOnlyWhenAskedFor) {
    const std::int64_t kg = unit(QStringLiteral("кг"), 1000);
    struct Case {
        int shelfLife, period;
        prompt::Answer answer;
        QDate expiry;
    };
    const QDate made(2026, 3, 10);
    const QDate today(2026, 3, 15);
    const Case cases[] = {
        {2, 2, prompt::Answer::Yes, QDate(2026, 3, 12)},
        {2, 3, prompt::Answer::Yes, QDate(2026, 3, 24)},
        {3, 4, prompt::Answer::Yes, QDate(2026, 6, 10)},
        {2, 9, prompt::Answer::Yes, today},
        {2, 2, prompt::Answer::No, today},
    };
    int n = 0;
    for (const Case& c : cases) {
        const QString name = QStringLiteral("Творог %1").arg(++n);
        product(name, kg,
                {{QStringLiteral("time_storage"), c.shelfLife},
                 {QStringLiteral("time_period"), c.period}});
        auto editor = open(request(24));
        choose(editor->Cm1(0), name);
        editor->DT1(7)->setDate(made);
        prompts->clear();
        prompts->queueAnswer(c.answer);
        editor->Cm1_LostFocus(0);
        EXPECT_EQ(texts(), QStringList{QStringLiteral(
                               "Пересчитать дату реализации с учетом даты выработки и "
                               "сроком хранения? \"Да\" - пересчитать, \"Нет\" - "
                               "оставить прежней.")});
        EXPECT_EQ(prompts->messages().back().icon, prompt::Icon::Question);
        EXPECT_EQ(editor->DT1(8)->date(), c.expiry) << c.shelfLife << " " << c.period;
    }
    // Leaving the production date asks the same; with no product the date is copied.
    auto editor = open(request(24));
    editor->DT1(7)->setDate(made);
    prompts->clear();
    editor->DT1_LostFocus(7);
    EXPECT_TRUE(texts().isEmpty());
    EXPECT_EQ(editor->DT1(8)->date(), made);
    // An unchanged row asks nothing.
    auto untouched = open(request(24));
    untouched->DT1_LostFocus(7);
    untouched->DT1_LostFocus(8);
    EXPECT_TRUE(texts().isEmpty());
}

TEST_F(EditorTest, FoodNormFollowsTheChosenGroup) {
    const std::int64_t kids =
        insert(QStringLiteral("type_eating"), {{QStringLiteral("shname"), QStringLiteral("Дети")},
                                               {QStringLiteral("status"), -1}});
    insert(QStringLiteral("type_eating"), {{QStringLiteral("shname"), QStringLiteral("Персонал")},
                                           {QStringLiteral("status"), -1}});
    insert(QStringLiteral("norms"), {{QStringLiteral("gname"), QStringLiteral("Овощи")},
                                     {QStringLiteral("id_type_eating"), Id(kids)},
                                     {QStringLiteral("norm"), 300}});
    auto editor = open(request(8));
    choose(editor->Cm1(0), QStringLiteral("Дети"));
    choose(editor->Cm1(1), QStringLiteral("Овощи"));
    EXPECT_EQ(editor->Text1(2)->text(), QStringLiteral("300"));
    // No norm of that group for the other type: the norm stays.
    choose(editor->Cm1(0), QStringLiteral("Персонал"));
    EXPECT_EQ(editor->Text1(2)->text(), QStringLiteral("300"));
    // A new group name is typed: it keeps its text and the norm stays.
    editor->Cm1(1)->setCurrentIndex(-1);
    editor->Cm1(1)->setEditText(QStringLiteral("Фрукты"));
    editor->Text1(2)->setText(QStringLiteral("150"));
    editor->Cm1_LostFocus(1);
    EXPECT_EQ(editor->Cm1(1)->currentText(), QStringLiteral("Фрукты"));
    EXPECT_EQ(editor->Text1(2)->text(), QStringLiteral("150"));
    // Without a type of eater there is no norm.
    editor->Cm1(0)->setCurrentIndex(-1);
    EXPECT_EQ(editor->Text1(2)->text(), QString());
}

TEST_F(EditorTest, DayMenuPositionShowsTheEatersOfTheChosenType) {
    const auto eaters = [&](const char* name) {
        return insert(
            QStringLiteral("type_eating"),
            {{QStringLiteral("shname"), QString::fromUtf8(name)}, {QStringLiteral("status"), -1}});
    };
    const std::int64_t kids = eaters("Дети");
    eaters("Гости");
    const std::int64_t staff = eaters("Персонал");
    const std::int64_t position =
        insert(QStringLiteral("day_menu_point"), {{QStringLiteral("id_eating"), 1}});
    for (const auto& [type, count] : {std::pair{kids, 25}, std::pair{staff, 30}})
        insert(QStringLiteral("quantity_eating"),
               {{QStringLiteral("id_day_menu_point"), Id(position)},
                {QStringLiteral("id_type_eating"), Id(type)},
                {QStringLiteral("quantity"), count}});
    core::OpenRequest r = request(11, position);
    r.MenuTypeStatus = 2;
    r.PresetItemId = kids;
    auto editor = open(r);
    EXPECT_EQ(editor->Cm1(2)->currentText(), QStringLiteral("Дети"));
    EXPECT_EQ(editor->Text1(3)->text(), QStringLiteral("25"));
    EXPECT_EQ(editor->InitialQuantity, 25);
    EXPECT_FALSE(editor->Modified);
    choose(editor->Cm1(2), QStringLiteral("Гости"));
    EXPECT_EQ(editor->Text1(3)->text(), QStringLiteral("25"));
    choose(editor->Cm1(2), QStringLiteral("Персонал"));
    EXPECT_EQ(editor->Text1(3)->text(), QStringLiteral("30"));
    EXPECT_EQ(editor->InitialQuantity, 25);
}

TEST_F(EditorTest, DishListFollowsTheChosenCategory) {
    const std::int64_t soups =
        insert(QStringLiteral("type_meal"), {{QStringLiteral("tname"), QStringLiteral("Супы")}});
    const std::int64_t drinks =
        insert(QStringLiteral("type_meal"), {{QStringLiteral("tname"), QStringLiteral("Напитки")}});
    card(QStringLiteral("Щи"), soups);
    card(QStringLiteral("Чай"), drinks);
    card(QStringLiteral("Какао"), drinks);
    core::OpenRequest r = request(11);
    r.MenuTypeStatus = 1;
    auto editor = open(r);
    // A new row's first choice of category refills the dishes.
    choose(editor->Cm1(0), QStringLiteral("Супы"));
    EXPECT_EQ(itemTexts(editor->Cm1(1)), QStringList{QStringLiteral("Щи  ")});
    choose(editor->Cm1(0), QStringLiteral("Напитки"));
    EXPECT_EQ(itemTexts(editor->Cm1(1)),
              (QStringList{QStringLiteral("Какао  "), QStringLiteral("Чай  ")}));
    // The same category again refills nothing.
    editor->Cm1(1)->clear();
    editor->Cm1_Click(0);
    EXPECT_EQ(editor->Cm1(1)->count(), 0);
}

TEST_F(EditorTest, WriteOffLineShowsTheBatchUnitAndStore) {
    const std::int64_t kg = unit(QStringLiteral("кг"), 1000);
    const std::int64_t rice = product(QStringLiteral("Рис"), kg);
    insert(QStringLiteral("storage"), {{QStringLiteral("id_product"), Id(rice)},
                                       {QStringLiteral("id_ed_izmer"), Id(kg)},
                                       {QStringLiteral("status"), -1},
                                       {QStringLiteral("quantity"), 5},
                                       {QStringLiteral("IDSS"), 1}});
    auto editor = open(request(25));
    ASSERT_EQ(editor->Cm1(0)->count(), 1);
    editor->Cm1(0)->setCurrentIndex(0);
    EXPECT_EQ(editor->Text1(1)->text(), QStringLiteral("кг"));
    EXPECT_EQ(editor->Text1(4)->text(), QStringLiteral("Склад №1"));
    EXPECT_TRUE(editor->Text1(1)->isReadOnly());
}

TEST_F(EditorTest, FindCriteriaRestartTheSearch) {
    core::globals().SearchMode = 12;
    auto editor = open(request(40));
    core::FindState& s = core::findState();
    const auto midRound = [&s] {
        s.FindHits = 3;
        s.FindWrapped = -1;
        s.FindSectionsVisited = 2;
        s.FindPosition = 7;
        s.FindStart = 1;
    };
    for (const auto& change : std::vector<std::function<void()>>{
             [&] { editor->Cm1_Change(0); }, [&] { editor->Cm1_KeyDown(0, 'A', 0); },
             [&] { editor->Cm1(3)->setCurrentIndex(1); },
             [&] { editor->Ch1(4)->setChecked(false); }}) {
        midRound();
        change();
        EXPECT_EQ(s.FindHits, 0);
        EXPECT_EQ(s.FindWrapped, 0);
        EXPECT_EQ(s.FindSectionsVisited, -1);
        EXPECT_EQ(s.FindStart, 7);
    }
    // Leaving a field keeps the round.
    midRound();
    editor->Cm1_LostFocus(0);
    EXPECT_EQ(s.FindHits, 3);
}

TEST_F(EditorTest, TypingCompletesAndLeavingKeepsOnlyAnEntry) {
    const std::int64_t kg = unit(QStringLiteral("кг"), 1000);
    for (const char* name : {"Молоко", "Морковь", "Мука"})
        product(QString::fromUtf8(name), kg);
    auto editor = open(request(14));
    editors::FieldCombo* box = editor->Cm1(0);
    box->setEditText(QStringLiteral("му"));
    editor->Cm1_Change(0);
    EXPECT_EQ(box->currentText(), QStringLiteral("Мука"));
    EXPECT_EQ(box->lineEdit()->selectedText(), QStringLiteral("ка"));
    // Backspace takes the completed rest with the last typed letter.
    editor->Cm1_KeyDown(0, 8, 0);
    EXPECT_EQ(box->lineEdit()->selectedText(), QStringLiteral("ука"));
    box->setEditText(QStringLiteral("Мукаа"));
    editor->Cm1_LostFocus(0);
    EXPECT_EQ(box->currentText(), QString());
    EXPECT_EQ(box->currentIndex(), -1);

    // A comment line keeps its typed text.
    const std::int64_t soup = card(QStringLiteral("Суп"));
    const std::int64_t comment =
        insert(QStringLiteral("recipes"),
               {{QStringLiteral("id_card_recipes"), Id(soup)},
                {QStringLiteral("isComment"), -1},
                {QStringLiteral("comment"), QStringLiteral("Подавать горячим")}});
    auto line = open(request(4, comment));
    EXPECT_EQ(line->Label1(3)->text(), QStringLiteral("Комментарий"));
    EXPECT_EQ(line->Cm1(3)->currentText(), QStringLiteral("Подавать горячим"));
    line->Cm1(3)->setEditText(QStringLiteral("Посолить по вкусу"));
    line->Cm1_LostFocus(3);
    EXPECT_EQ(line->Cm1(3)->currentText(), QStringLiteral("Посолить по вкусу"));
}

TEST_F(EditorTest, EquipmentShowsItsBrand) {
    insert(QStringLiteral("ROOM"), {{QStringLiteral("Name"), QStringLiteral("Горячий цех")}});
    insert(QStringLiteral("OBORUDOV"), {{QStringLiteral("Naim"), QStringLiteral("Плита")},
                                        {QStringLiteral("Marka"), QStringLiteral("ЭП-4")}});
    insert(QStringLiteral("OBORUDOV"), {{QStringLiteral("Naim"), QStringLiteral("Стол")}});
    auto editor = open(request(65));
    choose(editor->Cm1(1), QStringLiteral("Плита"));
    EXPECT_EQ(editor->Text1(2)->text(), QStringLiteral("ЭП-4"));
    // No brand: the text stays.
    choose(editor->Cm1(1), QStringLiteral("Стол"));
    EXPECT_EQ(editor->Text1(2)->text(), QStringLiteral("ЭП-4"));
}

TEST_F(EditorTest, RecipeLineTurnsIntoACommentANestedDishOrAProduct) {
    const std::int64_t kg = unit(QStringLiteral("кг"), 1000);
    const std::int64_t soup = card(QStringLiteral("Суп"));
    card(QStringLiteral("Фрикадельки"));
    const std::int64_t potato = product(QStringLiteral("Картофель"), kg);
    insert(QStringLiteral("recipes"), {{QStringLiteral("id_card_recipes"), Id(soup)},
                                       {QStringLiteral("id_product"), Id(potato)}});
    core::OpenRequest r = request(4);
    r.SecondPresetId = soup;
    auto editor = open(r);
    choose(editor->Cm1(3), QStringLiteral("Картофель"));

    editor->Ch1(7)->setChecked(true);
    EXPECT_EQ(editor->Label1(3)->text(), QStringLiteral("Комментарий"));
    EXPECT_EQ(editor->Label1(8)->text(), QStringLiteral("Комментарий к"));
    EXPECT_EQ(editor->Cm1(3)->count(), 0);
    EXPECT_EQ(editor->Cm1(3)->currentText(), QStringLiteral("Картофель"));
    EXPECT_TRUE(editor->Cm1(8)->isEnabled());
    EXPECT_EQ(itemTexts(editor->Cm1(8)), QStringList{QStringLiteral("Картофель")});
    EXPECT_EQ(editor->FieldMarks[8], 1);
    EXPECT_EQ(editor->FieldMarks[4], 0);
    EXPECT_EQ(editor->FieldNames[3].toLower(), QStringLiteral("comment"));

    editor->Ch1(7)->setChecked(false);
    EXPECT_EQ(editor->Label1(3)->text(), QStringLiteral("Продукт"));
    EXPECT_EQ(editor->Cm1(3)->currentIndex(), -1);
    EXPECT_GT(editor->Cm1(3)->count(), 0);
    EXPECT_FALSE(editor->Cm1(8)->isEnabled());
    EXPECT_EQ(editor->FieldMarks[4], 1);
    EXPECT_EQ(editor->FieldMarks[8], 0);
    EXPECT_EQ(editor->FieldTypes[4], 2);

    editor->Ch1(2)->setChecked(true);
    EXPECT_EQ(editor->Label1(3)->text(), QStringLiteral("Вложенное блюдо"));
    EXPECT_EQ(itemTexts(editor->Cm1(3)),
              (QStringList{QStringLiteral("Суп  "), QStringLiteral("Фрикадельки  ")}));
    EXPECT_EQ(editor->Cm1(3)->currentIndex(), -1);
    EXPECT_EQ(editor->FieldMarks[4], 0);
    EXPECT_EQ(editor->FieldMarks[5], 1);
    EXPECT_TRUE(editor->IsCardLine);

    // A comment is never a variant nor a nested dish.
    editor->Ch1(6)->setChecked(true);
    editor->Ch1(7)->setChecked(true);
    EXPECT_FALSE(editor->Ch1(6)->isChecked());
    EXPECT_FALSE(editor->Ch1(2)->isChecked());
    EXPECT_TRUE(editor->IsCommentLine);
    EXPECT_FALSE(editor->IsCardLine);

    // A product line whose dish changes keeps its product.
    auto product = open(r);
    choose(product->Cm1(3), QStringLiteral("Картофель"));
    choose(product->Cm1(1), QStringLiteral("Фрикадельки  "));
    EXPECT_EQ(product->Cm1(3)->currentText(), QStringLiteral("Картофель"));
    EXPECT_EQ(core::globals().SecondPresetId, product->Cm1(1)->currentData().toLongLong());
}

TEST_F(EditorTest, MenuTypeOfTheOtherGroupingRebuildsThePlanLists) {
    const auto menuType = [&](const char* name, int status) {
        return insert(QStringLiteral("type_menu"),
                      {{QStringLiteral("tname"), QString::fromUtf8(name)},
                       {QStringLiteral("status"), status}});
    };
    const std::int64_t winter = menuType("Зимнее", 1);
    const std::int64_t summer = menuType("Летнее", 2);
    const std::int64_t autumn = menuType("Осеннее", 2);
    for (const auto& [menu, day] :
         {std::pair{summer, "День 1"}, std::pair{summer, "День 2"}, std::pair{autumn, "День А"}})
        insert(QStringLiteral("days"), {{QStringLiteral("dname"), QString::fromUtf8(day)},
                                        {QStringLiteral("id_type_menu"), Id(menu)}});
    insert(QStringLiteral("eating"), {{QStringLiteral("ename"), QStringLiteral("Завтрак")}});
    insert(QStringLiteral("type_meal"), {{QStringLiteral("tname"), QStringLiteral("Супы")}});
    core::OpenRequest r = request(6);
    r.MenuTypeStatus = 1;
    r.PresetItemId = winter;
    r.PlanCellGroupId = -1;
    auto editor = open(r);
    EXPECT_EQ(editor->Label1(2)->text(), QStringLiteral("Категория блюда"));
    choose(editor->Cm1(0), QStringLiteral("Летнее"));
    EXPECT_EQ(editor->MenuTypeStatus, 2);
    EXPECT_EQ(editor->Label1(2)->text(), QStringLiteral("Прием пищи"));
    EXPECT_EQ(editor->FieldNames[2], QStringLiteral("id_eating"));
    EXPECT_EQ(itemTexts(editor->Cm1(2)), QStringList{QStringLiteral("Завтрак")});
    EXPECT_EQ(itemTexts(editor->Cm1(1)),
              (QStringList{QStringLiteral("День 1"), QStringLiteral("День 2")}));
    EXPECT_EQ(editor->Cm1(1)->currentIndex(), -1);
    // The same grouping: only the days follow.
    choose(editor->Cm1(0), QStringLiteral("Осеннее"));
    EXPECT_EQ(itemTexts(editor->Cm1(1)), QStringList{QStringLiteral("День А")});
    EXPECT_EQ(editor->Label1(2)->text(), QStringLiteral("Прием пищи"));
}

// A saved receipt line left as it was stays as it was: leaving its product by Tab re-chooses
// nothing, so no price, unit or sell-by date follows and nothing is asked. Another product
// chosen still brings its unit, its planned price and the question.
TEST_F(EditorTest, ASavedLineLeftUnchangedStaysAsItWas) {
    const std::int64_t kg = unit(QStringLiteral("кг"), 1000);
    const std::int64_t pack = unit(QStringLiteral("уп"), 1);
    const std::int64_t kefir =
        product(QStringLiteral("Кефир"), kg,
                {{QStringLiteral("time_storage"), 5}, {QStringLiteral("time_period"), 2}});
    product(QStringLiteral("Ряженка"), pack,
            {{QStringLiteral("plpris"), 42},
             {QStringLiteral("time_storage"), 3},
             {QStringLiteral("time_period"), 2}});
    const std::int64_t store =
        insert(QStringLiteral("storages"), {{QStringLiteral("name"), QStringLiteral("Склад №1")}});
    const std::int64_t receipt = insert(
        QStringLiteral("receipt"),
        {{QStringLiteral("status"), -1}, {QStringLiteral("rdate"), QStringLiteral("2026-03-10")}});
    const std::int64_t line =
        insert(QStringLiteral("storage"),
               {{QStringLiteral("id_product"), Id(kefir)},
                {QStringLiteral("id_receipt"), Id(receipt)},
                {QStringLiteral("IDSS"), Id(store)},
                {QStringLiteral("id_ed_izmer"), Id(kg)},
                {QStringLiteral("quantity"), 1},
                {QStringLiteral("cost"), 10},
                {QStringLiteral("date_izg"), QStringLiteral("2026-03-10")},
                {QStringLiteral("date_realization"), QStringLiteral("2026-03-20")}});
    // A later batch of the product in another unit: the line keeps its own.
    insert(QStringLiteral("storage"),
           {{QStringLiteral("id_product"), Id(kefir)}, {QStringLiteral("id_ed_izmer"), Id(pack)}});

    auto editor = open(request(24, line));
    showActive(editor.get());
    ASSERT_EQ(QApplication::focusWidget(), editor->Cm1(0));
    const QString caption = editor->windowTitle();
    for (int pass = 0; pass < 2; ++pass) {
        editor->Cm1(0)->setFocus(Qt::TabFocusReason);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_NE(QApplication::focusWidget(), editor->Cm1(0));
    }
    EXPECT_EQ(editor->windowTitle(), caption);
    EXPECT_FALSE(caption.contains(QLatin1Char('*')));
    EXPECT_FALSE(editor->Modified);
    EXPECT_TRUE(texts().isEmpty()) << texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(editor->Cm1(0)->currentText(), QStringLiteral("Кефир"));
    EXPECT_EQ(editor->Cm1(1)->currentText(), QStringLiteral("кг"));
    EXPECT_EQ(editor->Text1(3)->text(), QStringLiteral("10"));
    EXPECT_EQ(editor->Text1(4)->text(), QStringLiteral("10"));
    EXPECT_EQ(editor->DT1(8)->date(), QDate(2026, 3, 20));
    // OK writes the line as it stood.
    editor->Modified = true;
    EXPECT_EQ(editor->Ok_Click(), editors::OkResult::Saved);
    EXPECT_EQ(field(QStringLiteral("storage"), QStringLiteral("id"), line, QStringLiteral("cost"))
                  .toDouble(),
              10);
    EXPECT_EQ(
        field(QStringLiteral("storage"), QStringLiteral("id"), line, QStringLiteral("id_ed_izmer"))
            .toInt64(),
        kg);

    // Another product chosen in the same line follows as a choice does.
    auto changed = open(request(24, line));
    showActive(changed.get());
    prompts->queueAnswer(prompt::Answer::Yes);
    choose(changed->Cm1(0), QStringLiteral("Ряженка"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_TRUE(changed->windowTitle().endsWith(QStringLiteral(" *")));
    EXPECT_EQ(changed->Cm1(1)->currentText(), QStringLiteral("уп"));
    EXPECT_EQ(changed->Text1(3)->text(), QStringLiteral("42"));
    EXPECT_EQ(texts(), QStringList{ExpiryQuestionText});
    EXPECT_EQ(changed->DT1(8)->date(), QDate(2026, 3, 13));
}
