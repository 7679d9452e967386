/*
 * Exercises frmMain on the MainWindowTest fixture: which window each menu item opens, the menu
 * tree's captions, shortcuts and load states, the reduced menus without a database, the stock
 * switch, the order in which closed windows give up the front, how generic commands reach the
 * active child, and the toolbars. Further tests cover unavailable commands, find, planned days,
 * error reporting, window placement, icons, opening the database folder, the updater and settings
 * window, and unload. Each test calls load() and then acts through QAction::trigger or main->Click
 * by object name. It then checks the globals, the active MDI child, the scripted prompts, the
 * status text and the action log.
 */
#include "mainfixture.h"

#include "mainwindow/frmmain.h"
#include "mainwindow/menutree.h"
#include "mainwindow/programicons.h"
#include "mainwindow/windows.h"

#include "core/actionlog.h"
#include "core/dbhelpers.h"
#include "core/desktopopener.h"
#include "core/findinreference.h"
#include "core/globals.h"
#include "core/listview.h"
#include "core/placeholderwindow.h"
#include "core/windowregistry.h"
#include "db/database.h"
#include "prompt/scriptedprompt.h"
#include "refbooks/frmsprav.h"
#include "settings/appsettings.h"
#include "settings/datafolder.h"
#include "support/frmparameters.h"
#include "support/protectedpassword.h"
#include "support/tempdatafolder.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Each item name is paired with the WindowMode it must set. The active child must be tagged with
// the same mode and named frmPM for mode 6 or frmSprav for any other.
TEST_F(MainWindowTest, EveryModeItemOpensItsModeOnce) {
    load();
    const std::pair<const char*, int> items[] = {
        {"mnuSprUsers", 36},  {"mnuCards1", 2},       {"mnuCards2", 32},   {"mnuOutput", 5},
        {"mnuRecipes", 4},    {"mnuDiet", 43},        {"mnuTMeal", 0},     {"mnuCType", 1},
        {"mnuReceptur", 43},  {"mnuProducts1", 12},   {"mnuVitaKol", 14},  {"mnuReplace", 15},
        {"mnuSSezon", 57},    {"mnuPGroup", 10},      {"mnuEdIzmer", 30},  {"mnuVitamin", 13},
        {"mnuEating", 7},     {"mnuTEating", 3},      {"mnuFPLS", 52},     {"mnuNorms", 8},
        {"mnuFnorms", 38},    {"mnuObjem", 55},       {"mnuRaspred", 59},  {"mnuVal", 42},
        {"mnuVidZhir", 62},   {"mnuTipZhar", 63},     {"mnuPlan", 6},      {"mnuDayMenu", 11},
        {"mnuM", 44},         {"mnuTypeMenu", 35},    {"mnuStorage1", 37}, {"mnuOstatok", 19},
        {"mnuReceip", 24},    {"mnuExpense", 22},     {"mnuSpisanie", 25}, {"mnuOrder", 28},
        {"mnuSupplier1", 29}, {"mnuUchetZhirov", 68}, {"mnuRVitamin", 16}, {"mnuRoom", 64},
        {"mnuOborud", 66},    {"mnuKeyVitHassp", 16},
    };
    for (const auto& [name, mode] : items) {
        SCOPED_TRACE(name);
        QAction* a = item(name);
        ASSERT_NE(a, nullptr);
        // Visible, enabled items are clicked; the others are run by name, as other windows do.
        if (a->isEnabled())
            a->trigger();
        else
            main->Click(QString::fromLatin1(name));
        EXPECT_EQ(core::globals().WindowMode, mode);
        QWidget* child = activeChild();
        ASSERT_NE(child, nullptr);
        EXPECT_EQ(core::TaggedMode(child), mode);
        EXPECT_EQ(child->objectName(), mode == 6 ? "frmPM" : "frmSprav");
        // The window logs its opening (the bare test file's missing books may add lines
        // of their own after it).
        EXPECT_TRUE(logLines().contains(
            QStringLiteral("Открытие окна ") +
            core::globals().Modes.PluralCaptions[static_cast<std::size_t>(mode)] +
            QStringLiteral(" (%1)").arg(mode)));
    }
    // Items that share a mode share its window.
    EXPECT_EQ(children().size(), static_cast<int>(std::size(items)) - 2);
}

// The second press on the products item must bring back the same widget rather than a third child.
// A list opened this way also enables both find commands.
TEST_F(MainWindowTest, OpeningTheSameModeTwiceReactivatesTheFirstWindow) {
    load();
    item("mnuProducts1")->trigger();
    QWidget* products = activeChild();
    item("mnuEdIzmer")->trigger();
    ASSERT_NE(activeChild(), products);
    item("mnuProducts1")->trigger();
    EXPECT_EQ(activeChild(), products);
    EXPECT_EQ(children().size(), 2);
    // A list window opened through the dispatcher makes find available.
    EXPECT_TRUE(item("mnuPoisk")->isEnabled());
    EXPECT_TRUE(item("mnuPoiskd")->isEnabled());
}

// Captions are compared as UTF-8 with their & mnemonics, and shortcuts are parsed from portable
// text. Some captions are checked with a trailing blank kept as is.
TEST_F(MainWindowTest, MenuTreeCarriesItsCaptionsShortcutsAndLoadStates) {
    load();
    const std::tuple<const char*, const char*, const char*> shortcuts[] = {
        {"mnuFileCr", "&Создать базу данных...", "Ctrl+N"},
        {"mnuFileOpen", "&Открыть базу данных...", "Ctrl+O"},
        {"mnuFilePrint", "&Печать...", "Ctrl+P"},
        {"mnuEditCut", "&Вырезать", "Ctrl+X"},
        {"mnuEditCopy", "&Копировать", "Ctrl+C"},
        {"mnuEditPaste", "Вст&авить", "Ctrl+V"},
        {"mnuPoisk", "Найти...", "Ctrl+F"},
        {"mnuPoiskd", "Найти далее...", "F3"},
        {"mnuViewRefresh", "&Обновить", "F5"},
        {"mnuHelpManual", "&Руководство пользователя", "F1"},
        {"mnuBrowser", "Ваш помощник", "Ctrl+F1"},
    };
    for (const auto& [name, caption, key] : shortcuts) {
        SCOPED_TRACE(name);
        EXPECT_EQ(item(name)->text(), QString::fromUtf8(caption));
        EXPECT_EQ(item(name)->shortcut(), QKeySequence(QString::fromLatin1(key)));
    }
    EXPECT_EQ(item("mnuGen")->text(), QStringLiteral("Общие "));
    EXPECT_EQ(item("mnuAnDD")->text(),
              QStringLiteral("Анализ отклонения фактической себестоимости человекодня от плана"));
    EXPECT_EQ(item("mnuOtchDetodni")->text(), QStringLiteral("Отчет по человекодням"));
    // Hidden by the load, by design, or for want of the assistant page.
    for (const char* name :
         {"mnuImpSbor", "mnuNewSanPiN", "mnuKeyOsmotrHassp", "mnuToolsLock", "mnuSprUsers",
          "mnuExportXML", "mnuDiet", "mnuUchetZhirov", "mnuVidZhir", "mnuTipZhar", "mnuEditCut",
          "mnuViewOptions", "mnuDeySpr", "keyAct", "mnuOtdelenia", "mnuBrowser", "keyStart"})
        EXPECT_FALSE(item(name)->isVisible()) << name;
    EXPECT_FALSE(item("mnuPoisk")->isEnabled());
    EXPECT_FALSE(item("mnuCutPM")->isEnabled());
    EXPECT_TRUE(item("mnuObjem")->isVisible());
    // First start: the three bars are checked and the status bar is shown with "Готово".
    for (const char* name : {"mnuViewToolbar", "mnuOper", "mnuViewStatusBar"})
        EXPECT_TRUE(item(name)->isChecked()) << name;
    EXPECT_TRUE(main->statusBar()->isVisible());
    EXPECT_EQ(main->statusText(), QStringLiteral("Готово"));
    // The food-norm items follow INF.norms.
    EXPECT_TRUE(item("mnuNorms")->isEnabled());
    EXPECT_TRUE(item("keyVed")->isEnabled());
}

// The load makes four folders under the data folder, titles the window and logs its opening as the
// last line.
TEST_F(MainWindowTest, LoadMakesTheFoldersAndLogsTheOpening) {
    load();
    for (const char* name : {"Архив", "Документы", "Импорт", "Экспорт"})
        EXPECT_TRUE(QDir(settings::dataPath(QString::fromUtf8(name))).exists()) << name;
    EXPECT_EQ(logLines().last(), QStringLiteral("Открыто главное окно"));
    EXPECT_EQ(main->windowTitle(), QStringLiteral("Снедара"));
    EXPECT_TRUE(core::globals().MainWindowLoaded);
}

// The database is closed before load and Tool0 is stored as "False". Only the file, service, help
// and HACCP menus remain, and HACCP is shown but disabled. Of the main toolbar only four buttons
// stay enabled.
TEST_F(MainWindowTest, WithoutADatabaseOnlyTheFileServiceHelpAndHaccpMenusRemain) {
    core::CloseDatabase();
    core::globals().DatabaseOpen = false;
    settings::SaveSetting(settings::SectionSettings, QStringLiteral("Tool0"),
                          QStringLiteral("False"));
    load();
    for (const char* name : {"mnuEdit", "mnuView", "mnuSpravohnik", "mnuStorage", "mnuReports",
                             "mnuMenu", "mnuWindow", "mnuFilePrint"})
        EXPECT_FALSE(item(name)->isVisible()) << name;
    EXPECT_TRUE(item("keyHASSP")->isVisible());
    EXPECT_FALSE(item("keyHASSP")->isEnabled());
    EXPECT_FALSE(item("mnuFileClose")->isEnabled());
    EXPECT_FALSE(main->Toolbar11()->isVisible());
    for (QAction* a : main->tbToolBar()->actions()) {
        if (a->isSeparator())
            continue;
        const bool keep =
            QStringList{"keyNew", "Open", "keyHelp", "keyMailTP"}.contains(a->objectName());
        EXPECT_EQ(a->isEnabled(), keep) << a->objectName().toStdString();
    }
    // The toolbar keeps its design visibility, though its item is unchecked.
    EXPECT_FALSE(item("mnuViewToolbar")->isChecked());
    EXPECT_TRUE(main->tbToolBar()->isVisible());
}

// Two children and a placeholder named frmBrowser are open. Turning stock off hides its items and
// the operations toolbar and closes every child but the one named frmBrowser.
TEST_F(MainWindowTest, StockSwitchHidesItsItemsAndClosesTheChildren) {
    load();
    EXPECT_TRUE(main->Toolbar11()->isVisible());
    item("mnuProducts1")->trigger();
    item("mnuReceip")->trigger();
    auto* browser = new core::PlaceholderWindow({}, QStringLiteral("Ваш Помощник"), {});
    browser->setObjectName(QStringLiteral("frmBrowser"));
    // Registered and shown modeless so it becomes an MDI child like the others.
    core::AddLoadedWindow(browser);
    core::ShowModeless(browser);

    main->ВключениеВыключениеСклада(false);
    // Lets the closes finish before the children are listed.
    QApplication::processEvents();
    for (const char* name : {"mnuStorage", "mnuVed", "mnuOper", "mnuAvtPrich", "mnuAnDD",
                             "mnuTools1", "mnuObr22", "keyBr"})
        EXPECT_FALSE(item(name)->isVisible()) << name;
    EXPECT_FALSE(main->Toolbar11()->isVisible());
    EXPECT_TRUE(main->tbToolBar()->isVisible());
    EXPECT_EQ(children(), QList<QWidget*>{browser});

    // With mnuOper unchecked, turning stock back on restores the items but not the operations
    // toolbar. Clicking mnuOper then shows it.
    item("mnuOper")->setChecked(false);
    main->ВключениеВыключениеСклада(true);
    EXPECT_TRUE(item("mnuStorage")->isVisible());
    EXPECT_TRUE(item("keyBr")->isVisible());
    EXPECT_FALSE(main->Toolbar11()->isVisible());
    main->Click(QStringLiteral("mnuOper"));
    EXPECT_TRUE(main->Toolbar11()->isVisible());
}

// A window closed gives the front to the one used before it, whatever the order they opened in.
TEST_F(MainWindowTest, ClosingAWindowBringsBackTheOneUsedBeforeIt) {
    load();
    auto open = [](const char* caption) {
        auto* w = new core::PlaceholderWindow({}, QString::fromUtf8(caption), {});
        core::AddLoadedWindow(w);
        core::ShowModeless(w);
        core::GiveFocus(w);
        QApplication::processEvents();
        return w;
    };
    auto front = [this] {
        QMdiSubWindow* sub = main->mdiArea()->activeSubWindow();
        return sub && sub->widget() ? sub->widget()->windowTitle() : QString();
    };
    auto closeActive = [this] {
        item("mnuFileClose")->trigger();
        QApplication::processEvents();
        QApplication::processEvents();
    };
    QWidget* assistant = open("Ваш Помощник");
    QWidget* expense = open("Расход");
    QWidget* plan = open("План-меню");
    core::GiveFocus(expense);
    QApplication::processEvents();
    open("Валюты");
    closeActive();
    EXPECT_EQ(front(), QStringLiteral("Расход"));

    core::GiveFocus(plan);
    QApplication::processEvents();
    open("Анализ меню");
    closeActive();
    EXPECT_EQ(front(), QStringLiteral("План-меню"));
    closeActive();
    EXPECT_EQ(front(), QStringLiteral("Расход"));
    closeActive();
    EXPECT_EQ(front(), QStringLiteral("Ваш Помощник"));
    EXPECT_EQ(children(), QList<QWidget*>{assistant});
}

// With no child these three commands must simply do nothing.
TEST_F(MainWindowTest, GenericCommandsReachTheActiveChildOnly) {
    load();
    // With no child window nothing happens.
    item("mnuFilePrint")->trigger();
    item("mnuViewRefresh")->trigger();
    item("mnuDS1")->trigger();

    item("mnuProducts1")->trigger();
    auto* list = dynamic_cast<refbooks::frmSprav*>(activeChild());
    ASSERT_NE(list, nullptr);
    QStringList received;
    QObject::connect(list, &refbooks::frmSprav::commandRun,
                     [&received](const QString& c) { received << c; });
    item("mnuFilePrint")->trigger();
    item("mnuViewRefresh")->trigger();
    // Ten commands yield six strings. Print gives bPrint_Click twice, once from the menu and once
    // from the toolbar, and four of the DS items send their command with the book's suffix.
    // Refresh, one DS item, cut and paste send nothing.
    for (const char* name :
         {"mnuDS0", "mnuDS1", "mnuDS2", "mnuDS3", "mnuDS4", "mnuCutPM", "mnuPastePM"})
        main->Click(QString::fromLatin1(name));
    main->tbToolBar()->findChild<QAction*>(QStringLiteral("Print"))->trigger();
    // The reference book has no cut and paste buttons: those two are lost; with no line
    // chosen there is nothing to open.
    EXPECT_EQ(received,
              (QStringList{"bPrint_Click", "AddRecord", "EditRecordChecks Спр",
                           "CopyRecordChecks Спр", "DeleteSelectedRows Спр", "bPrint_Click"}));
}

// Only the first three characters are selected, yet cut takes the whole text and empties the
// field. Paste then puts it all back.
TEST_F(MainWindowTest, ClipboardCommandsTakeTheFocusedControlsWholeText) {
    load();
    item("mnuProducts1")->trigger();
    QWidget* child = activeChild();
    auto* edit = new QLineEdit(child);
    edit->setText(QStringLiteral("Картофель"));
    edit->setSelection(0, 3);
    edit->show();
    // The main window is made active so the line edit can really take focus; the ASSERT confirms
    // it did.
    QApplication::setActiveWindow(main.get());
    edit->setFocus();
    ASSERT_EQ(child->focusWidget(), edit);
    main->Click(QStringLiteral("mnuEditCut"));
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("Картофель"));
    EXPECT_TRUE(edit->text().isEmpty());
    main->Click(QStringLiteral("mnuEditPaste"));
    EXPECT_EQ(edit->text(), QStringLiteral("Картофель"));
}

// Both main-toolbar buttons log a toolbar line before the window's own line, which is why the
// first check reads the second-to-last line. The separate command and keyVed add two lines and
// open nothing. The operations toolbar's keyPrih logs only the window opening.
TEST_F(MainWindowTest, ToolbarsRunTheirMenuCommandsAndOnlyTheMainOneLogs) {
    load();
    main->tbToolBar()->findChild<QAction*>(QStringLiteral("keyTip"))->trigger();
    EXPECT_EQ(core::TaggedMode(activeChild()), 3);
    const QStringList afterTip = logLines();
    EXPECT_EQ(afterTip.at(afterTip.size() - 2),
              QStringLiteral("Кнопка тулбара Типы довольствующихся"));

    main->findChild<QAction*>(QStringLiteral("keyTex"))->trigger();
    EXPECT_EQ(core::TaggedMode(activeChild()), 32);
    EXPECT_TRUE(logLines().contains(QStringLiteral("Кнопка тулбара Технологические карты")));

    const int lines = static_cast<int>(logLines().size());
    main->findChild<QMenu*>(QStringLiteral("SpravCardsMenu"))
        ->findChild<QAction*>(QStringLiteral("keySep"))
        ->trigger();
    main->tbToolBar()->findChild<QAction*>(QStringLiteral("keyVed"))->trigger();
    EXPECT_EQ(logLines().size(), lines + 2); // two log lines, no window
    EXPECT_EQ(core::TaggedMode(activeChild()), 32);

    main->Toolbar11()->findChild<QAction*>(QStringLiteral("keyPrih"))->trigger();
    EXPECT_EQ(core::TaggedMode(activeChild()), 24);
    EXPECT_EQ(logLines().last(), QStringLiteral("Открытие окна Приход (24)"));
}

// The reports and services this version lacks stay in the menus; choosing one says so in the
// status bar and changes nothing else: no window, no message, no line in the log.
TEST_F(MainWindowTest, CommandsThisVersionLacksSaySoAndChangeNothingElse) {
    // Each command is clicked with the status text cleared first, so the unavailable text must be
    // set anew every time. Together they open nothing, ask nothing and leave the log unchanged.
    load();
    const char* const lacking[] = {
        "mnuFileCr",        "mnuFileOpen",     "mnu1C",
        "mnuFileSaveAs",    "mnuFileSaveTo",   "mnuFileOpenFrom",
        "mnuExportXML",     "mnuImpSbor",      "mnuViewOptions",
        "mnuOtBr",          "mnuOtN1",         "mnuOtN2",
        "mnuVedROKUD1",     "mnuOtN3",         "mnuOtN4",
        "mnuVedNacopOKUD",  "mnuOtJ",          "MnuBookUsch",
        "mnuOtV",           "mnuObrOkud",      "mnuObr",
        "mnuStr1",          "mnuSSS",          "mnuSlVedSkl",
        "mnuCardPost",      "mnuVedPos",       "mnuBrakeragGP",
        "mnuBrakerajProd",  "mnuVed",          "mnuVed1",
        "mnuVedROKUD",      "mnuVed2",         "mnuVed3",
        "mnuVedPOKUD",      "mnuAnDD",         "mnuVedKon",
        "mnuVedKon1",       "mnuSostav",       "mnuSostav1",
        "mnuJur",           "MnuBookUschOtch", "mnuOtchDetodni",
        "mnuObr2",          "mnuObr1",         "mnuObrPos",
        "mnuVedost",        "mnuStr",          "mnuNaklSkl",
        "mnuSlVed",         "mnuInVed",        "mnuKeyBrSkorProd",
        "mnuKeyBrGotHassp", "mnuToolsAcc",     "mnuToolsArh",
        "mnuToolsMail",     "mnuNevDB",        "mnuNewSanPiN",
    };
    const QStringList log = logLines();
    for (const char* name : lacking) {
        SCOPED_TRACE(name);
        main->setStatusText(QString());
        ASSERT_TRUE(main->Click(QString::fromLatin1(name)));
        EXPECT_EQ(main->statusText(), mainwindow::UnavailableCommandText);
    }
    EXPECT_TRUE(children().isEmpty());
    EXPECT_TRUE(prompts->texts().isEmpty());
    EXPECT_EQ(logLines(), log);

    // Their toolbar buttons say the same, and the log names the button pressed.
    const std::pair<const char*, const char*> buttons[] = {
        {"keyNew", "Создать базу данных"},
        {"Open", "Открыть базу данных"},
        {"Save", "Сохранить базу данных как"},
        {"keyBrakeraj", "Бракераж готовой продукции"},
    };
    for (const auto& [key, tooltip] : buttons) {
        SCOPED_TRACE(key);
        main->setStatusText(QString());
        main->tbToolBar()->findChild<QAction*>(QString::fromLatin1(key))->trigger();
        EXPECT_EQ(main->statusText(), mainwindow::UnavailableCommandText);
        EXPECT_EQ(logLines().last(),
                  QStringLiteral("Кнопка тулбара ") + QString::fromUtf8(tooltip));
    }
    main->setStatusText(QString());
    main->Toolbar11()->findChild<QAction*>(QStringLiteral("keyJur"))->trigger();
    EXPECT_EQ(main->statusText(), mainwindow::UnavailableCommandText);
    EXPECT_TRUE(children().isEmpty());

    // A drop-down button with no command of its own opens its menu when pressed.
    for (const auto& [bar, key, popup] :
         {std::tuple{main->tbToolBar(), "keyVed", QToolButton::InstantPopup},
          std::tuple{main->Toolbar11(), "keyNak", QToolButton::InstantPopup},
          std::tuple{main->tbToolBar(), "keyVedKontr", QToolButton::MenuButtonPopup}}) {
        SCOPED_TRACE(key);
        auto* button = qobject_cast<QToolButton*>(
            bar->widgetForAction(bar->findChild<QAction*>(QString::fromLatin1(key))));
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->popupMode(), popup);
        EXPECT_NE(button->defaultAction()->menu<QMenu*>(), nullptr);
    }
}

// With no child, find leaves WindowMode at its reset value of 0. On the products book, "КАРТ" with
// both options unticked selects row 2, "Картофель", in the rows Морковь, Свекла, Картофель, Лук,
// so case is ignored. A second find reuses the dialog with its text.
TEST_F(MainWindowTest, FindOpensTheDialogForTheActiveBookAndFindsRows) {
    load();
    // Nothing open: the frame's caption names no book.
    main->mnuPoisk_Click();
    EXPECT_EQ(core::globals().WindowMode, 0);

    item("mnuProducts1")->trigger();
    auto* products = dynamic_cast<refbooks::frmSprav*>(activeChild());
    ASSERT_NE(products, nullptr);
    products->findSections()->addItem(QStringLiteral("Овощи"));
    products->findList()->listModel()->setColumns({{}, {}});
    for (const char* name : {"Морковь", "Свекла", "Картофель", "Лук"})
        products->findList()->listModel()->appendRow({}, {QString(), QString::fromUtf8(name)});

    main->Click(QStringLiteral("mnuPoisk"));
    // WindowMode shows the find dialog while SearchMode keeps the book being searched.
    EXPECT_EQ(core::globals().WindowMode, 40);
    EXPECT_EQ(core::globals().SearchMode, 12);
    QWidget* dialog = findDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Найти: Продукты"));
    dialog->findChild<QComboBox*>(QStringLiteral("Cm1(0)"))->setEditText(QStringLiteral("КАРТ"));
    // Both options open ticked: a part of a word, in the section shown.
    dialog->findChild<QCheckBox*>(QStringLiteral("Ch1(4)"))->setChecked(false);
    dialog->findChild<QCheckBox*>(QStringLiteral("Ch1(5)"))->setChecked(false);
    dialog->findChild<QPushButton*>(QStringLiteral("Ok"))->click();
    ASSERT_EQ(products->findList()->currentRow(), 2);
    EXPECT_EQ(products->findList()->text(2, 1), QStringLiteral("Картофель"));

    // Find again on the same book shows the same dialog with its entries.
    main->Click(QStringLiteral("mnuPoisk"));
    EXPECT_EQ(findDialog(), dialog);
    EXPECT_EQ(dialog->findChild<QComboBox*>(QStringLiteral("Cm1(0)"))->currentText(),
              QStringLiteral("КАРТ"));

    // A book without searchable fields: nothing happens.
    item("mnuEdIzmer")->trigger();
    // Set by hand so that an unchanged value shows find did not open its dialog here.
    core::globals().WindowMode = 30;
    main->Click(QStringLiteral("mnuPoisk"));
    EXPECT_EQ(core::globals().WindowMode, 30);
}

// Days are asked for only while the days table is empty. An input of 0 answered No creates
// nothing, and a cancelled input does nothing. An input of 5 makes "День 1" through "День 5" on
// the single seeded menu type, id 1, and opens the days list.
TEST_F(MainWindowTest, PlannedDaysAreCreatedWhenNoneExist) {
    load();
    prompts->queueInput(QStringLiteral("0"));
    prompts->queueAnswer(prompt::Answer::No);
    main->mnuDays_Click();
    EXPECT_EQ(core::CountRows(QStringLiteral("select * from days")), 0);
    EXPECT_TRUE(children().isEmpty());
    EXPECT_EQ(prompts->messages().back().text,
              QStringLiteral("Не введено количество дней! Открыть справочник плановых дней?"));
    EXPECT_EQ(prompts->messages().back().icon, prompt::Icon::Warning);

    prompts->queueInputCancel();
    main->mnuDays_Click();
    EXPECT_TRUE(children().isEmpty());

    prompts->queueInput(QStringLiteral("5"));
    main->mnuDays_Click();
    const auto rows = core::CurrentDatabase()->query(
        QStringLiteral("select dname, id_type_menu from days order by id"));
    ASSERT_EQ(rows.size(), 5);
    EXPECT_EQ(rows.at(0).value(QStringLiteral("dname")).toString(), QStringLiteral("День 1"));
    EXPECT_EQ(rows.at(4).value(QStringLiteral("dname")).toString(), QStringLiteral("День 5"));
    EXPECT_EQ(rows.at(0).value(QStringLiteral("id_type_menu")).toInt(), 1);
    EXPECT_EQ(core::TaggedMode(activeChild()), 31);

    // With days present the list opens at once.
    const auto asked = prompts->messages().size();
    main->mnuDays_Click();
    EXPECT_EQ(prompts->messages().size(), asked);
}

// Each modal command is preceded by closeNextModal so it returns. The scripted No answers the
// unsaved-card question asked as the new card closes. The options window shows the seeded
// NewSanpin value 2.
TEST_F(MainWindowTest, CommandsOfLaterWindowsReachTheirClasses) {
    load();
    auto caption = closeNextModal();
    // The new card is closed unsaved.
    prompts->queueAnswer(prompt::Answer::No);
    main->Click(QStringLiteral("mnuNovCard_Click"));
    EXPECT_EQ(*caption, QStringLiteral("Технологическая карта: Новая карта *"));
    EXPECT_EQ(core::globals().WindowMode, 54);

    caption = closeNextModal();
    main->Click(QStringLiteral("mnuUchr"));
    EXPECT_EQ(*caption, QStringLiteral("Организация: "));
    EXPECT_EQ(core::globals().RecordId, 1);

    caption = closeNextModal();
    core::globals().SanpinEdition = 0;
    main->Click(QStringLiteral("mnuToolsOptions"));
    EXPECT_EQ(*caption, QStringLiteral("Параметры"));
    EXPECT_EQ(core::globals().SanpinEdition, 2);

    // An analysis first asks for the plan-menu; with none it warns and opens nothing.
    main->Click(QStringLiteral("mnuPMPovtor"));
    EXPECT_EQ(prompts->texts().last(),
              QStringLiteral("Не заполнен справочник \"Типы меню\". Анализ меню невозможен."));

    main->Click(QStringLiteral("mnuSkladHassp"));
    EXPECT_TRUE(prompts->texts().last().startsWith(
        QStringLiteral("Данный журнал формируется в программе \"Тиволина\". ")));
    EXPECT_EQ(logLines().last(), QStringLiteral("Кнопка журнал температурного режима"));
}

// A command replaced by one that throws db::Error(13, ...) is reported as the code and text. The
// log names the menu item. A std::runtime_error from a window's own button shows code 0 with
// what().
TEST_F(MainWindowTest, AnErrorInACommandOrAWindowsButtonIsReportedAndTheProgramGoesOn) {
    load();
    core::RegisterCommand(QStringLiteral("AnalyzeDishRepeats"),
                          [] { throw db::Error(13, QStringLiteral("Диск переполнен")); });
    item("mnuPMPovtor")->trigger();
    EXPECT_EQ(prompts->texts(),
              QStringList{QStringLiteral("Произошла непредвиденная ошибка. 13 Диск переполнен")});
    EXPECT_EQ(logLines().last(),
              QStringLiteral("Непредвиденная ошибка (mnuPMPovtor): 13 Диск переполнен"));

    // A window's own toolbar button that fails.
    item("mnuProducts1")->trigger();
    auto* list = dynamic_cast<refbooks::frmSprav*>(activeChild());
    ASSERT_NE(list, nullptr);
    QObject::connect(list, &refbooks::frmSprav::commandRun, [](const QString& c) {
        if (c == QStringLiteral("DeleteSelectedRows Спр"))
            throw std::runtime_error("no such row");
    });
    list->toolbar()->findChild<QAction*>(QStringLiteral("keyDel"))->trigger();
    EXPECT_EQ(prompts->texts().last(),
              QStringLiteral("Произошла непредвиденная ошибка. 0 no such row"));

    // The program goes on: the next command opens its window.
    item("mnuEdIzmer")->trigger();
    EXPECT_EQ(core::TaggedMode(activeChild()), 30);
}

// restart closes and destroys the window and loads a new one. Three restarts must give the first
// position and size, with the stored five values unchanged. A position set by the user must come
// back for both pos() and the frame's corner.
TEST_F(MainWindowTest, PlacementComesBackUnchangedOverRestarts) {
    const auto stored = [] {
        QStringList values;
        for (const char* key : {"MainLeft", "MainTop", "MainWidth", "MainHeight", "MainState"})
            values << settings::GetSetting(settings::SectionSettings, QString::fromLatin1(key));
        return values;
    };
    const auto restart = [this] {
        main->close();
        main.reset();
        load();
        QApplication::processEvents();
    };
    load();
    QApplication::processEvents();
    const QPoint firstCorner = main->pos();
    const QSize firstSize = main->size();
    restart();
    const QStringList first = stored();
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(main->pos(), firstCorner);
        EXPECT_EQ(main->size(), firstSize);
        restart();
        EXPECT_EQ(stored(), first);
    }
    // Where the user put it, it comes back.
    main->move(40, 30);
    main->resize(600, 400);
    QApplication::processEvents();
    restart();
    EXPECT_EQ(main->pos(), QPoint(40, 30));
    EXPECT_EQ(main->size(), QSize(600, 400));
    EXPECT_EQ(main->frameGeometry().topLeft(), QPoint(40, 30));
}

// Icons are installed before the load. Entries whose key is an empty string are skipped. Every
// other button's action must carry the theme icon named in its table.
TEST_F(MainWindowTest, ButtonsAndMenuItemsShowIconsThatSayWhatTheyDo) {
    mainwindow::InstallProgramIcons();
    load();
    EXPECT_FALSE(QApplication::windowIcon().isNull());
    EXPECT_FALSE(main->windowIcon().isNull());
    // Every button has the icon of its table, found in the icon theme.
    for (const auto* buttons :
         {&mainwindow::MainToolbarButtons(), &mainwindow::OperationsToolbarButtons()}) {
        for (const mainwindow::ToolButton& b : *buttons) {
            if (!*b.key)
                continue;
            SCOPED_TRACE(b.key);
            const QIcon icon = item(b.key)->icon();
            EXPECT_FALSE(icon.isNull());
            EXPECT_EQ(icon.name(), QString::fromLatin1(b.icon));
        }
    }
    // The commands of the buttons carry the same icon in the menus; find shows a magnifier.
    EXPECT_EQ(item("mnuProducts1")->icon().name(), QStringLiteral("food"));
    EXPECT_EQ(item("mnuNovCard")->icon().name(), QStringLiteral("list-add"));
    EXPECT_EQ(item("mnuPoisk")->icon().name(), QStringLiteral("edit-find"));
    EXPECT_FALSE(item("mnuFileExit")->icon().isNull());
    // A window's own buttons and the menu items that press them show the same icon.
    item("mnuProducts1")->trigger();
    auto* list = dynamic_cast<refbooks::frmSprav*>(activeChild());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->findChild<QAction*>(QStringLiteral("keyDel"))->icon().name(),
              QStringLiteral("edit-delete"));
    EXPECT_EQ(item("mnuDS4")->icon().name(), QStringLiteral("edit-delete"));
}

// The recorder answers as opens says. The folder passed is the temporary folder itself, derived as
// the parent of any file in it. A false answer yields one warning, and the previous opener is put
// back at the end.
TEST_F(MainWindowTest, TheDatabaseFolderIsOpenedThroughTheDesktopOrTheUserIsTold) {
    load();
    QList<QUrl> opened;
    bool opens = true;
    const auto previous = core::SetDesktopOpener([&](const QUrl& url) {
        opened << url;
        return opens;
    });
    main->Click(QStringLiteral("mnuFileOpenR"));
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.front().toLocalFile(),
              QFileInfo(folder.file(QStringLiteral("x"))).absolutePath());
    EXPECT_TRUE(prompts->texts().isEmpty());

    opens = false;
    main->Click(QStringLiteral("mnuFileOpenR"));
    ASSERT_EQ(prompts->messages().size(), 1u);
    EXPECT_TRUE(prompts->texts().front().startsWith(
        QStringLiteral("Не удалось открыть папку с базой данных: ")));
    EXPECT_EQ(prompts->messages().front().icon, prompt::Icon::Warning);
    core::SetDesktopOpener(previous);
}

// The added NAMETABLE row gives the units book, nomTable 30, a searchable field, so the dialog
// opens. The book's list is empty, so the search warns.
TEST_F(MainWindowTest, FindNextOnAnEmptyBookWithoutSectionsSaysSo) {
    load();
    core::CurrentDatabase()->insert(QStringLiteral("NAMETABLE"),
                                    {{QStringLiteral("namePole"), "Наименование"},
                                     {QStringLiteral("nomTable"), 30},
                                     {QStringLiteral("xpole"), 1}});
    item("mnuEdIzmer")->trigger(); // units: a book without sections, its list never filled
    main->Click(QStringLiteral("mnuPoisk"));
    QWidget* dialog = findDialog();
    ASSERT_NE(dialog, nullptr);
    dialog->findChild<QComboBox*>(QStringLiteral("Cm1(0)"))->setEditText(QStringLiteral("кг"));
    dialog->findChild<QPushButton*>(QStringLiteral("Ok"))->click();
    EXPECT_EQ(prompts->texts(), QStringList{QStringLiteral("Справочник пуст! Поиск невозможен.")});
    EXPECT_EQ(prompts->messages().front().icon, prompt::Icon::Warning);
}

// An Update.exe waiting in WinSys replaces the one in the data folder during load, and WinSys is
// removed. A login and an encrypted password are stored before the settings window opens.
TEST_F(MainWindowTest, SettingsUpdaterAndUpdateCheckReachTheMainWindow) {
    // An updater left waiting replaces the old one as the main window loads.
    QDir().mkpath(folder.file(QStringLiteral("WinSys")));
    for (const auto& [name, text] :
         {std::pair{"WinSys/Update.exe", "new"}, {"Update.exe", "old"}}) {
        QFile f(folder.file(QString::fromUtf8(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    load();
    QFile updater(folder.file(QStringLiteral("Update.exe")));
    ASSERT_TRUE(updater.open(QIODevice::ReadOnly));
    EXPECT_EQ(updater.readAll(), QByteArray("new"));
    EXPECT_FALSE(QFileInfo::exists(folder.file(QStringLiteral("WinSys"))));

    // The settings window's OK turns the food norms and the stock functions off.
    settings::SaveSetting(settings::SectionSettings, QStringLiteral("Логин"), QStringLiteral("s"));
    settings::SaveSetting(settings::SectionSettings, QStringLiteral("Пароль"),
                          support::EncryptPassword(QStringLiteral("p")));
    EXPECT_TRUE(item("mnuNorms")->isEnabled());
    EXPECT_TRUE(main->Toolbar11()->isVisible());
    // Runs inside the settings window's loop and unticks the two boxes before pressing OK. That
    // turns off the norm items and the stock toolbar and writes 0 to VestSkl.
    QTimer::singleShot(0, [] {
        if (auto* w = qobject_cast<support::frmParameters*>(QApplication::activeModalWidget())) {
            w->Check2->setChecked(false);
            w->Check3->setChecked(false);
            w->OKButton->click();
        }
    });
    main->Click(QStringLiteral("mnuToolsOptions"));
    EXPECT_FALSE(item("mnuNorms")->isEnabled());
    EXPECT_FALSE(item("keyPl")->isEnabled());
    EXPECT_FALSE(main->Toolbar11()->isVisible());
    EXPECT_EQ(core::CurrentDatabase()->scalar(QStringLiteral("SELECT VestSkl FROM INF")).toInt(),
              0);

    // Without an address of the list of changes the update command says so.
    main->Click(QStringLiteral("mnuObnova"));
    ASSERT_FALSE(prompts->texts().isEmpty());
    EXPECT_TRUE(prompts->texts().last().contains(QStringLiteral("\"Сервер\"")));
}

// Closing stores the status bar as "False", the toolbar as "True", the window state and a width.
// It empties MENUTR_POINT1 and unloads every window. The next load reads StBar back.
TEST_F(MainWindowTest, UnloadStoresTheSettingsAndEmptiesTheWorkingTables) {
    load();
    core::CurrentDatabase()->insert(QStringLiteral("MENUTR_POINT1"), {{QStringLiteral("nk"), 1}});
    main->Click(QStringLiteral("mnuViewStatusBar"));
    EXPECT_FALSE(main->statusBar()->isVisible());
    item("mnuProducts1")->trigger();
    main->close();
    EXPECT_EQ(settings::GetSetting(settings::SectionSettings, QStringLiteral("StBar")),
              QStringLiteral("False"));
    EXPECT_EQ(settings::GetSetting(settings::SectionSettings, QStringLiteral("Tool0")),
              QStringLiteral("True"));
    EXPECT_EQ(settings::GetSetting(settings::SectionSettings, QStringLiteral("MainState")),
              QStringLiteral("0"));
    EXPECT_FALSE(
        settings::GetSetting(settings::SectionSettings, QStringLiteral("MainWidth")).isEmpty());
    EXPECT_EQ(core::CountRows(QStringLiteral("select * from MENUTR_POINT1")), 0);
    EXPECT_TRUE(core::LoadedWindows().isEmpty());

    // The next start shows the status bar as it was left.
    main.reset();
    load();
    EXPECT_FALSE(item("mnuViewStatusBar")->isChecked());
    EXPECT_FALSE(main->statusBar()->isVisible());
}

} // namespace
