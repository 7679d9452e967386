/*
 * Opens the row that a save run will write and applies per-mode checks before it is stored.
 * run.row becomes a fresh row (new or copy) or the existing row, for the table of the mode that
 * rowTableMode picks. A fresh row is first linked to its document or day menu. Each check returns
 * Step::Next to let the run continue or Step::Stop to halt it. Duplicate checks pass
 * run.otherRowsId() so that the row being edited does not count as its own duplicate. Storing the
 * row is left to the steps that follow.
 */
#include "rowopening.h"

#include "editorvalues.h"
#include "layoutcontext.h"

#include "planmenu/plandishes.h"
#include "vb/vb.h"

namespace editors {

namespace {

// Sets the link column of a fresh line from the request's document id, chosen by mode. Modes not
// listed get no link.
void linkNewRow(SaveRun& run) {
    PendingRow& row = run.row;
    const db::Value document = IdValue(run.request.DocumentId);
    switch (run.mode()) {
    case 19:
    case 24:
        // A mode 24 line without a document sets nothing.
        if (run.request.DocumentId != 0)
            row.set(QStringLiteral("id_receipt"), document);
        else if (run.mode() == 19)
            // A batch without a receipt is an opening balance.
            row.set(QStringLiteral("status"), db::Value::fromBool(true));
        break;
    case 67:
        row.set(QStringLiteral("id_norms"), document);
        break;
    case 22:
        row.set(QStringLiteral("id_expence_docum"), document);
        break;
    case 28:
        row.set(QStringLiteral("id_orders"), document);
        break;
    case 25:
        row.set(QStringLiteral("id_spisanie"), document);
        break;
    case 35:
        // A fresh mode 35 row is marked as applying to all days.
        row.set(QStringLiteral("alldays"), db::Value::fromBool(true));
        break;
    case 11:
        // The day menu id is used when it is nonzero; otherwise the document id stands in.
        row.set(
            QStringLiteral("id_day_menu"),
            IdValue(run.request.DayMenuId != 0 ? run.request.DayMenuId : run.request.DocumentId));
        break;
    default:
        break;
    }
}

// A card number may repeat within one recipe collection (field 6) only when the user confirms with
// Yes. No puts the focus on the number field and stops the save. The number is trimmed before the
// comparison.
Step cardNumber(SaveRun& run) {
    const QString number = run.fields.text(2).trimmed();
    if (!run.exists(QStringLiteral("SELECT id FROM card_recipes WHERE id_receptur=? AND id<>? AND "
                                   "number=?"),
                    {IdValue(run.chosen(6)), IdValue(run.otherRowsId()), db::Value(number)}))
        return Step::Next;
    if (prompt::question(
            QStringLiteral("Технологическая карта с номером ") + Quoted(number) +
                QStringLiteral(" из сборника рецептур ") + Quoted(run.fields.entryText(6)) +
                QStringLiteral(" уже добавлена. Продолжить сохранение?"),
            prompt::Buttons::YesNo, std::nullopt, prompt::Icon::None) == prompt::Answer::Yes)
        return Step::Next;
    run.fields.focus(2);
    return Step::Stop;
}

// A receipt or order holds one product twice only with another unit, price or storage.
Step batchOfDocument(SaveRun& run) {
    const bool receipt = run.mode() == 24;
    // The storage list is field 11 in a receipt and field 5 in an order.
    const int storage = receipt ? 11 : 5;
    const QString price = run.fields.text(3);
    // The price is read by vb::CDbl, falling back to NumericValue when that fails. The message
    // shows the price as typed.
    const double cost = vb::CDbl(price).value_or(NumericValue(price));
    const QString sql = receipt ? QStringLiteral("SELECT id FROM storage WHERE id_receipt=?")
                                : QStringLiteral("SELECT id FROM order_point WHERE id_orders=?");
    // A line counts as a duplicate only when product, unit, cost and storage all match within the
    // same document.
    if (!run.exists(sql + QStringLiteral(" AND id<>? AND id_product=? AND id_ed_izmer=? AND cost=? "
                                         "AND idss=?"),
                    {IdValue(run.request.DocumentId), IdValue(run.otherRowsId()),
                     IdValue(run.chosen(0)), IdValue(run.chosen(1)), db::Value(cost),
                     IdValue(run.chosen(storage))}))
        return Step::Next;
    return run.refuse(QStringLiteral("Продукт ") + Quoted(run.fields.entryText(0)) +
                          QStringLiteral(" в единицах измерения ") + Quoted(run.fields.text(1)) +
                          QStringLiteral(" с ценой за единицу измерения ") + price +
                          QLatin1Char(' ') + MainCurrency() +
                          QStringLiteral(" уже добавлен на склад ") +
                          Quoted(run.fields.text(storage)) + QStringLiteral(" в текущем ") +
                          (receipt ? QStringLiteral("приходе") : QStringLiteral("заказе")) +
                          QStringLiteral(". Измените введенное значение."),
                      0);
}

Step batchOfWriteOff(SaveRun& run) {
    // A write-off holds each storage batch (field 0) once.
    if (!run.exists(
            QStringLiteral("SELECT id FROM spisanie_point WHERE id_spisanie=? AND id<>? AND "
                           "id_storage=?"),
            {IdValue(run.request.DocumentId), IdValue(run.otherRowsId()), IdValue(run.chosen(0))}))
        return Step::Next;
    return run.refuse(QStringLiteral("Продукт ") + Quoted(run.fields.entryText(0)) +
                          QStringLiteral(" уже добавлен в текущем списании. Измените введенное "
                                         "значение."),
                      0);
}

Step batchOfExpense(SaveRun& run) {
    // The same batch may appear again in an expense only for a different eater type (field 3).
    if (!run.exists(QStringLiteral("SELECT id FROM expense WHERE id_expence_docum=? AND id<>? AND "
                                   "id_storage=? AND id_type_eating=?"),
                    {IdValue(run.request.DocumentId), IdValue(run.otherRowsId()),
                     IdValue(run.chosen(0)), IdValue(run.chosen(3))}))
        return Step::Next;
    return run.refuse(QStringLiteral("Продукт ") + Quoted(run.fields.entryText(0)) +
                          QStringLiteral(" для типа довольствующихся ") +
                          Quoted(run.fields.entryText(3)) +
                          QStringLiteral(" уже добавлен в текущем расходе. Измените введенное "
                                         "значение."),
                      0);
}

// The currency marked as the main one is the only one.
Step mainCurrency(SaveRun& run) {
    if (run.fields.checkValue(2) != 1)
        return Step::Next;
    // With CopyFlag -1 nothing is kept, so every stored currency loses the mark. Otherwise the
    // edited record keeps it. The update runs before the pending row is stored.
    const std::int64_t keep = run.request.CopyFlag == -1 ? 0 : run.request.RecordId;
    run.db.execute(QStringLiteral("UPDATE valuta SET status=0 WHERE IDVAL<>?"), {IdValue(keep)});
    return Step::Next;
}

Step dishOfPlanDay(SaveRun& run) {
    const std::int64_t dish = run.chosen(3);
    // The edited line's id is passed only when editing (CopyFlag 0); a new or copied line passes
    // 0. A false answer puts the focus on field 2 and stops the save.
    const std::int64_t edited = run.request.CopyFlag == 0 ? run.request.RecordId : 0;
    if (!planmenu::AddDishToDay(run.chosen(1), dish, run.chosen(2), run.state.MenuTypeStatus,
                                edited)) {
        run.fields.focus(2);
        return Step::Stop;
    }
    // The menu type comes from field 0 when it has a choice, otherwise from the request's preset
    // item.
    const std::int64_t menuType = run.fields.chosenId(0).value_or(run.request.PresetItemId);
    const QString name = Quoted(run.fields.text(3));
    // A missing output for any eater type of the menu type, or a missing recipe, only warns; the
    // save goes on.
    if (!run.exists(
            QStringLiteral("SELECT id FROM output WHERE id_card_recipe=? AND id_type_eating "
                           "IN (SELECT id FROM type_eating WHERE id_type_menu=?)"),
            {IdValue(dish), IdValue(menuType)}))
        prompt::information(QStringLiteral("На блюдо ") + name +
                            QStringLiteral(" не введены выходы по типам довольствующихся. "
                                           "Необходимо ввести выходы для корректной работы "
                                           "программы."));
    if (!run.exists(QStringLiteral("SELECT id FROM recipes WHERE id_card_recipes=?"),
                    {IdValue(dish)}))
        prompt::information(QStringLiteral("На блюдо ") + name +
                            QStringLiteral(" не введена рецептура. Необходимо ввести ингредиенты "
                                           "для корректной работы программы."));
    return Step::Next;
}

// A day menu takes only a dish with an output for the line's type of eaters and a recipe.
Step dishOfDayMenu(SaveRun& run) {
    // Unlike the plan day, a day menu needs an output for the exact eater type of field 2 and
    // refuses the dish without one.
    const db::Value dish = IdValue(run.chosen(1));
    const QString notAdded =
        QStringLiteral("Блюдо не добавлено. На блюдо ") + Quoted(run.fields.text(1));
    if (!run.exists(QStringLiteral("SELECT id FROM output WHERE id_card_recipe=? AND "
                                   "id_type_eating=?"),
                    {dish, IdValue(run.chosen(2))}))
        return run.refuse(notAdded + QStringLiteral(" не введены выходы по типам "
                                                    "довольствующихся. Необходимо ввести выходы "
                                                    "для корректной работы программы."),
                          1);
    if (!run.exists(QStringLiteral("SELECT id FROM recipes WHERE id_card_recipes=?"), {dish}))
        return run.refuse(notAdded + QStringLiteral(" не введена рецептура. Необходимо ввести "
                                                    "ингредиенты для корректной работы "
                                                    "программы."),
                          1);
    return Step::Next;
}

} // namespace

Step OpenRow(SaveRun& run) {
    // The count is reset on each run, so it holds only what this save adds.
    run.autoAddedCount = 0;
    const int tableMode = SaveRun::rowTableMode(run.mode());
    const QString table = SaveRun::tableOf(tableMode);
    const QString key = SaveRun::keyOf(tableMode);
    if (run.isNewOrCopy()) {
        run.row = PendingRow::fresh(run.db, table, key);
        linkNewRow(run);
    } else {
        run.row = PendingRow::existing(run.db, table, key, run.request.RecordId);
    }
    // The check or side effect runs after the row is opened. Modes not listed go straight on.
    switch (run.mode()) {
    case 2:
        return cardNumber(run);
    case 24:
    case 28:
        return batchOfDocument(run);
    case 25:
        return batchOfWriteOff(run);
    case 42:
        return mainCurrency(run);
    case 22:
        return batchOfExpense(run);
    case 6:
        return dishOfPlanDay(run);
    case 11:
        return dishOfDayMenu(run);
    default:
        return Step::Next;
    }
}

} // namespace editors
