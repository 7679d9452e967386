/*
 * Does the database work the stock document editor needs while a document opens: tidying recipe
 * lines, reading the header row, writing a copy with or without its source's lines, writing an
 * automatic expense, and filling a new write-off from expired batches. Header writes go through
 * SaveDocumentHeader with a DocumentSession. These functions set the session's copy, created and
 * modified flags before or after that call. Lines are copied with one INSERT ... SELECT per
 * document, except for a day menu, whose lines each need their new id for their eater counts.
 */
#include "documentopen.h"

#include "expiredstock.h"

#include "core/docnumbering.h"
#include "db/transaction.h"
#include "prompt/prompt.h"
#include "vb/vb.h"

namespace stock {

namespace {

// The columns a copied line keeps of its source.
QString CopiedColumns(int documentKind) {
    // A day menu has no entry here; CopyLines copies its lines row by row.
    switch (documentKind) {
    case kind::FoodNorm:
        return QStringLiteral("id_eating, kol");
    case kind::Expense:
        return QStringLiteral("id_storage, quantity, id_type_eating");
    case kind::Receipt:
        return QStringLiteral("id_product, quantity, id_ed_izmer, cost, date_realization, status, "
                              "IDSS");
    case kind::WriteOff:
        return QStringLiteral("id_storage, quantity, why");
    case kind::Order:
        return QStringLiteral("id_product, quantity, id_ed_izmer, cost, IDSS");
    default:
        return {};
    }
}

// Food norm lines are keyed by IDNP and every other kind's by id. The key is used only to order
// the copied lines.
QString LineKey(int documentKind) {
    return documentKind == kind::FoodNorm ? QStringLiteral("IDNP") : QStringLiteral("id");
}

bool SourceHasLines(db::Database& database, const KindTables& t, std::int64_t source) {
    return database
        .queryFirst(QStringLiteral("SELECT 1 AS x FROM %1 WHERE %2=? LIMIT 1").arg(t.lines, t.link),
                    {db::Value(source)})
        .has_value();
}

void CopyLines(db::Database& database, int documentKind, std::int64_t source, std::int64_t copy) {
    const KindTables t = TablesOf(documentKind);
    if (documentKind != kind::DayMenu) {
        const QString columns = CopiedColumns(documentKind);
        // One statement copies all the lines: the copy's id fills the link column, and the columns
        // CopiedColumns names are taken from the source's lines in key order.
        database.execute(QStringLiteral("INSERT INTO %1 (%2, %3) SELECT ?, %3 FROM %1 WHERE %2=? "
                                        "ORDER BY %4")
                             .arg(t.lines, t.link, columns, LineKey(documentKind)),
                         {db::Value(copy), db::Value(source)});
        return;
    }
    // Day menu lines are copied one at a time, because each quantity_eating row must point at the
    // new line's id, which is known only after that line's insert.
    const db::RowSet lines = database.query(
        QStringLiteral("SELECT id, id_card_recipe, id_eating FROM day_menu_point WHERE "
                       "id_day_menu=? ORDER BY id"),
        {db::Value(source)});
    for (const db::Row& line : lines) {
        const std::int64_t added = database.insert(
            QStringLiteral("day_menu_point"), {{QStringLiteral("id_card_recipe"), line.at(1)},
                                               {QStringLiteral("id_eating"), line.at(2)},
                                               {QStringLiteral("id_day_menu"), db::Value(copy)}});
        database.execute(QStringLiteral("INSERT INTO quantity_eating (id_day_menu_point, "
                                        "id_type_eating, quantity) SELECT ?, id_type_eating, "
                                        "quantity FROM quantity_eating WHERE id_day_menu_point=? "
                                        "ORDER BY id"),
                         {db::Value(added), line.at(0)});
    }
}

bool AskToCopyLines(int documentKind) {
    QString text;
    if (documentKind == kind::FoodNorm)
        text = QStringLiteral("У копируемой нормы уже был заполнен список норм по приемам пищи. "
                              "Копировать список?");
    else if (documentKind == kind::DayMenu)
        text = QStringLiteral("Копируемое меню на день уже составлено. Копировать строки меню?");
    else
        text = QStringLiteral("У копируемого документа уже был заполнен список продуктов. "
                              "Копировать список продуктов?");
    // Only Yes counts as agreement; any other answer copies the header alone.
    return prompt::question(text) == prompt::Answer::Yes;
}

} // namespace

int RemoveOrphanRecipeLines(db::Database& database) {
    db::Transaction transaction(database);
    // A recipe line is removed when it is neither a card nor a comment and its product id, read as
    // 0 when null, names no product.
    const int removed = database.execute(
        QStringLiteral("DELETE FROM recipes WHERE iscard=0 AND iscomment=0 AND NOT "
                       "ifnull(id_product,0) IN (SELECT id FROM products)"));
    transaction.commit();
    return removed;
}

std::optional<db::Row> ReadHeaderRow(db::Database& database, int documentKind,
                                     std::int64_t documentId) {
    const KindTables t = TablesOf(documentKind);
    // A day menu's row gets an extra st column holding the text of its menu type's grouping.
    // HeaderValues skips st when saving, so it is only shown.
    if (documentKind == kind::DayMenu)
        return database.queryFirst(
            QStringLiteral("SELECT dm.*, iif(t.status=1,'по категориям блюд','по приемам пищи') "
                           "AS st FROM day_menu AS dm LEFT JOIN type_menu AS t ON "
                           "t.id=dm.id_type_menu WHERE dm.id=?"),
            {db::Value(documentId)});
    return database.queryFirst(QStringLiteral("SELECT * FROM %1 WHERE id=?").arg(t.header),
                               {db::Value(documentId)});
}

void WriteCopyAtOpening(DocumentSession& s, editors::EditorFields& fields, db::Database& database) {
    // Only a document opened as a copy is written here.
    if (s.copyFlag == 0)
        return;
    const KindTables t = s.tables();
    const std::int64_t source = s.copySourceId;
    const bool hasLines = SourceHasLines(database, t, source);
    // For a day menu whose source has no lines, no header is written here. The created flag is set
    // and the header waits for the OK command.
    if (s.kind == kind::DayMenu && !hasLines) {
        s.copyCreatedFlag = -1;
        return;
    }
    // The user is asked before the transaction opens, and only when the source has lines.
    const bool withLines = hasLines && AskToCopyLines(s.kind);
    bool copied = false;
    {
        db::Transaction transaction(database);
        // Lines are copied and the transaction committed only when the header was saved under a
        // non-zero id different from the source's. Lines therefore never land under the source or
        // under an unwritten header.
        if (SaveDocumentHeader(s, fields, database) == SaveOutcome::Saved && s.documentId != 0 &&
            s.documentId != source) {
            if (withLines)
                CopyLines(database, s.kind, source, s.documentId);
            copied = withLines;
            transaction.commit();
        }
    }
    if (copied)
        s.copyCreatedFlag = -1;
    // A successful save has already cleared copyFlag for kinds other than day menu and food norm.
    // So a receipt copied without lines keeps a created flag of 0, while a refused save leaves
    // copyFlag set and the created flag takes its value.
    if (s.copyCreatedFlag == 0)
        s.copyCreatedFlag = s.copyFlag;
    // A day menu always ends as created and no longer a copy, because SaveDocumentHeader does not
    // clear its copy flag.
    if (s.kind == kind::DayMenu) {
        s.copyCreatedFlag = -1;
        s.copyFlag = 0;
    }
    // A food norm leaves copy mode but stays marked modified, so the next save writes it again.
    if (s.kind == kind::FoodNorm) {
        s.copyFlag = 0;
        s.modifiedFlag = -1;
    }
}

std::int64_t WriteAutomaticExpense(db::Database& database, const QDate& date, const QTime& time) {
    DocumentSession s(kind::Expense);
    // The modified flag makes SaveDocumentHeader write instead of returning at once. autoExpense
    // makes SettleNumber replace a taken number without asking.
    s.modifiedFlag = -1;
    s.autoExpense = -1;
    editors::FieldTable fields;
    // Field 0 gets the next number, field 1 the date at midnight, and field 2 the same date at the
    // given time.
    fields.text(0, core::NextDocNumber(kind::Expense));
    fields.moment(1, QDateTime(date, QTime(0, 0)));
    fields.moment(2, QDateTime(date, time));
    return SaveDocumentHeader(s, fields, database) == SaveOutcome::Saved ? s.documentId : 0;
}

bool IsRequirementExpense(db::Database& database, std::int64_t expenseId) {
    return expenseId != 0 &&
           database
               .queryFirst(QStringLiteral("SELECT 1 AS x FROM menutr WHERE id_ex=? LIMIT 1"),
                           {db::Value(expenseId)})
               .has_value();
}

bool FillNewWriteOff(DocumentSession& s, editors::EditorFields& fields, db::Database& database,
                     const QDate& today, int roundDigits) {
    // The default answer is No, so only an explicit Yes starts the write-off.
    if (prompt::question(QStringLiteral("Выполнить автоматическое списание?"),
                         prompt::Buttons::YesNo, prompt::Answer::No,
                         prompt::Icon::Warning) != prompt::Answer::Yes)
        return false;
    const std::vector<ExpiredLine> lines = ExpiredStockToWriteOff(database, today, roundDigits);
    // Finding nothing is reported, and no header is written.
    if (lines.empty()) {
        prompt::warning(QStringLiteral("Не найдено продуктов на списание."));
        return false;
    }
    db::Transaction transaction(database);
    // The header of a new write-off takes a free number silently. A refused header returns without
    // committing, so no line is written on its own.
    if (SaveDocumentHeader(s, fields, database) != SaveOutcome::Saved)
        return false;
    for (const ExpiredLine& line : lines) {
        const int rule = database
                             .scalar(QStringLiteral("SELECT rule_okr FROM products WHERE id=?"),
                                     {db::Value(line.productId)})
                             .toInt();
        // A product rule above 0 gives that rule minus one decimals, so rule 1 rounds to whole
        // units and rule 4 to three decimals. Rule 0 uses the program's decimals.
        const int digits = rule > 0 ? rule - 1 : roundDigits;
        database.insert(QStringLiteral("spisanie_point"),
                        {{QStringLiteral("id_spisanie"), db::Value(s.documentId)},
                         {QStringLiteral("id_storage"), db::Value(line.batchId)},
                         {QStringLiteral("quantity"), vb::Round(line.remainder, digits)},
                         {QStringLiteral("why"), QStringLiteral("Истек срок реализации")}});
    }
    transaction.commit();
    return true;
}

} // namespace stock
