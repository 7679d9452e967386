/*
 * Saves a product. When the products row is to be written, the general-field and composition
 * checks run first. Then, inside one db::Transaction, the row is written through a PendingRow
 * (fresh for a new or copied product, existing otherwise) and one vitamin_quantity row is
 * rewritten per vitamin entry. The ProductState passed in decides whether the row is added,
 * updated or left alone, and it is reset only after the commit succeeds. AskToOpenFoodNorms is a
 * separate question for after a save; it looks up the norms rows that name the product.
 */
#include "productsave.h"

#include "cardchecks.h"
#include "cardcomposition.h"
#include "cardsave.h"
#include "cardtables.h"
#include "pendingrow.h"
#include "rowwriting.h"
#include "saverun.h"

#include "core/dbhelpers.h"
#include "db/transaction.h"
#include "prompt/prompt.h"

namespace editors {

namespace {

// Copies the card's inputs into the pending row by column name. Field i of the layout pairs with
// input i, and entry j pairs with amount(j). A list field stores its chosen id, or 0 when nothing
// is selected (listIndex below 0). A text field stores its text, and other kinds are skipped.
// Columns that IsVitaminEntry names are not set on the products row, because writeVitamins keeps
// vitamin amounts in vitamin_quantity.
void setColumns(PendingRow& row, const FieldLayout& fields, const FieldLayout& entries,
                const CardInputs& inputs) {
    for (int i = 0; i < fields.count(); ++i) {
        const auto at = static_cast<std::size_t>(i);
        const QString& column = fields.FieldNames[at];
        if (fields.FieldKinds[at] == KindList)
            row.set(column, IdValue(inputs.listIndex(i) < 0 ? 0 : inputs.chosenId(i)));
        else if (fields.FieldKinds[at] == KindText && !IsVitaminEntry(column))
            row.set(column, TextValue(inputs.text(i)));
    }
    for (int j = 0; j < entries.count(); ++j) {
        const QString& column = entries.FieldNames[static_cast<std::size_t>(j)];
        if (!IsVitaminEntry(column))
            row.set(column, TextValue(inputs.amount(j)));
    }
}

// Deletes any row for the product and vitamin pair before adding a fresh one, so a repeated save
// leaves one row per pair instead of piling up copies. productId must already be the stored key,
// so this runs after the products row is stored.
void writeVitamins(db::Database& database, std::int64_t productId, const FieldLayout& entries,
                   const CardInputs& inputs) {
    for (const auto& [j, vitamin] : VitaminEntries(database, entries)) {
        database.execute(
            QStringLiteral("DELETE FROM vitamin_quantity WHERE id_product=? AND id_vitamin=?"),
            {IdValue(productId), IdValue(vitamin)});
        PendingRow row =
            PendingRow::fresh(database, QStringLiteral("vitamin_quantity"), QStringLiteral("id"));
        row.set(QStringLiteral("id_vitamin"), IdValue(vitamin));
        row.set(QStringLiteral("id_product"), IdValue(productId));
        row.set(QStringLiteral("quantity"), TextValue(inputs.amount(j)));
        row.store();
    }
}

} // namespace

ProductSaveResult SaveProduct(db::Database& database, const FieldLayout& fields,
                              const FieldLayout& entries, CardInputs& inputs, ProductState& state) {
    ProductSaveResult result;
    // For example, a copy of product 12 arrives with productId 12 and copy true, so it is added as
    // a new row. A stored product with productId 12 and copy false is updated instead.
    const bool addsRow = state.productId <= 0 || state.copy;
    // A new product is added with its checks whether or not a field was touched.
    const bool writesRow = state.changed || addsRow;
    if (writesRow) {
        UniqueRule unique;
        unique.table = QStringLiteral("products");
        unique.selfId = state.productId;
        unique.compareWithSelf = state.copy;
        unique.quotesDoubled = true;
        // The composition check runs only when the general fields pass. Either refusal returns an
        // unsaved result before any transaction is opened.
        if (!CheckGeneralFields(fields, inputs, database, unique) ||
            !CheckCompositionBoxes(entries, inputs, false))
            return result;
    }
    // For a copy this still holds the source's id until the fresh row's key replaces it.
    std::int64_t productId = state.productId;
    try {
        db::Transaction transaction(database);
        if (writesRow) {
            PendingRow row = addsRow ? PendingRow::fresh(database, QStringLiteral("products"),
                                                         QStringLiteral("id"))
                                     : PendingRow::existing(database, QStringLiteral("products"),
                                                            QStringLiteral("id"), productId);
            setColumns(row, fields, entries, inputs);
            row.store();
            // Read after store: for a fresh row this is the newly added key, and for an existing
            // row it is the same id.
            productId = row.key();
        }
        // Runs even when the products row is not written, so an unchanged stored product still has
        // its vitamin rows rewritten.
        writeVitamins(database, productId, entries, inputs);
        transaction.commit();
    } catch (const vb::RuntimeError& e) {
        ShowSaveError(e.number(), e.description());
        return result;
    } catch (const std::exception& e) {
        // Exceptions other than vb::RuntimeError carry no error number, so the message is shown
        // with 0.
        ShowSaveError(0, QString::fromStdString(e.what()));
        return result;
    }
    // groupId stays empty when only the vitamins were rewritten. When the row was written and no
    // group is selected, it is 0.
    if (writesRow)
        result.groupId =
            inputs.listIndex(ProductGroupField) < 0 ? 0 : inputs.chosenId(ProductGroupField);
    result.saved = true;
    state.productId = productId;
    // Clearing copy makes the next save update the newly stored row instead of copying the source
    // again.
    state.copy = false;
    state.changed = false;
    return result;
}

// Answers false without asking when any norms row already names the product. Otherwise it returns
// the user's answer.
bool AskToOpenFoodNorms(std::int64_t productId) {
    if (core::CountRows(QStringLiteral("SELECT id FROM norms WHERE id_product=?"),
                        {IdValue(productId)}) > 0)
        return false;
    return prompt::ask(
        QStringLiteral("Рекомендуется добавить продукт в справочник \"Нормы питания\" по всем "
                       "типам довольствующихся для корректного выполнения различных отчетов, "
                       "например \"Анализа плана меню на соответствие нормам питания\". Открыть "
                       "справочник \"Нормы питания\"?"));
}

} // namespace editors
