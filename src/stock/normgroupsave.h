#pragma once

#include "documentsave.h"

namespace stock {

// Settles the number of header field `field`: a number another document of the kind holds
// (letter case ignored, over all years) is replaced by the next free one, silently for a
// copy, an automatic expense and a new write-off, else on the user's Yes.
bool SettleNumber(DocumentSession& session, editors::EditorFields& fields, db::Database& database,
                  int field);

// A food norm's group on saving, inside the save's transaction: a group must be named; a
// typed name is a new group or, on request, the new name of the stored group; a changed
// norm is given to the whole group or put back; a norm moved to another group may take
// its group along; a product with a norm for the same type of eaters is refused. False
// when the save stops.
bool ApplyNormGroupSteps(DocumentSession& session, editors::EditorFields& fields,
                         db::Database& database);

} // namespace stock
