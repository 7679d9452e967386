/*
 * Lists a plan-menu type's dishes, or the serving days of one dish, and marks the entries whose
 * serving repeats nearby. DishRepeatRows reads every dish's serving days once through servedDays
 * and checks each distinct day. ServingDayRows checks each serving row of one dish. Both decide a
 * repeat through DishRepeatsNearby with the same scope.
 */
#include "dishrepeats.h"

#include "planmenu/repeatcheck.h"

#include <map>
#include <set>

namespace planmenu::analysis {

namespace {

// The days on which each dish of the type is served.
std::map<std::int64_t, std::set<std::int64_t>> servedDays(db::Database& database,
                                                          std::int64_t menuTypeId) {
    std::map<std::int64_t, std::set<std::int64_t>> days;
    for (const db::Row& row : database.query(
             QStringLiteral("SELECT p.id_card_recipes AS card, p.id_day AS day FROM plan_menu AS p "
                            "JOIN days AS d ON d.id=p.id_day WHERE d.id_type_menu=? ORDER BY p.id"),
             {IdValue(menuTypeId)}))
        days[row.at(0).toInt64()].insert(row.at(1).toInt64());
    return days;
}

// A serving repeats when the dish stands on one of the two planned days before or after
// its day (the days as a cycle), or twice on the day itself; no serving is left out.
bool repeats(db::Database& database, std::int64_t menuTypeId, std::int64_t card, std::int64_t day) {
    RepeatScope scope;
    scope.menuTypeId = menuTypeId;
    scope.countAllRows = true;
    scope.twoInDay = true;
    return DishRepeatsNearby(database, card, day, scope);
}

// Column 0 is left as is; the filled columns from 1 up to last are painted.
void markRow(AnalysisRow& row, int last) {
    row.paint(1, last, RedColour(), true);
}

} // namespace

AnalysisRows DishRepeatRows(db::Database& database, std::int64_t menuTypeId) {
    const auto served = servedDays(database, menuTypeId);
    AnalysisRows rows;
    // DISTINCT over name, number text and key gives one row per dish. The number text is the card
    // number, or empty when it is null, followed by '/' and the recipe number when that is set.
    for (const db::Row& row : database.query(
             QStringLiteral("SELECT DISTINCT c.cname AS cname, ifnull(c.number,'') || "
                            "iif(c.numRec IS NULL, '', '/' || c.numRec) AS numrec_number, "
                            "c.id AS id FROM plan_menu AS p, days AS d, card_recipes AS c "
                            "WHERE d.id=p.id_day AND c.id=p.id_card_recipes AND d.id_type_menu=? "
                            "ORDER BY c.cname, c.id"),
             {IdValue(menuTypeId)})) {
        const std::int64_t card = row.at(2).toInt64();
        AnalysisRow r;
        r.set(0, QString());
        r.set(1, OneLine(row.at(1).toString()));
        r.set(2, OneLine(row.at(0).toString()));
        r.set(3, QString::number(card));
        const auto days = served.find(card);
        for (const std::int64_t day :
             days == served.end() ? std::set<std::int64_t>{} : days->second)
            if (repeats(database, menuTypeId, card, day)) {
                markRow(r, 3);
                break;
            }
        rows.push_back(r);
    }
    return rows;
}

AnalysisRows ServingDayRows(db::Database& database, std::int64_t menuTypeId, std::int64_t cardId) {
    AnalysisRows rows;
    // No DISTINCT, so a day with two servings of the dish gives two rows.
    for (const db::Row& row : database.query(
             QStringLiteral("SELECT d.dname AS dname, d.id AS id FROM plan_menu AS p, days AS d "
                            "WHERE d.id=p.id_day AND p.id_card_recipes=? AND d.id_type_menu=? "
                            "ORDER BY d.id"),
             {IdValue(cardId), IdValue(menuTypeId)})) {
        AnalysisRow r;
        r.set(0, QString());
        r.set(1, OneLine(row.at(0).toString()));
        if (repeats(database, menuTypeId, cardId, row.at(1).toInt64()))
            markRow(r, 1);
        rows.push_back(r);
    }
    return rows;
}

} // namespace planmenu::analysis
