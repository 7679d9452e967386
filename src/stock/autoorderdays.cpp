#include "autoorderdays.h"

#include "planmenu/plandays.h"

#include <algorithm>

namespace stock {

namespace {

std::int64_t DayBound(db::Database& database, const QString& function, std::int64_t menuTypeId) {
    return database
        .scalar(QStringLiteral("SELECT %1(id) AS q FROM days WHERE id_type_menu=?").arg(function),
                {db::Value(menuTypeId)})
        .toInt64();
}

QString DayName(const PlanDayChoice& choice, std::int64_t dayId, db::Database& database) {
    for (const auto& [id, name] : choice.days)
        if (id == dayId)
            return name;
    return database
        .scalar(QStringLiteral("SELECT dname AS dname FROM days WHERE id=?"), {db::Value(dayId)})
        .toString();
}

} // namespace

PlanDayChoice PreparePlanDayChoice(db::Database& database, std::int64_t menuTypeId,
                                   std::int64_t dayCount) {
    PlanDayChoice choice;
    choice.menuTypeId = menuTypeId;
    choice.caption = database
                         .scalar(QStringLiteral("SELECT tname AS tname FROM type_menu WHERE id=?"),
                                 {db::Value(menuTypeId)})
                         .toString();
    for (const db::Row& row :
         database.query(QStringLiteral("SELECT id AS id, dname AS dname FROM days "
                                       "WHERE id_type_menu=? ORDER BY id"),
                        {db::Value(menuTypeId)}))
        choice.days.emplace_back(row.at(0).toInt64(), row.at(1).toString());
    if (choice.days.empty())
        return choice;

    // The latest order of the type, whatever its status; of two on one date the later one.
    const auto last = database.queryFirst(
        QStringLiteral("SELECT z.id_day AS id_day FROM zakaz AS z "
                       "JOIN orders AS o ON o.id=z.id_orders WHERE z.id_type_menu=? "
                       "ORDER BY o.odate DESC, o.id DESC, z.IDZ"),
        {db::Value(menuTypeId)});
    if (last) {
        const std::int64_t lastDay = last->at(0).toInt64();
        const std::int64_t maxId = DayBound(database, QStringLiteral("max"), menuTypeId);
        choice.lastFirstDay = lastDay;
        if (lastDay + dayCount > maxId) {
            // The last order ran past the last plan day: go on from the first.
            const std::int64_t offset = std::max<std::int64_t>(0, dayCount - (maxId - lastDay) - 1);
            choice.recommendedDay = planmenu::PlanDayAfter(
                database, DayBound(database, QStringLiteral("min"), menuTypeId), offset,
                menuTypeId);
        } else {
            choice.recommendedDay = planmenu::PlanDayAfter(database, lastDay, dayCount, menuTypeId);
        }
    }
    if (choice.recommendedDay == 0) {
        choice.preselected = 0;
        return choice;
    }
    for (std::size_t i = 0; i < choice.days.size(); ++i)
        if (choice.days[i].first == choice.recommendedDay) {
            choice.preselected = static_cast<int>(i);
            break;
        }
    choice.note = QStringLiteral("Примечание: Последний заказ рассчитывался с ") +
                  DayName(choice, choice.lastFirstDay, database) +
                  QStringLiteral(". Рекомендуем начать с ") +
                  DayName(choice, choice.recommendedDay, database) + QStringLiteral(".");
    return choice;
}

DayCondition BuildDayCondition(db::Database& database, std::int64_t menuTypeId,
                               std::int64_t firstDay, std::int64_t dayCount) {
    DayCondition condition;
    const std::int64_t maxId = DayBound(database, QStringLiteral("max"), menuTypeId);
    const std::int64_t minId = DayBound(database, QStringLiteral("min"), menuTypeId);
    std::int64_t wrap = -1;
    for (std::int64_t k = 1; k <= dayCount; ++k) {
        std::int64_t day = firstDay;
        if (k > 1) {
            if (firstDay + k - 1 > maxId)
                day = planmenu::PlanDayAfter(database, minId, ++wrap, menuTypeId);
            else
                day = planmenu::PlanDayAfter(database, firstDay, k - 1, menuTypeId);
        }
        condition.dayIds.push_back(day);
        condition.text +=
            (k == 1 ? QStringLiteral(" pm.id_day = ") : QStringLiteral(" or pm.id_day = ")) +
            QString::number(day);
    }
    return condition;
}

QString DayConditionLogLine(const DayCondition& condition) {
    return QStringLiteral("Выполняется автозаказ с условием ") + condition.text;
}

} // namespace stock
