#include "office/pagerows.h"

#include <QRegularExpression>

#include <algorithm>

namespace office::pagecheck {

bool HasSide(const CellStyle& s) {
    return s.left != BorderLine::None || s.right != BorderLine::None;
}

bool HasFrame(const CellStyle& s) {
    return HasSide(s) || s.top != BorderLine::None || s.bottom != BorderLine::None;
}

QString PrintedText(const Sheet& sheet, int row, int col) {
    if (sheet.isCovered(row, col) || sheet.isColumnHidden(col) || sheet.isRowHidden(row))
        return {};
    const Sheet::Cell* cell = sheet.findCell(row, col);
    if (!cell || (isEmpty(cell->value) && !cell->formula))
        return {};
    // A format of empty sections (";;;") shows nothing.
    const QString format = sheet.style(row, col).numberFormat;
    if (!format.isEmpty() && QString(format).remove(u';').isEmpty())
        return {};
    const QString text = sheet.text(row, col).trimmed();
    return text.isEmpty() && cell->formula ? QStringLiteral("=") : text;
}

bool HasLetter(const QString& text) {
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.isLetter(); });
}

bool IsSummaryText(const QString& text) {
    static const QRegularExpression summary(QStringLiteral("^(итого|всего|шифр продукта)"),
                                            QRegularExpression::CaseInsensitiveOption |
                                                QRegularExpression::UseUnicodePropertiesOption);
    return summary.match(text).hasMatch();
}

RowsOfArea ReadRows(const Sheet& sheet, const CellRange& area) {
    RowsOfArea rows;
    const PageSetup& page = sheet.pageSetup();
    std::map<int, bool> framed, printed, numbers, summary;
    for (const Sheet::Row& r : sheet.rows()) {
        if (r.row < area.top || r.row > area.bottom || sheet.isRowHidden(r.row))
            continue;
        for (const Sheet::Cell& c : r.cells) {
            // The title columns print beside the rows of every page across.
            const bool titled =
                page.titleFirstCol > 0 && c.col >= page.titleFirstCol && c.col <= page.titleLastCol;
            if ((c.col < area.left || c.col > area.right) && !titled)
                continue;
            if (HasSide(sheet.styles().at(c.style)))
                framed[r.row] = true;
            const QString text = PrintedText(sheet, r.row, c.col);
            if (text.isEmpty())
                continue;
            printed[r.row] = true;
            if (std::holds_alternative<double>(c.value) || c.formula)
                numbers[r.row] = true;
            if (IsSummaryText(text))
                summary[r.row] = true;
        }
    }
    for (const CellRange& m : sheet.merges()) {
        if (!m.intersects(area) || m.rows() < 2 ||
            !IsSummaryText(PrintedText(sheet, m.top, m.left)))
            continue;
        for (int row = m.top; row <= m.bottom; ++row)
            summary[row] = true;
    }
    for (int row = area.top; row <= area.bottom; ++row) {
        if (!framed[row])
            continue;
        if (!rows.runs.empty() && rows.runs.back().second == row - 1)
            rows.runs.back().second = row;
        else
            rows.runs.emplace_back(row, row);
        rows.runOf[row] = static_cast<int>(rows.runs.size()) - 1;
    }
    if (!rows.runs.empty())
        rows.firstFramed = rows.runs.front().first;
    const auto sameRow = [&](int a, int b) {
        bool any = false;
        for (int col = area.left; col <= area.right; ++col) {
            const QString ta = PrintedText(sheet, a, col);
            if (ta != PrintedText(sheet, b, col))
                return false;
            any = any || !ta.isEmpty();
        }
        return any;
    };
    std::map<int, bool> head;
    for (int k = 0; k < static_cast<int>(rows.runs.size()); ++k) {
        const auto [first, last] = rows.runs[k];
        int end = 0;
        if (page.titleFirstRow > 0 && page.titleFirstRow >= first && page.titleFirstRow <= last)
            end = std::min(page.titleLastRow, last);
        else if (!numbers[first] && last > first) {
            end = first;
            while (end - first < 7 && end + 1 < last && !numbers[end + 1])
                ++end;
        }
        // A copy of the head further down (a page of its own heads) is head as well, with the
        // rows under it that repeat those under the head.
        int copied = end;
        for (int row = first + 1; end > 0 && row <= last; ++row) {
            if (!sameRow(row, first))
                continue;
            int n = 0;
            while (row + n <= last && n < 12 && sameRow(row + n, first + n))
                ++n;
            copied = std::max(copied, first + n - 1);
            rows.headCopies.push_back(row);
            for (int r = row; r < row + n; ++r)
                head[r] = true;
        }
        if (end > 0) {
            rows.headEnd[k] = copied;
            for (int r = first; r <= copied; ++r)
                head[r] = true;
        }
    }
    for (int row = area.top; row <= area.bottom; ++row) {
        Line line = Line::Empty;
        if (framed[row])
            line = head[row] ? Line::Head : summary[row] ? Line::Summary : Line::Data;
        else if (printed[row])
            line = Line::Loose;
        rows.kind[row] = line;
    }
    // A line of a table may take two or three rows under one merged name.
    std::map<int, bool> joined;
    for (const CellRange& m : sheet.merges())
        if (m.intersects(area) && m.rows() >= 2 && m.rows() <= 3)
            for (int row = m.top + 1; row <= m.bottom; ++row)
                joined[row] = true;
    for (int row = area.top; row <= area.bottom; ++row)
        rows.lineStart[row] =
            rows.kind[row] == Line::Data && !(joined[row] && rows.kind[row - 1] == Line::Data);
    return rows;
}

PartPages::PartPages(const Sheet& sheet, const PagedArea& pagedPart, int pagesBefore)
    : part(pagedPart), base(pagesBefore), acrossThenDown(sheet.pageSetup().acrossThenDown) {}

int PartPages::downOf(int row) const {
    return static_cast<int>(std::upper_bound(part.rowStarts.begin(), part.rowStarts.end(), row) -
                            part.rowStarts.begin()) -
           1;
}

int PartPages::acrossOf(int col) const {
    return static_cast<int>(std::upper_bound(part.colStarts.begin(), part.colStarts.end(), col) -
                            part.colStarts.begin()) -
           1;
}

int PartPages::lastRow(int j) const {
    return j + 1 < down() ? part.rowStarts[static_cast<std::size_t>(j) + 1] - 1 : part.area.bottom;
}

int PartPages::lastCol(int i) const {
    return i + 1 < across() ? part.colStarts[static_cast<std::size_t>(i) + 1] - 1 : part.area.right;
}

int PartPages::number(int i, int j) const {
    return base + 1 + (acrossThenDown ? j * across() + i : i * down() + j);
}

} // namespace office::pagecheck
