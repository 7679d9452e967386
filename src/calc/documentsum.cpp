#include "documentsum.h"

#include "core/dbhelpers.h"
#include "db/transaction.h"
#include "kitchensettings.h"

namespace calc {

namespace {

struct DocumentTables {
    QString head;
    QString totalSql; // the sum of the document's lines, one bound id
};

bool tablesFor(int mode, DocumentTables& tables) {
    // Receipts and orders price their own lines; expenses and write-offs take the price
    // of the batch they draw from.
    switch (mode) {
    case documentmode::Receipt:
        tables = {QStringLiteral("receipt"),
                  QStringLiteral("SELECT sum(u.cost*u.quantity) FROM storage AS u "
                                 "WHERE u.id_receipt=?")};
        return true;
    case documentmode::SupplierOrder:
        tables = {QStringLiteral("orders"),
                  QStringLiteral("SELECT sum(u.cost*u.quantity) FROM order_point AS u "
                                 "WHERE u.id_orders=?")};
        return true;
    case documentmode::Expense:
        tables = {QStringLiteral("expence_docum"),
                  QStringLiteral("SELECT sum(s.cost*u.quantity) FROM expense AS u "
                                 "JOIN storage AS s ON s.id=u.id_storage "
                                 "WHERE u.id_expence_docum=?")};
        return true;
    case documentmode::WriteOff:
        tables = {QStringLiteral("spisanie"),
                  QStringLiteral("SELECT sum(s.cost*u.quantity) FROM spisanie_point AS u "
                                 "JOIN storage AS s ON s.id=u.id_storage "
                                 "WHERE u.id_spisanie=?")};
        return true;
    default:
        return false;
    }
}

} // namespace

void UpdateDocumentSum(int windowMode, std::int64_t documentId) {
    DocumentTables tables;
    db::Database* database = core::CurrentDatabase();
    if (!database || !tablesFor(windowMode, tables))
        return;
    const db::Value id(static_cast<long long>(documentId));
    try {
        db::Transaction transaction(*database);
        const db::Value total = database->scalar(tables.totalSql, {id});
        const db::Value sum = total.isNull() ? db::Value() : db::Value(RoundCost(total.toDouble()));
        database->execute(QStringLiteral("UPDATE ") + tables.head +
                              QStringLiteral(" SET sum=? WHERE id=?"),
                          {sum, id});
        transaction.commit();
    } catch (const std::exception&) {
        // A document that cannot be read or written keeps its old total, as every caller
        // expects of this silent bookkeeping step.
    }
}

} // namespace calc
