/*
 * Turns a day menu's need into an expense document. It gathers the need lines of each active type
 * of eater and reads only the batches of the products they name. Each need is converted into the
 * unit of the product's first batch and drawn from the batches. All reads and the preparing of
 * remainders come before the transaction, so it holds only the writes of header, lines and
 * document sum.
 */
#include "dayexpense.h"

#include "analysisrows.h"
#include "batchdraw.h"
#include "calc/documentsum.h"
#include "core/docnumbering.h"
#include "db/transaction.h"
#include "stockneed.h"

#include <algorithm>
#include <map>

namespace planmenu::analysis {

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
    BatchDraw batches(database, date, products);
    // Loaded once the product list is complete, so product() below finds each needed product.
    calc.loadProducts(products);
    // The need of each product in the unit of its first batch, line by line rounded.
    std::vector<std::map<std::int64_t, double>> needs;
    std::map<std::int64_t, double> largest;
    for (const auto& [tid, lines] : needLines) {
        auto& typeNeeds = needs.emplace_back();
        for (const NeedLine& line : lines) {
            // A product with no batch gets no expense line.
            if (!batches.hasBatches(line.productId))
                continue;
            const calc::ProductInfo* product = calc.product(line.productId);
            // Grams become batch units by the first batch's factor, then LineNeed rounds the line
            // by the product's rounding rule, or with an empty rule when the product is unknown;
            // e.g. 1500 g at 1000 g per unit gives 1.5 before rounding.
            typeNeeds[line.productId] += LineNeed(line.grams / batches.unitOf(line.productId),
                                                  product ? product->ruleOkr : db::Value());
        }
        // prepare gets each product's largest need over all types, so one read of remainders
        // serves every type's draw.
        for (const auto& [productId, need] : typeNeeds)
            largest[productId] = std::max(largest[productId], need);
    }
    batches.prepare(largest);
    db::Transaction transaction(database);
    const std::int64_t document = database.insert(
        QStringLiteral("expence_docum"), {{QStringLiteral("№docum"), core::NextDocNumber(26)},
                                          {QStringLiteral("ddate"), db::Value::fromDate(date)},
                                          {QStringLiteral("status"), 0}});
    std::vector<db::Params> expenseLines;
    // needs[t] belongs to needLines[t]; that type's key goes on each line drawn for it.
    for (std::size_t t = 0; t < needLines.size(); ++t)
        for (const auto& [productId, need] : needs[t])
            for (const DrawnLine& line : batches.draw(productId, need))
                expenseLines.push_back({IdValue(line.batchId), line.quantity, IdValue(document),
                                        IdValue(needLines[t].first)});
    database.insertRows(QStringLiteral("expense"),
                        {QStringLiteral("id_storage"), QStringLiteral("quantity"),
                         QStringLiteral("id_expence_docum"), QStringLiteral("id_type_eating")},
                        expenseLines);
    calc::UpdateDocumentSum(calc::documentmode::Expense, document);
    transaction.commit();
    return document;
}

} // namespace planmenu::analysis
