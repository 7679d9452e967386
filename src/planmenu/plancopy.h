#pragma once

#include <cstdint>
#include <functional>
#include <optional>

// Filling a plan-menu (a type of menu) with the planned days and dishes of another one.
namespace planmenu {

// What only a window can do for the copies.
struct PlanCopyHooks {
    // The source plan-menu chosen in the common parameter dialog among the other
    // plan-menus of the status given (the target left out): nothing when the dialog was
    // cancelled, -1 when it was confirmed without a choice.
    std::function<std::optional<std::int64_t>(std::int64_t target, std::int64_t status)>
        choosePlanMenu;
    // Opens the reference book of the types of eaters.
    std::function<void()> openEaterTypes;
};

// Copies the days, in the order of their keys, and each day's dishes into the target, as
// one whole, and then offers to open the types of eaters. Answers false and copies nothing
// when the user chooses none or the source has no days.
bool CopyPlanMenuFrom(std::int64_t targetMenuTypeId, const PlanCopyHooks& hooks);

// Copies the days of the source that the target has no day of the same name of, with their
// dishes, as one whole, and then offers to open the types of eaters. False when the source
// has no days.
bool CopyPlanMenuDays(std::int64_t sourceMenuTypeId, std::int64_t targetMenuTypeId,
                      const PlanCopyHooks& hooks);

} // namespace planmenu
