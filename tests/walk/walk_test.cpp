// The whole program, started as its main starts it on a new data folder filled with the example
// kitchen, walked as a person walks it: every menu item and toolbar button, every window mode
// through the dispatcher, the record editor of every list, every mode of the parameter dialog,
// and at the end the main window closed under a question. Every window shown is checked and
// closed again; a fault of any window fails the walk.
#include "walker.h"
#include "walkprompt.h"

#include "core/dbhelpers.h"
#include "core/desktopopener.h"
#include "core/dispatcher.h"
#include "core/filllist.h"
#include "core/frminput.h"
#include "core/globals.h"
#include "core/mainmenuitems.h"
#include "core/windowmodes.h"
#include "core/windowregistry.h"
#include "db/database.h"
#include "mainwindow/frmmain.h"
#include "mainwindow/menutree.h"
#include "mainwindow/program.h"
#include "menureq/requirementdraft.h"
#include "office/documentopener.h"
#include "settings/appsettings.h"
#include "support/tempdatafolder.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QWindow>

#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <memory>

namespace {

struct Program {
    TempDataFolder folder;
    WalkPrompt* prompt = nullptr;
    std::unique_ptr<Walker> walker;
    mainwindow::StartedProgram started;
};

Program* program = nullptr;

// The first row of a table, 0 when it has none.
std::int64_t FirstRow(const QString& table, const QString& key) {
    if (table.isEmpty() || key.isEmpty())
        return 0;
    try {
        return core::CurrentDatabase()
            ->scalar(QStringLiteral("SELECT min(%1) AS id FROM %2").arg(key, table))
            .toInt64();
    } catch (const db::Error&) {
        return 0;
    }
}

void FailOnFaults(const QString& step) {
    const QStringList faults = program->walker->takeFaults();
    for (const QString& f : faults)
        ADD_FAILURE() << f.toStdString();
    EXPECT_TRUE(faults.isEmpty()) << step.toStdString();
}

// Whether a person can reach the action: shown, enabled, in a shown menu.
bool Reachable(const QAction* action) {
    if (!action || !action->isVisible() || !action->isEnabled())
        return false;
    for (const QObject* o : action->associatedObjects()) {
        const auto* menu = qobject_cast<const QMenu*>(o);
        if (!menu)
            continue;
        const QAction* own = menu->menuAction();
        if (own && (!own->isVisible() || !own->isEnabled()))
            return false;
    }
    return true;
}

// The actions of the menu tree and of both toolbars with their drop-down menus, in order.
QStringList CommandNames() {
    QStringList names;
    const auto& tree = mainwindow::MenuTree();
    for (std::size_t i = 0; i < tree.size(); ++i) {
        const auto& e = tree[i];
        const bool submenu = i + 1 < tree.size() && tree[i + 1].level > e.level;
        if (!submenu && QString::fromUtf8(e.caption) != QLatin1String("-"))
            names << QString::fromUtf8(e.name);
    }
    for (const auto* buttons :
         {&mainwindow::MainToolbarButtons(), &mainwindow::OperationsToolbarButtons()})
        for (const auto& b : *buttons)
            if (*b.key)
                names << QString::fromUtf8(b.key);
    for (const auto* items :
         {&mainwindow::MainToolbarMenus(), &mainwindow::OperationsToolbarMenus()})
        for (const auto& m : *items)
            if (QString::fromUtf8(m.text) != QLatin1String("-"))
                names << QString::fromUtf8(m.key);
    return names;
}

// Ends the program: its own exit is the last step of the walk.
const QStringList LeftForTheEnd = {QStringLiteral("mnuFileExit")};

// The commands that act on what is open (the active window, its focused field, the bars,
// the arrangement of the windows), which may find nothing to act on. Every other command
// answers: it shows a window or a message, hands a file or page to the desktop, or writes
// the status line.
const QStringList ActOnWhatIsOpen = {
    QStringLiteral("mnuFileClose"),
    QStringLiteral("mnuFilePrint"),
    QStringLiteral("Print"),
    QStringLiteral("mnuViewRefresh"),
    QStringLiteral("mnuViewToolbar"),
    QStringLiteral("mnuOper"),
    QStringLiteral("mnuViewStatusBar"),
    QStringLiteral("mnuWindowCascade"),
    QStringLiteral("mnuWindowTileHorizontal"),
    QStringLiteral("mnuWindowTileVertical"),
    QStringLiteral("mnuPoisk"),
    QStringLiteral("mnuPoiskd"),
    QStringLiteral("mnuEditCut"),
    QStringLiteral("mnuEditCopy"),
    QStringLiteral("mnuEditPaste"),
    QStringLiteral("mnuDS0"),
    QStringLiteral("mnuDS1"),
    QStringLiteral("mnuDS2"),
    QStringLiteral("mnuDS3"),
    QStringLiteral("mnuDS4"),
    QStringLiteral("mnuOpenPM"),
    QStringLiteral("keyAddPM"),
    QStringLiteral("mnuEditPM"),
    QStringLiteral("mnuDelPM"),
    QStringLiteral("mnuCopyPM"),
    QStringLiteral("mnuCutPM"),
    QStringLiteral("mnuPastePM"),
};

// How many files and pages the program handed to the desktop.
int handedToTheDesktop = 0;

mainwindow::frmMain& Main() {
    return *program->started.mainWindow;
}

// A toolbar button that opens its drop-down menu when pressed, having no command of its own.
bool OpensItsMenu(QAction* action) {
    for (QToolBar* bar : {Main().tbToolBar(), Main().Toolbar11()})
        if (auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(action)))
            return button->defaultAction()->menu<QMenu*>() &&
                   button->popupMode() == QToolButton::InstantPopup;
    return false;
}

void WalkCommands(const QString& pass) {
    const QString untouched = QStringLiteral("\u2026walk\u2026");
    for (const QString& name : CommandNames()) {
        if (LeftForTheEnd.contains(name))
            continue;
        QAction* action = Main().item(name);
        if (!action) {
            // A drop-down item lives in its button's menu.
            action = Main().findChild<QAction*>(name);
        }
        if (!Reachable(action))
            continue;
        Main().setStatusText(untouched);
        program->prompt->takeTexts();
        const int checked = program->walker->windowsChecked();
        const int handed = handedToTheDesktop;
        const QString label = pass + QLatin1Char(' ') + name;
        program->walker->run(label, [action] { action->trigger(); });
        ASSERT_TRUE(program->started.mainWindow) << name.toStdString();
        const bool answered = program->walker->windowsChecked() > checked ||
                              !program->prompt->takeTexts().isEmpty() ||
                              handedToTheDesktop > handed || Main().statusText() != untouched;
        EXPECT_TRUE(answered || ActOnWhatIsOpen.contains(name) || OpensItsMenu(action))
            << label.toStdString() << ": nothing shown, opened or written in the status line";
    }
}

void SwitchStock(bool on) {
    core::CurrentDatabase()->execute(QStringLiteral("UPDATE INF SET VestSkl=?"),
                                     {db::Value(on ? -1 : 0)});
    Main().ВключениеВыключениеСклада(on);
    QApplication::processEvents();
}

// The record a window of the mode shows, where it needs one, as its openers give it.
core::OpenRequest RequestFor(const core::ModeDescriptor& d) {
    core::OpenRequest r(d.mode);
    const std::int64_t first = FirstRow(d.table, d.keyField);
    switch (d.mode) {
    case core::WindowMode::CardEditor:
        r.CurrentCardId = FirstRow(QStringLiteral("card_recipes"), QStringLiteral("id"));
        r.RecordId = 0;
        break;
    case core::WindowMode::ProductCard:
        r.CurrentProductId = FirstRow(QStringLiteral("products"), QStringLiteral("id"));
        r.RecordId = r.CurrentProductId;
        break;
    case core::WindowMode::RequirementEditor: {
        const std::int64_t dayMenu = FirstRow(QStringLiteral("day_menu"), QStringLiteral("id"));
        r.RequirementDayMenuId = dayMenu;
        r.RequirementWindowMode = 50;
        r.WorkingRequirementId =
            menureq::BuildRequirementFromDayMenu(*core::CurrentDatabase(), dayMenu);
        break;
    }
    case core::WindowMode::DayMenuExpense:
        r.RecordId = r.DocumentId = FirstRow(QStringLiteral("day_menu"), QStringLiteral("id"));
        break;
    default:
        r.RecordId = 0;
        break;
    }
    (void)first;
    return r;
}

// The editors of a list: "add", then "edit" on its first row, each checked and closed.
void OpenEditorsOf(QWidget* list, const QString& label) {
    for (const char* key : {"keyAdd", "keyEdit"}) {
        QAction* action = list->findChild<QAction*>(QString::fromLatin1(key));
        if (!Reachable(action))
            continue;
        if (auto* rows = list->findChild<QTreeView*>(QStringLiteral("Спр"));
            rows && rows->model() && rows->model()->rowCount() > 0) {
            rows->setCurrentIndex(rows->model()->index(0, 1));
        }
        std::cout << "  editor: " << label.toStdString() << ' ' << key << std::endl;
        action->trigger();
        QApplication::processEvents();
    }
}

// The close a window manager asks of a window: to its native window, as from outside.
void CloseAsTheWindowManagerDoes(QWidget* window) {
    if (!window || !window->windowHandle())
        return;
    QCloseEvent close;
    QApplication::sendEvent(window->windowHandle(), &close);
}

QWidget* NewestChild() {
    QMdiSubWindow* sub = Main().mdiArea()->currentSubWindow();
    return sub ? sub->widget() : nullptr;
}

} // namespace

class ProgramWalk : public ::testing::Test {
public:
    static void SetUpTestSuite() {
        program = new Program;
        // Nothing leaves the machine, and no other program starts.
        for (const char* key :
             {"remoteToolAddress", "remoteToolPage", "remoteInstructionPage", "siteAddress"})
            settings::SaveSetting(settings::SectionSettings, QString::fromLatin1(key),
                                  QStringLiteral("https://127.0.0.1:9/walk"));
        office::setDocumentOpener([](const QString&) {
            ++handedToTheDesktop;
            return true;
        });
        core::SetDesktopOpener([](const QUrl&) {
            ++handedToTheDesktop;
            return true;
        });
        auto prompt = std::make_unique<WalkPrompt>();
        program->prompt = prompt.get();
        prompt::install(std::move(prompt));
        program->walker = std::make_unique<Walker>(program->prompt);
        // The first fill asks its questions once: the answers a new kitchen gives.
        program->walker->setDialogHandler([](QWidget* dialog) {
            if (dialog->objectName() != QLatin1String("frmSpros"))
                return false;
            program->walker->check(dialog, QStringLiteral("first start"));
            if (auto* ok = dialog->findChild<QAbstractButton*>(QStringLiteral("Command1")))
                ok->click();
            return true;
        });
        program->walker->run(QStringLiteral("start"), [] {
            program->started = mainwindow::StartProgram(
                {QStringLiteral("snedara"), QStringLiteral("--data-dir"), program->folder.path()});
        });
        program->walker->setDialogHandler(nullptr);
        if (program->started.mainWindow)
            program->walker->attach(program->started.mainWindow,
                                    program->started.mainWindow->mdiArea());
    }
    static void TearDownTestSuite() {
        if (program->started.mainWindow)
            program->started.mainWindow->close();
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        program->walker.reset();
        core::CloseDatabase();
        delete program;
        program = nullptr;
    }

protected:
    void SetUp() override {
        ASSERT_TRUE(program->started.mainWindow) << "the program did not start";
    }
};

TEST_F(ProgramWalk, StartsOnTheExampleKitchen) {
    EXPECT_EQ(program->started.result, core::StartupResult::MainWindowShown);
    FailOnFaults(QStringLiteral("start"));
}

TEST_F(ProgramWalk, EveryMenuItemAndToolbarButtonWithStockKeepingOn) {
    SwitchStock(true);
    WalkCommands(QStringLiteral("stock on:"));
    FailOnFaults(QStringLiteral("menus, stock on"));
}

TEST_F(ProgramWalk, EveryMenuItemAndToolbarButtonWithStockKeepingOff) {
    SwitchStock(false);
    WalkCommands(QStringLiteral("stock off:"));
    SwitchStock(true);
    FailOnFaults(QStringLiteral("menus, stock off"));
}

TEST_F(ProgramWalk, EveryWindowModeThroughTheDispatcherWithTheEditorsOfItsList) {
    core::globals().PlanMenuTypeId = FirstRow(QStringLiteral("type_menu"), QStringLiteral("id"));
    for (const core::ModeDescriptor& d : core::AllModeDescriptors()) {
        const QString label = QStringLiteral("mode ") + QString::number(core::ModeNumber(d.mode));
        program->walker->run(label, [&d, &label] {
            const core::OpenRequest request = RequestFor(d);
            core::OpenWindowByMode(request);
            QApplication::processEvents();
            QWidget* window = NewestChild();
            if (window && core::TaggedMode(window) == core::ModeNumber(d.mode))
                OpenEditorsOf(window, label);
        });
        ASSERT_TRUE(program->started.mainWindow) << label.toStdString();
    }
    FailOnFaults(QStringLiteral("window modes"));
}

// Every window the frame shows, opened while another child is maximised: it opens maximised
// and filling the frame, and restoring it gives its own size.
TEST_F(ProgramWalk, EveryWindowOpensMaximisedOverAMaximisedChild) {
    core::globals().PlanMenuTypeId = FirstRow(QStringLiteral("type_menu"), QStringLiteral("id"));
    core::OpenWindowByMode(core::OpenRequest(core::WindowMode::Units));
    QApplication::processEvents();
    QPointer<QMdiSubWindow> base = Main().mdiArea()->currentSubWindow();
    ASSERT_TRUE(base);
    program->walker->setMaximisedFrame(true);
    for (const core::ModeDescriptor& d : core::AllModeDescriptors()) {
        if (d.showing != core::Showing::Modeless || d.mode == core::WindowMode::Units)
            continue;
        ASSERT_TRUE(base);
        Main().mdiArea()->setActiveSubWindow(base);
        base->showMaximized();
        QApplication::processEvents();
        const QString label =
            QStringLiteral("maximised frame, mode ") + QString::number(core::ModeNumber(d.mode));
        program->walker->run(label, [&d] {
            core::OpenWindowByMode(RequestFor(d));
            QApplication::processEvents();
        });
    }
    program->walker->setMaximisedFrame(false);
    if (base)
        core::UnloadWindow(base->widget());
    QApplication::processEvents();
    FailOnFaults(QStringLiteral("maximised frame"));
}

namespace {

// Brings a window to the front through the "Окно" menu, as a person chooses it there.
void ChooseInWindowMenu(const QString& caption) {
    auto* menu = Main().findChild<QMenu*>(QStringLiteral("mnuWindow"));
    ASSERT_NE(menu, nullptr);
    emit menu->aboutToShow();
    for (QAction* action : menu->actions())
        if (action->text().endsWith(QLatin1Char(' ') + caption)) {
            action->trigger();
            QApplication::processEvents();
            return;
        }
    FAIL() << "no window " << caption.toStdString() << " in the window menu";
}

} // namespace

// The window a person works in stays in front: "Действия" stays in the menu bar whichever
// reference book the "Окно" menu brings forward, and a receipt approved from its journal, the
// batch questions answered "Да", leaves that journal in front, though another reference book
// was opened before it.
TEST_F(ProgramWalk, TheWindowWorkedInStaysInFront) {
    WalkPrompt& prompt = *program->prompt;
    for (const char* words : {"Выполнить приход?", "партионный учет", "будут заполнены заново"})
        prompt.answer(QString::fromUtf8(words), prompt::Answer::Yes);
    program->walker->setDialogHandler([](QWidget* dialog) {
        auto* ok = dialog->objectName() == QLatin1String("frmPFSch")
                       ? dialog->findChild<QPushButton*>(QStringLiteral("OKButton"))
                       : nullptr;
        if (ok)
            ok->click();
        return ok != nullptr;
    });
    program->walker->run(QStringLiteral("the window worked in stays in front"), [] {
        const QString eaters = QStringLiteral("Типы довольствующихся");
        const QString receipts = QStringLiteral("Приход");
        core::OpenWindowByMode(core::OpenRequest(core::WindowMode::EaterTypes));
        core::OpenWindowByMode(core::OpenRequest(core::WindowMode::Receipts));
        QApplication::processEvents();
        QWidget* journal = NewestChild();
        ASSERT_NE(journal, nullptr);
        ASSERT_EQ(journal->windowTitle(), receipts);
        for (const QString& caption : {eaters, receipts, eaters, receipts}) {
            ChooseInWindowMenu(caption);
            EXPECT_EQ(NewestChild()->windowTitle(), caption);
            EXPECT_TRUE(core::IsMainItemVisible(QStringLiteral("mnuDeySpr")))
                << caption.toStdString();
        }
        auto* rows = journal->findChild<QTreeView*>(QStringLiteral("Спр"));
        QAction* edit = journal->findChild<QAction*>(QStringLiteral("keyEdit"));
        ASSERT_TRUE(rows && rows->model() && rows->model()->rowCount() > 0 && edit);
        rows->setCurrentIndex(rows->model()->index(0, 1));
        edit->trigger();
        QApplication::processEvents();
        EXPECT_EQ(NewestChild(), journal);
        EXPECT_TRUE(core::IsMainItemVisible(QStringLiteral("mnuDeySpr")));
    });
    program->walker->setDialogHandler(nullptr);
    prompt.clearRules();
    FailOnFaults(QStringLiteral("the window worked in"));
}

// The analyses' own OK closes the window, sub-window and all.
TEST_F(ProgramWalk, TheAnalysesCloseWithTheirOwnOk) {
    core::globals().PlanMenuTypeId = FirstRow(QStringLiteral("type_menu"), QStringLiteral("id"));
    for (const core::WindowMode mode :
         {core::WindowMode::NormsAnalysis, core::WindowMode::DistributionAnalysis,
          core::WindowMode::DishRepeatsAnalysis, core::WindowMode::ProductsInDishesAnalysis}) {
        program->walker->run(
            QStringLiteral("analysis OK, mode ") + QString::number(core::ModeNumber(mode)), [mode] {
                core::OpenWindowByMode(core::OpenRequest(mode));
                QApplication::processEvents();
                QWidget* analysis = NewestChild();
                ASSERT_NE(analysis, nullptr);
                auto* ok = analysis->findChild<QAbstractButton*>(QStringLiteral("Ok"));
                ASSERT_NE(ok, nullptr);
                ok->click();
            });
    }
    FailOnFaults(QStringLiteral("analysis OK"));
}

TEST_F(ProgramWalk, EveryModeOfTheParameterDialogThatACommandUses) {
    // The list each chooser shows, as its command fills it.
    const std::vector<std::pair<int, int>> modes = {
        {1, 19},  {2, 19},  {3, -1},  {4, 19}, {6, 19},  {7, 20}, {10, -1}, {12, 26},
        {13, -1}, {14, 26}, {15, 26}, {16, 0}, {17, -1}, {5, -1}, {0, -1}};
    for (const auto& [mode, list] : modes) {
        program->walker->run(QStringLiteral("parameter dialog ") + QString::number(mode),
                             [mode = mode, list = list] {
                                 auto* dialog = new core::FrmInput(mode, &Main());
                                 if (list >= 0) {
                                     core::FillList(dialog->Cm1, list);
                                     core::FillList(dialog->Cmb1, list);
                                     core::FillList(dialog->Combo1, list);
                                 }
                                 dialog->exec();
                                 delete dialog;
                             });
    }
    FailOnFaults(QStringLiteral("parameter dialog"));
}

// A card without ingredients, its composition weight changed and saved, then closed with Esc
// and with its "Отмена": the question about the ingredients keeps it open on No and closes it
// on Yes, and nothing of the window outlives its question.
TEST_F(ProgramWalk, TheCardEditorClosesUnderItsQuestionsWithoutHarm) {
    // A copy of the kitchen's first card, without its lines.
    db::Database& database = *core::CurrentDatabase();
    database.executeScript(QStringLiteral(
        "CREATE TEMP TABLE walk_card AS SELECT * FROM card_recipes WHERE id=(SELECT min(id) "
        "FROM card_recipes); UPDATE walk_card SET id=NULL, cname='Кисель', number='901'; "
        "INSERT INTO card_recipes SELECT * FROM walk_card; DROP TABLE walk_card;"));
    const std::int64_t card =
        database.scalar(QStringLiteral("SELECT max(id) AS id FROM card_recipes")).toInt64();
    for (const char* closing : {"Esc", "Отмена"}) {
        int questions = 0;
        program->walker->setDialogHandler([closing, &questions](QWidget* dialog) {
            if (dialog->objectName() != QLatin1String("FrmSprav2"))
                return false;
            program->walker->check(dialog, QStringLiteral("card editor"));
            // Typed as a person types it, then the button clicked, which takes the focus.
            auto* weight = dialog->findChild<QLineEdit*>(QStringLiteral("Text4"));
            QApplication::setActiveWindow(dialog);
            weight->setFocus();
            weight->selectAll();
            QTest::keyClicks(weight, QStringLiteral("250"));
            QTest::mouseClick(dialog->findChild<QAbstractButton*>(QStringLiteral("Ok")),
                              Qt::LeftButton);
            const QString ingredients =
                QStringLiteral("Вы не внесли данные об ингредиентах. Закрыть окно?");
            // No keeps the card open, Yes closes it.
            for (const prompt::Answer answer : {prompt::Answer::No, prompt::Answer::Yes}) {
                program->prompt->answer(ingredients, answer);
                QPointer<QWidget> cardWindow(dialog);
                if (QLatin1String(closing) == QLatin1String("Esc"))
                    QTest::keyClick(dialog->focusWidget() ? dialog->focusWidget() : dialog,
                                    Qt::Key_Escape);
                else
                    QTest::mouseClick(dialog->findChild<QAbstractButton*>(QStringLiteral("Cancel")),
                                      Qt::LeftButton);
                program->prompt->clearRules();
                questions += program->prompt->takeTexts().count(ingredients);
                if (answer == prompt::Answer::No) {
                    EXPECT_TRUE(cardWindow && cardWindow->isVisible()) << closing;
                }
                if (!cardWindow)
                    break;
            }
            return true;
        });
        program->walker->run(
            QStringLiteral("card editor closed with ") + QString::fromUtf8(closing), [card] {
                core::OpenRequest request(core::WindowMode::CardEditor);
                request.CurrentCardId = card;
                core::OpenWindowByMode(request);
            });
        program->walker->setDialogHandler(nullptr);
        EXPECT_EQ(questions, 2) << closing;
    }
    FailOnFaults(QStringLiteral("card editor"));
}

// Esc closes the card editor wherever the focus is: in its lists too, where the focus stands
// after a row editor, a deletion or the warning of a loop of nested cards.
TEST_F(ProgramWalk, TheCardEditorClosesWithEscFromItsLists) {
    const std::int64_t card = FirstRow(QStringLiteral("card_recipes"), QStringLiteral("id"));
    for (const char* listName : {"Спр2", "Спр3"}) {
        bool closed = false;
        program->walker->setDialogHandler([listName, &closed](QWidget* dialog) {
            if (dialog->objectName() != QLatin1String("FrmSprav2"))
                return false;
            QPointer<QWidget> editor(dialog);
            auto* list = dialog->findChild<QTreeView*>(QString::fromUtf8(listName));
            QApplication::setActiveWindow(dialog);
            list->setFocus();
            QTest::keyClick(list, Qt::Key_Escape);
            closed = !editor || !editor->isVisible();
            if (editor && editor->isVisible())
                static_cast<QDialog*>(dialog)->reject();
            return true;
        });
        program->walker->run(QStringLiteral("card editor, Esc in ") + QString::fromUtf8(listName),
                             [card] {
                                 core::OpenRequest request(core::WindowMode::CardEditor);
                                 request.CurrentCardId = card;
                                 core::OpenWindowByMode(request);
                             });
        program->walker->setDialogHandler(nullptr);
        EXPECT_TRUE(closed) << listName;
    }
    FailOnFaults(QStringLiteral("card editor, Esc"));
}

// The tablet's "add a dish" with the dish its meal already holds on that day: the picker
// refuses it in the words of a plan-menu kept by meals.
TEST_F(ProgramWalk, TheDishPickerRefusesADishItsMealHoldsNamingTheMeal) {
    QString dish;
    QString meal;
    program->walker->setDialogHandler([&dish, &meal](QWidget* dialog) {
        if (dialog->objectName() != QLatin1String("frmSD1Map"))
            return false;
        program->walker->check(dialog, QStringLiteral("dish picker"));
        const core::Globals& g = core::globals();
        const auto row = core::CurrentDatabase()->queryFirst(
            QStringLiteral("SELECT c.cname AS cname, e.ename AS ename FROM plan_menu AS p, "
                           "card_recipes AS c, eating AS e WHERE p.id_card_recipes=c.id AND "
                           "p.id_eating=e.id AND p.id_day=? AND p.id_eating=? ORDER BY p.id"),
            {db::Value(g.PlanDayId), db::Value(g.PlanMealId)});
        if (row) {
            dish = row->at(0).toString();
            meal = row->at(1).toString();
            dialog->findChild<QLineEdit*>(QStringLiteral("Txt"))->setText(dish);
            dialog->findChild<QAbstractButton*>(QStringLiteral("Cmd1"))->click();
            dialog->findChild<QAbstractButton*>(QStringLiteral("Ok"))->click();
        }
        if (dialog->isVisible())
            static_cast<QDialog*>(dialog)->reject();
        return true;
    });
    program->walker->run(QStringLiteral("dish picker"), [] {
        core::OpenWindowByMode(core::OpenRequest(core::WindowMode::PlanMenu));
        QApplication::processEvents();
        QWidget* plan = NewestChild();
        ASSERT_NE(plan, nullptr);
        plan->findChild<QAction*>(QStringLiteral("keyAdd"))->trigger();
    });
    program->walker->setDialogHandler(nullptr);
    ASSERT_FALSE(dish.isEmpty()) << "the tablet's first cell holds no dish";
    EXPECT_TRUE(program->prompt->takeTexts().contains(
        QStringLiteral("Выполнение операции невозможно. Блюдо \"") + dish +
        QStringLiteral("\" для ") + meal + QStringLiteral("а в дне \"День 1\" уже добавлено.")));
    FailOnFaults(QStringLiteral("dish picker"));
}

// The last step: two menu-requirement editors open side by side; the window manager closes the
// main window while one of them asks whether to save, and again while the question waits; the
// program ends cleanly.
TEST_F(ProgramWalk, ClosingTheMainWindowUnderAQuestionEndsCleanly) {
    const core::ModeDescriptor& d = core::Describe(core::WindowMode::RequirementEditor);
    for (int i = 0; i < 2; ++i) {
        core::OpenWindowByMode(RequestFor(d));
        QApplication::processEvents();
    }
    int editors = 0;
    for (QMdiSubWindow* sub : Main().mdiArea()->subWindowList())
        if (sub->widget() && sub->widget()->objectName() == QLatin1String("frmHPos")) {
            ++editors;
            program->walker->check(sub->widget(), QStringLiteral("document left open"));
        }
    EXPECT_EQ(editors, 2) << "a second menu-requirement opens beside the first";
    QPointer<mainwindow::frmMain> main = program->started.mainWindow;
    program->prompt->takeTexts();
    program->prompt->whileAsking = [main] { CloseAsTheWindowManagerDoes(main); };
    CloseAsTheWindowManagerDoes(main);
    for (int i = 0; i < 5; ++i) {
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    const QStringList asked = program->prompt->takeTexts();
    EXPECT_TRUE(std::any_of(asked.begin(), asked.end(), [](const QString& t) {
        return t.startsWith(QStringLiteral("Были внесены изменения"));
    })) << asked.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(main.isNull()) << "the main window is still open";
    EXPECT_TRUE(core::LoadedWindows().isEmpty());
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_FALSE(w->isVisible()) << w->objectName().toStdString() << " is still on the screen";
    FailOnFaults(QStringLiteral("closing"));
}
