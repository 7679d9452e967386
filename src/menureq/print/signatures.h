#pragma once

#include "db/database.h"
#include "office/sheet.h"

#include <QString>

// The signature block that ends every printed menu-requirement.
namespace menureq::print {

// A person as the menu-requirement prints name them: the surname, a blank and the upper-case
// initials of the first name and the patronymic, each with its point ("Иванов П.И."), every
// part without the blanks typed around it. Only null counts as missing: a null surname gives an
// empty text, a null first name drops both initials, an empty one still gives its point. Every
// print that names a person uses it.
QString SignatureName(const db::Value& surname, const db::Value& firstName,
                      const db::Value& patronymic);

// ПодписиМТ: the accountant, the doctor or dietitian and the responsible executor on the left,
// the cook and the storekeeper on the right, each with a line to sign on and the name from
// INF, in rows firstRow to firstRow + 9 and columns B to Z of the sheet. Texts take the size
// "Schrif" (default 8).
void ПодписиМТ(db::Database& database, office::Sheet& sheet, int firstRow);

} // namespace menureq::print
