// The reference-book window's toolbar: the dispatch of its buttons and of the print menu, the
// prints and imports it starts by name, and the recalculations.
#include "frmsprav.h"

#include "namedcommands.h"

#include "calc/cardcost.h"
#include "core/actionlog.h"
#include "core/commandregistry.h"
#include "core/dbhelpers.h"
#include "core/filllist.h"
#include "core/globals.h"
#include "core/listview.h"
#include "core/printregistry.h"
#include "core/statustext.h"
#include "prompt/prompt.h"
#include "reports/referenceinput.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>

namespace refbooks {

namespace {

// In these modes the toolbar's edit, copy and delete act on the detail list.
bool EditsDetailRows(int mode) {
    return mode == 4 || mode == 5 || mode == 14 || mode == 15 || mode == 19;
}

QString EmptyBookText() {
    return QStringLiteral("Справочник пуст. Сначала заполните справочник, после чего можно будет "
                          "распечатать документ.");
}

// Runs a print or import another subsystem provides; one not provided yet leaves a line in
// the action log.
void RunNamed(const QString& name) {
    if (!core::RunCommand(name))
        core::WriteLog(QStringLiteral("Команда не подключена: ") + name);
}

bool AskYes(const QString& text) {
    return prompt::question(text, prompt::Buttons::YesNo) == prompt::Answer::Yes;
}

// A list as the prints read it: captions, every row's cells in the order shown, the selection.
reports::ListSnapshot Snapshot(core::ListView* list) {
    // A null list gives an empty snapshot. Cells are read through the view, so rows come in sorted
    // order, and the selection holds view row indices.
    reports::ListSnapshot snapshot;
    if (!list)
        return snapshot;
    const auto& columns = list->listModel()->columns();
    for (const core::ListColumn& column : columns)
        snapshot.captions << column.caption;
    for (int row = 0; row < list->rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < static_cast<int>(columns.size()); ++column)
            cells << list->text(row, column);
        snapshot.rows.push_back(cells);
        if (list->selectionModel()->isRowSelected(row, {}))
            snapshot.selected.push_back(row);
    }
    return snapshot;
}

// Runs a print another subsystem registers; one not registered yet leaves a line in the log.
void RunPrint(const QString& name, const core::PrintArgs& args) {
    if (!core::RunPrint(name, args))
        core::WriteLog(QStringLiteral("Печать не подключена: ") + name);
}

} // namespace

// Every click is logged, clears the copy flag and picks the target list. The button's object name
// then picks the action; a name not listed here is passed on through commandRun.
void frmSprav::Toolbar1_ButtonClick(QAction* button) {
    if (!button)
        return;
    const QString key = button->objectName();
    m_next.CopyFlag = 0;
    core::WriteLog(QStringLiteral("Кнопка тулбара ") + button->text() + QStringLiteral(" (") +
                   windowTitle() + QStringLiteral(")"));
    // The selected master record becomes the parent for new detail lines. With none selected, the
    // previous ParentId is kept.
    if (EditsDetailRows(m_mode)) {
        if (selectedRow(m_master) >= 0)
            m_next.ParentId = keyOf(m_master, selectedRow(m_master));
        m_target = m_detail;
    } else {
        m_target = m_master;
    }
    if (key == QLatin1String("keyAdd"))
        AddRecord();
    else if (key == QLatin1String("keyEdit"))
        EditRecordChecks(m_target);
    else if (key == QLatin1String("keyCopy"))
        CopyRecordChecks(m_target);
    else if (key == QLatin1String("keyDel"))
        // Day menus are deleted from the list of menus unless their lines have the focus.
        DeleteSelectedRows(m_mode == 11 && focusWidget() == m_detail ? m_detail : m_target);
    else if (key == QLatin1String("keyDelAll"))
        DeleteAllNorms();
    else if (key == QLatin1String("keyCopy1"))
        copyAll();
    else if (key == QLatin1String("keyFind"))
        m_mode == 2 ? openIngredient() : GoToDish();
    else if (key == QLatin1String("keyper"))
        m_mode == 13 ? ВключитьВитаминыВсе() : recalcAndReselect();
    else if (key == QLatin1String("keyStoimBl")) {
        // Category costs are recalculated only for dish modes 2 and 32.
        if (m_mode == 2 || m_mode == 32) {
            calc::RecalcCategoryCosts(filterId());
            ref();
        }
    } else if (key == QLatin1String("keyVich"))
        Выходы();
    else if (key == QLatin1String("keyVvesti")) {
        if (m_mode == 11 || m_mode == 28)
            DocumentActions();
    } else if (key == QLatin1String("keyUp"))
        MoveRow(0);
    else if (key == QLatin1String("keyDown"))
        MoveRow(1);
    else if (key == QLatin1String("keyImp"))
        importRows();
    else if (key == QLatin1String("keyExp"))
        core::ShowStatusText(core::UnavailableCommandText);
    else if (key == QLatin1String("PrintV1"))
        printFromButton(false);
    else if (key == QLatin1String("PrintV"))
        printFromButton(true);
    else
        emit commandRun(key);
}

void frmSprav::copyAll() {
    switch (m_mode) {
    case 57:
        // A product typed but not chosen from the list counts as chosen.
        if (m_filter->currentIndex() < 0) {
            // Only an exact text match counts; otherwise the source product stays unchosen.
            const int typed = m_filter->findText(m_filter->currentText(), Qt::MatchExactly);
            if (typed >= 0)
                m_filter->setCurrentIndex(typed);
        }
        m_copySourceProductId = filterId();
        CopySeasonalLosses();
        return;
    case 8:
        CopyNorms(filterId());
        return;
    case 5:
        // Of the copies, only outputs refresh the list afterwards.
        CopyOutputs();
        ref();
        return;
    case 15:
        CopyReplacements();
        return;
    default:
        CopyPlanDayOrRecipe();
        return;
    }
}

// The product or nested dish of the chosen recipe line of a dish, in its own card window.
void frmSprav::openIngredient() {
    const int row = selectedRow(m_detail);
    // The id sits two columns before the last. The global kind, set by UpdateOpenCommand, decides
    // whether the card or the product window opens.
    const std::int64_t id = row >= 0 ? keyOf(m_detail, row, 2) : 0;
    const int kind = core::globals().OpenTargetKind;
    if (id <= 0 || (kind != OpenDish && kind != OpenProduct))
        return;
    if (kind == OpenDish)
        openCardWindow(id, 0, 0);
    else
        openProductWindow(id, 0);
    // Afterwards the detail list is refilled for the selected master row.
    if (selectedRow(m_master) >= 0)
        FillDetailList(selectedRow(m_master));
}

void frmSprav::recalcAndReselect() {
    // The dish is the selected master record or, with no selection, the last ParentId. It is kept
    // so it can be found again after sper refreshes the list.
    const std::int64_t dish =
        selectedRow(m_master) >= 0 ? keyOf(m_master, selectedRow(m_master)) : m_next.ParentId;
    m_next.ParentId = dish;
    sper();
    const int row = reselectRow(m_master, dish);
    // Only the recipes of mode 4 refill their lines after the recalculation.
    if (row >= 0 && m_mode == 4)
        FillDetailList(row);
}

void frmSprav::importRows() {
    core::Globals& g = core::globals();
    // The import reads the window mode from the globals; mode 19 also passes the chosen store.
    g.WindowMode = m_mode;
    if (m_mode == 2) {
        RunNamed(commands::ImportTechCardsXml());
    } else {
        if (m_mode == 19)
            g.ImportStoreId = filterId();
        RunNamed(commands::ImportReferenceRows());
    }
    // After the import, the window is activated again and the list is refreshed.
    Form_Activate();
    ref();
}

void frmSprav::printFromButton(bool menuButton) {
    // SetIds fills the global RecordId; a negative value means the book is empty.
    SetIds();
    core::Globals& g = core::globals();
    g.WindowMode = m_mode;
    if (g.RecordId < 0) {
        prompt::warning(EmptyBookText());
        return;
    }
    if (menuButton) {
        // The menu button prints nothing when RecordId is 0.
        if (g.RecordId == 0)
            return;
        if (m_mode == 2 || m_mode == 4)
            RunPrint(core::prints::TechCardsSecondForm, printInput().toArgs());
        else
            bPrint_Click();
        return;
    }
    switch (m_mode) {
    case 11:
        if (!AskYes(QStringLiteral("Печатать меню в Excel?")))
            return;
        // Day menus print only after a Yes and only when the menu has lines.
        if (core::CountRows(QStringLiteral("SELECT id FROM day_menu_point WHERE id_day_menu=?"),
                            {db::Value(static_cast<long long>(g.RecordId))}) == 0)
            prompt::warning(QStringLiteral("Сначала заполните меню на день!"));
        else
            RunPrint(core::prints::DayMenu,
                     {{QStringLiteral("DayMenuId"), static_cast<qlonglong>(g.RecordId)}});
        return;
    case 14:
    case 15:
        // Vitamin contents and replacements need detail lines to print.
        if (m_detail->rowCount() == 0)
            prompt::warning(QStringLiteral("У выбранного продукта нет данных. Печать невозможна."));
        else
            bPrint_Click();
        return;
    default:
        bPrint_Click();
        return;
    }
}

void frmSprav::Toolbar1_ButtonMenuClick(QAction* item) {
    if (!item)
        return;
    core::WriteLog(QStringLiteral("Кнопка тулбара ") + item->text() + QStringLiteral(" (") +
                   windowTitle() + QStringLiteral(")"));
    const QString key = item->objectName();
    core::Globals& g = core::globals();
    g.WindowMode = m_mode;
    if (key == QLatin1String("HimSostav")) {
        RunPrint(core::prints::DishComposition, printInput().toArgs());
    } else if (key == QLatin1String("keyCard")) {
        bPrint_Click();
    } else if (key == QLatin1String("keyCalc")) {
        const prompt::Answer answer = prompt::question(
            QStringLiteral("Печатать Калькуляционную карточку в Excel? \"Да\" - на 100 г, \"Нет\" "
                           "- по выходам категорий довольствующихся, \"Отмена\" - не печатать."),
            prompt::Buttons::YesNoCancel);
        if (answer == prompt::Answer::Cancel)
            return;
        // The chosen card goes to the print, or 0 when nothing is selected in the master list. Yes
        // prints per 100 g and No prints by outputs.
        g.RecordId = selectedRow(m_master) >= 0 ? keyOf(m_master, selectedRow(m_master)) : 0;
        RunPrint(answer == prompt::Answer::Yes ? core::prints::CalcCardPer100g
                                               : core::prints::CalcCardByOutputs,
                 {{QStringLiteral("CardId"), static_cast<qlonglong>(g.RecordId)}});
    }
}

reports::ReferencePrintInput frmSprav::printInput() const {
    reports::ReferencePrintInput input;
    input.mode = m_mode;
    input.master = Snapshot(m_master);
    input.detail = Snapshot(m_detail);
    // The filter fields are set only when an item is chosen, and each date only when its widget
    // exists.
    if (m_filter && m_filter->currentIndex() >= 0) {
        input.filterIndex = m_filter->currentIndex();
        input.filterText = m_filter->itemText(input.filterIndex);
        input.filterId = filterId();
    }
    if (m_start)
        input.periodStart = m_start->date();
    if (m_end)
        input.periodEnd = m_end->date();
    return input;
}

void frmSprav::bPrint_Click() {
    emit commandRun(QStringLiteral("bPrint_Click"));
    // The mode is published before the print reads it.
    core::globals().WindowMode = m_mode;
    RunPrint(core::prints::ReferenceBook, printInput().toArgs());
}

} // namespace refbooks
