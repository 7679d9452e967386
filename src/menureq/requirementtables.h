#pragma once

#include "db/database.h"

#include <QString>

#include <cstdint>
#include <set>
#include <vector>

// The product breakdown tables of the menu-requirement editor, built without a window: the
// dishes of the working copy as columns (a spacer and a figure column each, grouped under
// their dish category or meal), the products or types of eaters as rows, totals in the last
// two rows and the last column. The editor shows the table in its grid.
namespace menureq {

struct GridCell {
    QString text;
    bool bold = false;
    bool large = false; // the 12-point figures for all portions
    bool centred = false;
};

struct BreakdownTable {
    int rows = 0;
    int cols = 0;
    std::vector<std::vector<GridCell>> cells; // [row][column]
    std::vector<int> rowHeights;              // twips; -1 the grid's own height
    // Free merging: neighbouring cells with equal text join along these rows and columns.
    std::set<int> mergedRows;
    std::set<int> mergedCols;
    // The dish (card) of each figure column, 0 elsewhere.
    std::vector<std::int64_t> dishColumnIds;

    void resize(int rowCount, int colCount);
    GridCell& at(int row, int col) { return cells[row][col]; }
    const QString& text(int row, int col) const { return cells[row][col].text; }
    std::int64_t dishOf(int col) const;
};

enum class BreakdownView { AllEaters, EaterTypeBlocks, SingleEaterType };
enum class QuantityKind { Gross, Net, Both };

struct BreakdownInputs {
    std::int64_t draftId = 0;
    int menuTypeKind = 2; // 1 dishes grouped by category, else by meal
    BreakdownView view = BreakdownView::AllEaters;
    QuantityKind quantity = QuantityKind::Gross;
    std::int64_t eaterTypeId = 0; // the single type of eaters
    QString eaterTypeText;        // its entry's text
    QString productName;          // the current product of the product views
    bool allDishes = true;        // the product views show every dish
    // A product to show instead (after a replacement or an edit); the blocks by type of
    // eaters use it and clear it, and name the product they showed in productName.
    std::int64_t pendingProductId = 0;

    bool operator==(const BreakdownInputs&) const = default;
};

BreakdownTable BuildBreakdown(db::Database& database, BreakdownInputs& inputs);

// The quantity kind chosen by the position of "Брутто", "Нетто", "Брутто/Нетто".
QuantityKind QuantityKindAt(int position);

} // namespace menureq
