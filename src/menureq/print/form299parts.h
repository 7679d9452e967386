#pragma once

// The stages of the fill of form 299, sharing what each leaves for the next.
#include "form299.h"

#include "office/sheet.h"

#include <QString>

#include <map>
#include <optional>
#include <vector>

namespace menureq::print::form299 {

// One children's dish column: its dish, type of eater, group (meal or dish category) and
// portion output, kept so that the product lines find their column by it.
struct DishColumn {
    std::int64_t cardId = 0;
    std::int64_t typeId = 0;
    std::int64_t groupId = 0;
    double output = 0;
};

struct EaterType {
    std::int64_t id = 0;
    QString shortName;
};

struct Fill {
    db::Database& db;
    const Form299Inputs& in;
    office::Sheet& sheet;
    const Form299Progress& progress;
    int rowShift = 0;
    int totalRow = 0;
    int eaterTypeCount = 0;
    int totalsColumn = 9;
    int correctionColumn = 0;
    int lastColumn = 0;
    std::vector<DishColumn> columns;   // from column 9 on
    std::vector<EaterType> childTypes; // the children's types with eaters
    // The sizes of "Schrif" (default 8), "Schrif1" (none) and "Schrif2" (default 8), read once
    // for the fill: nothing changes them while it runs.
    std::optional<double> schrif, schrif1, schrif2;
    // The product rows once the working rows are gone, two a product; 0 without products.
    int productsFirstRow = 0;
    int productsLastRow = 0;

    // A template row as it now stands in the sheet.
    int row(int templateRow) const { return templateRow + rowShift; }
    void font(const office::CellRange& range) const { size(range, schrif); }
    void size(const office::CellRange& range, std::optional<double> points) const {
        if (points)
            sheet.setFontSize(range, *points);
    }
    void font(int r, int c) const { font(office::CellRange::cell(r, c)); }
    void say(int percent) const {
        if (progress)
            progress(percent);
    }
};

void WriteHeader(Fill& f);
void WriteEaterTypes(Fill& f);
void WriteDishColumns(Fill& f);
void WriteIssueHeads(Fill& f);
void WriteProducts(Fill& f);
void KeepCodesOnFirstPage(Fill& f);

// The distinct types of eaters with eaters on the day menu, or only the staff's.
int CountEaterTypes(Fill& f, bool staffOnly);

} // namespace menureq::print::form299
