#pragma once

#include "db/database.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

// Deleting the selected rows of the technological card window's lists without the window:
// recipe lines (never an ingredient shown under a nested card, never a main line that still
// has variants) or outputs (never one whose dish a plan-menu, a day menu or a
// menu-requirement uses for that type of eaters). The rows of one run are one whole,
// committed when the run ends, also when the user stopped it; a failing statement undoes
// the run.
namespace editors {

enum class CardList { Ingredients, Outputs };

// One selected row as the list shows it.
struct SelectedCardRow {
    int index = 0;  // its position in the list
    QString idText; // its hidden id column
    QString name;   // what the messages call it: the ingredient or the type of eaters
};

struct CardRowDeletion {
    bool confirmed = false; // the user agreed to delete
    int deleted = 0;
    int firstIndex = -1; // the position of the first row processed
    // The card whose recipe lines were deleted, for its recalculation.
    std::int64_t recalcCardId = 0;
    QString recalcCardName;
};

// Asks, then deletes what may go. confirmed runs once the user agreed, before the first
// row is processed (the window marks the card changed and shows its progress).
CardRowDeletion DeleteCardRows(db::Database& database, CardList list, std::int64_t cardId,
                               const std::vector<SelectedCardRow>& rows,
                               const std::function<void()>& confirmed = {});

} // namespace editors
