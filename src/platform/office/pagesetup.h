#pragma once

#include "office/cellrange.h"

#include <QString>

#include <optional>
#include <set>
#include <vector>

namespace office {

// How a sheet prints: what the templates set and the prints change (repeated title rows,
// page breaks). Margins are in inches as the file stores them; negative means "as default".
struct PageSetup {
    enum class Orientation { Default, Portrait, Landscape };
    Orientation orientation = Orientation::Default;
    int paperSize = 0; // the file's paper code, 9 is A4; 0 leaves the default
    int scale = 100;
    bool fitToPage = false;
    int fitToWidth = 1;
    int fitToHeight = 1;
    double marginLeft = -1;
    double marginRight = -1;
    double marginTop = -1;
    double marginBottom = -1;
    double marginHeader = -1;
    double marginFooter = -1;
    bool centerHorizontally = false;
    bool centerVertically = false;
    QString header; // the file's header/footer codes ("&CСтраница &P")
    QString footer;
    int titleFirstRow = 0; // rows repeated on every page; 0 when none
    int titleLastRow = 0;
    int titleFirstCol = 0; // columns repeated on every page across; 0 when none
    int titleLastCol = 0;
    std::optional<CellRange> printArea;
    // Parts printed after the print area, each from a new page of its own (the columns past a
    // form's first page, over the rows of its table only).
    std::vector<CellRange> morePrintAreas;
    std::set<int> rowBreaks;    // each is the first row of a new page
    std::set<int> columnBreaks; // each is the first column of a new page
    bool printGridLines = false;
    bool printHeadings = false;  // row numbers and column letters
    bool acrossThenDown = false; // page order
    int firstPageNumber = 0;     // 0 counts from 1 as usual
};

} // namespace office
