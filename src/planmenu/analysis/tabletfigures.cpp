#include "tabletfigures.h"

#include "analysisrows.h"
#include "calc/kitchensettings.h"

namespace planmenu::analysis {

namespace {

double round1(double v) {
    return calc::RoundHalfEven(v, 1);
}

// The limits by meal, the first row of each meal winning. A file that lacks the limits book
// (made before it existed) has no limits.
std::map<std::int64_t, TabletLimits> limitsByMeal(db::Database& database, const QString& sql,
                                                  const db::Params& params) {
    std::map<std::int64_t, TabletLimits> limits;
    db::RowSet rows;
    try {
        rows = database.query(sql, params);
    } catch (const db::Error&) {
        return limits;
    }
    for (const db::Row& row : rows) {
        const bool range = row.at(1).toBool();
        limits[row.at(0).toInt64()] = {range, row.at(2).toDouble(),
                                       range ? row.at(3).toDouble() : 0};
    }
    return limits;
}

} // namespace

TabletFigures::TabletFigures(db::Database& database, std::int64_t menuTypeId,
                             std::int64_t eaterTypeId) {
    m_volume = limitsByMeal(
        database,
        QStringLiteral("SELECT id_eating AS e, status AS s, objemMin AS lo, objemMax AS hi "
                       "FROM sobblud WHERE id_type_eating=? ORDER BY idSO DESC"),
        {IdValue(eaterTypeId)});
    m_energy =
        limitsByMeal(database,
                     QStringLiteral("SELECT id_eating AS e, status AS s, proz1 AS p1, proz2 AS p2 "
                                    "FROM rasps_call ORDER BY IDRC DESC"),
                     {});
    // The energy of the dishes that have an output for the type of eater.
    for (const db::Row& row : database.query(
             QStringLiteral("SELECT p.id_day AS day, ifnull(p.id_eating,0) AS meal, "
                            "sum(o.output1*c.calories/100.0) AS cal FROM plan_menu AS p "
                            "JOIN card_recipes AS c ON c.id=p.id_card_recipes "
                            "JOIN output AS o ON o.id_card_recipe=c.id AND o.id_type_eating=? "
                            "JOIN days AS d ON d.id=p.id_day JOIN type_eating AS t "
                            "ON t.id=o.id_type_eating AND t.id_type_menu=d.id_type_menu "
                            "AND t.status<>0 WHERE d.id_type_menu=? "
                            "GROUP BY p.id_day, ifnull(p.id_eating,0)"),
             {IdValue(eaterTypeId), IdValue(menuTypeId)})) {
        const double cal = row.at(2).toDouble();
        m_mealEnergy[{row.at(0).toInt64(), row.at(1).toInt64()}] = cal;
        m_dayEnergy[row.at(0).toInt64()] += cal;
    }
    for (auto& [day, energy] : m_dayEnergy)
        energy = round1(energy);
    m_scale = database
                  .scalar(QStringLiteral("SELECT sumdolpotr AS s FROM type_menu WHERE id=?"),
                          {IdValue(menuTypeId)})
                  .toDouble();
    if (m_scale == 0)
        m_scale = 100;
}

double TabletFigures::dayEnergy(std::int64_t dayId) const {
    const auto found = m_dayEnergy.find(dayId);
    return found == m_dayEnergy.end() ? 0 : found->second;
}

MealCheck TabletFigures::check(std::int64_t dayId, std::int64_t mealId, double volume) const {
    MealCheck c;
    const auto volumeLimits = m_volume.find(mealId);
    const TabletLimits v = volumeLimits == m_volume.end() ? TabletLimits{} : volumeLimits->second;
    c.volume = volume;
    c.volumeText = QStringLiteral("Суммарный объем (") + NumberText(v.low) +
                   (v.range && v.high != 0 ? QLatin1Char('-') + NumberText(v.high) : QString()) +
                   QStringLiteral("г)");
    c.volumeOutside = volume < v.low || (v.range && volume > v.high);

    const auto energyLimits = m_energy.find(mealId);
    const TabletLimits e = energyLimits == m_energy.end() ? TabletLimits{} : energyLimits->second;
    c.energyText = QStringLiteral("Калорийность (") + NumberText(e.low) +
                   (e.high != 0 ? QLatin1Char('-') + NumberText(e.high) : QString()) +
                   QStringLiteral("%)");
    const auto meal = m_mealEnergy.find({dayId, mealId});
    const double day = dayEnergy(dayId);
    if (meal != m_mealEnergy.end() && day != 0)
        c.share = std::min(round1(round1(meal->second) / day * m_scale), 100.0);
    c.energyOutside = e.range ? (c.share > e.high || c.share < e.low) : c.share != e.low;
    return c;
}

void HighlightTabletCell(TabletCells& grid, int row, int column, CellMark& highlighted,
                         CellMark& marked, bool keepClipboardMark, const QColor& highlight) {
    const auto restore = [&grid](const CellMark& mark) {
        if (mark.row < 0 || !grid.exists(mark.row, mark.column) ||
            (!mark.saved.background.isValid() && !mark.saved.text.isValid()))
            return;
        grid.setCurrent(mark.row, mark.column);
        grid.setPaint(mark.row, mark.column, mark.saved);
    };
    if (!keepClipboardMark) {
        restore(highlighted);
        restore(marked);
    } else if (highlighted.row != marked.row || highlighted.column != marked.column) {
        restore(highlighted);
    }
    grid.setCurrent(row, column);
    highlighted.saved = grid.paint(row, column);
    grid.setPaint(row, column, {highlight, QColor(255, 255, 255)});
    highlighted.row = row;
    highlighted.column = column;
}

} // namespace planmenu::analysis
