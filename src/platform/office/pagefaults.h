#pragma once

#include "office/sheet.h"

#include <QString>

#include <vector>

// What a person leafing through the printed pages of a sheet finds wrong in how they are cut:
// a page with a heading and nothing of its table, a page of heads and totals only, a page of
// one line, a group (a merged name, a dish's columns) printed in two pieces, a page without the
// rows or columns naming what it holds, a table without a caption; a page of only a piece of a
// form's heading or of its signatures, a heading or a signature block cut, and a table's last
// column or two alone on pages across. The pages are given as the first row and column of each,
// so that the spreadsheet's own pagination can be judged as well as ours.
namespace office {

// A part of the print area (each part begins a page of its own) as its pages divide it.
struct PagedArea {
    CellRange area;
    std::vector<int> rowStarts; // the first row of every page down, area.top first
    std::vector<int> colStarts; // the first column of every page across, area.left first
};

// The parts of the sheet's print area as our own measure pages them.
std::vector<PagedArea> OwnPages(const Sheet& sheet);

struct PageFault {
    enum class Kind {
        HeadingAlone,     // a heading, heads or a header with none of its table's lines
        HeadsTotalsAlone, // the heads and the totals of a table without its lines
        SingleLine,       // one line of a table of many
        SplitGroup,       // a merged name or a run of columns of one name on two pages
        UnnamedAcross,    // a page across without the columns naming its rows
        UnnamedDown,      // a page down without the heads of its table's columns
        NoCaption,        // a table without a line of text saying what it is
        PieceAlone,       // a page of only a piece of the heading or codes, or of signatures
        SplitHeading,     // the heading above a table cut by a page, or parted from its heads
        SplitSignature,   // a signature block cut down or across, or repeated across
        SliverBand,       // one or two columns of a table on pages across the others had room for
    };
    Kind kind;
    int page = 0; // 1-based, in the order the pages print (down, then across)
    QString what;
};

std::vector<PageFault> PageFaults(const Sheet& sheet, const std::vector<PagedArea>& pages);

// The fault kinds' short names ("heading alone", "split group", …), in the order of Kind.
QString FaultName(PageFault::Kind kind);
constexpr int kPageFaultKinds = 11;
// One line per fault: "page 3: split group «Обед» rows 18 to 40".
QString Describe(const std::vector<PageFault>& faults);

} // namespace office
