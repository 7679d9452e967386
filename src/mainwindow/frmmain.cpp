// The main window: its construction, the placeholder windows and the building of the frame.
#include "frmmain.h"
#include "frmmain_internal.h"

#include "menutree.h"

#include "core/progressbar.h"
#include "core/statustext.h"
#include "core/unexpectederror.h"
#include "core/windowregistry.h"
#include "support/mainwindowlink.h"
#include "vb/clock.h"
#include "vb/vb.h"

#include <QAction>
#include <QDialog>
#include <QIcon>
#include <QKeySequence>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QProgressBar>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace mainwindow {

namespace {

// A stand-in dialog for a window whose step has not landed yet: it shows its caption.
class PlaceholderDialog : public QDialog {
public:
    explicit PlaceholderDialog(const QString& caption) {
        setWindowTitle(caption);
        auto* layout = new QVBoxLayout(this);
        auto* label = new QLabel(caption, this);
        label->setAlignment(Qt::AlignCenter);
        layout->addWidget(label);
        resize(360, 160);
    }
};

// A window that closes itself (its OK, its Cancel) takes its sub-window with it, so that no
// empty frame stays behind. A window hidden by its own minimised sub-window stays.
class ClosesWithItsWindow : public QObject {
public:
    // Parented to the sub-window, so the filter is destroyed with it; it watches the inner window,
    // not the frame.
    ClosesWithItsWindow(QMdiSubWindow* sub, QWidget* window)
        : QObject(sub), m_sub(sub), m_window(window) {
        window->installEventFilter(this);
    }

protected:
    // Close, Hide and DeferredDelete are all handled after a zero-delay timer, so the check sees
    // the window's state once the event has finished. Returning false lets the window receive
    // every event unchanged.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == m_window &&
            (event->type() == QEvent::Close || event->type() == QEvent::Hide ||
             event->type() == QEvent::DeferredDelete))
            QTimer::singleShot(0, this, [this] { closeWhenEmpty(); });
        return false;
    }

private:
    // Leaves a sub-window alone when it is already hidden, minimised or shaded, because those
    // states also hide the inner window. Otherwise it closes the sub-window once the window is
    // gone (pointer cleared) or hidden.
    void closeWhenEmpty() {
        if (!m_sub || !m_sub->isVisible() || m_sub->isMinimized() || m_sub->isShaded())
            return;
        if (!m_window || m_window->isHidden())
            m_sub->close();
    }

    // Guarded pointers, because either widget may be destroyed before the queued check runs.
    QPointer<QMdiSubWindow> m_sub;
    QPointer<QWidget> m_window;
};

} // namespace

// Only class names that nobody has registered get a factory, so an earlier real registration is
// kept. Each factory captures its caption and builds a new dialog on every call.
void RegisterPlaceholderWindows() {
    const std::pair<const char*, const char*> windows[] = {
        {"frmHASSP", "Документы по организации ХАССП"},
        {"frmAbout", "О программе"},
    };
    for (const auto& [name, caption] : windows) {
        const QString className = text(name);
        const QString title = text(caption);
        if (!core::IsWindowClassRegistered(className))
            core::RegisterWindowClass(className, [title] { return new PlaceholderDialog(title); });
    }
}

frmMain::frmMain(QWidget* parent) : QMainWindow(parent), m_mdi(new QMdiArea(this)) {
    setObjectName(QStringLiteral("frmMain"));
    m_mdi->setObjectName(QStringLiteral("mdiArea"));
    m_mdi->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_mdi->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // A window closed gives the front back to the window used before it, not to the first
    // one opened.
    m_mdi->setActivationOrder(QMdiArea::ActivationHistoryOrder);
    setCentralWidget(m_mdi);
    buildMenus();
    buildToolbars();
    buildStatusBar();
    // Long work anywhere in the program reports its progress in the first panel.
    core::SetStatusTextSink([this](const QString& value) { setStatusText(value); });
    // The range handler never lets the maximum fall below the minimum: (0, -1) becomes 0..0. The
    // value handler clamps into the current range, so 150 on 0..100 shows 100. The third handler
    // hides the bar again.
    core::SetProgressBarSink(
        {[this](int minimum, int maximum) {
             m_progress->setRange(minimum, std::max(minimum, maximum));
             m_progress->show();
         },
         [this](int value) {
             m_progress->setValue(std::clamp(value, m_progress->minimum(), m_progress->maximum()));
         },
         [this] { m_progress->hide(); }});
    // Handlers are registered before any menu command can run, and the link lets other parts
    // toggle the stock functions or enable items by name.
    registerHandlers();
    support::mainWindowLink() = {
        [this](bool on) { ВключениеВыключениеСклада(on); },
        [this](const QString& name, bool enabled) { setEnabled(name, enabled); }};
    core::AddLoadedWindow(this);
    // The host is installed before MDIForm_Load, so anything the load step shows through
    // core::ShowModeless already goes into the MDI area.
    installWindowHost();
    MDIForm_Load();
}

// Clears every sink, the link and the host, whose lambdas capture this, so later calls from other
// parts no longer reach the destroyed window.
frmMain::~frmMain() {
    core::SetStatusTextSink({});
    core::SetProgressBarSink({});
    support::mainWindowLink() = {};
    core::ForgetLoadedWindow(this);
    core::ClearWindowHost();
}

// ---- building the frame ----

void frmMain::buildMenus() {
    // MenuTree is a flat list with a nesting level on each entry. The parents vector works as a
    // stack: index k holds the open menu at level k.
    const auto& tree = MenuTree();
    std::vector<QMenu*> parents;
    for (std::size_t i = 0; i < tree.size(); ++i) {
        const MenuEntry& e = tree[i];
        const QString name = text(e.name);
        const QString caption = text(e.caption);
        const QString state = text(e.state);
        // An entry opens a submenu exactly when the next entry is deeper. For levels 0,1,1,0, the
        // first entry becomes a menu-bar menu and the two level-1 entries go into it.
        const bool submenu = i + 1 < tree.size() && tree[i + 1].level > e.level;
        // Trimming the stack to the entry's level makes parents.back() the menu one level up. This
        // closes any deeper submenus left over from earlier entries.
        parents.resize(static_cast<std::size_t>(e.level));
        QAction* action = nullptr;
        if (submenu) {
            QMenu* m =
                e.level == 0 ? menuBar()->addMenu(caption) : parents.back()->addMenu(caption);
            m->setObjectName(name);
            m_menus.insert(name, m);
            action = m->menuAction();
            parents.push_back(m);
        } else if (caption == QLatin1String("-")) {
            action = parents.back()->addSeparator();
        } else {
            action = parents.back()->addAction(caption);
            // A shortcut is set only when the shortcut string is non-empty.
            if (*e.shortcut)
                action->setShortcut(QKeySequence(text(e.shortcut)));
            // The lambda captures the item name, and runHandler looks up the command at click
            // time.
            connect(action, &QAction::triggered, this, [this, name] { runHandler(name); });
        }
        action->setObjectName(name);
        // State letters combine freely: k checkable, c checked, h hidden, d disabled. For example,
        // "kc" gives an item that is checkable and starts checked.
        if (state.contains(QLatin1Char('k')))
            action->setCheckable(true);
        if (state.contains(QLatin1Char('c')))
            action->setChecked(true);
        if (state.contains(QLatin1Char('h')))
            action->setVisible(false);
        if (state.contains(QLatin1Char('d')))
            action->setEnabled(false);
        // Menus and leaf items share this table by name; a repeated name replaces the earlier
        // action.
        m_items.insert(name, action);
    }
    // The numbered window list is rebuilt each time the Window menu is about to show.
    connect(m_menus.value(QStringLiteral("mnuWindow")), &QMenu::aboutToShow, this,
            &frmMain::refreshWindowList);
}

void frmMain::buildToolbars() {
    // Shared by both toolbars. An empty key adds a separator. The command tables map a button or
    // menu-item key to a menu item name that Click runs. The member pointers pick which toolbar's
    // click handlers receive the key.
    auto build = [&](QToolBar* bar, const std::vector<ToolButton>& buttons,
                     const std::vector<ButtonMenuItem>& menus,
                     QHash<QString, QString>& buttonCommands, QHash<QString, QString>& menuCommands,
                     void (frmMain::*onButton)(const QString&),
                     void (frmMain::*onMenu)(const QString&)) {
        for (const ToolButton& b : buttons) {
            const QString key = text(b.key);
            if (key.isEmpty()) {
                bar->addSeparator();
                continue;
            }
            // Buttons get only a theme icon and no text; the tooltip names them.
            QAction* a = bar->addAction(QIcon::fromTheme(text(b.icon)), QString());
            a->setObjectName(key);
            a->setToolTip(text(b.tooltip));
            if (b.command)
                buttonCommands.insert(key, text(b.command));
            core::ConnectCommand(a, &QAction::triggered, this, key,
                                 [this, key, onButton] { (this->*onButton)(key); });
            // A dropdown collects, in list order, every menu item whose button field equals this
            // key.
            if (b.dropdown) {
                auto* m = new QMenu(this);
                m->setObjectName(key + QStringLiteral("Menu"));
                for (const ButtonMenuItem& item : menus) {
                    if (text(item.button) != key)
                        continue;
                    const QString itemKey = text(item.key);
                    QAction* ma = text(item.text) == QLatin1String("-")
                                      ? m->addSeparator()
                                      : m->addAction(text(item.text));
                    ma->setObjectName(itemKey);
                    if (item.command)
                        menuCommands.insert(itemKey, text(item.command));
                    core::ConnectCommand(ma, &QAction::triggered, this, itemKey,
                                         [this, itemKey, onMenu] { (this->*onMenu)(itemKey); });
                }
                // A button with a command becomes a split button whose main part runs the command;
                // without one, any press opens the menu.
                a->setMenu(m);
                // A button with no command of its own opens its menu when pressed.
                if (auto* tb = qobject_cast<QToolButton*>(bar->widgetForAction(a)))
                    tb->setPopupMode(b.command ? QToolButton::MenuButtonPopup
                                               : QToolButton::InstantPopup);
            }
            // Toolbar keys go into the same table as menu names, so a key equal to a menu name
            // replaces that entry.
            m_items.insert(key, a);
        }
    };

    m_mainToolbar = addToolBar(QStringLiteral("tbToolBar"));
    m_mainToolbar->setObjectName(QStringLiteral("tbToolBar"));
    build(m_mainToolbar, MainToolbarButtons(), MainToolbarMenus(), m_mainButtonCommands,
          m_mainMenuCommands, &frmMain::tbToolBar_ButtonClick, &frmMain::tbToolBar_ButtonMenuClick);
    // Puts the operations toolbar on its own row below the main one.
    addToolBarBreak();
    m_operationsToolbar = addToolBar(QStringLiteral("Toolbar11"));
    m_operationsToolbar->setObjectName(QStringLiteral("Toolbar11"));
    build(m_operationsToolbar, OperationsToolbarButtons(), OperationsToolbarMenus(),
          m_operationsButtonCommands, m_operationsMenuCommands, &frmMain::Toolbar11_ButtonClick,
          &frmMain::Toolbar11_ButtonMenuClick);

    // A menu item shows the icon of its command's button, or one of its own.
    for (const auto* buttons : {&MainToolbarButtons(), &OperationsToolbarButtons()})
        for (const ToolButton& b : *buttons)
            if (b.command && b.icon)
                if (QAction* menuItem = item(text(b.command));
                    menuItem && menuItem->icon().isNull())
                    menuItem->setIcon(QIcon::fromTheme(text(b.icon)));
    // These icons are set unconditionally after the button icons, so a MenuIcons entry overrides
    // an icon copied from a button.
    for (const MenuIcon& m : MenuIcons())
        if (QAction* menuItem = item(text(m.name)))
            menuItem->setIcon(QIcon::fromTheme(text(m.icon)));
}

void frmMain::buildStatusBar() {
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("sbStatusBar"));
    m_statusPanel = new QLabel(QStringLiteral("Status"), bar);
    m_statusPanel->setObjectName(QStringLiteral("Panel1"));
    m_progress = new QProgressBar(bar);
    m_progress->setObjectName(QStringLiteral("ProgressBar1"));
    m_progress->setMaximumWidth(200);
    m_progress->hide();
    m_datePanel = new QLabel(bar);
    m_datePanel->setObjectName(QStringLiteral("Panel2"));
    m_timePanel = new QLabel(bar);
    m_timePanel->setObjectName(QStringLiteral("Panel3"));
    // The status panel stretches to fill the bar; progress, date and time sit permanently on the
    // right, and the progress bar stays hidden until a range is set.
    bar->addWidget(m_statusPanel, 1);
    bar->addPermanentWidget(m_progress);
    bar->addPermanentWidget(m_datePanel);
    bar->addPermanentWidget(m_timePanel);
    auto showClock = [this] {
        const QDateTime now = vb::Clock::now();
        m_datePanel->setText(vb::ShortDate(now.date()));
        m_timePanel->setText(vb::LongTime(now.time()));
    };
    // The clock is drawn once at once, then refreshed every 1000 ms from vb::Clock::now.
    showClock();
    auto* clock = new QTimer(this);
    connect(clock, &QTimer::timeout, this, showClock);
    clock->start(1000);
}

void frmMain::fitSubWindow(QMdiSubWindow* sub, const QSize& clientSize) {
    QWidget* w = sub->widget();
    if (!w || !clientSize.isValid())
        return;
    // Activating the layout first makes the sub-window and widget sizes current, so the measured
    // frame is right.
    if (sub->layout())
        sub->layout()->activate();
    // The title bar and borders around the window, as the frame draws them now.
    const QSize frame = sub->size() - w->size();
    const QSize room = m_mdi->viewport()->size();
    // For example, client 600x400 plus frame 10x30 gives 610x430. In an 800x500 viewport it stays
    // that size; in a 500x500 one it becomes 500x430. It is never made smaller than the
    // sub-window's minimum size hint.
    const QSize wanted = (clientSize + frame).boundedTo(room).expandedTo(sub->minimumSizeHint());
    sub->resize(wanted);
    // Kept whole inside the frame where it fits.
    QPoint place = sub->pos();
    // Pulls the window left or up so it fits: x=400 with width 610 in room 800 becomes min(400,
    // 190) = 190. When the window is wider than the room the bound goes negative, and max keeps it
    // at 0.
    place.setX(std::max(0, std::min(place.x(), room.width() - wanted.width())));
    place.setY(std::max(0, std::min(place.y(), room.height() - wanted.height())));
    sub->move(place);
}

void frmMain::installWindowHost() {
    core::WindowHost host;
    host.showModeless = [this](QWidget* w) {
        // A window already inside a sub-window is only shown again, with no resizing.
        if (auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget())) {
            sub->show();
            w->show();
            return;
        }
        if (w->isWindow() && qobject_cast<QDialog*>(w)) {
            // Dialogs shown modeless float over the frame.
            w->show();
            w->raise();
            return;
        }
        // The window's own size, as it set it for itself when it loaded; a sub-window left to
        // size itself from a window placed by hand shrinks to its title bar.
        const QSize own = w->testAttribute(Qt::WA_Resized) ? w->size() : w->sizeHint();
        // Stores the size asked for on the widget, so it stays available after the sub-window
        // wraps it.
        w->setProperty("snedaraAskedSize", own);
        // Closing the window deletes it, which ClosesWithItsWindow then follows by closing the
        // sub-window.
        w->setAttribute(Qt::WA_DeleteOnClose);
        // A window opened while the frame shows a maximised child opens maximised too; its
        // own size is what restoring it gives.
        const QMdiSubWindow* active = m_mdi->activeSubWindow();
        const bool maximised = active && active->isMaximized();
        QMdiSubWindow* sub = m_mdi->addSubWindow(w);
        new ClosesWithItsWindow(sub, w);
        sub->show();
        // The fit is done on normal geometry, then maximised again if the previous child was.
        // Restoring later gives the fitted size.
        if (sub->isMaximized())
            sub->showNormal();
        fitSubWindow(sub, own);
        if (maximised)
            sub->showMaximized();
    };
    // Activates the sub-window for an MDI child or the top-level window otherwise, then gives the
    // widget keyboard focus.
    host.giveFocus = [this](QWidget* w) {
        if (auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget()))
            m_mdi->setActiveSubWindow(sub);
        else
            w->activateWindow();
        w->setFocus();
    };
    host.activeChild = [this] { return activeChild(); };
    host.enableFindCommands = [this] {
        setEnabled(QStringLiteral("mnuPoisk"), true);
        setEnabled(QStringLiteral("mnuPoiskd"), true);
    };
    core::SetWindowHost(host);
}

} // namespace mainwindow
