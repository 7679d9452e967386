// The window's commands that write: documents entered from others, deletion with its texts and
// reselection, copies through the choice dialog, moves, recalculation, prints and jumps.
#include "actionfixture.h"

#include "core/commandregistry.h"
#include "core/globals.h"
#include "core/listview.h"
#include "core/printregistry.h"
#include "core/statustext.h"
#include "core/windowregistry.h"
#include "exchange/impcar.h"
#include "exchange/windows.h"
#include "refbooks/filledrows.h"
#include "refbooks/namedcommands.h"
#include "settings/appsettings.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

namespace {

using prompt::Answer;
using refbooks::frmSprav;

// Adds helpers on top of the fixture's row builders. They make day menus and the requirements tied
// to them, and read a day menu's status back. menuTypeId is kept across calls, so every day menu a
// test makes uses one menu type.
class CommandTest : public ActionTest {
protected:
    // Writes a day menu dated on the test clock's date, with number "1", the given status and a
    // single point. The point holds one quantity_eating row carrying the eater count, and the id
    // of the day menu is returned. A count of 0 still writes the quantity_eating row, with
    // quantity 0; the first test shows that such a menu is refused for having no eaters.
    std::int64_t dayMenu(int status, int eaters) {
        // Zero means no menu type has been made yet. The first call creates it and later calls
        // reuse it, so two day menus in one test share one menu type row.
        if (menuTypeId == 0)
            menuTypeId = menuType(QStringLiteral("Основное"));
        const auto menu = add(QStringLiteral("day_menu"),
                              {{QStringLiteral("ddate"), db::Value::fromDate(clock.date())},
                               {QStringLiteral("nom"), QStringLiteral("1")},
                               {QStringLiteral("id_type_menu"), Id(menuTypeId)},
                               {QStringLiteral("status"), status}});
        // The chain runs from day menu to point to eater count. The print test deletes every
        // day_menu_point row to get a menu with nothing filled.
        const auto point =
            add(QStringLiteral("day_menu_point"), {{QStringLiteral("id_day_menu"), Id(menu)}});
        add(QStringLiteral("quantity_eating"), {{QStringLiteral("id_day_menu_point"), Id(point)},
                                                {QStringLiteral("quantity"), eaters}});
        return menu;
    }
    // Writes a MENUTR header with status 0 and a MENUTM row linking it to the day menu, and
    // returns the header id. Calling it twice for one menu gives two requirements, which is what
    // makes the journal offer a choice list.
    std::int64_t requirementOf(std::int64_t menu) {
        const auto r = add(QStringLiteral("MENUTR"), {{QStringLiteral("status"), 0}});
        add(QStringLiteral("MENUTM"),
            {{QStringLiteral("IDM"), Id(r)}, {QStringLiteral("ID_day_menu"), Id(menu)}});
        return r;
    }
    // Reads the status column of one day menu. The tests use it to see whether -1 has turned into
    // 0.
    int statusOf(std::int64_t menu) {
        return db()
            .scalar(QStringLiteral("SELECT status FROM day_menu WHERE id=?"), {Id(menu)})
            .toInt();
    }
    std::int64_t menuTypeId = 0;
};

// Runs keyVvesti on journal 11 through four cases in turn. With no selection it warns. With zero
// eaters it warns and leaves the status alone. With two requirements, the user answers No and then
// cancels the choice, so nothing opens. Answering No and picking the first requirement opens
// frmHPos on it.
TEST_F(CommandTest, ADayMenusRequirementOpensOnlyWhenOneIsMadeOrChosen) {
    auto& journal = open(11);
    click(journal, QStringLiteral("keyVvesti"));
    EXPECT_EQ(m_prompts->texts(), QStringList{"Нет документов для выполнения данной функции. "
                                              "Сначала выберите документ."});

    const auto noEaters = dayMenu(-1, 0);
    // ref() reloads the journal so the day menu written after opening is listed. It is the only
    // row, so row 0 selects it.
    journal.ref();
    select(journal.masterList(), {0});
    m_prompts->clear();
    click(journal, QStringLiteral("keyVvesti"));
    EXPECT_EQ(m_prompts->texts(), QStringList{"Сначала введите количество питающихся."});
    EXPECT_EQ(statusOf(noEaters), -1);

    // Two requirements, No to a new one, the choice cancelled: nothing opens and the day
    // menu keeps its mark.
    const auto served = dayMenu(-1, 25);
    const auto first = requirementOf(served);
    requirementOf(served);
    journal.ref();
    // A second day menu now exists, so the row is found by its key rather than by position.
    select(journal.masterList(), {rowOfKey(journal, journal.masterList(), served)});
    m_prompts->clear();
    // Answers are consumed in the order asked: the prompt first (No to a new document), then the
    // choice list. std::nullopt in listAnswers stands for a cancelled choice.
    m_prompts->queueAnswer(Answer::No);
    listAnswers.push_back(std::nullopt);
    click(journal, QStringLiteral("keyVvesti"));
    EXPECT_EQ(m_prompts->texts(), QStringList{"Уже есть составленные меню-требования. Создать "
                                              "новый документ меню-требования?"});
    ASSERT_EQ(listsAsked.size(), 1u);
    EXPECT_EQ(listsAsked[0].caption, QStringLiteral("Выберите меню-требование"));
    EXPECT_EQ(listsAsked[0].entries.size(), 2u);
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(statusOf(served), -1);

    // The same route again, this time choosing the first requirement from the list, so the editor
    // has a record to open on.
    m_prompts->queueAnswer(Answer::No);
    listAnswers.push_back(first);
    click(journal, QStringLiteral("keyVvesti"));
    ASSERT_EQ(openedClasses(), QStringList{"frmHPos"});
    const core::OpenRequest& r = opened[0].request;
    EXPECT_EQ(r.RecordId, first);
    EXPECT_EQ(r.RequirementDayMenuId, served);
    // The editor gets window mode 50, the record chosen, and the day menu it came from.
    EXPECT_EQ(r.RequirementWindowMode, 50);
    // Opening writes one working-copy header in MENUTR1, keyed by IDM1 = WorkingRequirementId. The
    // day menu's status moves from -1 to 0 only on this successful path.
    EXPECT_EQ(rows("MENUTR1", "IDM1=?", {Id(r.WorkingRequirementId)}), 1);
    EXPECT_EQ(statusOf(served), 0);
}

// A factory returning nullptr stands in for an editor that cannot be built. After the click, every
// working table must be empty and the status still -1.
TEST_F(CommandTest, ARequirementWhoseEditorDoesNotOpenLeavesNothingBehind) {
    auto& journal = open(11);
    const auto served = dayMenu(-1, 25);
    journal.ref();
    select(journal.masterList(), {rowOfKey(journal, journal.masterList(), served)});
    // The editor cannot be made: its working copy goes, the day menu keeps its mark.
    core::RegisterWindowClass(QStringLiteral("frmHPos"),
                              [](const core::OpenRequest&) -> QWidget* { return nullptr; });
    click(journal, QStringLiteral("keyVvesti"));
    // Streaming the table name into the expectation names the failing table in the test output.
    for (const char* table : {"MENUTR1", "MENUTM1", "MENUTR_POINT1"})
        EXPECT_EQ(rows(QString::fromLatin1(table)), 0) << table;
    EXPECT_EQ(statusOf(served), -1);
}

// Order journal 28 and receipts journal 24 are exercised together. A draft order (status 0) and an
// order already received (status1 -1) are both refused, in that order. An approved order with
// status1 0 is the one that can be taken.
TEST_F(CommandTest, AReceiptFromAnOrderIsWrittenBeforeItsEditorAndMarksTheOrderWhileApproved) {
    const auto kg = unit(QStringLiteral("кг"), 1000);
    const auto store = storage(QStringLiteral("Овощной"));
    const auto carrot = product(QStringLiteral("Морковь"), 0, kg);
    // Each order is approved (status) and marked received (status1) as given, dated today. It has
    // one point: 4 of carrot on the vegetable store.
    const auto order = [&](int status, int received) {
        const auto o = add(QStringLiteral("orders"),
                           {{QStringLiteral("odate"), db::Value::fromDate(clock.date())},
                            {QStringLiteral("status"), status},
                            {QStringLiteral("status1"), received}});
        add(QStringLiteral("order_point"), {{QStringLiteral("id_orders"), Id(o)},
                                            {QStringLiteral("id_product"), Id(carrot)},
                                            {QStringLiteral("IDSS"), Id(store)},
                                            {QStringLiteral("quantity"), 4}});
        return o;
    };
    const auto draftOrder = order(0, 0);
    const auto doneOrder = order(-1, -1);
    const auto waiting = order(-1, 0);
    auto& orders = open(28);
    m_prompts->clear();
    // Both refusals land in one prompt list because it is cleared only once before the loop. The
    // first message carries the Information icon.
    for (const auto o : {draftOrder, doneOrder}) {
        select(orders.masterList(), {rowOfKey(orders, orders.masterList(), o)});
        click(orders, QStringLiteral("keyVvesti"));
    }
    EXPECT_EQ(m_prompts->texts(),
              (QStringList{"Выбранный документ заказа не утвержден. Сначала утвердите документ.",
                           "По выбранному заказу уже был введен документ прихода."}));
    EXPECT_EQ(m_prompts->messages().front().icon, prompt::Icon::Information);

    // Saved as a draft in the editor: the order still waits, and can be taken again.
    onShow = [this](const Opened& o) {
        db().execute(QStringLiteral("UPDATE receipt SET status=0 WHERE id=?"),
                     {Id(o.request.DocumentId)});
    };
    select(orders.masterList(), {rowOfKey(orders, orders.masterList(), waiting)});
    click(orders, QStringLiteral("keyVvesti"));
    ASSERT_EQ(openedClasses(), QStringList{"frmPFSch"});
    EXPECT_EQ(opened[0].request.mode, core::WindowMode::Receipts);
    // The receipt is opened in Receipts mode with RecalcSumOnOpen set to -1. The receipt and its
    // one storage row exist before the editor appears.
    EXPECT_EQ(opened[0].request.RecalcSumOnOpen, -1);
    // The order's single point becomes a single storage row of the new receipt.
    EXPECT_EQ(rows("storage", "id_receipt=?", {Id(opened[0].request.DocumentId)}), 1);
    EXPECT_EQ(rows("orders", "id=? AND status1=0", {Id(waiting)}), 1);
    onShow = nullptr;
    select(orders.masterList(), {rowOfKey(orders, orders.masterList(), waiting)});
    click(orders, QStringLiteral("keyVvesti"));
    EXPECT_EQ(rows("orders", "id=? AND status1=-1", {Id(waiting)}), 1);
    // The draft from the first round is kept. The second round writes another receipt, so two
    // exist in total.
    EXPECT_EQ(rows("receipt"), 2);

    // Adding in the receipts: the waiting order is offered, its receipt written and the order
    // marked before the editor opens; a cancelled editor takes nothing back.
    const auto another = order(-1, 0);
    auto& receipts = open(24);
    m_prompts->clear();
    m_prompts->queueAnswer(Answer::Yes);
    listAnswers.push_back(another);
    click(receipts, QStringLiteral("keyAdd"));
    EXPECT_EQ(m_prompts->texts(), QStringList{"Выполнить приход по заказу?"});
    ASSERT_EQ(listsAsked.size(), 1u);
    EXPECT_EQ(listsAsked[0].caption, QStringLiteral("Приход по заказу"));
    EXPECT_EQ(listsAsked[0].entries.size(), 1u);
    EXPECT_EQ(rows("orders", "id=? AND status1=-1", {Id(another)}), 1);
    // Two receipts have status -1: the one from the second round and the one for this order. The
    // draft from the first round keeps status 0.
    EXPECT_EQ(rows("receipt", "status=-1"), 2);
    // The editor is given the newest receipt's id, showing the receipt was written before the
    // editor opened.
    EXPECT_EQ(opened.back().request.DocumentId,
              db().scalar(QStringLiteral("SELECT max(id) FROM receipt")).toInt64());

    // With no order waiting the editor opens on a new receipt at once.
    m_prompts->clear();
    // With no order waiting, no question is asked and DocumentId 0 means a new, unwritten receipt.
    click(receipts, QStringLiteral("keyAdd"));
    EXPECT_TRUE(m_prompts->texts().isEmpty());
    EXPECT_EQ(opened.back().request.DocumentId, 0);
}

// Adds a day menu from the plan in four rounds. No writes nothing and leaves the filling to the
// editor. A cancelled day choice opens nothing. An empty choice warns. Yes with one plan day
// writes the day menu and opens the editor on it.
TEST_F(CommandTest, ADayMenuFromThePlanIsWrittenOrLeftToTheEditor) {
    const auto menu = menuType(QStringLiteral("Основное"));
    const auto type = eaterType(QStringLiteral("1-4"), menu);
    const auto kg = unit(QStringLiteral("кг"), 1000);
    const auto soup = card(QStringLiteral("Борщ"), category(QStringLiteral("Супы")));
    line(soup, product(QStringLiteral("Свекла"), 0, kg), 40, 30);
    output(soup, type, 200);
    const auto day =
        add(QStringLiteral("days"), {{QStringLiteral("dname"), QStringLiteral("День 1")},
                                     {QStringLiteral("id_type_menu"), Id(menu)}});
    add(QStringLiteral("plan_menu"),
        {{QStringLiteral("id_day"), Id(day)}, {QStringLiteral("id_card_recipes"), Id(soup)}});
    auto& journal = open(11);
    // The filling has ended by the time the editor waits for the user.
    QString whileEditing;
    // Records the last status text at the moment the editor is shown. QStringList::value returns
    // an empty string if the list is empty.
    onShow = [this, &whileEditing](const Opened&) {
        whileEditing = statusTexts.value(statusTexts.size() - 1);
    };

    statusTexts.clear();
    m_prompts->queueAnswer(Answer::No);
    dayAnswers.push_back(std::vector<menureq::PlanDayPair>{{menu, day}});
    click(journal, QStringLiteral("keyAdd"));
    EXPECT_EQ(rows("day_menu"), 0);
    EXPECT_EQ(whileEditing, QStringLiteral("Готово"));
    EXPECT_EQ(statusTexts.last(), QStringLiteral("Готово"));
    ASSERT_EQ(openedClasses(), QStringList{"frmPFSch"});
    EXPECT_EQ(opened[0].request.RecordId, 0);
    // The editor gets "menu*day" keys. For example, menu type 1 and day 1 give "1*1".
    // MenuTypeStatus 2 marks this unwritten route.
    EXPECT_EQ(opened[0].request.DayMenuTypeKeys, QStringLiteral("%1*%2").arg(menu).arg(day));
    EXPECT_EQ(opened[0].request.MenuTypeStatus, 2);

    m_prompts->queueAnswer(Answer::Yes);
    dayAnswers.push_back(std::nullopt);
    click(journal, QStringLiteral("keyAdd"));
    // Still one opened window: the cancelled day choice opened no editor.
    EXPECT_EQ(opened.size(), 1u);

    m_prompts->queueAnswer(Answer::Yes);
    dayAnswers.push_back(std::vector<menureq::PlanDayPair>{});
    click(journal, QStringLiteral("keyAdd"));
    EXPECT_EQ(m_prompts->texts().last(),
              QStringLiteral("Не были выбраны план-меню. Меню на день не создано."));

    statusTexts.clear();
    m_prompts->queueAnswer(Answer::Yes);
    dayAnswers.push_back(std::vector<menureq::PlanDayPair>{{menu, day}});
    click(journal, QStringLiteral("keyAdd"));
    // Only Yes writes the row. The status bar starts with the filling text and reads "Готово" both
    // while editing and afterwards.
    ASSERT_EQ(rows("day_menu"), 1);
    EXPECT_EQ(opened.back().request.RecordId,
              db().scalar(QStringLiteral("SELECT id FROM day_menu")).toInt64());
    EXPECT_EQ(statusTexts.first(), QStringLiteral("Идет заполнение меню на день..."));
    EXPECT_EQ(whileEditing, QStringLiteral("Готово"));
    EXPECT_EQ(statusTexts.last(), QStringLiteral("Готово"));
    EXPECT_EQ(journal.masterList()->rowCount(), 1);
}

// Five categories are made, and one of them, "Супы", is used by a card. The assertion pins "Супы"
// at row 3 of the list, so rows 3 and 4 cover it and "Супы2".
TEST_F(CommandTest, DeletingCountsTheRowsAndChoosesTheRowAtTheFirstPosition) {
    const auto soups = category(QStringLiteral("Супы"));
    for (const char* name : {"Напитки", "Каши", "Салаты", "Супы2"})
        category(QString::fromUtf8(name));
    card(QStringLiteral("Борщ"), soups);
    auto& categories = open(0);
    ASSERT_EQ(categories.masterList()->rowCount(), 5);
    const QStringList before = column(categories.masterList(), 1);
    // The last two rows, the second of them refused, and Yes to go on.
    const int used = before.indexOf(QStringLiteral("Супы"));
    ASSERT_EQ(used, 3);
    // Two Yes answers are queued because two questions are expected on this path. "Удалено строк:
    // 1" shows that one of the two rows went. The current row then lands on position 3, the first
    // selected position, which still exists in the shorter list.
    select(categories.masterList(), {3, 4});
    m_prompts->queueAnswer(Answer::Yes);
    m_prompts->queueAnswer(Answer::Yes);
    click(categories, QStringLiteral("keyDel"));
    EXPECT_EQ(statusTexts.last(), QStringLiteral("Удалено строк: 1"));
    EXPECT_EQ(categories.masterList()->rowCount(), 4);
    EXPECT_EQ(categories.masterList()->currentRow(), 3);

    // No to the question: nothing changes and the status bar is not touched.
    statusTexts.clear();
    // The selection left from the last step is kept; No alone must leave the status bar untouched.
    m_prompts->queueAnswer(Answer::No);
    click(categories, QStringLiteral("keyDel"));
    EXPECT_TRUE(statusTexts.isEmpty());
    EXPECT_EQ(categories.masterList()->rowCount(), 4);
}

// Norms window 8 and its delete-all command. With no type in the filter it is silent. With a type
// chosen, Cancel keeps the norm and Ok removes it, showing the progress text.
TEST_F(CommandTest, NormsOfATypeGoOnlyWhenATypeIsChosenAndConfirmed) {
    const auto kg = unit(QStringLiteral("кг"), 1000);
    const auto type = eaterType(QStringLiteral("1-4"), menuType(QStringLiteral("Основное")));
    add(QStringLiteral("norms"),
        {{QStringLiteral("id_type_eating"), Id(type)},
         {QStringLiteral("id_product"), Id(product(QStringLiteral("Молоко"), 0, kg))}});
    auto& norms = open(8);
    // Index -1 leaves the filter with no eater type, so the command returns before asking
    // anything.
    norms.filter()->setCurrentIndex(-1);
    click(norms, QStringLiteral("keyDelAll"));
    EXPECT_TRUE(m_prompts->texts().isEmpty());
    norms.filter()->setCurrentIndex(0);
    m_prompts->queueAnswer(Answer::Cancel);
    click(norms, QStringLiteral("keyDelAll"));
    EXPECT_EQ(m_prompts->texts(),
              QStringList{"Удалить нормы для типа довольствующего  \"1-4\" полностью? Внимание: "
                          "отменить удаление будет невозможно, все данные придется вводить "
                          "заново. Продолжить?"});
    EXPECT_EQ(rows("norms"), 1);
    m_prompts->queueAnswer(Answer::Ok);
    click(norms, QStringLiteral("keyDelAll"));
    EXPECT_EQ(rows("norms"), 0);
    EXPECT_EQ(statusTexts.last(), QStringLiteral("Идет удаление норм питания..."));
}

// Replacements window 15 with nothing selected has nothing to copy and asks no choice. Outputs
// window 5 asks for the source type, then the target, then Yes, and copies the source's 200 to the
// target type.
TEST_F(CommandTest, CopiesAskTheirChoicesAndShowTheTarget) {
    // Replacements with no product chosen: nothing to copy, no choice asked.
    unit(QStringLiteral("кг"), 1000);
    auto& replacements = open(15);
    replacements.masterList()->selectionModel()->clear();
    click(replacements, QStringLiteral("keyCopy1"));
    EXPECT_EQ(m_prompts->texts(), QStringList{"Нет строк для копирования!"});
    EXPECT_TRUE(listsAsked.empty());

    // Outputs: the source, then the target, the question, the copy.
    const auto menu = menuType(QStringLiteral("Основное"));
    const auto young = eaterType(QStringLiteral("1-4"), menu);
    const auto older = eaterType(QStringLiteral("5-11"), menu);
    const auto soup = card(QStringLiteral("Борщ"), category(QStringLiteral("Супы")));
    output(soup, young, 200);
    output(soup, older, 250);
    auto& outputs = open(5);
    m_prompts->clear();
    // List answers are taken in order: the young type as source, the older as target.
    listAnswers = {young, older};
    m_prompts->queueAnswer(Answer::Yes);
    click(outputs, QStringLiteral("keyCopy1"));
    ASSERT_EQ(listsAsked.size(), 2u);
    EXPECT_EQ(listsAsked[0].caption, QStringLiteral("Выберите тип из которого копировать"));
    // The target list holds one entry out of the two types. It is shown wide.
    EXPECT_EQ(listsAsked[1].entries.size(), 1u);
    EXPECT_TRUE(listsAsked[1].wide);
    EXPECT_EQ(m_prompts->texts().last(), QStringLiteral("Копирование выполнено успешно!"));
    EXPECT_EQ(rows("output", "id_type_eating=? AND output1=200", {Id(older)}), 1);

    // A confirmed choice without an entry warns and copies nothing.
    listAnswers = {refbooks::NothingChosen};
    click(outputs, QStringLiteral("keyCopy1"));
    EXPECT_EQ(m_prompts->texts().last(),
              QStringLiteral("Не был выбран тип довольствующегося. Копирование невозможно."));
}

// Planned-days window 31 copies a planned day's menu to a day of another menu type. The filter
// then follows to that type and the list lands on the target day. In groups window 10 the same key
// asks nothing.
TEST_F(CommandTest, APlannedDayIsCopiedFromThePlannedDaysWindowOnly) {
    const auto main = menuType(QStringLiteral("Основное"));
    const auto summer = menuType(QStringLiteral("Летнее"));
    add(QStringLiteral("eating"), {{QStringLiteral("ename"), QStringLiteral("Обед")}});
    const auto day = [this](std::int64_t type, const char* name) {
        return add(QStringLiteral("days"), {{QStringLiteral("dname"), QString::fromUtf8(name)},
                                            {QStringLiteral("id_type_menu"), Id(type)}});
    };
    const auto source = day(main, "День 1");
    day(main, "День 2");
    const auto target = day(summer, "День 1");
    add(QStringLiteral("plan_menu"),
        {{QStringLiteral("id_day"), Id(source)},
         {QStringLiteral("id_card_recipes"),
          Id(card(QStringLiteral("Борщ"), category(QStringLiteral("Супы"))))}});
    // The user setting is written before open(31) so the window reads it when it opens.
    settings::SaveSetting(settings::SectionUser, QStringLiteral("31DG"), QStringLiteral("1"));
    auto& days = open(31);
    ASSERT_EQ(days.filter()->currentText(), QStringLiteral("Основное"));
    EXPECT_TRUE(days.button(QStringLiteral("keyCopy1"))->isVisible());
    select(days.masterList(), {rowOfKey(days, days.masterList(), source)});
    // First the summer menu type is chosen, then the summer day as target.
    listAnswers = {summer, target};
    click(days, QStringLiteral("keyCopy1"));
    ASSERT_EQ(listsAsked.size(), 2u);
    // preselected is an index into entries. It must point at the type shown in the filter, the
    // main menu.
    EXPECT_EQ(listsAsked[0].entries[static_cast<std::size_t>(listsAsked[0].preselected)].id, main);
    // The summer type has only one day, so the target list has one entry.
    EXPECT_EQ(listsAsked[1].entries.size(), 1u);
    EXPECT_EQ(rows("plan_menu", "id_day=?", {Id(target)}), 1);
    EXPECT_EQ(days.filter()->currentText(), QStringLiteral("Летнее"));
    EXPECT_EQ(days.masterList()->text(days.masterList()->currentRow(), 2), QString::number(target));

    // In another book the key of a row is no planned day: nothing is copied.
    group(QStringLiteral("Овощи"));
    auto& groups = open(10);
    listsAsked.clear();
    click(groups, QStringLiteral("keyCopy1"));
    EXPECT_TRUE(listsAsked.empty());
}

// Meals window 7, moving rows with keyDown and keyUp. Moving the first row down swaps it with the
// second and the current row follows to 1. keyUp brings it back. A second keyUp at the top changes
// nothing. With no selection, the command warns.
TEST_F(CommandTest, AMealMovesDownAndBackWithTheSelection) {
    for (const char* name : {"Завтрак", "Обед", "Ужин"})
        add(QStringLiteral("eating"), {{QStringLiteral("ename"), QString::fromUtf8(name)}});
    auto& meals = open(7);
    meals.masterList()->setFocus();
    select(meals.masterList(), {0});
    click(meals, QStringLiteral("keyDown"));
    EXPECT_EQ(column(meals.masterList(), 1), (QStringList{"Обед", "Завтрак", "Ужин"}));
    EXPECT_EQ(meals.masterList()->currentRow(), 1);
    click(meals, QStringLiteral("keyUp"));
    EXPECT_EQ(column(meals.masterList(), 1), (QStringList{"Завтрак", "Обед", "Ужин"}));
    click(meals, QStringLiteral("keyUp"));
    EXPECT_EQ(column(meals.masterList(), 1), (QStringList{"Завтрак", "Обед", "Ужин"}));
    meals.masterList()->selectionModel()->clear();
    click(meals, QStringLiteral("keyDown"));
    EXPECT_EQ(m_prompts->texts(), QStringList{"Не выделена строка. Сначала выделите строку, "
                                              "которую нужно переместить."});
}

// Cards window 32 recalculates after Yes. The status bar counts all three cards and a closing
// message follows. After Cancel, only the question itself is shown, one prompt in all.
TEST_F(CommandTest, TheRecalculationCountsTheCardsInTheStatusBar) {
    const auto soups = category(QStringLiteral("Супы"));
    for (const char* name : {"Борщ", "Щи", "Уха"})
        card(QString::fromUtf8(name), soups);
    auto& cards = open(32);
    m_prompts->queueAnswer(Answer::Yes);
    click(cards, QStringLiteral("keyper"));
    EXPECT_TRUE(statusTexts.contains(QStringLiteral("Пересчитано 3 технологических карт")));
    EXPECT_EQ(m_prompts->texts().last(), QStringLiteral("Расчет химического состава завершен."));
    m_prompts->clear();
    m_prompts->queueAnswer(Answer::Cancel);
    click(cards, QStringLiteral("keyper"));
    EXPECT_EQ(m_prompts->texts().size(), 1);
}

TEST_F(CommandTest, PrintsAndImportsAreStartedByName) {
    QStringList ran;
    const QString importRows = refbooks::commands::ImportReferenceRows();
    core::RegisterCommand(importRows, [importRows, &ran] {
        ran << importRows + QLatin1Char(' ') + QString::number(core::globals().RecordId) +
                   QLatin1Char(' ') + QString::number(core::globals().ImportStoreId);
    });
    core::RegisterPrint(core::prints::DayMenu, [&ran](const core::PrintArgs& args) {
        ran << core::prints::DayMenu + QLatin1Char(' ') +
                   args.value(QStringLiteral("DayMenuId")).toString() + QStringLiteral(" 0");
    });
    const auto menu = dayMenu(0, 10);
    auto& journal = open(11);
    select(journal.masterList(), {0});
    m_prompts->queueAnswer(Answer::Yes);
    click(journal, QStringLiteral("PrintV1"));
    // Exactly one entry is recorded: the print runs and the import command does not.
    EXPECT_EQ(ran, QStringList{core::prints::DayMenu + " " + QString::number(menu) + " 0"});
    db().execute(QStringLiteral("DELETE FROM day_menu_point"));
    m_prompts->queueAnswer(Answer::Yes);
    click(journal, QStringLiteral("PrintV1"));
    EXPECT_EQ(m_prompts->texts().last(), QStringLiteral("Сначала заполните меню на день!"));

    const auto store = storage(QStringLiteral("Молочный"));
    auto& stock = open(19);
    stock.filter()->setCurrentIndex(stock.filter()->findText(QStringLiteral("Молочный")));
    click(stock, QStringLiteral("keyImp"));
    // The recorded text is "name RecordId ImportStoreId". section from index 2 takes the last
    // field, the store id, for example "… 0 5" gives "5".
    EXPECT_EQ(ran.last().section(QLatin1Char(' '), 2), QString::number(store));
    // The handlers capture the local ran by reference. They are replaced with empty ones before it
    // goes out of scope.
    core::RegisterCommand(importRows, {});
    core::RegisterPrint(core::prints::DayMenu, {});
}

TEST_F(CommandTest, TheDishesImportCardsFromXmlThroughTheCardImportDialog) {
    exchange::RegisterWindows();
    eaterType(QStringLiteral("Учащиеся"), menuType(QStringLiteral("Основное")));
    const auto soups = category(QStringLiteral("Супы"));
    card(QStringLiteral("Борщ"), soups);
    QTemporaryDir folder;
    QFile file(folder.filePath(QStringLiteral("сборник.xml")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(R"(<?xml version="1.0" encoding="UTF-8"?><entities><title>Сборник</title>
        <recipe><name>Щи</name><number>4</number><type>Супы</type><sub-type>Варка</sub-type>
        <author><namev>Сборник</namev><city/><namesh>Школьный</namesh></author>
        <weight><type>Учащиеся</type><output1>250</output1></weight></recipe></entities>)");
    file.close();
    QString shownFolder;
    exchange::SetCardFileChooser([&](QWidget*, const QString& start) {
        shownFolder = start;
        return std::optional<QString>(file.fileName());
    });
    auto& dishes = open(2);
    // The card-import dialog, prepared from the recipe, is confirmed as it stands.
    QString caption;
    // A zero-delay timer fires once the event loop runs, which happens inside the modal dialog's
    // own loop. If no ImpCar is the active modal widget, nothing is done and caption stays empty.
    QTimer::singleShot(0, [&caption] {
        if (auto* dialog = dynamic_cast<exchange::ImpCar*>(QApplication::activeModalWidget())) {
            caption = dialog->Text3->text();
            dialog->Ok_Click();
        }
    });
    click(dishes, QStringLiteral("keyImp"));
    exchange::SetCardFileChooser({});
    // The chooser and both import commands are reset after the click, so later tests start without
    // them.
    core::RegisterCommand(refbooks::commands::ImportTechCardsXml(), {});
    core::RegisterCommand(refbooks::commands::ImportReferenceRows(), {});
    EXPECT_EQ(caption, QStringLiteral("Щи"));
    EXPECT_TRUE(shownFolder.endsWith(QStringLiteral("Импорт")));
    EXPECT_EQ(m_prompts->texts().last(), QStringLiteral("Импортировано технологических карт: 1."));
    // The log must not contain the "не подключена" text, so the import ran through a registered
    // command.
    EXPECT_FALSE(logLines().join(QLatin1Char('\n')).contains(QStringLiteral("не подключена")));
    // The list shows the new dish at once.
    const db::Value made = db().scalar(
        QStringLiteral("SELECT id AS id FROM card_recipes WHERE cname = 'Щи' AND number = '4'"));
    ASSERT_FALSE(made.isNull());
    // The new card's key must already be in the dishes list, without a manual refresh.
    EXPECT_GE(rowOfKey(dishes, dishes.masterList(), made.toInt64()), 0);
}

// From a recipe line, keyFind jumps to what the line uses. A nested dish line switches the recipes
// window to the sauce category and row. A product line opens products window 12 on the beet's
// group and row, and resets the jump values.
TEST_F(CommandTest, ARecipeLineLeadsToItsProductOrNestedDish) {
    const auto kg = unit(QStringLiteral("кг"), 1000);
    const auto veg = group(QStringLiteral("Овощи"));
    const auto beet = product(QStringLiteral("Свекла"), veg, kg);
    const auto soups = category(QStringLiteral("Супы"));
    const auto sauces = category(QStringLiteral("Соусы"));
    const auto borsch = card(QStringLiteral("Борщ"), soups);
    const auto sauce = card(QStringLiteral("Соус"), sauces);
    line(borsch, beet, 40, 30);
    nested(borsch, sauce, 20, 20);
    line(sauce, beet, 5, 5);
    // The setting is written before open(4) so the window reads it on opening; the filter then
    // starts on "Супы".
    settings::SaveSetting(settings::SectionUser, QStringLiteral("4DG"), QStringLiteral("1"));
    auto& recipes = open(4);
    ASSERT_EQ(recipes.filter()->currentText(), QStringLiteral("Супы"));
    select(recipes.masterList(), {0});
    recipes.Спр_ItemClick(0);
    int nestedRow = -1;
    auto* detail = recipes.detailList();
    // Stops at the first OpenDish row. sourceRow maps the view row to the model row, since their
    // order may differ.
    for (int r = 0; r < detail->rowCount() && nestedRow < 0; ++r)
        if (detail->listModel()->rowKind(detail->sourceRow(r)) == refbooks::OpenDish)
            nestedRow = r;
    ASSERT_GE(nestedRow, 0);
    select(recipes.detailList(), {nestedRow});
    recipes.Спр2_Click();
    click(recipes, QStringLiteral("keyFind"));
    EXPECT_EQ(recipes.filter()->currentText(), QStringLiteral("Соусы"));
    EXPECT_EQ(recipes.masterList()->text(recipes.masterList()->currentRow(), 3),
              QStringLiteral("Соус"));

    // The product line brings up the products on the product; the jump values are reset.
    select(recipes.detailList(), {0});
    recipes.Спр2_Click();
    click(recipes, QStringLiteral("keyFind"));
    frmSprav* products = nullptr;
    // Each loaded window is checked. If more than one has tag 12, the last one found is used.
    for (QWidget* w : core::LoadedWindows())
        if (core::TaggedMode(w) == 12)
            products = dynamic_cast<frmSprav*>(w);
    ASSERT_NE(products, nullptr);
    EXPECT_EQ(products->filter()->currentText(), QStringLiteral("Овощи"));
    EXPECT_EQ(products->masterList()->text(products->masterList()->currentRow(), 1),
              QStringLiteral("Свекла"));
    // The sum of the focus product and refresh values must be 0 after the jump.
    EXPECT_EQ(core::globals().FocusProductId + core::globals().RefreshOnActivate, 0);
}

// From outputs window 5, keyVich opens frmSD1 in mode 51 for the eater type and category of the
// chosen detail row. A type name containing quotes is used here.
TEST_F(CommandTest, TheOutputOfACategoryOpensForTheTypeOfTheChosenRow) {
    const auto menu = menuType(QStringLiteral("Основное"));
    const auto type = eaterType(QStringLiteral("1-4 \"ясли\""), menu);
    const auto soups = category(QStringLiteral("Супы"));
    const auto soup = card(QStringLiteral("Борщ"), soups);
    output(soup, type, 200);
    auto& outputs = open(5);
    select(outputs.masterList(), {0});
    outputs.Спр_ItemClick(0);
    // The heading row stands for the row after it.
    select(outputs.detailList(), {rowOfKey(outputs, outputs.detailList(), 0)});
    click(outputs, QStringLiteral("keyVich"));
    ASSERT_EQ(openedClasses(), QStringList{"frmSD1"});
    EXPECT_EQ(core::ModeNumber(opened[0].request.mode), 51);
    EXPECT_EQ(opened[0].request.OutputsEaterTypeId, type);
    EXPECT_EQ(opened[0].request.OutputsCategoryId, soups);

    for (int i = 0; i < 3; ++i)
        vitamin(QStringLiteral("V%1").arg(i), i == 0);
    auto& vitamins = open(13);
    m_prompts->queueAnswer(Answer::No);
    click(vitamins, QStringLiteral("keyper"));
    EXPECT_EQ(rows("vitamin", "ispCard=-1"), 1);
    m_prompts->queueAnswer(Answer::Yes);
    click(vitamins, QStringLiteral("keyper"));
    EXPECT_EQ(rows("vitamin", "ispCard=-1"), 3);
}

// The reference-book print gets the list as shown in units window 30. It receives the mode,
// captions with an empty first and "id" last, two rows in displayed order, and the selected row
// index.
TEST_F(CommandTest, ThePrintGetsTheListAsShown) {
    core::PrintArgs handed;
    core::RegisterPrint(core::prints::ReferenceBook,
                        [&handed](const core::PrintArgs& args) { handed = args; });
    unit(QStringLiteral("кг"), 1000);
    unit(QStringLiteral("л"), 1000);
    auto& units = open(30);
    select(units.masterList(), {1});
    units.bPrint_Click();
    EXPECT_EQ(handed.value(QStringLiteral("Mode")).toInt(), 30);
    const QStringList captions = handed.value(QStringLiteral("Captions")).toStringList();
    ASSERT_GE(captions.size(), 3);
    EXPECT_TRUE(captions.first().isEmpty());
    EXPECT_EQ(captions.last(), QStringLiteral("id"));
    const QVariantList rows = handed.value(QStringLiteral("Rows")).toList();
    ASSERT_EQ(rows.size(), 2);
    // Row 1 of the print data is compared with row 1 of the list, so the rows follow the list's
    // displayed order.
    EXPECT_EQ(rows.at(1).toStringList().value(1), units.masterList()->text(1, 1));
    EXPECT_EQ(handed.value(QStringLiteral("SelectedRows")).toList(), QVariantList{1});
    core::RegisterPrint(core::prints::ReferenceBook, {});
}

// The card export key only puts the unavailable-command text on the status bar. No prompt is
// shown.
TEST_F(CommandTest, TheCardExportButtonSaysItsCommandIsUnavailable) {
    auto& dishes = open(2);
    statusTexts.clear();
    click(dishes, QStringLiteral("keyExp"));
    EXPECT_EQ(statusTexts, QStringList{core::UnavailableCommandText});
    EXPECT_TRUE(m_prompts->texts().isEmpty());
}

} // namespace
