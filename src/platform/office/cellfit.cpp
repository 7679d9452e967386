#include "office/cellfit.h"

#include "office/numberformat.h"
#include "office/pagefit.h"
#include "office/textmetrics.h"

#include <QRegularExpression>
#include <QStringList>

#include <cmath>
#include <functional>
#include <map>
#include <unordered_map>

namespace office {

namespace {

// The space a spreadsheet keeps between a cell's text and its edges, both sides together; a
// text turned upward keeps a little more.
constexpr double kInnerMargins = 3.0;
constexpr double kUprightMargins = 6.0;

// What the file keeps of a width of so many digits: libxlsxwriter (and the spreadsheet) add
// the cell's padding of five pixels of a seven-pixel digit.
double StoredWidth(double width) {
    if (width <= 0)
        return 0;
    if (width < 1)
        return std::trunc(width * 12 + 0.5) / 7;
    return (std::trunc(width * 7 + 0.5) + 5) / 7;
}

// The width to add for so many digits lacking: whole quarters of a digit, with room for the
// file keeping widths in sevenths of a digit.
double QuarterDigits(double lacking) {
    return std::ceil((lacking + 1.0 / 7) * 4) / 4;
}

// The column an area widens at: its last one that is not hidden.
int LastVisibleColumn(const Sheet& sheet, const CellRange& area) {
    int col = area.right;
    while (col > area.left && sheet.isColumnHidden(col))
        --col;
    return col;
}

} // namespace

double ColumnWidthPoints(const Sheet& sheet, int col) {
    if (sheet.isColumnHidden(col))
        return 0;
    return StoredWidth(sheet.columnWidth(col)) * DigitWidth(sheet.styles().at(0));
}

double RowHeightPoints(const Sheet& sheet, int row) {
    return sheet.isRowHidden(row) ? 0 : sheet.rowHeight(row);
}

bool FitsOnOneLine(const Sheet& sheet, int row, int col, const QString& text) {
    const CellRange area = sheet.mergeAt(row, col).value_or(CellRange::cell(row, col));
    double width = 0;
    for (int c = area.left; c <= area.right; ++c)
        width += ColumnWidthPoints(sheet, c);
    return TextWidth(text, sheet.style(row, col)) + kInnerMargins <= width;
}

namespace {

// A cell that prints: its value, its look and the area it prints in.
struct ShownCell {
    int row;
    int col;
    CellValue value;
    const CellStyle& style;
    std::optional<CellRange> merged;
    CellRange area;
    double width;  // of the area, points
    double height; // of the area, points
    bool upright() const { return style.rotation == 90 || style.rotation == -90; }
};

// Every cell of the sheet that prints something, not shrunk to fit its area.
void ForEachShownCell(const Sheet& sheet, const std::function<void(const ShownCell&)>& f) {
    for (const Sheet::Row& r : sheet.rows()) {
        if (sheet.isRowHidden(r.row))
            continue;
        for (const Sheet::Cell& c : r.cells) {
            if (sheet.isCovered(r.row, c.col) || sheet.isColumnHidden(c.col))
                continue;
            const CellStyle& style = sheet.style(r.row, c.col);
            CellValue value = sheet.value(r.row, c.col);
            if (isEmpty(value) || style.shrinkToFit)
                continue;
            const std::optional<CellRange> merged = sheet.mergeAt(r.row, c.col);
            const CellRange area = merged.value_or(CellRange::cell(r.row, c.col));
            double width = 0, height = 0;
            for (int col = area.left; col <= area.right; ++col)
                width += ColumnWidthPoints(sheet, col);
            for (int row = area.top; row <= area.bottom; ++row)
                height += RowHeightPoints(sheet, row);
            f({r.row, c.col, std::move(value), style, merged, area, width, height});
        }
    }
}

} // namespace

std::vector<HiddenValue> HiddenValues(const Sheet& sheet) {
    std::vector<HiddenValue> hidden;
    ForEachShownCell(sheet, [&hidden](const ShownCell& c) {
        const double* number = std::get_if<double>(&c.value);
        const QString shown = number ? FormatCellNumber(*number, c.style.numberFormat) : QString();
        if (shown.isEmpty())
            return;
        const double available = c.upright() ? c.height : c.width;
        const double needed = TextWidth(shown, c.style) + kInnerMargins;
        if (needed > available)
            hidden.push_back({c.row, c.col, shown, needed, available});
    });
    return hidden;
}

void MakeRoomForValues(Sheet& sheet) {
    const double digit = DigitWidth(sheet.styles().at(0));
    for (const HiddenValue& h : HiddenValues(sheet)) {
        const CellStyle& style = sheet.style(h.row, h.col);
        if (style.rotation == 90 || style.rotation == -90)
            continue;
        // An earlier value of the same column may have widened it enough already.
        const CellRange area = sheet.mergeAt(h.row, h.col).value_or(CellRange::cell(h.row, h.col));
        double available = 0;
        for (int col = area.left; col <= area.right; ++col)
            available += ColumnWidthPoints(sheet, col);
        if (h.needed <= available)
            continue;
        const int col = LastVisibleColumn(sheet, area);
        const double lacking = (h.needed - available) / digit;
        sheet.setColumnWidth(col, sheet.columnWidth(col) + QuarterDigits(lacking));
    }
}

namespace {

// The height of one line of text in the style's font, as rows grow to hold wrapped lines.
double LineHeight(const CellStyle& style) {
    return style.fontSize * 1.17;
}

// Whether a line stands between the cell and its neighbour step columns over.
bool LineBetween(const Sheet& sheet, int row, int col, int step) {
    const CellStyle& here = sheet.style(row, col);
    const CellStyle& there = sheet.style(row, col + step);
    return step > 0 ? here.right != BorderLine::None || there.left != BorderLine::None
                    : here.left != BorderLine::None || there.right != BorderLine::None;
}

// The empty cells a line of text may run into: right of a left-aligned text, left of a
// right-aligned one, both ways of a centred one (half the excess each side), within the
// columns that print and never across a line of a table's frame.
double RoomBeside(const Sheet& sheet, int row, const CellRange& area, HAlign align, double excess,
                  const CellRange& printed) {
    const auto runs = [&](int step) {
        double room = 0;
        for (int c = (step > 0 ? area.right : area.left) + step;
             c >= printed.left && c <= printed.right && room < excess; c += step) {
            const Sheet::Cell* cell = sheet.findCell(row, c);
            if ((cell && (!isEmpty(cell->value) || cell->formula)) || sheet.mergeAt(row, c) ||
                LineBetween(sheet, row, c - step, step))
                break;
            room += ColumnWidthPoints(sheet, c);
        }
        return room;
    };
    switch (align) {
    case HAlign::Right:
        return runs(-1);
    case HAlign::Center:
        return 2 * std::min(runs(-1), runs(1));
    case HAlign::General:
    case HAlign::Left:
        return runs(1);
    default:
        return 0;
    }
}

// The pieces a line may break between: words, and the parts of a word after a hyphen.
QStringList Words(const QString& text) {
    // Made once: compiling the expression cost more than a sheet's every split.
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    QStringList pieces;
    for (const QString& word : text.split(blanks, Qt::SkipEmptyParts)) {
        qsizetype start = 0;
        for (qsizetype at = word.indexOf(u'-', 1); at > 0 && at + 1 < word.size();
             at = word.indexOf(u'-', at + 1)) {
            pieces << word.mid(start, at + 1 - start);
            start = at + 1;
        }
        pieces << word.mid(start);
    }
    return pieces;
}

// The lines a text wraps into at a width, breaking between words.
int WrappedLines(const QString& text, const CellStyle& style, double width) {
    int lines = 0;
    for (const QString& paragraph : text.split(u'\n')) {
        ++lines;
        double used = 0;
        for (const QString& word : Words(paragraph)) {
            const double w = TextWidth(word, style);
            const double blank = used > 0 ? TextWidth(QStringLiteral(" "), style) : 0;
            if (used > 0 && used + blank + w > width) {
                ++lines;
                used = w;
            } else {
                used += blank + w;
            }
        }
    }
    return lines;
}

// What a text needs across its lines: the height of its wrapped lines, or the length of a
// text read upward; 0 when the area's height is not what limits it.
double HeightNeeded(const ShownCell& c, const QString& text, double along) {
    if (!c.upright())
        return c.style.wrap ? WrappedLines(text, c.style, along) * LineHeight(c.style) : 0;
    const double whole = TextWidth(text, c.style) + kUprightMargins;
    if (!c.style.wrap)
        return whole;
    // Upward lines stand side by side: as high as the longest word, and higher while the
    // lines are more than the width holds.
    double height = kUprightMargins;
    for (const QString& word : Words(text))
        height = std::max(height, TextWidth(word, c.style) + kUprightMargins);
    while (height < whole &&
           WrappedLines(text, c.style, height - kUprightMargins) * LineHeight(c.style) > c.width)
        height += 2;
    return height;
}

const QString* PrintedText(const ShownCell& c) {
    const QString* text = std::get_if<QString>(&c.value);
    if (!text || text->trimmed().isEmpty() || c.style.numberFormat == QStringLiteral(";;;"))
        return nullptr;
    return text;
}

} // namespace

std::vector<HiddenValue> HiddenTexts(const Sheet& sheet) {
    std::vector<HiddenValue> cut;
    const CellRange printed = PrintedRange(sheet).value_or(CellRange{});
    ForEachShownCell(sheet, [&](const ShownCell& c) {
        const QString* text = PrintedText(c);
        if (!text)
            return;
        const double margins = c.upright() ? kUprightMargins : kInnerMargins;
        const double along = (c.upright() ? c.height : c.width) - margins;
        const double across = c.upright() ? c.width : c.height;
        const auto report = [&](const QString& what, double needed, double available) {
            cut.push_back({c.row, c.col, what, needed, available});
        };
        if (!c.style.wrap) {
            const double needed = TextWidth(*text, c.style);
            if (needed <= along + 0.01)
                return;
            if (!c.upright() && !c.merged &&
                RoomBeside(sheet, c.row, c.area, c.style.hAlign, needed - along, printed) >=
                    needed - along)
                return;
            report(*text, needed + margins, along + margins);
            return;
        }
        for (const QString& word : Words(*text)) {
            const double w = TextWidth(word, c.style);
            if (w > along + 0.01) {
                report(word, w + margins, along + margins);
                break;
            }
        }
        const double lines = WrappedLines(*text, c.style, along) * LineHeight(c.style);
        if (lines > across + 0.01)
            report(*text, lines, across);
    });
    return cut;
}

namespace {

// The widest word of a text, in its style.
double LongestWord(const QString& text, const CellStyle& style) {
    double longest = 0;
    for (const QString& word : Words(text))
        longest = std::max(longest, TextWidth(word, style));
    return longest;
}

} // namespace

void MakeRoomForTexts(Sheet& sheet) {
    // The widths first: a line cut by its neighbour widens its column when it lacks a little
    // or is one word, else it wraps; a word longer than the width it wraps in widens the
    // column too.
    std::vector<CellRange> wrapping;
    std::map<int, double> widths; // the column, and the points it lacks
    const CellRange printed = PrintedRange(sheet).value_or(CellRange{});
    ForEachShownCell(sheet, [&](const ShownCell& c) {
        const QString* text = PrintedText(c);
        if (!text)
            return;
        const double along = c.width - kInnerMargins;
        if (c.upright()) {
            // An upward text wants the width of one line at least.
            if (LineHeight(c.style) > along) {
                double& most = widths[LastVisibleColumn(sheet, c.area)];
                most = std::max(most, LineHeight(c.style) - along);
            }
            return;
        }
        double lacking = LongestWord(*text, c.style) - along;
        if (!c.style.wrap) {
            const double needed = TextWidth(*text, c.style);
            if (needed <= along ||
                (!c.merged && RoomBeside(sheet, c.row, c.area, c.style.hAlign, needed - along,
                                         printed) >= needed - along))
                return;
            // A little lacking widens the column; more wraps the line if it has words.
            if (Words(*text).size() > 1 && needed - along > c.width / 3)
                wrapping.push_back(c.area);
            else
                lacking = needed - along;
        }
        if (lacking > 0) {
            double& most = widths[LastVisibleColumn(sheet, c.area)];
            most = std::max(most, lacking);
        }
    });
    const double digit = DigitWidth(sheet.styles().at(0));
    for (const auto& [col, lacking] : widths)
        sheet.setColumnWidth(col, sheet.columnWidth(col) + QuarterDigits(lacking / digit));
    // A line that would wrap in a column of a sheet narrower than its page takes of the room
    // to spare on the page first: a name reads better on one line than on four.
    const double page = PrintableWidth(sheet.pageSetup()) / PrintScale(sheet);
    double spare = page - 1;
    for (int col = printed.left; col <= printed.right; ++col)
        spare -= ColumnWidthPoints(sheet, col);
    std::map<int, double> lines; // the column, and the points its longest line lacks
    const auto want = [&](const ShownCell& c, const QString& text) {
        if (c.merged || c.upright())
            return;
        double longest = 0;
        for (const QString& line : text.split(u'\n'))
            longest = std::max(longest, TextWidth(line, c.style));
        // A paragraph wraps whatever room there is; it takes no more than a third of the page.
        const double lacking = std::min(longest, page / 3) - (c.width - kInnerMargins);
        if (lacking > 0)
            lines[c.col] = std::max(lines[c.col], lacking);
    };
    for (const CellRange& area : wrapping)
        ForEachShownCell(sheet, [&](const ShownCell& c) {
            if (c.area == area)
                if (const QString* text = PrintedText(c))
                    want(c, *text);
        });
    ForEachShownCell(sheet, [&](const ShownCell& c) {
        if (c.style.wrap)
            if (const QString* text = PrintedText(c))
                want(c, *text);
    });
    double total = 0;
    for (const auto& [col, lacking] : lines)
        total += lacking;
    if (spare > 0 && total > 0) {
        const double share = std::min(1.0, spare / total);
        for (const auto& [col, lacking] : lines)
            sheet.setColumnWidth(col, sheet.columnWidth(col) +
                                          std::floor(lacking * share / digit * 4) / 4);
    }
    for (const CellRange& area : wrapping)
        if (!FitsOnOneLine(sheet, area.top, area.left, sheet.text(area.top, area.left)))
            sheet.setWrap(area, true);

    // Then the heights: the last row of a text's area grows by what the area lacks.
    std::map<int, double> heights; // the row, and the height its texts want of it
    ForEachShownCell(sheet, [&](const ShownCell& c) {
        const QString* text = PrintedText(c);
        if (!text)
            return;
        const double needed = HeightNeeded(c, *text, c.width - kInnerMargins);
        if (needed <= c.height)
            return;
        const double wanted = sheet.rowHeight(c.area.bottom) + needed - c.height;
        double& height = heights[c.area.bottom];
        height = std::max(height, wanted);
    });
    for (const auto& [row, height] : heights)
        sheet.setRowHeight(row, std::ceil(height * 4) / 4);
}

// AutoFit: each column as wide as the widest text of its cells (a merged area over several
// columns does not count), a turned text as one line high, a number as its format shows it.
void Sheet::autoFitColumns(int firstCol, int lastCol) {
    std::unordered_map<int, double> widths; // points
    for (const Row& row : rows_) {
        auto c = std::lower_bound(row.cells.begin(), row.cells.end(), firstCol,
                                  [](const Cell& cell, int col) { return cell.col < col; });
        for (; c != row.cells.end() && c->col <= lastCol; ++c) {
            const auto m = mergeAt(row.row, c->col);
            if ((m && m->columns() > 1) || isCovered(row.row, c->col))
                continue;
            const CellValue v = value(row.row, c->col);
            const CellStyle& s = styles_->at(c->style);
            const double* number = std::get_if<double>(&v);
            const QString t =
                number ? FormatCellNumber(*number, s.numberFormat) : text(row.row, c->col);
            if (t.isEmpty())
                continue;
            double w = 0;
            if (s.rotation == 90 || s.rotation == -90 || s.rotation == 255) {
                w = LineHeight(s);
            } else {
                for (const QString& line : t.split(u'\n'))
                    w = std::max(w, TextWidth(line, s));
            }
            double& width = widths[c->col];
            width = std::max(width, w + kInnerMargins);
        }
    }
    const double digit = DigitWidth(styles_->at(0));
    for (const auto& [col, points] : widths)
        setColumnWidth(col, std::clamp(std::ceil((points / digit - 5.0 / 7) * 4) / 4, 0.0, 255.0));
}

QString Describe(const std::vector<HiddenValue>& hidden) {
    QString text;
    for (const HiddenValue& h : hidden)
        text += QStringLiteral("%1 «%2»: %3 pt wanted, %4 pt there\n")
                    .arg(cellName(h.row, h.col), h.shown)
                    .arg(h.needed, 0, 'f', 1)
                    .arg(h.available, 0, 'f', 1);
    return text;
}

} // namespace office
