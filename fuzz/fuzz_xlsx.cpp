// The .xlsx loader: any bytes end in a workbook or an OfficeError; a workbook read is
// also computed, edited and saved, as a print would use a template.
#include "fuzzinput.h"
#include "office/officeerror.h"
#include "office/workbook.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString path = fuzzInputFile(data, size, "input.xlsx");
    try {
        office::Workbook book = office::Workbook::open(path);
        for (int i = 0; i < book.sheetCount(); ++i) {
            office::Sheet& s = book.sheet(i);
            int read = 0;
            for (const auto& row : s.rows()) {
                for (const auto& cell : row.cells) {
                    if (++read > 2000)
                        break;
                    (void)s.text(row.row, cell.col);
                }
            }
            s.insertRows(2, 1);
            s.setValue(1, 1, 1.0);
        }
        book.save(path + QStringLiteral(".out.xlsx"));
    } catch (const office::OfficeError&) {
    }
    return 0;
}
