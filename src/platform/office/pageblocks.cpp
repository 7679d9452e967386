#include "office/pageblocks.h"

#include "office/cellfit.h"
#include "office/pagefit.h"
#include "office/pagerows.h"

#include <algorithm>
#include <map>
#include <set>

namespace office::pagecheck {

namespace {

// How much wider than the pages before the columns of a sliver band may be and still go there
// at a scale a little smaller.
constexpr double kSmallerScale = 1.05;

// The rows and columns of every part of the print area.
CellRange Enclosing(const std::vector<PagedArea>& pages) {
    CellRange all = pages.front().area;
    for (const PagedArea& part : pages) {
        all.top = std::min(all.top, part.area.top);
        all.left = std::min(all.left, part.area.left);
        all.bottom = std::max(all.bottom, part.area.bottom);
        all.right = std::max(all.right, part.area.right);
    }
    return all;
}

bool HoldsText(const Sheet& sheet, int top, int bottom, const CellRange& range,
               const QString& text) {
    for (int row = top; row <= bottom; ++row)
        for (const Sheet::Cell& c : sheet.rowCells(row))
            if (c.col >= range.left && c.col <= range.right &&
                PrintedText(sheet, row, c.col).contains(text, Qt::CaseInsensitive))
                return true;
    return false;
}

// The first head row of the sheet's table: where its title rows begin, else the first row of
// the first framed run with lines of its own, other than a heading's codes box or a box of
// the heading beside it (a run less than half as long as the longest); 0 for none.
int FirstHeadRow(const Sheet& sheet, const RowsOfArea& rows, const CellRange& range) {
    const PageSetup& page = sheet.pageSetup();
    int longest = 0;
    for (const auto& [first, last] : rows.runs)
        longest = std::max(longest, last - first + 1);
    for (const auto& [first, last] : rows.runs) {
        if (page.titleFirstRow >= first && page.titleFirstRow <= last)
            return page.titleFirstRow;
        bool lines = false;
        for (int row = first; row <= last && !lines; ++row)
            lines = rows.kind.at(row) == Line::Data;
        if (lines && 2 * (last - first + 1) >= longest &&
            !HoldsText(sheet, first, last, range, QStringLiteral("Коды")))
            return first;
    }
    return 0;
}

struct Block {
    int top = 0;
    int bottom = 0;
    int left = 0;
    int right = 0;
};

// What the rows of a block print or draw across: texts, lines and merged areas.
void SpanColumns(const Sheet& sheet, const CellRange& range, Block& block) {
    block.left = range.right + 1;
    block.right = 0;
    const auto take = [&block](int left, int right) {
        block.left = std::min(block.left, left);
        block.right = std::max(block.right, right);
    };
    for (int row = block.top; row <= block.bottom; ++row)
        for (const Sheet::Cell& c : sheet.rowCells(row))
            if (c.col >= range.left && c.col <= range.right &&
                (!PrintedText(sheet, row, c.col).isEmpty() || HasFrame(sheet.styles().at(c.style))))
                take(c.col, c.col);
    for (const CellRange& m : sheet.merges())
        if (m.top <= block.bottom && m.bottom >= block.top && m.intersects(range) &&
            !PrintedText(sheet, m.top, m.left).isEmpty())
            take(std::max(m.left, range.left), std::min(m.right, range.right));
}

// A line to sign on beside its caption: a cell underlined alone (a bottom edge, no sides)
// and empty, in a row that names whose line it is.
bool SignatureLine(const Sheet& sheet, int row, const CellRange& range) {
    bool line = false, caption = false;
    for (const Sheet::Cell& c : sheet.rowCells(row)) {
        if (c.col < range.left || c.col > range.right || sheet.isCovered(row, c.col))
            continue;
        const CellStyle& style = sheet.styles().at(c.style);
        const QString text = PrintedText(sheet, row, c.col);
        line = line || (text.isEmpty() && style.bottom != BorderLine::None && !HasSide(style));
        caption = caption || HasLetter(text);
    }
    return line && caption;
}

// The signature blocks under the table's heads: the loose rows around each line "(подпись)" or
// line to sign on, up to a framed row or two empty ones, with the rows of the merged areas in them,
// one block where they touch.
std::vector<Block> SignatureBlocks(const Sheet& sheet, const RowsOfArea& rows,
                                   const CellRange& range, int below) {
    const auto kind = [&rows](int row) {
        const auto k = rows.kind.find(row);
        return k == rows.kind.end() ? Line::Empty : k->second;
    };
    const auto loose = [&](int row) { return kind(row) == Line::Loose; };
    std::vector<Block> blocks;
    for (int row = std::max(range.top, below); row <= range.bottom; ++row) {
        if (!loose(row) || (!HoldsText(sheet, row, row, range, QStringLiteral("(подпис")) &&
                            !SignatureLine(sheet, row, range)))
            continue;
        Block b{row, row};
        while (b.top - 1 >= below && (loose(b.top - 1) || (kind(b.top - 1) == Line::Empty &&
                                                           loose(b.top - 2) && b.top - 2 >= below)))
            --b.top;
        while (b.bottom < range.bottom && loose(b.bottom + 1))
            ++b.bottom;
        for (const CellRange& m : sheet.merges())
            if (m.top <= b.bottom && m.bottom >= b.top && m.intersects(range)) {
                b.top = std::max(std::min(b.top, m.top), below);
                b.bottom = std::min(std::max(b.bottom, m.bottom), range.bottom);
            }
        if (!blocks.empty() && b.top <= blocks.back().bottom + 1)
            blocks.back().bottom = std::max(blocks.back().bottom, b.bottom);
        else
            blocks.push_back(b);
    }
    for (Block& b : blocks)
        SpanColumns(sheet, range, b);
    return blocks;
}

// What a page holds of its own (not the title rows or columns it repeats).
struct PageHolds {
    bool other = false; // a line of a table or any text outside the heading and signatures
    bool heading = false;
    std::set<int> signatures;
};

double Width(const Sheet& sheet, int left, int right) {
    double width = 0;
    for (int col = left; col <= right; ++col)
        width += ColumnWidthPoints(sheet, col);
    return width;
}

} // namespace

void BlockFaults(const Sheet& sheet, const std::vector<PagedArea>& pages,
                 std::vector<PageFault>& faults) {
    if (pages.empty())
        return;
    const PageSetup& page = sheet.pageSetup();
    const CellRange range = Enclosing(pages);
    const RowsOfArea rows = ReadRows(sheet, range);
    const int headRow = FirstHeadRow(sheet, rows, range);
    const std::vector<Block> signatures =
        SignatureBlocks(sheet, rows, range, headRow > 0 ? headRow + 1 : range.top);
    const auto signatureOf = [&signatures](int row) {
        for (std::size_t k = 0; k < signatures.size(); ++k)
            if (row >= signatures[k].top && row <= signatures[k].bottom)
                return static_cast<int>(k);
        return -1;
    };
    int headingTop = 0;
    for (int row = range.top; row < headRow && headingTop == 0; ++row)
        if (rows.kind.at(row) != Line::Empty)
            headingTop = row;
    const bool titleCols = page.titleFirstCol > 0;
    const double scale = std::max(PrintScale(sheet), 0.01);
    const double pageHeight = PrintableHeight(page) / scale;
    const double pageWidth = PrintableWidth(page) / scale;
    const auto add = [&faults](PageFault::Kind kind, int number, const QString& what) {
        faults.push_back({kind, number, what});
    };
    const auto already = [&faults](int number) {
        return std::any_of(faults.begin(), faults.end(), [number](const PageFault& f) {
            return f.page == number && f.kind == PageFault::Kind::HeadingAlone;
        });
    };

    // Where the heading and each signature block print, and what each page holds.
    std::set<int> headingPages;
    std::vector<std::set<int>> signaturePages(signatures.size());
    std::map<int, PageHolds> holds;
    std::vector<std::set<int>> repeated(signatures.size());
    std::set<int> headingAcross, headingRepeated; // pages past the first across
    // The bands across holding lines of a table: their columns and pages.
    struct Band {
        int left, right, tableCols;
        std::vector<int> numbers;
        CellRange area;
    };
    std::vector<Band> bands;
    int base = 0;
    for (const PagedArea& part : pages) {
        const PartPages grid(sheet, part, base);
        const CellRange& area = part.area;
        std::map<int, std::set<int>> tableCols; // band to its columns holding table lines
        for (const Sheet::Row& r : sheet.rows()) {
            if (r.row < area.top || r.row > area.bottom || sheet.isRowHidden(r.row))
                continue;
            const int j = grid.downOf(r.row);
            const int sign = signatureOf(r.row);
            const bool heading = headRow > 0 && r.row < headRow;
            for (const Sheet::Cell& c : r.cells) {
                // The title columns print beside the rows of the pages across past them.
                if (titleCols && (sign >= 0 || heading) && c.col >= page.titleFirstCol &&
                    c.col <= page.titleLastCol && HasLetter(PrintedText(sheet, r.row, c.col)))
                    for (int i = 0; i < grid.across(); ++i)
                        if (part.colStarts[static_cast<std::size_t>(i)] > page.titleLastCol)
                            (heading ? headingRepeated : repeated[static_cast<std::size_t>(sign)])
                                .insert(grid.number(i, j));
                if (c.col < area.left || c.col > area.right)
                    continue;
                const int i = grid.acrossOf(c.col);
                if (!heading && rows.kind.at(r.row) == Line::Data &&
                    HasSide(sheet.styles().at(c.style)))
                    tableCols[i].insert(c.col);
                if (PrintedText(sheet, r.row, c.col).isEmpty())
                    continue;
                const int number = grid.number(i, j);
                PageHolds& h = holds[number];
                if (heading) {
                    h.heading = true;
                    headingPages.insert(number);
                    if (area.left > range.left || i > 0)
                        headingAcross.insert(number);
                } else if (sign >= 0) {
                    h.signatures.insert(sign);
                    signaturePages[static_cast<std::size_t>(sign)].insert(number);
                } else {
                    h.other = true;
                }
            }
        }
        for (const auto& [i, cols] : tableCols) {
            Band band{grid.part.colStarts[static_cast<std::size_t>(i)],
                      grid.lastCol(i),
                      static_cast<int>(cols.size()),
                      {},
                      area};
            for (int j = 0; j < grid.down(); ++j)
                band.numbers.push_back(grid.number(i, j));
            bands.push_back(band);
        }

        // A heading cut by a page down, or parted from the table's heads, where it fits a page.
        if (headingTop > 0 && headRow > headingTop) {
            double height = 0;
            for (int row = headingTop; row <= headRow; ++row)
                height += RowHeightPoints(sheet, row);
            for (int start : part.rowStarts)
                if (height <= pageHeight && start > headingTop && start <= headRow &&
                    start > area.top)
                    add(PageFault::Kind::SplitHeading, grid.number(0, grid.downOf(start)),
                        QStringLiteral("rows %1 to %2 cut at row %3")
                            .arg(headingTop)
                            .arg(headRow)
                            .arg(start));
        }
        for (std::size_t k = 0; k < signatures.size(); ++k) {
            const Block& b = signatures[k];
            if (b.bottom < area.top || b.top > area.bottom || b.right < area.left ||
                b.left > area.right)
                continue;
            const QString name = QStringLiteral("rows %1 to %2").arg(b.top).arg(b.bottom);
            for (int start : part.rowStarts)
                if (start > b.top && start <= b.bottom)
                    add(PageFault::Kind::SplitSignature,
                        grid.number(grid.acrossOf(std::max(b.left, area.left)), grid.downOf(start)),
                        name + QStringLiteral(" cut at row %1").arg(start));
            // Begun on this part's pages, it ends on the page across it begins on.
            if (b.left >= area.left) {
                const int i = grid.acrossOf(b.left);
                if (b.right > grid.lastCol(i))
                    add(PageFault::Kind::SplitSignature,
                        grid.number(i, grid.downOf(std::max(b.top, area.top))),
                        name + QStringLiteral(" over columns %1 to %2, its page ends at %3")
                                   .arg(b.left)
                                   .arg(b.right)
                                   .arg(grid.lastCol(i)));
            }
        }
        base += grid.down() * grid.across();
    }

    for (std::size_t k = 0; k < signatures.size(); ++k)
        for (int number : repeated[k])
            add(PageFault::Kind::SplitSignature, number,
                QStringLiteral("rows %1 to %2 repeated by the title columns")
                    .arg(signatures[k].top)
                    .arg(signatures[k].bottom));

    // A page holding nothing but a piece of the heading, or a signature block (said once).
    std::set<int> alone;
    for (const auto& [number, h] : holds) {
        if (h.other)
            continue;
        alone.insert(number);
        if (already(number))
            continue;
        if (!h.signatures.empty()) {
            const Block& b = signatures[static_cast<std::size_t>(*h.signatures.begin())];
            add(PageFault::Kind::PieceAlone, number,
                QStringLiteral("the signature block of rows %1 to %2 without its table")
                    .arg(b.top)
                    .arg(b.bottom));
        } else if (h.heading && headingPages.size() > 1) {
            add(PageFault::Kind::PieceAlone, number,
                QStringLiteral("a piece of the heading of rows %1 to %2")
                    .arg(headingTop)
                    .arg(headRow - 1));
        }
    }

    // The heading prints whole on the first page across: a piece of it on a page past it, of
    // its own columns or repeated by the title columns, is cut from the rest.
    for (int number : headingAcross)
        if (!alone.count(number))
            add(PageFault::Kind::SplitHeading, number,
                QStringLiteral("rows %1 to %2 cut across").arg(headingTop).arg(headRow - 1));
    for (int number : headingRepeated)
        if (!headingAcross.count(number) && !alone.count(number))
            add(PageFault::Kind::SplitHeading, number,
                QStringLiteral("rows %1 to %2 repeated by the title columns")
                    .arg(headingTop)
                    .arg(headRow - 1));

    // The last columns of a table alone on a band across while the bands before had room, or
    // would have at a scale a little smaller.
    double titles = 0;
    if (titleCols)
        titles = Width(sheet, page.titleFirstCol, page.titleLastCol);
    for (const Band& sliver : bands) {
        if (sliver.tableCols > 2 || sliver.left == range.left)
            continue;
        double total = 0;
        int count = 0;
        for (const Band& b : bands)
            if (b.area.top <= sliver.area.bottom && b.area.bottom >= sliver.area.top) {
                total += Width(sheet, b.left, b.right);
                ++count;
            }
        const double room = pageWidth + (count - 2) * (pageWidth - titles);
        if (count >= 2 && total <= room * kSmallerScale)
            add(PageFault::Kind::SliverBand, sliver.numbers.front(),
                QStringLiteral("columns %1 to %2 on pages %3 to %4, the pages before had room")
                    .arg(sliver.left)
                    .arg(sliver.right)
                    .arg(sliver.numbers.front())
                    .arg(sliver.numbers.back()));
    }
}

} // namespace office::pagecheck
