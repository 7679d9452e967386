// The templates of the stock documents (receipt, expense, write-off, order). Each holds, on its
// first sheet, the header cells the print fills, a table head ending at row S, two totals rows
// below it, and the place of the total in words; lines are inserted under row S.
#include "pagesetup.h"
#include "templatecatalog.h"

#include "office/workbook.h"

#include <utility>

namespace templates {

namespace {

using office::CellRange;

struct StockLayout {
    QString title;
    int tableEnd;      // S: the last template row above the lines
    bool withDirector; // the approval block, AD3
    bool writeOff;     // quantity in AD, the reason in AH:AO
    bool order;        // header in rows 5, 13 and 15
    bool receipt;      // the supplier in I20
};

void Label(office::Sheet& sheet, int row, int col, const QString& text, bool bold = false) {
    sheet.setValue(row, col, text);
    if (bold)
        sheet.setBold(CellRange::cell(row, col), true);
}

void Heading(office::Sheet& sheet, int row, int from, int to, const QString& text) {
    const CellRange range = CellRange::of(row, from, row, to);
    sheet.merge(range);
    sheet.setValue(row, from, text);
    sheet.setHAlign(range, office::HAlign::Center);
    sheet.setVAlign(range, office::VAlign::Center);
    sheet.setWrap(range, true);
    sheet.setBold(range, true);
    sheet.setTableBorders(range);
}

void WriteStockTemplate(const StockLayout& l, const QString& path) {
    office::Workbook book;
    office::Sheet& sheet =
        book.sheetCount() > 0 ? book.sheet(0) : book.addSheet(QStringLiteral("Лист1"));
    office::CellStyle base;
    base.fontName = QStringLiteral("Arial");
    base.fontSize = 8;
    sheet.styles().setDefault(base);
    // Every column of the form gets its width of its own: a sheet's default width is not
    // kept in the file, and columns left at the spreadsheet's default width would make the
    // form too wide to print legibly on one page. Four of them hold "Количество" in bold.
    sheet.setColumnWidth(1, 1);
    for (int col = 2; col <= 49; ++col)
        sheet.setColumnWidth(col, 2.1);
    sheet.setFontName(CellRange::of(1, 1, l.tableEnd + 12, 49), QStringLiteral("Arial"));
    sheet.setFontSize(CellRange::of(1, 1, l.tableEnd + 12, 49), 8);
    if (l.withDirector) {
        Label(sheet, 1, 30, QStringLiteral("УТВЕРЖДАЮ"), true);
        Label(sheet, 2, 30, QStringLiteral("Руководитель учреждения"));
        Label(sheet, 4, 30, QStringLiteral("_______________ (подпись)"));
    }
    const int organisationRow = l.order ? 5 : 10;
    Label(sheet, organisationRow - 1, 2, QStringLiteral("Учреждение:"));
    sheet.setBold(CellRange::cell(organisationRow, 2), true);
    const int numberRow = l.order ? 13 : 18;
    Label(sheet, numberRow - 1, 21, QStringLiteral("Номер документа"));
    Label(sheet, numberRow - 1, 31, QStringLiteral("Дата составления"));
    Label(sheet, numberRow, 2, l.title, true);
    sheet.setFontSize(CellRange::cell(numberRow, 2), 11);
    for (int col : {21, 31}) {
        const CellRange cell = CellRange::of(numberRow, col, numberRow, col + 7);
        sheet.merge(cell);
        sheet.setHAlign(cell, office::HAlign::Center);
        sheet.setTableBorders(cell);
    }
    if (l.receipt)
        Label(sheet, 20, 2, QStringLiteral("Поставщик:"));
    if (l.order)
        Label(sheet, 15, 2, QStringLiteral("Поставщик: "));
    const int s = l.tableEnd;
    sheet.setRowHeight(s, 30);
    Heading(sheet, s, 2, 13, QStringLiteral("Наименование продукта"));
    Heading(sheet, s, 14, 15, QStringLiteral("Код"));
    Heading(sheet, s, 16, 18, QStringLiteral("Код ед. изм."));
    Heading(sheet, s, 19, 22, QStringLiteral("Единица измерения"));
    Heading(sheet, s, 23, 25, QStringLiteral("Сорт"));
    Heading(sheet, s, 26, 29, QStringLiteral("Срок годности"));
    Heading(sheet, s, 30, 33,
            l.writeOff ? QStringLiteral("Количество") : QStringLiteral("Примечание"));
    if (l.writeOff) {
        Heading(sheet, s, 34, 41, QStringLiteral("Причина списания"));
    } else {
        Heading(sheet, s, 34, 37, QStringLiteral("Количество"));
        Heading(sheet, s, 38, 41, QStringLiteral("Масса брутто"));
    }
    Heading(sheet, s, 42, 45, QStringLiteral("Цена"));
    Heading(sheet, s, 46, 49, QStringLiteral("Сумма"));
    Label(sheet, s + 1, 30, QStringLiteral("Итого:"), true);
    Label(sheet, s + 2, 27, QStringLiteral("Всего по документу:"), true);
    // The totals stand centred under the quantity and sum columns.
    for (int row : {s + 1, s + 2})
        for (const auto& [from, to] : {std::pair{34, l.writeOff ? 41 : 37}, std::pair{46, 49}}) {
            const CellRange cell = CellRange::of(row, from, row, to);
            sheet.merge(cell);
            sheet.setHAlign(cell, office::HAlign::Center);
            sheet.setBold(cell, true);
        }
    // The rows between the header and the table hold nothing: kept low, the table follows
    // the header closely.
    const int lastHeaderRow = l.receipt ? 20 : l.order ? 15 : numberRow;
    for (int row = lastHeaderRow + 2; row < s; ++row)
        sheet.setRowHeight(row, 3);
    if (l.writeOff) {
        Label(sheet, s + 5, 2, QStringLiteral("Списано на сумму:"));
        Label(sheet, s + 5, 24, QStringLiteral("прописью:"));
        Label(sheet, s + 8, 2, QStringLiteral("Члены комиссии: ____________________________"));
    } else {
        Label(sheet, s + 9, 2, QStringLiteral("Сумма:"));
        Label(sheet, s + 11, 2, QStringLiteral("Сдал ________________   Принял ________________"));
    }
    office::PageSetup& page = A4FittedToWidth(sheet, office::PageSetup::Orientation::Portrait);
    page.printArea = CellRange::of(1, 2, s + 12, 49);
    book.save(path);
}

TemplateFile Stock(const QString& name, StockLayout layout) {
    return {name, [layout](const QString& path) { WriteStockTemplate(layout, path); }};
}

} // namespace

std::vector<TemplateFile> StockDocumentTemplates() {
    return {
        Stock(QStringLiteral("Документ Приход.xlsx"),
              {QStringLiteral("ПРИХОДНАЯ НАКЛАДНАЯ"), 34, true, false, false, true}),
        Stock(QStringLiteral("Документ Расход.xlsx"),
              {QStringLiteral("НАКЛАДНАЯ НА ОТПУСК ПРОДУКТОВ"), 34, false, false, false, false}),
        Stock(QStringLiteral("Документ Списание.xlsx"),
              {QStringLiteral("АКТ О СПИСАНИИ ПРОДУКТОВ"), 41, true, true, false, false}),
        Stock(QStringLiteral("Документ Заказ.xlsx"),
              {QStringLiteral("ЗАКАЗ ПОСТАВЩИКУ"), 29, false, false, true, false}),
    };
}

} // namespace templates
