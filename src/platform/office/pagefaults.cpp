#include "office/pagefaults.h"

#include "office/cellfit.h"
#include "office/pageblocks.h"
#include "office/pagefit.h"
#include "office/pageflow.h"
#include "office/pagerows.h"

#include <algorithm>
#include <map>

namespace office {

using namespace pagecheck;

namespace {

// Whether a merged area is a framed part of a table.
bool FramedMerge(const Sheet& sheet, const CellRange& m) {
    return HasFrame(sheet.style(m.top, m.left));
}

QString Short(const QString& text) {
    QString s = text.simplified();
    return s.size() > 24 ? s.left(23) + QChar(0x2026) : s;
}

} // namespace

std::vector<PagedArea> OwnPages(const Sheet& sheet) {
    std::vector<PagedArea> parts;
    const PageSetup& page = sheet.pageSetup();
    const std::optional<CellRange> range = PrintedRange(sheet);
    if (!range)
        return parts;
    std::vector<CellRange> areas{page.printArea.value_or(*range)};
    if (page.printArea)
        areas.insert(areas.end(), page.morePrintAreas.begin(), page.morePrintAreas.end());
    const std::vector<int> down = PageStarts(sheet);
    for (const CellRange& area : areas) {
        PagedArea part{area, {area.top}, PageStartsAcross(sheet, area)};
        for (int start : down)
            if (start > area.top && start <= area.bottom)
                part.rowStarts.push_back(start);
        parts.push_back(part);
    }
    return parts;
}

std::vector<PageFault> PageFaults(const Sheet& sheet, const std::vector<PagedArea>& pages) {
    std::vector<PageFault> faults;
    const PageSetup& page = sheet.pageSetup();
    int base = 0;
    for (std::size_t p = 0; p < pages.size(); ++p) {
        const PagedArea& part = pages[p];
        const CellRange& area = part.area;
        const int down = static_cast<int>(part.rowStarts.size());
        const int across = static_cast<int>(part.colStarts.size());
        const PartPages grid(sheet, part, base);
        const auto pageNumber = [&grid](int i, int j) { return grid.number(i, j); };
        const auto downOf = [&grid](int row) { return grid.downOf(row); };
        const auto acrossOf = [&grid](int col) { return grid.acrossOf(col); };
        const RowsOfArea rows = ReadRows(sheet, area);
        // A row of bold text only, as wide as the table: the title of a section.
        const auto sectionTitle = [&](int row) {
            bool any = false;
            for (const Sheet::Cell& c : sheet.rowCells(row)) {
                if (PrintedText(sheet, row, c.col).isEmpty())
                    continue;
                const std::optional<CellRange> m = sheet.mergeAt(row, c.col);
                if (!sheet.style(row, c.col).bold || !m || m->columns() < 3)
                    return false;
                any = true;
            }
            return any;
        };
        const auto kind = [&rows](int row) {
            const auto k = rows.kind.find(row);
            return k == rows.kind.end() ? Line::Empty : k->second;
        };
        int allLines = 0;
        for (const auto& [row, start] : rows.lineStart)
            allLines += start;
        // Which bands across hold a piece of a table's lines: the others are a header's
        // overflow.
        std::vector<bool> tabled(static_cast<std::size_t>(across), false);
        for (const Sheet::Row& r : sheet.rows()) {
            if (r.row < area.top || r.row > area.bottom ||
                (kind(r.row) != Line::Data && kind(r.row) != Line::Summary))
                continue;
            for (const Sheet::Cell& c : r.cells)
                if (c.col >= area.left && c.col <= area.right &&
                    HasSide(sheet.styles().at(c.style)))
                    tabled[static_cast<std::size_t>(acrossOf(c.col))] = true;
        }

        for (int i = 0; i < across; ++i) {
            if (!tabled[static_cast<std::size_t>(i)])
                continue;
            // Pages down of this band.
            std::vector<int> data(static_cast<std::size_t>(down), 0);
            std::vector<int> lines(static_cast<std::size_t>(down), 0);
            std::vector<int> summaries(static_cast<std::size_t>(down), 0);
            std::vector<int> other(static_cast<std::size_t>(down), 0);
            for (int row = area.top; row <= area.bottom; ++row) {
                const auto j = static_cast<std::size_t>(downOf(row));
                switch (kind(row)) {
                case Line::Data:
                    ++data[j];
                    lines[j] += rows.lineStart.at(row) || row == part.rowStarts[j];
                    break;
                case Line::Summary:
                    ++summaries[j];
                    break;
                case Line::Head:
                case Line::Loose:
                    ++other[j];
                    break;
                case Line::Empty:
                    break;
                }
            }
            // Whether the table of the page's data rows has lines on other pages too (a
            // section that begins a page of its own may be one line long).
            const auto runGoesOn = [&](int j) {
                const int top = part.rowStarts[static_cast<std::size_t>(j)];
                const int end = j + 1 < down ? part.rowStarts[static_cast<std::size_t>(j) + 1] - 1
                                             : area.bottom;
                // A page the print begins with a section's bold title holds that section.
                for (int row = top; row <= end && kind(row) != Line::Data; ++row)
                    if (kind(row) != Line::Empty && sectionTitle(row))
                        return false;
                for (int row = top; row <= end; ++row) {
                    if (kind(row) != Line::Data)
                        continue;
                    const auto run = rows.runOf.find(row);
                    if (run == rows.runOf.end())
                        return true;
                    const auto [first, last] = rows.runs[static_cast<std::size_t>(run->second)];
                    for (int r = first; r <= last; ++r)
                        if ((r < top || r > end) && kind(r) == Line::Data)
                            return true;
                    return false;
                }
                return true;
            };
            for (int j = 0; j < down; ++j) {
                const auto u = static_cast<std::size_t>(j);
                const bool before =
                    std::any_of(data.begin(), data.begin() + j, [](int d) { return d > 0; });
                const bool after =
                    std::any_of(data.begin() + j + 1, data.end(), [](int d) { return d > 0; });
                if (data[u] == 0 && after && (other[u] > 0 || summaries[u] > 0))
                    faults.push_back(
                        {PageFault::Kind::HeadingAlone, pageNumber(i, j),
                         QStringLiteral("rows %1 to %2 without a line of the table")
                             .arg(part.rowStarts[u])
                             .arg(j + 1 < down ? part.rowStarts[u + 1] - 1 : area.bottom)});
                else if (data[u] == 0 && before && summaries[u] > 0)
                    faults.push_back({PageFault::Kind::HeadsTotalsAlone, pageNumber(i, j),
                                      QStringLiteral("totals from row %1 without a line")
                                          .arg(part.rowStarts[u])});
                else if (lines[u] == 1 && allLines > 2 && runGoesOn(j))
                    faults.push_back(
                        {PageFault::Kind::SingleLine, pageNumber(i, j),
                         QStringLiteral("one line from row %1").arg(part.rowStarts[u])});
                // A page past the first of a table that runs on needs its heads.
                if (j == 0 || data[u] == 0)
                    continue;
                const int top = part.rowStarts[u];
                int first = top;
                while (first <= area.bottom && kind(first) != Line::Data)
                    ++first;
                const auto run = rows.runOf.find(first);
                if (run == rows.runOf.end())
                    continue;
                const auto headEnd = rows.headEnd.find(run->second);
                if (headEnd == rows.headEnd.end() || headEnd->second >= top)
                    continue;
                const auto [runFirst, runLast] = rows.runs[static_cast<std::size_t>(run->second)];
                const bool titled = page.titleFirstRow > 0 && page.titleFirstRow >= runFirst &&
                                    page.titleFirstRow <= runLast && page.titleLastRow < top;
                bool copied = false;
                for (int row = top; row < first && !copied; ++row)
                    copied = kind(row) == Line::Head;
                if (!titled && !copied)
                    faults.push_back({PageFault::Kind::UnnamedDown, pageNumber(i, j),
                                      QStringLiteral("rows from %1 without the heads of rows %2 "
                                                     "to %3")
                                          .arg(top)
                                          .arg(runFirst)
                                          .arg(headEnd->second)});
            }
            // A page across past the first repeats the columns naming the rows.
            if (i > 0 && part.colStarts[static_cast<std::size_t>(i)] > area.left &&
                !(page.titleFirstCol > 0 &&
                  page.titleLastCol < part.colStarts[static_cast<std::size_t>(i)]))
                faults.push_back({PageFault::Kind::UnnamedAcross, pageNumber(i, 0),
                                  QStringLiteral("columns from %1 without the names of the rows")
                                      .arg(part.colStarts[static_cast<std::size_t>(i)])});
        }

        // Groups: a framed merged area with something in it, and a run of head cells of one
        // name (a dish over the columns of its types), on one page.
        const bool titledCols = page.titleFirstCol > 0;
        for (const CellRange& m : sheet.merges()) {
            // The title columns print on every page across past them, in every part.
            const bool inTitles = titledCols && m.left >= page.titleFirstCol &&
                                  m.right <= page.titleLastCol && !m.intersects(area) &&
                                  m.bottom >= area.top && m.top <= area.bottom;
            if ((!m.intersects(area) && !inTitles) || !FramedMerge(sheet, m))
                continue;
            const QString text = PrintedText(sheet, m.top, m.left);
            if (text.isEmpty())
                continue;
            const int top = std::max(m.top, area.top);
            const int bottom = std::min(m.bottom, area.bottom);
            std::vector<int> bands;
            if (!inTitles)
                bands.push_back(acrossOf(std::max(m.left, area.left)));
            for (int i = 0; titledCols && i < across; ++i)
                if (m.right <= page.titleLastCol &&
                    part.colStarts[static_cast<std::size_t>(i)] > page.titleLastCol)
                    bands.push_back(i);
            const auto cut = [&](int i, int j, const QString& where) {
                faults.push_back(
                    {PageFault::Kind::SplitGroup, pageNumber(i, j),
                     QStringLiteral("«%1» %2 cut %3").arg(Short(text), rangeName(m), where)});
            };
            for (int i : bands) {
                for (int start : part.rowStarts)
                    if (start > top && start <= bottom)
                        cut(i, downOf(start), QStringLiteral("at row %1").arg(start));
                if (m.bottom > area.bottom && m.top >= area.top)
                    cut(i, downOf(bottom), QStringLiteral("by the end of its part"));
            }
            if (inTitles)
                continue;
            const int left = std::max(m.left, area.left);
            const int right = std::min(m.right, area.right);
            for (int start : part.colStarts)
                if (start > left && start <= right)
                    cut(acrossOf(start), downOf(top), QStringLiteral("at column %1").arg(start));
            if (m.right > area.right && m.left >= area.left)
                cut(acrossOf(right), downOf(top), QStringLiteral("by the edge of its part"));
        }
        for (int row = area.top; row <= area.bottom; ++row) {
            if (kind(row) != Line::Head)
                continue;
            // The columns past the part's edge print on a page of another part.
            std::vector<int> starts(part.colStarts.begin() + 1, part.colStarts.end());
            starts.push_back(area.right + 1);
            for (int k = 1; k <= across; ++k) {
                const int start = starts[static_cast<std::size_t>(k - 1)];
                const QString text = PrintedText(sheet, row, start);
                if (HasLetter(text) && !sheet.mergeAt(row, start) &&
                    !sheet.mergeAt(row, start - 1) && PrintedText(sheet, row, start - 1) == text)
                    faults.push_back({PageFault::Kind::SplitGroup,
                                      pageNumber(std::min(k, across - 1), downOf(row)),
                                      QStringLiteral("«%1» of row %2 cut at column %3")
                                          .arg(Short(text))
                                          .arg(row)
                                          .arg(start)});
            }
        }

        // A short table (a card's composition) prints whole, where it fits a page.
        const double pageHeight = PrintableHeight(page) / std::max(PrintScale(sheet), 0.01);
        for (const auto& [first, last] : rows.runs) {
            if (last - first >= 30 || (page.titleFirstRow >= first && page.titleFirstRow <= last))
                continue;
            double height = 0;
            for (int row = first; row <= last; ++row)
                height += RowHeightPoints(sheet, row);
            if (height > pageHeight * 0.6)
                continue;
            for (int start : part.rowStarts)
                if (start > first && start <= last)
                    faults.push_back({PageFault::Kind::SplitGroup,
                                      pageNumber(acrossOf(area.left), downOf(start)),
                                      QStringLiteral("the table of rows %1 to %2 cut at row %3")
                                          .arg(first)
                                          .arg(last)
                                          .arg(start)});
        }
        // A heading line (bold text alone) at the foot of a page, its text on the next.
        const auto boldLine = [&](int row) {
            bool any = false;
            for (const Sheet::Cell& c : sheet.rowCells(row)) {
                if (c.col < area.left || c.col > area.right ||
                    PrintedText(sheet, row, c.col).isEmpty())
                    continue;
                if (!sheet.style(row, c.col).bold)
                    return false;
                any = true;
            }
            return any;
        };
        // A heading whose own (empty) text closes its block, followed by a new block on the
        // next page, stands with what it heads; one whose text opens the next page does not.
        const auto textContinues = [&](int nextPage) {
            int row = nextPage;
            while (row <= area.bottom && kind(row) == Line::Empty)
                ++row;
            return row <= area.bottom && kind(row) == Line::Loose && !boldLine(row);
        };
        for (int j = 0; j + 1 < down; ++j) {
            const int nextPage = part.rowStarts[static_cast<std::size_t>(j) + 1];
            int row = nextPage - 1;
            while (row >= part.rowStarts[static_cast<std::size_t>(j)] && kind(row) == Line::Empty)
                --row;
            if (row >= part.rowStarts[static_cast<std::size_t>(j)] && kind(row) == Line::Loose &&
                boldLine(row) && row > part.rowStarts[static_cast<std::size_t>(j)] &&
                (row == nextPage - 1 || textContinues(nextPage)))
                faults.push_back(
                    {PageFault::Kind::HeadingAlone, pageNumber(acrossOf(area.left), j),
                     QStringLiteral("the heading of row %1 at the foot of the page").arg(row)});
        }

        // A second table with the heads of the first says what it is in a line of text above
        // it: right under the first (heads copied away from a page's top), or after it with
        // nothing but empty rows between. A part past the first continues the first's table.
        const auto uncaptioned = [&](int row) {
            faults.push_back({PageFault::Kind::NoCaption,
                              pageNumber(acrossOf(area.left), downOf(row)),
                              QStringLiteral("the table from row %1").arg(row)});
        };
        for (int row : rows.headCopies)
            if (p == 0 && !std::binary_search(part.rowStarts.begin(), part.rowStarts.end(), row))
                uncaptioned(row);
        for (std::size_t k = 1; p == 0 && k < rows.runs.size(); ++k) {
            const int first = rows.runs[k].first;
            if (!rows.headEnd.count(static_cast<int>(k)))
                continue;
            bool captioned = false;
            for (int row = rows.runs[k - 1].second + 1; row < first && !captioned; ++row)
                captioned = kind(row) == Line::Loose;
            bool repeated = false;
            for (std::size_t e = 0; e < k && !repeated; ++e) {
                const int earlier = rows.runs[e].first;
                bool same = true, any = false;
                for (int col = area.left; col <= area.right && same; ++col) {
                    const QString text = PrintedText(sheet, first, col);
                    same = text == PrintedText(sheet, earlier, col);
                    any = any || !text.isEmpty();
                }
                repeated = same && any;
            }
            if (repeated && !captioned)
                uncaptioned(first);
        }
        base += down * across;
    }
    BlockFaults(sheet, pages, faults);
    std::stable_sort(faults.begin(), faults.end(),
                     [](const PageFault& a, const PageFault& b) { return a.page < b.page; });
    return faults;
}

QString FaultName(PageFault::Kind kind) {
    switch (kind) {
    case PageFault::Kind::HeadingAlone:
        return QStringLiteral("heading alone");
    case PageFault::Kind::HeadsTotalsAlone:
        return QStringLiteral("heads+totals alone");
    case PageFault::Kind::SingleLine:
        return QStringLiteral("single line");
    case PageFault::Kind::SplitGroup:
        return QStringLiteral("split group");
    case PageFault::Kind::UnnamedAcross:
        return QStringLiteral("unnamed across");
    case PageFault::Kind::UnnamedDown:
        return QStringLiteral("unnamed down");
    case PageFault::Kind::NoCaption:
        return QStringLiteral("no caption");
    case PageFault::Kind::PieceAlone:
        return QStringLiteral("piece alone");
    case PageFault::Kind::SplitHeading:
        return QStringLiteral("split heading");
    case PageFault::Kind::SplitSignature:
        return QStringLiteral("split signature");
    case PageFault::Kind::SliverBand:
        return QStringLiteral("sliver band");
    }
    return {};
}

QString Describe(const std::vector<PageFault>& faults) {
    QString lines;
    for (const PageFault& f : faults)
        lines += QStringLiteral("page %1: %2 %3\n").arg(f.page).arg(FaultName(f.kind), f.what);
    return lines;
}

} // namespace office
