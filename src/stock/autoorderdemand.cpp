#include "autoorderdemand.h"

#include "autoorderrules.h"

#include "calc/quantities.h"
#include "db/transaction.h"
#include "vb/vb.h"

#include <map>
#include <optional>

namespace stock {

namespace {

db::Value Id(std::int64_t v) {
    return db::Value(static_cast<long long>(v));
}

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

void WriteDemandRows(calc::Calculation& calc, std::int64_t menuTypeId,
                     const std::vector<std::int64_t>& dayIds) {
    db::Database& database = calc.database();
    const db::RowSet eaters = database.query(
        QStringLiteral("SELECT p.id_type_eating AS tid, p.kol AS kol FROM AvtZak AS a "
                       "JOIN AvtZak_Point AS p ON p.IDAvt=a.IDAvt "
                       "JOIN type_eating AS t ON t.id=p.id_type_eating "
                       "WHERE t.status=-1 AND a.id_type_menu=? ORDER BY a.IDAvt, p.IDAP"),
        {Id(menuTypeId)});
    const auto levels = DaysByRepeat(dayIds);
    db::Transaction transaction(database);
    database.execute(QStringLiteral("DELETE FROM VREMAUTOZ"));
    for (const db::Row& eater : eaters) {
        const std::int64_t eaterType = eater.at(0).toInt64();
        const std::int64_t count = eater.at(1).toInt64();
        for (const auto& days : levels)
            for (const calc::PlanMenuProductRow& row :
                 calc::PlanMenuProducts(calc, days, eaterType, count))
                database.execute(QStringLiteral("INSERT INTO VREMAUTOZ (id, kol1, tid, "
                                                "id_card_recipes, koltip, rule_okr) "
                                                "VALUES (?,?,?,?,?,?)"),
                                 {Id(row.productId), row.grossPerPortion, Id(row.eaterTypeId),
                                  Id(row.cardId), eater.at(1), row.ruleOkr});
    }
    transaction.commit();
}

void WriteDemandPerProduct(calc::Calculation& calc, std::int64_t storageId, const QDate& day) {
    db::Database& database = calc.database();
    const bool seasonal = calc.settings().seasonal;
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
                         {Id(sum.product), sum.name.isEmpty() ? QStringLiteral(" ") : sum.name,
                          sum.total, Id(sum.factor), Id(sum.unit), Id(storageId)});
    };
    // The demand rows of products and units that exist, a product's rows together (its name
    // and unit follow from the product, so its key orders them).
    database.forEachRow(
        QStringLiteral("SELECT p.id AS pid, p.pname AS pname, v.kol1 AS kol1, e.koef AS koef, "
                       "e.id AS eid, v.koltip AS koltip, p.rule_okr AS rule_okr "
                       "FROM VREMAUTOZ AS v JOIN products AS p ON p.id=v.id "
                       "JOIN ed_izmer AS e ON e.id=p.id_ed_izmer "
                       "ORDER BY p.id, v.koltip, v.IDVAZ"),
        {}, [&](const db::Row& row) {
            const std::int64_t factor =
                row.at(3).isNull() ? 0
                                   : static_cast<std::int64_t>(vb::Round(row.at(3).toDouble(), 0));
            if (factor == 0 || row.at(2).isNull() || row.at(5).isNull())
                return;
            const std::int64_t product = row.at(0).toInt64();
            double portion = RoundPerPortion(row.at(2).toDouble(), row.at(6));
            if (seasonal)
                portion = calc.seasonalBrutto(day, product, portion);
            const double value = RoundDemandRow(portion * static_cast<double>(row.at(5).toInt64()) /
                                                    static_cast<double>(factor),
                                                RuleNumber(row.at(6)));
            if (current && current->product == product) {
                current->total += value;
                return;
            }
            if (current)
                append(*current);
            current = Sum{product, row.at(1).toString(), value, factor, row.at(4).toInt64()};
        });
    if (current)
        append(*current);
    transaction.commit();
}

} // namespace stock
