// The menu-requirement prints, registered under their names for the windows that run them.
#include "cook.h"
#include "okud.h"
#include "otherprints.h"
#include "printframe.h"
#include "products.h"
#include "requirementcost.h"
#include "signatures.h"

#include "core/dbhelpers.h"
#include "core/globals.h"

namespace menureq {

// Installs the cost-per-eater and signature callbacks, then registers each print under its name;
// the wrapper converts core::PrintArgs to RequirementPrintArgs and discards the print's result.
void RegisterRequirementPrints() {
    const auto add = [](const QString& name,
                        RequirementPrintResult (*print)(const RequirementPrintArgs&)) {
        core::RegisterPrint(name, [print](const core::PrintArgs& args) {
            print(RequirementPrintArgs::from(args));
        });
    };
    // The eaters are truncated to a whole count before costing, so 12.7 eaters are priced as 12.
    SetCostPerEater([](const PrintContext& c, std::int64_t typeId, double eaters) {
        return print::СтоимостьМТ(c.db, typeId, static_cast<long long>(eaters), c.day,
                                  c.args.requirementId, c.args.dayMenuId,
                                  core::globals().RequirementStoreId);
    });
    // The signature block is written only when a current database is open; otherwise the sheet is
    // left without it.
    SetSignatureBlock([](office::Sheet& sheet, int firstRow) {
        if (db::Database* db = core::CurrentDatabase())
            print::ПодписиМТ(*db, sheet, firstRow);
    });
    add(core::prints::RequirementProducts, PrintRequirementProducts);
    add(core::prints::RequirementCook, PrintRequirementCook);
    add(core::prints::RequirementOkud, PrintRequirementOkud);
    add(core::prints::RequirementIssue, PrintRequirementIssue);
    add(core::prints::DayMenuForm3Opit, PrintDayMenuForm3Opit);
    add(core::prints::ParentsMenu, PrintParentsMenu);
}

} // namespace menureq
