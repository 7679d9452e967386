#pragma once

#include "documentsave.h"

#include "editors/normgroups.h"

namespace stock {

// Settles the number of header field `field`: a number another document of the kind holds
// (letter case ignored, over all years) is replaced by the next free one, silently for a
// copy, an automatic expense and a new write-off, else on the user's Yes.
bool SettleNumber(DocumentSession& session, editors::EditorFields& fields, db::Database& database,
                  int field);

// A food norm's group on saving, inside the save's transaction: a product with a norm for
// the same type of eaters is refused first; then the group rules of the record editor's
// food norm apply (a group must be named, a typed name is a new group or the new name of
// the stored group, a norm goes to the group it ends in). Next to go on; Stop when the
// save stops with the editor open; CloseUnsaved when the user's Cancel closes the editor.
editors::Step ApplyNormGroupSteps(DocumentSession& session, editors::EditorFields& fields,
                                  db::Database& database);

} // namespace stock
