#pragma once

#include "db/database.h"
#include "menureq/frmdaymenu.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

// The choices the reference-book actions ask of the user in the common parameter dialog and
// in the day-menu dialog. The window asks through choiceDialogs(), whose usual answers show
// the dialogs; tests put scripted answers in their place.
namespace refbooks {

struct ChoiceEntry {
    QString text;
    std::int64_t id = 0;
};

// One list to choose from: the dialog's own mode (1, 2 or 6), its caption, the caption of the
// frame of its list, the entries and the one chosen first (-1 none), and whether the list is
// widened for long names.
struct ListChoice {
    int dialogMode = 6;
    QString caption;
    QString frameCaption;
    std::vector<ChoiceEntry> entries;
    int preselected = 0;
    bool wide = false;
};

// What a confirmed choice handed back: -1 when no entry was chosen.
constexpr std::int64_t NothingChosen = -1;

// A dish chosen among the dishes of a category.
struct DishChoice {
    std::int64_t categoryId = 0;
    std::int64_t dishId = NothingChosen;
};

struct ChoiceDialogs {
    // nothing when cancelled, else the chosen entry's id or NothingChosen.
    std::function<std::optional<std::int64_t>(const ListChoice&)> chooseFromList;
    // The recipe copy's dialog: the categories, the chosen one first, and its dishes without
    // the source dish; nothing when cancelled.
    std::function<std::optional<DishChoice>(std::int64_t categoryId, std::int64_t sourceDishId)>
        chooseDish;
    // The day-menu dialog; nothing when cancelled.
    std::function<std::optional<std::vector<menureq::PlanDayPair>>()> choosePlanDays;
};

// The dialogs in force, the usual ones unless a test replaced them.
ChoiceDialogs& choiceDialogs();
// The usual dialogs.
ChoiceDialogs StandardChoiceDialogs();

// The entries of a reference list kind (see core::ReferenceListSql), in its order; none when
// the query fails.
std::vector<ChoiceEntry> ReferenceEntries(int kind, std::int64_t firstId = 0);
// The entries of a query with its id and text columns.
std::vector<ChoiceEntry> QueryEntries(db::Database& database, const QString& sql,
                                      const db::Params& params, const QString& idField,
                                      const QString& textField);

} // namespace refbooks
