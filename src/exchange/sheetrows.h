#pragma once

#include "sheetprofiles.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace office {
class Sheet;
class Workbook;
} // namespace office

// The reading of a workbook's rows for the spreadsheet import: the sheet, the header row
// found by the profile's captions, and one list row per sheet row below it.
namespace exchange {

// The only sheet the stock remainders are imported from, matched exactly.
inline QString StockSheetName() {
    return QStringLiteral("По приходам");
}

// The sheet an import of the mode reads: for the stock remainders the first sheet named
// exactly StockSheetName() (nullptr when there is none), otherwise the active sheet.
office::Sheet* ImportSheet(office::Workbook& book, int mode);

struct SheetRows {
    int headerRow = 0;          // the sheet row of the captions, 0 when none was found
    std::vector<int> positions; // per profile column, its sheet column; 0 when not found
    // One entry per sheet row below the header that holds a value or a formula, in sheet
    // order; one text per profile column. Empty rows are left out.
    std::vector<QStringList> rows;
};

// Called now and then while rows are read, with the rows read and the rows to read.
using ReadProgress = std::function<void(int done, int total)>;

// Reads the sheet as the profile describes, visiting only the cells the sheet stores. The
// header row is the first row with a cell
// (blanks around it ignored) that equals a caption exactly; a caption met twice there keeps
// the later column. Cells come as the spreadsheet shows them (decimal comma, dd.MM.yyyy),
// not trimmed; a text longer than its text field (or than the name a reference column looks
// up, or than a spreadsheet cell can hold) is cut to that size, and in the
// stock remainders the numeric columns hold their number rounded half to even to two
// decimals (a value that is no finite number stays as shown, NotFiniteNumber). Throws
// office::OfficeError when a cell cannot be read.
SheetRows ReadImportRows(const office::Sheet& sheet, const ImportProfile& profile,
                         const ReadProgress& progress = {});

// The numeric columns' reading: every "," taken as ".", the leading number (blanks passed
// over, 0 when there is none), rounded half to even to two decimals, with the decimal comma.
QString RoundedNumberText(const QString& text);

// The norm rows' empty group cells (blank ones included) take the group chosen in the
// reference-book window; nothing changes when none is chosen.
void FillEmptyGroups(std::vector<QStringList>& rows, const ImportProfile& profile,
                     const QString& chosenGroup);

} // namespace exchange
