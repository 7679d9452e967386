#include "mealshares.h"

#include "analysisperiod.h"
#include "calc/kitchensettings.h"

#include <map>
#include <optional>

namespace planmenu::analysis {

namespace {

QString factorColumn(ShareFactor factor) {
    switch (factor) {
    case ShareFactor::Protein:
        return QStringLiteral("protein");
    case ShareFactor::Fat:
        return QStringLiteral("fat");
    case ShareFactor::Carbohyd:
        return QStringLiteral("carbohyd");
    case ShareFactor::Calories:
        break;
    }
    return QStringLiteral("calories");
}

double round1(double v) {
    return calc::RoundHalfEven(v, 1);
}

// The factor's amount in one meal of one day for one type of eater.
struct MealAmount {
    std::int64_t dayId = 0;
    QString dayName;
    std::int64_t eaterTypeId = 0;
    QString eaterName;
    std::int64_t mealId = 0; // 0: no meal
    QString mealName;
    double amount = 0;
};

struct Norm {
    std::int64_t mealId;
    QString mealName;
    QString text;
};

std::vector<Norm> mealNorms(db::Database& database) {
    std::vector<Norm> norms;
    for (const db::Row& row : database.query(QStringLiteral(
             "SELECT DISTINCT e.id AS id, e.ename AS ename, "
             "iif(w.status, ifnull(w.proz1,'') || ' - ' || ifnull(w.proz2,''), w.proz1) AS norma "
             "FROM rasps_call AS w JOIN eating AS e ON e.id=w.id_eating ORDER BY e.id")))
        norms.push_back({row.at(0).toInt64(), row.at(1).toString(), row.at(2).toString()});
    return norms;
}

std::optional<QString> shareText(double part, double whole, double scale) {
    // A total of 0 gives no share.
    if (whole == 0)
        return std::nullopt;
    return NumberText(round1(part / whole * scale));
}

AnalysisRow shareRow(const QString& meal, const std::optional<QString>& share, const QString& norm,
                     bool red) {
    AnalysisRow r;
    r.set(0, QString());
    r.set(1, OneLine(meal));
    r.set(2, share.value_or(QString()));
    r.set(3, OneLine(norm));
    if (red)
        r.paint(1, 3, RedColour(), false);
    return r;
}

AnalysisRow heading(const QString& text, const QColor& colour, RowKind kind) {
    AnalysisRow r;
    r.kind = kind;
    r.set(0, QString());
    r.set(1, OneLine(text), true, colour);
    r.set(2, QStringLiteral(" "));
    r.set(3, QStringLiteral(" "));
    return r;
}

} // namespace

MealShares FillMealShares(db::Database& database, std::int64_t menuTypeId, ShareFactor factor) {
    MealShares result;
    const std::vector<std::int64_t> days = DayRangeCondition(database, menuTypeId);
    double scale = database
                       .scalar(QStringLiteral("SELECT sumdolpotr AS s FROM type_menu WHERE id=?"),
                               {IdValue(menuTypeId)})
                       .toDouble();
    if (scale == 0)
        scale = 100;

    // The column is one of four fixed names, never the user's text.
    const QString column = factorColumn(factor);
    db::Params params{IdValue(menuTypeId)};
    QString sql =
        QStringLiteral(
            "SELECT d.id AS did, d.dname AS dname, t.id AS tid, t.shname AS shname, "
            "ifnull(pl.id_eating,0) AS eid, e.ename AS ename, sum(o.output1*c.%1/100.0) AS amount "
            "FROM plan_menu AS pl JOIN card_recipes AS c ON c.id=pl.id_card_recipes "
            "JOIN output AS o ON o.id_card_recipe=c.id JOIN days AS d ON d.id=pl.id_day "
            "JOIN type_eating AS t ON t.id=o.id_type_eating "
            "LEFT JOIN eating AS e ON e.id=pl.id_eating "
            "WHERE t.id_type_menu=d.id_type_menu AND t.status<>0 AND d.id_type_menu=?")
            .arg(column);
    if (!days.empty()) {
        sql += QStringLiteral(" AND pl.id_day IN ") + IdPlaceholders(days.size());
        for (const std::int64_t id : days)
            params.push_back(IdValue(id));
    }
    sql += QStringLiteral(" GROUP BY d.id, t.id, ifnull(pl.id_eating,0) "
                          "ORDER BY d.id, t.shname, t.id, ifnull(pl.id_eating,0)");
    std::vector<MealAmount> amounts;
    for (const db::Row& row : database.query(sql, params))
        amounts.push_back({row.at(0).toInt64(), row.at(1).toString(), row.at(2).toInt64(),
                           row.at(3).toString(), row.at(4).toInt64(), row.at(5).toString(),
                           row.at(6).toDouble()});

    // Over the period: per type of eater and meal, and per type of eater in all.
    std::map<std::pair<QString, std::int64_t>, std::map<std::int64_t, double>> perMeal;
    std::map<std::pair<QString, std::int64_t>, double> perEater;
    for (const MealAmount& a : amounts) {
        perMeal[{a.eaterName, a.eaterTypeId}][a.mealId] += a.amount;
        perEater[{a.eaterName, a.eaterTypeId}] += a.amount;
    }
    QString lastEater;
    for (const Norm& norm : mealNorms(database)) {
        bool served = false;
        for (const auto& [eater, meals] : perMeal) {
            const auto found = meals.find(norm.mealId);
            if (found == meals.end())
                continue;
            served = true;
            if (eater.first != lastEater) {
                lastEater = eater.first;
                result.period.push_back(
                    heading(eater.first, HeadingColour(), RowKind::EaterHeading));
            }
            result.period.push_back(shareRow(
                norm.mealName, shareText(round1(found->second), round1(perEater[eater]), scale),
                norm.text, false));
        }
        if (!served)
            result.period.push_back(shareRow(norm.mealName, std::nullopt, norm.text, true));
    }

    // Day by day: the share of the day's total of the type of eater.
    std::map<std::pair<std::int64_t, std::int64_t>, double> dayTotals;
    for (const MealAmount& a : amounts)
        dayTotals[{a.dayId, a.eaterTypeId}] += a.amount;
    std::multimap<std::int64_t, QString> normsByMeal;
    for (const Norm& n : mealNorms(database))
        normsByMeal.insert({n.mealId, n.text});
    QString lastDay;
    bool firstDay = true;
    for (const MealAmount& a : amounts) {
        if (firstDay || a.dayName != lastDay) {
            firstDay = false;
            lastDay = a.dayName;
            // A new day lists its types of eater afresh.
            lastEater.clear();
            result.byDay.push_back(heading(a.dayName, RedColour(), RowKind::DayHeading));
        }
        if (a.eaterName != lastEater) {
            lastEater = a.eaterName;
            result.byDay.push_back(heading(a.eaterName, HeadingColour(), RowKind::EaterHeading));
        }
        const auto share =
            shareText(round1(a.amount), round1(dayTotals[{a.dayId, a.eaterTypeId}]), scale);
        const auto [from, to] = normsByMeal.equal_range(a.mealId);
        if (from == to)
            result.byDay.push_back(shareRow(a.mealName, share, QString(), false));
        for (auto it = from; it != to; ++it)
            result.byDay.push_back(shareRow(a.mealName, share, it->second, false));
    }
    return result;
}

} // namespace planmenu::analysis
