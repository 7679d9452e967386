#include "autoordercompare.h"

#include "autoorderrules.h"

#include "core/rounding.h"
#include "db/transaction.h"

#include <optional>
#include <vector>

namespace stock {

namespace {

struct StockRow {
    std::int64_t key = 0; // 0 for a row not written yet
    std::int64_t product = 0;
    std::int64_t storage = 0;
    QString name;
    double grams = 0;
    bool exhausted = false;
    std::optional<std::int64_t> factor;
    bool changed = false;
};

std::vector<StockRow> ReadStock(db::Database& database) {
    std::vector<StockRow> rows;
    for (const db::Row& row : database.query(
             QStringLiteral("SELECT IDosvrem AS id, pid AS pid, idss AS idss, pname AS pname, "
                            "osted AS osted, bolll AS bolll, koef AS koef FROM VREM_OS "
                            "ORDER BY IDosvrem")))
        rows.push_back(
            {row.at(0).toInt64(), row.at(1).toInt64(),
             static_cast<std::int64_t>(row.at(2).toDouble()), row.at(3).toString(),
             row.at(4).toDouble(), row.at(5).toBool(),
             row.at(6).isNull() ? std::nullopt : std::optional<std::int64_t>(row.at(6).toInt64()),
             false});
    return rows;
}

void WriteStock(db::Database& database, const std::vector<StockRow>& rows) {
    for (const StockRow& row : rows) {
        if (!row.changed)
            continue;
        const db::Value factor = row.factor ? db::Value(*row.factor) : db::Value();
        if (row.key == 0)
            database.execute(QStringLiteral("INSERT INTO VREM_OS (pid, idss, pname, osted, bolll, "
                                            "koef) VALUES (?,?,?,?,?,?)"),
                             {db::Value(row.product), db::Value(row.storage), row.name, row.grams,
                              db::Value::fromBool(row.exhausted), factor});
        else
            database.execute(QStringLiteral("UPDATE VREM_OS SET osted=?, bolll=? WHERE IDosvrem=?"),
                             {row.grams, db::Value::fromBool(row.exhausted), db::Value(row.key)});
    }
}

} // namespace

void CompareDemandWithStock(db::Database& database, std::int64_t setupStorage,
                            std::int64_t stockStorage) {
    std::vector<StockRow> stock = ReadStock(database);
    const std::int64_t firstStorage =
        database.scalar(QStringLiteral("SELECT min(IDSS) AS q FROM storages")).toInt64();
    db::Transaction transaction(database);
    for (const db::Row& demand : database.query(
             QStringLiteral("SELECT i.pid AS pid, i.pname AS pname, i.kol AS kol, i.koef AS koef, "
                            "i.eid AS eid, i.idss_verm AS idss_verm, p.rule_okr AS rule_okr "
                            "FROM VREM_TAB_KOL AS i LEFT JOIN products AS p ON p.id=i.pid "
                            "ORDER BY i.pid, i.IDtk"))) {
        if (demand.at(2).isNull())
            continue;
        const std::int64_t product = demand.at(0).toInt64();
        const double need = demand.at(2).toDouble();
        const std::int64_t factor = demand.at(3).toInt64();
        const std::int64_t demandStorage = demand.at(5).toInt64();
        const auto matches = [&](const StockRow& row) {
            return row.product == product && row.factor && *row.factor == factor &&
                   (stockStorage == 0 || demandStorage == 0 || row.storage == demandStorage);
        };
        // The stock not yet exhausted when there is any, else the exhausted stock.
        double freeGrams = 0, exhaustedGrams = 0;
        bool anyFree = false, anyExhausted = false;
        for (const StockRow& row : stock)
            if (matches(row)) {
                (row.exhausted ? exhaustedGrams : freeGrams) += row.grams;
                (row.exhausted ? anyExhausted : anyFree) = true;
            }
        const bool matched = anyFree || anyExhausted;
        const bool exhausted = !anyFree && anyExhausted;
        const double available = matched ? (anyFree ? freeGrams : exhaustedGrams) / factor : 0;
        const double difference = available - need;
        if (difference < 0)
            database.execute(QStringLiteral("INSERT INTO VREM_TAB (id_product, id_ed_izmer, "
                                            "quantity, idss) VALUES (?,?,?,?)"),
                             {db::Value(product), demand.at(4), exhausted ? need : -difference,
                              db::Value(setupStorage)});

        const double remainder = core::RoundValue(difference * factor, BookingDigits(demand.at(6)));
        // The booking is in the set-up's storage (every storage when it has none).
        bool booked = false;
        for (StockRow& row : stock) {
            if (row.product != product || !row.factor || *row.factor != factor ||
                (setupStorage != 0 && row.storage != setupStorage))
                continue;
            row.grams = booked ? 0 : remainder;
            if (!booked)
                row.exhausted = difference < 0;
            row.changed = true;
            booked = true;
        }
        if (!booked)
            stock.push_back({0, product, setupStorage != 0 ? setupStorage : firstStorage,
                             demand.at(1).toString(), remainder, true, factor, true});
    }
    WriteStock(database, stock);
    transaction.commit();
}

} // namespace stock
