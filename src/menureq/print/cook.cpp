#include "cook.h"

#include "cookparts.h"

namespace menureq {

RequirementPrintResult PrintRequirementCook(const RequirementPrintArgs& args) {
    std::vector<DishColumn> columns;
    RequirementPrintBody body;
    body.collect = [&columns](PrintContext& c) {
        columns = cook::LoadTypeColumns(c);
        return !columns.empty();
    };
    body.fill = [&columns](PrintContext& c, office::Workbook& book) {
        office::Sheet& sheet = book.activeSheet();
        const int typeCount = static_cast<int>(DayMenuEaterTypes(c.db, c.args.dayMenuId).size());
        c.progress(1);
        c.progress(10);
        const int code = cook::WriteDishHeader(c, sheet, columns, typeCount);
        c.progress(15);
        cook::WriteProductsAndFinish(c, book, columns, code);
    };
    return RunRequirementPrint(printkinds::Cook(), args, body);
}

} // namespace menureq
