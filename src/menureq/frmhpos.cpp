// The menu-requirement editor: controls, load, activation, the product list, the views and
// the layout.
#include "frmhpos.h"
#include "frmhpos_grid.h"
#include "requirementids.h"

#include "draftlinesums.h"
#include "requirementbalances.h"
#include "requirementcost.h"

#include "calc/kitchensettings.h"
#include "core/comboautocomplete.h"
#include "core/dbhelpers.h"
#include "core/filllist.h"
#include "core/globals.h"
#include "core/listdialogstate.h"
#include "core/listview.h"
#include "core/listviewhelpers.h"
#include "core/settingsrow.h"
#include "core/statustext.h"
#include "core/twips.h"
#include "core/unexpectederror.h"
#include "settings/appsettings.h"
#include "vb/vb.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QStyle>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>
#include <cmath>

namespace menureq {

namespace {

// Builds one row of the information panel, a caption label and a value label, and returns only the
// value label. Row n sits 250 + n × 260 twips from the frame's top: for row 7 that is 250 + 1820 =
// 2070 twips, ending at 2320, inside the 2500-twip frame. Captions start at 120 twips and are 2900
// wide, values start at 3100 and are 5000 wide. The caption labels are found again by object name
// where they are needed, as Label6 and Label8 are.
QLabel* PanelPair(QGroupBox* frame, int row, const char* captionName, const QString& caption,
                  const char* valueName, const QString& value) {
    auto* left = new QLabel(caption, frame);
    left->setObjectName(QLatin1String(captionName));
    left->setGeometry(Twips(frame, 120), Twips(frame, 250 + row * 260), Twips(frame, 2900),
                      Twips(frame, 250));
    auto* right = new QLabel(value, frame);
    right->setObjectName(QLatin1String(valueName));
    right->setGeometry(Twips(frame, 3100), Twips(frame, 250 + row * 260), Twips(frame, 5000),
                       Twips(frame, 250));
    return right;
}

} // namespace

// Every size and position in the window goes through this: twips are turned into pixels for this
// widget's screen by core::TwipsToPixels.
int Twips(const QWidget* widget, double twips) {
    return core::TwipsToPixels(twips, widget);
}

frmHPos::frmHPos(const core::OpenRequest& request, QWidget* parent)
    : QWidget(parent), core::OpenedWindow(request) {
    // Closing the window does not delete the object, so its members outlive a close.
    setAttribute(Qt::WA_DeleteOnClose, false);
    // The controls must exist before Form_Load, which fills the combos and draws the first grid
    // through Form_Activate.
    buildControls();
    core::RunGuarded(QStringLiteral("Form_Load"), [this] { Form_Load(); });
}

void frmHPos::buildControls() {
    // The starting width is exactly 15000 twips, the point where Form_Resize begins to give
    // ExtraWidth a value.
    resize(Twips(this, 15000), Twips(this, 8500));
    buildToolbar();
    const auto combo = [this](const char* name, const QString& tip) {
        auto* box = new QComboBox(this);
        box->setObjectName(QLatin1String(name));
        box->setToolTip(tip);
        return box;
    };
    // Cm1 chooses the view: by currentView, entry 0 shows all eaters, entry 1 eater-type blocks,
    // and any later entry a single eater type.
    Cm1 = combo("Cm1", QString());
    CmPar = combo("CmPar", QStringLiteral("Выберите тип отображения количества"));
    Cm2 = combo("Cm2", QStringLiteral("Выберите тип групп"));
    // This window's own filter first, so that it sees the typed choice the completion took.
    for (QComboBox* box : {Cm1, Cm2}) {
        // The filter is installed before the completion, as the comment above requires. Reversing
        // the order would let comboEvent see the focus-out before the completion has chosen the
        // typed entry.
        box->installEventFilter(this);
        core::InstallComboAutoComplete(box);
        // textEdited comes only from the user's typing, not from text set by code, so m_typedIn
        // marks a box whose choice must still be handled when focus leaves it.
        connect(box->lineEdit(), &QLineEdit::textEdited, this, [this, box] { m_typedIn = box; });
    }
    CmdS = combo("CmdS", QStringLiteral("Выберите тип групп"));
    Check1 = new QCheckBox(QStringLiteral("Показать все блюда"), this);
    Check1->setObjectName(QStringLiteral("Check1"));
    Check1->setToolTip(
        QStringLiteral("Показывать все блюда, либо только блюда с выбранным продуктом"));
    List1 = new core::ListView(this);
    List1->setObjectName(QStringLiteral("List1"));
    List1->setRootIsDecorated(false);
    List1->header()->setVisible(false);
    List1->installEventFilter(this);
    HF1 = new QTableView(this);
    HF1->setObjectName(QStringLiteral("HF1"));
    // The model is parented to the grid and dies with it. The grid is read-only; clicks and double
    // clicks are the only way to act on it.
    m_grid = new BreakdownGridModel(HF1);
    HF1->setModel(m_grid);
    HF1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    HF1->horizontalHeader()->setVisible(false);
    HF1->verticalHeader()->setVisible(false);
    HF1->installEventFilter(this);
    Frame1 = new QGroupBox(QStringLiteral("Информационная панель:"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Label2 =
        PanelPair(Frame1, 0, "Label5", QStringLiteral("Продукт: "), "Label2", QStringLiteral("-"));
    Label11 = PanelPair(Frame1, 1, "Label6", QStringLiteral("Прием пищи:"), "Label11",
                        QStringLiteral("-"));
    // Label6 is a caption, not a value: setViewParts switches its text between meal and dish
    // category.
    Label6 = Frame1->findChild<QLabel*>(QStringLiteral("Label6"));
    Label1 =
        PanelPair(Frame1, 2, "Label3", QStringLiteral("Блюдо:"), "Label1", QStringLiteral("-"));
    Label17 = PanelPair(Frame1, 3, "Label18", QStringLiteral("Выход блюда:"), "Label17",
                        QStringLiteral("-"));
    Label12 = PanelPair(Frame1, 4, "Label4", QStringLiteral("Тип довольствующихся:"), "Label12",
                        QStringLiteral("-"));
    Label13 = PanelPair(Frame1, 5, "Label14", QStringLiteral("Количество довольствующихся:"),
                        "Label13", QStringLiteral("-"));
    Label9 = PanelPair(Frame1, 6, "Label7", QStringLiteral("Остаток на складе:"), "Label9",
                       QStringLiteral("0"));
    Label10 = PanelPair(Frame1, 7, "Label8", QStringLiteral("Необходимое количество:"), "Label10",
                        QStringLiteral("0"));
    // Label8, the caption of the last panel row, is kept because Form_Resize takes its width from
    // the value labels' width.
    Label8 = Frame1->findChild<QLabel*>(QStringLiteral("Label8"));
    Frame1->resize(Twips(this, 9000), Twips(this, 2500));
    // The replace button sits inside the panel. Form_Resize keeps its height and moves it to the
    // panel's right edge.
    Command2 = new QPushButton(QStringLiteral("Заменить"), Frame1);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command2->setGeometry(Twips(this, 7000), Twips(this, 300), Twips(this, 1500), Twips(this, 400));
    Label16 = new QLabel(QStringLiteral("Сумма:"), this);
    Label16->setObjectName(QStringLiteral("Label16"));
    SummText = new QLineEdit(this);
    SummText->setObjectName(QStringLiteral("SummText"));
    Command1 = new QPushButton(QStringLiteral("Сохранить и закрыть"), this);
    Command1->setObjectName(QStringLiteral("Command1"));

    // Each signal runs its handler under the handler's event name. CmPar has no handler of its own
    // and redraws through ref at once. A grid click goes to клик1.
    core::ConnectCommand(Command1, &QPushButton::clicked, this, QStringLiteral("Command1_Click"),
                         [this] { Command1_Click(); });
    core::ConnectCommand(Command2, &QPushButton::clicked, this, QStringLiteral("Command2_Click"),
                         [this] { Command2_Click(); });
    core::ConnectCommand(Cm1, qOverload<int>(&QComboBox::activated), this,
                         QStringLiteral("Cm1_Click"), [this] { Cm1_Click(); });
    core::ConnectCommand(Cm2, qOverload<int>(&QComboBox::activated), this,
                         QStringLiteral("Cm2_Click"), [this] { Cm2_Click(); });
    core::ConnectCommand(CmdS, qOverload<int>(&QComboBox::activated), this,
                         QStringLiteral("CmdS_Click"), [this] { CmdS_Click(); });
    core::ConnectCommand(CmPar, qOverload<int>(&QComboBox::activated), this,
                         QStringLiteral("CmPar_Click"), [this] { ref(); });
    core::ConnectCommand(Check1, &QCheckBox::clicked, this, QStringLiteral("Check1_Click"),
                         [this] { Check1_Click(); });
    core::ConnectCommand(List1, &QTreeView::clicked, this, QStringLiteral("List1_Click"),
                         [this] { List1_Click(); });
    core::ConnectCommand(HF1, &QTableView::clicked, this, QStringLiteral("HF1_Click"),
                         [this] { клик1(); });
    core::ConnectCommand(HF1, &QTableView::doubleClicked, this, QStringLiteral("HF1_DblClick"),
                         [this] { HF1_DblClick(); });
}

void frmHPos::buildToolbar() {
    Toolbar1 = new QToolBar(this);
    Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    // Each toolbar action takes its key as object name, and Toolbar1_ButtonClick is handed the
    // action itself to tell which was pressed.
    const auto button = [this](const char* key, const QString& text) {
        QAction* a = Toolbar1->addAction(text);
        a->setObjectName(QLatin1String(key));
        a->setToolTip(text);
        core::ConnectCommand(a, &QAction::triggered, this, QLatin1String(key),
                             [this, a] { Toolbar1_ButtonClick(a); });
        return a;
    };
    button("keySav", QStringLiteral("Сохранить меню-требование"));
    button("keyOtm", QStringLiteral("Обновить МТ"));
    QAction* print = button("Den", QStringLiteral("Печать"));
    m_printMenu = new QMenu(this);
    const std::vector<std::pair<const char*, QString>> entries = {
        {"keyVse", QStringLiteral("Печатать все документы выписки питания")},
        {"keySV", QStringLiteral("-")},
        {"keyVedPorc", QStringLiteral("Меню-раскладка")},
        {"keyTreb", QStringLiteral("Требование на выдачу продуктов (МТ)")},
        {"keyTrebSep", QStringLiteral("-")},
        {"keyVedRasd", QStringLiteral("Раздаточная ведомость")},
        {"keySvodPorc", QStringLiteral("Сводные сведения (порционник)")},
        {"keyS", QStringLiteral("-")},
        {"keyDen", QStringLiteral("Печать меню-требования (нетто)")},
        {"keyPrintPovar", QStringLiteral("Печать меню для повара (нетто)")},
        {"keyMTopit", QStringLiteral("Печать меню по форме N 3-ОПит (нетто)")},
        {"keySepr", QStringLiteral("-")},
        {"keyDenBrut", QStringLiteral("Печать меню-требования (брутто)")},
        {"keyPrintPovarBrut", QStringLiteral("Печать меню для повара (брутто)")},
        {"keyMTopitBrut", QStringLiteral("Печать меню по форме N 3-ОПит (брутто)")},
        {"keySepr2", QStringLiteral("-")},
        {"keyRodM", QStringLiteral("Печать меню с калькуляцией")},
        {"keyRodM1", QStringLiteral("Печать меню  без калькуляции")}};
    // Separators get object names but no handler. Every entry, separators included, must be named,
    // because Form_Load finds the entries to hide by name through findChild on the menu that owns
    // them.
    for (const auto& [key, text] : entries) {
        QAction* a =
            text == QLatin1String("-") ? m_printMenu->addSeparator() : m_printMenu->addAction(text);
        a->setObjectName(QLatin1String(key));
        if (text != QLatin1String("-"))
            core::ConnectCommand(a, &QAction::triggered, this, QLatin1String(key),
                                 [this, a] { Toolbar1_ButtonMenuClick(a); });
    }
    print->setMenu(m_printMenu);
    // With MenuButtonPopup the button's face fires the print action and its arrow opens the list
    // of print forms.
    if (auto* tool = qobject_cast<QToolButton*>(Toolbar1->widgetForAction(print)))
        tool->setPopupMode(QToolButton::MenuButtonPopup);
}

bool frmHPos::stockKeeping() const {
    // The stock-keeping setting is read again at every call, so the layout and the list colours
    // follow it without a reload.
    return core::SettingsRow::read(Db()).VestSkl;
}

void frmHPos::Form_Load() {
    // Six entries of the print menu are hidden at every load, two of them separators.
    for (const char* hidden :
         {"keyVse", "keySV", "keyVedRasd", "keyVedPorc", "keyS", "keySvodPorc"})
        if (auto* a = m_printMenu->findChild<QAction*>(QLatin1String(hidden)))
            a->setVisible(false);
    const core::OpenRequest& r = request();
    DayMenuId = r.RequirementDayMenuId;
    DraftId = r.WorkingRequirementId;
    PostedId = r.RecordId;
    // With no pending product, the first Cm2_Click takes its product from the list's current row
    // through List1_Click instead of looking up a name.
    core::globals().PendingProductId = 0;
    // BusyFlag is -1 while the combos are filled, and List1_Click skips its redraw while it holds
    // that value.
    BusyFlag = -1;
    const QString shown = settings::GetSetting(settings::SectionUser, QStringLiteral("bludo_prod"));
    // The tick follows the choice Check1_Click saved last time.
    Check1->setChecked(shown == QLatin1String("1") || shown.isEmpty());
    setCaptionText();
    core::FillList(Cm1, 41, false, DraftId, true, DraftId);
    Cm1->setCurrentIndex(Cm1->count() > 0 ? 0 : -1);
    core::FillList(CmPar, 255);
    // The saved quantity mode is clamped to the three entries. For example, "7" gives index 2, and
    // a value that is not a number reads as 0.
    CmPar->setCurrentIndex(
        std::clamp(settings::GetSetting(settings::SectionUser, QStringLiteral("ParamMT_BN"),
                                        QStringLiteral("0"))
                       .toInt(),
                   0, 2));
    core::FillList(Cm2, 40);
    Cm2->setCurrentIndex(0);
    // The extra all-storages entry is wanted in the store list only, so the switch is turned off
    // again right after CmdS is filled.
    core::listState().AddAllStorages = true;
    core::FillList(CmdS, 26);
    core::listState().AddAllStorages = false;
    const bool stock = stockKeeping();
    CmdS->setVisible(stock);
    Cm2->setVisible(stock);
    if (stock) {
        // The store shown is the one on the draft's first line by IDTM1. With no line, or a line
        // without a store, the first entry is taken.
        const db::Value store = Db().scalar(
            QStringLiteral(
                "SELECT IDSkl AS IDSkl FROM MENUTM1 WHERE IDM1=? ORDER BY IDTM1 LIMIT 1"),
            {Id(DraftId)});
        if (store.toInt64() == 0)
            CmdS->setCurrentIndex(0);
        else
            core::SelectItemData(CmdS, store.toInt64());
    }
    // If no entry matched, or stock keeping is off, the first entry is chosen. With an empty list
    // the index stays -1, and ref then leaves the grid empty.
    if (CmdS->currentIndex() < 0)
        CmdS->setCurrentIndex(0);
    // Both values fall back to 0 when nothing is chosen. For the product filter, 0 lists every
    // product.
    core::globals().RequirementStoreId = core::ChosenItemData(CmdS, 0);
    ProductFilter = core::ChosenItemData(Cm2, 0);
    BusyFlag = 0;
    // The first drawing of the list and the grid happens here, after BusyFlag is back to 0.
    Form_Activate();
}

void frmHPos::setCaptionText() {
    // The title reads like "Меню-требование № 12 от <date> (3)". The number and date come from the
    // day menu and are left out when that row is missing. The part in brackets comes from the
    // draft.
    const auto dayMenu = Db().queryFirst(
        QStringLiteral("SELECT nom AS nom, ddate AS ddate FROM day_menu WHERE id=?"),
        {Id(DayMenuId)});
    const db::Value number =
        Db().scalar(QStringLiteral("SELECT nk AS nk FROM MENUTR1 WHERE IDM1=?"), {Id(DraftId)});
    QString text = core::globals().Modes.PluralCaptions[50];
    if (text.isEmpty())
        text = QStringLiteral("Меню-требование");
    if (dayMenu)
        text += QStringLiteral(" № ") + dayMenu->at(0).toString() + QStringLiteral(" от ") +
                vb::ShortDate(dayMenu->at(1).toDate());
    text += QStringLiteral(" (") + number.toString() + QStringLiteral(")");
    // Stars are stripped so that a trailing star can only be the unsaved marker, which markChanged
    // puts back when the global unsaved flag is -1.
    text.remove(QLatin1Char('*'));
    setWindowTitle(text);
    if (core::globals().DraftUnsavedFlag == -1)
        markChanged();
}

bool frmHPos::captionMarked() const {
    // The unsaved state lives only in the title: a trailing '*' means changed.
    return windowTitle().endsWith(QLatin1Char('*'));
}

void frmHPos::markChanged() {
    // The star is added once, however many changes follow.
    if (!captionMarked())
        setWindowTitle(windowTitle() + QLatin1Char('*'));
    // A change after a confirmed save is asked about again when the window closes.
    m_quietClose = false;
}

void frmHPos::unmark() {
    if (captionMarked())
        setWindowTitle(windowTitle().chopped(1));
}

void frmHPos::Form_Activate() {
    core::Globals& g = core::globals();
    // A changed line, reported through the globals while the editor was inactive, marks the window
    // as changed.
    if (g.LineChangedFlag() == -1)
        markChanged();
    g.RequirementStoreId = core::ChosenItemData(CmdS, 0);
    // Receipts may have changed while the editor was away.
    m_prices.forget();
    // The balances are refreshed before Cm2_Click rebuilds the list, because the list reads each
    // product's remaining amount to filter and colour its rows.
    RefreshDraftBalances(Db(), DraftId, DayMenuId, g.RequirementStoreId,
                         ApprovedExpenseOfDayMenu(Db(), DayMenuId));
    Cm2_Click();
}

void frmHPos::CmdS_Click() {
    core::globals().RequirementStoreId = core::ChosenItemData(CmdS, 0);
    // A new store changes every balance, so the window goes through the whole activation path
    // again.
    Form_Activate();
}

void frmHPos::Cm1_Click() {
    Cm2_Click();
}

void frmHPos::Check1_Click() {
    settings::SaveSetting(settings::SectionUser, QStringLiteral("bludo_prod"),
                          Check1->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    ref();
}

void frmHPos::Cm2_Click() {
    core::Globals& g = core::globals();
    // The flag and the memo span the whole click. The scope guard resets both even when the fill
    // or a redraw throws, so a later ref never reuses stale answers.
    m_inProductClick = true;
    m_refreshMemo.reset();
    const auto done = qScopeGuard([this] {
        m_inProductClick = false;
        m_refreshMemo.reset();
    });
    // While BusyFlag is -1, the List1_Click reached from here would skip its redraw.
    BusyFlag = -1;
    // While the list is hidden (all eaters), the filter keeps its last value.
    if (!List1->isHidden())
        ProductFilter = core::ChosenItemData(Cm2, 0);
    FillProductList();
    BusyFlag = 0;
    // A product chosen elsewhere wins over the list's current row: its name is looked up so that
    // the loop below can select its row.
    if (g.PendingProductId != 0)
        g.CurrentProductName =
            Db().scalar(QStringLiteral("SELECT pname AS pname FROM products WHERE id=?"),
                        {Id(g.PendingProductId)})
                .toString();
    else
        List1_Click();
    // Rows are matched by the name column. With duplicate names the first match is selected.
    for (int row = 0; row < List1->rowCount(); ++row)
        if (List1->text(row, 1) == g.CurrentProductName) {
            List1->selectRow(row);
            break;
        }
    // With List1_Click this makes two refreshes in one click. The memo lets the second one reuse
    // the first's breakdown and total.
    ref();
}

void frmHPos::FillProductList() {
    // The list stays hidden after the fill: setViewParts, reached through ref, shows it again for
    // the product views.
    List1->hide();
    core::ListModel* model = List1->listModel();
    model->setColumns({{QString(), 0}, {QString(), 0}});
    m_longestName = 0;
    const bool stock = stockKeeping();
    // The rows are handed to the list at once: a large copy lists a thousand products and
    // more, and a row added one by one is announced to the view one by one.
    core::ListRows rows = model->takeRows();
    const auto colour = [&rows](const QColor& c) {
        std::vector<core::CellLook>& looks = rows.rows.back().looks;
        looks.resize(2);
        looks[1].colour = c;
    };
    for (const DraftProductDraw& draw : DraftProductDraws(Db(), DraftId)) {
        const std::optional<double> left = draw.left();
        // Filter 0 lists every product. Filter 1 lists only products short of stock (left below
        // 0), and filter 2 only products with left at 0 or more. A product with no remaining
        // amount is listed only under filter 0.
        const bool listed = ProductFilter == 0 || (left && ProductFilter == 1 && *left < 0) ||
                            (left && ProductFilter == 2 && *left >= 0);
        if (!listed)
            continue;
        QString name = draw.named.name.toString();
        // Names stored with line breaks are shown on one line.
        name.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
        rows.rows.push_back({});
        // The row key is the product id as text.
        rows.rows.back().key = QString::number(draw.product);
        rows.cells.push_back(QString());
        rows.cells.push_back(std::move(name));
        // Rows without a remaining amount keep the default colour.
        if (!left)
            continue;
        // For example, left -3 under filter 1 with stock keeping turns the name red. Left exactly
        // 0 turns it magenta with stock keeping or under filter 2.
        if (*left < 0 && stock && ProductFilter != 2)
            colour(QColor(255, 0, 0));
        else if (*left == 0 && (stock || ProductFilter == 2))
            colour(QColor(255, 0, 255));
    }
    model->setRows(std::move(rows));
    // The new names must be measured again. The list is hidden here, so sizeProductColumns leaves
    // the measuring until it shows.
    m_namesMeasured = false;
    sizeProductColumns();
}

// A narrow first column, then the names: as wide as the list less 50 twips, or as the longest
// name needs, so that every name shows whole (the list then scrolls sideways).
void frmHPos::sizeProductColumns() {
    // The names are measured once the list shows: all eaters together never show it.
    if (!m_namesMeasured && !List1->isHidden()) {
        measureProductNames();
        m_namesMeasured = true;
    }
    // Without a zero minimum the header would widen the 10-twip first column to the style's
    // minimum section width.
    List1->header()->setMinimumSectionSize(0);
    List1->setColumnWidth(0, Twips(this, 10));
    // For example, a list of 300 px at 96 dpi less 50 twips (3 px) gives 297 px, unless the
    // longest name needs more.
    List1->setColumnWidth(1, std::max(List1->width() - Twips(this, 50), m_longestName));
}

// The names change only with a new fill; the window's resizes reuse their width.
void frmHPos::measureProductNames() {
    const QFontMetrics metrics(List1->font());
    // The margin covers the focus frame on both sides of the text, one pixel more each side.
    const int margin = 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, List1) + 1);
    m_longestName = 0;
    for (int row = 0; row < List1->rowCount(); ++row)
        m_longestName =
            std::max(m_longestName, metrics.horizontalAdvance(List1->text(row, 1)) + margin);
}

void frmHPos::List1_Click() {
    const int row = List1->currentRow();
    // With no current row the product name is empty.
    SelectedProductName = row >= 0 ? List1->text(row, 1) : QString();
    клик1();
    // During Cm2_Click's fill BusyFlag is -1, so the redraw happens only once the list is
    // complete.
    if (BusyFlag != -1)
        ref();
}

BreakdownView frmHPos::currentView() const {
    // An index of -1 is treated like the first entry.
    if (Cm1->currentIndex() <= 0)
        return BreakdownView::AllEaters;
    return Cm1->currentIndex() == 1 ? BreakdownView::EaterTypeBlocks
                                    : BreakdownView::SingleEaterType;
}

void frmHPos::setViewParts(BreakdownView view) {
    // Only the all-eaters view hides the panel, the product list, the tick and the two stock
    // combos. The combos also stay hidden without stock keeping.
    const bool products = view != BreakdownView::AllEaters;
    Frame1->setVisible(products);
    List1->setVisible(products);
    const bool stock = products && stockKeeping();
    Cm2->setVisible(stock);
    CmdS->setVisible(stock);
    Check1->setVisible(products);
    // The replace button is disabled at every redraw.
    Command2->setEnabled(false);
    // MenuTypeKind 1 is the kind that groups by dish category.
    Label6->setText(core::globals().MenuTypeKind == 1 ? QStringLiteral("Категория блюда:")
                                                      : QStringLiteral("Прием пищи:"));
}

void frmHPos::ref() {
    // The second refresh of one Cm2_Click may keep the grid the first drew: with the product
    // list hidden nothing reads the grid in between, so it is emptied only once the refresh
    // knows that it draws another.
    const bool mayKeep = m_inProductClick && m_refreshMemo && m_refreshMemo->drawnWidth &&
                         List1->isHidden() && !HF1->isHidden();
    // The grid is emptied up front unless this redraw may keep it. Otherwise it is emptied further
    // down once the redraw knows it draws another one.
    if (!mayKeep)
        clearGrid();
    // Without a product filter or a store there is nothing to draw. BusyFlag has not been changed
    // yet, so leaving here needs no reset.
    if (Cm2->currentIndex() < 0 || CmdS->currentIndex() < 0) {
        clearGrid();
        return;
    }
    core::Globals& g = core::globals();
    BusyFlag = -1;
    const db::Value kind = Db().scalar(
        QStringLiteral("SELECT t.status AS status FROM day_menu AS m JOIN type_menu AS t ON "
                       "t.id=m.id_type_menu WHERE m.id=?"),
        {Id(DayMenuId)});
    // A day menu without a type keeps the previous kind.
    if (!kind.isNull())
        g.MenuTypeKind = kind.toInt();
    if (!List1->isHidden()) {
        клик1();
    } else {
        Label2->setText(QStringLiteral("-"));
        Label9->setText(QStringLiteral("0"));
    }
    for (QLabel* l : {Label11, Label1, Label12})
        l->setText(QStringLiteral("-"));
    Label10->setText(QStringLiteral("0"));
    Label13->setText(QStringLiteral("0"));
    const BreakdownView view = currentView();
    setViewParts(view);
    BreakdownInputs in;
    in.draftId = DraftId;
    in.menuTypeKind = g.MenuTypeKind;
    in.view = view;
    in.quantity = QuantityKindAt(CmPar->currentIndex());
    in.eaterTypeId = core::ChosenItemData(Cm1, 0);
    in.eaterTypeText = Cm1->currentText();
    in.productName = SelectedProductName;
    in.allDishes = Check1->isChecked();
    // Only the eater-type blocks view reads the pending product.
    in.pendingProductId = view == BreakdownView::EaterTypeBlocks ? g.PendingProductId : 0;
    bool keep = false;
    // The inputs the first refresh of a click asked with are compared whole. On a match, the
    // inputs BuildBreakdown handed back replace them, so product and pending id come out as they
    // did then. The drawn grid is kept only when the window width has not changed since.
    if (m_inProductClick && m_refreshMemo && m_refreshMemo->asked == in) {
        in = m_refreshMemo->answered;
        keep = mayKeep && *m_refreshMemo->drawnWidth == ExtraWidth;
    } else {
        const BreakdownInputs asked = in;
        // BuildBreakdown may change the inputs, so the memo stores the question and the answer
        // apart.
        m_table = std::make_shared<const BreakdownTable>(BuildBreakdown(Db(), in));
        if (m_inProductClick)
            m_refreshMemo = RefreshMemo{asked, in, std::nullopt, std::nullopt};
    }
    // Keeping was possible but the inputs or the width differ, so the grid is emptied now.
    if (mayKeep && !keep)
        clearGrid();
    g.CurrentProductName = in.productName;
    if (view == BreakdownView::EaterTypeBlocks) {
        // The blocks view may pick its own product; the window takes it over.
        g.PendingProductId = in.pendingProductId;
        SelectedProductName = in.productName;
    }
    if (!keep)
        showTable();
    // The list gets focus in every view other than all eaters.
    if (Cm1->currentText() != AllEatersEntry)
        List1->setFocus();
    if (!keep) {
        if (m_inProductClick && m_refreshMemo)
            m_refreshMemo->drawnWidth = ExtraWidth;
        ArrangeColumns();
        // Only the cells the table filled hold text: most of a large grid is empty.
        core::GrowRowsToContent(HF1, [this](int row, int column) {
            return row < m_table->rows && column < m_table->cols &&
                   !m_table->text(row, column).isEmpty();
        });
    }
    // Visibility may have changed, so the layout is redone at every refresh.
    Form_Resize();
    HF1->show();
    refreshTotal();
    core::ShowStatusText(QStringLiteral("Готово"));
    BusyFlag = 0;
}

void frmHPos::refreshTotal() {
    // Within one product click the cost is computed once and reused by the second refresh.
    const bool known = m_inProductClick && m_refreshMemo && m_refreshMemo->total;
    // Lines whose price cannot be found add zero. m_prices caches prices until Form_Activate drops
    // it.
    const double total = known ? *m_refreshMemo->total
                               : calc::RoundCost(RequirementTotalCost(
                                     Db(), DayMenuId, DraftId, core::ChosenItemData(CmdS, 0),
                                     PricingFailure::CountsZero, &m_prices));
    if (m_inProductClick && m_refreshMemo)
        m_refreshMemo->total = total;
    SummText->setText(vb::NumberToText(total));
}

void frmHPos::Form_Resize() {
    // The width is converted back to twips to match the grid's width rules.
    const double widthTwips = width() * 1440.0 / core::TwipDpi(this);
    const long long whole = std::llround(widthTwips);
    // ExtraWidth is 0 below 15000 twips and jumps to 400 at 15000. For example, 19000 twips gives
    // 4000 / 39 = 102 (integer division) + 400 = 502.
    ExtraWidth = whole < 15000 ? 0 : static_cast<double>((whole - 15000) / 39 + 400);
    // The combos start 60 twips below the toolbar.
    const int top = Toolbar1->sizeHint().height() + Twips(this, 60);
    const int comboHeight = Cm2->sizeHint().height();
    const bool stock = stockKeeping();
    Toolbar1->setGeometry(0, 0, width(), Toolbar1->sizeHint().height());
    Cm1->setGeometry(Twips(this, 60), top, Twips(this, 3000), comboHeight);
    CmPar->setGeometry(Twips(this, 3200), top, Twips(this, 2000), comboHeight);
    const int listTop = top + comboHeight + Twips(this, 60);
    // The stock combos are stacked under the first row. With stock keeping the list starts two
    // combo heights lower.
    CmdS->move(0, listTop);
    Cm2->move(0, listTop + comboHeight);
    // The list keeps the width it has; only its height and position follow the window.
    const int listWidth = List1->width();
    Check1->setFixedWidth(listWidth);
    // The footer below the list holds the tick plus 500 twips.
    const int footer = Check1->sizeHint().height() + Twips(this, 500);
    if (stock)
        List1->setGeometry(0, listTop + 2 * comboHeight, listWidth,
                           std::max(0, height() - listTop - 2 * comboHeight - footer));
    else
        List1->setGeometry(0, listTop, listWidth, std::max(0, height() - listTop - footer));
    sizeProductColumns();
    const int frameHeight = Frame1->height();
    const int bottom = height() - footer + Check1->sizeHint().height();
    // Three layouts. With the list shown, the grid and the panel sit right of it. With only the
    // panel, both span the width and a 150-twip gap is left. With neither, the grid reaches down
    // to 150 twips above the bottom.
    if (!List1->isHidden()) {
        const int left = listWidth + Twips(this, 100);
        HF1->setGeometry(left, listTop, width() - left,
                         std::max(0, bottom - listTop - frameHeight));
        Frame1->setGeometry(left, bottom - frameHeight, width() - left, frameHeight);
    } else if (!Frame1->isHidden()) {
        HF1->setGeometry(Twips(this, 10), listTop, width() - Twips(this, 10),
                         std::max(0, bottom - listTop - frameHeight - Twips(this, 150)));
        Frame1->setGeometry(Twips(this, 10), bottom - frameHeight, width() - Twips(this, 10),
                            frameHeight);
    } else {
        HF1->setGeometry(Twips(this, 10), listTop, width() - Twips(this, 10),
                         std::max(0, bottom - listTop - Twips(this, 150)));
    }
    for (QLabel* l : {Label2, Label11, Label1, Label17, Label12, Label13})
        l->setFixedWidth(std::max(0, Frame1->width() - Twips(this, 500) - Label8->width()));
    Check1->move(Twips(this, 50), bottom - Check1->sizeHint().height() + Twips(this, 250));
    // The replace button keeps its height in the panel and stays 150 twips from the panel's right
    // edge.
    Command2->move(Frame1->width() - Command2->width() - Twips(this, 150), Command2->y());
    // The sum and the save button share one line at the bottom, placed from the window's right
    // edge.
    const int line = height() - Command1->sizeHint().height() - Twips(this, 60);
    Label16->move(width() - Twips(this, 7000), line);
    SummText->setGeometry(width() - Twips(this, 6300), line, Twips(this, 2000),
                          SummText->sizeHint().height());
    Command1->setGeometry(width() - Twips(this, 4000), line, Twips(this, 3800),
                          Command1->sizeHint().height());
}

void frmHPos::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The base handler runs first so the new size is in place before the layout reads width() and
    // height().
    core::RunGuarded(QStringLiteral("Form_Resize"), [this] { Form_Resize(); });
}

void frmHPos::watchActivation() {
    auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget());
    // Only a subwindow of an MDI area is watched, and each subwindow only once.
    if (!sub || sub == m_sub || !sub->mdiArea())
        return;
    m_sub = sub;
    connect(sub->mdiArea(), &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* active) {
        // A null activation (the area losing focus) changes nothing, so coming back from another
        // application does not refresh.
        if (!active)
            return;
        const bool mine = active == m_sub;
        // The window refreshes only when it becomes active after another subwindow was, and never
        // after it is unloaded.
        if (mine && !m_active && !m_unloaded)
            core::RunGuarded(QStringLiteral("Form_Activate"), [this] { Form_Activate(); });
        m_active = mine;
    });
    // The starting state comes from the area. A window already active when shown is not refreshed
    // again, since Form_Load has just drawn it.
    m_active = sub->mdiArea()->activeSubWindow() == sub;
}

void frmHPos::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    watchActivation();
}

bool frmHPos::event(QEvent* e) {
    // Outside an MDI area, the top-level window's own activation runs Form_Activate once for each
    // switch back to it.
    if (!m_sub && isWindow() && e->type() == QEvent::WindowActivate && !m_active && !m_unloaded) {
        m_active = true;
        core::RunGuarded(QStringLiteral("Form_Activate"), [this] { Form_Activate(); });
    } else if (!m_sub && isWindow() && e->type() == QEvent::WindowDeactivate) {
        m_active = false;
    }
    return QWidget::event(e);
}

bool frmHPos::eventFilter(QObject* watched, QEvent* e) {
    if (watched == Cm1 || watched == Cm2) {
        // Both typed combos go through comboEvent first, whatever the event.
        comboEvent(static_cast<QComboBox*>(watched), e);
        if (watched == Cm2 && e->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(e);
            // Enter without modifiers in the filter combo moves focus to the product list and is
            // consumed.
            if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
                key->modifiers() == Qt::NoModifier) {
                List1->setFocus();
                return true;
            }
        }
        return QWidget::eventFilter(watched, e);
    }
    if (e->type() != QEvent::KeyPress || (watched != HF1 && watched != List1))
        return QWidget::eventFilter(watched, e);
    const int key = static_cast<QKeyEvent*>(e)->key();
    if (watched == HF1 && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
        // Enter on the grid acts as a double click and does not reach the grid.
        core::RunGuarded(QStringLiteral("HF1_DblClick"), [this] { HF1_DblClick(); });
        return true;
    }
    const bool arrow =
        key == Qt::Key_Left || key == Qt::Key_Up || key == Qt::Key_Right || key == Qt::Key_Down;
    // In the grid the arrows alone move the panel; in the list every key may move the choice.
    if (watched == List1 || arrow)
        followKey(watched);
    return QWidget::eventFilter(watched, e);
}

void frmHPos::comboEvent(QComboBox* box, QEvent* e) {
    // Focus leaving a box typed into: if the typed text chose an entry, the box runs its click
    // handler.
    if (e->type() == QEvent::FocusOut && m_typedIn == box) {
        // The completion's own filter has run: a typed text that names an entry chose it,
        // and the choice is handled as a click.
        m_typedIn = nullptr;
        if (box->currentIndex() >= 0)
            core::RunGuarded(box == Cm1 ? QStringLiteral("Cm1_Click") : QStringLiteral("Cm2_Click"),
                             [this, box] { box == Cm1 ? Cm1_Click() : Cm2_Click(); });
    } else if (box == Cm1 && e->type() == QEvent::KeyRelease &&
               !static_cast<QKeyEvent*>(e)->isAutoRepeat()) {
        core::RunGuarded(QStringLiteral("Cm1_KeyUp"), [this] { ref(); });
    }
}

void frmHPos::followKey(QObject* watched) {
    // The control moves its selection after this key event; a key held down sends several
    // before the loop runs again, and the panel and the grid follow the last place only.
    bool& pending = watched == List1 ? m_listPending : m_panelPending;
    // At most one follow-up is queued for each control.
    if (pending)
        return;
    pending = true;
    // A zero-delay timer runs after the control has handled the key, so the current row is already
    // the new one.
    QTimer::singleShot(0, this, [this, watched] {
        (watched == List1 ? m_listPending : m_panelPending) = false;
        core::RunGuarded(QStringLiteral("KeyDown"), [this, watched] {
            if (watched == List1) {
                const int row = List1->currentRow();
                SelectedProductName = row >= 0 ? List1->text(row, 1) : QString();
                клик1();
                ref();
            } else {
                клик1();
            }
        });
    });
}

} // namespace menureq
