// Legacy .xls workbooks for import, through libfreexl: sheet names and cell values only,
// which is all an import reads from them.
#include "office/officeerror.h"
#include "office/workbookreader.h"

#include <QFile>
#include <QFileInfo>

#include <freexl.h>

namespace office {

namespace {

struct XlsHandle {
    const void* handle = nullptr;
    ~XlsHandle() {
        if (handle)
            freexl_close(handle);
    }
};

double serialOf(const QDateTime& moment) {
    const QDate d = moment.date();
    return dateToSerial(d.year(), d.month(), d.day()) +
           moment.time().msecsSinceStartOfDay() / 86400000.0;
}

} // namespace

Workbook WorkbookReader::readXls(const QString& path) {
    const QString file = QFileInfo(path).fileName();
    const OfficeError broken(
        QStringLiteral("Книга \"%1\" повреждена или имеет неизвестный формат.").arg(file));
    XlsHandle xls;
    if (freexl_open(QFile::encodeName(path).constData(), &xls.handle) != FREEXL_OK)
        throw broken;
    unsigned int sheets = 0;
    if (freexl_get_info(xls.handle, FREEXL_BIFF_SHEET_COUNT, &sheets) != FREEXL_OK || sheets == 0)
        throw broken;

    Workbook book;
    book.sheet(0).setName(QStringLiteral("__пусто__"));
    const std::uint32_t dateStyle = [&] {
        CellStyle s;
        s.numberFormat = QStringLiteral("dd.mm.yyyy");
        return book.stylePool()->intern(s);
    }();
    const std::uint32_t momentStyle = [&] {
        CellStyle s;
        s.numberFormat = QStringLiteral("dd.mm.yyyy h:mm:ss");
        return book.stylePool()->intern(s);
    }();
    const std::uint32_t timeStyle = [&] {
        CellStyle s;
        s.numberFormat = QStringLiteral("h:mm:ss");
        return book.stylePool()->intern(s);
    }();

    for (unsigned short i = 0; i < sheets; ++i) {
        const char* utf8Name = nullptr;
        if (freexl_get_worksheet_name(xls.handle, i, &utf8Name) != FREEXL_OK ||
            freexl_select_active_worksheet(xls.handle, i) != FREEXL_OK)
            throw broken;
        Sheet& sheet = book.addSheet(QString::fromUtf8(utf8Name));
        unsigned int rows = 0;
        unsigned short cols = 0;
        if (freexl_worksheet_dimensions(xls.handle, &rows, &cols) != FREEXL_OK)
            throw broken;
        for (unsigned int r = 0; r < rows; ++r) {
            for (unsigned short c = 0; c < cols; ++c) {
                FreeXL_CellValue v;
                if (freexl_get_cell_value(xls.handle, r, c, &v) != FREEXL_OK)
                    continue;
                const int row = static_cast<int>(r) + 1;
                const int col = c + 1;
                switch (v.type) {
                case FREEXL_CELL_INT:
                    sheet.setValue(row, col, static_cast<double>(v.value.int_value));
                    break;
                case FREEXL_CELL_DOUBLE:
                    sheet.setValue(row, col, v.value.double_value);
                    break;
                case FREEXL_CELL_TEXT:
                case FREEXL_CELL_SST_TEXT:
                    sheet.setValue(row, col, QString::fromUtf8(v.value.text_value));
                    break;
                case FREEXL_CELL_DATE:
                case FREEXL_CELL_DATETIME:
                case FREEXL_CELL_TIME: {
                    const QString t = QString::fromUtf8(v.value.text_value);
                    QDateTime m;
                    std::uint32_t style = momentStyle;
                    if (v.type == FREEXL_CELL_DATE) {
                        m = QDateTime(QDate::fromString(t, Qt::ISODate), QTime(0, 0));
                        style = dateStyle;
                    } else if (v.type == FREEXL_CELL_TIME) {
                        m = QDateTime(QDate(1899, 12, 30), QTime::fromString(t, Qt::ISODate));
                        style = timeStyle;
                    } else {
                        m = QDateTime::fromString(t, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
                    }
                    if (!m.isValid())
                        break;
                    sheet.setValue(row, col, serialOf(m));
                    sheet.cellAt(row, col).style = style;
                    break;
                }
                default:
                    break;
                }
            }
        }
    }
    book.removeSheet(0);
    return book;
}

} // namespace office
