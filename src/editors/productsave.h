#pragma once

#include "cardinputs.h"
#include "fieldlayout.h"

#include "db/database.h"

#include <cstdint>
#include <optional>

// Saving a product without its window: the checks, then in one transaction the product's
// row with its nutrients per 100 g and one row per vitamin.
namespace editors {

struct ProductState {
    std::int64_t productId = 0; // 0 for a new product; the source until a copy is saved
    bool copy = false;          // the window was opened to copy productId
    bool changed = false;
};

struct ProductSaveResult {
    bool saved = false;
    // The group chosen, for the opener, when the product's row was written.
    std::optional<std::int64_t> groupId;
};

// Runs the save. An unchanged stored product only gets its vitamin rows rewritten; a new
// product is checked and added whether or not it was changed. A refusal has shown its
// message and set the focus; a failure to store has shown the save-error message and
// written nothing. After a save the state holds the stored product and no change.
ProductSaveResult SaveProduct(db::Database& database, const FieldLayout& fields,
                              const FieldLayout& entries, CardInputs& inputs, ProductState& state);

// After a save: when no food norm names the product, advises adding it to the norms and
// answers whether the user wants the food-norms book.
bool AskToOpenFoodNorms(std::int64_t productId);

} // namespace editors
