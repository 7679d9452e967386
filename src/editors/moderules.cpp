/*
 * Save-time rules for single modes, each working on the SaveRun of the current save.
 * CheckUnitFactor and CheckPrintChoices return Step::Next to let the save go on, or the result of
 * run.refuse to stop it with a message. OfferEaterCountCopy returns nothing and only writes to
 * quantity_eating.
 */
#include "moderules.h"

#include "editorvalues.h"

#include "vb/vb.h"

namespace editors {

Step CheckUnitFactor(SaveRun& run) {
    // The "0" prefix makes an empty field read as "0", which is refused. A field holding "2" reads
    // as "02", which is 2 and passes. The refusal points at field 1.
    if (NumericValue(QStringLiteral("0") + run.fields.text(1)) == 0)
        return run.refuse(QStringLiteral("Внимание! Введите ненулевой коэффициент пересчета!"), 1);
    return Step::Next;
}

void OfferEaterCountCopy(SaveRun& run) {
    const auto typed = vb::CDbl(run.fields.text(3).trimmed());
    // Text that CDbl cannot read gives no offer.
    if (!typed)
        return;
    const int count = vb::CInt(*typed);
    // An unchanged count asks nothing.
    if (count == run.state.InitialQuantity)
        return;
    const bool byCategory = run.state.MenuTypeStatus == 1;
    const QString question =
        QStringLiteral("Скопировать введенное Вами количество на весь день - нажмите \"Да\", ") +
        (byCategory ? QStringLiteral("на всю категорию блюд")
                    : QStringLiteral("на весь прием пищи")) +
        QStringLiteral(" - нажмите \"Нет\", не копировать - нажмите \"Отмена\"?");
    const prompt::Answer answer = prompt::question(question, prompt::Buttons::YesNoCancel,
                                                   std::nullopt, prompt::Icon::Question);
    // Cancel, or any answer other than Yes or No, copies nothing.
    if (answer != prompt::Answer::Yes && answer != prompt::Answer::No)
        return;
    const auto eaters = run.fields.chosenId(2);
    // The day menu's own id is used when the request has one; otherwise the document id is used.
    const std::int64_t dayMenu =
        run.request.DayMenuId != 0 ? run.request.DayMenuId : run.request.DocumentId;
    QString lines = QStringLiteral("SELECT id FROM day_menu_point WHERE id_day_menu=?");
    // The parameters follow the placeholders in order: quantity, eater type, day menu. No adds a
    // fourth, the category or meal chosen in field 0.
    db::Params params{IdValue(count), IdValue(eaters.value_or(0)), IdValue(dayMenu)};
    if (answer == prompt::Answer::No) {
        // A day menu by dish categories keeps a line's category in its dish.
        lines += byCategory ? QStringLiteral(" AND id_card_recipe IN (SELECT id FROM card_recipes "
                                             "WHERE id_type_meal=?)")
                            : QStringLiteral(" AND id_eating=?");
        params.push_back(IdValue(run.fields.chosenId(0).value_or(0)));
    }
    run.db.execute(QStringLiteral("UPDATE quantity_eating SET quantity=? WHERE id_type_eating=? "
                                  "AND id_day_menu_point IN (") +
                       lines + QLatin1Char(')'),
                   params);
}

Step CheckPrintChoices(SaveRun& run) {
    const EditorFields& f = run.fields;
    if (!f.ticked(1) && !f.ticked(2) && !f.ticked(3))
        return run.refuse(
            QStringLiteral("Необходимо выбрать параметр печати в разделе \"Печатать:\"!"));
    // Mode 58 keeps only the first four fields, so only mode 39 checks the "Рассчитывать:" pair.
    if (run.mode() == 39 && !f.ticked(5) && !f.ticked(6))
        return run.refuse(
            QStringLiteral("Необходимо выбрать параметр печати в разделе \"Рассчитывать:\"!"));
    return Step::Next;
}

} // namespace editors
