#include "okud.h"

#include "okudparts.h"

namespace menureq {

RequirementPrintResult PrintRequirementOkud(const RequirementPrintArgs& args) {
    okud::Layout layout;
    RequirementPrintBody body;
    body.collect = [&layout](PrintContext& c) {
        layout.columns = okud::LoadDishColumns(c, false);
        const auto staff = okud::LoadDishColumns(c, true);
        layout.S = 9 + static_cast<int>(layout.columns.size());
        layout.columns.insert(layout.columns.end(), staff.begin(), staff.end());
        layout.staffHasDishes = !staff.empty();
        return !layout.columns.empty();
    };
    body.fill = [&layout](PrintContext& c, office::Workbook& book) {
        office::Sheet& sheet = book.activeSheet();
        layout.R = okud::WriteHeaderAndTypes(c, sheet);
        okud::WriteDishBlock(c, sheet, layout);
        okud::WriteProducts(c, sheet, layout);
    };
    return RunRequirementPrint(printkinds::Okud(), args, body);
}

} // namespace menureq
