/*
 * Reads a posted menu requirement and its day menu from the database and turns the requirement's
 * lines into sums per printed cell. LoadPostedLines supplies the lines and RequirementDishColumns
 * the places a print shows. AssignLinesToSlots gives each line one slot index, SumLinesIntoCells
 * adds the assigned lines into (row, column) cells through the caller's cellOf, and
 * WritePairQuantities writes those sums to a sheet. The assignment vector is read by position
 * against the same lines vector, so both calls must get the same lines in the same order.
 * MaxPortions, SumPortions and PlannedCostPerEater are single lookups used beside them.
 */
#include "printframelines.h"

#include "printframe.h"

#include "vb/vb.h"

#include <map>
#include <tuple>

namespace menureq {

// Ordering by IDMP gives the order of entry that AssignLinesToSlots relies on when it spreads one
// product's lines over several slots; ifnull reads a missing meal or quantity as 0.
std::vector<PostedLine> LoadPostedLines(db::Database& db, std::int64_t requirementId) {
    std::vector<PostedLine> lines;
    db.forEachRow(
        QStringLiteral("SELECT IDMP AS idmp, id_product AS p, id_card AS c, "
                       "ifnull(id_eating,0) AS e, id_type_eating AS t, ifnull(output,0) AS o, "
                       "ifnull(kol,0) AS k, ifnull(kolN,0) AS kn, ifnull(kolv,0) AS kv, "
                       "ifnull(kolNv,0) AS knv FROM MENUTR_POINT WHERE IDM=? ORDER BY IDMP"),
        {db::Value(requirementId)}, [&lines](const db::Row& r) {
            // Columns are read by position, so this brace order must match PostedLine's fields:
            // idmp, product, card, meal, type, output, kol, kolN, kolv, kolNv.
            lines.push_back({r.at(0).toInt64(), r.at(1).toInt64(), r.at(2).toInt64(),
                             r.at(3).toInt64(), r.at(4).toInt64(), r.at(5).toDouble(),
                             r.at(6).toDouble(), r.at(7).toDouble(), r.at(8).toDouble(),
                             r.at(9).toDouble()});
        });
    return lines;
}

// DISTINCT with quantity>0 lists a type once however many day-menu lines carry its eaters, and
// leaves out types whose every quantity is zero.
std::vector<EaterTypeRow> DayMenuEaterTypes(db::Database& db, std::int64_t dayMenuId) {
    std::vector<EaterTypeRow> types;
    db.forEachRow(
        QStringLiteral("SELECT DISTINCT t.id AS id, t.shname AS s, ifnull(t.pes,0) AS p "
                       "FROM quantity_eating AS q "
                       "JOIN day_menu_point AS dm ON dm.id=q.id_day_menu_point "
                       "JOIN type_eating AS t ON t.id=q.id_type_eating "
                       "WHERE dm.id_day_menu=? AND q.quantity>0 ORDER BY t.id"),
        {db::Value(dayMenuId)}, [&types](const db::Row& r) {
            // Any nonzero pes marks the type as staff; a null pes is read as 0 and so is not
            // staff.
            types.push_back({r.at(0).toInt64(), r.at(1).toString(), r.at(2).toInt() != 0});
        });
    return types;
}

// The inner joins drop any product whose unit has no ed_izmer row; the trailing p.id key keeps
// products with the same name or code in a fixed order.
std::vector<ProductRow> RequirementProducts(db::Database& db, std::int64_t requirementId,
                                            bool byCode) {
    const QString sql = QStringLiteral(
        "SELECT DISTINCT trim(p.pname) AS pnam, p.id AS id, trim(e.ename) AS enam, "
        "trim(ifnull(p.schif,'')) AS sch FROM MENUTR_POINT AS m "
        "JOIN products AS p ON p.id=m.id_product JOIN ed_izmer AS e ON e.id=p.id_ed_izmer "
        "WHERE m.IDM=? ORDER BY %1, p.id");
    std::vector<ProductRow> products;
    // Only one of two fixed column aliases is spliced into ORDER BY, never caller text.
    db.forEachRow(sql.arg(byCode ? QStringLiteral("sch") : QStringLiteral("pnam")),
                  {db::Value(requirementId)}, [&products](const db::Row& r) {
                      // The SELECT yields name, id, unit, code; this reorders them into
                      // ProductRow's id, name, unit, code.
                      products.push_back({r.at(1).toInt64(), r.at(0).toString(), r.at(2).toString(),
                                          r.at(3).toString()});
                  });
    return products;
}

namespace {

// Aggregates the eaters on the dish's lines of a day menu. The aggregate and typeFilter are
// spliced into the SQL, so params must already hold day menu, card and the filter's values in that
// order. SQL max or sum over no rows gives NULL, so a dish without matching lines yields nullopt
// rather than 0.
std::optional<double> Portions(db::Database& db, const QString& aggregate,
                               const QString& typeFilter, db::Params params,
                               std::optional<std::int64_t> mealId) {
    // The day menu's lines first: by the type of eater SQLite would read that type's eaters in
    // every day menu.
    QString sql = QStringLiteral("SELECT %1(q.quantity) AS q FROM day_menu_point AS d "
                                 "CROSS JOIN quantity_eating AS q ON q.id_day_menu_point=d.id "
                                 "WHERE d.id_day_menu=? AND d.id_card_recipe=?%2")
                      .arg(aggregate, typeFilter);
    // The meal condition comes last, so its value is appended after every other bound value.
    if (mealId) {
        sql += QStringLiteral(" AND d.id_eating=?");
        params.push_back(db::Value(*mealId));
    }
    const db::Value v = db.scalar(sql, params);
    if (v.isNull())
        return std::nullopt;
    return v.toDouble();
}

} // namespace

std::optional<double> MaxPortions(db::Database& db, std::int64_t dayMenuId, std::int64_t typeId,
                                  std::int64_t cardId, std::optional<std::int64_t> mealId) {
    // The type id is bound third, after card, matching the position of the type filter's
    // placeholder.
    return Portions(db, QStringLiteral("max"), QStringLiteral(" AND q.id_type_eating=?"),
                    {db::Value(dayMenuId), db::Value(cardId), db::Value(typeId)}, mealId);
}

std::optional<double> SumPortions(db::Database& db, std::int64_t dayMenuId, std::int64_t cardId,
                                  std::optional<std::int64_t> mealId) {
    // With no type filter the sum covers the eaters of every type.
    return Portions(db, QStringLiteral("sum"), QString(), {db::Value(dayMenuId), db::Value(cardId)},
                    mealId);
}

std::vector<DishColumn> RequirementDishColumns(db::Database& db, std::int64_t requirementId,
                                               const QString& filter,
                                               const std::vector<db::Value>& values,
                                               const QString& order) {
    // The requirement id fills m.IDM=? first; `values` must then follow the order of the
    // placeholders in `filter`. Both `filter` and `order` are spliced into the SQL text.
    std::vector<db::Value> bound{db::Value(requirementId)};
    bound.insert(bound.end(), values.begin(), values.end());
    std::vector<DishColumn> columns;
    db.forEachRow(
        QStringLiteral(
            "SELECT e.id AS g, min(e.ename) AS gname, cr.id AS card, min(cr.cname) AS cname, "
            "t.id AS type, min(t.shname) AS sname, m.output AS output "
            "FROM MENUTR_POINT AS m JOIN card_recipes AS cr ON cr.id=m.id_card "
            "JOIN eating AS e ON e.id=m.id_eating JOIN type_eating AS t ON t.id=m.id_type_eating "
            "WHERE m.IDM=? %1 GROUP BY e.id, cr.id, t.id, m.output ORDER BY %2")
            .arg(filter, order),
        bound, [&columns](const db::Row& r) { columns.push_back(DishColumn::fromRow(r, true)); });
    return columns;
}

std::vector<int> AssignLinesToSlots(const std::vector<DishSlot>& dishSlots,
                                    const std::vector<PostedLine>& lines, bool byMeal) {
    using Key = std::tuple<std::int64_t, std::int64_t, std::int64_t>;
    // Slot indices grouped by dish, type and meal, in slot order; when byMeal is false the meal is
    // 0 throughout, so slots of one dish and type at different meals fall into one group.
    std::map<Key, std::vector<int>> byDish;
    for (int i = 0; i < static_cast<int>(dishSlots.size()); ++i)
        byDish[{dishSlots[i].card, dishSlots[i].type, byMeal ? dishSlots[i].meal : 0}].push_back(i);
    // How many lines of a product have gone to one group of dishSlots so far.
    std::map<std::tuple<std::int64_t, std::int64_t, std::int64_t, double, std::int64_t>, int> taken;
    std::vector<int> assigned;
    assigned.reserve(lines.size());
    for (const PostedLine& line : lines) {
        const auto found = byDish.find({line.card, line.type, byMeal ? line.meal : 0});
        if (found == byDish.end()) {
            assigned.push_back(-1);
            continue;
        }
        // Output is matched by exact double equality; when no slot of the group has the line's
        // output, every slot of the group is a candidate.
        std::vector<int> candidates;
        for (int i : found->second)
            if (dishSlots[i].output && *dishSlots[i].output == line.output)
                candidates.push_back(i);
        const bool ofOutput = !candidates.empty();
        if (!ofOutput)
            candidates = found->second;
        // The output is part of the counter key only when the line matched by output (-1.0
        // otherwise), keeping the two counts apart. Example: two slots without output and three
        // lines of one product: k=0 gives slot 0, k=1 slot 1, k=2 gives min(2,1)=1, slot 1 again.
        int& k = taken[{line.card, line.type, byMeal ? line.meal : 0, ofOutput ? line.output : -1.0,
                        line.product}];
        // Every byDish group holds at least one index, so candidates is never empty here.
        assigned.push_back(candidates[std::min<std::size_t>(k, candidates.size() - 1)]);
        ++k;
    }
    return assigned;
}

CellSums SumLinesIntoCells(
    const std::vector<PostedLine>& lines, const std::vector<int>& assigned, bool brutto,
    const std::function<std::optional<std::pair<int, int>>(const PostedLine&, int slot)>& cellOf) {
    CellSums sums;
    // `assigned` is indexed with the line's position and must have an entry for each line.
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (assigned[i] < 0)
            continue;
        const auto cell = cellOf(lines[i], assigned[i]);
        if (!cell)
            continue;
        // operator[] starts a new cell at zero; `any` records that a line reached the cell even
        // where its quantities add up to 0.
        CellSum& sum = sums[*cell];
        sum.portion += lines[i].portion(brutto);
        sum.all += lines[i].all(brutto);
        sum.any = true;
    }
    return sums;
}

// The key of each sum is the first row of the product's pair; the one-portion layout also writes
// the row below it.
void WritePairQuantities(office::Sheet& s, const CellSums& sums, bool onePortion,
                         const QString& secondKey, std::optional<double> secondDefault) {
    const QString allKey = QStringLiteral("Schrif1");
    for (const auto& [place, sum] : sums) {
        const auto [r, x] = place;
        CellFont(s, r, x);
        AlignRight(s, r, x);
        // One row per product: only the quantity for all portions, bold, in the "Schrif1" size.
        if (!onePortion) {
            s.setValue(r, x, sum.all);
            s.setBold(office::CellRange::cell(r, x), true);
            CellFont(s, r, x, allKey, std::nullopt);
            continue;
        }
        s.setValue(r, x, sum.portion);
        s.setValue(r + 1, x, sum.all);
        AlignRight(s, r + 1, x);
        s.setBold(office::CellRange::cell(r + 1, x), true);
        CellFont(s, r + 1, x, secondKey, secondDefault);
    }
}

// The newest plstoim row dated on or before the day wins through ORDER BY pldate DESC LIMIT 1;
// ifnull reads a null cost as 0.
double PlannedCostPerEater(db::Database& db, std::int64_t typeId, const QDate& day) {
    return vb::Val(QStringLiteral("0") +
                   db.scalar(QStringLiteral("SELECT ifnull(stoim,0) AS s FROM plstoim "
                                            "WHERE id_type_eating=? AND pldate<=? "
                                            "ORDER BY pldate DESC LIMIT 1"),
                             {db::Value(typeId), db::Value::fromDate(day)})
                       .toString());
}

} // namespace menureq
