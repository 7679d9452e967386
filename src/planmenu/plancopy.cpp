/*
 * Copies the planned days of one plan-menu, with their dishes, into another plan-menu under a
 * single transaction. The window provides, through hooks, the choice of source and the opening of
 * the eater types. CopyPlanMenuFrom lets the user pick a source among the plan-menus of the
 * target's status and copies every day. CopyPlanMenuDays takes a given source and skips each day
 * whose name the target already has. Both refuse a source with no days, and after copying both
 * offer to open the types of eaters.
 */
#include "plancopy.h"

#include "core/dbhelpers.h"
#include "core/progressbar.h"
#include "db/transaction.h"
#include "prompt/prompt.h"

namespace planmenu {

namespace {

const QString NoDays =
    QStringLiteral("У выбранного плана-меню не заполнены плановые дни. Копирование не возможно.");

bool hasDays(db::Database& database, std::int64_t menuTypeId) {
    return database
        .queryFirst(QStringLiteral("SELECT id FROM days WHERE id_type_menu=? LIMIT 1"),
                    {db::Value(menuTypeId)})
        .has_value();
}

// The days of the source in the order of their keys, each with its dishes in theirs; a day
// the target already has by name is passed over when asked.
void copyDays(db::Database& database, std::int64_t source, std::int64_t target,
              bool skipNamedAlike) {
    // Every day and dish is written under this one transaction, which is committed only after the
    // loop ends.
    db::Transaction transaction(database);
    const db::RowSet days =
        database.query(QStringLiteral("SELECT id,dname FROM days WHERE id_type_menu=? ORDER BY id"),
                       {db::Value(source)});
    // A copy of many days shows its progress.
    const core::ProgressShown progress(0, static_cast<int>(days.size()));
    int done = 0;
    for (const db::Row& day : days) {
        core::SetProgressValue(++done);
        // The name check sees the target as it stands, including days inserted earlier in this
        // loop. So of two source days with the same name, only the first is copied.
        if (skipNamedAlike &&
            database
                .queryFirst(QStringLiteral("SELECT id FROM days WHERE id_type_menu=? AND dname=?"),
                            {db::Value(target), day.at(1)})
                .has_value())
            continue;
        const std::int64_t newDay = database.insert(
            QStringLiteral("days"), {{QStringLiteral("id_type_menu"), db::Value(target)},
                                     {QStringLiteral("dname"), day.at(1)}});
        // The dishes go under the new day with their meal, card and meal type, in the source's key
        // order.
        database.execute(
            QStringLiteral("INSERT INTO plan_menu (id_day,id_eating,id_card_recipes,id_type_meal) "
                           "SELECT ?,id_eating,id_card_recipes,id_type_meal FROM plan_menu "
                           "WHERE id_day=? ORDER BY id"),
            {db::Value(newDay), day.at(0)});
    }
    transaction.commit();
}

void offerEaterTypes(const QString& done, const PlanCopyHooks& hooks) {
    // The reference book opens only on a "yes" answer, and only when the hook is set.
    if (prompt::ask(done + QStringLiteral(
                               " Для корректной работы программы рекомендуется добавить типы "
                               "довольствующихся для нового плана-меню. При этом будут также "
                               "добавлены (скопированы) выходы блюд и нормы питания. Открыть "
                               "справочник \"Типы довольствующихся\"? \"Да\" - открыть, \"Нет\" - "
                               "не открывать.")) &&
        hooks.openEaterTypes)
        hooks.openEaterTypes();
}

} // namespace

bool CopyPlanMenuFrom(std::int64_t targetMenuTypeId, const PlanCopyHooks& hooks) {
    db::Database* database = core::CurrentDatabase();
    if (!database || !hooks.choosePlanMenu)
        return false;
    // The target's status limits which plan-menus the chooser offers as sources.
    const std::int64_t status =
        core::LookupValue(QStringLiteral("SELECT status FROM type_menu WHERE id=?"),
                          QStringLiteral("status"), {db::Value(targetMenuTypeId)})
            .toInt64();
    const auto chosen = hooks.choosePlanMenu(targetMenuTypeId, status);
    // A cancel returns false silently; a confirm without a choice (-1) warns first.
    if (!chosen)
        return false;
    if (*chosen == -1) {
        prompt::warning(
            QStringLiteral("Не был выбран план-меню. Заполнение плана-меню невозможно."));
        return false;
    }
    if (!hasDays(*database, *chosen)) {
        prompt::warning(NoDays);
        return false;
    }
    // No name check is made here, so every source day is copied even if the target has a day of
    // that name.
    copyDays(*database, *chosen, targetMenuTypeId, false);
    offerEaterTypes(QStringLiteral("Добавление (копирование) выполнено."), hooks);
    return true;
}

bool CopyPlanMenuDays(std::int64_t sourceMenuTypeId, std::int64_t targetMenuTypeId,
                      const PlanCopyHooks& hooks) {
    db::Database* database = core::CurrentDatabase();
    if (!database)
        return false;
    if (!hasDays(*database, sourceMenuTypeId)) {
        prompt::warning(NoDays);
        return false;
    }
    copyDays(*database, sourceMenuTypeId, targetMenuTypeId, true);
    offerEaterTypes(QStringLiteral("Копирование выполнено."), hooks);
    return true;
}

} // namespace planmenu
