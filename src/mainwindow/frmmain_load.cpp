// The main window's load and unload, and the switch that shows or hides the stock functions.
#include "frmmain.h"
#include "frmmain_internal.h"

#include "assistant.h"
#include "menutree.h"
#include "placement.h"

#include "core/actionlog.h"
#include "core/dbhelpers.h"
#include "core/findinreference.h"
#include "core/globals.h"
#include "core/namelinebreaks.h"
#include "core/settingsrow.h"
#include "core/windowregistry.h"
#include "prompt/prompt.h"
#include "settings/appsettings.h"
#include "settings/datafolder.h"
#include "settings/datafolderresources.h"
#include "support/updaterfile.h"
#include "vb/vb.h"

#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStatusBar>
#include <QToolBar>

#include <optional>

namespace mainwindow {

namespace {

// A Boolean setting as the settings store keeps it: "True"/"False" or a number.
std::optional<bool> readBool(const QString& value) {
    // The text is trimmed and compared without case, so " TRUE " reads as true. Any other text
    // that parses as a number is true unless it is zero ("-1" is true, "0" is false). Text that is
    // neither gives no value.
    const QString t = value.trimmed();
    if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return false;
    if (const auto n = vb::CDbl(t))
        return *n != 0;
    return std::nullopt;
}

// Written in the form readBool matches first.
QString boolText(bool b) {
    return b ? QStringLiteral("True") : QStringLiteral("False");
}

} // namespace

// ---- load and unload ----

void frmMain::MDIForm_Load() {
    core::Globals& g = core::globals();
    core::FindState& find = core::findState();
    // 1
    find.SearchDialogMode = -1;
    // These are reset on every load. StatementRequestCount is the counter that the mnuObr handlers
    // raise.
    g.MainWindowLoaded = true;
    g.StatementRequestCount = 0;
    // 2
    for (const char* name : {"mnuImpSbor", "mnuNewSanPiN", "mnuKeyOsmotrHassp", "mnuJOsmPersHassp",
                             "mnuSkladHassp", "mnuTools101"})
        setVisible(text(name), false);
    // 3
    item(QStringLiteral("mnuAnDD"))
        ->setText(
            QStringLiteral("Анализ отклонения фактической себестоимости человекодня от плана"));
    item(QStringLiteral("mnuOtchDetodni"))->setText(QStringLiteral("Отчет по человекодням"));
    // 4
    RestoreMainWindowPlacement(this);
    support::ApplyUpdaterFile();
    // 6
    find.FindSwitchingSection = 0;
    // 7
    const std::pair<const char*, const char*> checks[] = {
        {"mnuViewToolbar", "Tool0"}, {"mnuOper", "Tool1"}, {"mnuViewStatusBar", "StBar"}};
    // Each bar's check comes from its key in the settings section. A missing key reads as "1", so
    // the bar is checked. Text that is no Boolean leaves the designed check as it is.
    for (const auto& [name, key] : checks) {
        const auto value = readBool(
            settings::GetSetting(settings::SectionSettings, text(key), QStringLiteral("1")));
        if (value)
            item(text(name))->setChecked(*value);
    }
    // Only the status bar follows its check here. The toolbars are set by ShowDatabaseCommands or
    // ВключениеВыключениеСклада below.
    statusBar()->setVisible(item(QStringLiteral("mnuViewStatusBar"))->isChecked());
    // 8
    setVisible(QStringLiteral("mnuObjem"), true);
    // 9
    if (!g.DatabaseOpen)
        ShowDatabaseCommands(false);
    // 10
    for (const char* name : {"mnuToolsLock", "mnuTools0", "mnuSprUsers", "mnuExportXML",
                             "mnuImpSbor", "mnuFileBar33", "mnuFileBar3"})
        setVisible(text(name), false);
    // 11
    for (const char* folder : {"Архив", "Документы", "Импорт", "Экспорт"}) {
        // Each data folder is created, together with any missing parents, unless it already exists
        // as a directory.
        const QString path = settings::dataPath(text(folder));
        if (!QFileInfo(path).isDir())
            QDir().mkpath(path);
    }
    // The templates shipped with the program, where the user has none of the same name.
    settings::installTemplates();
    // 12
    const core::SettingsRow options = core::SettingsRow::read();
    const bool norms = options.norms;
    // This step runs after ShowDatabaseCommands, so the norms option decides mnuNorms over the
    // user setting read there.
    for (const char* name : {"mnuNorms", "mnuVedKon", "mnuVedKon1", "mnuSostav", "mnuSostav1",
                             "mnuPM", "keyPl", "keyVedKontr", "keyVed"})
        setEnabled(text(name), norms);
    // 13
    for (const char* name :
         {"mnuDiet", "mnuFileBar25", "mnuUchetZhirov", "mnuVidZhir", "mnuTipZhar", "mnuFileBar24"})
        setVisible(text(name), false);
    // 14: the assistant's page and the manual shipped with the program, where the user
    // has none of their own; without the page its command and button are hidden.
    settings::installHelpFiles();
    // The assistant opens with false here; the mnuBrowser command opens it with true.
    if (QFileInfo::exists(g.AssistantPath)) {
        OpenAssistant(*this, false);
    } else {
        setVisible(QStringLiteral("mnuBrowser"), false);
        setVisible(QStringLiteral("keyStart"), false);
    }
    // 15
    const QString title = g.MainCaption.isEmpty() ? core::ApplicationTitle() : g.MainCaption;
    setWindowTitle(title);
    // 16
    if (g.DatabaseOpen) {
        // Runs only with an open database. Stock items follow the stored VestSkl option, and line
        // breaks are removed from names in the current database.
        ВключениеВыключениеСклада(options.VestSkl);
        if (db::Database* database = core::CurrentDatabase())
            core::RemoveNameLineBreaks(*database);
    }
    // 17
    setWindowTitle(title);
    // 18
    core::WriteLog(QStringLiteral("Открыто главное окно"));
    // 19
    setStatusText(QStringLiteral("Готово"));
}

// flag shows or hides whole database menus and the operations toolbar, and enables or disables
// single file and tool items. mnuNorms ignores flag and follows the user setting "vn", which is
// false when missing.
void frmMain::ShowDatabaseCommands(bool flag) {
    for (const char* name : {"mnuOtJ1", "mnuJur1", "MnuBookUschOtch", "mnuReceptur", "mnuEdit",
                             "mnuView", "mnuSpravohnik", "mnuStorage", "mnuReports", "mnuMenu",
                             "mnuWindow", "mnuFilePrint", "mnufilebar1", "mnuTools1"})
        setVisible(text(name), flag);
    m_operationsToolbar->setVisible(flag);
    for (const char* name : {"mnuFileSaveAs", "mnuFileSaveTo", "mnuFileClose", "mnuToolsAcc",
                             "mnuToolsArh", "mnuToolsMail", "mnu1C", "keyHASSP", "mnuAvtPrich",
                             "mnuNevDB", "mnuProverka", "mnuImpSbor"})
        setEnabled(text(name), flag);
    setEnabled(QStringLiteral("mnuNorms"),
               readBool(settings::GetSetting(settings::SectionUser, QStringLiteral("vn"),
                                             QStringLiteral("False")))
                   .value_or(false));
    // Every main-toolbar button follows flag first, and then four keys are enabled regardless.
    // Swapping these loops would leave those keys disabled without a database.
    for (QAction* a : m_mainToolbar->actions())
        a->setEnabled(flag);
    for (const char* name : {"keyNew", "Open", "keyHelp", "keyMailTP"})
        setEnabled(text(name), true);
    setEnabled(QStringLiteral("keyStart"), flag);
}

void frmMain::closeEvent(QCloseEvent* event) {
    // Set by MDIForm_Unload, so a close request that arrives after unloading is accepted at once
    // and the unload is not repeated.
    if (m_unloaded) {
        event->accept();
        return;
    }
    // A question or dialog waiting for its answer keeps the frame open until it has it.
    if (prompt::OpenQuestions() > 0) {
        event->ignore();
        return;
    }
    // Every child window is asked first; one that refuses keeps the frame open.
    for (QMdiSubWindow* sub : m_mdi->subWindowList()) {
        // The widget is taken before closing and is only used to drop it from the loaded-window
        // list.
        QWidget* child = sub->widget();
        // A child that refuses stops the walk, but the children closed before it stay closed.
        if (!sub->close()) {
            event->ignore();
            return;
        }
        core::ForgetLoadedWindow(child);
    }
    // Reached only after every child window has closed.
    MDIForm_Unload();
    event->accept();
}

void frmMain::MDIForm_Unload() {
    // Set first, so any close request made during the unload is accepted by closeEvent straight
    // away.
    m_unloaded = true;
    StoreMainWindowPlacement(this);
    const std::pair<const char*, const char*> bars[] = {
        {"Tool0", "mnuViewToolbar"}, {"Tool1", "mnuOper"}, {"StBar", "mnuViewStatusBar"}};
    // The three bar checks are saved as True or False under the same keys MDIForm_Load reads them
    // from.
    for (const auto& [key, name] : bars)
        settings::SaveSetting(settings::SectionSettings, text(key),
                              boolText(item(text(name))->isChecked()));
    // Drafts of menu-requirements are not kept from one run to the next.
    if (db::Database* database = core::CurrentDatabase()) {
        for (const char* table : {"menutr1", "menutm1", "menutr_point1"}) {
            // Each table is emptied separately, so a failure on one is logged and the others are
            // still cleared.
            try {
                database->execute(QStringLiteral("DELETE FROM ") + text(table));
            } catch (const std::exception& e) {
                core::LogSwallowedError(QStringLiteral("MDIForm_Unload"), e);
            }
        }
    }
    // With all set to true, the frame itself is also taken off the loaded list.
    UnLoadAll(true);
}

void frmMain::UnLoadAll(bool all) {
    // The count is read afresh each time, since unloading one window may remove others from the
    // list.
    auto count = [] { return static_cast<int>(core::LoadedWindows().size()); };
    int i = count();
    // The walk goes from the end and restarts at the new count after each unload. With four
    // windows, unloading the fourth leaves three, so i becomes 3. When all is false, the frame is
    // stepped past by lowering i.
    while (i > 0) {
        QWidget* window = core::LoadedWindows().value(i - 1);
        if (!all && core::WindowClassName(window) == QLatin1String("frmMain")) {
            --i;
            continue;
        }
        const int before = count();
        if (window == this)
            core::ForgetLoadedWindow(this); // the frame is already on its way out
        else
            core::UnloadWindow(window);
        const int after = count();
        // If the count did not drop, the whole unload stops, and that window and every one before
        // it stay loaded.
        if (after == before)
            return; // the window refused to close
        i = after;
    }
}

// ---- stock switch ----

void frmMain::ВключениеВыключениеСклада(bool on) {
    if (on) {
        for (const char* name : StockItems())
            setVisible(text(name), true);
        setVisible(QStringLiteral("keyBr"), true);
        // Turning stock on shows the operations toolbar only if its item is checked. Turning it
        // off hides the toolbar regardless and closes the child windows.
        m_operationsToolbar->setVisible(item(QStringLiteral("mnuOper"))->isChecked());
    } else {
        m_operationsToolbar->setVisible(false);
        for (const char* name : StockItems())
            setVisible(text(name), false);
        setVisible(QStringLiteral("keyBr"), false);
        CloseChildWindows();
    }
    // In both cases the main toolbar follows its own check.
    m_mainToolbar->setVisible(item(QStringLiteral("mnuViewToolbar"))->isChecked());
}

void frmMain::CloseChildWindows() {
    // A copy of the list is walked newest first, so unloads that change the registry do not
    // disturb the walk. The frame and frmBrowser are left open.
    const QList<QWidget*> windows = core::LoadedWindows();
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
        const QString name = core::WindowClassName(*it);
        if (name == QLatin1String("frmMain") || name == QLatin1String("frmBrowser"))
            continue;
        core::UnloadWindow(*it); // a window that refuses stays open; the walk goes on
    }
}

} // namespace mainwindow
