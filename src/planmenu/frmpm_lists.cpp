// The list view of the plan-menu window: planned days, the dishes of a day, their keys and
// commands, and the commands on dishes shared by both views.
#include "frmpm.h"

#include "editlock.h"
#include "plandays.h"

#include "core/dbhelpers.h"
#include "core/dispatcher.h"
#include "core/filllist.h"
#include "core/frminput.h"
#include "core/globals.h"
#include "core/listdialogstate.h"
#include "core/listview.h"
#include "core/listviewhelpers.h"
#include "core/mainmenuitems.h"
#include "core/progressbar.h"
#include "core/requirereference.h"
#include "core/statustext.h"
#include "core/unexpectederror.h"
#include "core/windowregistry.h"
#include "prompt/prompt.h"
#include "settings/appsettings.h"
#include "vb/vb.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QItemSelectionModel>
#include <QPointer>
#include <QPushButton>
#include <QTabBar>
#include <QTableWidget>

namespace planmenu {

namespace {

void unloadEditors(const QWidget* self) {
    for (QWidget* w : core::LoadedWindows()) {
        const QString name = core::WindowClassName(w);
        if (w != self && (name == QLatin1String("frmSD1") || name == QLatin1String("frmPFSch")))
            core::UnloadWindow(w);
    }
}

} // namespace

std::int64_t frmPM::selectedDayId() const {
    const int row = Спр->currentRow();
    return row < 0 ? 0 : Спр->text(row, 2).toLongLong();
}

std::int64_t frmPM::selectedDishKey(int fromLast) const {
    const int row = Спр2->currentRow();
    const int column = static_cast<int>(m_dishColumns.size()) - 1 - fromLast;
    return row < 0 ? 0 : static_cast<std::int64_t>(vb::Val(Спр2->text(row, column)));
}

void frmPM::fillDayList() {
    const PlanList days = PlanDaysList(*core::CurrentDatabase(), chosenMenu());
    core::ListModel* model = Спр->listModel();
    model->clearRows();
    for (const QStringList& row : days.rows)
        model->appendRow(QString(), row);
    if (m_daySortColumn > 1)
        core::PrepareListSort(Спр, m_daySortColumn, m_daySortDescending,
                              days.columns[static_cast<std::size_t>(m_daySortColumn - 1)].sortKind,
                              0);
}

void frmPM::ref() {
    fillDayList();
    const bool hasDays = Спр->rowCount() > 0;
    if (!hasDays) {
        TS->setVisible(false);
        Frame1->setVisible(false);
    }
    Form_Resize();
    if (hasDays)
        Спр->selectRow(0);
    if (!hasDays) {
        Спр2->listModel()->clearRows();
        Справ->listModel()->clearRows();
        return;
    }
    RefillDayDishes();
}

void frmPM::showDishes(const PlanList& list) {
    m_dishColumns = list.columns;
    std::vector<core::ListColumn> headers;
    for (const PlanListColumn& column : list.columns)
        headers.push_back({column.caption, 0});
    core::SetListColumns(Спр2, headers);
    core::ListModel* model = Спр2->listModel();
    const bool keyed = list.columns.back().caption == QLatin1String("p.id");
    for (const QStringList& row : list.rows)
        model->appendRow(keyed ? QStringLiteral("R") + row.back() : QString(), row);
    for (std::size_t c = 0; c < list.columns.size(); ++c)
        Спр2->setColumnHidden(static_cast<int>(c),
                              list.columns[c].divisor == 0 && list.columns[c].minWidth == 0);
}

void frmPM::markDay(std::int64_t dayId) {
    core::ListModel* model = Спр->listModel();
    for (int r = 0; r < model->rowCount(); ++r) {
        const bool day = model->text(r, 2).toLongLong() == dayId;
        model->setColour(r, 1, day ? QColor(Qt::red) : QColor(Qt::black));
        model->setBold(r, 1, day);
    }
}

void frmPM::RefillDayDishes() {
    db::Database& database = *core::CurrentDatabase();
    const bool outputs = DishListShowsOutputs(database);
    if (outputs && m_menuChooser->currentIndex() < 0)
        return;
    Спр2->listModel()->clearRows();
    if (Спр->rowCount() == 0)
        return;
    const std::int64_t day = selectedDayId();
    if (day == 0)
        return;
    if (outputs)
        core::globals().MenuTypeStatus = MenuGrouping(database, chosenMenu());
    m_dishesDay = day;
    markDay(day);
    showDishes(outputs ? DayDishesByOutputs(database, chosenMenu(), day)
                       : DayDishes(database, chosenMenu(), day));
    FillPlanSummary();
    Form_Resize();
}

void frmPM::selectDayRow(std::int64_t dayId) {
    for (int r = 0; r < Спр->rowCount(); ++r)
        if (Спр->text(r, 2).toLongLong() == dayId) {
            Спр->selectRow(r);
            RefillDayDishes();
            return;
        }
}

void frmPM::selectDishRow(std::int64_t rowId) {
    const int key = static_cast<int>(m_dishColumns.size()) - 1;
    for (int r = 0; r < Спр2->rowCount(); ++r)
        if (Спр2->text(r, key).toLongLong() == rowId) {
            Спр2->selectRow(r);
            Спр2->setFocus();
            return;
        }
}

void frmPM::UpdateRowCounters(core::ListView* list) {
    if (list->rowCount() == 0)
        return;
    QString text = QStringLiteral("Строка: %1. Всего строк: %2. ")
                       .arg(list->currentRow() + 1)
                       .arg(list->rowCount());
    if (list->selectionMode() == QAbstractItemView::ExtendedSelection ||
        list->selectionMode() == QAbstractItemView::MultiSelection)
        text += QStringLiteral("Выделено строк: %1.")
                    .arg(list->selectionModel()->selectedRows().size());
    showStatus(text);
}

void frmPM::UpdateOpenRecipeCommand() {
    core::Globals& g = core::globals();
    const bool empty = Спр2->rowCount() == 0;
    const bool hasCard = !empty && Спр2->currentRow() >= 0 && selectedDishKey(1) > 0;
    // 0: a dish with a card or no dish at all; 1: a row without a card.
    g.OpenTargetKind = empty || hasCard ? 0 : 1;
    // "keySepF" is not among the toolbar's buttons: the step finds nothing and is passed over.
    for (const char* key : {"keyFind", "keySepF"})
        if (QAction* b = button(QString::fromLatin1(key)))
            b->setEnabled(hasCard);
    core::SetMainItemEnabled(QStringLiteral("mnuDS0"), hasCard);
    core::SetMainItemEnabled(QStringLiteral("mnuOpenPM"), hasCard);
    if (QAction* find = button(QStringLiteral("keyFind")); find && (empty || hasCard))
        find->setToolTip(QStringLiteral("Открыть рецептуру"));
    core::SetMainItemVisible(QStringLiteral("mnuDS0"), empty || hasCard);
    core::SetMainItemVisible(QStringLiteral("mnuDS00"), true);
}

void frmPM::Спр_Click() {
    UpdateRowCounters(Спр);
    if (!m_activating)
        m_dayListIndex = Спр->currentRow() + 1;
    ApplyEditLock();
    BuildToolbar(false);
}

void frmPM::Спр_ItemClick(int row) {
    if (row < 0)
        return;
    RefillDayDishes();
}

void frmPM::Спр_DblClick() {
    if (refuseWhenLocked())
        return;
    if (!prompt::ask(QStringLiteral("Плановые дни редактируются в справочнике плановых дней. "
                                    "Открыть справочник?"),
                     prompt::Answer::No))
        return;
    saveMenuPosition(31);
    core::OpenWindowByMode(core::OpenRequest(core::WindowMode::PlannedDays));
    core::globals().WindowMode = 6;
}

void frmPM::Спр_ColumnClick(int column) {
    const int header = column + 1;
    if (header <= 1)
        return;
    if (header == m_daySortColumn)
        m_daySortDescending = !m_daySortDescending;
    m_daySortColumn = header;
    core::PrepareListSort(Спр, m_daySortColumn, m_daySortDescending, header == 3 ? 1 : 0, 0);
}

void frmPM::Спр2_Click() {
    UpdateRowCounters(Спр2);
    if (Спр->rowCount() > 0)
        FillPlanSummary();
    m_dishListIndex = Спр2->currentRow() + 1;
    UpdateOpenRecipeCommand();
    ApplyEditLock();
    BuildToolbar(false);
}

void frmPM::Спр2_DblClick() {
    if (refuseWhenLocked())
        return;
    if (Спр->rowCount() == 0)
        return;
    if (Спр2->rowCount() > 0)
        EditDish(Спр2);
    else
        AddDish();
}

bool frmPM::ListKeys(int key, Qt::KeyboardModifiers modifiers, bool dishList) {
    if (modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier))
        return false;
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    const bool editing =
        key == Qt::Key_Insert || key == Qt::Key_F9 || key == Qt::Key_Delete || (enter && dishList);
    if (!editing && !enter)
        return false;
    if (editing && refuseWhenLocked())
        return true;
    if (key == Qt::Key_Insert)
        AddDish();
    else if (enter && !dishList)
        Спр2->setFocus();
    else if (enter)
        EditDish(Спр2);
    else if (key == Qt::Key_F9)
        CopyDishRow();
    else if (key == Qt::Key_Delete)
        DeleteSelectedDishRows(dishList ? Спр2 : Спр);
    return true;
}

void frmPM::DeleteSelectedDishRows(core::ListView* list) {
    if (list->rowCount() == 0)
        return;
    const bool days = list == Спр;
    const int keyColumn = days ? 2 : static_cast<int>(m_dishColumns.size()) - 1;
    std::vector<int> rows;
    for (int r = 0; r < list->rowCount(); ++r)
        if (list->selectionModel()->isRowSelected(r))
            rows.push_back(r);
    const int count = static_cast<int>(rows.size());
    if (!prompt::ask(QStringLiteral("Удалить выделенн") +
                         (count < 2 ? QStringLiteral("ую строку?") : QStringLiteral("ые строки?")),
                     prompt::Answer::No)) {
        list->setFocus();
        return;
    }
    showStatus(QStringLiteral("Идет удаление строк..."));
    std::vector<std::int64_t> ids;
    for (const int r : rows)
        ids.push_back(
            static_cast<std::int64_t>(vb::Val(QStringLiteral("0") + list->text(r, keyColumn))));
    int removed = 0;
    try {
        // In the day list the selected days lose their dishes and stay.
        removed = days ? DeleteDishesOfDays(*core::CurrentDatabase(), ids)
                       : DeletePlanRows(*core::CurrentDatabase(), ids);
    } catch (const db::Error& error) {
        showStatus(QStringLiteral("Строка не удалена."));
        prompt::plain(QStringLiteral("Произошла непредвиденная ошибка: ") +
                      QString::number(error.number()) + QStringLiteral(" ") + error.description() +
                      QStringLiteral(" Строка не удалена."));
        list->setFocus();
        return;
    }
    list->setFocus();
    if (!rows.empty()) {
        RefillDayDishes();
        int position = days ? 0 : rows.front() + 1;
        if (Спр2->rowCount() < position)
            position = Спр2->rowCount();
        if (position > 0)
            Спр2->selectRow(position - 1);
    }
    showStatus(QStringLiteral("Удалено строк: ") + QString::number(removed));
}

void frmPM::DeleteWholePlanMenu() {
    core::Globals& g = core::globals();
    g.PlanMenuTypeId = chosenMenu();
    db::Database& database = *core::CurrentDatabase();
    if (PlanMenuDishCount(database, g.PlanMenuTypeId) <= 0) {
        prompt::warning(QStringLiteral("Невозможно выполнить операцию. Нет данных в выбранном "
                                       "план-меню."));
        return;
    }
    if (prompt::question(QStringLiteral("Удалить план-меню \"") + m_menuChooser->currentText() +
                             QStringLiteral("\" полностью? Внимание: отменить удаление будет "
                                            "невозможно, все данные придется вводить заново. "
                                            "Продолжить?"),
                         prompt::Buttons::OkCancel, std::nullopt,
                         prompt::Icon::Question) != prompt::Answer::Ok)
        return;
    showStatus(QStringLiteral("Идет удаление плана-меню..."));
    try {
        const core::ProgressShown progress;
        DeletePlanMenuDishes(database, g.PlanMenuTypeId, [](int done, int total) {
            core::SetProgressRange(0, total);
            core::SetProgressValue(done);
        });
    } catch (const db::Error& error) {
        core::ReportUnexpectedError(QStringLiteral("DeleteWholePlanMenu"), error);
    }
    if (m_tabletView)
        FillTablet(false, false);
    else
        ref();
}

void frmPM::MovePlanRow(bool down) {
    if (!Спр2->hasFocus() && QApplication::focusWidget() != Спр2)
        return;
    const int position = Спр2->currentRow() + 1;
    if (position == 0 || Спр2->selectionModel()->selectedRows().isEmpty()) {
        prompt::warning(QStringLiteral("Не выделена строка. Сначала выделите строку, которую "
                                       "нужно переместить."));
        return;
    }
    if ((!down && position == 1) || (down && position == Спр2->rowCount()))
        return;
    const int key = static_cast<int>(m_dishColumns.size()) - 1;
    const int other = down ? position + 1 : position - 1;
    SwapPlanRows(*core::CurrentDatabase(), Спр2->text(position - 1, key).toLongLong(),
                 Спр2->text(other - 1, key).toLongLong());
    RefillDayDishes();
    Спр2->setFocus();
    Спр2->selectRow(other - 1);
}

void frmPM::CopyDayTo() {
    const std::int64_t source = selectedDayId();
    db::Database& database = *core::CurrentDatabase();
    if (!database.queryFirst(QStringLiteral("SELECT id FROM plan_menu WHERE id_day=?"),
                             {db::Value(source)})) {
        prompt::warning(QStringLiteral("На выбранный день нет данных. Копирование невозможно."));
        return;
    }
    const std::int64_t current = chosenMenu();
    const int status = MenuGrouping(database, current);
    core::ListDialogState& st = core::listState();
    core::Globals& g = core::globals();
    // The plan-menu: those grouped alike, the current one included.
    st.ChosenId = -1;
    st.PlanMenuStatus = status;
    {
        core::FrmInput dialog(6, this);
        core::FillList(dialog.Cm1, 27);
        if (dialog.Cm1->count() > 0 && !core::SelectItemData(dialog.Cm1, current))
            dialog.Cm1->setCurrentIndex(0);
        dialog.setWindowTitle(QStringLiteral("Выберите план-меню куда копировать"));
        dialog.bPrint->setText(QStringLiteral("OK"));
        g.ChangedFlag = 0;
        dialog.exec();
    }
    if (g.ChangedFlag == 0)
        return;
    if (st.ChosenId == -1) {
        prompt::warning(QStringLiteral("Не был выбран план-меню. Копирование невозможно."));
        return;
    }
    const std::int64_t targetMenu = st.ChosenId;
    // The day: any of the target's days but the source.
    st.ChosenId = -1;
    std::int64_t targetDay = -1;
    {
        core::FrmInput dialog(1, this);
        for (const db::Row& row : database.query(
                 QStringLiteral("SELECT id AS id, dname AS dname FROM days WHERE id_type_menu=? "
                                "AND id<>? ORDER BY id"),
                 {db::Value(targetMenu), db::Value(source)}))
            dialog.Cm1->addItem(row.at(1).toString(), QVariant::fromValue(row.at(0).toInt64()));
        if (dialog.Cm1->count() == 0) {
            prompt::warning(QStringLiteral("Не заполнен справочник \"Плановые дни\". Выбор "
                                           "планового дня невозможен."));
            return;
        }
        dialog.Cm1->setCurrentIndex(0);
        dialog.setWindowTitle(QStringLiteral("Выберите, в какой день копировать"));
        dialog.bPrint->setText(QStringLiteral("OK"));
        g.ChangedFlag = 0;
        dialog.exec();
        if (g.ChangedFlag == 0)
            return;
        targetDay = st.ChosenId;
    }
    if (targetDay == -1) {
        prompt::warning(QStringLiteral("Не был выбран плановый день. Копирование невозможно."));
        return;
    }
    CopyPlanDay(database, source, targetDay, status == 2);
    if (core::SelectItemData(m_menuChooser, targetMenu))
        Cm1_Click(0);
    ref();
    selectDayRow(targetDay);
}

void frmPM::FindDishInReference() {
    if (core::globals().OpenTargetKind == 1)
        return;
    std::int64_t card = 0;
    if (m_tabletView) {
        ReadSelectedCell();
        card = m_sel.cardId;
    } else {
        card = selectedDishKey(1);
    }
    if (card <= 0)
        return;
    const std::int64_t category =
        core::LookupValue(QStringLiteral("SELECT id_type_meal AS t FROM card_recipes WHERE id=?"),
                          QStringLiteral("t"), {db::Value(card)})
            .toInt64();
    core::OpenRequest request(core::WindowMode::Dishes);
    request.RefreshOnActivate = -1;
    request.FocusProductId = card;
    request.FocusProductGroupId = category;
    core::OpenWindowByMode(request);
}

void frmPM::OpenPlanRowEditor(core::OpenRequest request, core::ListView* focus) {
    if (!core::RequireReference(6))
        return;
    unloadEditors(this);
    core::Globals& g = core::globals();
    g.MenuTypeStatus = MenuGrouping(*core::CurrentDatabase(), chosenMenu());
    request.PresetItemId = chosenMenu();
    request.MenuTypeStatus = g.MenuTypeStatus;
    g.ChangedFlag = 0;
    core::ShowFreshModal(QStringLiteral("frmSD1"), request);
    if (g.ChangedFlag == -1) {
        // The window shows the plan-menu, the day and the row written.
        const auto written = core::CurrentDatabase()->queryFirst(
            QStringLiteral("SELECT d.id AS day, d.id_type_menu AS menu FROM plan_menu AS p, days "
                           "AS d WHERE p.id_day=d.id AND p.id=?"),
            {db::Value(g.RecordId)});
        if (written && written->at(1).toInt64() != chosenMenu() &&
            core::SelectItemData(m_menuChooser, written->at(1).toInt64()))
            Cm1_Click(0);
        ref();
        selectDayRow(written ? written->at(0).toInt64() : request.SecondPresetId);
        selectDishRow(g.RecordId);
    }
    focus->setFocus();
}

void frmPM::AddDish() {
    const std::int64_t menu = chosenMenu();
    if (menu != 0) {
        if (m_tabletView) {
            OpenDishPicker(true);
            return;
        }
        const std::int64_t day = selectedDayId();
        if (day != 0) {
            core::OpenRequest request(core::WindowMode::PlanMenu);
            request.SecondPresetId = day;
            request.PlanCellGroupId = -1;
            // A new dish goes by default into the meal (or category) of the selected row.
            if (Спр2->currentRow() >= 0) {
                const QString group = Спр2->text(Спр2->currentRow(), 1).trimmed();
                const bool byCategories =
                    MenuGrouping(*core::CurrentDatabase(), menu) == GroupedByCategories;
                const auto found =
                    byCategories
                        ? core::LookupValue(QStringLiteral("SELECT id AS id FROM type_meal "
                                                           "WHERE tname=?"),
                                            QStringLiteral("id"), {group})
                        : core::LookupValue(QStringLiteral("SELECT id AS id FROM eating WHERE "
                                                           "ename=?"),
                                            QStringLiteral("id"), {group});
                if (!found.toString().isEmpty())
                    request.PlanCellGroupId = found.toInt64();
            }
            OpenPlanRowEditor(request, Спр2);
            return;
        }
        if (Спр->rowCount() > 0) {
            prompt::warning(QStringLiteral("Сначала выберите плановый день, для которого "
                                           "необходимо добавить блюдо."));
            return;
        }
        if (prompt::ask(QStringLiteral("Список плановых дней пуст. Сначала заполните справочник "
                                       "\"Плановые дни\", после чего можно будет создавать и/или "
                                       "редактировать план-меню. Открыть справочник плановых "
                                       "дней?"),
                        prompt::Answer::No)) {
            saveMenuPosition(31);
            core::OpenWindowByMode(core::OpenRequest(core::WindowMode::PlannedDays));
        }
        return;
    }
    if (m_menuChooser->count() > 0)
        return;
    if (prompt::ask(QStringLiteral("Список типов меню пуст. Сначала заполните справочник "
                                   "\"Типы меню\", после чего можно будет создавать и/или "
                                   "редактировать план-меню. Открыть справочник типов меню?"),
                    prompt::Answer::No)) {
        saveMenuPosition(35);
        core::OpenWindowByMode(core::OpenRequest(core::WindowMode::MenuTypes));
    }
}

void frmPM::EditDish(core::ListView* list) {
    if (m_tabletView) {
        OpenDishPicker(false);
        return;
    }
    if (list->rowCount() == 0)
        return;
    if (Спр2->rowCount() == 0) {
        prompt::warning(QStringLiteral("Нет строк для редактирования!"));
        return;
    }
    const std::int64_t row = selectedDishKey(0);
    if (row <= 0)
        return;
    core::OpenRequest request(core::WindowMode::PlanMenu);
    request.RecordId = row;
    request.PlanCellGroupId = -1;
    OpenPlanRowEditor(request, list);
}

void frmPM::CopyDishRow() {
    if (Спр2->rowCount() == 0) {
        prompt::warning(QStringLiteral("Нет строк для копирования!"));
        return;
    }
    const std::int64_t row = selectedDishKey(0);
    if (row <= 0)
        return;
    core::OpenRequest request(core::WindowMode::PlanMenu);
    request.RecordId = row;
    request.CopyFlag = -1;
    request.SecondPresetId = selectedDayId();
    request.PlanCellGroupId = -1;
    OpenPlanRowEditor(request, Спр2);
}

void frmPM::OpenDishPicker(bool add) {
    if (refuseWhenLocked())
        return;
    if (!core::RequireReference(6))
        return;
    unloadEditors(this);
    core::Globals& g = core::globals();
    if (m_menuChooser->currentIndex() < 0) {
        g.MenuTypeStatus = 2;
        g.PlanMenuTypeId = 0;
    } else {
        g.PlanMenuTypeId = chosenMenu();
        g.MenuTypeStatus = MenuGrouping(*core::CurrentDatabase(), g.PlanMenuTypeId);
    }
    g.PlanEaterTypeId = chosenEater();
    EnsureMenuType();
    ReadSelectedCell();
    g.PlanCardId = add ? 0 : m_sel.cardId;
    g.PlanDayId = m_sel.dayId;
    g.PlanMealId = m_sel.mealId;
    g.PlanRowId = add ? 0 : m_sel.rowId;
    g.RepeatCheckOn = Check4->isChecked() ? -1 : 0;
    g.WindowMode = 6;
    g.ChangedFlag = 0;
    core::OpenRequest request(core::WindowMode::PlanMenu);
    request.PickerEaterTypeId = g.PlanEaterTypeId;
    // The picker reads the grouping from its request: an opening publishes the request's.
    request.MenuTypeStatus = g.MenuTypeStatus;
    core::ShowFreshModal(QStringLiteral("frmSD1Map"), request);
    if (g.ChangedFlag != 0)
        FillTablet(true, false);
}

} // namespace planmenu
