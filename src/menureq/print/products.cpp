/*
 * Prints the products form through the shared requirement-print runner: the collect step loads the
 * dish rows and reports whether there are any, and the fill step writes the header and then the
 * table.
 */
#include "products.h"

#include "productsparts.h"

namespace menureq {

RequirementPrintResult PrintRequirementProducts(const RequirementPrintArgs& args) {
    std::vector<products::DishRow> rows;
    RequirementPrintBody body;
    const int groupSetting = UserOption(QStringLiteral("GroupMT"));
    body.collect = [&rows, groupSetting](PrintContext& c) {
        rows = products::LoadDishRows(c, groupSetting);
        return !rows.empty();
    };
    body.fill = [&rows, groupSetting](PrintContext& c, office::Workbook& book) {
        office::Sheet& sheet = book.activeSheet();
        products::WriteHeader(c, sheet);
        products::WriteTable(c, sheet, rows, groupSetting);
    };
    return RunRequirementPrint(printkinds::Products(), args, body);
}

} // namespace menureq
