// Leading from the lists to other records: a recipe line's dish or product, the moves of
// meals and planned days, the recalculation of compositions, the output of a category and
// the vitamin switch.
#include "frmsprav.h"

#include "moverows.h"
#include "sqltexts.h"

#include "calc/nutrition.h"
#include "core/dbhelpers.h"
#include "core/dispatcher.h"
#include "core/filllist.h"
#include "core/globals.h"
#include "core/listview.h"
#include "core/statustext.h"
#include "core/windowregistry.h"
#include "prompt/prompt.h"

#include <QComboBox>
#include <QCoreApplication>

namespace refbooks {

void frmSprav::GoToProduct() {
    if (m_mode != 2 && m_mode != 4)
        return;
    const int row = selectedRow(m_detail);
    // The product key sits two columns before the last in mode 2 and one before the last in mode
    // 4. A missing row gives 0, so nothing opens.
    const std::int64_t product = row >= 0 ? keyOf(m_detail, row, m_mode == 2 ? 2 : 1) : 0;
    if (product <= 0)
        return;
    core::OpenRequest request(core::WindowMode::Products);
    // The request carries the product and its group, so the products window opens on that product.
    request.RefreshOnActivate = -1;
    request.FocusProductId = product;
    request.FocusProductGroupId =
        sql::QuietValue(QStringLiteral("SELECT id_product_group FROM products WHERE id=?"),
                        {sql::Id(product)})
            .toInt64();
    core::OpenWindowByMode(request);
    core::Globals& g = core::globals();
    // After the products window is asked for, the shared globals get this window's mode back and
    // the focus fields are cleared. A later activation then reads no stale product.
    g.WindowMode = m_mode;
    g.FocusProductId = 0;
    g.FocusProductGroupId = 0;
    g.RefreshOnActivate = 0;
}

void frmSprav::GoToDish() {
    if (m_mode != 2 && m_mode != 4)
        return;
    core::Globals& g = core::globals();
    if (g.OpenTargetKind == OpenNothing)
        return;
    // A product line opens in the products window instead.
    if (g.OpenTargetKind == OpenProduct) {
        GoToProduct();
        return;
    }
    std::int64_t dish = 0;
    std::int64_t category = 0;
    // With RefreshOnActivate set, the dish and category come from the globals. Otherwise they come
    // from the selected detail line, which must be of the dish kind.
    if (g.RefreshOnActivate != 0) {
        dish = g.FocusProductId;
        category = g.FocusProductGroupId;
    } else {
        const int row = selectedRow(m_detail);
        if (row < 0 || m_detail->listModel()->rowKind(m_detail->sourceRow(row)) != OpenDish)
            return;
        dish = keyOf(m_detail, row, m_mode == 2 ? 2 : 1);
        if (dish < 1)
            return;
        category = sql::QuietValue(QStringLiteral("SELECT id_type_meal FROM card_recipes "
                                                  "WHERE id=?"),
                                   {sql::Id(dish)})
                       .toInt64();
    }
    // The filter moves only when some item carries the category; otherwise it stays as it is.
    if (filterId() != category)
        for (int i = 0; i < m_filter->count(); ++i)
            if (core::ItemData(m_filter, i) == category) {
                setFilterPosition(i);
                break;
            }
    // A dish found in the master list is reselected and its detail lines refilled.
    if (const int row = reselectRow(m_master, dish); row >= 0)
        FillDetailList(row);
    m_master->setFocus();
}

void frmSprav::MoveRow(int direction) {
    if (m_mode != 7 && m_mode != 31)
        return;
    // Only a focused master list moves rows, so a toolbar click with the focus elsewhere does
    // nothing.
    if (focusWidget() != m_master)
        return;
    const int row = selectedRow(m_master);
    if (row < 0) {
        prompt::warning(QStringLiteral("Не выделена строка. Сначала выделите строку, которую "
                                       "нужно переместить."));
        return;
    }
    // Direction 0 moves up and any other value moves down. For example, row 3 moving up swaps with
    // row 2. A neighbour outside the list leaves everything as it was.
    const int neighbour = direction == 0 ? row - 1 : row + 1;
    if (neighbour < 0 || neighbour >= m_master->rowCount())
        return;
    db::Database* database = core::CurrentDatabase();
    if (!database)
        return;
    const std::int64_t a = keyOf(m_master, row);
    const std::int64_t b = keyOf(m_master, neighbour);
    if (m_mode == 7)
        SwapMeals(*database, a, b);
    else
        SwapPlanDayNames(*database, a, b);
    // Column 1 makes sortList restore query order, so the refreshed list shows the swapped order.
    m_masterSortColumn = 1;
    ref();
    m_master->setFocus();
    // The moved row now sits at the neighbour's index, so selecting that index keeps it selected.
    if (neighbour < m_master->rowCount())
        m_master->selectRow(neighbour);
}

void frmSprav::sper() {
    // The command is announced in every mode, but only modes 4 and 32 calculate.
    emit commandRun(QStringLiteral("sper"));
    if (m_mode != 4 && m_mode != 32)
        return;
    const prompt::Answer answer = prompt::question(
        QStringLiteral("Рассчитывать химический состав всех блюд? \"Да\" - все блюда, \"Нет\" - "
                       "выделенное блюдо, \"Отмена\" - не рассчитывать."),
        prompt::Buttons::YesNoCancel);
    if (answer == prompt::Answer::Cancel)
        return;
    if (answer == prompt::Answer::Yes) {
        const QStringList loops = calc::RecalcAllCardsNutrition([](int done) {
            core::ShowStatusText(QStringLiteral("Пересчитано ") + QString::number(done) +
                                 QStringLiteral(" технологических карт"));
            // Every 50th card lets the window repaint without taking user input, so no clicks
            // arrive mid-run.
            if (done % 50 == 0)
                QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        });
        // A non-empty list returned by the recalculation is shown as one warning, a line per
        // entry.
        if (!loops.isEmpty())
            prompt::warning(loops.join(QLatin1Char('\n')));
    } else {
        calc::CalcCardNutrition(selectedKey(m_master), false);
    }
    prompt::information(m_mode == 32
                            ? QStringLiteral("Расчет химического состава завершен.")
                            : QStringLiteral("Расчет химического состава завершен. Данные можно "
                                             "посмотреть в справочнике \"Технологические "
                                             "карты\"."));
    ref();
}

void frmSprav::Выходы() {
    emit commandRun(QStringLiteral("Выходы"));
    // The type of eaters of the chosen output row, or of the row after a heading row.
    int row = selectedRow(m_detail);
    // A line with an empty third column is a heading, so the line after it is used.
    if (row >= 0 && m_detail->text(row, 2).trimmed().isEmpty())
        ++row;
    if (row >= 0 && row < m_detail->rowCount()) {
        const db::Value type = sql::QuietValue(
            QStringLiteral("SELECT id FROM type_eating WHERE status=-1 AND shname=?"),
            {m_detail->text(row, 1)});
        // A short name with no matching type leaves the previous eater type in m_next.
        if (!type.isNull())
            m_next.OutputsEaterTypeId = type.toInt64();
    }
    m_next.OutputsCategoryId = filterId();
    // Any record-editor window already open is closed before the new one is shown.
    for (QWidget* w : core::LoadedWindows())
        if (core::WindowClassName(w) == QLatin1String("frmSD1"))
            core::UnloadWindow(w);
    // m_next is saved and restored, so RecordId and CopyFlag are zeroed for this editor only.
    const core::OpenWindowValues kept = m_next;
    m_next.RecordId = 0;
    m_next.CopyFlag = 0;
    // The record editor's mode 51: the output of a dish category for a type of eaters.
    showEditor(QStringLiteral("frmSD1"), static_cast<core::WindowMode>(51));
    m_next = kept;
    ref();
}

void frmSprav::ВключитьВитаминыВсе() {
    emit commandRun(QStringLiteral("ВключитьВитаминыВсе"));
    if (prompt::question(QStringLiteral("Включить в расчет все витамины?"),
                         prompt::Buttons::YesNo) != prompt::Answer::Yes)
        return;
    if (db::Database* database = core::CurrentDatabase())
        database->execute(QStringLiteral("UPDATE vitamin SET ispCard=-1"));
    ref();
}

} // namespace refbooks
