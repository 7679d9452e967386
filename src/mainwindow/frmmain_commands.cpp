// The main window's own frame commands, the toolbars and the commands they forward to the
// active child window, and find.
#include "frmmain.h"

#include "core/actionlog.h"
#include "core/childwindowcommands.h"
#include "core/dbhelpers.h"
#include "core/desktopopener.h"
#include "core/dispatcher.h"
#include "core/findinreference.h"
#include "core/globals.h"
#include "core/windowregistry.h"
#include "prompt/prompt.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QStatusBar>
#include <QTextEdit>
#include <QToolBar>

#include <functional>

namespace mainwindow {

namespace {

// Prefix of the log line written by both main-toolbar handlers; the operations toolbar writes no
// log.
const QString kToolbarLog = QStringLiteral("Кнопка тулбара ");

} // namespace

// ---- frame commands ----

void frmMain::mnuFileClose_Click() {
    // Only the active child is unloaded; with no child nothing happens.
    if (QWidget* child = activeChild())
        core::UnloadWindow(child);
}

void frmMain::mnuFileOpenR_Click() {
    // The folder holding the database file. The same warning runs when that folder is missing and
    // is also passed to the desktop opener.
    const QString folder = QFileInfo(core::globals().DatabasePath).absolutePath();
    const auto notShown = [folder] {
        prompt::warning(QStringLiteral("Не удалось открыть папку с базой данных: ") +
                        QDir::toNativeSeparators(folder));
    };
    if (QFileInfo(folder).isDir())
        core::OpenInDesktop(folder, notShown);
    else
        notShown();
}

void frmMain::toggleBar(const QString& itemName) {
    // Reads the item's checked state, which the trigger has already flipped. Any name other than
    // the two toolbar items toggles the status bar.
    const bool shown = item(itemName)->isChecked();
    if (itemName == QLatin1String("mnuViewToolbar"))
        m_mainToolbar->setVisible(shown);
    else if (itemName == QLatin1String("mnuOper"))
        m_operationsToolbar->setVisible(shown);
    else
        statusBar()->setVisible(shown);
}

void frmMain::refreshWindowList() {
    QMenu* windowMenu = m_menus.value(QStringLiteral("mnuWindow"));
    // Actions from the previous build are removed and released later, then the list is rebuilt
    // from the current sub-windows.
    for (QAction* a : m_windowListActions) {
        windowMenu->removeAction(a);
        a->deleteLater();
    }
    m_windowListActions.clear();
    const auto windows = m_mdi->subWindowList();
    if (windows.isEmpty())
        return;
    m_windowListActions.append(windowMenu->addSeparator());
    int n = 1;
    for (QMdiSubWindow* sub : windows) {
        // Numbers from 1 with & give each entry a keyboard mnemonic; the active sub-window is
        // shown checked.
        QAction* a =
            windowMenu->addAction(QStringLiteral("&%1 %2").arg(n++).arg(sub->windowTitle()));
        a->setCheckable(true);
        a->setChecked(sub == m_mdi->activeSubWindow());
        // The sub-window may close while the menu item still exists, so the lambda checks the
        // guarded pointer first.
        QPointer<QMdiSubWindow> target(sub);
        connect(a, &QAction::triggered, this, [this, target] {
            if (target)
                m_mdi->setActiveSubWindow(target);
        });
        m_windowListActions.append(a);
    }
}

// ---- toolbars and forwarding ----

void frmMain::tbToolBar_ButtonClick(const QString& key) {
    // The buttons carry no caption: the line names the button by its tooltip.
    QAction* button = m_items.value(key);
    core::WriteLog(kToolbarLog + (button ? button->toolTip() : QString()));
    const QString command = m_mainButtonCommands.value(key);
    if (!command.isEmpty())
        Click(command);
}

void frmMain::tbToolBar_ButtonMenuClick(const QString& key) {
    // Found by object name among this window's children; button menus are created with this window
    // as parent, so their items are found here.
    QAction* a = findChild<QAction*>(key);
    core::WriteLog(kToolbarLog + (a ? a->text() : QString()));
    const QString command = m_mainMenuCommands.value(key);
    if (!command.isEmpty())
        Click(command);
}

void frmMain::Toolbar11_ButtonClick(const QString& key) {
    const QString command = m_operationsButtonCommands.value(key);
    if (!command.isEmpty())
        Click(command);
}

void frmMain::Toolbar11_ButtonMenuClick(const QString& key) {
    const QString command = m_operationsMenuCommands.value(key);
    if (!command.isEmpty())
        Click(command);
}

void frmMain::mnuFilePrint_Click() {
    QWidget* child = activeChild();
    if (!child)
        return;
    // Only children that implement ChildWindowCommands respond; other windows ignore Print.
    if (auto* commands = dynamic_cast<core::ChildWindowCommands*>(child))
        commands->bPrint_Click();
}

void frmMain::mnuViewRefresh_Click() {
    if (auto* commands = dynamic_cast<core::ChildWindowCommands*>(activeChild()))
        commands->ref();
}

// Finds the button with the same key on the active child's own Toolbar1 and passes it to the
// child's handler. If the child has no such toolbar or button, nothing happens.
void frmMain::forwardToolbarKey(const QString& key) {
    QWidget* child = activeChild();
    auto* commands = dynamic_cast<core::ChildWindowCommands*>(child);
    if (!commands)
        return;
    auto* toolbar = child->findChild<QToolBar*>(QStringLiteral("Toolbar1"));
    if (!toolbar)
        return;
    for (QAction* button : toolbar->actions())
        if (button->objectName() == key) {
            commands->Toolbar1_ButtonClick(button);
            return;
        }
}

// kind 2 pastes the clipboard over the whole text; otherwise the whole text is copied, and kind 0
// also clears the field. An empty field leaves the clipboard unchanged. Only line edits, text
// edits and editable combo boxes are handled.
void frmMain::editCommand(int kind) {
    QWidget* child = activeChild();
    QWidget* focused = child ? child->focusWidget() : nullptr;
    if (!focused)
        return;
    QClipboard* clipboard = QApplication::clipboard();
    auto apply = [&](const QString& current, const std::function<void(const QString&)>& set) {
        if (kind == 2) {
            set(clipboard->text());
            return;
        }
        if (current.isEmpty())
            return;
        clipboard->setText(current);
        if (kind == 0)
            set(QString());
    };
    if (auto* line = qobject_cast<QLineEdit*>(focused))
        apply(line->text(), [line](const QString& t) { line->setText(t); });
    else if (auto* edit = qobject_cast<QTextEdit*>(focused))
        apply(edit->toPlainText(), [edit](const QString& t) { edit->setPlainText(t); });
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(focused))
        apply(plain->toPlainText(), [plain](const QString& t) { plain->setPlainText(t); });
    else if (auto* combo = qobject_cast<QComboBox*>(focused); combo && combo->isEditable())
        apply(combo->currentText(), [combo](const QString& t) { combo->setEditText(t); });
}

// ---- find ----

void frmMain::mnuPoisk_Click() {
    core::Globals& g = core::globals();
    core::FindState& find = core::findState();
    QWidget* active = activeChild();
    find.SearchWindowCaption = active ? core::WindowCaption(active) : windowTitle();
    find.SearchWindow = active;
    g.SearchMode = -1;
    // The list window's own mode names the book it shows.
    const int mode = active ? core::TaggedMode(active) : -1;
    // Only modes 0 to 43 are kept; for example, 50 leaves SearchMode at -1.
    if (mode >= 0 && mode <= 43)
        g.SearchMode = mode;
    // Without a nametable row for the mode, no find dialog opens.
    if (core::CountRows(QStringLiteral("select * from nametable where nomTable=?;"),
                        {g.SearchMode}) == 0)
        return;
    const core::OpenRequest request(core::WindowMode::Find);
    // A loaded dialog for the same mode is reused and brought forward with the new request. A
    // dialog for another mode is unloaded and a fresh frmSD1 is created.
    if (m_findDialog && core::IsLoaded(m_findDialog) && find.SearchDialogMode == g.SearchMode) {
        core::PublishOpenRequest(request);
        m_findDialog->show();
        m_findDialog->raise();
        m_findDialog->activateWindow();
        return;
    }
    if (m_findDialog)
        core::UnloadWindow(m_findDialog);
    QWidget* dialog = core::CreateWindowFor(QStringLiteral("frmSD1"), request);
    if (!dialog)
        return;
    // Parented as a dialog, so it floats over the frame. Deleting it on close clears the guarded
    // pointer, and the next call creates a new dialog.
    dialog->setParent(this, Qt::Dialog);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    m_findDialog = dialog;
    dialog->show();
}

void frmMain::mnuPoiskd_Click() {
    core::Globals& g = core::globals();
    core::FindState& find = core::findState();
    bool dialogLoaded = false;
    bool modeWindowOpen = false;
    for (QWidget* w : core::LoadedWindows()) {
        if (core::WindowClassName(w) == QLatin1String("frmSD1"))
            dialogLoaded = true;
        if (core::TaggedMode(w) == g.WindowMode)
            modeWindowOpen = true;
    }
    // Find next runs only while a find dialog is loaded and some window has the current mode;
    // otherwise the full find is opened instead.
    if (!(dialogLoaded && modeWindowOpen)) {
        mnuPoisk_Click();
        return;
    }
    QWidget* window = find.SearchWindow;
    // Searches only when the window recorded by the last find is still the active child and
    // implements FindTarget, using the stored text, four option flags and position.
    if (!window || window != activeChild())
        return;
    if (auto* target = dynamic_cast<core::FindTarget*>(window))
        core::FindInReference(target->findList(), target->findSections(), find.SearchText,
                              find.SearchOptions[0], find.SearchOptions[1], find.SearchOptions[2],
                              find.SearchOptions[3], find.FindPosition);
}

} // namespace mainwindow
