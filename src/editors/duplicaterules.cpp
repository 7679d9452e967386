/*
 * Applies a save's duplicate and consistency rules according to the editor's mode.
 * ApplyDuplicateRules picks one rule, which either lets the save go on with Step::Next or refuses
 * or stops it. Most rules ask the database for another row with the same key values, excluding the
 * edited row, and refuse with a message naming the chosen entries. The food-norm and
 * type-of-eaters rules can also ask the user and stop on the answer.
 */
#include "duplicaterules.h"

#include "recipelines.h"

namespace editors {

namespace {

Step replacement(SaveRun& run) {
    // Refused only when the product and the substitute are the same entry, with the focus moved to
    // the substitute.
    if (run.chosen(0) != run.chosen(1))
        return Step::Next;
    return run.refuse(
        QStringLiteral("Продукт и продукт-заменитель совпадают. Измените выбранные значения."), 1);
}

// Day names are compared without regard to letter case; the name is a bound value, so an
// apostrophe in it is only a letter.
Step plannedDay(SaveRun& run) {
    const QString name = run.fields.text(1);
    // The id from otherRowsId is left out of the search, so the edited day does not count as its
    // own duplicate.
    if (!run.exists(
            QStringLiteral("SELECT id FROM days WHERE id_type_menu=? AND upper(dname)=upper(?) "
                           "AND id<>?"),
            {IdValue(run.chosen(0)), db::Value(name.trimmed()), IdValue(run.otherRowsId())}))
        return Step::Next;
    return run.refuse(QStringLiteral("Для типа меню ") + Quoted(run.fields.entryText(0)) +
                          QStringLiteral(" уже добавлен день ") + Quoted(name) +
                          QStringLiteral(". Измените выбранные значения."),
                      1);
}

// A norm's row itself, and the row a copy was made from, never count.
Step foodNorm(SaveRun& run) {
    const EditorFields& f = run.fields;
    const db::Value product = IdValue(run.chosen(3));
    const db::Value eaters = IdValue(run.chosen(0));
    // self is RecordId here, whereas the other rules exclude otherRowsId.
    const db::Value self = IdValue(run.request.RecordId);
    // The same group name, product and type of eaters in another row is a hard refusal, with the
    // focus on the product.
    if (run.exists(QStringLiteral("SELECT id FROM norms WHERE gname=? AND id_product=? AND "
                                  "id_type_eating=? AND id<>?"),
                   {db::Value(f.entryText(1)), product, eaters, self}))
        return run.refuse(QStringLiteral("Нормы питания для продукта ") + Quoted(f.entryText(3)) +
                              QStringLiteral(" в группе продуктов ") + Quoted(f.entryText(1)) +
                              QStringLiteral(" для типа довольствующихся ") +
                              Quoted(f.entryText(0)) +
                              QStringLiteral(" уже указаны в другой строке справочника. Измените "
                                             "введенные значения."),
                          3);
    // The same product and type of eaters under another group only brings a warning; the message
    // names the lowest-id such group.
    const auto other = run.db.queryFirst(
        QStringLiteral("SELECT gname FROM norms WHERE id_product=? AND id_type_eating=? AND id<>? "
                       "ORDER BY id LIMIT 1"),
        {product, eaters, self});
    if (!other)
        return Step::Next;
    // No is the default answer; on No the product field gets the focus and the save stops.
    if (run.askYes(QStringLiteral("Нормы питания для продукта ") + Quoted(f.entryText(3)) +
                       QStringLiteral(" в типе довольствующихся ") + Quoted(f.entryText(0)) +
                       QStringLiteral(" уже указаны в другой строке справочника для группы "
                                      "продуктов ") +
                       Quoted(other->at(0).toString()) +
                       QStringLiteral(". Уверены, что хотите сохранить?"),
                   prompt::Icon::Warning, prompt::Answer::No))
        return Step::Next;
    run.fields.focus(3);
    return Step::Stop;
}

Step vitaminOrOutput(SaveRun& run) {
    // Mode 14 checks a product's vitamins and mode 5 a dish's outputs. Both compare the first two
    // chosen entries, and the refusal sets no focus field.
    const bool vitamin = run.mode() == 14;
    const QString sql =
        vitamin ? QStringLiteral("SELECT id FROM vitamin_quantity WHERE id_product=? AND "
                                 "id_vitamin=? AND id<>?")
                : QStringLiteral("SELECT id FROM output WHERE id_card_recipe=? AND "
                                 "id_type_eating=? AND id<>?");
    if (!run.exists(sql,
                    {IdValue(run.chosen(0)), IdValue(run.chosen(1)), IdValue(run.otherRowsId())}))
        return Step::Next;
    const QString first = run.fields.entryText(0);
    const QString second = run.fields.entryText(1);
    return run.refuse(
        vitamin ? QStringLiteral("На продукт ") + Quoted(first) +
                      QStringLiteral(" уже добавлен витамин ") + Quoted(second) + QLatin1Char('.')
                : QStringLiteral("На блюдо ") + Quoted(first) + QStringLiteral(" для типа ") +
                      Quoted(second) + QStringLiteral(" уже добавлен выход."));
}

Step nestedDish(SaveRun& run) {
    const EditorFields& f = run.fields;
    // With CopyFlag -1, comment lines are checked too. Otherwise a comment line passes, as does
    // any line with field 7 ticked or field 2 unticked.
    const bool applies = !run.state.IsCommentLine || run.request.CopyFlag == -1;
    if (!applies || f.ticked(7) || !f.ticked(2))
        return Step::Next;
    const QString text = QStringLiteral("Нельзя вложить блюдо в себя!");
    const std::int64_t dish = run.chosen(1);
    const std::int64_t nested = run.chosen(3);
    // A card nested in itself is refused with the focus on the nested card. A nonzero
    // NestedCardCount(nested, dish) is refused without moving the focus.
    if (nested == dish)
        return run.refuse(text, 3);
    if (NestedCardCount(nested, dish))
        return run.refuse(text);
    return Step::Next;
}

Step eatersOffAllowance(SaveRun& run) {
    const auto status = run.db.queryFirst(
        QStringLiteral("SELECT status FROM type_eating WHERE id=?"), {IdValue(run.chosen(3))});
    // A missing type, a null status or any nonzero status passes; only a status of 0 brings the
    // question.
    if (!status || status->at(0).isNull() || status->at(0).toInt64() != 0)
        return Step::Next;
    // Yes is the default here, so accepting continues the save and No stops it.
    if (run.askYes(QStringLiteral("Выбранный тип ") + Quoted(run.fields.entryText(3)) +
                       QStringLiteral(" не стоит на довольствии! Продолжить?"),
                   prompt::Icon::Warning, prompt::Answer::Yes))
        return Step::Next;
    return Step::Stop;
}

} // namespace

Step ApplyDuplicateRules(SaveRun& run) {
    // Modes without a rule pass unchecked.
    switch (run.mode()) {
    case 15:
        return replacement(run);
    case 31:
        return plannedDay(run);
    case 8:
        return foodNorm(run);
    case 14:
    case 5:
        return vitaminOrOutput(run);
    case 4:
        return nestedDish(run);
    case 22:
        return eatersOffAllowance(run);
    default:
        return Step::Next;
    }
}

} // namespace editors
