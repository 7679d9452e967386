/*
 * Creates, walks and copies the planned days of a plan-menu. CreatePlanDays writes "День 1" to
 * "День n" for a plan-menu with no days, and asks the user for n when it is given 0. PlanDayAfter
 * steps along the days in key order. CopyPlanDay copies one day's dishes into another day. Each
 * write runs in a transaction.
 */
#include "plandays.h"

#include "core/dbhelpers.h"
#include "core/globals.h"
#include "db/transaction.h"
#include "prompt/prompt.h"
#include "vb/vb.h"

#include <limits>

namespace planmenu {

namespace {

// The number of days an answer asks for; 0 for one that names none (text, 0, negative or
// more days than a day count holds).
int DaysAsked(const QString& answer) {
    // The typed conversion is used when it succeeds; otherwise Val's reading of the text is used.
    const auto typed = vb::CDbl(answer);
    const double number = typed ? *typed : vb::Val(answer);
    // The negated test also rejects NaN. Both 0.5 and 40000 give 0, since a day count must lie
    // from 1 to 32767.
    if (!(number >= 1) || number > std::numeric_limits<std::int16_t>::max())
        return 0;
    return vb::CInt(number);
}

} // namespace

void WritePlanDays(db::Database& database, std::int64_t menuTypeId, int count) {
    db::Transaction transaction(database);
    // A count of 0 or less inserts nothing.
    for (int day = 1; day <= count; ++day)
        database.insert(QStringLiteral("days"),
                        {{QStringLiteral("dname"), QStringLiteral("День ") + QString::number(day)},
                         {QStringLiteral("id_type_menu"), db::Value(menuTypeId)}});
    transaction.commit();
}

bool CreatePlanDays(std::int64_t menuTypeId, int dayCount) {
    db::Database* database = core::CurrentDatabase();
    if (!database)
        return false;
    const long long existing =
        core::LookupValue(QStringLiteral("select count(id) as v from days where id_type_menu=?"),
                          QStringLiteral("v"), {db::Value(menuTypeId)})
            .toInt64();
    // Days are created only for a plan-menu that has none; otherwise it returns false without
    // asking.
    if (existing > 0)
        return false;
    int count = dayCount;
    // For a count of 0 the user is asked, with 10 offered. A cancelled or blank answer returns
    // false without a warning, while an unusable number warns.
    if (count == 0) {
        const QString name =
            core::LookupValue(QStringLiteral("select tname from type_menu where id=?"),
                              QStringLiteral("tname"), {db::Value(menuTypeId)})
                .toString();
        const auto answer = prompt::input(
            QStringLiteral("Введите количество дней, на которое Вы будете составлять план-меню "
                           "\"%1\" (например, для 10-дневного меню введите 10).")
                .arg(name),
            core::ApplicationTitle(), QStringLiteral("10"));
        if (!answer || answer->trimmed().isEmpty())
            return false;
        count = DaysAsked(*answer);
        if (count <= 0) {
            prompt::warning(QStringLiteral("Не введено количество дней!"));
            return false;
        }
    }
    // A negative count passed in is refused here.
    if (count <= 0)
        return false;
    WritePlanDays(*database, menuTypeId, count);
    return true;
}

std::int64_t PlanDayAfter(db::Database& database, std::int64_t dayId, std::int64_t steps,
                          std::int64_t menuTypeId) {
    // counter starts counting only at dayId. For days 5, 7, 9 with dayId 5 and steps 1, at 5 the
    // counter goes to 1, and at 7 it equals steps, so 7 is returned. A dayId not in the plan-menu,
    // or too few days after it, gives 0.
    std::int64_t counter = 0;
    bool found = false;
    for (const db::Row& row : database.query(
             QStringLiteral("SELECT id AS id FROM days WHERE id_type_menu=? ORDER BY id"),
             {db::Value(menuTypeId)})) {
        const std::int64_t id = row.value(QStringLiteral("id")).toInt64();
        if (id == dayId)
            found = true;
        if (counter == steps)
            return found ? id : 0;
        if (found)
            ++counter;
    }
    return 0;
}

int CopyPlanDay(db::Database& database, std::int64_t sourceDayId, std::int64_t targetDayId,
                bool keepMeals) {
    db::Transaction transaction(database);
    // Each dish keeps its meal only when the bound flag equals -1; otherwise id_eating is NULL.
    // The result is the row count that execute reports.
    const int copied = database.execute(
        QStringLiteral("INSERT INTO plan_menu (id_day, id_eating, id_card_recipes, id_type_meal) "
                       "SELECT ?, iif(?=-1, id_eating, NULL), id_card_recipes, id_type_meal "
                       "FROM plan_menu WHERE id_day=? ORDER BY id"),
        {db::Value(targetDayId), db::Value::fromBool(keepMeals), db::Value(sourceDayId)});
    transaction.commit();
    return copied;
}

} // namespace planmenu
