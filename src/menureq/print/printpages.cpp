#include "printpages.h"

#include "printframe.h"

#include "office/cellfit.h"
#include "office/pagefit.h"
#include "office/pageflow.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace menureq {

namespace {

using office::CellRange;

// The share of a page the breaks fill: rows of a height of their own measure alike in the
// spreadsheet, columns may come out a little wider there; the generic page flow, run again when
// the book is saved, fills no more than 95 % down.
constexpr double kFormSpareDown = 0.94;
constexpr double kFormSpareAcross = 0.96;
// A page across takes a last column or two up to this share of its width.
constexpr double kNearlyFull = 0.99;
// A bit over 6 points: the spreadsheet rounds the scaled type down to its own units.
constexpr double kFormSmallestType = 6.05;

// The height a row prints at: its own, or, left to the spreadsheet, enough for its largest
// font.
double FormRowHeight(const office::Sheet& s, int row) {
    double height = office::RowHeightPoints(s, row);
    if (height <= 0 || s.hasCustomHeight(row))
        return height;
    for (const office::Sheet::Cell& c : s.rowCells(row))
        if (!office::isEmpty(c.value) && !s.isCovered(row, c.col) && !s.mergeAt(row, c.col))
            height = std::max(height, s.style(row, c.col).fontSize * 1.3);
    return height;
}

double Scale(const office::Sheet& s) {
    return office::PrintScale(s);
}

// The first item of every page over items first to last: a page begins where the next item
// would overflow it, at the latest place a break is allowed past the page's start and past
// `earliest` (the latest preferred place when that leaves the page half full); where none is,
// at the next allowed place if the page stretched by `stretch` (the room kept to spare) holds
// the items up to it, else at the overflowing item.
std::vector<int> PageStartsOver(int first, int last, const std::function<double(int)>& size,
                                const std::function<double(int start)>& room,
                                const std::set<int>& allowed, const std::set<int>& preferred,
                                int earliest, double stretch) {
    std::vector<int> starts{first};
    int start = first;
    double used = 0;
    const auto filled = [&](int from, int to) {
        double h = 0;
        for (int i = from; i < to; ++i)
            h += size(i);
        return h;
    };
    const auto latest = [&](const std::set<int>& places, int upTo) {
        auto it = places.upper_bound(upTo);
        if (it == places.begin())
            return 0;
        --it;
        return *it > start && *it > earliest ? *it : 0;
    };
    for (int i = first; i <= last; ++i) {
        if (i > start && used + size(i) > room(start)) {
            int at = latest(preferred, i);
            if (at == 0 || filled(start, at) < room(start) / 2)
                at = latest(allowed, i);
            if (at == 0) {
                const auto next = allowed.upper_bound(std::max(i, earliest));
                at = next != allowed.end() && *next <= last &&
                             filled(start, *next) <= room(start) * stretch
                         ? *next
                         : i;
            }
            starts.push_back(at);
            start = at;
            // A page stretched to the next allowed place goes on from there.
            if (at > i)
                i = at;
            used = filled(at, i);
        }
        used += size(i);
    }
    return starts;
}

// The page starts of PageStartsOver with the pages filled evenly: the room of each is narrowed
// as far as the same number of pages still takes the items, so that the last page is no
// sliver of one or two groups. The first page keeps room for the items up to `earliest` (a
// header it holds whole).
std::vector<int> BalancedPageStartsOver(int first, int last, const std::function<double(int)>& size,
                                        const std::function<double(int start)>& room,
                                        const std::set<int>& allowed,
                                        const std::set<int>& preferred, int earliest,
                                        double stretch) {
    double kept = 0;
    for (int i = first; i <= std::min(earliest, last); ++i)
        kept += size(i);
    const auto over = [&](double share) {
        return PageStartsOver(
            first, last, size,
            [&](int start) {
                return start == first ? std::max(room(start) * share, std::min(kept, room(start)))
                                      : room(start) * share;
            },
            allowed, preferred, earliest, stretch);
    };
    std::vector<int> starts = over(1);
    if (starts.size() < 2)
        return starts;
    // Narrower pages must still break only at the places allowed.
    const auto breaksAllowed = [&allowed](const std::vector<int>& at) {
        return std::all_of(at.begin() + 1, at.end(),
                           [&allowed](int i) { return allowed.count(i); });
    };
    double fits = 1;
    double lower = 0.3;
    for (int step = 0; step < 12; ++step) {
        const double share = (fits + lower) / 2;
        const std::vector<int> narrower = over(share);
        if (narrower.size() <= starts.size() && breaksAllowed(narrower))
            fits = share;
        else
            lower = share;
    }
    return over(fits);
}

// A merged name a page break cuts is written again on each page it prints on, in a merged
// area of its own there; one of the header (rows to `headerLastRow`) ends with its first page
// across instead, which holds the header whole.
void RepeatCutNames(office::Sheet& s, const std::set<int>& rowStarts,
                    const std::set<int>& colStarts, int headerLastRow) {
    const std::vector<CellRange> merges = s.merges();
    for (const CellRange& m : merges) {
        std::vector<int> rows{m.top}, cols{m.left};
        for (auto it = rowStarts.upper_bound(m.top); it != rowStarts.end() && *it <= m.bottom; ++it)
            rows.push_back(*it);
        for (auto it = colStarts.upper_bound(m.left); it != colStarts.end() && *it <= m.right; ++it)
            cols.push_back(*it);
        if (rows.size() == 1 && cols.size() == 1)
            continue;
        if (m.bottom <= headerLastRow && rows.size() == 1) {
            s.unmerge(m);
            const CellRange first = CellRange::of(m.top, m.left, m.bottom, cols[1] - 1);
            if (!first.isSingleCell())
                s.merge(first);
            continue;
        }
        const office::CellValue value = s.value(m.top, m.left);
        if (office::isEmpty(value))
            continue;
        const office::CellStyle style = s.style(m.top, m.left);
        const bool framed =
            style.left != office::BorderLine::None || style.top != office::BorderLine::None;
        rows.push_back(m.bottom + 1);
        cols.push_back(m.right + 1);
        s.unmerge(m);
        for (std::size_t r = 0; r + 1 < rows.size(); ++r)
            for (std::size_t c = 0; c + 1 < cols.size(); ++c) {
                const CellRange piece =
                    CellRange::of(rows[r], cols[c], rows[r + 1] - 1, cols[c + 1] - 1);
                if (!piece.isSingleCell())
                    s.merge(piece);
                s.setStyle(CellRange::cell(piece.top, piece.left), style);
                s.setValue(piece.top, piece.left, value);
                if (framed)
                    s.setTableBorders(piece, true);
            }
    }
}

} // namespace

double FormPageRoom(const office::Sheet& sheet, bool titled) {
    const office::PageSetup& page = sheet.pageSetup();
    double titles = 0;
    if (titled && page.titleFirstRow > 0)
        for (int row = page.titleFirstRow; row <= page.titleLastRow; ++row)
            titles += FormRowHeight(sheet, row);
    return office::PrintableHeight(page) / Scale(sheet) * kFormSpareDown - titles;
}

void FixRowHeights(office::Sheet& sheet) {
    const std::optional<CellRange> range = office::PrintedRange(sheet);
    if (!range)
        return;
    for (int row = 1; row <= range->bottom; ++row)
        if (!sheet.hasCustomHeight(row) && !sheet.isRowHidden(row))
            sheet.setRowHeight(row, FormRowHeight(sheet, row));
}

void FixFormScale(office::Sheet& sheet, int headerLastRow) {
    LayOutPages(sheet, headerLastRow);
    office::PageSetup& page = sheet.pageSetup();
    const double smallest = office::SmallestFont(sheet);
    double scale = Scale(sheet);
    if (smallest > 0)
        scale = std::max(scale, std::min(1.0, kFormSmallestType / smallest));
    page.fitToPage = false;
    page.scale = static_cast<int>(std::ceil(scale * 100 - 1e-9));
}

namespace {

double WidthOf(const office::Sheet& sheet, int first, int last) {
    double width = 0;
    for (int col = first; col <= last; ++col)
        width += office::ColumnWidthPoints(sheet, col);
    return width;
}

// The last column of the header and of the signature block: the first page across holds
// them whole, so that neither is cut at its edge nor printed in pieces on a later page.
int BlocksRight(const office::Sheet& sheet, const FormPages& form, const CellRange& range) {
    int right = 0;
    if (const auto header = office::PrintedRange(sheet, 1, form.headerLastRow))
        right = header->right;
    const int signatures = form.signatureFirstRow > 0 ? form.signatureFirstRow : form.tailFirstRow;
    if (signatures > 0 && signatures <= range.bottom)
        if (const auto block = office::PrintedRange(sheet, signatures, range.bottom))
            right = std::max(right, block->right);
    return std::min(right, range.right);
}

// The smallest scale the form prints at: no type under 6 points.
double LowestFormScale(const office::Sheet& sheet) {
    const double smallest = office::SmallestFont(sheet);
    return std::max(office::kMinimumPrintScale, smallest > 0 ? kFormSmallestType / smallest : 0.0);
}

struct FormBreaks {
    std::vector<int> across; // the first column of every page across
    std::vector<int> down;   // the first row of every page down
};

// The breaks of the form's pages at the sheet's scale; `placed` are the form's own breaks down.
FormBreaks BreaksOfForm(const office::Sheet& sheet, const FormPages& form, const CellRange& range,
                        const std::set<int>& placed, const std::vector<int>& spread) {
    const office::PageSetup& page = sheet.pageSetup();
    FormBreaks breaks;
    if (form.columnBreaks.empty())
        breaks.across = spread;
    // Pages across, between the groups of columns; the header whole on the first when it fits.
    const double width = office::PrintableWidth(page) / Scale(sheet) * kFormSpareAcross;
    double titleWidth = 0;
    if (page.titleFirstCol > 0)
        for (int col = page.titleFirstCol; col <= page.titleLastCol; ++col)
            titleWidth += office::ColumnWidthPoints(sheet, col);
    int headerRight = BlocksRight(sheet, form, range);
    if (WidthOf(sheet, range.left, headerRight) > width / kFormSpareAcross) {
        // Blocks wider than the page: the first page takes as much of them as it can.
        const int blocksRight = headerRight;
        headerRight = 0;
        double used = 0;
        for (int col = range.left; col <= blocksRight; ++col) {
            used += office::ColumnWidthPoints(sheet, col);
            if (used > width * 0.8)
                break;
            headerRight = col;
        }
    }
    if (!form.columnBreaks.empty())
        breaks.across = BalancedPageStartsOver(
            range.left, range.right,
            [&sheet](int col) { return office::ColumnWidthPoints(sheet, col); },
            [&](int start) {
                return page.titleFirstCol > 0 && start > page.titleLastCol ? width - titleWidth
                                                                           : width;
            },
            form.columnBreaks, form.preferredColumnBreaks, headerRight, 1 / kFormSpareAcross);

    // A last page across of a column or two goes onto the page before where that page, filled
    // nearly to its edge, takes it.
    if (!form.columnBreaks.empty() && breaks.across.size() >= 2 &&
        range.right - breaks.across.back() < 2) {
        const int before = breaks.across[breaks.across.size() - 2];
        const double titles = page.titleFirstCol > 0 && before > page.titleLastCol ? titleWidth : 0;
        if (titles + WidthOf(sheet, before, range.right) <=
            office::PrintableWidth(page) / Scale(sheet) * kNearlyFull)
            breaks.across.pop_back();
    }

    // Pages down, between the groups of rows.
    const double full = FormPageRoom(sheet, false);
    const double titled = FormPageRoom(sheet, true);
    const auto height = [&sheet](int row) { return FormRowHeight(sheet, row); };
    const auto room = [&](int start) {
        return page.titleFirstRow > 0 && start > page.titleLastRow ? titled : full;
    };
    std::vector<int>& down = breaks.down;
    down = {range.top};
    if (form.ownRowBreaks) {
        down.insert(down.end(), placed.begin(), placed.end());
        return breaks;
    }
    down = BalancedPageStartsOver(range.top, range.bottom, height, room, form.rowBreaks,
                                  form.preferredRowBreaks, form.headerLastRow, 1 / kFormSpareDown);
    // The totals and signatures go on one page with the last lines of the table: no break
    // falls among them, and the page before gives up its last groups where the tail would
    // overflow its own.
    if (form.tailFirstRow > 0 && down.size() > 1) {
        // The last `linesWithTail` groups, or fewer where they and the tail overflow a page.
        const auto rowsFrom = [&](int first) {
            double h = 0;
            for (int row = first; row <= range.bottom; ++row)
                h += height(row);
            return h;
        };
        int with = form.tailFirstRow;
        auto it = form.rowBreaks.lower_bound(form.tailFirstRow);
        for (int n = 0; n < form.linesWithTail && it != form.rowBreaks.begin(); ++n) {
            --it;
            if (*it < form.tailFirstRow && rowsFrom(*it) <= room(*it))
                with = *it;
        }
        std::vector<int> kept;
        for (int start : down)
            if (start <= with)
                kept.push_back(start);
        double last = 0;
        for (int row = kept.back(); row <= range.bottom; ++row)
            last += height(row);
        if (last > room(kept.back()) && with > kept.back())
            kept.push_back(with);
        down = kept;
    }
    return breaks;
}

} // namespace

namespace {

// The columns past a table narrow to a third of their width at most.
constexpr double kNarrowestShare = 1.0 / 3;

// The width the first page across holds at `scale`, with a tenth to spare for the room values
// and texts take when the form is laid out.
double FirstPageRoom(const office::Sheet& sheet, double scale) {
    return office::PrintableWidth(sheet.pageSetup()) * kFormSpareAcross / scale * 0.9;
}

// A table narrower than the header or the signatures beside it: the columns past its last one,
// which only they take, narrow (each by the same share, to a third at most) as far as the
// blocks need to fit the first page at the smallest readable scale; a value or text cut there
// gets its room again when the form is laid out.
void NarrowColumnsPastTheTable(office::Sheet& sheet, const FormPages& form) {
    const std::optional<CellRange> range = office::PrintedRange(sheet);
    if (!range)
        return;
    const int tableBottom = (form.signatureFirstRow > 0 ? form.signatureFirstRow
                             : form.tailFirstRow > 0    ? form.tailFirstRow
                                                        : range->bottom + 1) -
                            1;
    const auto table = office::PrintedRange(sheet, form.headerLastRow + 1, tableBottom);
    const int blocksRight = BlocksRight(sheet, form, *range);
    if (!table || blocksRight <= table->right)
        return;
    const double smallest = office::SmallestFont(sheet);
    const double lowest =
        std::max(office::kMinimumPrintScale, smallest > 0 ? kFormSmallestType / smallest : 0.0);
    const double room = FirstPageRoom(sheet, lowest);
    const double excess = WidthOf(sheet, range->left, blocksRight) - room;
    const double past = WidthOf(sheet, table->right + 1, blocksRight);
    if (excess <= 0 || past <= 0)
        return;
    const double share = std::max(kNarrowestShare, (past - excess) / past);
    for (int col = table->right + 1; col <= blocksRight; ++col)
        sheet.setColumnWidth(col, std::floor(sheet.columnWidth(col) * share * 4) / 4);
}

} // namespace

int LastColumnOfFirstPage(const office::Sheet& sheet, int tableRight) {
    const double room = FirstPageRoom(sheet, LowestFormScale(sheet));
    double used = 0;
    int col = 1;
    for (;; ++col) {
        const double width = office::ColumnWidthPoints(sheet, col);
        used += col > tableRight ? width * kNarrowestShare : width;
        if (used > room || col >= office::kMaxColumns)
            return col - 1;
    }
}

void LayOutFormPages(office::Sheet& sheet, const FormPages& form) {
    NarrowColumnsPastTheTable(sheet, form);
    FixFormScale(sheet, form.headerLastRow);
    office::PageSetup& page = sheet.pageSetup();
    const std::optional<CellRange> range = office::PrintedRange(sheet);
    if (!range)
        return;
    // The header and the signature block on the first page across: the scale is lowered as
    // far as readable type allows to take them.
    const double blocksWidth = WidthOf(sheet, range->left, BlocksRight(sheet, form, *range));
    const double fitAcross = office::PrintableWidth(page) * kFormSpareAcross / blocksWidth;
    if (blocksWidth > 0 && fitAcross < Scale(sheet))
        page.scale = std::min(
            page.scale, static_cast<int>(std::max(std::floor(fitAcross * 100),
                                                  std::ceil(LowestFormScale(sheet) * 100 - 1e-9))));
    const std::set<int> placed = page.rowBreaks;
    // The pages across of the generic layout: at its breaks, and wherever its columns overflow.
    const std::vector<int> spread = office::PageStartsAcross(sheet, *range);
    page.rowBreaks.clear();
    page.columnBreaks.clear();
    FormBreaks breaks = BreaksOfForm(sheet, form, *range, placed, spread);
    // A form running a little over one page down prints on one, a little smaller, where its
    // type stays readable: two pages would leave its heading or its last lines alone.
    if (breaks.down.size() == 2) {
        double height = 0;
        for (int row = range->top; row <= range->bottom; ++row)
            height += FormRowHeight(sheet, row);
        const double lowest = LowestFormScale(sheet);
        const double fit = office::PrintableHeight(page) * kFormSpareDown / height;
        const int kept = page.scale;
        if (fit >= lowest && fit < Scale(sheet)) {
            page.scale = static_cast<int>(std::floor(fit * 100));
            const FormBreaks smaller = BreaksOfForm(sheet, form, *range, placed, spread);
            if (smaller.down.size() == 1 && smaller.across.size() <= breaks.across.size())
                breaks = smaller;
            else
                page.scale = kept;
        }
    }
    page.columnBreaks.insert(breaks.across.begin() + 1, breaks.across.end());
    page.rowBreaks.insert(breaks.down.begin() + 1, breaks.down.end());
    RepeatCutNames(sheet, std::set<int>(breaks.down.begin() + 1, breaks.down.end()),
                   std::set<int>(breaks.across.begin() + 1, breaks.across.end()),
                   form.headerLastRow);
    FixRowHeights(sheet);
}

} // namespace menureq
