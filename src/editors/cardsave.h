#pragma once

#include "cardinputs.h"
#include "fieldlayout.h"

#include "db/database.h"

#include <QString>

#include <cstdint>

// Saving a technological card without its window: the checks, then in one transaction the
// card's row with its composition per 100 g, its vitamin rows, the output row of a card
// added from the dish picker, and a copy's recipe lines and outputs.
namespace editors {

// The card the window holds.
struct CardState {
    std::int64_t cardId = 0; // 0 for a new card; the source until a copy is saved
    bool copyMode = false;   // an unsaved copy of cardId
    bool changed = false;    // a field was changed, the card is a copy, or a save ran
};

// Where the card came from: the dish picker's "Новая карта" gives a new card an output
// row of the picker's type of eaters.
struct CardOrigin {
    bool fromPicker = false;
    std::int64_t pickerEaterTypeId = 0;
};

struct CardSaveResult {
    enum class Outcome { Refused, Failed, Saved };
    Outcome outcome = Outcome::Refused;
    // The card's row was stored in this run (not for an unchanged stored card).
    bool rowWritten = false;
    // The new card got an output row, or the copy its lines: the lists need a refill.
    bool rowsAdded = false;
    bool saved() const { return outcome == Outcome::Saved; }
};

// Runs the save on the card. A stored card that was not changed only gets its vitamin rows
// rewritten from the boxes; a new card is checked and added whether or not it was changed.
// A refusal has shown its message and set the focus; a failure to store has shown "Возникла
// ошибка при сохранении данных. …" and written nothing. After a save the state holds the
// stored card (its new id for a new card or a copy), no copy and changed set.
CardSaveResult SaveCard(db::Database& database, const FieldLayout& fields,
                        const FieldLayout& entries, CardInputs& inputs, CardState& state,
                        const CardOrigin& origin = {});

// The message of a save the database refused, with the error's number and description.
void ShowSaveError(int number, const QString& description);

// The order in which a card's recipe lines are listed and copied: a line attached to a main
// line right after it (main line 15, its line 27: 15.1527), any other by its own id.
double RecipeLineOrder(std::int64_t id, std::int64_t mainLineId);

} // namespace editors
