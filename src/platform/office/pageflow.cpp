#include "office/pageflow.h"

#include "office/pagefit.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

namespace office {

namespace {

// The part of a page the breaks fill: the spreadsheet's measure of a row may differ a little
// from ours.
constexpr double kRoomToSpare = 0.95;
// The rows of a table kept with its heading.
constexpr int kRowsWithHeading = 3;
// A table of no more rows stays on one page.
constexpr int kShortTable = 12;

bool PrintsValue(const Sheet& sheet, int row, const Sheet::Cell& c) {
    if (sheet.isCovered(row, c.col) || sheet.isColumnHidden(c.col))
        return false;
    const CellValue value = sheet.value(row, c.col);
    if (const QString* text = std::get_if<QString>(&value))
        return !text->trimmed().isEmpty();
    return !isEmpty(value) || c.formula;
}

// Each cell of the printed rows that prints a value.
void ForEachPrintedCell(const Sheet& sheet,
                        const std::function<void(int row, const Sheet::Cell& c)>& f) {
    const std::optional<CellRange> range = PrintedRange(sheet);
    if (!range)
        return;
    for (const Sheet::Row& r : sheet.rows()) {
        if (r.row < range->top || r.row > range->bottom || sheet.isRowHidden(r.row))
            continue;
        for (const Sheet::Cell& c : r.cells)
            if (c.col >= range->left && c.col <= range->right && PrintsValue(sheet, r.row, c))
                f(r.row, c);
    }
}

// The height a row prints at: its own, or, left to the spreadsheet, enough for its largest
// font.
double FlowHeight(const Sheet& sheet, int row) {
    double height = RowHeightPoints(sheet, row);
    if (height <= 0 || sheet.hasCustomHeight(row))
        return height;
    for (const Sheet::Cell& c : sheet.rowCells(row))
        if (PrintsValue(sheet, row, c) && !sheet.mergeAt(row, c.col))
            height = std::max(height, sheet.style(row, c.col).fontSize * 1.3);
    return height;
}

} // namespace

double PageRoom(const Sheet& sheet) {
    return PrintableHeight(sheet.pageSetup()) / PrintScale(sheet) * kRoomToSpare;
}

namespace {

double TitleHeight(const Sheet& sheet) {
    const PageSetup& page = sheet.pageSetup();
    double height = 0;
    if (page.titleFirstRow > 0)
        for (int row = page.titleFirstRow; row <= page.titleLastRow; ++row)
            height += FlowHeight(sheet, row);
    return height;
}

// Whether pages run down at a scale of their own (not all rows fitted to a set of pages).
bool FlowsDown(const PageSetup& page) {
    return !page.fitToPage || page.fitToHeight <= 0;
}

// The first rows of the pages: a page begins at a break of the sheet, and where its rows
// overflow the room, at the last row before the overflow that mayBreakBefore allows (the
// overflowing row when none does).
std::vector<int> Flow(const Sheet& sheet, double share,
                      const std::function<bool(int row)>& mayBreakBefore) {
    const std::optional<CellRange> range = PrintedRange(sheet);
    if (!range)
        return {};
    const PageSetup& page = sheet.pageSetup();
    const double scale = PrintScale(sheet);
    const double full = PrintableHeight(page) / scale * share;
    const double titles = TitleHeight(sheet);
    std::vector<int> starts{range->top};
    if (!FlowsDown(page))
        return starts;
    const auto room = [&](int start) {
        return start > page.titleLastRow && page.titleFirstRow > 0 ? full - titles : full;
    };
    int start = range->top;
    double used = 0;
    for (int row = range->top; row <= range->bottom; ++row) {
        const double height = FlowHeight(sheet, row);
        if (row > start && page.rowBreaks.count(row)) {
            starts.push_back(start = row);
            used = 0;
        } else if (row > start && used + height > room(start)) {
            int at = row;
            while (at > start + 1 && !mayBreakBefore(at) && !page.rowBreaks.count(at))
                --at;
            if (!mayBreakBefore(at))
                at = row;
            starts.push_back(start = at);
            used = 0;
            for (int r = at; r < row; ++r)
                used += FlowHeight(sheet, r);
        }
        used += height;
    }
    return starts;
}

enum class RowKind { Empty, Loose, Framed };

// Whether a text of the row holds part, a word: a number is not written out as text to be
// searched, which on a sheet of many thousand numbers took seconds.
bool HasText(const Sheet& sheet, int row, const QString& part) {
    for (const Sheet::Cell& c : sheet.rowCells(row))
        if (PrintsValue(sheet, row, c)) {
            const CellValue value = sheet.value(row, c.col);
            const QString* text = std::get_if<QString>(&value);
            if (text && text->contains(part, Qt::CaseInsensitive))
                return true;
        }
    return false;
}

// Whether the row prints text in bold type only: a heading line.
bool IsBoldLine(const Sheet& sheet, int row) {
    bool any = false;
    for (const Sheet::Cell& c : sheet.rowCells(row))
        if (PrintsValue(sheet, row, c)) {
            if (!sheet.style(row, c.col).bold)
                return false;
            any = true;
        }
    return any;
}

// What each printed row is: part of a framed table (a cell with a line at its side), loose
// text (a value or a merged area, no side lines), or empty.
std::map<int, RowKind> RowKinds(const Sheet& sheet, const CellRange& range) {
    std::map<int, RowKind> kinds;
    for (int row = range.top; row <= range.bottom; ++row)
        kinds[row] = RowKind::Empty;
    for (const CellRange& m : sheet.merges())
        for (int row = std::max(m.top, range.top); row <= std::min(m.bottom, range.bottom); ++row)
            kinds[row] = RowKind::Loose;
    ForEachPrintedCell(sheet, [&](int row, const Sheet::Cell&) { kinds[row] = RowKind::Loose; });
    for (const Sheet::Row& r : sheet.rows()) {
        if (r.row < range.top || r.row > range.bottom)
            continue;
        for (const Sheet::Cell& c : r.cells) {
            const CellStyle& s = sheet.styles().at(c.style);
            if (c.col >= range.left && c.col <= range.right &&
                (s.left != BorderLine::None || s.right != BorderLine::None)) {
                kinds[r.row] = RowKind::Framed;
                break;
            }
        }
    }
    return kinds;
}

} // namespace

double SmallestFont(const Sheet& sheet) {
    double smallest = 0;
    ForEachPrintedCell(sheet, [&](int row, const Sheet::Cell& c) {
        const CellStyle& s = sheet.style(row, c.col);
        if (s.shrinkToFit || !FormatShowsText(s.numberFormat))
            return;
        smallest = smallest > 0 ? std::min(smallest, s.fontSize) : s.fontSize;
    });
    return smallest;
}

double SmallestPrintedType(const Sheet& sheet) {
    return SmallestFont(sheet) * PrintScale(sheet);
}

bool FormatShowsText(const QString& code) {
    QStringList sections;
    QString current;
    bool quoted = false;
    for (qsizetype i = 0; i < code.size(); ++i) {
        const QChar ch = code.at(i);
        if (ch == u'"')
            quoted = !quoted;
        if (ch == u'\\' && i + 1 < code.size()) {
            current += ch;
            current += code.at(++i);
            continue;
        }
        if (ch == u';' && !quoted) {
            sections << current;
            current.clear();
            continue;
        }
        current += ch;
    }
    sections << current;
    return sections.size() < 4 || sections.at(3).contains(u'@');
}

std::vector<HiddenValue> TextsHiddenByFormat(const Sheet& sheet) {
    std::vector<HiddenValue> hidden;
    for (const Sheet::Row& r : sheet.rows())
        for (const Sheet::Cell& c : r.cells) {
            if (sheet.isCovered(r.row, c.col))
                continue;
            const CellValue value = sheet.value(r.row, c.col);
            const QString* text = std::get_if<QString>(&value);
            if (text && !text->trimmed().isEmpty() &&
                !FormatShowsText(sheet.style(r.row, c.col).numberFormat))
                hidden.push_back({r.row, c.col, *text, 0, 0});
        }
    return hidden;
}

std::vector<RowBlock> KeptRowBlocks(const Sheet& sheet) {
    std::vector<RowBlock> blocks;
    const std::optional<CellRange> range = PrintedRange(sheet);
    if (!range)
        return blocks;
    for (const CellRange& m : sheet.merges())
        if (m.rows() > 1 && m.intersects(*range))
            blocks.push_back({m.top, m.bottom, QStringLiteral("merged ") + rangeName(m)});
    // The heading rows every page repeats stay with the first row under them: a page ending
    // with the table's head alone names nothing.
    const PageSetup& page = sheet.pageSetup();
    if (page.titleFirstRow > 0 && page.titleLastRow >= page.titleFirstRow &&
        page.titleLastRow < range->bottom)
        blocks.push_back(
            {page.titleFirstRow, page.titleLastRow + 1, QStringLiteral("heading rows")});
    const std::map<int, RowKind> kinds = RowKinds(sheet, *range);
    const auto kind = [&](int row) {
        const auto k = kinds.find(row);
        return k == kinds.end() ? RowKind::Empty : k->second;
    };
    for (int row = range->top; row <= range->bottom; ++row) {
        // A signature block: the loose rows around a line "(подпись)", with the blank rows
        // above it and the last row of the table they end.
        if (kind(row) == RowKind::Loose && HasText(sheet, row, QStringLiteral("(подпис"))) {
            int top = row;
            while (top > range->top && kind(top - 1) != RowKind::Framed &&
                   !(kind(top - 1) == RowKind::Empty && kind(top - 2) == RowKind::Empty))
                --top;
            // The table it ends, also past a few empty rows.
            int gap = top;
            while (gap > range->top && top - gap < 3 && kind(gap - 1) == RowKind::Empty)
                --gap;
            if (kind(gap - 1) == RowKind::Framed)
                top = gap - 1;
            int bottom = row;
            while (bottom < range->bottom && kind(bottom + 1) == RowKind::Loose)
                ++bottom;
            blocks.push_back({top, bottom, QStringLiteral("signature block")});
        }
        // A short table (a card's composition) stays whole.
        if (kind(row) == RowKind::Framed && kind(row - 1) != RowKind::Framed) {
            int bottom = row;
            while (bottom < range->bottom && kind(bottom + 1) == RowKind::Framed)
                ++bottom;
            if (bottom - row < kShortTable)
                blocks.push_back({row, bottom, QStringLiteral("short table")});
        }
        // A heading line over loose text (a card's "Технология приготовления") stays with
        // the first line of that text.
        if (kind(row) == RowKind::Loose && kind(row + 1) == RowKind::Loose &&
            IsBoldLine(sheet, row) && !IsBoldLine(sheet, row + 1))
            blocks.push_back({row, row + 1, QStringLiteral("heading")});
        // A heading: the loose rows right above a table, with its first rows.
        if (kind(row) == RowKind::Framed && kind(row - 1) != RowKind::Framed) {
            int top = row;
            while (top > range->top && kind(top - 1) == RowKind::Loose)
                --top;
            if (top == row)
                continue;
            int bottom = row;
            while (bottom < row + kRowsWithHeading - 1 && kind(bottom + 1) == RowKind::Framed)
                ++bottom;
            blocks.push_back({top, bottom, QStringLiteral("heading")});
        }
    }
    return blocks;
}

std::vector<int> PageStarts(const Sheet& sheet) {
    return Flow(sheet, 1.0, [](int) { return true; });
}

namespace {

// The blocks that fit on a page of the sheet, with the groups a print keeps whole.
std::vector<RowBlock> FittingBlocks(const Sheet& sheet, double share,
                                    const std::vector<KeptRows>& groups = {}) {
    const PageSetup& page = sheet.pageSetup();
    const double room = PrintableHeight(page) / PrintScale(sheet) * share - TitleHeight(sheet);
    std::vector<RowBlock> blocks = KeptRowBlocks(sheet);
    for (const KeptRows& g : groups)
        if (g.bottom > g.top)
            blocks.push_back({g.top, g.bottom, QStringLiteral("group")});
    std::erase_if(blocks, [&](const RowBlock& b) {
        double height = 0;
        for (int row = b.top; row <= b.bottom; ++row)
            height += FlowHeight(sheet, row);
        return height > room;
    });
    return blocks;
}

} // namespace

std::vector<RowBlock> SplitBlocks(const Sheet& sheet) {
    std::vector<RowBlock> split;
    const std::vector<int> starts = PageStarts(sheet);
    for (const RowBlock& b : FittingBlocks(sheet, 1.0))
        if (std::any_of(starts.begin(), starts.end(),
                        [&](int start) { return start > b.top && start <= b.bottom; }))
            split.push_back(b);
    return split;
}

namespace {

// The rows of each framed table of the sheet, first to last.
std::vector<std::pair<int, int>> FramedRuns(const Sheet& sheet, const CellRange& range) {
    const std::map<int, RowKind> kinds = RowKinds(sheet, range);
    std::vector<std::pair<int, int>> runs;
    for (const auto& [row, kind] : kinds) {
        if (kind != RowKind::Framed)
            continue;
        if (!runs.empty() && runs.back().second == row - 1)
            runs.back().second = row;
        else
            runs.emplace_back(row, row);
    }
    return runs;
}

// The rows that print a number.
std::map<int, bool> NumberRows(const Sheet& sheet) {
    std::map<int, bool> numbers;
    ForEachPrintedCell(sheet, [&](int row, const Sheet::Cell& c) {
        if (std::holds_alternative<double>(sheet.value(row, c.col)) || c.formula)
            numbers[row] = true;
    });
    return numbers;
}

// The head of a table: its rows above the first that holds a number, up to four, none when
// its first row holds one or the whole table would be head.
std::optional<int> HeadEnd(const std::pair<int, int>& run, std::map<int, bool>& numbers) {
    const auto [first, last] = run;
    if (numbers[first] || last == first)
        return std::nullopt;
    int end = first;
    while (end - first < 3 && end + 1 < last && !numbers[end + 1])
        ++end;
    return end;
}

// Whether the row holds the values of the row `like` (a copy of it).
bool SameRow(const Sheet& sheet, int row, int like, const CellRange& range) {
    for (int col = range.left; col <= range.right; ++col)
        if (sheet.value(row, col) != sheet.value(like, col))
            return false;
    return true;
}

// A table a page start cuts, other than the one whose heads the title rows repeat, carries a
// copy of its head rows to the top of the continuing page; answers whether one was copied.
bool CarryHeadOver(Sheet& sheet, const std::vector<int>& starts) {
    const std::optional<CellRange> range = PrintedRange(sheet);
    if (!range || starts.size() < 2)
        return false;
    PageSetup& page = sheet.pageSetup();
    std::map<int, bool> numbers = NumberRows(sheet);
    for (const auto& run : FramedRuns(sheet, *range)) {
        if (page.titleFirstRow >= run.first && page.titleFirstRow <= run.second)
            continue;
        const std::optional<int> head = HeadEnd(run, numbers);
        if (!head)
            continue;
        // A page that begins with a copy of the head is headed already.
        const auto headed = [&](int start) { return SameRow(sheet, start, run.first, *range); };
        for (int start : starts)
            if (start > *head + 1 && start <= run.second && !headed(start)) {
                const int rows = *head - run.first + 1;
                sheet.insertRows(start, rows);
                sheet.copyRows(run.first, *head, sheet, start);
                page.rowBreaks.insert(start);
                return true;
            }
    }
    return false;
}

// A page start inside a group taller than a page, past its naming rows, gets a copy of them
// (and, with heads, of the head rows of the framed table the start cuts) unless the page
// opens with one; answers whether one was copied.
bool CarryNamesOver(Sheet& sheet, const std::vector<int>& starts, bool heads,
                    std::vector<KeptRows>& groups) {
    const std::optional<CellRange> range = PrintedRange(sheet);
    if (!range || starts.size() < 2)
        return false;
    std::map<int, bool> numbers = NumberRows(sheet);
    for (auto start = starts.begin() + 1; start != starts.end(); ++start)
        for (const KeptRows& group : groups) {
            if (group.names.empty() || *start <= group.top || *start > group.bottom ||
                *start <= *std::max_element(group.names.begin(), group.names.end()) ||
                SameRow(sheet, *start, group.names.front(), *range))
                continue;
            std::vector<int> rows = group.names;
            if (heads)
                for (const auto& run : FramedRuns(sheet, *range)) {
                    const std::optional<int> head = HeadEnd(run, numbers);
                    if (head && *start > *head + 1 && *start <= run.second)
                        for (int row = run.first; row <= *head; ++row)
                            rows.push_back(row);
                }
            const int at = *start;
            const int count = static_cast<int>(rows.size());
            sheet.insertRows(at, count);
            for (int i = 0; i < count; ++i)
                sheet.copyRows(rows[static_cast<std::size_t>(i)], rows[static_cast<std::size_t>(i)],
                               sheet, at + i);
            sheet.pageSetup().rowBreaks.insert(at);
            // The groups move with the rows, as the sheet's own breaks do.
            for (KeptRows& g : groups) {
                moveSpan(g.top, g.bottom, at, count, true);
                for (int& row : g.names)
                    row += row >= at ? count : 0;
            }
            return true;
        }
    return false;
}

// A sheet seldom runs to more pages than this; the copies of heads stop there.
constexpr int kMostHeadCopies = 200;

} // namespace

void BreakPagesDown(Sheet& sheet, bool carryHeads, std::vector<KeptRows> groups) {
    PageSetup& page = sheet.pageSetup();
    if (!FlowsDown(page))
        return;
    // Title rows would head every page with one table's heads: the tables carry their own.
    if (!carryHeads)
        RepeatHeadingRows(sheet);
    std::vector<int> starts;
    for (int copies = 0; copies <= kMostHeadCopies; ++copies) {
        const std::vector<RowBlock> blocks = FittingBlocks(sheet, kRoomToSpare, groups);
        starts = Flow(sheet, kRoomToSpare, [&](int row) {
            return std::none_of(blocks.begin(), blocks.end(), [row](const RowBlock& b) {
                return b.top < row && row <= b.bottom;
            });
        });
        if (!CarryNamesOver(sheet, starts, carryHeads, groups) &&
            (!carryHeads || !CarryHeadOver(sheet, starts)))
            break;
    }
    if (starts.size() < 2)
        return;
    // Breaks of our own hold only at a scale of our own.
    if (page.fitToPage) {
        page.scale = static_cast<int>(std::lround(PrintScale(sheet) * 100));
        page.fitToPage = false;
    }
    page.rowBreaks.insert(starts.begin() + 1, starts.end());
}

std::optional<std::pair<int, int>> NamingColumns(const Sheet& sheet, double width) {
    const std::optional<CellRange> range = PrintedRange(sheet);
    if (!range)
        return std::nullopt;
    const std::map<int, RowKind> kinds = RowKinds(sheet, *range);
    const int below = std::max(sheet.pageSetup().titleLastRow, range->top);
    // The rows of the table: framed, or, in a sheet without frames, all that hold something.
    const bool framed = std::any_of(kinds.begin(), kinds.end(), [below](const auto& k) {
        return k.first > below && k.second == RowKind::Framed;
    });
    const auto inTable = [&](int row) {
        return row > below && kinds.at(row) == (framed ? RowKind::Framed : RowKind::Loose);
    };
    int rows = 0;
    for (const auto& [row, kind] : kinds)
        rows += inTable(row);
    std::map<int, int> texts;
    ForEachPrintedCell(sheet, [&](int row, const Sheet::Cell& c) {
        if (inTable(row) && std::holds_alternative<QString>(sheet.value(row, c.col)))
            ++texts[c.col];
    });
    // The name is the column of the most texts among the first four, in most of the rows.
    const int limit = std::min(range->right - 1, range->left + 3);
    int name = 0;
    for (int col = range->left; col <= limit; ++col)
        if (texts[col] >= 2 && 2 * texts[col] >= rows && (name == 0 || texts[col] > texts[name]))
            name = col;
    if (name == 0)
        return std::nullopt;
    int last = name;
    for (const CellRange& m : sheet.merges())
        if (m.left == name && m.top > below && m.right < range->right)
            last = std::max(last, m.right);
    double used = 0;
    for (int c = range->left; c <= last; ++c)
        used += ColumnWidthPoints(sheet, c);
    if (used > width)
        return std::nullopt;
    return std::pair{range->left, last};
}

void RepeatHeadingRows(Sheet& sheet) {
    PageSetup& page = sheet.pageSetup();
    // A print that breaks its pages itself heads them itself.
    if (page.titleFirstRow > 0 || !page.rowBreaks.empty())
        return;
    const std::optional<CellRange> range = PrintedRange(sheet);
    if (!range)
        return;
    std::map<int, bool> numbers = NumberRows(sheet);
    // The longest framed run is the table the pages continue.
    std::pair<int, int> longest{0, -1};
    for (const auto& run : FramedRuns(sheet, *range))
        if (run.second - run.first > longest.second - longest.first)
            longest = run;
    // Only a table that runs on over a page has heads to repeat.
    const std::vector<int> starts = PageStarts(sheet);
    const std::optional<int> head = HeadEnd(longest, numbers);
    if (!head || std::none_of(starts.begin(), starts.end(), [&](int start) {
            return start > longest.first && start <= longest.second;
        }))
        return;
    page.titleFirstRow = longest.first;
    page.titleLastRow = *head;
}

std::vector<int> PageStartsAcross(const Sheet& sheet, const CellRange& area) {
    const PageSetup& page = sheet.pageSetup();
    const double full = PrintableWidth(page) / PrintScale(sheet);
    double titles = 0;
    if (page.titleFirstCol > 0)
        for (int col = page.titleFirstCol; col <= page.titleLastCol; ++col)
            titles += ColumnWidthPoints(sheet, col);
    std::vector<int> starts{area.left};
    double used = 0;
    for (int col = area.left; col <= area.right; ++col) {
        const double width = ColumnWidthPoints(sheet, col);
        const bool titled = starts.back() > page.titleLastCol && page.titleFirstCol > 0;
        if (col > starts.back() &&
            (page.columnBreaks.count(col) || used + width > full - (titled ? titles : 0))) {
            starts.push_back(col);
            used = 0;
        }
        used += width;
    }
    return starts;
}

int PagesAcross(const Sheet& sheet) {
    const std::optional<CellRange> range = PrintedRange(sheet);
    if (!range)
        return 0;
    const PageSetup& page = sheet.pageSetup();
    if (page.fitToPage && page.fitToWidth > 0)
        return page.fitToWidth;
    if (!page.printArea || page.morePrintAreas.empty())
        return static_cast<int>(PageStartsAcross(sheet, *range).size());
    int pages = static_cast<int>(PageStartsAcross(sheet, *page.printArea).size());
    for (const CellRange& area : page.morePrintAreas)
        pages += static_cast<int>(PageStartsAcross(sheet, area).size());
    return pages;
}

namespace {

// Whether a cell prints something a reader sees on its line: a value, a frame or a fill.
bool Marks(const Sheet& sheet, int row, const Sheet::Cell& c) {
    const CellStyle& s = sheet.styles().at(c.style);
    return PrintsValue(sheet, row, c) || s.left != BorderLine::None ||
           s.right != BorderLine::None || s.top != BorderLine::None ||
           s.bottom != BorderLine::None || s.fillColor != 0xFFFFFFFF;
}

} // namespace

bool TableRunsAcross(const Sheet& sheet) {
    const std::optional<CellRange> range = PrintedRange(sheet);
    if (!range)
        return false;
    const std::vector<int> starts = PageStartsAcross(sheet, *range);
    if (starts.size() < 2)
        return false;
    // A framed box of a header above the table's title rows is no table.
    const int top = std::max(range->top, sheet.pageSetup().titleFirstRow);
    bool framedFirst = false, framedPast = false;
    for (const Sheet::Row& r : sheet.rows()) {
        if (r.row < top || r.row > range->bottom)
            continue;
        for (const Sheet::Cell& c : r.cells) {
            const CellStyle& s = sheet.styles().at(c.style);
            if (c.col < range->left || c.col > range->right ||
                (s.left == BorderLine::None && s.right == BorderLine::None))
                continue;
            (c.col >= starts[1] ? framedPast : framedFirst) = true;
        }
    }
    return framedPast || !framedFirst;
}

std::vector<StrayRepeat> StrayRepeats(const Sheet& sheet) {
    std::vector<StrayRepeat> stray;
    const PageSetup& page = sheet.pageSetup();
    const std::optional<CellRange> range = PrintedRange(sheet);
    if (page.titleFirstCol == 0 || !range)
        return stray;
    std::vector<CellRange> areas{page.printArea.value_or(*range)};
    areas.insert(areas.end(), page.morePrintAreas.begin(), page.morePrintAreas.end());
    for (const CellRange& area : areas) {
        const std::vector<int> starts = PageStartsAcross(sheet, area);
        for (std::size_t i = 0; i < starts.size(); ++i) {
            if (starts[i] <= page.titleLastCol)
                continue; // the title columns print in their own place
            const int last = i + 1 < starts.size() ? starts[i + 1] - 1 : area.right;
            for (int row = area.top; row <= area.bottom; ++row) {
                if (sheet.isRowHidden(row))
                    continue;
                bool titled = false, own = false;
                for (const Sheet::Cell& c : sheet.rowCells(row)) {
                    if (c.col >= page.titleFirstCol && c.col <= page.titleLastCol)
                        titled = titled || PrintsValue(sheet, row, c);
                    else if (c.col >= starts[i] && c.col <= last)
                        own = own || Marks(sheet, row, c);
                }
                for (const CellRange& m : sheet.merges())
                    own = own || (m.top <= row && row <= m.bottom && m.left <= last &&
                                  m.left >= starts[i]);
                if (titled && !own)
                    stray.push_back({row, starts[i], last});
            }
        }
    }
    return stray;
}

} // namespace office
