#include "analysisrows.h"

#include "calc/kitchensettings.h"
#include "vb/vb.h"

namespace planmenu::analysis {

AnalysisCell& AnalysisRow::cell(int column) {
    if (column < 0)
        column = 0;
    if (cells.size() <= static_cast<std::size_t>(column))
        cells.resize(static_cast<std::size_t>(column) + 1);
    return cells[static_cast<std::size_t>(column)];
}

QString AnalysisRow::text(int column) const {
    if (column < 0 || static_cast<std::size_t>(column) >= cells.size())
        return {};
    return cells[static_cast<std::size_t>(column)].text;
}

void AnalysisRow::set(int column, const QString& text, bool bold, const QColor& colour) {
    AnalysisCell& c = cell(column);
    c.text = text;
    c.bold = bold;
    c.colour = colour;
}

void AnalysisRow::paint(int first, int last, const QColor& colour, bool bold) {
    for (int c = first; c <= last; ++c) {
        cell(c).colour = colour;
        cell(c).bold = bold;
    }
}

std::vector<int> ColumnWidths(const std::vector<AnalysisColumn>& columns, int listWidth) {
    std::vector<int> widths;
    for (const AnalysisColumn& column : columns) {
        int w = column.divisor > 0 ? static_cast<int>(calc::RoundHalfEven(
                                         static_cast<double>(listWidth) / column.divisor, 0))
                                   : 0;
        widths.push_back(std::max(w, column.minWidth));
    }
    return widths;
}

QString NumberText(double value) {
    return vb::NumberToText(value);
}

double CellNumber(const QString& text) {
    QString t = text.trimmed();
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double v = t.toDouble(&ok);
    return ok ? v : 0.0;
}

QString OneLine(const QString& text) {
    QString t = text;
    t.replace(QLatin1String("\r\n"), QLatin1String(" "));
    t.replace(QLatin1Char('\r'), QLatin1Char(' '));
    t.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return t;
}

QString IdPlaceholders(std::size_t count) {
    if (count == 0)
        return QStringLiteral("(NULL)");
    QString s = QStringLiteral("(");
    for (std::size_t i = 0; i < count; ++i)
        s += i ? QStringLiteral(",?") : QStringLiteral("?");
    return s + QLatin1Char(')');
}

} // namespace planmenu::analysis
