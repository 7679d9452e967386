#include "analysisprint.h"

#include "office/cellrange.h"
#include "office/cellstyle.h"
#include "office/sheet.h"

namespace planmenu::analysis {

office::Workbook AnalysisWorkbook(const QString& caption, const QString& sentence,
                                  const std::vector<PrintedList>& lists) {
    office::Workbook book;
    office::Sheet& sheet = book.sheet(0);
    sheet.setValue(1, 1, caption);
    sheet.setBold(office::CellRange::cell(1, 1), true);
    sheet.setFontSize(office::CellRange::cell(1, 1), 12);
    sheet.setValue(2, 1, sentence);
    int row = 4;
    for (const PrintedList& list : lists) {
        const int columns = static_cast<int>(list.columns.size()) - 1;
        if (columns <= 0)
            continue;
        for (int c = 1; c <= columns; ++c) {
            sheet.setValue(row, c, list.columns[static_cast<std::size_t>(c)].caption);
            sheet.setColumnWidth(c, std::max(sheet.columnWidth(c), c == 1 ? 40.0 : 16.0));
        }
        sheet.setBold(office::CellRange::of(row, 1, row, columns), true);
        ++row;
        for (const AnalysisRow& r : list.rows) {
            for (int c = 1; c <= columns && c < static_cast<int>(r.cells.size()); ++c) {
                const AnalysisCell& cell = r.cells[static_cast<std::size_t>(c)];
                sheet.setValue(row, c, cell.text);
                if (cell.bold)
                    sheet.setBold(office::CellRange::cell(row, c), true);
                if (cell.colour.isValid())
                    sheet.formatRange(office::CellRange::cell(row, c),
                                      [colour = cell.colour](office::CellStyle& style) {
                                          style.fontColor =
                                              static_cast<std::uint32_t>(colour.rgb() & 0xFFFFFF);
                                      });
            }
            ++row;
        }
        ++row;
    }
    return book;
}

} // namespace planmenu::analysis
