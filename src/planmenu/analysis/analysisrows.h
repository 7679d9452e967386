#pragma once

#include "db/database.h"

#include <QColor>
#include <QString>

#include <cstdint>
#include <vector>

// The rows an analysis hands to the list that shows it: texts with their look, column 0
// being the row's own text, which the user does not read. Builders fill them without a
// window; windows copy them into their lists.
namespace planmenu::analysis {

// A value outside its norm or short of stock.
inline QColor RedColour() {
    return QColor(255, 0, 0);
}
// Headings of types of eaters: the colour of an active window's title bar.
inline QColor HeadingColour() {
    return QColor(0, 84, 147);
}

struct AnalysisCell {
    QString text;
    bool bold = false;
    QColor colour; // invalid: the list's own
};

// What a row of an analysis list stands for.
enum class RowKind { Plain, DayHeading, EaterHeading, Title, NormGroup, Product, Closing };

struct AnalysisRow {
    std::vector<AnalysisCell> cells; // index = list column
    RowKind kind = RowKind::Plain;

    AnalysisCell& cell(int column);
    QString text(int column) const;
    void set(int column, const QString& text, bool bold = false, const QColor& colour = {});
    // Gives the cells from first to last (inclusive) the colour and boldness.
    void paint(int first, int last, const QColor& colour, bool bold);
};

using AnalysisRows = std::vector<AnalysisRow>;

// One column of an analysis list: caption, width divisor, minimum width in twips,
// alignment (0 left, 1 right, 2 centre), the field that fills it and its sort kind.
struct AnalysisColumn {
    QString caption;
    int divisor = 0;
    int minWidth = 0;
    int alignment = 0;
    QString field;
    int sortKind = 0;
};

// Each column's width for a list of the width: the width divided by the divisor (halves to
// even, 0 for divisor 0), at least the minimum.
std::vector<int> ColumnWidths(const std::vector<AnalysisColumn>& columns, int listWidth);

// A number as the lists show it: shortest form, decimal comma.
QString NumberText(double value);
// A number read back from a cell: a comma taken as the point, text that is no number as 0.
double CellNumber(const QString& text);
// Line breaks become one blank each.
QString OneLine(const QString& text);

inline db::Value IdValue(std::int64_t id) {
    return db::Value(static_cast<long long>(id));
}

// Binds a list of ids as "(?,?,…)" for an IN condition; "(NULL)" for none.
QString IdPlaceholders(std::size_t count);

} // namespace planmenu::analysis
