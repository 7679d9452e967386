#pragma once

#include "db/database.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

// What the dish picker lists and saves, without its window.
namespace planmenu {

// Which cards a picker list shows: the chosen card, all cards, the cards found by the
// search text (by dish name or by product name; "*" and "?" are wildcards, everything else,
// "%" and "_" included, stands for itself), or the chosen card with its nutrients for an
// output typed by the user.
enum class PickerList { Chosen = 0, All = 1, Found = 2, ChosenForOutput = 3 };

struct PickerQuery {
    PickerList kind = PickerList::All;
    std::int64_t eaterTypeId = 0; // 0: stored nutrients, no output
    std::int64_t cardId = 0;
    QString search;
    bool byProduct = false;
    int output = 0; // for ChosenForOutput
};

// One card: its name as the lists show it, protein, fat, carbohydrates, energy, output and
// key, the figures per output of the type of eaters (per 100 g without one).
struct PickerRow {
    QString card;
    QString protein;
    QString fat;
    QString carbohydrates;
    QString calories;
    QString output;
    std::int64_t cardId = 0;
};

std::vector<PickerRow> PickerRows(db::Database& database, const PickerQuery& query);

// The picker's caption: the plan-menu's name with its season, every "*" removed.
QString PickerCaption(db::Database& database, std::int64_t menuTypeId);

// What the picker's OK writes: the dish row (replaced when it names one and no copy is
// made, else added) and the output of the type of eaters shown in "Выбранное блюдо".
struct PickedDish {
    std::int64_t cardId = 0;
    std::int64_t dayId = 0;
    std::int64_t mealId = 0;
    std::int64_t planRowId = 0;
    bool copy = false;
    std::int64_t eaterTypeId = 0;
    QString outputText;
};

// Writes both as one whole and answers the dish row written; nothing when the row to
// replace is gone.
std::optional<std::int64_t> SavePickedDish(db::Database& database, const PickedDish& dish);

// The SQL LIKE pattern of a search text: "*" and "?" as wildcards, the rest literal.
QString PickerLikePattern(const QString& search);

} // namespace planmenu
