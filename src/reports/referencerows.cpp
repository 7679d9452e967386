// The rows of a printed reference book or journal, the columns the user left out, the title,
// the frames and the journals' total.
#include "referenceprint.h"

#include "columnchoice.h"
#include "printcells.h"
#include "printnames.h"

#include "calc/vitamincolumns.h"
#include "core/actionlog.h"
#include "core/globals.h"
#include "office/officeerror.h"
#include "settings/appsettings.h"
#include "vb/vb.h"

namespace reports {

namespace {

using office::CellRange;

// The vitamin captions of the physiological norms: the card vitamins' "<short name>, мг".
QStringList NormVitaminCaptions() {
    calc::VitaminColumnTexts texts;
    calc::VitaminColumns(texts, false, false, false);
    // QString::split on an empty text would give one empty caption, so an empty second text
    // returns an empty list instead; WriteListRows then takes that as no vitamins and deletes
    // sheet column 7.
    return texts[1].isEmpty() ? QStringList() : texts[1].split(QLatin1Char('/'));
}

// Removes the sheet columns of the list columns the user did not tick; answers how many.
int RemoveUntickedColumns(office::Sheet& sheet, int mode, int upperBound, int numberColumn) {
    // Lists of four captions or fewer keep every column; otherwise upperBound - 1 stored ticks are
    // read under the key Spr<mode>, and a tick whose value is 0 drops its column.
    if (upperBound <= 3)
        return 0;
    const QString ticks =
        StoredTicks(QStringLiteral("Spr") + QString::number(mode), upperBound - 1);
    int removed = 0;
    for (int i = 0; i <= upperBound - 2; ++i) {
        if (vb::Val(QString(ticks.at(i))) != 0)
            continue;
        // Each deletion shifts later columns left, hence the minus removed; without the number
        // column a list column sits one sheet column further left. Example with the number column
        // and ticks "001": i 0 deletes column 2, then i 1 deletes column 2 again, which by then
        // holds the second list column.
        sheet.deleteColumns(i + 2 - removed - (numberColumn == 1 ? 0 : 1));
        ++removed;
    }
    return removed;
}

// Writes the total row directly under the last printed row: the label is merged over columns 1 to
// s-1, and column s (6 for mode 28, else 5) gets a sum over rows 4 to n+3. Example: 10 rows in
// mode 22 put ИТОГО over columns 1–4 of row 14 and the sum of R4C5:R13C5 in row 14, column 5.
void Total(office::Sheet& sheet, int mode, int printRow, int lastCol) {
    const int n = printRow;
    const int s = mode == 28 ? 6 : 5;
    const CellRange label = CellRange::of(n + 4, 1, n + 4, s - 1);
    sheet.merge(label);
    sheet.setValue(n + 4, 1, QStringLiteral("ИТОГО"));
    sheet.setHAlign(label, office::HAlign::Right);
    sheet.setVAlign(label, office::VAlign::Center);
    sheet.setBold(label, true);
    const int digits = settings::GetSetting(settings::SectionSettings, QStringLiteral("tochOkrugl"),
                                            QStringLiteral("3"))
                           .toInt();
    // tochOkrugl sets the decimals of the summed column: 2 gives "#0.00", 3 or no stored setting
    // gives "#0.000", and any other value gives "#0.0000".
    const QString decimals = digits == 2   ? QStringLiteral("00")
                             : digits == 3 ? QStringLiteral("000")
                                           : QStringLiteral("0000");
    sheet.setNumberFormat(CellRange::of(4, s, n + 4, s), QStringLiteral("#0.") + decimals);
    // The formula is written in the local language and R1C1 notation; if the workbook rejects it,
    // the failure is only logged, and the total row is still made bold and framed.
    try {
        sheet.setFormulaLocal(n + 4, s, QStringLiteral("= СУММ(R4C%1:R%2C%1)").arg(s).arg(n + 3));
    } catch (const office::OfficeError& e) {
        core::WriteLog(QStringLiteral("Итог журнала не записан: ") + e.message());
    }
    sheet.setBold(CellRange::cell(n + 4, s), true);
    Frame(sheet, n + 4, 1, n + 4, lastCol);
}

void ListTitle(office::Sheet& sheet, int mode, int lastCol) {
    QString caption = mode == 14
                          ? QStringLiteral("Содержание витаминов и минералов")
                          : core::globals().Modes.PluralCaptions.at(static_cast<std::size_t>(mode));
    caption.remove(QLatin1Char(':'));
    sheet.setValue(1, 1, caption);
    sheet.setBold(CellRange::cell(1, 1), true);
    sheet.setFontSize(CellRange::cell(1, 1), 14);
    sheet.setRowHeight(1, 50);
    // These modes keep the title left-aligned over columns 1 to 5, whatever the column count; mode
    // 52 also lowers the font to 11.
    if (mode == 1 || mode == 52 || mode == 62 || mode == 63) {
        const CellRange range = CellRange::of(1, 1, 1, 5);
        sheet.merge(range);
        sheet.setVAlign(range, office::VAlign::Center);
        sheet.setHAlign(range, office::HAlign::Left);
        if (mode == 52)
            sheet.setFontSize(CellRange::cell(1, 1), 11);
        return;
    }
    const CellRange range = CellRange::of(1, 1, 1, std::max(1, lastCol));
    sheet.setVAlign(range, office::VAlign::Center);
    sheet.setHAlign(range, office::HAlign::Center);
}

} // namespace

void WriteListRows(office::Sheet& sheet, const ReferencePrintInput& in, const ListSnapshot& printed,
                   int selectedCount, bool withoutTemplate) {
    const int mode = in.mode;
    const ModePrint print = PrintOfMode(mode);
    const int numberColumn = print.numberColumn;
    // With a template, mode 68 has a deeper header: data starts at row 6 instead of row 4, one
    // column further left, and row 5 numbers the columns.
    const bool fatScheme = mode == 68 && !withoutTemplate;
    int columnCount = print.columnCount;
    QStringList vitaminCaptions;
    // Mode 38 adds one column per card vitamin, and their captions go into row 3 from column 7 on.
    if (mode == 38) {
        vitaminCaptions = NormVitaminCaptions();
        if (vitaminCaptions.isEmpty())
            sheet.deleteColumns(7);
        else
            columnCount += static_cast<int>(vitaminCaptions.size());
    }

    int printRow = 0;
    for (int r = 0; r < static_cast<int>(printed.rows.size()); ++r) {
        // printRow counts only the rows actually printed, so the running number in column 1 and
        // the sheet rows stay contiguous from row 4 even when unselected rows are skipped.
        if (selectedCount == 2 && !printed.isSelected(r))
            continue;
        const QStringList& cells = printed.rows.at(static_cast<std::size_t>(r));
        ++printRow;
        if (numberColumn == 1)
            sheet.setValue(printRow + 3, 1, static_cast<double>(printRow));
        for (int col = 2; col <= columnCount + 1; ++col) {
            // QStringList::value gives an empty string past the end, so a row with fewer cells
            // than columnCount prints blanks.
            const QString x = cells.value(col - 1);
            if (mode == 38 && col > 6)
                sheet.setValue(3, col, vitaminCaptions.value(col - 7));
            if (mode == 59) {
                const int c = col == 2 ? col : col + 1;
                sheet.merge(CellRange::of(printRow + 3, c, printRow + 3, c + 1));
                WriteListText(sheet, printRow + 3, c, x);
            } else if (fatScheme) {
                WriteListText(sheet, printRow + 5, col - 1, x);
            } else {
                WriteListCell(sheet, printRow + 3, col - 1 + numberColumn, x);
            }
        }
    }
    if (mode == 38 && columnCount > 5)
        sheet.merge(CellRange::of(2, 7, 2, columnCount + 1));

    const int upperBound = static_cast<int>(in.master.captions.size()) - 1;
    const int removed = RemoveUntickedColumns(sheet, mode, upperBound, numberColumn);
    // Example: 6 list columns, a number column and 2 unticked columns give lastCol 5.
    const int lastCol = columnCount - removed + numberColumn;
    sheet.merge(CellRange::of(1, 1, 1, std::max(1, lastCol)));
    if (fatScheme)
        for (int j = 0; j <= upperBound - removed - 2; ++j)
            sheet.setValue(5, j + 1, static_cast<double>(j + 1));
    // Frames and autofit need at least one printed row; the header row 3 below is framed even when
    // the list is empty.
    if (printRow > 0) {
        if (mode == 59)
            Frame(sheet, 4, 1, printRow + 3, columnCount + 2 + numberColumn);
        else if (fatScheme)
            Frame(sheet, 6, 1, printRow + 5, lastCol);
        else
            Frame(sheet, 4, 1, printRow + 3, lastCol);
        if (mode == 38) {
            // In mode 38 only column 2 and the vitamin columns are fitted, and columns 3 to 6 keep
            // their widths.
            sheet.autoFitColumns(2, 2);
            if (lastCol >= 7)
                sheet.autoFitColumns(7, lastCol);
        } else {
            if (lastCol >= 2)
                sheet.autoFitColumns(2, lastCol);
        }
    }
    Frame(sheet, 3, 1, 3, lastCol);
    if (!IsJournalMode(mode))
        ListTitle(sheet, mode, lastCol);
    if (mode == 22 || mode == 24 || mode == 25 || mode == 28)
        Total(sheet, mode, printRow, lastCol);
}

} // namespace reports
