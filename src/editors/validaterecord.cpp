// The frame of ValidateRecord and its first set of blocks: the organisation's INN, a batch's
// dates, a menu type within its season, a stock line's quantity, a norm's meal, a
// vitamin's short name, a food norm's product and a vitamin-journal total.
#include "validaterecord.h"

#include "editorvalues.h"
#include "stockavailability.h"

#include "vb/clock.h"
#include "vb/vb.h"

#include <functional>

namespace editors {

namespace {

// The length is taken from the untrimmed text. Blank text passes, and ten or more characters pass
// without any digit check.
Step organisationInn(SaveRun& run) {
    const int inn = run.state.FieldIndexByCaption(QStringLiteral("ИНН"));
    const QString text = run.fields.text(inn);
    if (!text.trimmed().isEmpty() && text.size() < 10)
        return run.refuse(QStringLiteral("Введите 10 цифр в поле \"ИНН\"."), inn);
    return Step::Next;
}

// The delivery date a batch's production date may not pass.
QDate deliveryDate(SaveRun& run) {
    // A receipt with no row or an invalid date falls back to today.
    const QDate today = vb::Clock::today();
    const auto receiptDate = [&](const QString& sql, std::int64_t id) {
        const auto row = run.db.queryFirst(sql, {IdValue(id)});
        const QDate d = row ? row->at(0).toDate() : QDate();
        return row && d.isValid() ? d : today;
    };
    // A receipt line (mode 24) is compared with its receipt document's date.
    if (run.mode() == 24)
        return receiptDate(QStringLiteral("SELECT rdate FROM receipt WHERE id=?"),
                           run.request.DocumentId);
    const std::int64_t id = run.request.RecordId;
    const auto batch =
        id != 0 ? run.db.queryFirst(QStringLiteral("SELECT status,rddate FROM storage WHERE id=?"),
                                    {IdValue(id)})
                : std::nullopt;
    // A status of -1 marks an opening balance.
    const bool openingBalance = batch && batch->at(0).toInt64() == -1;
    // An opening balance or a copy takes the delivery date from the form. Any other batch takes
    // the date of the receipt of the stored batch (id 0 for a new row).
    if (openingBalance || run.request.CopyFlag != 0) {
        if (const auto picker = run.state.FieldWithCaption(QStringLiteral("Дата поставки")))
            return run.fields.moment(*picker).date();
        // Without the delivery field the batch's own date stands for it.
        const QDate own = batch ? batch->at(1).toDate() : QDate();
        return own.isValid() ? own : today;
    }
    return receiptDate(QStringLiteral("SELECT r.rdate FROM receipt AS r,storage AS s "
                                      "WHERE s.id_receipt=r.id AND s.id=?"),
                       id);
}

Step batchDates(SaveRun& run) {
    const int made = run.state.FieldIndexByCaption(QStringLiteral("Дата выработки"));
    const int sellBy = run.state.FieldIndexByCaption(QStringLiteral("Реализовать до"));
    const QDate madeOn = run.fields.moment(made).date();
    // Production after the sell-by date is checked first. Both refusals put the focus on the
    // production field.
    if (madeOn > run.fields.moment(sellBy).date())
        return run.refuse(QStringLiteral("Дата выработки не может быть больше даты реализации. "
                                         "Измените введенное значение."),
                          made);
    const QDate delivered = deliveryDate(run);
    if (madeOn > delivered)
        return run.refuse(QStringLiteral("Дата выработки не может быть больше даты поставки ") +
                              vb::ShortDate(delivered) +
                              QStringLiteral(". Измените введенное значение."),
                          made);
    return Step::Next;
}

Step menuTypeInSeason(SaveRun& run) {
    const auto season = run.fields.chosenId(1);
    // Only a new row or a copy is checked, so an edit that renames a menu type is not compared.
    if (!season || !run.isNewOrCopy())
        return Step::Next;
    const QString name = run.fields.text(0);
    // The name is compared trimmed, but the message quotes it as typed.
    const long long found =
        run.db
            .scalar(QStringLiteral("SELECT count(*) FROM type_menu WHERE sezon=? AND tname=?"),
                    {IdValue(*season), db::Value(name.trimmed())})
            .toInt64();
    if (found == 0)
        return Step::Next;
    return run.refuse(QStringLiteral("Тип меню с наименованием ") + Quoted(name) +
                          QStringLiteral(" для сезона ") + Quoted(run.fields.text(1)) +
                          QStringLiteral(" уже добавлен в справочник."),
                      0);
}

Step quantityNotZero(SaveRun& run) {
    const int quantity = run.state.FieldIndexByCaption(QStringLiteral("Количество"));
    if (NumericValue(run.fields.text(quantity)) == 0)
        return run.refuse(QStringLiteral("Введите количество отличное от нуля."), quantity);
    return Step::Next;
}

Step normMeal(SaveRun& run) {
    const auto meal = run.fields.chosenId(0);
    // Only a new row or a copy is checked, against the norm group given by the request's
    // DocumentId.
    if (!meal || !run.isNewOrCopy())
        return Step::Next;
    const db::Value norm = IdValue(run.request.DocumentId);
    if (run.db
            .scalar(QStringLiteral("SELECT count(*) FROM norms_point WHERE id_eating=? AND "
                                   "id_norms=?"),
                    {IdValue(*meal), norm})
            .toInt64() == 0)
        return Step::Next;
    const QString group =
        run.db.scalar(QStringLiteral("SELECT gname FROM norms WHERE id=?"), {norm}).toString();
    return run.refuse(QStringLiteral("Норма на прием пищи ") + Quoted(run.fields.text(0)) +
                          QStringLiteral(" уже добавлена в группу ") + Quoted(group) +
                          QLatin1Char('.'),
                      0);
}

Step vitaminShortName(SaveRun& run) {
    const int field = run.state.FieldIndexByCaption(QStringLiteral("Краткое наименование"));
    QString name = run.fields.text(field);
    // The dots are replaced in the field itself, so the row is later written with underscores and
    // the save goes on.
    if (!name.contains(QLatin1Char('.')))
        return Step::Next;
    prompt::information(QStringLiteral("В кратком наименовании витамина обнаружены недопустимые "
                                       "символы. Программа автоматически заменит их на символ "
                                       "\"_\"."));
    run.fields.setText(field, name.replace(QLatin1Char('.'), QLatin1Char('_')));
    return Step::Next;
}

// A product has one food norm per type of eaters, whatever its group. The message names
// the group of the row that conflicts.
Step normProduct(SaveRun& run) {
    const auto product = run.fields.chosenId(3);
    const auto eaters = run.fields.chosenId(0);
    if (!product || !eaters)
        return Step::Next;
    // The edited row is left out, and the earliest conflicting norm (lowest id) names the group.
    const auto other = run.db.queryFirst(
        QStringLiteral("SELECT gname FROM norms WHERE id_product=? AND id_type_eating=? AND id<>? "
                       "ORDER BY id LIMIT 1"),
        {IdValue(*product), IdValue(*eaters), IdValue(run.otherRowsId())});
    if (!other)
        return Step::Next;
    QString text = QStringLiteral("Продукт ") + Quoted(run.fields.text(3)) +
                   QStringLiteral(" уже добавлен в нормы в группу ") +
                   Quoted(other->at(0).toString());
    // The type of eaters is named only when a stored row is edited.
    if (run.isEdited())
        text += QStringLiteral(" для типа довольствующихся ") + Quoted(run.fields.text(0));
    return run.refuse(text + QLatin1Char('.'), 3);
}

Step vitaminJournalTotal(SaveRun& run) {
    // Field 5 becomes field 3 times field 4 rounded to three places. For example, 2.5 × 1.2 gives
    // 3.
    const double total =
        vb::Round(NumericValue(run.fields.text(3)) * NumericValue(run.fields.text(4)), 3);
    run.fields.setText(5, vb::NumberToText(total));
    return Step::Next;
}

// Runs a block; a block that fails on the database is passed over.
template <class Block> Step guarded(Block&& block) {
    try {
        return block();
    } catch (const std::exception&) {
        return Step::Next;
    }
}

} // namespace

Step ValidateRecord(SaveRun& run) {
    const int m = run.mode();
    const bool stockLine = m == 19 || m == 22 || m == 24 || m == 25 || m == 28;
    // Blocks run in listed order. ValidateSecondSet always comes last among them.
    const std::pair<bool, std::function<Step()>> blocks[] = {
        {m == 34, [&] { return organisationInn(run); }},
        {m == 19 || m == 24, [&] { return batchDates(run); }},
        {m == 35, [&] { return menuTypeInSeason(run); }},
        {stockLine, [&] { return quantityNotZero(run); }},
        {m == 67, [&] { return normMeal(run); }},
        {m == 13, [&] { return vitaminShortName(run); }},
        {m == 8, [&] { return normProduct(run); }},
        {m == 16, [&] { return vitaminJournalTotal(run); }},
        {true, [&] { return ValidateSecondSet(run); }},
    };
    // The first block that returns anything but Next ends the validation with that step.
    for (const auto& [applies, block] : blocks)
        if (applies)
            if (const Step step = guarded(block); step != Step::Next)
                return step;
    // The window of technological cards edits dishes.
    if (run.windowMode() == 32)
        run.state.EditorMode = 2;
    // Only a write-off line runs the stock check from here, after every block has passed.
    if (run.mode() == 25)
        return CheckStockAvailability(run);
    return Step::Next;
}

} // namespace editors
