#include "frmmain.h"

#include "menutree.h"
#include "placement.h"

#include "core/actionlog.h"
#include "core/childwindowcommands.h"
#include "core/dbhelpers.h"
#include "core/dispatcher.h"
#include "core/findinreference.h"
#include "core/globals.h"
#include "core/windowregistry.h"
#include "db/transaction.h"
#include "prompt/prompt.h"
#include "settings/appsettings.h"
#include "settings/datafolder.h"
#include "vb/clock.h"
#include "vb/vb.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QStatusBar>
#include <QStyle>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include <optional>

namespace mainwindow {

namespace {

const QString kToolbarLog = QStringLiteral("Кнопка тулбара ");

QString text(const char* s) {
    return QString::fromUtf8(s);
}

// A Boolean setting as the settings store keeps it: "True"/"False" or a number.
std::optional<bool> readBool(const QString& value) {
    const QString t = value.trimmed();
    if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return false;
    if (const auto n = vb::CDbl(t))
        return *n != 0;
    return std::nullopt;
}

// A Boolean field of the settings row; nothing when it cannot be read.
std::optional<bool> infFlag(const QString& sql, const QString& field) {
    const db::Value v = core::LookupValue(sql, field);
    if (v.isNull() || (v.isText() && v.toString().isEmpty()))
        return std::nullopt;
    return v.toBool();
}

QString boolText(bool b) {
    return b ? QStringLiteral("True") : QStringLiteral("False");
}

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

} // namespace

void RegisterPlaceholderWindows() {
    const std::pair<const char*, const char*> windows[] = {
        {"frmParameters", "Параметры"},
        {"frmTPmail", "Письмо в техническую поддержку"},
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
    setCentralWidget(m_mdi);
    buildMenus();
    buildToolbars();
    buildStatusBar();
    registerHandlers();
    core::AddLoadedWindow(this);
    installWindowHost();
    MDIForm_Load();
}

frmMain::~frmMain() {
    core::ForgetLoadedWindow(this);
    core::ClearWindowHost();
}

// ---- building the frame ----

void frmMain::buildMenus() {
    const auto& tree = MenuTree();
    std::vector<QMenu*> parents;
    for (std::size_t i = 0; i < tree.size(); ++i) {
        const MenuEntry& e = tree[i];
        const QString name = text(e.name);
        const QString caption = text(e.caption);
        const QString state = text(e.state);
        const bool submenu = i + 1 < tree.size() && tree[i + 1].level > e.level;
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
            if (*e.shortcut)
                action->setShortcut(QKeySequence(text(e.shortcut)));
            connect(action, &QAction::triggered, this, [this, name] {
                const auto it = m_handlers.constFind(name);
                if (it != m_handlers.constEnd())
                    (*it)();
            });
        }
        action->setObjectName(name);
        if (state.contains(QLatin1Char('k')))
            action->setCheckable(true);
        if (state.contains(QLatin1Char('c')))
            action->setChecked(true);
        if (state.contains(QLatin1Char('h')))
            action->setVisible(false);
        if (state.contains(QLatin1Char('d')))
            action->setEnabled(false);
        m_items.insert(name, action);
    }
    connect(m_menus.value(QStringLiteral("mnuWindow")), &QMenu::aboutToShow, this,
            &frmMain::refreshWindowList);
}

void frmMain::buildToolbars() {
    const QStyle::StandardPixmap icons[] = {
        QStyle::SP_DirHomeIcon,
        QStyle::SP_FileDialogContentsView,
        QStyle::SP_FileIcon,
        QStyle::SP_DialogOpenButton,
        QStyle::SP_DialogSaveButton,
        QStyle::SP_FileDialogDetailedView,
        QStyle::SP_FileDialogListView,
        QStyle::SP_FileDialogInfoView,
        QStyle::SP_MessageBoxInformation,
        QStyle::SP_ComputerIcon,
        QStyle::SP_DriveHDIcon,
        QStyle::SP_DirIcon,
        QStyle::SP_DesktopIcon,
        QStyle::SP_TrashIcon,
        QStyle::SP_DialogApplyButton,
        QStyle::SP_BrowserReload,
        QStyle::SP_ArrowForward,
        QStyle::SP_ArrowBack,
        QStyle::SP_DialogHelpButton,
        QStyle::SP_MessageBoxQuestion,
        QStyle::SP_FileDialogNewFolder,
        QStyle::SP_DriveNetIcon,
    };
    int iconIndex = 0;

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
            QAction* a = bar->addAction(
                style()->standardIcon(icons[iconIndex++ % std::size(icons)]), QString());
            a->setObjectName(key);
            a->setToolTip(text(b.tooltip));
            if (b.command)
                buttonCommands.insert(key, text(b.command));
            connect(a, &QAction::triggered, this,
                    [this, key, onButton] { (this->*onButton)(key); });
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
                    connect(ma, &QAction::triggered, this,
                            [this, itemKey, onMenu] { (this->*onMenu)(itemKey); });
                }
                a->setMenu(m);
                if (auto* tb = qobject_cast<QToolButton*>(bar->widgetForAction(a)))
                    tb->setPopupMode(QToolButton::MenuButtonPopup);
            }
            m_items.insert(key, a);
        }
    };

    m_mainToolbar = addToolBar(QStringLiteral("tbToolBar"));
    m_mainToolbar->setObjectName(QStringLiteral("tbToolBar"));
    build(m_mainToolbar, MainToolbarButtons(), MainToolbarMenus(), m_mainButtonCommands,
          m_mainMenuCommands, &frmMain::tbToolBar_ButtonClick, &frmMain::tbToolBar_ButtonMenuClick);
    addToolBarBreak();
    m_operationsToolbar = addToolBar(QStringLiteral("Toolbar11"));
    m_operationsToolbar->setObjectName(QStringLiteral("Toolbar11"));
    build(m_operationsToolbar, OperationsToolbarButtons(), OperationsToolbarMenus(),
          m_operationsButtonCommands, m_operationsMenuCommands, &frmMain::Toolbar11_ButtonClick,
          &frmMain::Toolbar11_ButtonMenuClick);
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
    bar->addWidget(m_statusPanel, 1);
    bar->addPermanentWidget(m_progress);
    bar->addPermanentWidget(m_datePanel);
    bar->addPermanentWidget(m_timePanel);
    auto showClock = [this] {
        const QDateTime now = vb::Clock::now();
        m_datePanel->setText(vb::ShortDate(now.date()));
        m_timePanel->setText(vb::LongTime(now.time()));
    };
    showClock();
    auto* clock = new QTimer(this);
    connect(clock, &QTimer::timeout, this, showClock);
    clock->start(1000);
}

void frmMain::installWindowHost() {
    core::WindowHost host;
    host.showModeless = [this](QWidget* w) {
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
        w->setAttribute(Qt::WA_DeleteOnClose);
        QMdiSubWindow* sub = m_mdi->addSubWindow(w);
        sub->show();
    };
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

// ---- handlers ----

void frmMain::registerHandlers() {
    for (const ModeItem& m : ModeItems()) {
        const int mode = m.mode;
        m_handlers.insert(text(m.name), [this, mode] { openMode(mode); });
    }
    auto on = [this](const char* name, std::function<void()> f) {
        m_handlers.insert(text(name), std::move(f));
    };
    // The frame.
    on("mnuFileExit", [this] { close(); });
    on("mnuFileClose", [this] { mnuFileClose_Click(); });
    on("mnuFileOpenR", [this] { mnuFileOpenR_Click(); });
    on("mnuWindowCascade", [this] { m_mdi->cascadeSubWindows(); });
    on("mnuWindowTileHorizontal", [this] {
        // Each window takes the full width, one under another.
        const auto windows = m_mdi->subWindowList();
        const int visible = static_cast<int>(std::count_if(
            windows.begin(), windows.end(), [](QMdiSubWindow* s) { return s->isVisible(); }));
        if (visible == 0)
            return;
        const QRect area = m_mdi->viewport()->rect();
        const int h = area.height() / visible;
        int y = 0;
        for (QMdiSubWindow* s : windows) {
            if (!s->isVisible())
                continue;
            s->showNormal();
            s->setGeometry(0, y, area.width(), h);
            y += h;
        }
    });
    on("mnuWindowTileVertical", [this] {
        const auto windows = m_mdi->subWindowList();
        const int visible = static_cast<int>(std::count_if(
            windows.begin(), windows.end(), [](QMdiSubWindow* s) { return s->isVisible(); }));
        if (visible == 0)
            return;
        const QRect area = m_mdi->viewport()->rect();
        const int w = area.width() / visible;
        int x = 0;
        for (QMdiSubWindow* s : windows) {
            if (!s->isVisible())
                continue;
            s->showNormal();
            s->setGeometry(x, 0, w, area.height());
            x += w;
        }
    });
    on("mnuViewToolbar", [this] { toggleBar(QStringLiteral("mnuViewToolbar")); });
    on("mnuOper", [this] { toggleBar(QStringLiteral("mnuOper")); });
    on("mnuViewStatusBar", [this] { toggleBar(QStringLiteral("mnuViewStatusBar")); });
    on("keyHass", [this] { showModalClass(QStringLiteral("frmHASSP"), false); });

    // Commands forwarded to the active child window.
    on("mnuFilePrint", [this] { mnuFilePrint_Click(); });
    on("mnuViewRefresh", [this] { mnuViewRefresh_Click(); });
    const std::pair<const char*, const char*> actions[] = {
        {"mnuDS0", "keyFind"},  {"mnuOpenPM", "keyFind"}, {"mnuDS1", "keyAdd"},
        {"keyAddPM", "keyAdd"}, {"mnuDS2", "keyEdit"},    {"mnuEditPM", "keyEdit"},
        {"mnuDS3", "keyCopy"},  {"mnuCopyPM", "keyCopy"}, {"mnuDS4", "keyDel"},
        {"mnuDelPM", "keyDel"}, {"mnuCutPM", "keyCut"},   {"mnuPastePM", "keyPaste"},
    };
    for (const auto& [item, key] : actions) {
        const QString k = text(key);
        on(item, [this, k] { forwardToolbarKey(k); });
    }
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
    on("mnuAvtPrich", [this] {
        core::WriteLog(QStringLiteral("Открытие параметров заказа"));
        showModalClass(QStringLiteral("frmAvtPrich"), false);
    });
    on("mnuTPemail", [this] {
        core::WriteLog(QStringLiteral("Письмо в ТП"));
        showModalClass(QStringLiteral("frmTPmail"), true);
    });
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
        on(item, [] { ++core::globals().StatementRequestCount; });
    on("mnuObrOkud", [this] { Click(QStringLiteral("mnuObr2")); });
    on("mnuObrPos", [this] { Click(QStringLiteral("mnuVedPos")); });
}

bool frmMain::Click(const QString& name) {
    QString item = name;
    if (item.endsWith(QLatin1String("_Click")))
        item.chop(6);
    QAction* action = m_items.value(item);
    if (!action)
        return false;
    const auto it = m_handlers.constFind(item);
    if (action->isCheckable())
        action->toggle();
    if (it != m_handlers.constEnd())
        (*it)();
    return true;
}

void frmMain::openMode(int mode) {
    core::globals().WindowMode = mode;
    core::OpenWindowByMode(false);
}

void frmMain::showModalClass(const QString& className, bool owned) {
    QPointer<QWidget> window = core::CreateWindowOfClass(className);
    if (!window)
        return;
    if (owned)
        window->setParent(this, window->windowFlags() | Qt::Dialog);
    core::ShowModal(window);
    if (window) {
        core::ForgetLoadedWindow(window);
        window->deleteLater();
    }
}

QWidget* frmMain::activeChild() const {
    QMdiSubWindow* sub = m_mdi->activeSubWindow();
    if (!sub)
        sub = m_mdi->currentSubWindow();
    return sub ? sub->widget() : nullptr;
}

void frmMain::setVisible(const QString& name, bool visible) {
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

// ---- load and unload ----

void frmMain::MDIForm_Load() {
    core::Globals& g = core::globals();
    core::FindState& find = core::findState();
    // 1
    find.SearchDialogMode = -1;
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
    // 6
    find.FindSwitchingSection = 0;
    // 7
    const std::pair<const char*, const char*> checks[] = {
        {"mnuViewToolbar", "Tool0"}, {"mnuOper", "Tool1"}, {"mnuViewStatusBar", "StBar"}};
    for (const auto& [name, key] : checks) {
        const auto value = readBool(
            settings::GetSetting(settings::SectionSettings, text(key), QStringLiteral("1")));
        if (value)
            item(text(name))->setChecked(*value);
    }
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
        const QString path = settings::dataPath(text(folder));
        if (!QFileInfo(path).isDir())
            QDir().mkpath(path);
    }
    // 12
    const bool norms =
        infFlag(QStringLiteral("select * from INF;"), QStringLiteral("norms")).value_or(false);
    for (const char* name : {"mnuNorms", "mnuVedKon", "mnuVedKon1", "mnuSostav", "mnuSostav1",
                             "mnuPM", "keyPl", "keyVedKontr", "keyVed"})
        setEnabled(text(name), norms);
    // 13
    for (const char* name :
         {"mnuDiet", "mnuFileBar25", "mnuUchetZhirov", "mnuVidZhir", "mnuTipZhar", "mnuFileBar24"})
        setVisible(text(name), false);
    // 14: the assistant window comes with its own step; without its page file its
    // command and button are hidden.
    if (!QFileInfo::exists(g.AssistantPath)) {
        setVisible(QStringLiteral("mnuBrowser"), false);
        setVisible(QStringLiteral("keyStart"), false);
    }
    // 15
    const QString title = g.MainCaption.isEmpty() ? core::ApplicationTitle() : g.MainCaption;
    setWindowTitle(title);
    // 16
    if (g.DatabaseOpen) {
        ВключениеВыключениеСклада(
            infFlag(QStringLiteral("select * from inf"), QStringLiteral("VestSkl"))
                .value_or(false));
    }
    // 17
    setWindowTitle(title);
    // 18
    core::WriteLog(QStringLiteral("Открыто главное окно"));
    // 19
    setStatusText(QStringLiteral("Готово"));
}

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
    for (QAction* a : m_mainToolbar->actions())
        a->setEnabled(flag);
    for (const char* name : {"keyNew", "Open", "keyHelp", "keyMailTP"})
        setEnabled(text(name), true);
    setEnabled(QStringLiteral("keyStart"), flag);
}

void frmMain::closeEvent(QCloseEvent* event) {
    if (m_unloaded) {
        event->accept();
        return;
    }
    // Every child window is asked first; one that refuses keeps the frame open.
    for (QMdiSubWindow* sub : m_mdi->subWindowList()) {
        QWidget* child = sub->widget();
        if (!sub->close()) {
            event->ignore();
            return;
        }
        core::ForgetLoadedWindow(child);
    }
    MDIForm_Unload();
    event->accept();
}

void frmMain::MDIForm_Unload() {
    m_unloaded = true;
    StoreMainWindowPlacement(this);
    const std::pair<const char*, const char*> bars[] = {
        {"Tool0", "mnuViewToolbar"}, {"Tool1", "mnuOper"}, {"StBar", "mnuViewStatusBar"}};
    for (const auto& [key, name] : bars)
        settings::SaveSetting(settings::SectionSettings, text(key),
                              boolText(item(text(name))->isChecked()));
    // Drafts of menu-requirements are not kept from one run to the next.
    if (db::Database* database = core::CurrentDatabase()) {
        for (const char* table : {"menutr1", "menutm1", "menutr_point1"}) {
            try {
                database->execute(QStringLiteral("DELETE FROM ") + text(table));
            } catch (const std::exception&) {
                // A missing working table has nothing to empty.
            }
        }
    }
    UnLoadAll(true);
}

void frmMain::UnLoadAll(bool all) {
    auto count = [] { return static_cast<int>(core::LoadedWindows().size()); };
    int i = count();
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
        m_operationsToolbar->setVisible(item(QStringLiteral("mnuOper"))->isChecked());
    } else {
        m_operationsToolbar->setVisible(false);
        for (const char* name : StockItems())
            setVisible(text(name), false);
        setVisible(QStringLiteral("keyBr"), false);
        CloseChildWindows();
    }
    m_mainToolbar->setVisible(item(QStringLiteral("mnuViewToolbar"))->isChecked());
}

void frmMain::CloseChildWindows() {
    const QList<QWidget*> windows = core::LoadedWindows();
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
        const QString name = core::WindowClassName(*it);
        if (name == QLatin1String("frmMain") || name == QLatin1String("frmBrowser"))
            continue;
        core::UnloadWindow(*it); // a window that refuses stays open; the walk goes on
    }
}

// ---- frame commands ----

void frmMain::mnuFileClose_Click() {
    if (QWidget* child = activeChild())
        core::UnloadWindow(child);
}

void frmMain::mnuFileOpenR_Click() {
    const QFileInfo file(core::globals().DatabasePath);
    QDesktopServices::openUrl(QUrl::fromLocalFile(file.absolutePath()));
}

void frmMain::toggleBar(const QString& itemName) {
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
        QAction* a =
            windowMenu->addAction(QStringLiteral("&%1 %2").arg(n++).arg(sub->windowTitle()));
        a->setCheckable(true);
        a->setChecked(sub == m_mdi->activeSubWindow());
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
    // The buttons carry no caption, so the line ends after the words.
    core::WriteLog(kToolbarLog);
    const QString command = m_mainButtonCommands.value(key);
    if (!command.isEmpty())
        Click(command);
}

void frmMain::tbToolBar_ButtonMenuClick(const QString& key) {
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
    if (auto* commands = dynamic_cast<core::ChildWindowCommands*>(child))
        commands->bPrint_Click();
}

void frmMain::mnuViewRefresh_Click() {
    if (auto* commands = dynamic_cast<core::ChildWindowCommands*>(activeChild()))
        commands->ref();
}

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
    if (mode >= 0 && mode <= 43)
        g.SearchMode = mode;
    if (core::CountRows(QStringLiteral("select * from nametable where nomTable=?;"),
                        {g.SearchMode}) == 0)
        return;
    g.WindowMode = 40;
    if (m_findDialog && core::IsLoaded(m_findDialog) && find.SearchDialogMode == g.SearchMode) {
        m_findDialog->show();
        m_findDialog->raise();
        m_findDialog->activateWindow();
        return;
    }
    if (m_findDialog)
        core::UnloadWindow(m_findDialog);
    QWidget* dialog = core::CreateWindowOfClass(QStringLiteral("frmSD1"));
    if (!dialog)
        return;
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
    if (!(dialogLoaded && modeWindowOpen)) {
        mnuPoisk_Click();
        return;
    }
    QWidget* window = find.SearchWindow;
    if (!window || window != activeChild())
        return;
    if (auto* target = dynamic_cast<core::FindTarget*>(window))
        core::FindInReference(target->findList(), target->findSections(), find.SearchText,
                              find.SearchOptions[0], find.SearchOptions[1], find.SearchOptions[2],
                              find.SearchOptions[3], find.FindPosition);
}

// ---- commands with logic of their own ----

void frmMain::mnuDays_Click() {
    core::Globals& g = core::globals();
    const long long count =
        core::LookupValue(QStringLiteral("select count(id) as v from days;"), QStringLiteral("v"))
            .toInt64();
    if (count <= 0) {
        const auto answer = prompt::input(
            QStringLiteral("Введите количество дней, на которое Вы будете составлять план-меню "
                           "(например, для 10-дневного меню введите 10)."),
            core::ApplicationTitle(), QStringLiteral("10"));
        if (!answer || answer->isEmpty())
            return;
        int days = 0;
        bool valid = false;
        if (const auto number = vb::CDbl(*answer)) {
            try {
                days = vb::CInt(*number);
                valid = days != 0;
            } catch (const std::exception&) {
                valid = false;
            }
        }
        if (!valid) {
            if (prompt::question(
                    QStringLiteral("Не введено количество дней! Открыть справочник плановых дней?"),
                    prompt::Buttons::YesNo, std::nullopt,
                    prompt::Icon::Warning) != prompt::Answer::Yes)
                return;
            days = 0;
        }
        if (days > 0) {
            if (db::Database* database = core::CurrentDatabase()) {
                try {
                    const db::Value typeMenu = core::LookupValue(
                        QStringLiteral("select * from type_menu"), QStringLiteral("id"));
                    const long long menuType = typeMenu.toInt64();
                    db::Transaction transaction(*database);
                    for (int i = 1; i <= days; ++i)
                        database->insert(QStringLiteral("days"),
                                         {{QStringLiteral("dname"),
                                           QStringLiteral("День ") + QString::number(i)},
                                          {QStringLiteral("id_type_menu"), menuType}});
                    transaction.commit();
                } catch (const std::exception&) {
                    // Days that cannot be written leave the list as it was.
                }
            }
        }
    }
    g.WindowMode = 31;
    core::OpenWindowByMode(false);
}

void frmMain::mnuUchr_Click() {
    core::Globals& g = core::globals();
    core::WriteLog(QStringLiteral("Открытие окна Данные организации"));
    g.WindowMode = 34;
    g.RecordId =
        core::LookupValue(QStringLiteral("select * from INF"), QStringLiteral("IDLU")).toInt64();
    g.CopyFlag = 0;
    showModalClass(QStringLiteral("frmSD1"), false);
}

void frmMain::mnuNovCard_Click() {
    core::Globals& g = core::globals();
    g.CurrentCardId = 0;
    g.NewCardCategoryId = 0;
    g.WindowMode = 54;
    core::OpenWindowByMode(false);
}

void frmMain::mnuToolsLock_Click() {
    core::globals().PasswordSetMode = -1;
    showModalClass(QStringLiteral("frmLogin"), false);
    core::globals().PasswordSetMode = 0;
}

void frmMain::mnuToolsOptions_Click() {
    core::WriteLog(QStringLiteral("Открытие параметров программы"));
    showModalClass(QStringLiteral("frmParameters"), true);
    const db::Value edition =
        core::LookupValue(QStringLiteral("select * from inf"), QStringLiteral("NewSanpin"));
    if (edition.isNumber() || (edition.isText() && vb::IsNumeric(edition.toString())))
        core::globals().SanpinEdition = static_cast<int>(edition.toInt64());
}

void frmMain::siblingJournal(const QString& logLine) {
    const QString sibling = QStringLiteral("\"Тиволина\"");
    prompt::information(QStringLiteral("Данный журнал формируется в программе ") + sibling +
                        QStringLiteral(". По вопросам приобретения программы ") + sibling +
                        QStringLiteral(" обратитесь в отдел продаж по телефону ") +
                        QStringLiteral("8-800-000-00-00") +
                        QStringLiteral(" (звонок бесплатный) или по электронной почте ") +
                        QStringLiteral("sales@snedara.ru") + QStringLiteral("."));
    core::WriteLog(logLine);
}

} // namespace mainwindow
