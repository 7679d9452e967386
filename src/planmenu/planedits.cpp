/*
 * Carries out the edits the plan-menu window makes to plan_menu rows: inserting, pasting, moving,
 * swapping and deleting. Every write runs inside a db::Transaction that is committed only after
 * its last statement. Pastes of a single dish and moves first go through MayPlaceDish, which runs
 * AddDishToDay's duplicate check and then, when the context asks for it, the neighbouring-day
 * repeat check with a question. Deletions share two helpers: one statement, or one statement per
 * key. The keys the functions answer let the caller reselect a cell after refilling.
 */
#include "planedits.h"

#include "plandishes.h"
#include "repeatcheck.h"

#include "db/transaction.h"
#include "prompt/prompt.h"

namespace planmenu {

namespace {

// Runs a one-value query and maps a NULL result, as min(id) gives over no rows, to nullopt.
std::optional<std::int64_t> firstRow(db::Database& database, const QString& sql,
                                     const db::Params& params) {
    const db::Value id = database.scalar(sql, params);
    if (id.isNull())
        return std::nullopt;
    return id.toInt64();
}

// The dishes of a day (and meal, when one is given) as they stand before the paste
// starts, in the order of their keys.
std::vector<std::pair<std::int64_t, std::int64_t>>
sourceDishes(db::Database& database, std::int64_t dayId, std::int64_t mealId) {
    QString sql = QStringLiteral("SELECT id_eating AS meal, id_card_recipes AS card FROM "
                                 "plan_menu WHERE id_day=?");
    db::Params params{db::Value(dayId)};
    if (mealId != 0) {
        sql += QStringLiteral(" AND id_eating=?");
        params.push_back(db::Value(mealId));
    }
    sql += QStringLiteral(" ORDER BY id");
    std::vector<std::pair<std::int64_t, std::int64_t>> dishes;
    for (const db::Row& row : database.query(sql, params))
        dishes.emplace_back(row.at(0).toInt64(), row.at(1).toInt64());
    return dishes;
}

// Runs a single statement in its own transaction and answers the count execute reports.
int deleteWhere(db::Database& database, const QString& sql, const db::Params& params) {
    db::Transaction transaction(database);
    const int removed = database.execute(sql, params);
    transaction.commit();
    return removed;
}

// Runs the statement once per key inside one transaction, so all keys are removed together or none
// are. An empty list answers 0.
int deleteEach(db::Database& database, const QString& sql, const std::vector<std::int64_t>& ids) {
    db::Transaction transaction(database);
    int removed = 0;
    for (const std::int64_t id : ids)
        removed += database.execute(sql, {db::Value(id)});
    transaction.commit();
    return removed;
}

} // namespace

std::int64_t InsertPlanRow(db::Database& database, std::int64_t dayId, std::int64_t mealId,
                           std::int64_t cardId) {
    return database.insert(QStringLiteral("plan_menu"),
                           {{QStringLiteral("id_day"), db::Value(dayId)},
                            {QStringLiteral("id_eating"), db::Value(mealId)},
                            {QStringLiteral("id_card_recipes"), db::Value(cardId)}});
}

bool MayPlaceDish(db::Database& database, const PlanContext& context, std::int64_t cardId,
                  std::int64_t dayId, std::int64_t mealId, std::int64_t editedRowId,
                  bool countAllRows, const QString& question) {
    // The duplicate check comes first and warns on its own. The repeat question is only reached
    // for a dish it lets through.
    if (!AddDishToDay(dayId, cardId, mealId, context.grouping, editedRowId))
        return false;
    if (!context.repeatCheck)
        return true;
    // twoInDay is false: the dish is not written yet, so a single existing row in the target day
    // already counts as a repeat.
    const RepeatScope scope{context.menuTypeId, editedRowId, countAllRows, false};
    if (!DishRepeatsNearby(database, cardId, dayId, scope))
        return true;
    // No is passed as the default answer; the result is whatever the user answers.
    return prompt::ask(question.isEmpty() ? RepeatQuestion() : question, prompt::Answer::No);
}

std::optional<std::int64_t> PasteCell(db::Database& database, const PlanContext& context,
                                      const PlanCell& source, std::int64_t targetDay,
                                      std::int64_t targetMeal, std::int64_t selectedMeal) {
    // A target cell with no meal, such as a day cell, takes the source's meal.
    const std::int64_t meal = targetMeal != 0 ? targetMeal : source.mealId;
    // A cell carrying a row key is one dish. It is checked as a new row (editedRowId 0, all rows
    // counted) and inserted alone.
    if (source.rowId != 0) {
        if (!MayPlaceDish(database, context, source.cardId, targetDay, meal, 0, true))
            return std::nullopt;
        db::Transaction transaction(database);
        const std::int64_t row = InsertPlanRow(database, targetDay, meal, source.cardId);
        transaction.commit();
        return row;
    }
    // Otherwise the source is a whole meal (mealId set) or a whole day (mealId 0), and its rows
    // are copied without checks.
    const bool wholeDay = source.mealId == 0;
    // The source rows are read before any insert, so pasting a day onto itself does not copy its
    // own new rows a second time.
    const auto dishes = sourceDishes(database, source.dayId, source.mealId);
    db::Transaction transaction(database);
    for (const auto& [ownMeal, card] : dishes) {
        // A whole day keeps each dish's own meal. A meal goes into the target's meal, or the
        // source meal when that is 0. Example: pasting meal 3 onto a day cell gives targetMeal 0,
        // so meal is 3.
        const std::int64_t into = wholeDay ? ownMeal : meal;
        InsertPlanRow(database, targetDay, into != 0 ? into : source.mealId, card);
    }
    transaction.commit();
    // Answers the lowest key in the target day, or in its selectedMeal for a meal paste. If
    // nothing is found there, the source row key is answered.
    const auto first =
        wholeDay ? firstRow(database,
                            QStringLiteral("SELECT min(id) AS id FROM plan_menu WHERE id_day=?"),
                            {db::Value(targetDay)})
                 : firstRow(database,
                            QStringLiteral("SELECT min(id) AS id FROM plan_menu WHERE id_day=? "
                                           "AND id_eating=?"),
                            {db::Value(targetDay), db::Value(selectedMeal)});
    return first ? *first : source.rowId;
}

std::optional<std::int64_t> MoveDishToCell(db::Database& database, const PlanContext& context,
                                           const PlanCell& moved, const PlanCell& target,
                                           bool countAllRows) {
    // Same meal rule as PasteCell. The moved row is passed as editedRowId so it does not count
    // against itself.
    const std::int64_t meal = target.mealId != 0 ? target.mealId : moved.mealId;
    if (!MayPlaceDish(database, context, moved.cardId, target.dayId, meal, moved.rowId,
                      countAllRows))
        return std::nullopt;
    db::Transaction transaction(database);
    std::int64_t holder = moved.rowId;
    // A target dish with the smaller key trades contents with the moved row. The moved dish then
    // sits in the earlier-keyed row, which BuildTablet, ordering by key, lists first.
    if (target.cardId != 0 && target.rowId < moved.rowId) {
        const auto targetRow = database.queryFirst(
            QStringLiteral("SELECT id_eating AS meal, id_card_recipes AS card, id_day AS day "
                           "FROM plan_menu WHERE id=?"),
            {db::Value(target.rowId)});
        // If the target row cannot be read, nothing is updated and the moved row's key is
        // answered.
        if (targetRow) {
            database.update(QStringLiteral("plan_menu"), QStringLiteral("id"),
                            db::Value(moved.rowId),
                            {{QStringLiteral("id_eating"), targetRow->at(0)},
                             {QStringLiteral("id_card_recipes"), targetRow->at(1)},
                             {QStringLiteral("id_day"), targetRow->at(2)}});
            database.update(QStringLiteral("plan_menu"), QStringLiteral("id"),
                            db::Value(target.rowId),
                            {{QStringLiteral("id_eating"), db::Value(target.mealId)},
                             {QStringLiteral("id_card_recipes"), db::Value(moved.cardId)},
                             {QStringLiteral("id_day"), db::Value(target.dayId)}});
            // The target row now carries the moved card, so it is the row to reselect.
            holder = target.rowId;
        }
    } else {
        // Otherwise the moved row keeps its key and card. It changes day, and changes meal only
        // when the target names one.
        db::Fields fields{{QStringLiteral("id_day"), db::Value(target.dayId)}};
        if (target.mealId != 0)
            fields.push_back({QStringLiteral("id_eating"), db::Value(target.mealId)});
        database.update(QStringLiteral("plan_menu"), QStringLiteral("id"), db::Value(moved.rowId),
                        fields);
    }
    transaction.commit();
    return holder;
}

void SwapPlanRows(db::Database& database, std::int64_t firstRowId, std::int64_t secondRowId) {
    // The column order here matches the names list below, so at(i) pairs with names[i]. Both rows
    // are read before either is written.
    const QString read = QStringLiteral("SELECT id_eating AS e, id_type_meal AS t, "
                                        "id_card_recipes AS c, id_day AS d FROM plan_menu "
                                        "WHERE id=?");
    const auto first = database.queryFirst(read, {db::Value(firstRowId)});
    const auto second = database.queryFirst(read, {db::Value(secondRowId)});
    // If either row is missing, neither is changed.
    if (!first || !second)
        return;
    const QStringList names{QStringLiteral("id_eating"), QStringLiteral("id_type_meal"),
                            QStringLiteral("id_card_recipes"), QStringLiteral("id_day")};
    db::Fields intoFirst;
    db::Fields intoSecond;
    for (int i = 0; i < names.size(); ++i) {
        intoFirst.push_back({names[i], second->at(i)});
        // Only this direction goes through toInt64; intoFirst takes the second row's values as
        // they were read.
        intoSecond.push_back({names[i], db::Value(first->at(i).toInt64())});
    }
    // Both updates share one transaction, so one row cannot end up swapped while the other is not.
    db::Transaction transaction(database);
    database.update(QStringLiteral("plan_menu"), QStringLiteral("id"), db::Value(firstRowId),
                    intoFirst);
    database.update(QStringLiteral("plan_menu"), QStringLiteral("id"), db::Value(secondRowId),
                    intoSecond);
    transaction.commit();
}

int DeletePlanRow(db::Database& database, std::int64_t rowId) {
    return deleteWhere(database, QStringLiteral("DELETE FROM plan_menu WHERE id=?"),
                       {db::Value(rowId)});
}

int DeleteMealDishes(db::Database& database, std::int64_t dayId, std::int64_t mealId) {
    return deleteWhere(database,
                       QStringLiteral("DELETE FROM plan_menu WHERE id_day=? AND id_eating=?"),
                       {db::Value(dayId), db::Value(mealId)});
}

int DeleteDayDishes(db::Database& database, std::int64_t dayId) {
    return deleteWhere(database, QStringLiteral("DELETE FROM plan_menu WHERE id_day=?"),
                       {db::Value(dayId)});
}

int DeletePlanRows(db::Database& database, const std::vector<std::int64_t>& rowIds) {
    return deleteEach(database, QStringLiteral("DELETE FROM plan_menu WHERE id=?"), rowIds);
}

int DeleteDishesOfDays(db::Database& database, const std::vector<std::int64_t>& dayIds) {
    return deleteEach(database, QStringLiteral("DELETE FROM plan_menu WHERE id_day=?"), dayIds);
}

int DeletePlanMenuDishes(db::Database& database, std::int64_t menuTypeId,
                         const std::function<void(int, int)>& progress) {
    // Day keys are collected first, then the day rows are deleted one day at a time inside one
    // transaction so progress can be reported after each day.
    std::vector<std::int64_t> days;
    for (const db::Row& row : database.query(
             QStringLiteral("SELECT id AS id FROM days WHERE id_type_menu=? ORDER BY id"),
             {db::Value(menuTypeId)}))
        days.push_back(row.at(0).toInt64());
    db::Transaction transaction(database);
    int removed = 0;
    const int total = static_cast<int>(days.size());
    for (int i = 0; i < total; ++i) {
        removed += database.execute(QStringLiteral("DELETE FROM plan_menu WHERE id_day=?"),
                                    {db::Value(days[static_cast<std::size_t>(i)])});
        if (progress)
            progress(i + 1, total);
    }
    transaction.commit();
    return removed;
}

// Counts through the join with days, so only rows whose day exists and belongs to this menu are
// included.
long long PlanMenuDishCount(db::Database& database, std::int64_t menuTypeId) {
    return database
        .scalar(QStringLiteral("SELECT count(*) AS v FROM plan_menu AS p, days AS d "
                               "WHERE p.id_day=d.id AND d.id_type_menu=?"),
                {db::Value(menuTypeId)})
        .toInt64();
}

} // namespace planmenu
