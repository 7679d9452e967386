#include "office/pagefit.h"

#include "office/cellfit.h"
#include "office/pageflow.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>

namespace office {

namespace {

constexpr double kPointsPerInch = 72;
// A little over the smallest type: the spreadsheet rounds the scaled type down to its own
// units, so that 8 points at 75 % print at 5.995.
constexpr double kSmallestTypeAsScaled = kSmallestPrintedType + 0.05;

struct Paper {
    double width;
    double height;
};

// The paper's size in points, upright; A4 unless the code names letter paper.
Paper PaperOf(const PageSetup& page) {
    Paper paper = page.paperSize == 1 ? Paper{612, 792} : Paper{595.28, 841.89};
    if (page.orientation == PageSetup::Orientation::Landscape)
        std::swap(paper.width, paper.height);
    return paper;
}

// A margin as written to the file: the spreadsheet's usual one when not set.
double Margin(double inches, double usual) {
    return (inches >= 0 ? inches : usual) * kPointsPerInch;
}

bool Framed(const CellStyle& s) {
    return s.left != BorderLine::None || s.right != BorderLine::None || s.top != BorderLine::None ||
           s.bottom != BorderLine::None || s.fillColor != 0xFFFFFFFF;
}

void Extend(std::optional<CellRange>& range, const CellRange& more) {
    if (!range) {
        range = more;
        return;
    }
    range = CellRange{std::min(range->top, more.top), std::min(range->left, more.left),
                      std::max(range->bottom, more.bottom), std::max(range->right, more.right)};
}

double WidthOf(const Sheet& sheet, int first, int last) {
    double width = 0;
    for (int col = first; col <= last; ++col)
        width += ColumnWidthPoints(sheet, col);
    return width;
}

double HeightOf(const Sheet& sheet, int first, int last) {
    double height = 0;
    for (int row = first; row <= last; ++row)
        height += RowHeightPoints(sheet, row);
    return height;
}

struct Breaks {
    std::vector<int> columns; // each the first column of a new page
    bool fit = true;          // every page holds its columns
};

// The breaks of a walk that fills every page across as far as an allowed break lets it; where
// none does, as far as a break the fallback allows.
Breaks BreaksAt(const Sheet& sheet, int first, int last, double room,
                const std::vector<bool>& allowed, const std::vector<bool>& fallback) {
    const auto at = [&](const std::vector<bool>& may, int col) {
        return may[static_cast<std::size_t>(col - first)];
    };
    Breaks breaks;
    int pageStart = first;
    double used = 0;
    for (int col = first; col <= last; ++col) {
        const double width = ColumnWidthPoints(sheet, col);
        if (used + width > room && col > pageStart) {
            int candidate = 0;
            for (const std::vector<bool>* may : {&allowed, &fallback}) {
                for (int c = col; c > pageStart && candidate == 0; --c)
                    if (at(*may, c))
                        candidate = c;
                if (candidate != 0)
                    break;
            }
            if (candidate > pageStart) {
                breaks.columns.push_back(candidate);
                pageStart = candidate;
                used = WidthOf(sheet, pageStart, col - 1);
            }
        }
        used += width;
        breaks.fit = breaks.fit && used <= room;
    }
    return breaks;
}

// Whether a sheet at a scale of its own runs over more than one page across beyond what it
// takes at the minimum scale (wide title columns leaving a column or two to each page).
bool WastesPagesAcross(Sheet& sheet, double minimumScale) {
    PageSetup& page = sheet.pageSetup();
    if (page.fitToPage)
        return false;
    const int pages = PagesAcross(sheet);
    const int scale = page.scale;
    page.scale = static_cast<int>(std::ceil(minimumScale * 100 - 1e-9));
    const int fewest = PagesAcross(sheet);
    page.scale = scale;
    return pages > fewest + 1;
}

// A sheet at a scale of its own whose columns overflow the pages its breaks make (a column
// widened for its values after they were chosen) prints at the largest scale, down to the
// lowest given, at which they fit.
void FitColumnsToBreaks(Sheet& sheet, double lowest) {
    PageSetup& page = sheet.pageSetup();
    const std::optional<CellRange> range = PrintedRange(sheet);
    if (page.fitToPage || !range)
        return;
    // A part of the print area begins a page as a break does.
    std::set<int> starts;
    for (int col : page.columnBreaks)
        if (col > range->left && col <= range->right)
            starts.insert(col);
    for (const CellRange& more : page.morePrintAreas)
        starts.insert(more.left);
    const int scale = page.scale;
    for (int percent = scale; percent >= static_cast<int>(std::ceil(lowest * 100 - 1e-9));
         --percent) {
        page.scale = percent;
        if (PagesAcross(sheet) <= static_cast<int>(starts.size()) + 1)
            return;
    }
    page.scale = scale;
}

// The rows in which columns first to last print something of their own: a value, a frame, or
// a merged area begun there.
std::optional<std::pair<int, int>> RowsFilled(const Sheet& sheet, const CellRange& range, int first,
                                              int last) {
    std::optional<CellRange> filled;
    for (const Sheet::Row& r : sheet.rows()) {
        if (r.row < range.top || r.row > range.bottom)
            continue;
        for (const Sheet::Cell& c : r.cells)
            if (c.col >= first && c.col <= last &&
                (!isEmpty(c.value) || c.formula || Framed(sheet.styles().at(c.style))))
                Extend(filled, CellRange::cell(r.row, c.col));
    }
    for (const CellRange& m : sheet.merges())
        if (m.left >= first && m.left <= last && m.intersects(range))
            Extend(filled, CellRange::of(m.top, first, m.bottom, first));
    if (!filled)
        return std::nullopt;
    return std::pair{std::max(filled->top, range.top), std::min(filled->bottom, range.bottom)};
}

// A sheet without title columns repeats the columns that name its rows, when they take no
// more than a third of a page at the scale.
void RepeatNamingColumns(Sheet& sheet, double scale) {
    PageSetup& page = sheet.pageSetup();
    if (page.titleFirstCol > 0)
        return;
    if (const auto naming = NamingColumns(sheet, PrintableWidth(page) / scale / 3)) {
        page.titleFirstCol = naming->first;
        page.titleLastCol = naming->second;
    }
}

} // namespace

void PrintContinuationOverItsRows(Sheet& sheet) {
    PageSetup& page = sheet.pageSetup();
    const std::optional<CellRange> range = PrintedRange(sheet);
    if (page.titleFirstCol == 0 || page.printArea || !range)
        return;
    const std::vector<int> starts = PageStartsAcross(sheet, *range);
    if (starts.size() < 2 || starts[1] <= page.titleLastCol)
        return;
    if (!TableRunsAcross(sheet)) {
        // Only the header's or the signatures' overflow runs across: nothing there to name.
        page.titleFirstCol = page.titleLastCol = 0;
        return;
    }
    std::vector<CellRange> parts;
    bool shorter = false;
    for (std::size_t i = 1; i < starts.size(); ++i) {
        const int last = i + 1 < starts.size() ? starts[i + 1] - 1 : range->right;
        const auto rows = RowsFilled(sheet, *range, starts[i], last);
        if (!rows)
            continue;
        shorter = shorter || rows->first > range->top || rows->second < range->bottom;
        // Pages over the same rows make one part; the column breaks divide it.
        CellRange part = CellRange::of(rows->first, starts[i], rows->second, last);
        if (!parts.empty() && parts.back().top == part.top && parts.back().bottom == part.bottom &&
            parts.back().right + 1 == part.left) {
            parts.back().right = last;
            page.columnBreaks.insert(part.left);
        } else
            parts.push_back(part);
    }
    if (!shorter)
        return;
    page.printArea = CellRange::of(range->top, range->left, range->bottom, starts[1] - 1);
    page.morePrintAreas = std::move(parts);
}

void WidenToPage(Sheet& sheet, int first, int last) {
    // The spreadsheet may measure a column a little wider than we do: the table keeps clear of
    // the page's edge by that much, so that no column runs onto a page across.
    constexpr double kWidthToSpare = 0.95;
    const std::optional<CellRange> range = PrintedRange(sheet);
    if (!range || first > last)
        return;
    const double room = PrintableWidth(sheet.pageSetup()) / PrintScale(sheet) * kWidthToSpare;
    const double table = WidthOf(sheet, range->left, range->right);
    const double widened = WidthOf(sheet, first, last);
    if (table >= room || widened <= 0)
        return;
    const double share = (widened + room - table) / widened;
    for (int col = first; col <= last; ++col)
        if (!sheet.isColumnHidden(col))
            sheet.setColumnWidth(col, std::floor(sheet.columnWidth(col) * share * 4) / 4);
}

double PrintableWidth(const PageSetup& page) {
    return PaperOf(page).width - Margin(page.marginLeft, 0.7) - Margin(page.marginRight, 0.7);
}

double PrintableHeight(const PageSetup& page) {
    return PaperOf(page).height - Margin(page.marginTop, 0.75) - Margin(page.marginBottom, 0.75);
}

std::optional<CellRange> PrintedRange(const Sheet& sheet) {
    const PageSetup& page = sheet.pageSetup();
    std::optional<CellRange> range = page.printArea;
    if (!range) {
        // A sheet without a print area prints from its first cell, empty lines and all.
        range = PrintedRange(sheet, 1, kMaxRows);
        if (range)
            range->top = range->left = 1;
        return range;
    }
    for (const CellRange& more : page.morePrintAreas)
        Extend(range, more);
    return range;
}

std::optional<CellRange> PrintedRange(const Sheet& sheet, int top, int bottom) {
    std::optional<CellRange> range;
    for (const Sheet::Row& r : sheet.rows()) {
        if (r.row < top || r.row > bottom)
            continue;
        for (const Sheet::Cell& c : r.cells)
            if (!isEmpty(c.value) || c.formula || Framed(sheet.styles().at(c.style)))
                Extend(range, CellRange::cell(r.row, c.col));
    }
    for (const CellRange& m : sheet.merges())
        if (m.top >= top && m.bottom <= bottom)
            Extend(range, m);
    return range;
}

double PrintScale(const Sheet& sheet) {
    const PageSetup& page = sheet.pageSetup();
    if (!page.fitToPage)
        return page.scale / 100.0;
    const std::optional<CellRange> range = PrintedRange(sheet);
    if (!range)
        return 1;
    double scale = 1;
    const double width = WidthOf(sheet, range->left, range->right);
    if (page.fitToWidth > 0 && width > 0)
        scale = std::min(scale, PrintableWidth(page) * page.fitToWidth / width);
    const double height = HeightOf(sheet, range->top, range->bottom);
    if (page.fitToHeight > 0 && height > 0)
        scale = std::min(scale, PrintableHeight(page) * page.fitToHeight / height);
    // The spreadsheet fits in whole percents, rounding down.
    return std::floor(scale * 100 + 1e-9) / 100;
}

void SpreadAcrossPages(Sheet& sheet, const PageSpread& spread) {
    // No type printed smaller than a reader reads without effort.
    const double smallest = SmallestFont(sheet);
    const double minimumScale = std::max(
        spread.minimumScale, smallest > 0 ? std::min(1.0, kSmallestTypeAsScaled / smallest) : 0.0);
    PageSetup& page = sheet.pageSetup();
    if (PrintScale(sheet) >= minimumScale && !WastesPagesAcross(sheet, minimumScale)) {
        // A table fitted to an upright page's width below the readable scale is turned to
        // landscape when that prints it larger: widened to the page rather than shrunk.
        if (page.fitToPage && PrintScale(sheet) < kReadableScale &&
            page.orientation != PageSetup::Orientation::Landscape) {
            const PageSetup::Orientation upright = page.orientation;
            const double uprightScale = PrintScale(sheet);
            page.orientation = PageSetup::Orientation::Landscape;
            if (PrintScale(sheet) <= uprightScale)
                page.orientation = upright;
        }
        FitColumnsToBreaks(sheet, std::max(minimumScale, kReadableScale));
        // A sheet readable as it is may still run onto pages across: its names go with it.
        if (PagesAcross(sheet) > 1)
            RepeatNamingColumns(sheet, PrintScale(sheet));
        return;
    }
    const std::optional<CellRange> range = PrintedRange(sheet);
    if (!range)
        return;
    // Pages down cost nothing in reading: a sheet too tall for its pages runs on below.
    if (page.fitToPage && page.fitToHeight > 0) {
        page.fitToHeight = 0;
        if (PrintScale(sheet) >= minimumScale)
            return;
    }
    const double width = WidthOf(sheet, range->left, range->right);
    if (page.orientation != PageSetup::Orientation::Landscape) {
        PageSetup turned = page;
        turned.orientation = PageSetup::Orientation::Landscape;
        if (PrintableWidth(turned) / width >= minimumScale) {
            page.orientation = PageSetup::Orientation::Landscape;
            if (!page.fitToPage)
                page.scale =
                    static_cast<int>(std::floor(std::min(1.0, PrintableWidth(page) / width) * 100));
            return;
        }
    }
    RepeatNamingColumns(sheet, minimumScale);
    // The title columns head every page; the body runs on after them.
    const bool titled = page.titleFirstCol > 0 && page.titleFirstCol <= range->left + 1 &&
                        page.titleLastCol >= range->left && page.titleLastCol < range->right;
    const int first = titled ? page.titleLastCol + 1 : range->left;
    const double titleWidth = titled ? WidthOf(sheet, page.titleFirstCol, page.titleLastCol) : 0;
    const double widest = PrintableWidth(page) / minimumScale - titleWidth;
    // A break may fall before a column unless a block kept together, a signature block or a
    // merged area that fits a page runs across it; where these leave a page no break, a merged
    // area gives way to the blocks.
    std::vector<CellRange> blocks = spread.together;
    // A signature block stays on one page across too, its names beside their captions (the
    // table's last row kept with it above is no part of it here).
    for (const RowBlock& b : KeptRowBlocks(sheet))
        if (b.what == QLatin1String("signature block"))
            if (const auto signatures = PrintedRange(sheet, b.top + 1, b.bottom))
                blocks.push_back(*signatures);
    const auto allowedBetween = [&](const std::vector<CellRange>& kept) {
        std::vector<bool> allowed(static_cast<std::size_t>(range->right - first + 1), true);
        for (const CellRange& m : kept) {
            if (m.bottom < range->top || m.top > range->bottom || m.right <= first ||
                WidthOf(sheet, std::max(m.left, first), m.right) > widest)
                continue;
            for (int col = std::max(first, m.left + 1); col <= std::min(range->right, m.right);
                 ++col)
                allowed[static_cast<std::size_t>(col - first)] = false;
        }
        return allowed;
    };
    const std::vector<bool> fallback = allowedBetween(blocks);
    blocks.insert(blocks.end(), sheet.merges().begin(), sheet.merges().end());
    const std::vector<bool> allowed = allowedBetween(blocks);
    const auto breaksAt = [&](double scale) {
        return BreaksAt(sheet, first, range->right, PrintableWidth(page) / scale - titleWidth,
                        allowed, fallback);
    };
    const std::size_t pages = breaksAt(minimumScale).columns.size();
    double scale = minimumScale;
    for (int percent = 100; percent > static_cast<int>(minimumScale * 100); --percent) {
        const Breaks breaks = breaksAt(percent / 100.0);
        if (breaks.fit && breaks.columns.size() <= pages) {
            scale = percent / 100.0;
            break;
        }
    }
    page.fitToPage = false;
    page.scale = static_cast<int>(std::lround(scale * 100));
    page.columnBreaks.clear();
    for (int col : breaksAt(scale).columns)
        page.columnBreaks.insert(col);
    // A text over a merged area wider than a page (a title over the whole table) starts on
    // the first page of its area instead of straddling a break.
    for (const CellRange& m : sheet.merges()) {
        const auto crossing = page.columnBreaks.upper_bound(m.left);
        if (crossing == page.columnBreaks.end() || *crossing > m.right ||
            !std::holds_alternative<QString>(sheet.value(m.top, m.left)))
            continue;
        const HAlign align = sheet.style(m.top, m.left).hAlign;
        if (align == HAlign::Center || align == HAlign::CenterAcross || align == HAlign::Right)
            sheet.setHAlign(m, HAlign::Left);
    }
}

} // namespace office
