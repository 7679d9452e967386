#include "autoorderdemand.h"

#include "autoorderrules.h"

#include "calc/quantities.h"
#include "core/boundset.h"
#include "db/transaction.h"
#include "vb/vb.h"

#include <algorithm>
#include <map>
#include <optional>

namespace stock {

namespace {

// The days grouped by how often the list names them: the first set holds every day named,
// the second those named at least twice, and so on, so that each set is read once.
std::vector<std::vector<std::int64_t>> DaysByRepeat(const std::vector<std::int64_t>& dayIds) {
    std::map<std::int64_t, int> times;
    for (const std::int64_t day : dayIds)
        if (day != 0)
            ++times[day];
    std::vector<std::vector<std::int64_t>> levels;
    for (const auto& [day, count] : times)
        for (int level = 0; level < count; ++level) {
            if (levels.size() <= static_cast<std::size_t>(level))
                levels.emplace_back();
            levels[static_cast<std::size_t>(level)].push_back(day);
        }
    return levels;
}

} // namespace

std::vector<DemandRow> DemandRows(calc::Calculation& calc, std::int64_t menuTypeId,
                                  const std::vector<std::int64_t>& dayIds) {
    db::Database& database = calc.database();
    const db::RowSet eaters = database.query(
        QStringLiteral("SELECT p.id_type_eating AS tid, p.kol AS kol FROM AvtZak AS a "
                       "JOIN AvtZak_Point AS p ON p.IDAvt=a.IDAvt "
                       "JOIN type_eating AS t ON t.id=p.id_type_eating "
                       "WHERE t.status=-1 AND a.id_type_menu=? ORDER BY a.IDAvt, p.IDAP"),
        {db::Value(menuTypeId)});
    const auto levels = DaysByRepeat(dayIds);
    std::vector<DemandRow> rows;
    for (const db::Row& eater : eaters) {
        const std::int64_t eaterType = eater.at(0).toInt64();
        const std::int64_t count = eater.at(1).toInt64();
        const std::optional<std::int64_t> counted =
            eater.at(1).isNull() ? std::nullopt : std::optional<std::int64_t>(count);
        for (const auto& days : levels) {
            const auto products = calc::PlanMenuProducts(calc, days, eaterType, count);
            for (const calc::PlanMenuProductRow& row : products)
                rows.push_back({row.productId, row.grossPerPortion, row.eaterTypeId, row.cardId,
                                counted, row.ruleOkr});
        }
    }
    return rows;
}

void WriteDemandRows(db::Database& database, const std::vector<DemandRow>& rows) {
    std::vector<db::Params> values;
    values.reserve(rows.size());
    for (const DemandRow& row : rows)
        values.push_back({db::Value(row.productId), db::Value(row.gramsPerPortion),
                          db::Value(row.eaterTypeId), db::Value(row.cardId),
                          row.eaters ? db::Value(*row.eaters) : db::Value(), row.ruleOkr});
    db::Transaction transaction(database);
    database.execute(QStringLiteral("DELETE FROM VREMAUTOZ"));
    database.insertRows(QStringLiteral("VREMAUTOZ"),
                        {QStringLiteral("id"), QStringLiteral("kol1"), QStringLiteral("tid"),
                         QStringLiteral("id_card_recipes"), QStringLiteral("koltip"),
                         QStringLiteral("rule_okr")},
                        values);
    transaction.commit();
}

namespace {

// What the demand needs of a product that exists with a unit that exists.
struct DemandProduct {
    QString name;
    std::int64_t factor = 0; // grams per unit, rounded half to even; 0 without one
    std::int64_t unit = 0;
    db::Value ruleOkr;
    int rule = 0; // the rule as a number
};

std::map<std::int64_t, DemandProduct> DemandProducts(db::Database& database,
                                                     const std::vector<DemandRow>& rows) {
    std::vector<std::int64_t> ids;
    ids.reserve(rows.size());
    for (const DemandRow& row : rows)
        ids.push_back(row.productId);
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    std::map<std::int64_t, DemandProduct> products;
    database.forEachRow(
        QStringLiteral("SELECT p.id AS pid, p.pname AS pname, e.koef AS koef, e.id AS eid, "
                       "p.rule_okr AS rule_okr FROM products AS p "
                       "JOIN ed_izmer AS e ON e.id=p.id_ed_izmer "
                       "WHERE p.id IN (SELECT value FROM json_each(?))"),
        {core::IdSet(ids)}, [&products](const db::Row& row) {
            const db::Value& factor = row.at(2);
            products[row.at(0).toInt64()] = {
                row.at(1).toString(),
                factor.isNull() ? 0 : static_cast<std::int64_t>(vb::Round(factor.toDouble(), 0)),
                row.at(3).toInt64(), row.at(4), RuleNumber(row.at(4))};
        });
    return products;
}

} // namespace

void WriteDemandPerProduct(calc::Calculation& calc, const std::vector<DemandRow>& rows,
                           std::int64_t storageId, const QDate& day) {
    db::Database& database = calc.database();
    const bool seasonal = calc.settings().seasonal;
    const std::map<std::int64_t, DemandProduct> products = DemandProducts(database, rows);
    // A product's rows together, by their number of eaters, then as they came.
    std::vector<const DemandRow*> order;
    order.reserve(rows.size());
    for (const DemandRow& row : rows)
        if (products.count(row.productId))
            order.push_back(&row);
    std::stable_sort(order.begin(), order.end(), [](const DemandRow* a, const DemandRow* b) {
        if (a->productId != b->productId)
            return a->productId < b->productId;
        return a->eaters < b->eaters;
    });
    struct Sum {
        std::int64_t product = 0;
        QString name;
        double total = 0;
        std::int64_t factor = 0;
        std::int64_t unit = 0;
    };
    std::optional<Sum> current;
    db::Transaction transaction(database);
    database.execute(QStringLiteral("DELETE FROM VREM_TAB_KOL"));
    const auto append = [&](const Sum& sum) {
        database.execute(QStringLiteral("INSERT INTO VREM_TAB_KOL (pid, pname, kol, koef, eid, "
                                        "idss_verm) VALUES (?,?,?,?,?,?)"),
                         {db::Value(sum.product),
                          sum.name.isEmpty() ? QStringLiteral(" ") : sum.name, sum.total,
                          db::Value(sum.factor), db::Value(sum.unit), db::Value(storageId)});
    };
    for (const DemandRow* row : order) {
        const DemandProduct& product = products.at(row->productId);
        const std::int64_t factor = product.factor;
        if (factor == 0 || !row->eaters)
            continue;
        double portion = RoundPerPortion(row->gramsPerPortion, product.ruleOkr);
        if (seasonal)
            portion = calc.seasonalBrutto(day, row->productId, portion);
        const double value = RoundDemandRow(portion * static_cast<double>(*row->eaters) /
                                                static_cast<double>(factor),
                                            product.rule);
        if (current && current->product == row->productId) {
            current->total += value;
            continue;
        }
        if (current)
            append(*current);
        current = Sum{row->productId, product.name, value, factor, product.unit};
    }
    if (current)
        append(*current);
    transaction.commit();
}

} // namespace stock
