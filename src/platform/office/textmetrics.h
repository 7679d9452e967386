#pragma once

#include "office/cellstyle.h"

#include <QString>

// How wide a text prints, as a spreadsheet lays it out: the sum of the characters' advance
// widths in the cell's font. Every font is measured as Arial (the font of our templates and
// of the documents the layer writes); a text in another font measures near enough for the
// question whether it fits its cell.
namespace office {

// The width in points of the text on one line in the style's font, size and weight.
double TextWidth(const QString& text, const CellStyle& style);
// The width in points of a digit in the style's font: the unit of a column's width is the
// digit of the sheet's default font.
double DigitWidth(const CellStyle& style);

} // namespace office
