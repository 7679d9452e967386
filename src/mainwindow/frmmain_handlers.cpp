// The main window's command table: which menu item runs what, and the small helpers the
// commands share.
#include "frmmain.h"
#include "frmmain_internal.h"

#include "assistant.h"
#include "menutree.h"
#include "remotesupport.h"
#include "usermanual.h"

#include "core/actionlog.h"
#include "core/commandicons.h"
#include "core/dispatcher.h"
#include "core/globals.h"
#include "core/unexpectederror.h"
#include "core/windowregistry.h"
#include "support/updatecheck.h"

#include <QAction>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

#include <algorithm>

namespace mainwindow {

namespace {

// Lays the visible child windows out over the whole area: one under another, each the full
// width, or side by side, each the full height.
void tileVisible(QMdiArea* mdi, bool oneUnderAnother) {
    const auto windows = mdi->subWindowList();
    const int visible = static_cast<int>(std::count_if(
        windows.begin(), windows.end(), [](QMdiSubWindow* s) { return s->isVisible(); }));
    // Only visible windows share the area, so hidden ones take no space; with none visible there
    // is nothing to lay out, and the divisions below would be by zero.
    if (visible == 0)
        return;
    const QRect area = mdi->viewport()->rect();
    // The whole area is divided by integer division, which drops the remainder: three windows in a
    // viewport 1000 pixels wide get 333 each, ending at 999.
    const int w = oneUnderAnother ? area.width() : area.width() / visible;
    const int h = oneUnderAnother ? area.height() / visible : area.height();
    int offset = 0;
    for (QMdiSubWindow* s : windows) {
        if (!s->isVisible())
            continue;
        // Each window is returned to its normal state first, so the geometry set next is the one
        // it shows.
        s->showNormal();
        if (oneUnderAnother) {
            s->setGeometry(0, offset, w, h);
            offset += h;
        } else {
            s->setGeometry(offset, 0, w, h);
            offset += w;
        }
    }
}

} // namespace

// ---- handlers ----

void frmMain::registerHandlers() {
    // Each item that only opens the window of a mode gets a handler bound to that mode's number.
    for (const ModeItem& m : ModeItems()) {
        const int mode = core::ModeNumber(m.mode);
        m_handlers.insert(text(m.name), [this, mode] { openMode(mode); });
    }
    // Click and runHandler look handlers up by the same name as a QString.
    auto on = [this](const char* name, std::function<void()> f) {
        m_handlers.insert(text(name), std::move(f));
    };
    // The frame.
    on("mnuFileExit", [this] { close(); });
    on("mnuFileClose", [this] { mnuFileClose_Click(); });
    on("mnuFileOpenR", [this] { mnuFileOpenR_Click(); });
    on("mnuWindowCascade", [this] { m_mdi->cascadeSubWindows(); });
    on("mnuWindowTileHorizontal", [this] { tileVisible(m_mdi, true); });
    on("mnuWindowTileVertical", [this] { tileVisible(m_mdi, false); });
    // For a checkable item, Click toggles the check before the handler runs, so toggleBar sees the
    // item already in its new state.
    on("mnuViewToolbar", [this] { toggleBar(QStringLiteral("mnuViewToolbar")); });
    on("mnuOper", [this] { toggleBar(QStringLiteral("mnuOper")); });
    on("mnuViewStatusBar", [this] { toggleBar(QStringLiteral("mnuViewStatusBar")); });
    on("keyHass", [this] { showModalClass(QStringLiteral("frmHASSP"), false); });

    // Commands forwarded to the active child window.
    on("mnuFilePrint", [this] { mnuFilePrint_Click(); });
    on("mnuViewRefresh", [this] { mnuViewRefresh_Click(); });
    // Pairs of menu item and toolbar key. Several items may press the same key: both mnuDS1 and
    // keyAddPM forward keyAdd to the active child.
    const std::pair<const char*, const char*> actions[] = {
        {"mnuDS0", "keyFind"},  {"mnuOpenPM", "keyFind"}, {"mnuDS1", "keyAdd"},
        {"keyAddPM", "keyAdd"}, {"mnuDS2", "keyEdit"},    {"mnuEditPM", "keyEdit"},
        {"mnuDS3", "keyCopy"},  {"mnuCopyPM", "keyCopy"}, {"mnuDS4", "keyDel"},
        {"mnuDelPM", "keyDel"}, {"mnuCutPM", "keyCut"},   {"mnuPastePM", "keyPaste"},
    };
    for (const auto& [itemName, key] : actions) {
        // The key is converted once and captured by value, so each lambda keeps its own copy after
        // the loop ends.
        const QString k = text(key);
        on(itemName, [this, k] { forwardToolbarKey(k); });
        // The item shows the icon of the button it presses.
        if (QAction* a = item(text(itemName)))
            a->setIcon(core::ToolbarKeyIcon(k));
    }
    // editCommand takes 0, 1 or 2 for cut, copy and paste.
    on("mnuEditCut", [this] { editCommand(0); });
    on("mnuEditCopy", [this] { editCommand(1); });
    on("mnuEditPaste", [this] { editCommand(2); });

    // Find.
    on("mnuPoisk", [this] { mnuPoisk_Click(); });
    on("mnuPoiskd", [this] { mnuPoiskd_Click(); });

    // Commands with logic of their own.
    on("mnuDays", [this] { mnuDays_Click(); });
    on("mnuUchr", [this] { mnuUchr_Click(); });
    on("mnuNovCard", [this] { mnuNovCard_Click(); });
    on("mnuToolsLock", [this] { mnuToolsLock_Click(); });
    on("mnuToolsOptions", [this] { mnuToolsOptions_Click(); });
    on("mnuObnova", [this] { support::CheckForUpdates(this); });
    on("mnuAvtPrich", [this] {
        core::WriteLog(QStringLiteral("Открытие параметров заказа"));
        showModalClass(QStringLiteral("frmAvtPrich"), false);
    });
    on("mnuTPemail", [this] {
        core::WriteLog(QStringLiteral("Письмо в ТП"));
        showModalClass(QStringLiteral("frmTPmail"), true);
    });
    on("mnuHelpManual", [] { OpenUserManual(); });
    on("mnuBrowser", [this] { OpenAssistant(*this, true); });
    on("mnuProverka", [this] { mnuProverka_Click(); });
    on("mnuAnyDesk", [] { mnuAnyDesk_Click(); });
    on("mnuAA", [this] { mnuAA_Click(this); });
    on("mnuSpravUD", [this] { mnuSpravUD_Click(this); });
    on("mnuHelpAbout", [this] {
        core::WriteLog(QStringLiteral("О программе"));
        showModalClass(QStringLiteral("frmAbout"), true);
    });
    const std::pair<const char*, const char*> analyses[] = {
        {"mnuPM", "AnalyzeNormsFulfilment"},
        {"mnuPMPovtor", "AnalyzeDishRepeats"},
        {"mnuAnKall", "AnalyzeNutrientDistribution"},
        {"mnuAnProdCard", "AnalyzeProductsInDishes"},
    };
    for (const auto& [item, analysis] : analyses) {
        const QString itemName = text(item);
        const QString command = text(analysis);
        // Every run clears the global AnalysisFromWindow before the dispatcher command. Only the
        // product-card analysis also writes a progress line to the status bar first.
        on(item, [this, itemName, command] {
            core::globals().AnalysisFromWindow = 0;
            if (itemName == QLatin1String("mnuAnProdCard"))
                setStatusText(QStringLiteral("Идет анализ плана-меню..."));
            core::RunCommand(command);
        });
    }
    on("mnuKeyOsmotrHassp",
       [this] { siblingJournal(QStringLiteral("Кнопка журнал мед осмотров")); });
    on("mnuJOsmPersHassp",
       [this] { siblingJournal(QStringLiteral("Кнопка журнал здоровья персонала")); });
    on("mnuSkladHassp",
       [this] { siblingJournal(QStringLiteral("Кнопка журнал температурного режима")); });

    // The turnover statements count their requests for the report dialog.
    for (const char* item : {"mnuObr", "mnuObr1", "mnuObr2"})
        on(item, [this] {
            // MDIForm_Load starts the counter at zero and it only grows here; the request still
            // ends in the unavailable-command text.
            ++core::globals().StatementRequestCount;
            commandUnavailable();
        });
    // Goes through Click rather than calling a handler directly, so choosing this item also bumps
    // mnuObr2's count.
    on("mnuObrOkud", [this] { Click(QStringLiteral("mnuObr2")); });
    // The target's handler is looked up when the item is chosen, not now, so the order of
    // registration does not matter here.
    on("mnuObrPos", [this] { Click(QStringLiteral("mnuVedPos")); });

    // The reports and database services this version does not have keep their places in the
    // menus and say so when chosen rather than doing nothing.
    const auto& tree = MenuTree();
    for (std::size_t i = 0; i < tree.size(); ++i) {
        const MenuEntry& e = tree[i];
        // An entry is a submenu when the next entry is deeper: with levels 0, 1, 2, 1, the first
        // two are submenus and only the last two are leaves. Separators and names that already
        // hold a handler are skipped, so this loop has to come after every other registration.
        const bool submenu = i + 1 < tree.size() && tree[i + 1].level > e.level;
        if (!submenu && text(e.caption) != QLatin1String("-") && !m_handlers.contains(text(e.name)))
            on(e.name, [this] { commandUnavailable(); });
    }
}

void frmMain::commandUnavailable() {
    // The status panel alone carries the message; no dialog opens.
    setStatusText(UnavailableCommandText);
}

bool frmMain::Click(const QString& name) {
    QString item = name;
    // A handler's method name is cut down to the item name, so mnuDays_Click becomes mnuDays (a
    // suffix of six characters).
    if (item.endsWith(QLatin1String("_Click")))
        item.chop(6);
    // A name without an action returns false and runs nothing, even if m_handlers holds a handler
    // under that name.
    QAction* action = m_items.value(item);
    if (!action)
        return false;
    // Toggling first lets a checkable item's handler see the new state, as a real click would.
    if (action->isCheckable())
        action->toggle();
    runHandler(item);
    return true;
}

void frmMain::runHandler(const QString& name) {
    const auto it = m_handlers.constFind(name);
    // A name without a handler does nothing.
    if (it != m_handlers.constEnd())
        core::RunGuarded(name, *it);
}

void frmMain::openMode(int mode) {
    core::OpenWindowByMode(core::OpenRequest(static_cast<core::WindowMode>(mode)));
}

void frmMain::showModalClass(const QString& className, bool owned,
                             const core::OpenRequest& request) {
    // The QPointer becomes null if the window is destroyed while it is shown modally, so the
    // clean-up below only touches a window that still exists.
    QPointer<QWidget> window = core::CreateWindowFor(className, request);
    if (!window)
        return;
    // Owned windows become dialogs of the frame and keep their other window flags.
    if (owned)
        window->setParent(this, window->windowFlags() | Qt::Dialog);
    core::ShowModal(window);
    if (window) {
        // The window leaves the loaded-window list before its deletion is queued.
        core::ForgetLoadedWindow(window);
        window->deleteLater();
    }
}

QWidget* frmMain::activeChild() const {
    // Falls back to currentSubWindow when no child is active, so forwarded commands still reach
    // the last child used. Returns null when no child is open.
    QMdiSubWindow* sub = m_mdi->activeSubWindow();
    if (!sub)
        sub = m_mdi->currentSubWindow();
    return sub ? sub->widget() : nullptr;
}

void frmMain::setVisible(const QString& name, bool visible) {
    // Unknown names are ignored here and in setEnabled; item and menu return null for them.
    if (QAction* a = m_items.value(name))
        a->setVisible(visible);
}

void frmMain::setEnabled(const QString& name, bool enabled) {
    if (QAction* a = m_items.value(name))
        a->setEnabled(enabled);
}

QAction* frmMain::item(const QString& name) const {
    return m_items.value(name);
}

QMenu* frmMain::menu(const QString& name) const {
    return m_menus.value(name);
}

QString frmMain::statusText() const {
    return m_statusPanel->text();
}

void frmMain::setStatusText(const QString& value) {
    m_statusPanel->setText(value);
}

} // namespace mainwindow
