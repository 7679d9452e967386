#include "frmpm.h"

#include "editlock.h"
#include "frozenband.h"
#include "plandays.h"

#include "core/actionlog.h"
#include "core/activationwatch.h"
#include "core/comboautocomplete.h"
#include "core/dbhelpers.h"
#include "core/dispatcher.h"
#include "core/filllist.h"
#include "core/findinreference.h"
#include "core/globals.h"
#include "core/listdialogstate.h"
#include "core/listview.h"
#include "core/mainmenuitems.h"
#include "core/statustext.h"
#include "core/twips.h"
#include "core/unexpectederror.h"
#include "core/wheelscroll.h"
#include "core/windowregistry.h"
#include "prompt/prompt.h"
#include "settings/appsettings.h"
#include "vb/vb.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTableView>
#include <QTableWidget>
#include <QToolBar>

#include <tuple>
#include <utility>

namespace planmenu {

namespace {

const QString Caption = QStringLiteral("План-меню");
const QString LockedSuffix = QStringLiteral(" - Закрыт доступ для редактирования");

QString settingKey(int mode) {
    return QStringLiteral("DG") + QString::number(mode);
}

} // namespace

int DishColumnWidth() {
    const double stored = vb::Val(settings::GetSetting(
        settings::SectionUser, QStringLiteral("minWidthRows"), QStringLiteral("2450")));
    return std::max(2450, static_cast<int>(stored));
}

int TwipsToPixels(const QWidget* widget, int twips) {
    return core::TwipsToPixels(twips, widget);
}

frmPM::frmPM(const core::OpenRequest& request, QWidget* parent)
    : QWidget(parent), core::OpenedWindow(request) {
    setObjectName(QStringLiteral("frmPM"));
    setAttribute(Qt::WA_DeleteOnClose);
    // Form_Load.
    m_tabletView = true;
    m_firstActivation = true;
    setWindowTitle(Caption);
    core::globals().MenuTypeStatus = 2;
    buildControls();
    BuildToolbar(true);
    wireEvents();
    m_activation = new core::ActivationWatch(this, [this](bool active) {
        if (active && std::exchange(m_loadActivationDue, false)) {
            // The frame's activation of the window just shown: the load's own activation has
            // just chosen the plan-menu and built its tablet.
            core::SetMainItemEnabled(QStringLiteral("mnuPoisk"), true);
            core::SetMainItemEnabled(QStringLiteral("mnuPoiskd"), true);
        } else if (active) {
            core::RunGuarded(QStringLiteral("Form_Activate"), [this] { Form_Activate(); });
        } else {
            m_loadActivationDue = false;
            core::RunGuarded(QStringLiteral("Form_Deactivate"), [this] { Form_Deactivate(); });
        }
    });
    Form_Activate();
    m_loadActivationDue = true;
    Check4->setChecked(vb::Val(settings::GetSetting(settings::SectionUser, QStringLiteral("PMPB"),
                                                    QStringLiteral("1"))) != 0);
    // As wide as its toolbar with the choosers' names whole.
    resize(sizeHint());
    // The one window whose grids the wheel scrolls by the desktop's lines.
    core::HookMouseWheel(this);
}

frmPM::~frmPM() = default;

void frmPM::buildControls() {
    // Every control is placed by Form_Resize in twips, as the shown view asks.
    m_toolbar = new QToolBar(this);
    m_toolbar->setObjectName(QStringLiteral("Toolbar1"));
    buildToolbarButtons();

    HF = new QTableWidget(this);
    HF->setObjectName(QStringLiteral("HF"));
    HF->horizontalHeader()->hide();
    HF->verticalHeader()->hide();
    HF->setEditTriggers(QAbstractItemView::NoEditTriggers);
    HF->setSelectionMode(QAbstractItemView::SingleSelection);
    HF->setWordWrap(true);
    HF->setMouseTracking(true);
    HF->viewport()->setMouseTracking(true);
    // The window paints its marked cells itself; the grid's own selection shows alike.
    QPalette marks = HF->palette();
    for (const auto group : {QPalette::Active, QPalette::Inactive}) {
        marks.setColor(group, QPalette::Highlight,
                       QApplication::palette().color(QPalette::Highlight));
        marks.setColor(group, QPalette::HighlightedText, Qt::white);
    }
    HF->setPalette(marks);
    m_frozen = new FrozenBand(HF);

    FrmListHF = new QFrame(this);
    FrmListHF->setObjectName(QStringLiteral("FrmListHF"));
    ListHF = new core::ListView(FrmListHF);
    ListHF->setObjectName(QStringLiteral("ListHF"));
    Check2 = new QCheckBox(QStringLiteral("Рассчитать стоимость"), FrmListHF);
    Check3 = new QCheckBox(QStringLiteral("Рассчитать витамины"), FrmListHF);
    Check4 = new QCheckBox(QStringLiteral("Выполнять проверку на повтор блюд"), FrmListHF);
    Check2->setObjectName(QStringLiteral("Check2"));
    Check3->setObjectName(QStringLiteral("Check3"));
    Check4->setObjectName(QStringLiteral("Check4"));
    m_narrower = new QPushButton(QStringLiteral("−"), FrmListHF);
    m_wider = new QPushButton(QStringLiteral("+"), FrmListHF);
    m_narrower->setObjectName(QStringLiteral("Вид0"));
    m_wider->setObjectName(QStringLiteral("Вид1"));
    m_narrower->setToolTip(QStringLiteral("Меньше ширина секций"));
    m_wider->setToolTip(QStringLiteral("Больше ширина секций"));

    Спр = new core::ListView(this);
    Спр->setObjectName(QStringLiteral("Спр"));
    Спр->setSelectionMode(QAbstractItemView::ExtendedSelection);
    Спр2 = new core::ListView(this);
    Спр2->setObjectName(QStringLiteral("Спр2"));
    Спр2->setSelectionMode(QAbstractItemView::ExtendedSelection);
    TS = new QTabBar(this);
    TS->setObjectName(QStringLiteral("TS"));
    TS->setExpanding(false);
    const std::tuple<const char*, const char*, const char*> tabs[] = {
        {"План-меню", "Toolsplan", "Показатели за весь период плана-меню"},
        {"День", "Toolspland", "Показатели за выбранный день плана-меню"},
        {"Прием пищи", "Toolsplanp", "Показатели за выбранный прием пищи плана-меню"}};
    for (const auto& [caption, key, tip] : tabs) {
        const int tab = TS->addTab(QString::fromUtf8(caption));
        TS->setTabData(tab, QString::fromLatin1(key));
        TS->setTabToolTip(tab, QString::fromUtf8(tip));
    }
    Frame1 = new QFrame(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Справ = new core::ListView(Frame1);
    Справ->setObjectName(QStringLiteral("Справ"));
    Check1 = new QCheckBox(QStringLiteral("Рассчитать стоимость"), Frame1);
    Check5 = new QCheckBox(QStringLiteral("Рассчитать витамины"), Frame1);
    Check1->setObjectName(QStringLiteral("Check1"));
    Check5->setObjectName(QStringLiteral("Check5"));

    // The day list's columns never change; the dish list's follow the fill.
    Спр->listModel()->setColumns(
        {{QString(), 0}, {QStringLiteral("День"), 0}, {QStringLiteral("id"), 0}});
    Спр->setColumnHidden(0, true);
    Спр->setColumnHidden(2, true);
    m_dishColumns = DayDishes(*core::CurrentDatabase(), 0, 0).columns;

    Text1 = new QLabel(HF->viewport());
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setFrameShape(QFrame::Box);
    Text1->setAutoFillBackground(true);
    Text1->setWordWrap(true);
    Text1->hide();
}

void frmPM::wireEvents() {
    core::InstallComboAutoComplete(m_menuChooser);
    core::InstallComboAutoComplete(m_eaterChooser);
    core::ConnectCommand(m_menuChooser, &QComboBox::activated, this, QStringLiteral("Cm1_Click"),
                         [this] { Cm1_Click(0); });
    core::ConnectCommand(m_eaterChooser, &QComboBox::activated, this, QStringLiteral("Cm1_Click"),
                         [this] { Cm1_Click(1); });
    HF->installEventFilter(this);
    HF->viewport()->installEventFilter(this);
    for (QTableView* band : {m_frozen->topBand(), m_frozen->leftBand(), m_frozen->corner()})
        band->viewport()->installEventFilter(this);
    core::ConnectCommand(TS, &QTabBar::currentChanged, this, QStringLiteral("TS_Click"),
                         [this] { FillPlanSummary(); });
    Спр->installEventFilter(this);
    Спр2->installEventFilter(this);
    Спр->viewport()->installEventFilter(this);
    Спр2->viewport()->installEventFilter(this);
    m_menuChooser->installEventFilter(this);
    core::ConnectCommand(HF, &QTableWidget::cellDoubleClicked, this, QStringLiteral("HF_DblClick"),
                         [this] { HF_DblClick(); });
    core::ConnectCommand(Спр, &QAbstractItemView::clicked, this, QStringLiteral("Спр_Click"),
                         [this] {
                             Спр_Click();
                             Спр_ItemClick(Спр->currentRow());
                         });
    core::ConnectCommand(Спр, &QAbstractItemView::doubleClicked, this,
                         QStringLiteral("Спр_DblClick"), [this] { Спр_DblClick(); });
    connect(Спр->header(), &QHeaderView::sectionClicked, this, [this](int section) {
        core::RunGuarded(QStringLiteral("Спр_ColumnClick"), [&] { Спр_ColumnClick(section); });
    });
    core::ConnectCommand(Спр2, &QAbstractItemView::clicked, this, QStringLiteral("Спр2_Click"),
                         [this] { Спр2_Click(); });
    core::ConnectCommand(Спр2, &QAbstractItemView::doubleClicked, this,
                         QStringLiteral("Спр2_DblClick"), [this] { Спр2_DblClick(); });
    // Twin options: the figures are computed once, on the panel clicked.
    const auto twin = [this](QCheckBox* clicked, QCheckBox* other, bool tabletPanel) {
        core::ConnectCommand(
            clicked, &QCheckBox::toggled, this, clicked->objectName(),
            [this, clicked, other, tabletPanel] {
                if (m_syncingChecks)
                    return;
                if (tabletPanel) {
                    if (m_eaterChooser->currentIndex() < 0 || m_menuChooser->currentIndex() < 0)
                        return;
                    core::globals().PlanMenuTypeId = chosenMenu();
                    FillCellAnalysis();
                } else {
                    showStatus(clicked == Check1 ? QStringLiteral("Идет подсчет стоимости...")
                                                 : QStringLiteral("Идет подсчет витаминов..."));
                    FillPlanSummary();
                }
                m_syncingChecks = true;
                other->setChecked(clicked->isChecked());
                m_syncingChecks = false;
            });
    };
    twin(Check1, Check2, false);
    twin(Check5, Check3, false);
    twin(Check2, Check1, true);
    twin(Check3, Check5, true);
    // The width of the day columns, kept in "minWidthRows": never below 2450 twips.
    const auto widen = [this](int step) {
        const int width = std::max(2450, DishColumnWidth() + step);
        settings::SaveSetting(settings::SectionUser, QStringLiteral("minWidthRows"),
                              QString::number(width));
        Form_Resize();
    };
    core::ConnectCommand(m_narrower, &QPushButton::clicked, this, QStringLiteral("Вид_Click"),
                         [widen] { widen(-50); });
    core::ConnectCommand(m_wider, &QPushButton::clicked, this, QStringLiteral("Вид_Click"),
                         [widen] { widen(50); });
}

std::int64_t frmPM::chosenMenu() const {
    return core::ChosenItemData(m_menuChooser, 0);
}

std::int64_t frmPM::chosenEater() const {
    return core::ChosenItemData(m_eaterChooser, 0);
}

PlanContext frmPM::context() const {
    return {chosenMenu(), core::globals().MenuTypeStatus, Check4->isChecked()};
}

void frmPM::showStatus(const QString& text) {
    core::ShowStatusText(text);
}

bool frmPM::refuseWhenLocked() {
    if (!PlanMenuEditLocked())
        return false;
    ShowEditForbidden();
    return true;
}

void frmPM::saveMenuPosition(int mode) {
    settings::SaveSetting(settings::SectionUser, settingKey(mode),
                          QString::number(m_menuChooser->currentIndex()));
}

void frmPM::Form_Activate() {
    core::SetMainItemEnabled(QStringLiteral("mnuPoisk"), true);
    core::SetMainItemEnabled(QStringLiteral("mnuPoiskd"), true);
    m_dragOnClick = true;
    BuildToolbar(false);
    m_menuChooser->clear();
    core::FillList(m_menuChooser, 19);
    m_menuChooser->setToolTip(QStringLiteral("Выберите тип меню"));
    {
        int p = static_cast<int>(
            vb::Val(QStringLiteral("0") + settings::GetSetting(settings::SectionUser, settingKey(6),
                                                               QStringLiteral("0"))));
        if (p > m_menuChooser->count() - 1)
            p = m_menuChooser->count() - 1;
        if (m_menuChooser->count() > 0 && p < 0)
            p = 0;
        if (p >= 0) {
            m_menuChooser->setCurrentIndex(p);
            Cm1_Click(0);
        }
    }
    m_menuChooser->setVisible(true);
    if (!m_tabletView) {
        m_activating = true;
        Спр_Click();
        m_activating = false;
    }
    if (!m_firstActivation) {
        if (!m_tabletView) {
            FillPlanSummary();
            ref();
            if (m_dayListIndex > 0 && m_dayListIndex <= Спр->rowCount()) {
                Спр->selectRow(m_dayListIndex - 1);
                if (m_dishListIndex > 0) {
                    RefillDayDishes();
                    if (m_dishListIndex <= Спр2->rowCount())
                        Спр2->selectRow(m_dishListIndex - 1);
                }
            }
        }
        EnsureMenuType();
    }
    m_firstActivation = false;
    ApplyEditLock();
    core::WriteLog(QStringLiteral("Операция выполнена - обновление окна"));
}

void frmPM::Cm1_Click(int index) {
    if (index == 0 || !m_tabletView)
        saveMenuPosition(6);
    if (index == 1) {
        FillTablet(false, false);
    } else {
        EnsureMenuType();
        const std::int64_t id = chosenMenu();
        if (const auto status = core::CurrentDatabase()->scalar(
                QStringLiteral("SELECT status AS status FROM type_menu WHERE id=?"),
                {db::Value(static_cast<long long>(id))});
            !status.isNull())
            core::globals().MenuTypeStatus = status.toInt();
        if (m_tabletView && core::globals().MenuTypeStatus != 2)
            m_tabletView = false;
        BuildToolbar(false);
        if (m_tabletView) {
            core::listState().SelectedPlanMenuId = id;
            m_eaterChooser->clear();
            core::FillList(m_eaterChooser, 22);
            if (m_eaterChooser->count() > 0) {
                m_eaterChooser->setCurrentIndex(0);
                Cm1_Click(1);
            } else {
                FillTablet(false, false);
            }
        } else {
            ref();
        }
    }
    if (core::findState().FindSwitchingSection == 0)
        core::RestartFindRound(1);
}

void frmPM::EnsureMenuType() {
    core::Globals& g = core::globals();
    if (m_menuChooser->currentIndex() < 0) {
        core::OpenRequest editor(core::WindowMode::MenuTypes);
        editor.RecordId = 0;
        editor.CopyFlag = 0;
        g.ChangedFlag = 0;
        g.RecordId = 0;
        core::ShowFreshModal(QStringLiteral("frmSD1"), editor);
        g.WindowMode = 6;
        if (g.RecordId > 0) {
            m_menuChooser->clear();
            core::FillList(m_menuChooser, 19);
            if (m_menuChooser->count() > 0) {
                m_menuChooser->setCurrentIndex(0);
                Cm1_Click(0);
                g.PlanMenuTypeId = chosenMenu();
            }
        }
        return;
    }
    g.PlanDaysCreated = 0;
    if (CreatePlanDays(chosenMenu(), 0)) {
        g.PlanDaysCreated = -1;
        if (m_tabletView)
            FillTablet(false, false);
        else
            ref();
    }
}

void frmPM::SetIds() {
    core::Globals& g = core::globals();
    if (Спр->rowCount() == 0) {
        g.RecordId = -1;
        return;
    }
    const int row = Спр->currentRow();
    if (row >= 0)
        g.RecordId = Спр->text(row, 2).toLongLong();
}

void frmPM::Form_Deactivate() {
    core::SetMainItemVisible(QStringLiteral("mnuDeySpr"), false);
    core::SetMainItemVisible(QStringLiteral("keyAct"), false);
    saveMenuPosition(6);
}

void frmPM::closeEvent(QCloseEvent* event) {
    core::SetMainItemVisible(QStringLiteral("mnuDeySpr"), false);
    core::SetMainItemVisible(QStringLiteral("keyAct"), false);
    core::SetMainItemEnabled(QStringLiteral("mnuPoisk"), false);
    core::SetMainItemEnabled(QStringLiteral("mnuPoiskd"), false);
    settings::SaveSetting(settings::SectionUser, QStringLiteral("PMPB"),
                          Check4->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    for (QWidget* w : core::LoadedWindows()) {
        const QString name = core::WindowClassName(w);
        if (w != this && (name == QLatin1String("frmSD1") || name == QLatin1String("frmPFSch")))
            core::UnloadWindow(w);
    }
    core::UnhookMouseWheel(this);
    QWidget::closeEvent(event);
}

void frmPM::ApplyEditLock() {
    const bool locked = PlanMenuEditLocked();
    for (const char* key : {"keyUp", "keyAdd", "keyEdit", "keyCopy", "keyCopy1", "keyDel",
                            "keyDelAll", "keyDown", "keyCut"})
        if (QAction* b = button(QString::fromLatin1(key)))
            b->setEnabled(!locked);
    for (const char* item : {"mnuDS1", "mnuDS2", "mnuDS3", "mnuDS4"})
        core::SetMainItemEnabled(QString::fromLatin1(item), !locked);
    if (m_tabletView) {
        for (const char* item : {"keyAddPM", "mnuEditPM", "mnuDelPM", "mnuCopyPM", "mnuCutPM"})
            core::SetMainItemEnabled(QString::fromLatin1(item), !locked);
        core::SetMainItemEnabled(QStringLiteral("mnuPastePM"),
                                 !locked && button(QStringLiteral("keyPaste"))->isEnabled());
    }
    const QString caption = locked ? Caption + LockedSuffix : Caption;
    setWindowTitle(caption);
    if (parentWidget())
        parentWidget()->setWindowTitle(caption);
}

} // namespace planmenu
