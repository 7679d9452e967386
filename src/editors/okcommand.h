#pragma once

#include "saverun.h"

#include "planmenu/plancopy.h"

namespace editors {

// The record editor's OK command without its window: the preliminaries, the checks, the
// special paths of modes 51, 45 and 46, the row opened, written and stored with what follows
// it, the steps after saving and the closing's hand-back. Everything it writes is one whole:
// a refusal, the user's Cancel or a failed store leaves the database as it was. What starts
// a command of its own (planned days, plan-menu copies, a card's recalculation, a new card's
// outputs) runs once that whole is committed. In mode 40 it stops before the search, which
// the window runs.
OkResult RunOkCommand(SaveRun& run, const planmenu::PlanCopyHooks& planHooks = {});

// The outputs of a new technological card for every type of eaters: the number asked for
// ("Введите выход блюда"), 0 for an empty answer, Cancel or no number; then the outputs and
// recipes reference books opened on the card.
void NewCardOutputs(SaveRun& run);

// The search history of the find dialog: the text is added unless the list holds it
// exactly.
void RememberSearchText(EditorFields& fields);

} // namespace editors
