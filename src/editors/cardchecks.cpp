/*
 * Checks the inputs of the card and product editors before a save: the composition weight, the
 * general table's required fields, the composition boxes and a repeated card number. Each check
 * walks its fields in order and stops at the first failure. A failure goes through refuse, which
 * warns, focuses the box and returns false. A duplicate in the ask field, or a repeated card
 * number, becomes a yes/no question instead of a refusal. The database is only read, and a failed
 * lookup is logged and counted as finding nothing.
 */
#include "cardchecks.h"

#include "editorvalues.h"
#include "saverun.h"

#include "core/dbhelpers.h"
#include "db/jettypes.h"
#include "prompt/prompt.h"
#include "vb/vb.h"

namespace editors {

namespace {

// Callers keep i below the layout's count().
QString fieldCaption(const FieldLayout& t, int i) {
    return t.FieldCaptions[static_cast<std::size_t>(i)];
}

// Always returns false, so each caller can return its result directly to stop the check.
bool refuse(CardInputs& inputs, const QString& message, CardFocus where) {
    prompt::warning(message);
    inputs.focus(where);
    return false;
}

QString mustFill(const QString& caption) {
    return QStringLiteral("Необходимо обязательно заполнить поле ") + Quoted(caption) +
           QLatin1Char('.');
}

// The message shows the trimmed text the user typed.
QString incorrect(const QString& text, const QString& caption) {
    return QStringLiteral("Значение ") + Quoted(text) + QStringLiteral(" поля ") + Quoted(caption) +
           QStringLiteral(" не корректно. Измените введенное значение.");
}

// Whether a trimmed text is a number of the value type: any number, or one that reads as a
// number not below zero with a "0" put in front.
bool isOfType(const QString& text, int valueType) {
    // Any value type other than whole or decimal passes. For decimals, the "0" put in front lets
    // ".5" read as "0.5". A text that reads as a negative number is still refused by the >= 0
    // test.
    if (valueType == TypeWhole)
        return vb::IsNumeric(text);
    if (valueType == TypeDecimal) {
        const auto number = vb::CDbl(QStringLiteral("0") + text);
        return number && *number >= 0;
    }
    return true;
}

bool isDuplicate(db::Database& database, const QString& column, const QString& text,
                 const UniqueRule& rule) {
    // Both identifiers are quoted; only the text is bound as a parameter.
    QString sql = QStringLiteral("SELECT %1 AS v FROM %2 WHERE %1=?")
                      .arg(db::quoteIdentifier(column), db::quoteIdentifier(rule.table));
    db::Params params{db::Value(text)};
    // Unless compareWithSelf is set, the row with selfId under the rule's key is excluded, so a
    // record is never its own duplicate. An unsaved copy sets the flag and so meets the row it
    // came from.
    if (!rule.compareWithSelf) {
        sql += QStringLiteral(" AND %1<>?").arg(db::quoteIdentifier(rule.key));
        params.push_back(IdValue(rule.selfId));
    }
    sql += QStringLiteral(" LIMIT 1");
    QString found;
    try {
        found = database.scalar(sql, params).toString();
    } catch (const std::exception& e) {
        // A lookup that fails finds no duplicate.
        core::LogSwallowedError(QStringLiteral("CheckGeneralFields"), e);
    }
    // LIMIT 1 means only the first match is re-checked. An empty result, including a failed
    // lookup, is no duplicate. Otherwise the match must also agree with the text once both are
    // upper-cased.
    return !found.isEmpty() && vb::UCase(found) == vb::UCase(text);
}

} // namespace

bool CheckCompositionWeight(CardInputs& inputs) {
    QString weight = inputs.weight();
    // Turning commas into dots lets "0,5" read as 0.5 rather than stopping at the comma. A blank
    // or non-numeric weight reads 0 and is refused.
    weight.replace(QLatin1Char(','), QLatin1Char('.'));
    if (vb::Val(weight) != 0)
        return true;
    return refuse(inputs,
                  QStringLiteral("Укажите количество грамм отличное от нуля в поле \"Химический "
                                 "состав на:\"!"),
                  {CardFocus::Box::Weight, -1});
}

bool CheckGeneralFields(const FieldLayout& fields, CardInputs& inputs, db::Database& database,
                        const UniqueRule& unique) {
    // Optional fields are skipped. A list needs both a chosen index and non-blank text. Fields
    // other than lists, texts and memos are not checked at all.
    for (int i = 0; i < fields.count(); ++i) {
        const auto at = static_cast<std::size_t>(i);
        const int mark = fields.FieldMarks[at];
        if (mark == MarkOptional)
            continue;
        const QString caption = fieldCaption(fields, i);
        const CardFocus where{CardFocus::Box::Field, i};
        const int kind = fields.FieldKinds[at];
        if (kind == KindList) {
            if (inputs.listIndex(i) < 0 || inputs.text(i).trimmed().isEmpty())
                return refuse(inputs,
                              QStringLiteral("Необходимо обязательно выбрать строку в списке ") +
                                  Quoted(caption) + QLatin1Char('.'),
                              where);
            continue;
        }
        if (kind != KindText && kind != KindMemo)
            continue;
        const QString text = inputs.text(i).trimmed();
        if (text.isEmpty())
            return refuse(inputs, mustFill(caption), where);
        if (!isOfType(text, fields.FieldTypes[at]))
            return refuse(inputs, incorrect(text, caption), where);
        // Only fields marked unique reach the database, and only after passing the blank and type
        // checks.
        if (mark != MarkUnique || !isDuplicate(database, fields.FieldNames[at], text, unique))
            continue;
        // With quotesDoubled set, the text shown is passed through core::QuoteSql first.
        const QString shown = unique.quotesDoubled ? core::QuoteSql(text, false) : text;
        const QString duplicate = QStringLiteral("Значение ") + Quoted(shown) +
                                  QStringLiteral(" поля ") + Quoted(caption) +
                                  QStringLiteral(" уже имеется в другой строке справочника. ");
        // A yes moves on to the next field, so a later field can still refuse. A no focuses the
        // field and stops the save without any further warning.
        if (unique.askField && *unique.askField == i) {
            if (prompt::ask(duplicate + QStringLiteral("Продолжить сохранение?")))
                continue;
            inputs.focus(where);
            return false;
        }
        return refuse(inputs, duplicate + QStringLiteral("Измените введенное значение."), where);
    }
    return true;
}

// Only required text boxes are checked. The losses flag picks both which box is read and which box
// gets the focus.
bool CheckCompositionBoxes(const FieldLayout& entries, CardInputs& inputs, bool losses) {
    for (int i = 0; i < entries.count(); ++i) {
        const auto at = static_cast<std::size_t>(i);
        if (entries.FieldMarks[at] == MarkOptional || entries.FieldKinds[at] != KindText)
            continue;
        const QString caption = fieldCaption(entries, i);
        const CardFocus where{losses ? CardFocus::Box::Loss : CardFocus::Box::Amount, i};
        const QString text = (losses ? inputs.loss(i) : inputs.amount(i)).trimmed();
        if (text.isEmpty())
            return refuse(inputs, mustFill(caption), where);
        if (!isOfType(text, entries.FieldTypes[at]))
            return refuse(inputs, incorrect(text, caption), where);
    }
    return true;
}

// Counts other cards (id other than cardId) in the chosen recipe collection that have the same
// trimmed number and recipe number. A blank recipe number also matches a NULL one through ifnull.
bool ConfirmCardNumber(db::Database& database, CardInputs& inputs, std::int64_t cardId) {
    // The numbers are stored trimmed, a blank recipe number as no value.
    const QString number = inputs.text(CardNumberField).trimmed();
    const QString recipeNumber = inputs.text(CardRecipeNumberField).trimmed();
    long long others = 0;
    try {
        others = database
                     .scalar(QStringLiteral("SELECT count(id) AS d FROM card_recipes WHERE "
                                            "id_receptur=? AND id<>? AND number=? AND "
                                            "ifnull(numrec,'')=?"),
                             {IdValue(inputs.chosenId(CardCollectionField)), IdValue(cardId),
                              db::Value(number), db::Value(recipeNumber)})
                     .toInt64();
    } catch (const std::exception& e) {
        // A failed count asks nothing; the failure is noted.
        core::LogSwallowedError(QStringLiteral("FrmSprav2"), e);
    }
    // A failed count leaves others at 0, so the save goes on without a question.
    if (others <= 0)
        return true;
    const QString question = QStringLiteral("Технологическая карта с номером ") + Quoted(number) +
                             QStringLiteral(" из сборника рецептур ") +
                             Quoted(inputs.text(CardCollectionField)) +
                             QStringLiteral(" уже добавлена. Продолжить сохранение?");
    // A yes lets the save go on; a no focuses the number field.
    if (prompt::ask(question))
        return true;
    inputs.focus({CardFocus::Box::Field, CardNumberField});
    return false;
}

} // namespace editors
