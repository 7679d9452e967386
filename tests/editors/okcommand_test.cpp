// The OK command as one whole: what it hands back, what it writes before the row, the
// refusals and failures that write nothing, and a new technological card's outputs.
#include "savefixture.h"

#include "core/globals.h"

namespace {

// Fixture for the OK command cases. Some cases build a day menu with dayMenu() and edit its lines
// with dishLine(); others set up their own books.
class OkCommandTest : public SaveTest {
protected:
    // A day menu of two dish lines at breakfast, each with 20 kids.
    void dayMenu() {
        // Porridge gets one output row for the kids' type and one recipe row. The two day-menu
        // lines each store 20 kids, so eaters() reads 40 until something is written.
        kids = eaterType(QStringLiteral("1-4 кл."));
        breakfast = meal(QStringLiteral("Завтрак"));
        porridge = card(QStringLiteral("Каша пшённая"));
        insert(QStringLiteral("output"), {{QStringLiteral("id_card_recipe"), Id(porridge)},
                                          {QStringLiteral("id_type_eating"), Id(kids)}});
        insert(QStringLiteral("recipes"), {{QStringLiteral("id_card_recipes"), Id(porridge)}});
        day = insert(QStringLiteral("day_menu"),
                     {{QStringLiteral("ddate"), db::Value::fromDate(QDate(2026, 3, 15))}});
        for (int i = 0; i < 2; ++i) {
            lines.push_back(insert(QStringLiteral("day_menu_point"),
                                   {{QStringLiteral("id_day_menu"), Id(day)},
                                    {QStringLiteral("id_card_recipe"), Id(porridge)},
                                    {QStringLiteral("id_eating"), Id(breakfast)}}));
            insert(QStringLiteral("quantity_eating"),
                   {{QStringLiteral("id_day_menu_point"), Id(lines.back())},
                    {QStringLiteral("id_type_eating"), Id(kids)},
                    {QStringLiteral("quantity"), 20}});
        }
    }
    // Builds the editor for one dish line of the day menu, with meal, dish, eater type and the
    // typed count of eaters. InitialQuantity 20 matches the count stored for each line by
    // dayMenu().
    Editor dishLine(std::int64_t record, std::int64_t dish, const QString& eaters) {
        Editor e = editor(11, record);
        e.request.DayMenuId = day;
        e.state.MenuTypeStatus = 2;
        e.state.InitialQuantity = 20;
        pick(e, 0, QStringLiteral("Завтрак"), breakfast);
        pick(e, 1, QStringLiteral("Блюдо"), dish);
        pick(e, 2, QStringLiteral("1-4 кл."), kids);
        e.fields.text(3, eaters);
        return e;
    }
    // Sums the eaters over all lines. After dayMenu() this is 2 × 20 = 40.
    long long eaters() {
        return count(QStringLiteral("SELECT sum(quantity) FROM quantity_eating"));
    }

    // Keys set by dayMenu(); they stay 0 in tests that do not call it.
    std::int64_t kids = 0, breakfast = 0, porridge = 0, day = 0;
    std::vector<std::int64_t> lines;
};

// Cutlet has no output rows. The queued Yes answers the first question, and the save is still
// refused afterwards at the missing outputs.
TEST_F(OkCommandTest, ARefusalAfterCopiesWritesNothing) {
    dayMenu();
    const std::int64_t cutlet = card(QStringLiteral("Котлета"));
    Editor e = dishLine(0, cutlet, QStringLiteral("30"));
    prompts->queueAnswer(prompt::Answer::Yes);
    EXPECT_EQ(ok(e), editors::OkResult::Refused);
    EXPECT_EQ(texts().last(),
              QStringLiteral("Блюдо не добавлено. На блюдо \"Блюдо\" не введены выходы по типам "
                             "довольствующихся. Необходимо ввести выходы для корректной работы "
                             "программы."));
    // Focus goes back to field 1, where the dish was picked.
    EXPECT_EQ(e.fields.focused, 1);
    // Still 40: neither the new line's 30 eaters nor a third line were written.
    EXPECT_EQ(eaters(), 40);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM day_menu_point")), 2);
    // ChangedFlag stays 0 because nothing was stored.
    EXPECT_EQ(core::globals().ChangedFlag, 0);
}

// The editor is built for a line and the line is then deleted, so the store step itself fails.
TEST_F(OkCommandTest, AFailedStoreIsReportedWritesNothingAndKeepsTheEditorOpen) {
    dayMenu();
    Editor vanished = dishLine(lines[0], porridge, QStringLiteral("30"));
    // The editor already holds the record key when its row disappears.
    db().execute(QStringLiteral("DELETE FROM day_menu_point WHERE id=?"), {Id(lines[0])});
    prompts->queueAnswer(prompt::Answer::Yes);
    EXPECT_EQ(ok(vanished), editors::OkResult::Refused);
    EXPECT_EQ(texts().last(), QStringLiteral("Возникла ошибка при сохранении данных. Проверьте, "
                                             "изменились ли данные в справочнике. Ошибка: 3167 "
                                             "Запись удалена."));
    EXPECT_EQ(eaters(), 40);
    // SaveFailed and Modified both stay set, so the editor remains open with the user's edits.
    EXPECT_TRUE(vanished.state.SaveFailed);
    EXPECT_TRUE(vanished.state.Modified);
    EXPECT_EQ(core::globals().ChangedFlag, 0);

    prompts->clear();
    // A 300-character name makes the store fail on the field's size. The reported text carries the
    // error code and message.
    Editor tooLong = editor(37);
    tooLong.fields.text(0, QString(300, QChar(u'ж')));
    EXPECT_EQ(ok(tooLong), editors::OkResult::Refused);
    EXPECT_EQ(texts(),
              QStringList{QStringLiteral("Возникла ошибка при сохранении данных. Проверьте, "
                                         "изменились ли данные в справочнике. Ошибка: 3163 "
                                         "Поле 'name' слишком мало для принимаемого объема "
                                         "данных.")});
    // The storage count is unchanged at 1, so the failed row was not inserted.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM storages")), 1);
}

// Saves a plan-menu dish and checks the keys left in the globals for the list to select. It then
// checks that repeating the dish is refused while re-saving the same record is not.
TEST_F(OkCommandTest, TheSavedRowAndItsMastersAreHandedBack) {
    const std::int64_t menu = menuType(QStringLiteral("Основное"), 2);
    const std::int64_t lunch = meal(QStringLiteral("Обед"));
    const std::int64_t day1 =
        insert(QStringLiteral("days"), {{QStringLiteral("dname"), QStringLiteral("День 1")},
                                        {QStringLiteral("id_type_menu"), Id(menu)}});
    const std::int64_t soup = card(QStringLiteral("Щи"));
    // Each call builds the same menu type, day, meal and dish; record 0 stands for a new row.
    const auto planDish = [&](std::int64_t record) {
        Editor e = editor(6, record);
        e.state.MenuTypeStatus = 2;
        pick(e, 0, QStringLiteral("Основное"), menu);
        pick(e, 1, QStringLiteral("День 1"), day1);
        pick(e, 2, QStringLiteral("Обед"), lunch);
        pick(e, 3, QStringLiteral("Щи"), soup);
        return e;
    };
    Editor added = planDish(0);
    ASSERT_EQ(ok(added), editors::OkResult::Saved);
    // A plan-menu takes a dish without outputs or recipe, and only says so.
    EXPECT_EQ(texts(),
              (QStringList{QStringLiteral("На блюдо \"Щи\" не введены выходы по типам "
                                          "довольствующихся. Необходимо ввести выходы для "
                                          "корректной работы программы."),
                           QStringLiteral("На блюдо \"Щи\" не введена рецептура. Необходимо "
                                          "ввести ингредиенты для корректной работы "
                                          "программы.")}));
    const core::Globals& g = core::globals();
    // RecordId holds the key of the row just stored.
    const std::int64_t dish = g.RecordId;
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT id_day FROM plan_menu WHERE id=?"), {Id(dish)})
                  .toInt64(),
              day1);
    // ChangedFlag -1 is what a successful save leaves; the refusals above leave 0.
    EXPECT_EQ(g.ChangedFlag, -1);
    // The menu type and the day are handed back as the masters of the new row.
    EXPECT_EQ(g.PresetItemId, menu);
    EXPECT_EQ(g.SecondPresetId, day1);
    EXPECT_EQ(g.ParentId, day1);

    prompts->clear();
    Editor again = planDish(0);
    // Same menu type, day, meal and dish as a stored row, so the save is refused.
    EXPECT_EQ(ok(again), editors::OkResult::Refused);
    EXPECT_EQ(texts(),
              QStringList{QStringLiteral("Выполнение операции невозможно. Блюдо \"Щи\" для "
                                         "Обеда в дне \"День 1\" уже добавлено.")});
    // Focus goes to field 2, the meal.
    EXPECT_EQ(again.fields.focused, 2);
    // The same values under the stored dish's own key are not a repeat of itself.
    Editor itself = planDish(dish);
    EXPECT_EQ(ok(itself), editors::OkResult::Saved);
    EXPECT_EQ(g.RecordId, dish);
}

// A receipt line repeating the product, unit, price and storage of another line in the same
// receipt is refused.
TEST_F(OkCommandTest, ADocumentLineRepeatedInItsDocumentIsRefused) {
    const std::int64_t kg = unit(QStringLiteral("кг"), 1000);
    const std::int64_t flour = product(QStringLiteral("Мука"), kg);
    const std::int64_t delivery = receipt(QDate(2026, 3, 10), 0);
    // The stored batch already has flour in kg at 12.5 in the receipt. The editors below type
    // 12,50, and the message quotes the price as typed.
    const std::int64_t stored =
        batch(flour, 5, delivery,
              {{QStringLiteral("cost"), 12.5}, {QStringLiteral("id_ed_izmer"), Id(kg)}});
    const std::int64_t other =
        insert(QStringLiteral("storages"), {{QStringLiteral("name"), QStringLiteral("Склад №2")}});
    // record, copy and store vary per case; everything else matches the stored batch.
    const auto line = [&](std::int64_t record, int copy, std::int64_t store) {
        Editor e = editor(24, record, copy);
        e.request.DocumentId = delivery;
        pick(e, 0, QStringLiteral("Мука"), flour);
        pick(e, 1, QStringLiteral("кг"), kg);
        e.fields.text(2, QStringLiteral("3"));
        e.fields.text(3, QStringLiteral("12,50"));
        e.fields.text(4, QStringLiteral("37,5"));
        pick(e, 11, store == 1 ? QStringLiteral("Склад №1") : QStringLiteral("Склад №2"), store);
        return e;
    };
    const QString repeated = QStringLiteral(
        "Продукт \"Мука\" в единицах измерения \"кг\" с ценой за единицу измерения 12,50 руб. уже "
        "добавлен на склад \"Склад №1\" в текущем приходе. Измените введенное значение.");
    // A new row in store 1 is refused, and so is the stored batch with copy -1. The stored batch
    // saved as itself passes, as does a new row in the other storage.
    for (const auto& [record, copy, store, refused] :
         {std::tuple{std::int64_t{0}, 0, std::int64_t{1}, true},
          {stored, -1, std::int64_t{1}, true},
          {stored, 0, std::int64_t{1}, false},
          {std::int64_t{0}, 0, other, false}}) {
        Editor e = line(record, copy, store);
        prompts->clear();
        EXPECT_EQ(ok(e), refused ? editors::OkResult::Refused : editors::OkResult::Saved);
        EXPECT_EQ(texts(), refused ? QStringList{repeated} : QStringList{})
            << record << " " << copy;
    }
}

// With Modified false the storage row is not rewritten: the typed 7 is lost and 5 stays. The
// receipt's sum, set to 1 beforehand, still comes back as 50, so the follow-up steps ran.
TEST_F(OkCommandTest, AnUnchangedRowIsNotStoredButItsFollowUpsRun) {
    const std::int64_t flour = product(QStringLiteral("Мука"), unit(QStringLiteral("кг"), 1000));
    const std::int64_t delivery = receipt(QDate(2026, 3, 10), 0);
    const std::int64_t stored = batch(flour, 5, delivery);
    db().execute(QStringLiteral("UPDATE receipt SET sum=1"));
    Editor e = editor(24, stored);
    e.request.DocumentId = delivery;
    e.state.Modified = false;
    e.fields.text(2, QStringLiteral("7"));
    EXPECT_EQ(ok(e), editors::OkResult::Saved);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT quantity FROM storage WHERE id=?"), {Id(stored)})
                  .toDouble(),
              5);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT sum FROM receipt WHERE id=?"), {Id(delivery)})
                  .toDouble(),
              50);
    EXPECT_EQ(core::globals().ChangedFlag, -1);

    // An opening balance without its date is saved as a changed row: its checks run.
    const std::int64_t opening = batch(flour, 5, 0, {{QStringLiteral("status"), -1}});
    Editor balance = editor(19, opening);
    balance.state.Modified = false;
    balance.fields.text(2, QStringLiteral("5"));
    // This row is treated as changed despite Modified false, so its required-field check refuses
    // the save and Modified is set back to true.
    EXPECT_EQ(ok(balance), editors::OkResult::Refused);
    EXPECT_TRUE(balance.state.Modified);
    EXPECT_EQ(texts(), QStringList{QStringLiteral("Необходимо обязательно выбрать строку в списке "
                                                  "\"Продукт\".")});
}

// Card 112 from book 1 is stored first so a new card with that number triggers the duplicate
// question.
TEST_F(OkCommandTest, ANewTechnologicalCardAsksForItsOutputs) {
    const std::int64_t pupils = eaterType(QStringLiteral("1-4 кл."));
    const std::int64_t staff = eaterType(QStringLiteral("Сотрудники"));
    const std::int64_t soups = category(QStringLiteral("Супы"));
    insert(QStringLiteral("card_recipes"),
           {{QStringLiteral("cname"), QStringLiteral("Суп с клёцками")},
            {QStringLiteral("number"), QStringLiteral("112")},
            {QStringLiteral("id_receptur"), 1}});
    // Builds a new card editor with category, number, name and two list picks. Fields 9 to 12 are
    // set to "0".
    const auto newCard = [&](const QString& name, const QString& number) {
        Editor e = editor(32);
        pick(e, 1, QStringLiteral("Супы"), soups);
        e.fields.text(2, number);
        e.fields.text(3, name);
        pick(e, 5, QStringLiteral("Варка"), 1);
        pick(e, 6, QStringLiteral("Сборник"), 1);
        for (int i = 9; i <= 12; ++i)
            e.fields.text(i, QStringLiteral("0"));
        return e;
    };
    const QString added = QStringLiteral("Вы добавили технологическую карту. Необходимо добавить "
                                         "выходы для каждого типа довольствующихся.");
    const QString recipes = QStringLiteral("Для корректной работы программы необходимо добавить "
                                           "ингредиенты в справочник \"Рецептуры\".");
    const QString numberAsked =
        QStringLiteral("Технологическая карта с номером \"112\" из сборника "
                       "рецептур \"Сборник\" уже добавлена. Продолжить "
                       "сохранение?");
    // No to the duplicate-number question refuses the save and puts focus on field 2, the number.
    Editor refused = newCard(QStringLiteral("Суп рыбный"), QStringLiteral("112"));
    prompts->queueAnswer(prompt::Answer::No);
    EXPECT_EQ(ok(refused), editors::OkResult::Refused);
    EXPECT_EQ(texts(), QStringList{numberAsked});
    EXPECT_EQ(refused.fields.focused, 2);

    // Typing 150 gives every eater type an output of 150. Cancelling the input gives 0.
    for (const auto& [answer, grams] :
         {std::pair{std::optional<QString>("150"), 150.0}, {std::optional<QString>(), 0.0}}) {
        prompts->clear();
        // Cleared so only the books opened by this save are compared below.
        openedBooks.clear();
        // The grams go into the name and number, giving "Суп 150" with 12150 and "Суп 0" with 120.
        // Neither repeats 112, so no duplicate question comes up.
        Editor e = newCard(QStringLiteral("Суп %1").arg(grams), QStringLiteral("12%1").arg(grams));
        if (answer)
            prompts->queueInput(*answer);
        else
            prompts->queueInputCancel();
        ASSERT_EQ(ok(e), editors::OkResult::Saved);
        const core::Globals& g = core::globals();
        // Order: the notice of the new card, the output input, then the recipes notice.
        EXPECT_EQ(texts(), (QStringList{added, QStringLiteral("Введите выход блюда"), recipes}));
        EXPECT_EQ(g.NewCardId, g.RecordId);
        EXPECT_EQ(g.SelectNewCardCategory, 0);
        EXPECT_EQ(g.SelectNewCardRow, -1);
        // Book 5 is opened before book 4.
        EXPECT_EQ(openedBooks, (std::vector<int>{5, 4}));
        EXPECT_EQ(db().scalar(QStringLiteral("SELECT id_type_meal FROM card_recipes WHERE id=?"),
                              {Id(g.RecordId)})
                      .toInt64(),
                  soups);
        // Both eater types get an output row for the new card.
        for (std::int64_t type : {pupils, staff})
            EXPECT_EQ(
                db().scalar(QStringLiteral("SELECT output1 FROM output WHERE id_card_recipe=? AND "
                                           "id_type_eating=?"),
                            {Id(g.RecordId), Id(type)})
                    .toDouble(),
                grams);
    }

    // An edited card asks for nothing.
    prompts->clear();
    // An edited card keeps number 112 but raises no prompts at all.
    Editor edited = newCard(QStringLiteral("Суп с клёцками"), QStringLiteral("112"));
    edited.request.RecordId = 1;
    ASSERT_EQ(ok(edited), editors::OkResult::Saved);
    EXPECT_TRUE(texts().isEmpty());
}

// The find dialog returns Search on each OK and keeps the typed texts in field 0's list.
TEST_F(OkCommandTest, TheFindDialogKeepsItsHistoryAndSearches) {
    Editor e = editor(40);
    e.fields.list(0, {{QStringLiteral("Молоко"), 0}});
    pick(e, 2, QStringLiteral("Наименование"), 5);
    pick(e, 3, QStringLiteral("Вперед"), 0);
    // The list starts with "Молоко". The exact repeats add nothing and "молоко" is added once, so
    // the list ends with two entries.
    for (const char* typed : {"Молоко", "молоко", "Молоко"}) {
        e.fields.text(0, QString::fromUtf8(typed));
        EXPECT_EQ(ok(e), editors::OkResult::Search);
    }
    EXPECT_EQ(e.fields.listCount(0), 2);
    EXPECT_EQ(e.fields.itemText(0, 1), QStringLiteral("молоко"));
}

} // namespace

namespace {

// Each case clears exactly one check, so the next check in the command's order becomes the first
// text shown.
TEST_F(OkCommandTest, ChecksComeInTheCommandsOrder) {
    const std::int64_t pupils = eaterType(QStringLiteral("1-4 кл."));
    const std::int64_t camp = eaterType(QStringLiteral("Лагерь"), 0);
    const std::int64_t milk = product(QStringLiteral("Молоко"), unit(QStringLiteral("л"), 1000));
    // The batch holds 10, and the expense line inserted below already takes 1. That is why the
    // stock message reads 9 available.
    const std::int64_t batchId = batch(milk, 10, receipt(QDate(2026, 3, 1), -1));
    const std::int64_t document = expenseDocument(QDate(2026, 3, 15), 0);
    // This existing line, for pupils and the same batch, is the one the last case repeats.
    insert(QStringLiteral("expense"), {{QStringLiteral("id_expence_docum"), Id(document)},
                                       {QStringLiteral("id_storage"), Id(batchId)},
                                       {QStringLiteral("id_type_eating"), Id(pupils)},
                                       {QStringLiteral("quantity"), 1}});
    // type selects an entry of the eater-type list; nullopt leaves it unselected.
    const auto line = [&](const QString& quantity, std::optional<std::int64_t> type) {
        Editor e = editor(22);
        e.request.DocumentId = document;
        e.state.DocumentDate = QDate(2026, 3, 15);
        pick(e, 0, QStringLiteral("Молоко"), batchId);
        e.fields.list(3, {{QStringLiteral("1-4 кл."), pupils}, {QStringLiteral("Лагерь"), camp}},
                      type);
        e.fields.text(2, quantity);
        return e;
    };
    struct Case {
        const char* name;
        QString quantity;
        std::optional<std::int64_t> type;
        QString firstText;
    };
    const Case cases[] = {
        {"the quantity before the fields", QStringLiteral("0"), std::nullopt,
         QStringLiteral("Введите количество отличное от нуля.")},
        {"the fields before the stock", QStringLiteral("50"), std::nullopt,
         QStringLiteral(
             "Необходимо обязательно выбрать строку в списке \"Тип довольствующихся\".")},
        {"the stock before the type's allowance", QStringLiteral("50"), camp,
         QStringLiteral("На складе не хватает продукта либо вы неправильно заполнили поле "
                        "Количество! Доступно: 9 единиц продукта. Продолжить?")},
        {"the allowance before the repeated batch", QStringLiteral("2"), camp,
         QStringLiteral("Выбранный тип \"Лагерь\" не стоит на довольствии! Продолжить?")},
        {"the repeated batch", QStringLiteral("2"), pupils,
         QStringLiteral("Продукт \"Молоко\" для типа довольствующихся \"1-4 кл.\" уже добавлен в "
                        "текущем расходе. Измените введенное значение.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Editor e = line(c.quantity, c.type);
        prompts->clear();
        // Every question is answered No, so the first prompt ends the save as refused.
        prompts->queueAnswer(prompt::Answer::No);
        EXPECT_EQ(ok(e), editors::OkResult::Refused);
        ASSERT_FALSE(texts().isEmpty());
        EXPECT_EQ(texts().first(), c.firstText);
    }
}

} // namespace

namespace {

// In each editor, for a new row left unmodified, OK saves nothing and raises no prompt. No
// follow-up rows are written under key 0.
TEST_F(OkCommandTest, AnUntouchedNewRowStoresNothingAndNothingFollowsForKeyZero) {
    // The vitamin and the second eater type give the follow-up steps rows they could write per
    // vitamin or per type.
    vitamin(QStringLiteral("C"));
    const std::int64_t pupils = eaterType(QStringLiteral("1-4 кл."));
    eaterType(QStringLiteral("Сотрудники"));
    const std::int64_t cutlet = card(QStringLiteral("Котлета"));
    // Tea gets an output row, but the cutlet picked below has none.
    insert(QStringLiteral("output"),
           {{QStringLiteral("id_card_recipe"), Id(card(QStringLiteral("Чай")))},
            {QStringLiteral("id_type_eating"), Id(pupils)}});
    struct Case {
        int mode;
        std::function<void(Editor&)> fill;
    };
    const Case cases[] = {
        {12, [](Editor& e) { e.fields.text(14, QStringLiteral("5")); }},
        {11,
         [&](Editor& e) {
             pick(e, 2, QStringLiteral("1-4 кл."), pupils);
             e.fields.text(3, QStringLiteral("20"));
         }},
        {5,
         [&](Editor& e) {
             pick(e, 0, QStringLiteral("Котлета"), cutlet);
             pick(e, 1, QStringLiteral("1-4 кл."), pupils);
             e.fields.text(2, QStringLiteral("90"));
         }},
        {3, [](Editor& e) { e.fields.text(1, QStringLiteral("ГПД")); }},
    };
    // Counts rows that would hang off key 0, plus any output rows of the cutlet. Every mode must
    // leave this at 0.
    const auto rowsForNoRow = [this, cutlet] {
        return count(
            QStringLiteral("SELECT (SELECT count(*) FROM vitamin_quantity WHERE id_product=0)"
                           "+(SELECT count(*) FROM quantity_eating WHERE id_day_menu_point=0)"
                           "+(SELECT count(*) FROM output WHERE id_card_recipe=? OR "
                           "id_type_eating=0)"),
            {Id(cutlet)});
    };
    for (const Case& c : cases) {
        Editor e = editor(c.mode);
        // Modified false with typed fields: the editor must not store the typed values.
        e.state.Modified = false;
        c.fill(e);
        prompts->clear();
        EXPECT_EQ(ok(e), editors::OkResult::Saved) << c.mode;
        EXPECT_TRUE(texts().isEmpty()) << c.mode;
        // RecordId stays 0, since no row was stored.
        EXPECT_EQ(core::globals().RecordId, 0);
        EXPECT_EQ(rowsForNoRow(), 0) << c.mode;
    }
    // Only the two types made above exist, so mode 3 with "ГПД" typed added no eater type.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM type_eating")), 2);
}

} // namespace
