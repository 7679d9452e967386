#pragma once

#include <QString>

namespace office {

// The text a spreadsheet shows for a number in a cell of that number format code, in a column
// wide enough for all of it: dates and times as the code spells them, numbers with their
// decimals, digit grouping, percent and literal texts, "General" (and "@") with up to ten
// significant digits. Separators are those of a Russian reader: the decimal comma and the
// no-break space between thousands. A section left empty (";;;") shows nothing.
QString FormatCellNumber(double value, const QString& code);

} // namespace office
