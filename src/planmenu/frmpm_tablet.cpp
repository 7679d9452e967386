// The tablet grid of the plan-menu window: its fill, selection, keys, mouse, drag and drop,
// cut, copy, paste and delete.
#include "frmpm.h"

#include "analysis/analysiswindows.h"

#include "editlock.h"
#include "frozenband.h"
#include "ingredienttip.h"

#include "core/dbhelpers.h"
#include "core/globals.h"
#include "core/listview.h"
#include "core/listviewhelpers.h"
#include "core/mainmenuitems.h"
#include "core/statustext.h"
#include "core/unexpectederror.h"
#include "prompt/prompt.h"

#include <QApplication>
#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPalette>
#include <QTableWidget>

namespace planmenu {

namespace {

const QString VolumeWords = QStringLiteral("Суммарный объем");
const QString EnergyWords = QStringLiteral("Калорийность");

bool isCheckRowText(const QString& text) {
    return text.contains(VolumeWords) || text.contains(EnergyWords);
}

// The grid's cells as the marking sees them: a cell without colours of its own has those of
// the grid. The current cell stays where the window put it.
class GridCells : public analysis::TabletCells {
public:
    explicit GridCells(QTableWidget* grid) : m_grid(grid) {}
    bool exists(int row, int column) const override {
        return row >= 0 && column >= 0 && row < m_grid->rowCount() &&
               column < m_grid->columnCount();
    }
    analysis::CellPaint paint(int row, int column) const override {
        const QTableWidgetItem* item = m_grid->item(row, column);
        const QVariant back = item ? item->data(Qt::BackgroundRole) : QVariant();
        const QVariant fore = item ? item->data(Qt::ForegroundRole) : QVariant();
        return {back.isValid() ? back.value<QBrush>().color()
                               : m_grid->palette().color(QPalette::Base),
                fore.isValid() ? fore.value<QBrush>().color()
                               : m_grid->palette().color(QPalette::Text)};
    }
    void setPaint(int row, int column, const analysis::CellPaint& paint) override {
        QTableWidgetItem* item = m_grid->item(row, column);
        if (!item) {
            item = new QTableWidgetItem;
            m_grid->setItem(row, column, item);
        }
        item->setBackground(paint.background);
        item->setForeground(paint.text);
    }
    void setCurrent(int, int) override {}

private:
    QTableWidget* m_grid;
};

} // namespace

void frmPM::FillTablet(bool keepRow, bool keepCell) {
    showStatus(QStringLiteral("Идет заполнение планшета."));
    m_copyPending = false;
    m_cutPending = false;
    setPasteEnabled(false);
    if (!keepCell) {
        m_returnRow = 2;
        m_returnColumn = 1;
    }
    core::Globals& g = core::globals();
    g.PlanMenuTypeId = chosenMenu();
    m_tablet = BuildTablet(*core::CurrentDatabase(), g.PlanMenuTypeId, chosenEater());
    if (keepRow)
        if (const auto cell = m_tablet.cellOfRow(g.PlanRowId)) {
            m_returnRow = cell->first;
            m_returnColumn = cell->second;
        }
    HF->setUpdatesEnabled(false);
    HF->clearSpans();
    HF->clear();
    HF->setRowCount(m_tablet.rowCount);
    HF->setColumnCount(m_tablet.columnCount);
    const QBrush face = palette().brush(QPalette::Button);
    for (int r = 0; r < m_tablet.rowCount; ++r) {
        const auto kind = m_tablet.rowKinds[static_cast<std::size_t>(r)];
        const int height = m_tablet.rowHeights[static_cast<std::size_t>(r)];
        if (height == 0)
            HF->setRowHidden(r, true);
        else
            HF->setRowHeight(r, TwipsToPixels(this, height));
        const bool faced = kind != TabletRowKind::Dish && kind != TabletRowKind::Separator &&
                           kind != TabletRowKind::Trailing;
        for (int c = 0; c < m_tablet.columnCount; ++c) {
            const QString& text =
                m_tablet.texts[static_cast<std::size_t>(r * m_tablet.columnCount + c)];
            if (text.isEmpty() && !(faced || c == 0))
                continue;
            auto* item = new QTableWidgetItem(text);
            if (faced || c == 0)
                item->setBackground(face);
            // A figure outside its limit, with its day and meal, is written in red.
            if (m_tablet.isRed(r, c))
                item->setForeground(QColor(255, 0, 0));
            if (c == 0 || kind == TabletRowKind::Header || kind == TabletRowKind::MealHeader ||
                (c % 3 == 2))
                item->setTextAlignment(Qt::AlignCenter);
            HF->setItem(r, c, item);
        }
        // Day and meal names stand as one cell over the dish and output columns.
        if (kind == TabletRowKind::Header || kind == TabletRowKind::MealHeader)
            for (int c = 1; c + 1 < m_tablet.columnCount; c += 3)
                HF->setSpan(r, c, 1, 2);
    }
    for (int c = 0; c < m_tablet.columnCount; ++c) {
        const int width = m_tablet.columnWidths[static_cast<std::size_t>(c)];
        if (width == 0)
            HF->setColumnHidden(c, true);
        else
            HF->setColumnWidth(c, TwipsToPixels(this, width < 0 ? DishColumnWidth() : width));
    }
    core::GrowRowsToContent(HF);
    m_highlighted = {};
    m_marked = {};
    HF->setUpdatesEnabled(true);
    selectGridCell(m_returnRow, m_returnColumn);
    FillCellAnalysis();
    Form_Resize();
    HF->setFocus();
    const PlanCell selected = m_tablet.cellAt(m_returnRow, m_returnColumn);
    g.PlanCardId = selected.cardId;
    setDishCommandsEnabled(selected.cardId > 0);
    if (const QModelIndex index = HF->model()->index(m_returnRow, m_returnColumn);
        index.isValid()) {
        HF->scrollTo(index);
        m_frozen->keepClear(m_returnRow, m_returnColumn);
    }
}

void frmPM::FillCellAnalysis() {
    db::Database* database = core::CurrentDatabase();
    if (!database)
        return;
    markSelection(false);
    ReadSelectedCell();
    analysis::CellAnalysisOptions o;
    o.menuTypeId = chosenMenu();
    o.eaterTypeId = chosenEater();
    o.cardId = m_sel.cardId;
    o.mealId = m_sel.mealId;
    o.dayId = m_sel.dayId;
    o.withCosts = Check2->isChecked();
    o.withVitamins = Check3->isChecked();
    const analysis::CellAnalysis table = analysis::BuildCellAnalysis(*database, o);
    m_cellColumns = table.columns;
    analysis::ShowCellAnalysis(ListHF, table);
}

void frmPM::FillPlanSummary() {
    db::Database* database = core::CurrentDatabase();
    if (!database)
        return;
    analysis::PlanSummaryOptions o;
    o.menuTypeId = chosenMenu();
    o.listsEmpty = Спр->rowCount() == 0 || Спр2->rowCount() == 0;
    o.dayId = selectedDayId();
    // Without a dish chosen the list's first dish stands for it, as a filled list offers it.
    const int dish = Спр2->currentRow() >= 0 ? Спр2->currentRow() : Спр2->rowCount() > 0 ? 0 : -1;
    o.groupName = dish < 0 ? QString() : Спр2->text(dish, 1);
    o.scope = analysis::SummaryScopeOfTab(TS->currentIndex());
    o.withCosts = Check1->isChecked();
    o.withVitamins = Check5->isChecked();
    const analysis::PlanSummary summary = analysis::BuildPlanSummary(*database, o);
    if (!summary.showPanel)
        showStatus(QString());
    analysis::ShowPlanSummary(Справ, TS, Frame1, summary);
    m_summaryShape = summary;
    m_summaryShape.rows.clear();
    // The summary's width follows its figures.
    if (!m_tabletView)
        Form_Resize();
}

void frmPM::selectGridCell(int row, int column) {
    if (row < 0 || column < 0 || row >= HF->rowCount() || column >= HF->columnCount())
        return;
    HF->setCurrentCell(row, column);
}

void frmPM::ReadSelectedCell() {
    m_sel = m_tablet.cellAt(HF->currentRow(), HF->currentColumn());
}

void frmPM::HF_Click() {
    ApplyEditLock();
    if (m_menuChooser->currentIndex() < 0)
        return;
    if (m_copyPending || m_cutPending) {
        markSelection(true);
        return;
    }
    core::Globals& g = core::globals();
    g.PlanMenuTypeId = chosenMenu();
    FillCellAnalysis();
    Text1->hide();
    if (PlanMenuLockSettingNotZero())
        return;
    ReadSelectedCell();
    if (m_sel.cardId < 1) {
        m_dragging = false;
        for (const char* key : {"keyFind", "keyCut", "keyPaste"})
            button(QString::fromLatin1(key))->setEnabled(false);
        for (const char* item : {"mnuDS0", "mnuOpenPM", "mnuCutPM", "mnuPastePM"})
            core::SetMainItemEnabled(QString::fromLatin1(item), false);
        return;
    }
    if (m_dragOnClick)
        m_dragging = true;
    g.PlanCardId = m_sel.cardId;
    g.PlanMealId = m_sel.mealId;
    g.PlanDayId = m_sel.dayId;
    g.PlanRowId = m_sel.rowId;
    for (const char* key : {"keyFind", "keyCut"})
        button(QString::fromLatin1(key))->setEnabled(true);
    for (const char* item : {"mnuDS0", "mnuOpenPM", "mnuCutPM"})
        core::SetMainItemEnabled(QString::fromLatin1(item), true);
}

void frmPM::HF_DblClick() {
    m_copyPending = false;
    Text1->hide();
    ReadSelectedCell();
    if (m_sel.cardId == 0)
        AddDish();
    else
        OpenDishPicker(false);
}

void frmPM::HF_KeyDown(int key, Qt::KeyboardModifiers modifiers) {
    const bool modified = modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    if (modified) {
        if (key == Qt::Key_C)
            CutOrCopyCell(true);
        else if (key == Qt::Key_V)
            PasteDishes();
        else if (key == Qt::Key_X)
            CutOrCopyCell(false);
        return;
    }
    // Arrow steps pass over hidden rows and columns and stay inside the grid.
    const auto step = [this](int dRow, int dColumn) {
        int row = HF->currentRow();
        int column = HF->currentColumn();
        if (dRow != 0) {
            if ((dRow < 0 && row < 1) || (dRow > 0 && row >= HF->rowCount() - 1))
                return;
            row += dRow;
            while (row > 0 && row < HF->rowCount() - 1 && HF->isRowHidden(row))
                row += dRow;
        } else {
            if ((dColumn < 0 && column < 1) || (dColumn > 0 && column >= HF->columnCount() - 1))
                return;
            column += dColumn;
            while (column > 0 && column < HF->columnCount() - 1 && HF->isColumnHidden(column))
                column += dColumn;
            if (HF->isColumnHidden(column))
                return;
        }
        selectGridCell(row, column);
        m_dragOnClick = false;
        HF_Click();
        m_dragOnClick = true;
        m_dragging = false;
    };
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        HF_DblClick();
        break;
    case Qt::Key_Left:
        step(0, -1);
        break;
    case Qt::Key_Right:
        step(0, 1);
        break;
    case Qt::Key_Up:
        step(-1, 0);
        break;
    case Qt::Key_Down:
        step(1, 0);
        break;
    case Qt::Key_Insert:
        AddDish();
        break;
    case Qt::Key_F9:
        CutOrCopyCell(true);
        break;
    case Qt::Key_Delete:
        DeleteAtCell();
        break;
    case Qt::Key_Escape:
        if (m_copyPending || m_cutPending) {
            m_copyPending = false;
            m_cutPending = false;
            FillTablet(false, false);
            showStatus(QStringLiteral("Операция отменена пользователем"));
        }
        break;
    default:
        break;
    }
}

void frmPM::HF_MouseDown(Qt::MouseButton pressed, const QPoint& position) {
    const int row = m_frozen->rowAt(position);
    const int column = m_frozen->columnAt(position);
    if (pressed == Qt::RightButton) {
        Text1->hide();
        selectGridCell(row, column);
        m_dragOnClick = false;
        HF_Click();
        m_dragOnClick = true;
        m_dragging = false;
        core::PopupMainMenu(QStringLiteral("keyAct"), HF->viewport()->mapToGlobal(position));
        return;
    }
    selectGridCell(row, column);
    m_dragOnClick = true;
    m_dragging = false;
    HF_Click();
}

void frmPM::HF_DragDrop(const QPoint& position) {
    m_dragging = false;
    if (!m_dragOverGrid)
        return;
    const int row = m_frozen->rowAt(position);
    const int column = m_frozen->columnAt(position);
    if (row < 0 || column < 0)
        return;
    selectGridCell(row, column);
    ReadSelectedCell();
    const core::Globals& g = core::globals();
    if ((m_sel.mealId != 0 || m_sel.cardId != 0 || m_sel.dayId != 0) &&
        g.PlanRowId != m_sel.rowId) {
        const PlanCell moved{g.PlanCardId, g.PlanMealId, g.PlanDayId, g.PlanRowId};
        const auto holder =
            MoveDishToCell(*core::CurrentDatabase(), context(), moved, m_sel, false);
        if (!holder) {
            // Refused: the mark goes back to the cell it came from.
            const analysis::CellMark back = m_marked.row >= 0 ? m_marked : m_highlighted;
            selectGridCell(back.row, back.column);
            markSelection(false);
            return;
        }
        core::globals().PlanRowId = *holder;
        FillTablet(true, false);
        return;
    }
    m_dragOverGrid = false;
}

void frmPM::markSelection(bool keepClipboardMark) {
    GridCells cells(HF);
    analysis::HighlightTabletCell(cells, HF->currentRow(), HF->currentColumn(), m_highlighted,
                                  m_marked, keepClipboardMark,
                                  QApplication::palette().color(QPalette::Highlight));
}

void frmPM::cancelPending() {
    m_copyPending = false;
    m_cutPending = false;
    markSelection(false);
    m_marked = {};
    setPasteEnabled(false);
    showStatus(QStringLiteral("Операция отменена пользователем"));
}

void frmPM::CutOrCopyCell(bool copy) {
    if (refuseWhenLocked())
        return;
    if (m_copyPending || m_cutPending)
        cancelPending();
    core::Globals& g = core::globals();
    g.MenuTypeStatus = MenuGrouping(*core::CurrentDatabase(), chosenMenu());
    g.PlanMenuTypeId = chosenMenu();
    g.PlanEaterTypeId = chosenEater();
    EnsureMenuType();
    ReadSelectedCell();
    g.PlanCardId = m_sel.cardId;
    g.PlanDayId = m_sel.dayId;
    g.PlanMealId = m_sel.mealId;
    g.PlanRowId = m_sel.rowId;
    const QString text = m_tablet.text(HF->currentRow(), HF->currentColumn());
    const bool refused = (text.isEmpty() && g.PlanCardId == 0) ||
                         (g.PlanDayId == 0 && g.PlanMealId == 0 && g.PlanCardId == 0) ||
                         (!copy && g.PlanRowId == 0) || (isCheckRowText(text) && g.PlanCardId == 0);
    if (refused) {
        prompt::information(
            QStringLiteral("Невозможно выполнить операцию. Для ") +
            (copy ? QStringLiteral("копирования") : QStringLiteral("вырезания")) +
            QStringLiteral(" выделите ячейку с блюдом") +
            (copy ? QStringLiteral(", приемом пищи или плановым днем") : QString()) +
            QStringLiteral("."));
        return;
    }
    showStatus(QStringLiteral("Укажите ячейку и выберите \"Вставить\""));
    (copy ? m_copyPending : m_cutPending) = true;
    if (m_highlighted.row != HF->currentRow() || m_highlighted.column != HF->currentColumn())
        markSelection(false);
    m_marked = m_highlighted;
    setPasteEnabled(true);
}

void frmPM::PasteDishes() {
    if (refuseWhenLocked())
        return;
    ReadSelectedCell();
    core::Globals& g = core::globals();
    const std::int64_t targetMeal = m_sel.mealId != 0 ? m_sel.mealId : g.PlanMealId;
    if (g.PlanDayId == 0 && g.PlanMealId == 0 && g.PlanCardId == 0) {
        prompt::information(QStringLiteral("Невозможно выполнить операцию. Выберите ячейку с "
                                           "блюдом, приемом пищи или плановым днем."));
        return;
    }
    const PlanCell source{g.PlanCardId, g.PlanMealId, g.PlanDayId, g.PlanRowId};
    const auto undo = [this] {
        selectGridCell(m_marked.row, m_marked.column);
        markSelection(false);
        m_marked = {};
        core::globals().CopyFlag = 0;
        m_copyPending = false;
        FillTablet(true, false);
    };
    if (m_copyPending) {
        const auto row = PasteCell(*core::CurrentDatabase(), context(), source, m_sel.dayId,
                                   targetMeal, m_sel.mealId);
        if (!row) {
            undo();
            return;
        }
        g.PlanRowId = *row;
        m_copyPending = false;
    } else if (m_cutPending) {
        const auto holder =
            MoveDishToCell(*core::CurrentDatabase(), context(), source, m_sel, true);
        if (holder)
            g.PlanRowId = *holder;
        m_cutPending = false;
    }
    m_marked = {};
    FillTablet(true, false);
    showStatus(QStringLiteral("Готово."));
}

void frmPM::DeleteAtCell() {
    if (refuseWhenLocked())
        return;
    ReadSelectedCell();
    const QString text = m_tablet.text(HF->currentRow(), HF->currentColumn());
    if ((text.isEmpty() && m_sel.cardId == 0) ||
        (m_sel.dayId == 0 && m_sel.mealId == 0 && m_sel.cardId == 0) ||
        (isCheckRowText(text) && m_sel.cardId == 0)) {
        prompt::information(QStringLiteral("Невозможно выполнить операцию. Для удаления выделите "
                                           "ячейку с блюдом, приемом пищи или плановым днем."));
        return;
    }
    const QString question = m_sel.rowId != 0 ? QStringLiteral("Удалить выбранное блюдо?")
                             : m_sel.mealId != 0
                                 ? QStringLiteral("Удалить все блюда из выбранного приема пищи?")
                                 : QStringLiteral("Удалить все блюда из выбранного дня?");
    if (!prompt::ask(question, prompt::Answer::No)) {
        showStatus(QStringLiteral("Отменено пользователем"));
        return;
    }
    db::Database& database = *core::CurrentDatabase();
    try {
        if (m_sel.rowId != 0)
            DeletePlanRow(database, m_sel.rowId);
        else if (m_sel.mealId != 0)
            DeleteMealDishes(database, m_sel.dayId, m_sel.mealId);
        else
            DeleteDayDishes(database, m_sel.dayId);
    } catch (const db::Error& error) {
        // A failed delete is reported, never taken for done.
        showStatus(QStringLiteral("Удаление не выполнено"));
        core::ReportUnexpectedError(QStringLiteral("DeleteAtCell"), error);
        return;
    }
    showStatus(QStringLiteral("Удаление выполнено"));
    m_returnRow = HF->currentRow();
    m_returnColumn = HF->currentColumn();
    FillTablet(false, true);
}

void frmPM::ShowIngredientTip(const QPoint& position) {
    const int row = m_frozen->rowAt(position);
    const int column = m_frozen->columnAt(position);
    const QString key = m_tablet.dishKeyAt(row, column);
    if (key.isEmpty() || m_tablet.dishKeyAt(row, column + 1).isEmpty()) {
        Text1->hide();
        return;
    }
    const IngredientTip tip = BuildIngredientTip(
        *core::CurrentDatabase(), key.section(QLatin1Char('*'), 0, 0).toLongLong(), chosenEater());
    Text1->setText(QString(tip.text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    Text1->setGeometry(position.x() + TwipsToPixels(this, 350),
                       position.y() + TwipsToPixels(this, 350), TwipsToPixels(this, 2600),
                       TwipsToPixels(this, TipHeightTwips(tip.lines)));
    Text1->show();
    Text1->raise();
}

bool frmPM::eventFilter(QObject* watched, QEvent* event) {
    // The frozen day row and number column are the grid's own cells.
    if (watched == HF->viewport() || m_frozen->isBandViewport(watched)) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        const auto position = [&] {
            return watched == HF->viewport()
                       ? mouse->position().toPoint()
                       : HF->viewport()->mapFromGlobal(mouse->globalPosition().toPoint());
        };
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            core::RunGuarded(QStringLiteral("HF_MouseDown"),
                             [&] { HF_MouseDown(mouse->button(), position()); });
            return true;
        case QEvent::MouseMove:
            if (m_dragging) {
                m_dragOverGrid = true;
                return true;
            }
            core::RunGuarded(QStringLiteral("HF_MouseMove"),
                             [&] { ShowIngredientTip(position()); });
            return false;
        case QEvent::MouseButtonRelease:
            if (m_dragging) {
                core::RunGuarded(QStringLiteral("HF_DragDrop"), [&] { HF_DragDrop(position()); });
                return true;
            }
            return false;
        case QEvent::MouseButtonDblClick:
            core::RunGuarded(QStringLiteral("HF_DblClick"), [&] { HF_DblClick(); });
            return true;
        default:
            return false;
        }
    }
    if (watched == HF && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        core::RunGuarded(QStringLiteral("HF_KeyDown"),
                         [&] { HF_KeyDown(key->key(), key->modifiers()); });
        return true;
    }
    const auto upOrDown = [](const QKeyEvent* key) {
        return key->key() == Qt::Key_Up || key->key() == Qt::Key_Down;
    };
    if (watched == Спр && event->type() == QEvent::KeyPress &&
        upOrDown(static_cast<QKeyEvent*>(event)))
        Спр->setFocus();
    // The lists move their rows themselves; on key-up the counters follow, and the dish list
    // follows the day reached.
    if ((watched == Спр || watched == Спр2) && event->type() == QEvent::KeyRelease &&
        upOrDown(static_cast<QKeyEvent*>(event))) {
        core::RunGuarded(QStringLiteral("KeyUp"), [&] {
            auto* list = watched == Спр ? Спр : Спр2;
            UpdateRowCounters(list);
            if (list == Спр && Спр->currentRow() >= 0 && selectedDayId() != m_dishesDay)
                Спр_ItemClick(Спр->currentRow());
        });
        return false;
    }
    if ((watched == Спр || watched == Спр2) && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        bool handled = false;
        core::RunGuarded(QStringLiteral("ListKeys"), [&] {
            handled = ListKeys(key->key(), key->modifiers(), watched == Спр2);
        });
        return handled;
    }
    if ((watched == Спр->viewport() || watched == Спр2->viewport()) &&
        event->type() == QEvent::MouseButtonPress) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::RightButton) {
            if (watched == Спр2->viewport()) {
                const QModelIndex index = Спр2->indexAt(mouse->position().toPoint());
                if (index.isValid())
                    Спр2->selectRow(index.row());
                core::RunGuarded(QStringLiteral("Спр2_Click"), [&] { Спр2_Click(); });
            }
            core::PopupMainMenu(QStringLiteral("mnuDeySpr"), mouse->globalPosition().toPoint());
            return true;
        }
    }
    if (watched == m_menuChooser && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            key->modifiers() == Qt::NoModifier) {
            Спр->setFocus();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace planmenu
