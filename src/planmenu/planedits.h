#pragma once

#include "plancell.h"

#include "db/database.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

// The changes the plan-menu window makes to the dishes of its days, each one whole: a
// failure inside rolls back what it wrote and is thrown to the caller (db::Error).
namespace planmenu {

// Adds one dish row and answers its key.
std::int64_t InsertPlanRow(db::Database& database, std::int64_t dayId, std::int64_t mealId,
                           std::int64_t cardId);

// The context a dish is placed in: the menu, its grouping and whether the repeat check of
// neighbouring days is on.
struct PlanContext {
    std::int64_t menuTypeId = 0;
    int grouping = GroupedByMeals;
    bool repeatCheck = false;
};

// Whether the dish may go into the day and meal: the duplicate check (which warns), then,
// when the repeat check is on, the repeat question. editedRowId is the row being moved or
// replaced (0 for a new one); countAllRows as the repeat check takes it.
// The question is RepeatQuestion() unless another is given (the picker's "сохранить").
bool MayPlaceDish(db::Database& database, const PlanContext& context, std::int64_t cardId,
                  std::int64_t dayId, std::int64_t mealId, std::int64_t editedRowId,
                  bool countAllRows, const QString& question = QString());

// Pastes a copied cell into the target day; targetMeal is the meal of the target cell (0
// for a day cell: the source meal is taken) and selectedMeal the target cell's own meal.
// A dish is checked first (nullopt when refused: nothing written); a meal or a day is
// added without checks, the paste's own new rows never copied again. Answers the row the
// refilled tablet is to select (the source row when nothing fitting was found).
std::optional<std::int64_t> PasteCell(db::Database& database, const PlanContext& context,
                                      const PlanCell& source, std::int64_t targetDay,
                                      std::int64_t targetMeal, std::int64_t selectedMeal);

// Moves the dish row of `moved` to the day and meal of `target` after the same checks
// (nullopt when refused). A target dish whose row has the smaller key exchanges with it so
// that the moved dish takes its place; otherwise only the moved row changes day (and meal
// when the target names one). Answers the row that now holds the moved dish.
std::optional<std::int64_t> MoveDishToCell(db::Database& database, const PlanContext& context,
                                           const PlanCell& moved, const PlanCell& target,
                                           bool countAllRows);

// Exchanges the day, meal, card and category of two dish rows (moving a dish up or down
// in its list); the first row's empty values arrive as 0 in the second.
void SwapPlanRows(db::Database& database, std::int64_t firstRowId, std::int64_t secondRowId);

// Deletions. Each answers the number of dish rows removed.
int DeletePlanRow(db::Database& database, std::int64_t rowId);
int DeleteMealDishes(db::Database& database, std::int64_t dayId, std::int64_t mealId);
int DeleteDayDishes(db::Database& database, std::int64_t dayId);
// The selected rows of the dish list, or the dishes of the selected days of the day list
// (the days stay).
int DeletePlanRows(db::Database& database, const std::vector<std::int64_t>& rowIds);
int DeleteDishesOfDays(db::Database& database, const std::vector<std::int64_t>& dayIds);
// Every dish of the menu, day by day; progress(done, total) after each day.
int DeletePlanMenuDishes(db::Database& database, std::int64_t menuTypeId,
                         const std::function<void(int, int)>& progress = {});
// Number of dish rows of the menu.
long long PlanMenuDishCount(db::Database& database, std::int64_t menuTypeId);

} // namespace planmenu
