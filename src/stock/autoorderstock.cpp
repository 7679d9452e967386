#include "autoorderstock.h"

#include "autoorderrules.h"
#include "batchbalances.h"

#include "db/transaction.h"
#include "vb/vb.h"

#include <map>
#include <optional>
#include <tuple>
#include <unordered_map>

namespace stock {

namespace {

struct ProductFacts {
    db::Value name;
    db::Value roundingRule;
};

// The storage of every batch, by the batch's key; null where the batch names none.
std::unordered_map<std::int64_t, std::optional<double>> StorageOfBatches(db::Database& database) {
    std::unordered_map<std::int64_t, std::optional<double>> storages;
    database.forEachRow(QStringLiteral("SELECT s.id AS id, s.IDSS AS idss FROM storage AS s"), {},
                        [&storages](const db::Row& row) {
                            storages.emplace(row.at(0).toInt64(),
                                             row.at(1).isNull()
                                                 ? std::nullopt
                                                 : std::optional<double>(row.at(1).toDouble()));
                        });
    return storages;
}

} // namespace

void WriteStockAtDate(db::Database& database, const QDate& day) {
    // The remainders come from the shared routine's one pass over the lines; storages,
    // products and units are read once and met with them here.
    const std::vector<BatchRemainder> remainders =
        CountedBatchRemainders(database, AnyStorage, day);
    const auto storages = StorageOfBatches(database);
    std::unordered_map<std::int64_t, ProductFacts> products;
    database.forEachRow(
        QStringLiteral("SELECT p.id AS id, p.pname AS pname, p.rule_okr AS rule_okr "
                       "FROM products AS p"),
        {}, [&products](const db::Row& row) {
            products.emplace(row.at(0).toInt64(), ProductFacts{row.at(1), row.at(2)});
        });
    std::unordered_map<std::int64_t, db::Value> unitFactors;
    database.forEachRow(QStringLiteral("SELECT e.id AS id, e.koef AS koef FROM ed_izmer AS e"), {},
                        [&unitFactors](const db::Row& row) {
                            unitFactors.emplace(row.at(0).toInt64(), row.at(1));
                        });

    // One sum per storage, unit and product, in that order; a batch without a storage comes
    // first, as the database orders a missing value; one of an unknown product or unit is
    // left out.
    using Key = std::tuple<bool, double, std::int64_t, std::int64_t>;
    std::map<Key, double> sums;
    for (const BatchRemainder& batch : remainders) {
        if (!products.count(batch.productId) || !unitFactors.count(batch.unitId))
            continue;
        const auto storage = storages.find(batch.batchId);
        const std::optional<double> idss =
            storage != storages.end() ? storage->second : std::nullopt;
        sums[{idss.has_value(), idss.value_or(0), batch.unitId, batch.productId}] +=
            batch.remainder;
    }

    db::Transaction transaction(database);
    database.execute(QStringLiteral("DELETE FROM VREM_OS"));
    for (const auto& [key, sum] : sums) {
        const auto& [hasStorage, idss, unitId, productId] = key;
        const ProductFacts& product = products.at(productId);
        const db::Value& factor = unitFactors.at(unitId);
        const double koef = factor.toDouble();
        database.execute(QStringLiteral("INSERT INTO VREM_OS (pid, idss, pname, osted, koef) "
                                        "VALUES (?,?,?,?,?)"),
                         {db::Value(static_cast<long long>(productId)),
                          db::Value(static_cast<long long>(hasStorage ? idss : 0)), product.name,
                          RoundStock(vb::Round(sum, 3) * koef, product.roundingRule),
                          factor.isNull() ? db::Value()
                                          : db::Value(static_cast<long long>(vb::Round(koef, 0)))});
    }
    transaction.commit();
}

} // namespace stock
