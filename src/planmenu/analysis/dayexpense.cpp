#include "dayexpense.h"

#include "analysisrows.h"
#include "calc/documentsum.h"
#include "calc/kitchensettings.h"
#include "core/docnumbering.h"
#include "db/transaction.h"
#include "stock/batchbalances.h"
#include "stockneed.h"

#include <map>

namespace planmenu::analysis {

namespace {

struct Batch {
    std::int64_t id = 0;
    double balance = 0; // in the batch's unit
    double koef = 0;    // grams per unit of the batch
};

// The counted batches of the products at the date, of every storage (one that is gone or
// none too), by product, in the order they are drawn.
std::map<std::int64_t, std::vector<Batch>>
batchesByProduct(db::Database& database, const QDate& date, std::vector<std::int64_t> products) {
    std::map<std::int64_t, std::vector<Batch>> batches;
    stock::BatchFilter filter;
    filter.withoutStorage = true;
    filter.productIds = std::move(products);
    const stock::BatchRemaindersSql remainders =
        stock::BatchRemaindersCte(stock::AnyStorage, date, filter);
    database.forEachRow(
        QStringLiteral("WITH ") + remainders.cte +
            QStringLiteral(
                " SELECT b.id AS id, b.id_product AS pid, b.ostatok AS ostatok, "
                "e.koef AS koef FROM batch_remainder AS b JOIN storage AS s ON s.id=b.id "
                "LEFT JOIN receipt AS r ON r.id=s.id_receipt "
                "LEFT JOIN ed_izmer AS e ON e.id=s.id_ed_izmer "
                "ORDER BY b.id_product, s.date_realization IS NOT NULL, "
                "s.date_realization, iif(s.status=-1, ifnull(s.rddate,'1990-01-01'), "
                "r.rdate), b.id"),
        remainders.params, [&batches](const db::Row& row) {
            batches[row.at(1).toInt64()].push_back({row.at(0).toInt64(),
                                                    calc::RoundHalfEven(row.at(2).toDouble(), 3),
                                                    row.at(3).toDouble()});
        });
    return batches;
}

class ExpenseWriter {
public:
    ExpenseWriter(db::Database& database, std::int64_t documentId, std::int64_t eaterTypeId)
        : m_db(database), m_document(documentId), m_eaterType(eaterTypeId) {}

    std::int64_t write(std::int64_t batchId, double quantity) {
        return m_db.insert(QStringLiteral("expense"),
                           {{QStringLiteral("id_storage"), IdValue(batchId)},
                            {QStringLiteral("quantity"), quantity},
                            {QStringLiteral("id_expence_docum"), IdValue(m_document)},
                            {QStringLiteral("id_type_eating"), IdValue(m_eaterType)}});
    }
    void add(std::int64_t rowId, double quantity) {
        m_db.execute(QStringLiteral("UPDATE expense SET quantity=quantity+? WHERE id=?"),
                     {quantity, IdValue(rowId)});
    }

private:
    db::Database& m_db;
    std::int64_t m_document;
    std::int64_t m_eaterType;
};

// Draws one product's need from its batches. The need is in the unit of the first batch;
// every balance is converted into it by its own batch's factor.
void drawProduct(ExpenseWriter& writer, const std::vector<Batch>& batches, double need) {
    const double unit = batches.front().koef != 0 ? batches.front().koef : 1;
    const auto inUnit = [unit](const Batch& b) {
        return b.koef != 0 ? b.balance * b.koef / unit : b.balance;
    };
    const auto inBatch = [unit](const Batch& b, double q) {
        return b.koef != 0 ? q * unit / b.koef : q;
    };
    double rest = need;
    std::int64_t lastWhole = 0;
    const Batch* lastWholeBatch = nullptr;
    for (std::size_t i = 0; i < batches.size(); ++i) {
        const Batch& b = batches[i];
        if (i > 0 && rest == 0)
            break;
        const double balance = inUnit(b);
        if (rest <= balance) {
            writer.write(b.id, inBatch(b, rest));
            rest = 0;
        } else if (balance > 0) {
            lastWhole = writer.write(b.id, b.balance);
            lastWholeBatch = &b;
            rest -= balance;
        } else if (i + 1 == batches.size()) {
            // No batch with stock is left: the last one takes the rest.
            writer.write(b.id, inBatch(b, rest));
            rest = 0;
        }
    }
    if (rest != 0 && lastWholeBatch)
        writer.add(lastWhole, inBatch(*lastWholeBatch, rest));
}

} // namespace

std::int64_t WriteDayMenuExpense(db::Database& database, std::int64_t dayMenuId,
                                 std::int64_t menuTypeId, const QDate& date) {
    // The need lines of every active type of eater first, so that only the batches of the
    // products needed are read.
    std::vector<std::pair<std::int64_t, std::vector<NeedLine>>> needLines;
    std::vector<std::int64_t> products;
    calc::Calculation calc(database);
    for (const db::Row& eater : database.query(
             QStringLiteral("SELECT id AS id FROM type_eating WHERE status=-1 AND id_type_menu=? "
                            "ORDER BY id"),
             {IdValue(menuTypeId)})) {
        const std::int64_t tid = eater.at(0).toInt64();
        needLines.emplace_back(tid, DayMenuNeedLines(calc, dayMenuId, tid));
        for (const NeedLine& line : needLines.back().second)
            products.push_back(line.productId);
    }
    const auto batches = batchesByProduct(database, date, std::move(products));
    std::map<std::int64_t, db::Value> rules;
    db::Transaction transaction(database);
    const std::int64_t document = database.insert(
        QStringLiteral("expence_docum"), {{QStringLiteral("№docum"), core::NextDocNumber(26)},
                                          {QStringLiteral("ddate"), db::Value::fromDate(date)},
                                          {QStringLiteral("status"), 0}});
    for (const auto& [tid, lines] : needLines) {
        // The need of each product in the unit of its first batch, line by line rounded.
        std::map<std::int64_t, double> needs;
        for (const NeedLine& line : lines) {
            const auto found = batches.find(line.productId);
            if (found == batches.end())
                continue;
            auto rule = rules.find(line.productId);
            if (rule == rules.end())
                rule = rules
                           .emplace(
                               line.productId,
                               database.scalar(
                                   QStringLiteral("SELECT rule_okr AS r FROM products WHERE id=?"),
                                   {IdValue(line.productId)}))
                           .first;
            const double koef = found->second.front().koef != 0 ? found->second.front().koef : 1;
            needs[line.productId] += LineNeed(line.grams / koef, rule->second);
        }
        ExpenseWriter writer(database, document, tid);
        for (const auto& [productId, need] : needs)
            drawProduct(writer, batches.at(productId), need);
    }
    calc::UpdateDocumentSum(calc::documentmode::Expense, document);
    transaction.commit();
    return document;
}

} // namespace planmenu::analysis
