#pragma once

#include "saverun.h"

#include <optional>

namespace editors {

// A food norm about to be saved, as the record editor and the food-norm window both hold
// it: fields 0 the type of eaters, 1 the product group (a listed group or a typed name),
// 2 the group's norm, 3 the product.
struct NormGroupSave {
    EditorFields& fields;
    db::Database& db;
    // The group the norm had when its editor opened (the copied norm's for a copy); none for
    // a new norm.
    std::optional<QString> storedGroup;
    // A stored norm, edited or copied: a name typed for it asks what it names.
    bool storedRow = false;
};

// The product-group rules of a food norm before its row is written: a group must be named;
// a name not in the list is a new group, or for a stored norm, on request, the new name of
// its group; a norm moved to another listed group may take all its group along. A norm
// that differs from the group it ends in is given to that group on request, or the group's
// norm is put back into the box; the rows that stay in the group left behind keep theirs.
// The user's Cancel of a norm question closes the editor without saving.
Step ApplyNormGroups(NormGroupSave& save);

// The rules for the record editor's food norm (mode 8).
Step ApplyNormGroupRules(SaveRun& run);

} // namespace editors
