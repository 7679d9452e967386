#pragma once

#include "core/openrequest.h"
#include "core/statustext.h"

#include <QHash>
#include <QMainWindow>
#include <QPointer>

#include <functional>

class QAction;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QProgressBar;
class QToolBar;

namespace mainwindow {

// The main window: the frame in which the reference books, journals and document windows
// open, with the menus and toolbars through which the user reaches every command.
class frmMain : public QMainWindow {
    Q_OBJECT
public:
    explicit frmMain(QWidget* parent = nullptr);
    ~frmMain() override;

    QMdiArea* mdiArea() const { return m_mdi; }
    // A menu item, separator or toolbar button by its name or key; nullptr when none.
    QAction* item(const QString& name) const;
    QMenu* menu(const QString& name) const;
    QToolBar* tbToolBar() const { return m_mainToolbar; }
    QToolBar* Toolbar11() const { return m_operationsToolbar; }
    QProgressBar* ProgressBar1() const { return m_progress; }

    // The first panel of the status bar, where any part writes its progress and results.
    QString statusText() const;
    void setStatusText(const QString& text);

    // Runs the command of a menu item as a click on it does, whatever the item's state:
    // "mnuTMeal" or its handler's name "mnuTMeal_Click". False when the name is unknown.
    bool Click(const QString& name);

    // Shows (true) or hides the stock functions; switching off closes the child windows.
    void ВключениеВыключениеСклада(bool on);
    // Unloads the loaded windows, the main window too when all is true.
    void UnLoadAll(bool all);

    void mnuPoisk_Click();
    void mnuPoiskd_Click();
    void mnuDays_Click();
    void mnuUchr_Click();
    // The automatic supplier order from the plan-menu's demand less the stock.
    void АвтоСоставЗаказ();

    // The clicks of the toolbars, by button key; the button menus by item key.
    void tbToolBar_ButtonClick(const QString& key);
    void tbToolBar_ButtonMenuClick(const QString& key);
    void Toolbar11_ButtonClick(const QString& key);
    void Toolbar11_ButtonMenuClick(const QString& key);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildMenus();
    void buildToolbars();
    void buildStatusBar();
    void registerHandlers();
    // Runs a menu item's command through the central catch.
    void runHandler(const QString& name);
    void installWindowHost();
    // Gives a new sub-window the client size its window set for itself, within the frame.
    void fitSubWindow(QMdiSubWindow* sub, const QSize& clientSize);

    void MDIForm_Load();
    void MDIForm_Unload();
    void ShowDatabaseCommands(bool flag);
    void CloseChildWindows();

    void setVisible(const QString& name, bool visible);
    void setEnabled(const QString& name, bool enabled);
    void openMode(int mode);
    // Shows a window of the class modally, for the request, and releases it afterwards.
    void showModalClass(const QString& className, bool owned,
                        const core::OpenRequest& request = {});
    QWidget* activeChild() const;
    void forwardToolbarKey(const QString& key);
    void editCommand(int kind);
    void toggleBar(const QString& itemName);
    void refreshWindowList();

    void mnuFileClose_Click();
    void mnuFileOpenR_Click();
    void mnuFilePrint_Click();
    void mnuViewRefresh_Click();
    void mnuNovCard_Click();
    void mnuToolsLock_Click();
    void mnuToolsOptions_Click();
    void mnuProverka_Click();
    void siblingJournal(const QString& logLine);
    // A command this version does not have: one line in the status bar says so.
    void commandUnavailable();

    QMdiArea* m_mdi;
    QToolBar* m_mainToolbar = nullptr;
    QToolBar* m_operationsToolbar = nullptr;
    QLabel* m_statusPanel = nullptr;
    QLabel* m_datePanel = nullptr;
    QLabel* m_timePanel = nullptr;
    QProgressBar* m_progress = nullptr;
    QHash<QString, QAction*> m_items;
    QHash<QString, QMenu*> m_menus;
    QHash<QString, std::function<void()>> m_handlers;
    QHash<QString, QString> m_mainButtonCommands;
    QHash<QString, QString> m_mainMenuCommands;
    QHash<QString, QString> m_operationsButtonCommands;
    QHash<QString, QString> m_operationsMenuCommands;
    QList<QAction*> m_windowListActions;
    QPointer<QWidget> m_findDialog;
    bool m_unloaded = false;
};

using core::UnavailableCommandText;

// Registers a stand-in for each window of a later step that the menus open and that
// nothing has registered yet, so that its command shows at least the window's caption.
void RegisterPlaceholderWindows();

} // namespace mainwindow
