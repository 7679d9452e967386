// The stock document editor: its controls, toolbar, line commands, OK and closing.
#include "frmpfsch.h"

#include "documentapproval.h"
#include "expiredstock.h"
#include "frmpfsch_fields.h"
#include "linecommands.h"
#include "stockprint.h"

#include "core/actionlog.h"
#include "core/commandicons.h"
#include "core/dbhelpers.h"
#include "core/dispatcher.h"
#include "core/filllist.h"
#include "core/frminput.h"
#include "core/globals.h"
#include "core/listdialogstate.h"
#include "core/listview.h"
#include "core/listviewhelpers.h"
#include "core/mainmenuitems.h"
#include "core/printregistry.h"
#include "core/settingsrow.h"
#include "core/statustext.h"
#include "core/twips.h"
#include "core/unexpectederror.h"
#include "core/windowregistry.h"
#include "db/transaction.h"
#include "menureq/requirementdraft.h"
#include "menureq/requirementrepost.h"
#include "prompt/prompt.h"
#include "settings/appsettings.h"
#include "vb/vb.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QToolBar>

#include <algorithm>
#include <functional>

namespace stock {

namespace {

// Every query, save and delete in this window goes through the application's current database. The
// pointer is dereferenced unchecked, so a database must already be open.
db::Database& Db() {
    return *core::CurrentDatabase();
}

// One toolbar entry. The key becomes the action's object name, which Toolbar1_ButtonClick
// dispatches on and which also names the command given to ConnectCommand. An empty caption makes a
// separator instead of an action.
struct ToolbarButton {
    const char* key;
    const char* caption;
    bool checkable;
};

// The array order is the toolbar order. The two entries with empty captions become separators that
// keep their keys as names but carry no command. Only keyUpdateSumma is checkable.
const ToolbarButton Buttons[] = {
    {"keyAdd", "Добавить", false},
    {"keyEdit", "Редактировать", false},
    {"keyCopy", "Копировать", false},
    {"keyDel", "Удалить", false},
    {"keyAllDay", "Удалить все строки", false},
    {"keySepUpdate", "", false},
    {"keyUp", "Переместить строку вверх", false},
    {"keyDown", "Переместить строку вниз", false},
    {"keyUpdateSumma", "Пересчитывать стоимость меню на дату документа", true},
    {"keySSSS", "", false},
    {"keyPrint", "Печать", false},
};

// The chooser of a day menu's menu-requirements, approved ones first: nothing on Cancel,
// 0 when confirmed with none chosen.
std::optional<std::int64_t> ChooseRequirement(std::int64_t dayMenu) {
    // The requirement list filled as list 42 reads its day menu from the shared list state, so the
    // day menu has to be stored there before the fill.
    core::listState().RequirementDayMenuId = dayMenu;
    core::FrmInput dialog(1);
    dialog.Cm1->clear();
    core::FillList(dialog.Cm1, 42);
    if (dialog.Cm1->count() > 0)
        dialog.Cm1->setCurrentIndex(0);
    dialog.setWindowTitle(QStringLiteral("Выберите меню-требование"));
    dialog.Frame2->setTitle(QStringLiteral("Меню-требования"));
    dialog.Frame2->show();
    dialog.Frame1->hide();
    dialog.bPrint->setText(QStringLiteral("OK"));
    // Only a ChangedFlag of -1 after exec counts as confirmation. Clearing it first keeps a -1
    // left by an earlier window from passing as one.
    core::globals().ChangedFlag = 0;
    dialog.exec();
    if (core::globals().ChangedFlag != -1)
        return std::nullopt;
    // An empty list gives index -1, which is returned as 0: confirmed, with no requirement chosen.
    const int chosen = dialog.Cm1->currentIndex();
    return chosen < 0 ? 0 : core::ItemData(dialog.Cm1, chosen);
}

} // namespace

// Creates every control once and wires its command. All positions and sizes are left to
// Form_Resize, which runs on each resize and show.
void frmPFSch::buildWindow() {
    setWindowModality(Qt::ApplicationModal);
    resize(twips(11000), twips(8000));
    m_toolbar = new QToolBar(this);
    m_toolbar->setObjectName(QStringLiteral("Toolbar1"));
    for (const ToolbarButton& b : Buttons) {
        if (QString::fromUtf8(b.caption).isEmpty()) {
            QAction* separator = m_toolbar->addSeparator();
            separator->setObjectName(QLatin1String(b.key));
            continue;
        }
        QAction* action = m_toolbar->addAction(QString::fromUtf8(b.caption));
        action->setObjectName(QLatin1String(b.key));
        action->setToolTip(QString::fromUtf8(b.caption));
        action->setCheckable(b.checkable);
        action->setIcon(core::ToolbarKeyIcon(QLatin1String(b.key)));
        // Every toolbar action routes to Toolbar1_ButtonClick, which tells the buttons apart by
        // the object name set just above.
        core::ConnectCommand(action, &QAction::triggered, this,
                             QStringLiteral("frmPFSch.") + QLatin1String(b.key),
                             [this, action] { Toolbar1_ButtonClick(action); });
    }
    m_frame1 = new QGroupBox(QStringLiteral("Данные по документу:"), this);
    m_frame1->setObjectName(QStringLiteral("Frame1"));
    m_frame3 = new QWidget(m_frame1);
    m_frame3->setObjectName(QStringLiteral("Frame3"));
    m_lines = new core::ListView(m_frame1);
    m_lines->setObjectName(QStringLiteral("Спр"));
    m_lines->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Key presses on the list, and on the comment box below, reach this window's eventFilter.
    m_lines->installEventFilter(this);
    connect(m_lines, &QAbstractItemView::doubleClicked, this, [this] {
        core::RunGuarded(QStringLiteral("frmPFSch.Спр_DblClick"), [this] {
            if (!saveGate())
                return;
            // Lines belong to a saved document, so saveGate runs first. On an empty list a
            // double-click adds a line; otherwise it edits the current one.
            m_lines->rowCount() > 0 ? editLine() : addLine();
        });
    });
    m_summa = new QLabel(m_frame1);
    m_summa->setObjectName(QStringLiteral("Summa"));
    m_summa->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_frame4 = new QWidget(m_frame1);
    m_frame4->setObjectName(QStringLiteral("Frame4"));
    m_commentLabel = new QLabel(QStringLiteral("Комментарий:"), m_frame4);
    m_commentLabel->setObjectName(QStringLiteral("Label2"));
    m_comment = new QLineEdit(m_frame4);
    m_comment->setObjectName(QStringLiteral("Text4"));
    connect(m_comment, &QLineEdit::textChanged, this, [this] { textChangeCheck(m_comment); });
    m_comment->installEventFilter(this);
    m_costBasis = new QComboBox(m_frame1);
    m_costBasis->setObjectName(QStringLiteral("CmS"));
    m_costBasis->hide();
    connect(m_costBasis, &QComboBox::currentIndexChanged, this, [this] {
        // Index changes made while the window is still loading and filling the box are ignored.
        // After that, choosing a costing basis rebuilds the day-menu columns, refills the list and
        // lays the window out again.
        if (m_loading)
            return;
        core::RunGuarded(QStringLiteral("frmPFSch.CmS_Click"), [this] {
            setDayMenuColumns();
            std::vector<core::ListColumn> columns;
            for (const LineColumn& c : m_columns)
                columns.push_back({c.caption, c.alignment});
            core::SetListColumns(m_lines, columns);
            ref();
            Form_Resize();
        });
    });
    m_frame2 = new QWidget(m_frame1);
    m_frame2->setObjectName(QStringLiteral("Frame2"));
    m_ok = new QPushButton(QStringLiteral("OK"), m_frame2);
    m_ok->setObjectName(QStringLiteral("OKButton"));
    m_print = new QPushButton(QStringLiteral("Печать"), m_frame2);
    m_print->setObjectName(QStringLiteral("bPrint"));
    m_cancel = new QPushButton(QStringLiteral("Отмена"), m_frame2);
    m_cancel->setObjectName(QStringLiteral("bCancel"));
    for (QPushButton* b : {m_ok, m_print, m_cancel})
        b->setAutoDefault(false);
    core::ConnectCommand(m_ok, &QPushButton::clicked, this, QStringLiteral("frmPFSch.OKButton"),
                         [this] { OKButton_Click(); });
    core::ConnectCommand(m_print, &QPushButton::clicked, this, QStringLiteral("frmPFSch.bPrint"),
                         [this] { bPrint_Click(); });
    core::ConnectCommand(m_cancel, &QPushButton::clicked, this, QStringLiteral("frmPFSch.bCancel"),
                         [this] { bCancel_Click(); });
}

// Sizes in twips as the window computes them; a window made too small keeps the sizes
// that do not fit.
void frmPFSch::Form_Resize() {
    // All layout arithmetic is done in twips and converted to pixels only when geometry is set.
    const int w = core::PixelsToTwips(width(), this);
    const int h = core::PixelsToTwips(height(), this);
    const auto px = [this](int t) { return twips(t); };
    const int toolbar = m_toolbar->sizeHint().height();
    m_toolbar->setGeometry(0, 0, width(), toolbar);
    // The frame starts below the toolbar, which is taller here than its designed 370 twips,
    // and ends 30 twips above the window's edge, so that the buttons stay inside.
    const int frameTop = std::max(370, core::PixelsToTwips(toolbar, this));
    const int f1w = w - 50, f1h = h - frameTop - 30;
    // If the frame would get no width or height, every control keeps its previous geometry.
    if (f1w <= 0 || f1h <= 0)
        return;
    m_frame1->setGeometry(0, px(frameTop), px(f1w), px(f1h));
    const int f3h = core::PixelsToTwips(m_frame3->height(), this);
    m_frame3->setGeometry(px(10), px(200), px(f1w - 100), px(f3h));
    // The list gets what is left of the frame after the header frame and 1160 twips for the rows
    // below it; kinds other than food norms give up 600 twips more. Example: frame height 7570 and
    // header 2000 give a list of 4410 twips for a norm and 3810 for any other kind.
    int listHeight = f1h - f3h - 1160;
    if (m_session.kind != kind::FoodNorm)
        listHeight -= 300 + 300;
    const int listWidth = f1w - 50;
    if (listHeight > 0 && listWidth > 0) {
        m_lines->setGeometry(px(50), px(f3h + 360), px(listWidth), px(listHeight));
        for (int i = 0; i < static_cast<int>(m_columns.size()); ++i) {
            const LineColumn& c = m_columns[static_cast<std::size_t>(i)];
            // A column's width is the list width divided by its divisor, raised to its minimum
            // width. A column with neither a divisor nor a minimum gets width 0 and is hidden,
            // which is how id columns stay in the row data without showing. Example: list width
            // 10900 and divisor 4 give 2725; with a minimum of 3000 it becomes 3000.
            int width = c.divisor > 0 ? listWidth / c.divisor : 0;
            width = std::max(width, c.minWidth);
            m_lines->setColumnHidden(i, width == 0);
            if (width > 0)
                m_lines->setColumnWidth(i, px(width));
        }
        core::WidenColumnsToContent(m_lines, m_lines->header());
    }
    const int f4h = 360, f2h = 400;
    // The totals line takes the whole row beside the costing basis, its text to the right: a
    // total set later, when a line is added or the basis changes, shows whole as well.
    const int summaLeft = m_session.kind == kind::DayMenu ? 50 + 3500 + 100 : 50;
    m_summa->setGeometry(px(summaLeft), px(f1h - f2h - f4h - 340),
                         std::max(0, px(f1w - 100) - px(summaLeft)),
                         std::max(px(240), m_summa->sizeHint().height()));
    m_frame4->setGeometry(px(50), px(f1h - f2h - f4h - 100), px(f1w - 100), px(f4h));
    m_commentLabel->setGeometry(0, 0, px(1300), px(300));
    m_comment->setGeometry(px(1340), 0, px(f1w - 100 - 1300 - 140), px(300));
    m_costBasis->setGeometry(px(50), px(f1h - f2h - f4h - 380), px(3500), px(300));
    m_frame2->setGeometry(px(f1w - 3960), px(f1h - 440), px(3900), px(400));
    const bool dayMenu = m_session.kind == kind::DayMenu;
    const bool norm = m_session.kind == kind::FoodNorm;
    // Each button is 1200 twips wide, placed on a 1320-twip step inside the 3900-twip button
    // frame.
    m_ok->setGeometry(px(norm ? 1320 : dayMenu ? 1320 : 0), 0, px(1200), px(360));
    m_print->setGeometry(px(1320), 0, px(1200), px(360));
    m_cancel->setGeometry(px(norm || dayMenu ? 2640 : 2640), 0, px(1200), px(360));
}

void frmPFSch::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    Form_Resize();
}

void frmPFSch::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    Form_Resize();
    // The main menu's state is captured only once per showing, because hideEvent clears it. A
    // second show while the window is still visible keeps the first reading.
    if (!m_actionsMenuBefore) {
        m_actionsMenuBefore = core::IsMainItemVisible(QStringLiteral("mnuDeySpr"));
        m_frontBefore = core::ActiveChildWindow();
    }
    Form_Activate();
}

void frmPFSch::hideEvent(QHideEvent* event) {
    QDialog::hideEvent(event);
    const QWidget* front = core::ActiveChildWindow();
    // The menu is restored only when the front child window is still the one that was in front
    // before, or is this window. Any other front window has already set the menu for itself.
    if (m_actionsMenuBefore && (front == m_frontBefore || front == this))
        core::SetMainItemVisible(QStringLiteral("mnuDeySpr"), *m_actionsMenuBefore);
    m_actionsMenuBefore.reset();
}

// A saved document passes straight through. A new document, or a copy (copyFlag -1), that has not
// been saved yet must have its header saved first, because line editors are opened with its
// document id. Cancel, or a failed save, returns false and the caller drops its command. On
// success, ChangedFlag -1 tells the caller that something changed, and the saved comment is
// remembered.
bool frmPFSch::saveGate() {
    DocumentSession& s = m_session;
    if (!((s.documentId == 0 || s.copyFlag == -1) && s.savedFlag == 0))
        return true;
    if (prompt::question(
            QStringLiteral("Для продолжения необходимо сохранить ") +
                (s.kind == kind::FoodNorm ? QStringLiteral("норму") : QStringLiteral("документ")) +
                QStringLiteral(". Сохранить?"),
            prompt::Buttons::OkCancel) != prompt::Answer::Ok)
        return false;
    s.modifiedFlag = -1;
    s.comment = m_comment->text();
    if (SaveDocumentHeader(s, *m_fields, Db()) != SaveOutcome::Saved)
        return false;
    core::globals().ChangedFlag = -1;
    m_commentTag = m_comment->text();
    setCaptionFor();
    return true;
}

// Every button is logged and then gated by saveGate, including print and the move buttons.
// keyUpdateSumma itself only refreshes the list through ref.
void frmPFSch::Toolbar1_ButtonClick(QAction* button) {
    if (!button)
        return;
    core::WriteLog(QStringLiteral("Кнопка тулбара ") + button->text() + QStringLiteral(" (") +
                   windowTitle() + QStringLiteral(")"));
    if (!saveGate())
        return;
    const QString key = button->objectName();
    if (key == QLatin1String("keyAdd"))
        addLine();
    else if (key == QLatin1String("keyEdit"))
        editLine();
    else if (key == QLatin1String("keyCopy"))
        copyLine();
    else if (key == QLatin1String("keyDel"))
        deleteLines();
    else if (key == QLatin1String("keyAllDay"))
        deleteAllLines();
    else if (key == QLatin1String("keyUp"))
        MoveDayMenuDish(0);
    else if (key == QLatin1String("keyDown"))
        MoveDayMenuDish(1);
    else if (key == QLatin1String("keyPrint"))
        printDayMenu();
    else if (key == QLatin1String("keyUpdateSumma"))
        ref();
}

// The record editor on one line of the document, fresh for every line.
void frmPFSch::openLineEditor(std::int64_t lineId, int copyFlag) {
    // Any open line editor is unloaded first, so the new one starts fresh with this request.
    for (QWidget* w : core::LoadedWindows())
        if (core::WindowClassName(w) == QLatin1String("frmSD1"))
            core::UnloadWindow(w);
    const DocumentSession& s = m_session;
    // Norm lines open in mode 67; every other kind uses its own kind value as the mode.
    core::OpenRequest r(static_cast<core::WindowMode>(s.kind == kind::FoodNorm ? 67 : s.kind));
    r.RecordId = lineId;
    r.CopyFlag = copyFlag;
    r.DocumentId = s.documentId;
    auto* date = qobject_cast<QDateTimeEdit*>(headerControl(1));
    if (date && s.kind == kind::Expense)
        r.SelectedDate = date->date();
    if (date && s.kind == kind::WriteOff)
        r.WriteOffDate = date->date();
    const int row = m_lines->currentRow();
    const int last = static_cast<int>(m_columns.size()) - 1;
    // For an existing line, the hidden trailing columns supply the ids. The last column holds the
    // line id, and the item id sits one column before it on a day menu and two columns before it
    // otherwise. Example: with 10 columns, that is column 8 on a day menu and column 7 on an
    // expense.
    if (row >= 0 && lineId != 0) {
        const int preset = s.kind == kind::DayMenu ? last - 1 : last - 2;
        r.PresetItemId = m_lines->text(row, preset).toLongLong();
        // The line's own batch: an expense lists its document's id after it, which the
        // editor must never take for a batch.
        r.SelectedLineRefId =
            m_lines->text(row, s.kind == kind::Expense ? last - 2 : last - 1).toLongLong();
        // The fourth column: a day menu's category or meal, a stock line's unit.
        r.DayMenuLineCategory = m_lines->text(row, 3);
    }
    if (s.kind == kind::DayMenu) {
        r.DayMenuId = s.documentId;
        r.DayMenuTypeKeys = s.dayMenuTypeKeys;
        r.MenuTypeStatus = m_menuTypeStatus;
        r.ChosenTypeId = s.menuTypeId;
    }
    core::globals().ChangedFlag = 0;
    core::ShowFreshModal(QStringLiteral("frmSD1"), r);
    // After the editor closes, a norm's header field 2 is recomputed as the sum of kol over the
    // norm's lines, rounded to two places.
    if (s.kind == kind::FoodNorm)
        if (auto* norm = qobject_cast<QLineEdit*>(headerControl(2)))
            norm->setText(ListNumber(vb::Round(
                Db().scalar(QStringLiteral("SELECT sum(kol) FROM norms_point WHERE id_norms=?"),
                            {db::Value(s.documentId)})
                    .toDouble(),
                2)));
    // The editor's results are read before ref refills the list. ChangedFlag is set to -1 again
    // after the selection, so this window's own caller still sees a change.
    const bool saved = core::globals().ChangedFlag == -1;
    const std::int64_t savedLine = core::globals().RecordId;
    ref();
    if (saved) {
        selectLine(savedLine, last);
        core::globals().ChangedFlag = -1;
    }
}

// A linear scan that selects the first row whose given column holds the id. With no match, the
// selection stays as it was.
void frmPFSch::selectLine(std::int64_t lineId, int column) {
    for (int row = 0; row < m_lines->rowCount(); ++row)
        if (m_lines->text(row, column).toLongLong() == lineId) {
            m_lines->selectRow(row);
            return;
        }
}

void frmPFSch::addLine() {
    if (!saveGate())
        return;
    openLineEditor(0, 0);
}

void frmPFSch::editLine() {
    const int row = m_lines->currentRow();
    if (m_lines->rowCount() == 0 || row < 0)
        return;
    const int last = static_cast<int>(m_columns.size()) - 1;
    const std::int64_t id = m_lines->text(row, last).toLongLong();
    // Apart from norms, a row is editable only if columns 1 and 3 have text and the last column
    // holds a positive id; any other row is ignored.
    if (m_session.kind != kind::FoodNorm &&
        (m_lines->text(row, 1).isEmpty() || m_lines->text(row, 3).isEmpty() || id <= 0))
        return;
    openLineEditor(id, 0);
}

void frmPFSch::copyLine() {
    const int row = m_lines->currentRow();
    if (row < 0)
        return;
    const std::int64_t id = m_lines->text(row, static_cast<int>(m_columns.size()) - 1).toLongLong();
    if (id <= 0)
        return;
    // copyFlag -1 asks the editor to make a new line as a copy of this one.
    openLineEditor(id, -1);
}

void frmPFSch::deleteLines() {
    const QModelIndexList selected = m_lines->selectionModel()->selectedRows();
    std::vector<int> rows;
    for (const QModelIndex& index : selected)
        rows.push_back(index.row());
    // The rows are sorted so that after the refill the selection lands where the first deleted row
    // was, clamped to the last row. Example: deleting rows 5 and 7 of 8 leaves 6 rows and selects
    // row 5.
    std::sort(rows.begin(), rows.end());
    if (prompt::question(QStringLiteral("Удалить выделенн") + (rows.size() < 2
                                                                   ? QStringLiteral("ую строку?")
                                                                   : QStringLiteral("ые строки?")),
                         prompt::Buttons::YesNo, prompt::Answer::No,
                         prompt::Icon::Warning) != prompt::Answer::Yes) {
        m_lines->setFocus();
        return;
    }
    // The question is asked even when nothing is selected; confirming an empty selection then does
    // nothing.
    if (rows.empty())
        return;
    core::ShowStatusText(QStringLiteral("Идет удаление строк..."));
    const int last = static_cast<int>(m_columns.size()) - 1;
    std::vector<LineRef> lines;
    for (int row : rows)
        lines.push_back(
            {m_lines->text(row, last).toLongLong(), m_lines->text(row, last - 1).toLongLong()});
    // A refusal is shown as a warning, and the list is not refreshed, so it still shows the rows
    // as they were.
    if (const auto refusal =
            DeleteDocumentLines(Db(), m_session.kind, m_session.documentId, lines)) {
        prompt::warning(*refusal);
        core::ShowStatusText(QStringLiteral("Строка не удалена."));
        return;
    }
    ref();
    if (m_lines->rowCount() > 0)
        m_lines->selectRow(std::min(rows.front(), m_lines->rowCount() - 1));
    m_lines->setFocus();
    core::ShowStatusText(QStringLiteral("Удалено строк: ") + QString::number(lines.size()));
}

void frmPFSch::deleteAllLines() {
    // An unsaved document has no lines to delete. Whatever the answer, the list is refreshed
    // afterwards.
    if (m_session.documentId == 0)
        return;
    if (prompt::question(QStringLiteral("Удалить все строки?"), prompt::Buttons::YesNo,
                         prompt::Answer::No, prompt::Icon::Warning) == prompt::Answer::Yes)
        if (const auto refusal = DeleteAllDocumentLines(Db(), m_session.kind, m_session.documentId))
            prompt::warning(*refusal);
    ref();
}

void frmPFSch::MoveDayMenuDish(int direction) {
    if (m_session.kind != kind::DayMenu)
        return;
    const int row = m_lines->currentRow();
    if (row < 0) {
        prompt::warning(QStringLiteral("Не выделена строка. Сначала выделите строку, которую "
                                       "нужно переместить."));
        return;
    }
    // One dish may span several rows, so a move jumps by that count (at least 1) and swaps the two
    // dishes by the line ids in the last column. Example: with 3 rows per dish, moving row 4 up
    // swaps it with row 1 and selects row 1; a target outside the list does nothing.
    const int k = std::max(1, DayMenuRowsPerDish(Db(), m_session.documentId));
    const int target = direction == 0 ? row - k : row + k;
    if (target < 0 || target >= m_lines->rowCount())
        return;
    const int last = static_cast<int>(m_columns.size()) - 1;
    SwapDayMenuDishes(Db(), m_lines->text(row, last).toLongLong(),
                      m_lines->text(target, last).toLongLong());
    ref();
    m_lines->selectRow(target);
}

void frmPFSch::printDayMenu() {
    if (m_session.kind != kind::DayMenu)
        return;
    // When the registered menu print exists, answering No still prints, but passes
    // ParentsMenuNoCalc as true. Without it, No cancels printing.
    if (core::HasPrint(core::prints::ParentsMenu)) {
        const bool noCalc = !prompt::ask(QStringLiteral("Печатать меню в Excel?"));
        core::RunPrint(core::prints::ParentsMenu,
                       {{QStringLiteral("DayMenuId"), QVariant::fromValue(m_session.documentId)},
                        {QStringLiteral("ParentsMenuNoCalc"), noCalc}});
        return;
    }
    if (!prompt::ask(QStringLiteral("Печатать меню в Excel?")))
        return;
    core::RunPrint(DayMenuPlainPrint,
                   {{QStringLiteral("DayMenuId"), QVariant::fromValue(m_session.documentId)}});
}

void frmPFSch::bPrint_Click() {
    if (m_lines->rowCount() == 0) {
        prompt::warning(QStringLiteral("Печать невозможна, так как не заполнен документ. Сначала "
                                       "заполните документ информацией, а потом повторите "
                                       "оперцию."));
        return;
    }
    core::RunPrint(core::prints::StockDocument,
                   {{QStringLiteral("WindowMode"), m_session.kind},
                    {QStringLiteral("DocumentId"), QVariant::fromValue(m_session.documentId)}});
}

// Publishes the result both to the globals and to the caller's hand-back. With changed false,
// whatever ChangedFlag already holds is kept, such as the -1 a saveGate save left.
void frmPFSch::finish(bool changed) {
    core::Globals& g = core::globals();
    if (changed)
        g.ChangedFlag = -1;
    g.RecordId = m_session.documentId;
    handBack().ChangedFlag = g.ChangedFlag;
    handBack().RecordId = m_session.documentId;
}

void frmPFSch::OKButton_Click() {
    DocumentSession& s = m_session;
    s.comment = m_comment->text();
    ApprovalHooks hooks;
    // RunOkCommand drives these hooks. closeEditor hides the window rather than accepting it, and
    // sets m_closing so closeEvent does not ask about saving again.
    hooks.closeEditor = [this] {
        finish(true);
        m_closing = true;
        hide();
    };
    hooks.writeOffExpired = [] { return CalcStockBalances(); };
    hooks.showWriteOff = [](std::int64_t writeOff) {
        core::OpenRequest r(core::WindowMode::WriteOffs);
        r.RecordId = r.DocumentId = writeOff;
        core::ShowFreshModal(QStringLiteral("frmPFSch"), r);
    };
    hooks.openRequirement = [](std::int64_t dayMenu, std::int64_t requirement) {
        core::OpenRequest r(core::WindowMode::RequirementEditor);
        r.RecordId = requirement;
        r.RequirementDayMenuId = dayMenu;
        r.RequirementWindowMode = 50;
        // The editor works on a copy: either of the saved requirement or one built from the day
        // menu. If no new editor window takes the copy, it is cleared.
        r.WorkingRequirementId = requirement != 0
                                     ? menureq::OpenSavedRequirement(Db(), dayMenu, requirement)
                                     : menureq::BuildRequirementFromDayMenu(
                                           Db(), dayMenu, menureq::NewCopyStock::EditorStock);
        // No editor took the working copy: nothing of it may stay behind.
        if (!core::OpenWindowByMode(r).NewWindowMade)
            menureq::ClearRequirementDraft(Db(), r.WorkingRequirementId);
    };
    hooks.chooseRequirement = [](std::int64_t dayMenu) -> std::optional<std::int64_t> {
        return ChooseRequirement(dayMenu);
    };
    hooks.repostLater = [](const QDate& from) { menureq::RepostLaterRequirements(from); };
    hooks.openRequirementJournal = [] {
        core::OpenWindowByMode(core::OpenRequest(core::WindowMode::RequirementJournal));
    };
    const ApprovalOutcome outcome = RunOkCommand(s, *m_fields, Db(), hooks);
    // Any outcome other than Closed leaves the window open. If the document was saved along the
    // way, the caption is updated and the caller is told of the change.
    if (outcome == ApprovalOutcome::Closed) {
        finish(true);
        m_closing = true;
        accept();
        return;
    }
    if (s.savedFlag != 0) {
        core::globals().ChangedFlag = -1;
        setCaptionFor();
    }
}

// Deletes a norm copy that was created but abandoned: its lines first, then the norm, in one
// transaction. The session is then reset, so a second call does nothing.
void frmPFSch::removeAbandonedNorm() {
    if (m_session.kind != kind::FoodNorm || m_session.copyCreatedFlag == 0 ||
        m_session.documentId == 0)
        return;
    db::Transaction transaction(Db());
    Db().execute(QStringLiteral("DELETE FROM norms_point WHERE id_norms=?"),
                 {db::Value(m_session.documentId)});
    Db().execute(QStringLiteral("DELETE FROM norms WHERE id=?"), {db::Value(m_session.documentId)});
    transaction.commit();
    m_session.copyCreatedFlag = 0;
    m_session.documentId = 0;
}

// close() still passes through closeEvent, which may ask about unsaved changes.
void frmPFSch::bCancel_Click() {
    removeAbandonedNorm();
    close();
}

void frmPFSch::AskSaveAndClose() {
    close();
}

void frmPFSch::closeEvent(QCloseEvent* event) {
    // When OK has already finished, m_closing skips the question. Choosing No discards the changes
    // and removes an abandoned norm copy.
    if (!m_closing && m_session.modifiedFlag != 0) {
        const prompt::Answer answer =
            prompt::question(QStringLiteral("Сохранить изменения?"), prompt::Buttons::YesNoCancel,
                             std::nullopt, prompt::Icon::Warning);
        if (answer == prompt::Answer::Cancel) {
            event->ignore();
            return;
        }
        if (answer == prompt::Answer::Yes) {
            // An OK that did not save keeps the window open with what was typed.
            OKButton_Click();
            if (!m_closing)
                event->ignore();
            return;
        }
        m_session.modifiedFlag = 0;
        core::RunGuarded(QStringLiteral("frmPFSch.removeAbandonedNorm"),
                         [this] { removeAbandonedNorm(); });
    }
    finish(false);
    m_closing = true;
    event->accept();
    QDialog::closeEvent(event);
    // An expense with requirementExpense -1 reopens the requirement journal once its window has
    // closed.
    if (m_session.kind == kind::Expense && m_session.requirementExpense == -1)
        core::OpenWindowByMode(core::OpenRequest(core::WindowMode::RequirementJournal));
}

} // namespace stock
