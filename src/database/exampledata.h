#pragma once

#include "db/database.h"

#include <QString>

#include <exception>

namespace database {

// Writes the small, linked example of a kitchen's work into a new database, dated today:
// a day menu of the first planned day of the imported plan-menu (or of a soup, a porridge,
// bread and tea found by name), its menu-requirement, an order and a receipt of the
// requirement's products, the expense that issues them, a write-off of five units of the
// first batch, two suppliers and, when a card fits, a line of the vitaminisation journal.
// The documents' sums come from their lines; every balance stays at or above zero. Runs
// inside the caller's transaction; answers false after its message when a step failed.
bool FillExampleData(db::Database& database);

// The message of a failed first fill: "Произошла ошибка при создании файла базы данных.
// Ошибка: " with the failure's number and description.
void ReportFillFailure(const std::exception& error);

// The two example suppliers.
inline const QString FirstSupplierName = QStringLiteral("ХБК 5");
inline const QString SecondSupplierName = QStringLiteral("Овощная база №1");

} // namespace database
