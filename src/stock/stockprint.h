#pragma once

#include <QString>

#include <cstdint>

// The print of a receipt, expense, write-off or order into a workbook made from its template
// in "Шаблоны", saved under "Документы" and shown to the user.
namespace stock {

// The template's file name: "Документ Приход.xlsx" and so on.
QString StockTemplateName(int documentKind);

// Prints the document; false when nothing was printed (an empty document, no template and
// the user's No).
bool PrintStockDocument(int documentKind, std::int64_t documentId);

// A day menu as a plain workbook: its number, date and menu types, then its lines list with
// the captions of its columns, saved under "Документы" and shown.
bool PrintDayMenuPlain(std::int64_t dayMenuId);

// The name the plain day-menu print is registered under.
inline const QString DayMenuPlainPrint = QStringLiteral("PrintDayMenuPlain");

// Registers the prints under core::prints::StockDocument and DayMenuPlainPrint.
void RegisterStockPrint();

} // namespace stock
