/*
 * Decides whether placing a dish in a day repeats it too soon in a plan-menu's cycle of days.
 * NeighbourPlanDays reads the menu's day keys in order and picks two days on each side, wrapping
 * round at the ends. DishDaysInPlan counts the dish's plan_menu rows in those pairs and in the day
 * itself through countRows. DishRepeatsNearby chains the two. A database error in either read is
 * caught and gives empty neighbours or a count of 0, so no repeat is reported then.
 */
#include "repeatcheck.h"

#include <vector>

namespace planmenu {

namespace {

// Puts the first of up to two days into `second` (the value whose name ends in 2) and the
// other into `first`; one day fills only `second`.
void fillPair(const std::vector<std::int64_t>& found, std::int64_t& second, std::int64_t& first) {
    if (!found.empty())
        second = found[0];
    if (found.size() > 1)
        first = found[1];
}

// Keeps at most the first count entries; a shorter list comes back unchanged.
std::vector<std::int64_t> take(std::vector<std::int64_t> days, std::size_t count) {
    if (days.size() > count)
        days.resize(count);
    return days;
}

std::vector<std::int64_t> reversed(std::vector<std::int64_t> days) {
    return {days.rbegin(), days.rend()};
}

// Counts the dish's rows in one or two days of the menu, whatever the meal; the same day may be
// passed twice. The edited row is excluded unless countAllRows is set or its key is not positive.
long long countRows(db::Database& database, std::int64_t cardId, const RepeatScope& scope,
                    std::int64_t dayA, std::int64_t dayB) {
    QString sql = QStringLiteral("SELECT count(*) AS v FROM plan_menu AS p, days AS d "
                                 "WHERE d.id=p.id_day AND p.id_card_recipes=? "
                                 "AND d.id_type_menu=? AND (d.id=? OR d.id=?)");
    db::Params params{db::Value(cardId), db::Value(scope.menuTypeId), db::Value(dayA),
                      db::Value(dayB)};
    if (!scope.countAllRows && scope.planRowId > 0) {
        sql += QStringLiteral(" AND p.id<>?");
        params.push_back(db::Value(scope.planRowId));
    }
    try {
        return database.scalar(sql, params).toInt64();
    } catch (const db::Error&) {
        return 0;
    }
}

} // namespace

NeighbourDays NeighbourPlanDays(db::Database& database, std::int64_t menuTypeId,
                                std::int64_t dayId) {
    NeighbourDays n;
    std::vector<std::int64_t> days;
    try {
        for (const db::Row& row : database.query(
                 QStringLiteral("SELECT id AS id FROM days WHERE id_type_menu=? ORDER BY id"),
                 {db::Value(menuTypeId)}))
            days.push_back(row.at(0).toInt64());
    } catch (const db::Error&) {
        return n;
    }
    if (days.empty())
        return n;
    std::vector<std::int64_t> above;
    std::vector<std::int64_t> below;
    // Keys equal to dayId go into neither list. The day therefore appears as its own neighbour
    // only through the wrap-round fallbacks, as when the menu has just that one day.
    for (const std::int64_t id : days) {
        if (id > dayId)
            above.push_back(id);
        else if (id < dayId)
            below.push_back(id);
    }
    const std::vector<std::int64_t> lastTwo = take(reversed(days), 2);
    const std::vector<std::int64_t> firstTwo = take(days, 2);

    // The following days: the two nearest above the day, the later first.
    fillPair(dayId >= 1 ? reversed(take(above, 2)) : lastTwo, n.NextPlanDay2, n.NextPlanDay1);
    // Example for days 10, 11, 12, 13. For dayId 13, above is empty, so the first two are
    // reversed: NextPlanDay2 is 11 and NextPlanDay1 is 10. For dayId 12, NextPlanDay2 is 13 and
    // NextPlanDay1 falls back to 10.
    if (n.NextPlanDay2 == 0)
        fillPair(reversed(firstTwo), n.NextPlanDay2, n.NextPlanDay1);
    if (n.NextPlanDay1 == 0)
        n.NextPlanDay1 = days.front();

    // The preceding days: the two nearest below the day, the earlier first.
    fillPair(dayId >= 1 ? reversed(take(reversed(below), 2)) : firstTwo, n.PrevPlanDay2,
             n.PrevPlanDay1);
    if (n.PrevPlanDay2 == 0)
        fillPair(lastTwo, n.PrevPlanDay2, n.PrevPlanDay1);
    if (n.PrevPlanDay1 == 0)
        n.PrevPlanDay1 = days.back();
    return n;
}

bool DishDaysInPlan(db::Database& database, std::int64_t cardId, std::int64_t dayId,
                    const NeighbourDays& neighbours, const RepeatScope& scope) {
    // Any row of the dish in either neighbour pair is a repeat.
    if (countRows(database, cardId, scope, neighbours.PrevPlanDay2, neighbours.PrevPlanDay1) > 0)
        return true;
    if (countRows(database, cardId, scope, neighbours.NextPlanDay2, neighbours.NextPlanDay1) > 0)
        return true;
    // The day itself is passed twice, so only its own rows are counted. One existing row is enough
    // unless twoInDay asks for 2.
    return countRows(database, cardId, scope, dayId, dayId) >= (scope.twoInDay ? 2 : 1);
}

bool DishRepeatsNearby(db::Database& database, std::int64_t cardId, std::int64_t dayId,
                       const RepeatScope& scope) {
    return DishDaysInPlan(database, cardId, dayId,
                          NeighbourPlanDays(database, scope.menuTypeId, dayId), scope);
}

QString RepeatQuestion() {
    return QStringLiteral(
        "Блюдо включено в План-меню в предыдущие или последующие два дня. Все равно добавить?");
}

} // namespace planmenu
