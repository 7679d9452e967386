#pragma once

#include <QString>

// Proposed numbers of new documents and day menus. Numbers are free text, counted afresh
// in every calendar year of today's date.
namespace core {

// The number proposed for a new document of the window mode (receipts 24, write-offs 25,
// expense documents 26 and 22, orders 28): the number of the document of this year
// created last, increased by one, and further while that number is taken this year.
QString NextDocNumber(int mode);
// The same for a new day menu.
QString NextDayMenuNumber();
// The leading digits increased by one in their own width, the rest kept: "0099" gives
// "0100", "12а" gives "13а", "999" gives "1000", "А-5" gives "1А-5".
QString IncrementNumberText(const QString& text);

} // namespace core
