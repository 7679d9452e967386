#include "dishrepeats.h"

#include <QCollator>

#include <algorithm>
#include <map>

namespace planmenu::analysis {

namespace {

// The servings of the type's dishes: how often each dish stands on each day.
struct Servings {
    std::vector<std::int64_t> days; // the type's days in the order of their keys
    std::map<std::pair<std::int64_t, std::int64_t>, int> count; // card, day
};

Servings readServings(db::Database& database, std::int64_t menuTypeId) {
    Servings s;
    for (const db::Row& row : database.query(
             QStringLiteral("SELECT id AS id FROM days WHERE id_type_menu=? ORDER BY id"),
             {IdValue(menuTypeId)}))
        s.days.push_back(row.at(0).toInt64());
    for (const db::Row& row : database.query(
             QStringLiteral("SELECT p.id_card_recipes AS card, p.id_day AS day FROM plan_menu AS p "
                            "JOIN days AS d ON d.id=p.id_day WHERE d.id_type_menu=?"),
             {IdValue(menuTypeId)}))
        ++s.count[{row.at(0).toInt64(), row.at(1).toInt64()}];
    return s;
}

// Whether the dish served on the day is served on one of the two days before or after it,
// the days taken as a cycle, or twice on the day itself.
bool repeats(const Servings& s, std::int64_t card, std::int64_t day) {
    const auto at = std::find(s.days.begin(), s.days.end(), day);
    if (at == s.days.end())
        return false;
    const auto n = static_cast<std::ptrdiff_t>(s.days.size());
    const std::ptrdiff_t i = at - s.days.begin();
    const auto served = [&](std::int64_t d) {
        const auto found = s.count.find({card, d});
        return found == s.count.end() ? 0 : found->second;
    };
    for (const std::ptrdiff_t step : {-2, -1, 1, 2}) {
        const std::int64_t neighbour = s.days[static_cast<std::size_t>(((i + step) % n + n) % n)];
        // In a cycle of one or two days the day is its own neighbour.
        if (served(neighbour) > 0)
            return true;
    }
    return served(day) >= 2;
}

void markRow(AnalysisRow& row, int last) {
    row.paint(1, last, RedColour(), true);
}

} // namespace

AnalysisRows DishRepeatRows(db::Database& database, std::int64_t menuTypeId) {
    const Servings s = readServings(database, menuTypeId);
    AnalysisRows rows;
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
        for (const std::int64_t day : s.days)
            if (s.count.count({card, day}) && repeats(s, card, day)) {
                markRow(r, 3);
                break;
            }
        rows.push_back(r);
    }
    return rows;
}

AnalysisRows ServingDayRows(db::Database& database, std::int64_t menuTypeId, std::int64_t cardId) {
    const Servings s = readServings(database, menuTypeId);
    AnalysisRows rows;
    for (const db::Row& row : database.query(
             QStringLiteral("SELECT d.dname AS dname, d.id AS id FROM plan_menu AS p, days AS d "
                            "WHERE d.id=p.id_day AND p.id_card_recipes=? AND d.id_type_menu=? "
                            "ORDER BY d.id"),
             {IdValue(cardId), IdValue(menuTypeId)})) {
        AnalysisRow r;
        r.set(0, QString());
        r.set(1, OneLine(row.at(0).toString()));
        if (repeats(s, cardId, row.at(1).toInt64()))
            markRow(r, 1);
        rows.push_back(r);
    }
    return rows;
}

} // namespace planmenu::analysis
