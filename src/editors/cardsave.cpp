/*
 * Saves a technological card from its window's inputs. SaveCard checks the weight first; for a
 * new, copied or changed card it then runs the field and composition checks and the number
 * confirmation, and only then writes, inside one transaction. The card row is filled from the
 * general fields and the composition entries, which are stored per 100 g of the typed output
 * weight next to the typed amounts. Vitamin rows are deleted and reinserted on every save. A copy
 * takes the source's recipe lines and outputs, sorted by RecipeLineOrder so that each copied
 * variant and comment can be linked to its copied main line.
 */
#include "cardsave.h"

#include "cardchecks.h"
#include "cardcomposition.h"
#include "cardentry.h"
#include "cardtables.h"
#include "editorvalues.h"
#include "pendingrow.h"
#include "rowwriting.h"
#include "saverun.h"

#include "calc/kitchensettings.h"
#include "db/transaction.h"
#include "prompt/prompt.h"

#include <algorithm>

namespace editors {

namespace {

// A box's amount per 100 g of the dish, or no value for an empty box.
db::Value perHundred(const QString& text, double weight) {
    // Divides by weight, which SaveCard has passed through CheckCompositionWeight first. For
    // example, 6 typed for a 150 g output gives 6*100/150 = 4.00, and 5 for 300 g gives 1.67 after
    // rounding to two places.
    if (text.trimmed().isEmpty())
        return {};
    return db::Value(calc::RoundHalfEven(NumericValue(text) * 100 / weight, 2));
}

// A box's number as typed, or no value for an empty box.
db::Value typedNumber(const QString& text) {
    // Unlike perHundred, this keeps the amount as typed, for the columns that record what the user
    // entered for the output weight.
    if (text.trimmed().isEmpty())
        return {};
    return db::Value(NumericValue(text));
}

// The general fields into the row by their kind: texts trimmed (no value when empty), a
// list's chosen entry (0 when none).
void setGeneralColumns(PendingRow& row, const FieldLayout& fields, const CardInputs& inputs) {
    for (int i = 0; i < fields.count(); ++i) {
        const auto at = static_cast<std::size_t>(i);
        const QString& column = fields.FieldNames[at];
        // Headings carry no column and vitamins go to card_vitamin rows, so both are left out of
        // the card row.
        if (column.isEmpty() || IsVitaminEntry(column))
            continue;
        switch (fields.FieldKinds[at]) {
        case KindText:
        case KindMemo:
        case KindFreeList:
        case KindSpin:
            row.set(column, TextValue(inputs.text(i)));
            break;
        case KindList:
            // A negative index means the typed text matched no entry of the list, and the row then
            // gets 0.
            row.set(column, IdValue(inputs.listIndex(i) < 0 ? 0 : inputs.chosenId(i)));
            break;
        default:
            break;
        }
    }
}

// The nutrients per 100 g, as typed for the weight, and their losses.
void setComposition(PendingRow& row, const FieldLayout& entries, const CardInputs& inputs,
                    double weight) {
    for (int j = 0; j < entries.count(); ++j) {
        const auto at = static_cast<std::size_t>(j);
        const QString& column = entries.FieldNames[at];
        // Only text entries hold amounts; vitamin entries are written by writeVitamins instead.
        if (entries.FieldKinds[at] != KindText || IsVitaminEntry(column))
            continue;
        row.set(column, perHundred(inputs.amount(j), weight));
        // Each nutrient fills three columns: the per-100 g value under its own name, the typed
        // text under the "_vih" suffix and the loss under the "pr_" prefix.
        row.set(column + QStringLiteral("_vih"), TextValue(inputs.amount(j)));
        row.set(QStringLiteral("pr_") + column, TextValue(inputs.loss(j)));
    }
    // The weight the typed amounts refer to, so the per-100 g values can be related back to it.
    row.set(QStringLiteral("vih"), db::Value(weight));
}

// Replaces the card's vitamin rows: every existing one is deleted, then one row is inserted per
// vitamin entry found by VitaminEntries, with an empty box leaving its amount columns without a
// value. SaveCard calls this on every save, so it also covers a stored card whose other fields
// were not changed.
void writeVitamins(db::Database& database, std::int64_t cardId, const FieldLayout& entries,
                   const CardInputs& inputs, double weight) {
    const db::Value card = IdValue(cardId);
    database.execute(QStringLiteral("DELETE FROM card_vitamin WHERE id_card_recipes=?"), {card});
    for (const auto& [j, vitamin] : VitaminEntries(database, entries))
        database.insert(QStringLiteral("card_vitamin"),
                        {{QStringLiteral("id_vitamin"), IdValue(vitamin)},
                         {QStringLiteral("id_card_recipes"), card},
                         {QStringLiteral("kol"), perHundred(inputs.amount(j), weight)},
                         {QStringLiteral("kol_vih"), typedNumber(inputs.amount(j))},
                         {QStringLiteral("kolpr"), typedNumber(inputs.loss(j))},
                         {QStringLiteral("vih"), db::Value(weight)}});
}

// The source card's lines under the new card: a variant points to the copied line of its
// main line's product, a comment to the copied main line before it.
void copyRecipeLines(db::Database& database, std::int64_t source, std::int64_t target) {
    // Lines are collected into a vector so they can be sorted, and searched by id while inserting.
    std::vector<db::Row> lines;
    for (const db::Row& row : database.query(
             QStringLiteral("SELECT * FROM recipes WHERE id_card_recipes=?"), {IdValue(source)}))
        lines.push_back(row);
    const auto number = [](const db::Row& r, const char* column) {
        return r.value(QString::fromLatin1(column)).toInt64();
    };
    // Sorting puts each main line before the lines attached to it, which the variant lookup and
    // lastMain below depend on. stable_sort keeps the query's order for equal keys.
    std::stable_sort(lines.begin(), lines.end(), [&](const db::Row& a, const db::Row& b) {
        return RecipeLineOrder(number(a, "id"), number(a, "id_maincard")) <
               RecipeLineOrder(number(b, "id"), number(b, "id_maincard"));
    });
    // Finds the product of a source line by its id. A missing line gives no value, which then
    // matches no target line.
    const auto productOfLine = [&](std::int64_t id) -> db::Value {
        for (const db::Row& r : lines)
            if (number(r, "id") == id)
                return r.value(QStringLiteral("id_product"));
        return {};
    };
    // The id of the last copied line that is neither a variant nor a comment; it stays 0 until one
    // is copied.
    std::int64_t lastMain = 0;
    for (const db::Row& line : lines) {
        db::Fields fields{{QStringLiteral("id_card_recipes"), IdValue(target)}};
        for (const char* column : {"id_product", "brutto", "netto", "isComment", "isVariant",
                                   "comment", "isCard", "vih_kol", "brutto2", "netto2"})
            fields.emplace_back(QString::fromLatin1(column),
                                line.value(QString::fromLatin1(column)));
        const bool variant = line.value(QStringLiteral("isVariant")).toInt64() != 0;
        const bool comment = line.value(QStringLiteral("isComment")).toInt64() != 0;
        db::Value mainLine = line.value(QStringLiteral("id_maincard"));
        // A variant is relinked to the target line with the lowest id that carries the product of
        // its source main line. Since that main line sorts before it, its copy already exists.
        // With no match the link becomes 0.
        if (variant) {
            mainLine = database.scalar(
                QStringLiteral("SELECT id FROM recipes WHERE id_card_recipes=? AND id_product=? "
                               "ORDER BY id LIMIT 1"),
                {IdValue(target), productOfLine(number(line, "id_maincard"))});
            if (mainLine.isNull())
                mainLine = db::Value(0);
        } else if (comment) {
            mainLine = IdValue(lastMain);
        }
        fields.emplace_back(QStringLiteral("id_maincard"), mainLine);
        const std::int64_t added = database.insert(QStringLiteral("recipes"), fields);
        if (!variant && !comment)
            lastMain = added;
    }
    // Outputs are copied in one statement, keeping the source's order by id.
    database.execute(QStringLiteral("INSERT INTO output (id_card_recipe,id_type_eating,output1,"
                                    "output2,output3) SELECT ?,id_type_eating,output1,output2,"
                                    "output3 FROM output WHERE id_card_recipe=? ORDER BY id"),
                     {IdValue(target), IdValue(source)});
}

// The checks stop at the first failure: general fields first (with the name checked for uniqueness
// in card_recipes), then the composition boxes in two passes. compareWithSelf is set only for a
// copy, whose cardId still names the source card.
bool checksPass(db::Database& database, const FieldLayout& fields, const FieldLayout& entries,
                CardInputs& inputs, const CardState& state) {
    UniqueRule unique;
    unique.table = QStringLiteral("card_recipes");
    unique.selfId = state.cardId;
    unique.compareWithSelf = state.copyMode;
    unique.askField = CardNameField;
    return CheckGeneralFields(fields, inputs, database, unique) &&
           CheckCompositionBoxes(entries, inputs, false) &&
           CheckCompositionBoxes(entries, inputs, true);
}

} // namespace

double RecipeLineOrder(std::int64_t id, std::int64_t mainLineId) {
    if (mainLineId == 0)
        return static_cast<double>(id);
    return (QString::number(mainLineId) + QLatin1Char('.') + QString::number(mainLineId) +
            QString::number(id))
        .toDouble();
}

// Called with the database error's number and description, or with 0 and the exception's text for
// any other exception.
void ShowSaveError(int number, const QString& description) {
    prompt::warning(QStringLiteral("Возникла ошибка при сохранении данных. Проверьте, изменились "
                                   "ли данные в справочнике. Ошибка: ") +
                    QString::number(number) + QLatin1Char(' ') + description);
}

CardSaveResult SaveCard(db::Database& database, const FieldLayout& fields,
                        const FieldLayout& entries, CardInputs& inputs, CardState& state,
                        const CardOrigin& origin) {
    CardSaveResult result;
    // The weight is checked even for a card that will not be rewritten, because every save writes
    // vitamin amounts divided by it.
    if (!CheckCompositionWeight(inputs))
        return result;
    const double weight = CompositionWeight(inputs.weight());
    // A copy counts as new, because state.cardId still holds its source until it is saved.
    const bool addsRow = state.cardId <= 0 || state.copyMode;
    // A new card is added with its checks whether or not a field was touched.
    const bool writesRow = state.changed || addsRow;
    // Checks and the number confirmation run only when the row will be written. Any refusal
    // returns Refused before the transaction opens.
    if (writesRow) {
        if (!checksPass(database, fields, entries, inputs, state))
            return result;
        if (!ConfirmCardNumber(database, inputs, state.cardId))
            return result;
    }
    // Holds the stored id: unchanged for an existing card, and replaced by the new row's key when
    // a row is added.
    std::int64_t cardId = state.cardId;
    try {
        db::Transaction transaction(database);
        if (writesRow) {
            // A fresh row gets its key when stored; an existing one is written back under cardId.
            PendingRow row = addsRow
                                 ? PendingRow::fresh(database, QStringLiteral("card_recipes"),
                                                     QStringLiteral("id"))
                                 : PendingRow::existing(database, QStringLiteral("card_recipes"),
                                                        QStringLiteral("id"), cardId);
            setGeneralColumns(row, fields, inputs);
            setComposition(row, entries, inputs, weight);
            row.store();
            cardId = row.key();
        }
        // Only a newly added card opened from the picker gets the picker's type of eaters, with
        // all three outputs set to 0.
        if (addsRow && origin.fromPicker && origin.pickerEaterTypeId != 0) {
            database.execute(QStringLiteral("INSERT INTO output (id_card_recipe,id_type_eating,"
                                            "output1,output2,output3) VALUES (?,?,0,0,0)"),
                             {IdValue(cardId), IdValue(origin.pickerEaterTypeId)});
            result.rowsAdded = true;
        }
        writeVitamins(database, cardId, entries, inputs, weight);
        if (state.copyMode) {
            // state.cardId is still the source here; it is replaced only after the commit.
            copyRecipeLines(database, state.cardId, cardId);
            result.rowsAdded = true;
        }
        // Every write above belongs to this one transaction. An exception skips the commit and
        // returns Failed with the state unchanged.
        transaction.commit();
    } catch (const vb::RuntimeError& e) {
        ShowSaveError(e.number(), e.description());
        result.outcome = CardSaveResult::Outcome::Failed;
        return result;
    } catch (const std::exception& e) {
        ShowSaveError(0, QString::fromStdString(e.what()));
        result.outcome = CardSaveResult::Outcome::Failed;
        return result;
    }
    result.rowWritten = writesRow;
    result.outcome = CardSaveResult::Outcome::Saved;
    // The state changes only after a successful commit: it takes the stored id, copy mode is
    // cleared and changed is set.
    state.cardId = cardId;
    state.copyMode = false;
    state.changed = true;
    return result;
}

} // namespace editors
