#include "draftlinesums.h"
#include "requirementids.h"

#include <map>
#include <tuple>

namespace menureq {

namespace {

// A sum as the engine's: nothing until a value comes, each value added in turn.
void Add(std::optional<double>& sum, const db::NumberRow& row, int column) {
    if (row.isNull(column))
        return;
    sum = sum.value_or(0.0) + row.real(column);
}

} // namespace

std::vector<DraftLineGroup> SumDraftLinesByDish(db::Database& database, std::int64_t draftId) {
    using Key =
        std::tuple<std::optional<std::int64_t>, std::int64_t, std::int64_t, std::optional<double>>;
    std::map<Key, DraftLineGroup> groups;
    database.forEachNumberRow(
        QStringLiteral("SELECT m.id_eating AS id_eating, m.id_card AS id_card, m.id_product AS "
                       "id_product, m.ost AS ost, m.kol AS kol, m.kolv AS kolv, m.kolN AS kolN, "
                       "m.kolNv AS kolNv FROM MENUTR_POINT1 AS m WHERE m.IDM1=? ORDER BY m.IDMP1"),
        {Id(draftId)}, [&groups](const db::NumberRow& row) {
            if (row.isNull(1) || row.isNull(2))
                return;
            const std::optional<std::int64_t> meal =
                row.isNull(0) ? std::nullopt : std::optional(row.integer(0));
            const std::optional<double> balance =
                row.isNull(3) ? std::nullopt : std::optional(row.real(3));
            DraftLineGroup& g = groups[{meal, row.integer(1), row.integer(2), balance}];
            g.meal = meal;
            g.card = row.integer(1);
            g.product = row.integer(2);
            g.balance = balance;
            Add(g.gross, row, 4);
            Add(g.grossAll, row, 5);
            Add(g.net, row, 6);
            Add(g.netAll, row, 7);
        });
    std::vector<DraftLineGroup> out;
    out.reserve(groups.size());
    for (auto& [key, group] : groups)
        out.push_back(std::move(group));
    return out;
}

} // namespace menureq
