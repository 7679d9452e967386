// The reference-book window: its load, its toolbar, its layout and its unloading.
#include "frmsprav.h"

#include "listgeometry.h"
#include "toolbarlayout.h"

#include "core/activationwatch.h"
#include "core/comboautocomplete.h"
#include "core/commandicons.h"
#include "core/globals.h"
#include "core/listview.h"
#include "core/listviewhelpers.h"
#include "core/mainmenuitems.h"
#include "core/twips.h"
#include "core/unexpectederror.h"
#include "core/windowregistry.h"
#include "vb/clock.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QHeaderView>
#include <QLayout>
#include <QMenu>
#include <QResizeEvent>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <cmath>

#include <utility>

namespace refbooks {

namespace {

// Twip conversions take a whole DPI, so the fractional value is rounded to the nearest integer.
int Dpi(const QWidget* w) {
    return static_cast<int>(std::lround(core::TwipDpi(w)));
}

} // namespace

frmSprav::frmSprav(const core::OpenRequest& request, QWidget* parent)
    : QWidget(parent), core::OpenedWindow(request), m_mode(core::ModeNumber(request.mode)) {
    setObjectName(QStringLiteral("frmSprav"));
    setAttribute(Qt::WA_DeleteOnClose);
    buildControls();
    buildSummaryPanel();
    m_activation = new core::ActivationWatch(this, [this](bool active) {
        // Once the window is unloaded, activation changes are ignored.
        if (m_unloaded)
            return;
        if (active)
            core::RunGuarded(QStringLiteral("Form_Activate"), [this] {
                // The frame's activation of the window just shown repeats what the load's
                // own activation has just read.
                m_echoOfLoad = std::exchange(m_loadActivationDue, false);
                Form_Activate();
                m_echoOfLoad = false;
            });
        else
            core::RunGuarded(QStringLiteral("Form_Deactivate"), [this] { Form_Deactivate(); });
    });
    Form_Load();
}

frmSprav::~frmSprav() = default;

// The detail list starts hidden. Form_Resize shows it only when the placement gives it a positive
// width and height.
void frmSprav::buildControls() {
    m_toolbar = new QToolBar(this);
    m_toolbar->setObjectName(QStringLiteral("Toolbar1"));
    m_toolbar->setIconSize(QSize(24, 24));
    m_toolbar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    buildToolbar();

    m_master = new core::ListView(this);
    m_master->setObjectName(QStringLiteral("Спр"));
    m_detail = new core::ListView(this);
    m_detail->setObjectName(QStringLiteral("Спр2"));
    m_detail->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_detail->hide();

    m_frame = new QFrame(this);
    m_frame->setObjectName(QStringLiteral("Рамка4"));
    m_filter = new QComboBox(m_frame);
    m_filter->setObjectName(QStringLiteral("Cm1"));
    m_start = new QDateEdit(m_frame);
    m_start->setObjectName(QStringLiteral("DTPicker2"));
    m_end = new QDateEdit(m_frame);
    m_end->setObjectName(QStringLiteral("DTPicker3"));
    for (QDateEdit* picker : {m_start, m_end}) {
        picker->setCalendarPopup(true);
        picker->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
        picker->hide();
    }

    for (core::ListView* list : {m_master, m_detail}) {
        list->viewport()->installEventFilter(this);
        list->installEventFilter(this);
    }
    m_filter->installEventFilter(this);
    // The frame follows the buttons whenever the toolbar lays them out anew.
    m_toolbar->installEventFilter(this);
    // Header sections are numbered from 0, while the column-click handlers take 1-based columns.
    connect(m_master->header(), &QHeaderView::sectionClicked, this, [this](int section) {
        core::RunGuarded(QStringLiteral("Спр_ColumnClick"),
                         [this, section] { Спр_ColumnClick(section + 1); });
    });
    connect(m_detail->header(), &QHeaderView::sectionClicked, this, [this](int section) {
        core::RunGuarded(QStringLiteral("Спр2_ColumnClick"),
                         [this, section] { Спр2_ColumnClick(section + 1); });
    });
    connect(m_filter, &QComboBox::currentIndexChanged, this, [this] {
        // m_filling is set while code changes the filter or the dates, as Form_Load does, so those
        // changes do not run the handlers.
        if (!m_filling)
            core::RunGuarded(QStringLiteral("Cm1_Click"), [this] { Cm1_Click(); });
    });
    for (QDateEdit* picker : {m_start, m_end})
        connect(picker, &QDateEdit::dateChanged, this, [this] {
            if (!m_filling)
                core::RunGuarded(QStringLiteral("DTPicker_Change"), [this] { DTPicker_Change(); });
        });
}

void frmSprav::buildToolbar() {
    for (const ToolbarButton& b : ToolbarButtons()) {
        QAction* action = nullptr;
        switch (b.kind) {
        case ButtonKind::Separator:
            action = m_toolbar->addSeparator();
            break;
        case ButtonKind::Placeholder: {
            auto* gap = new QWidget(m_toolbar);
            // Each gap widget is named after its key plus "Gap"; applyToolbar looks it up by that
            // name to change its width for a mode.
            gap->setObjectName(b.key + QStringLiteral("Gap"));
            gap->setFixedWidth(TwipsToPixels(b.widthTwips, Dpi(this)));
            action = m_toolbar->addWidget(gap);
            break;
        }
        case ButtonKind::Button:
        case ButtonKind::DropDown: {
            action = m_toolbar->addAction(core::ToolbarKeyIcon(b.key), b.toolTip);
            action->setToolTip(b.toolTip);
            const QString key = b.key;
            core::ConnectCommand(action, &QAction::triggered, this, key,
                                 [this, action] { Toolbar1_ButtonClick(action); });
            if (b.kind == ButtonKind::DropDown) {
                auto* menu = new QMenu(this);
                menu->setObjectName(b.key + QStringLiteral("Menu"));
                for (const MenuEntry& e : PrintMenuEntries()) {
                    QAction* entry = menu->addAction(e.caption);
                    entry->setObjectName(e.key);
                    // Print entries start hidden. applyToolbar shows the ones the current mode
                    // lists.
                    entry->setVisible(false);
                    core::ConnectCommand(entry, &QAction::triggered, this, e.key,
                                         [this, entry] { Toolbar1_ButtonMenuClick(entry); });
                }
                action->setMenu(menu);
                if (auto* tool = qobject_cast<QToolButton*>(m_toolbar->widgetForAction(action)))
                    tool->setPopupMode(QToolButton::MenuButtonPopup);
            }
            break;
        }
        }
        // Every kind gets its key as its object name, separators and gaps included, which is how
        // button() and applyToolbar find them.
        action->setObjectName(b.key);
    }
}

// The lookup first scans the toolbar's actions ignoring case. It then searches the toolbar's
// descendants and finally the whole window by exact name, which reaches menu entries that are not
// toolbar actions.
QAction* frmSprav::button(const QString& key) const {
    for (QAction* a : m_toolbar->actions())
        if (a->objectName().compare(key, Qt::CaseInsensitive) == 0)
            return a;
    if (QAction* entry = m_toolbar->findChild<QAction*>(key))
        return entry;
    return findChild<QAction*>(key);
}

void frmSprav::Form_Load() {
    // The sort columns set here are defaults; the mode's layout overwrites them a few lines below.
    m_firstActivation = -1;
    m_justLoaded = -1;
    m_listRead = false;
    m_masterSortColumn = 1;
    const auto& captions = core::globals().Modes.PluralCaptions;
    // A mode outside the known range leaves the title empty.
    setWindowTitle(m_mode >= 0 && m_mode < core::WindowModeCount
                       ? captions[static_cast<std::size_t>(m_mode)]
                       : QString());
    if (QAction* copy1 = button(QStringLiteral("keyCopy1")))
        copy1->setVisible(false);
    const QDate today = vb::Clock::today();
    m_filling = true;
    m_start->setDate(today.addDays(-7));
    m_end->setDate(today);
    m_filling = false;

    m_layout = BuildModeLayout(m_mode, LayoutInputs::read());
    m_masterSortColumn = m_layout.masterSortColumn;
    m_detailSortColumn = m_layout.detailSortColumn;
    m_master->setSelectionMode(m_layout.singleSelection ? QAbstractItemView::SingleSelection
                                                        : QAbstractItemView::ExtendedSelection);
    core::SetListColumns(m_master, m_layout.master.headers());
    if (HasDetailList(m_mode))
        core::SetListColumns(m_detail, m_layout.detail.headers());
    applyToolbar();

    const int dpi = Dpi(this);
    const ToolbarOfMode bar = ToolbarForMode(m_mode);
    // The designed size is 13500 twips wide; the height is the mode's own or 6500 twips.
    m_designedSize =
        QSize(TwipsToPixels(13500, dpi), TwipsToPixels(bar.windowHeight.value_or(6500), dpi));
    resize(m_designedSize);
    // The load activates the window itself and then sets m_loadActivationDue. This lets the first
    // activation reported by the frame be marked as an echo in m_echoOfLoad.
    Form_Activate();
    m_loadActivationDue = true;
}

void frmSprav::applyToolbar() {
    const ToolbarOfMode bar = ToolbarForMode(m_mode);
    for (const ToolbarButton& b : ToolbarButtons()) {
        QAction* a = button(b.key);
        if (!a)
            continue;
        // Visibility and enablement come only from the mode. Tooltips are first reset to the
        // defaults so a tooltip set by another mode does not linger, and the mode's own tooltips
        // then override them.
        a->setVisible(bar.visible.contains(b.key));
        a->setEnabled(!bar.disabled.contains(b.key));
        if (b.kind == ButtonKind::Button || b.kind == ButtonKind::DropDown)
            a->setToolTip(b.toolTip);
    }
    for (const auto& [key, tip] : bar.toolTips)
        if (QAction* a = button(key))
            a->setToolTip(tip);
    for (const auto& [key, width] : bar.widths)
        if (QWidget* gap = m_toolbar->findChild<QWidget*>(key + QStringLiteral("Gap")))
            gap->setFixedWidth(TwipsToPixels(width, Dpi(this)));
    for (const MenuEntry& e : PrintMenuEntries())
        if (QAction* entry = findChild<QAction*>(e.key))
            entry->setVisible(bar.printEntries.contains(e.key));
    const int dpi = Dpi(this);
    m_frame->setVisible(bar.frameLeft.has_value());
    const int filterWidth = bar.filterWidth.value_or(DesignedFilterWidth);
    m_filterWidth = TwipsToPixels(filterWidth, dpi);
    m_filter->setGeometry(0, 0, m_filterWidth, m_filter->sizeHint().height());
    const int pickerWidth = TwipsToPixels(1800, dpi);
    m_start->setGeometry(0, 0, pickerWidth, m_start->sizeHint().height());
    // The end picker sits immediately right of the start picker inside the frame.
    m_end->setGeometry(pickerWidth, 0, pickerWidth, m_end->sizeHint().height());
    placeFrame();
}

// The filter frame stands on the toolbar row at its designed distance, or just right of the
// last button the mode shows when the buttons are wider than designed.
void frmSprav::placeFrame() {
    const ToolbarOfMode bar = ToolbarForMode(m_mode);
    if (!bar.frameLeft)
        return;
    const int dpi = Dpi(this);
    // The filter is as wide as designed, wider where one of its entries needs it.
    if (m_mode != 11)
        m_filter->resize(std::max(m_filterWidth, core::WidthForEntries(m_filter)),
                         m_filter->height());
    // The layout is activated first so the button geometries read below are current.
    if (m_toolbar->layout())
        m_toolbar->layout()->activate();
    int afterButtons = 0;
    for (QAction* a : m_toolbar->actions()) {
        // The named gap and separator actions are skipped so they do not push the frame to the
        // right.
        if (!a->isVisible() || a->objectName() == QLatin1String("keyPl") ||
            a->objectName() == QLatin1String("keySepAll") ||
            a->objectName() == QLatin1String("keySepUD"))
            continue;
        if (QWidget* w = m_toolbar->widgetForAction(a); w && !w->isHidden())
            afterButtons = std::max(afterButtons, w->geometry().right() + 6);
    }
    // For example, at 96 DPI a frameLeft of 6000 twips is about 400 px. If the last visible button
    // ends at x=450, the frame starts at 456.
    const int left = std::max(TwipsToPixels(*bar.frameLeft, dpi), afterButtons);
    int width = 0;
    for (QWidget* child : {static_cast<QWidget*>(m_filter), static_cast<QWidget*>(m_start),
                           static_cast<QWidget*>(m_end)})
        if (!child->isHidden())
            width = std::max(width, child->geometry().right() + 1);
    // The frame is as wide as its visible children reach, at least the mode's frameWidth, and
    // never less than 1 pixel.
    if (bar.frameWidth)
        width = std::max(width, TwipsToPixels(*bar.frameWidth, dpi));
    const int height = std::max({m_filter->sizeHint().height(), m_start->sizeHint().height(),
                                 m_toolbar->sizeHint().height()});
    m_frame->setGeometry(left, std::max(0, (m_toolbar->sizeHint().height() - height) / 2),
                         std::max(width, 1), height);
    m_frame->raise();
}

void frmSprav::Form_Resize() {
    // The flag prevents a nested call from laying out again while a layout is in progress.
    if (m_resizing)
        return;
    m_resizing = true;
    const int dpi = Dpi(this);
    m_toolbar->setGeometry(0, 0, width(), m_toolbar->sizeHint().height());
    // In mode 11 the filter sits right of both pickers, 20 twips apart, with a width of 2000
    // twips. The frame is then widened to hold all three controls plus 1000 twips.
    if (m_mode == 11) {
        const int pickers = m_start->width() + m_end->width();
        m_filter->setGeometry(pickers + TwipsToPixels(20, dpi), m_filter->y(),
                              TwipsToPixels(2000, dpi), m_filter->height());
    }
    placeFrame();
    if (m_mode == 11)
        m_frame->resize(m_start->width() + m_end->width() + m_filter->width() +
                            TwipsToPixels(1000, dpi),
                        m_frame->height());
    // The lists start at least 400 twips down, or lower when the toolbar is taller than that.
    const int top = std::max(400, PixelsToTwips(m_toolbar->sizeHint().height() + 2, dpi));
    ListPlacement place =
        PlaceLists(m_mode, PixelsToTwips(width(), dpi), PixelsToTwips(height(), dpi), top);
    // The summary panel is placed first and may narrow the master list's width.
    place.master.width = placeSummaryPanel(place.master, dpi);
    const auto apply = [dpi](core::ListView* list, const TwipsRect& r, const ListLayout& layout) {
        // A list given an empty rectangle is left untouched, so a hidden detail list stays hidden.
        if (r.width <= 0 || r.height <= 0)
            return;
        list->setGeometry(TwipsToPixels(r.left, dpi), TwipsToPixels(r.top, dpi),
                          TwipsToPixels(r.width, dpi), TwipsToPixels(r.height, dpi));
        const std::vector<int> widths = ColumnWidths(layout, r.width);
        for (int i = 0; i < static_cast<int>(widths.size()); ++i)
            list->setColumnWidth(i, TwipsToPixels(widths[static_cast<std::size_t>(i)], dpi));
        // Columns get the layout's widths first and are then widened to fit their content.
        core::WidenColumnsToContent(list, list->header());
        list->show();
    };
    apply(m_master, place.master, m_layout.master);
    if (place.detail)
        apply(m_detail, *place.detail, m_layout.detail);
    m_resizing = false;
    // In mode 12, with RefreshOnActivate set, every resize also moves to the focus product and
    // focuses the master list.
    if (m_mode == 12 && core::globals().RefreshOnActivate != 0) {
        goToFocusProduct();
        m_master->setFocus();
    }
}

void frmSprav::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    core::RunGuarded(QStringLiteral("Form_Resize"), [this] { Form_Resize(); });
}

void frmSprav::closeEvent(QCloseEvent* event) {
    // Unloading runs before the base close handling.
    Form_Unload();
    QWidget::closeEvent(event);
}

void frmSprav::Form_Unload() {
    // Unloading happens once; later calls return here. The flag also silences the activation
    // watch.
    if (m_unloaded)
        return;
    m_unloaded = true;
    core::SetMainItemVisible(QStringLiteral("mnuDeySpr"), false);
    core::SetMainItemEnabled(QStringLiteral("mnuPoisk"), false);
    core::SetMainItemEnabled(QStringLiteral("mnuPoiskd"), false);
    for (QWidget* w : core::LoadedWindows()) {
        const QString name = core::WindowClassName(w);
        // Other open windows of these two classes are unloaded together with this one.
        if (w != this && (name == QLatin1String("frmSD1") || name == QLatin1String("frmPFSch")))
            core::UnloadWindow(w);
    }
}

void frmSprav::unloadLater() {
    // The unload is posted to the event loop, so the window is not unloaded from inside the
    // handler that asks for it.
    QTimer::singleShot(0, this, [this] { core::UnloadWindow(this); });
}

void frmSprav::SetIds() {
    // An empty master list sets RecordId to -1. A list whose current row is not selected leaves
    // RecordId unchanged.
    if (m_master->rowCount() == 0) {
        core::globals().RecordId = -1;
        return;
    }
    const int row = m_master->currentRow();
    if (row < 0 || !m_master->selectionModel()->isRowSelected(row, {}))
        return;
    core::globals().RecordId = keyOf(m_master, row);
}

} // namespace refbooks
