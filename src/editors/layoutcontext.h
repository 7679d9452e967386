#pragma once

#include "fieldlayout.h"

#include <cstdint>

// Reading from the database what the varying layouts need, before the layout is built.
namespace editors {

// What the editor knows when it builds its layout.
struct LayoutInputs {
    int mode = 0;
    std::int64_t RecordId = 0;
    int CopyFlag = 0;
    int MenuTypeStatus = 0;
    // The comment flag the editor's load gave a new recipe line.
    bool IsCommentLine = false;
    int RemaindersListFlag = 0;
    std::int64_t RequirementProductId = 0;
};

// The context of the layout: the kind of the recipe line, the settings, the currency,
// the batch layout, the role lock, the unit of a menu-requirement line and the vitamins.
// A lookup that finds nothing leaves its value empty or false.
LayoutContext ReadLayoutContext(const LayoutInputs& inputs);

// The main currency's short name, empty when there is none.
QString MainCurrency();

// The dish category of the dish of a day-menu position, 0 when it has none.
std::int64_t DayMenuLineCategory(std::int64_t positionId);

} // namespace editors
