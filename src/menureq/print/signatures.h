#pragma once

#include "db/database.h"
#include "office/sheet.h"

#include <QString>

#include <optional>

// The signature block that ends every printed menu-requirement.
namespace menureq::print {

// A person as the prints name them: the surname, a blank and the upper-case initials of the
// first name and the patronymic, each with its point. Only null counts as missing: a null
// surname gives an empty text, a null first name drops both initials.
QString SignatureName(const db::Value& surname, const db::Value& firstName,
                      const db::Value& patronymic);

// The font size of the key of section "User" ("Schrif", "Schrif1", …): the default when the
// key is missing, nothing (the cell keeps its size) when it holds no number.
std::optional<double> PrintFontSize(const QString& key, std::optional<double> defaultSize);
void ApplyPrintFont(office::Sheet& sheet, const office::CellRange& range, const QString& key,
                    std::optional<double> defaultSize);

// ПодписиМТ: the accountant, the doctor or dietitian and the responsible executor on the left,
// the cook and the storekeeper on the right, each with a line to sign on and the name from
// INF, in rows firstRow to firstRow + 9 and columns B to Z of the sheet. Texts take the size
// "Schrif" (default 8).
void ПодписиМТ(db::Database& database, office::Sheet& sheet, int firstRow);

} // namespace menureq::print
