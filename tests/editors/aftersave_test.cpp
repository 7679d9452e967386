// The steps after saving: print options, a menu type's plan-menu and planned days, the main
// currency.
#include "savefixture.h"

#include "core/globals.h"
#include "core/statustext.h"

namespace {

// Helpers to build a filled editor and to read back or add the days of a menu type.
class AfterSaveTest : public SaveTest {
protected:
    // Builds editor(35, record, copy) with field 0 as the name and field 2 as a two-entry list
    // valued 1 and 2, picked by status. Field 3 is set to 100.
    Editor menuTypeEditor(std::int64_t record, int copy, const QString& name, int status,
                          const QString& days) {
        Editor e = editor(35, record, copy);
        e.fields.text(0, name);
        e.fields.list(
            2, {{QStringLiteral("по категориям блюд"), 1}, {QStringLiteral("по приемам пищи"), 2}},
            status);
        e.fields.text(3, QStringLiteral("100"));
        // The days field is found by its caption, not its index, and left alone when the form has
        // none.
        if (const auto field = e.state.FieldWithCaption(QStringLiteral("Количество дней")))
            e.fields.text(*field, days);
        return e;
    }
    // One "name/count" per day of the menu, ordered by id, where count is the number of plan_menu
    // rows on that day. For example, "День 1/1" is a day holding one dish.
    QStringList days(std::int64_t menu) {
        QStringList names;
        for (const auto& row :
             db().query(QStringLiteral("SELECT d.dname,(SELECT count(*) FROM plan_menu "
                                       "AS p WHERE p.id_day=d.id) FROM days AS d "
                                       "WHERE d.id_type_menu=? ORDER BY d.id"),
                        {Id(menu)}))
            names << row.at(0).toString() + QLatin1Char('/') + row.at(1).toString();
        return names;
    }
    // Adds a day to the menu and returns what insert gives back, used as the day's id.
    std::int64_t day(std::int64_t menu, const QString& name) {
        return insert(QStringLiteral("days"), {{QStringLiteral("dname"), name},
                                               {QStringLiteral("id_type_menu"), Id(menu)}});
    }
};

TEST_F(AfterSaveTest, PrintOptionsGoIntoTheSettingsRow) {
    // Reads the four print columns of row idlu=1 as integers joined by spaces, such as "1 1 -1 0".
    const auto options = [this] {
        const auto row = db().queryFirst(
            QStringLiteral("SELECT allPrint,out,vloj,genVloj FROM inf WHERE idlu=1"));
        return QStringLiteral("%1 %2 %3 %4")
            .arg(row->at(0).toInt64())
            .arg(row->at(1).toInt64())
            .arg(row->at(2).toInt64())
            .arg(row->at(3).toInt64());
    };
    // Starting values. The cases run in order on this one row, so each case starts from what the
    // previous one left.
    db().execute(QStringLiteral("UPDATE inf SET allPrint=1,out=2,vloj=-1,genVloj=-1"));
    struct Case {
        int mode;
        bool changed;
        std::vector<int> ticked;
        QString after;
    };
    const Case cases[] = {
        {39, true, {1, 2, 5, 8}, QStringLiteral("1 1 -1 0")},
        {39, false, {}, QStringLiteral("3 2 0 0")},
        {58, true, {2}, QStringLiteral("2 2 0 0")},
    };
    for (const Case& c : cases) {
        Editor e = editor(c.mode, 1);
        // Sets the changed flag directly instead of editing a field, to compare a changed window
        // with an unchanged one.
        e.state.Modified = c.changed;
        for (int field : c.ticked)
            e.fields.check(field, 1);
        EXPECT_EQ(ok(e), editors::OkResult::Saved);
        EXPECT_EQ(options(), c.after) << c.mode;
    }
}

TEST_F(AfterSaveTest, AMenuTypesPlanMenuFollowsItsNewGrouping) {
    QStringList status;
    // Collects status texts here and keeps the previous sink, which is restored at the end.
    const auto previous = core::SetStatusTextSink([&](const QString& text) { status << text; });
    // Added first, so the dish is expected to move into this meal when the grouping changes.
    const std::int64_t breakfast = meal(QStringLiteral("Завтрак"));
    meal(QStringLiteral("Обед"));
    const std::int64_t soups = category(QStringLiteral("Супы"));
    const std::int64_t soup = card(QStringLiteral("Рассольник"), soups);
    const std::int64_t menu = menuType(QStringLiteral("Основное"), 1);
    const std::int64_t emptyMenu = menuType(QStringLiteral("Пустое"), 1);
    insert(QStringLiteral("plan_menu"),
           {{QStringLiteral("id_day"), Id(day(menu, QStringLiteral("День 1")))},
            {QStringLiteral("id_card_recipes"), Id(soup)},
            {QStringLiteral("id_type_meal"), Id(soups)}});
    // Reads the only plan_menu row's id_eating and id_type_meal.
    const auto dishes = [this] {
        const auto row =
            db().queryFirst(QStringLiteral("SELECT id_eating,id_type_meal FROM plan_menu"));
        return std::pair{row->at(0).toInt64(), row->at(1).toInt64()};
    };
    const QString converting = QStringLiteral("Вы изменили статус типа меню. Для корректной работы "
                                              "программа автоматически выполнит преобразование "
                                              "плана-меню.");
    Editor byMeals = menuTypeEditor(menu, 0, QStringLiteral("Основное"), 2, QString());
    ASSERT_EQ(ok(byMeals), editors::OkResult::Saved);
    EXPECT_EQ(texts(), (QStringList{converting,
                                    QStringLiteral("При данном преобразовании Вам необходимо "
                                                   "отредактировать информацию в справочнике "
                                                   "\"План-меню\", так как все блюда будут внесены "
                                                   "в один прием пищи.")}));
    // After grouping by meals, the dish sits in breakfast and its id_type_meal is 0.
    EXPECT_EQ(dishes(), std::pair(breakfast, std::int64_t{0}));
    EXPECT_EQ(status, QStringList{QStringLiteral("Преобразование плана-меню успешно выполненно.")});

    prompts->clear();
    Editor byCategories = menuTypeEditor(menu, 0, QStringLiteral("Основное"), 1, QString());
    ASSERT_EQ(ok(byCategories), editors::OkResult::Saved);
    EXPECT_EQ(texts(), QStringList{converting});
    // Regrouping by categories clears id_eating and puts the card's category, soups, back.
    EXPECT_EQ(dishes(), std::pair(std::int64_t{0}, soups));

    // A menu type without dishes only gets days, as any menu type without them would.
    prompts->clear();
    Editor empty = menuTypeEditor(emptyMenu, 0, QStringLiteral("Пустое"), 2, QString());
    // The answer to the question asking for the number of days.
    prompts->queueInput(QStringLiteral("3"));
    ASSERT_EQ(ok(empty), editors::OkResult::Saved);
    EXPECT_EQ(texts().size(), 1); // the number of days asked for
    EXPECT_EQ(days(emptyMenu), (QStringList{"День 1/0", "День 2/0", "День 3/0"}));
    core::SetStatusTextSink(previous);
}

// A new menu type with 0 days is refused. Otherwise it gets the days asked for, or the source's
// days when filled from another plan-menu or copied under the same grouping. A copy under another
// grouping gets empty days without a question.
TEST_F(AfterSaveTest, ANewOrCopiedMenuTypeGetsItsPlannedDays) {
    const std::int64_t soup = card(QStringLiteral("Борщ"));
    const QString openTypes = QStringLiteral(
        " Для корректной работы программы рекомендуется добавить типы довольствующихся для нового "
        "плана-меню. При этом будут также добавлены (скопированы) выходы блюд и нормы питания. "
        "Открыть справочник \"Типы довольствующихся\"? \"Да\" - открыть, \"Нет\" - не открывать.");

    Editor noDays = menuTypeEditor(0, 0, QStringLiteral("Летнее"), 2, QStringLiteral("0"));
    EXPECT_EQ(ok(noDays), editors::OkResult::Refused);
    EXPECT_EQ(texts(), QStringList{QStringLiteral("Введите количество дней план-меню.")});

    prompts->clear();
    Editor first = menuTypeEditor(0, 0, QStringLiteral("Летнее"), 2, QStringLiteral("3"));
    ASSERT_EQ(ok(first), editors::OkResult::Saved);
    // RecordId holds the id of the record the editor has just saved.
    const std::int64_t summer = core::globals().RecordId;
    EXPECT_TRUE(texts().isEmpty());
    EXPECT_EQ(days(summer), (QStringList{"День 1/0", "День 2/0", "День 3/0"}));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT allDays FROM type_menu WHERE id=?"), {Id(summer)})
                  .toInt64(),
              -1);
    // One dish on summer's first day, so copies of it show "День 1/1".
    insert(QStringLiteral("plan_menu"),
           {{QStringLiteral("id_day"),
             Id(db().scalar(QStringLiteral("SELECT min(id) FROM days")).toInt64())},
            {QStringLiteral("id_card_recipes"), Id(soup)}});

    // With another plan-menu to fill from: chosen, copied, and the types of eaters offered.
    prompts->clear();
    // Set before the save; the test expects 0 afterwards.
    core::globals().NewMenuTypeAdded = -1;
    Editor filled = menuTypeEditor(0, 0, QStringLiteral("Летнее-2"), 2, QStringLiteral("7"));
    // The first Yes agrees to filling from another plan-menu; the second agrees to opening the
    // types of eaters.
    prompts->queueAnswer(prompt::Answer::Yes);
    prompts->queueAnswer(prompt::Answer::Yes);
    // The plan-menu the selection dialog returns.
    planMenuChoices.push_back(summer);
    ASSERT_EQ(ok(filled), editors::OkResult::Saved);
    const std::int64_t second = core::globals().RecordId;
    EXPECT_EQ(texts(),
              (QStringList{QStringLiteral("Заполнить новый план-меню \"Летнее-2\" "
                                          "содержимым другого плана-меню?"),
                           QStringLiteral("Добавление (копирование) выполнено.") + openTypes}));
    // Seven days were asked for, but the three copied from summer are what the menu gets.
    EXPECT_EQ(days(second), (QStringList{"День 1/1", "День 2/0", "День 3/0"}));
    EXPECT_EQ(openedBooks, std::vector<int>{3});
    EXPECT_EQ(core::globals().NewMenuTypeAdded, 0);

    // The dialog cancelled: new empty days instead.
    prompts->clear();
    Editor declined = menuTypeEditor(0, 0, QStringLiteral("Летнее-3"), 2, QStringLiteral("2"));
    prompts->queueAnswer(prompt::Answer::Yes);
    // std::nullopt stands for the cancelled selection dialog.
    planMenuChoices.push_back(std::nullopt);
    ASSERT_EQ(ok(declined), editors::OkResult::Saved);
    EXPECT_EQ(days(core::globals().RecordId), (QStringList{"День 1/0", "День 2/0"}));

    // A copy grouped as its source takes the source's days on request; another grouping
    // gets empty days without a question.
    prompts->clear();
    Editor copy =
        menuTypeEditor(summer, -1, QStringLiteral("Летнее, копия"), 2, QStringLiteral("4"));
    prompts->queueAnswer(prompt::Answer::Yes);
    // Yes to copying the source, No to the question that follows.
    prompts->queueAnswer(prompt::Answer::No);
    ASSERT_EQ(ok(copy), editors::OkResult::Saved);
    EXPECT_EQ(texts().first(),
              QStringLiteral(
                  "Скопировать содержимое Летнее (блюда, приемы пищи,дни) в новое план-меню?"));
    EXPECT_EQ(days(core::globals().RecordId), (QStringList{"День 1/1", "День 2/0", "День 3/0"}));

    prompts->clear();
    Editor otherGrouping =
        menuTypeEditor(summer, -1, QStringLiteral("Летнее по категориям"), 1, QStringLiteral("2"));
    // No answer is queued and no question is shown.
    ASSERT_EQ(ok(otherGrouping), editors::OkResult::Saved);
    EXPECT_TRUE(texts().isEmpty());
    EXPECT_EQ(days(core::globals().RecordId), (QStringList{"День 1/0", "День 2/0"}));
}

TEST_F(AfterSaveTest, OneCurrencyStaysTheMainOne) {
    // Names of the currencies whose status is -1, in IDVAL order.
    const auto mainCurrencies = [this] {
        QStringList names;
        for (const auto& row :
             db().query(QStringLiteral("SELECT namev FROM valuta WHERE status=-1 ORDER BY IDVAL")))
            names << row.at(0).toString();
        return names;
    };
    const auto currency = [this](std::int64_t record, const QString& name, bool main) {
        Editor e = editor(42, record);
        e.fields.text(0, name);
        // The short name is the first three letters of the name.
        e.fields.text(1, name.left(3));
        e.fields.check(2, main ? 1 : 0);
        return e;
    };
    Editor euro = currency(0, QStringLiteral("Евро"), true);
    ASSERT_EQ(ok(euro), editors::OkResult::Saved);
    EXPECT_EQ(mainCurrencies(), QStringList{QStringLiteral("Евро")});
    Editor cleared = currency(core::globals().RecordId, QStringLiteral("Евро"), false);
    ASSERT_EQ(ok(cleared), editors::OkResult::Saved);
    // Clearing the flag on the only main currency passes it to the stored Рубли row, so one
    // currency stays main.
    EXPECT_EQ(mainCurrencies(), QStringList{QStringLiteral("Рубли")});
}

} // namespace
