// The menu-requirement prints, registered under their names for the windows that run them.
#include "cook.h"
#include "okud.h"
#include "otherprints.h"
#include "printframe.h"
#include "products.h"

namespace menureq {

void RegisterRequirementPrints() {
    const auto add = [](const QString& name,
                        RequirementPrintResult (*print)(const RequirementPrintArgs&)) {
        core::RegisterPrint(name, [print](const core::PrintArgs& args) {
            print(RequirementPrintArgs::from(args));
        });
    };
    add(core::prints::RequirementProducts, PrintRequirementProducts);
    add(core::prints::RequirementCook, PrintRequirementCook);
    add(core::prints::RequirementOkud, PrintRequirementOkud);
    add(core::prints::RequirementIssue, PrintRequirementIssue);
    add(core::prints::DayMenuForm3Opit, PrintDayMenuForm3Opit);
    add(core::prints::ParentsMenu, PrintParentsMenu);
}

} // namespace menureq
