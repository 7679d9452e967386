/*
 * Checks whether a dish may go into a planned day. It counts the day's rows of that dish, within
 * the meal as well when grouping is 2, leaving out the edited row. When any such row remains, it
 * looks up the dish, meal and day names by key to build the warning.
 */
#include "plandishes.h"

#include "core/dbhelpers.h"
#include "prompt/prompt.h"

namespace planmenu {

namespace {

// Reads one column of the row with the given key. Only the key is bound as a parameter; the table
// and column are spliced into the SQL text, so callers pass fixed names.
QString nameOf(const QString& table, const QString& column, std::int64_t id) {
    return core::LookupValue(QStringLiteral("SELECT %1 FROM %2 WHERE id=?").arg(column, table),
                             column, {db::Value(id)})
        .toString();
}

} // namespace

bool AddDishToDay(std::int64_t dayId, std::int64_t dishId, std::int64_t mealId, int grouping,
                  std::int64_t editedRowId) {
    QString sql =
        QStringLiteral("SELECT count(id) AS v, sum(id<>?) AS others FROM plan_menu WHERE id_day=? "
                       "AND id_card_recipes=?");
    db::Params params{db::Value(editedRowId), db::Value(dayId), db::Value(dishId)};
    if (grouping == 2) {
        sql += QStringLiteral(" AND id_eating=?");
        params.push_back(db::Value(mealId));
    }
    // Only "others" is used: sum(id<>?) counts the matching rows whose key differs from
    // editedRowId. Example: rows 5 and 9 hold the dish and row 5 is being edited, so others is 1
    // and the dish is refused; if row 5 alone held it, others would be 0 and it passes.
    const db::Value others = core::LookupValue(sql, QStringLiteral("others"), params);
    if (others.toInt64() == 0)
        return true;
    // The meal phrase is only built for grouping 2, where the clash is within one meal; otherwise
    // it stays empty.
    const QString meal =
        grouping == 2 ? QStringLiteral("для ") +
                            nameOf(QStringLiteral("eating"), QStringLiteral("ename"), mealId) +
                            QStringLiteral("а")
                      : QString();
    prompt::warning(QStringLiteral("Выполнение операции невозможно. Блюдо \"") +
                    nameOf(QStringLiteral("card_recipes"), QStringLiteral("cname"), dishId) +
                    QStringLiteral("\" ") + meal + QStringLiteral(" в дне \"") +
                    nameOf(QStringLiteral("days"), QStringLiteral("dname"), dayId) +
                    QStringLiteral("\" уже добавлено."));
    return false;
}

} // namespace planmenu
