// The template of the menu-requirement by the form numbered 299: the header's captions beside
// the cells the print fills, the heads of the eater-type table (rows 5 and 6 over four empty
// rows), and the row labels and product heads of the dish block (rows 12 to 25, columns 3 to 8).
#include "pagesetup.h"
#include "templatecatalog.h"

#include "office/workbook.h"

namespace templates {

namespace {

using office::CellRange;
using office::HAlign;
using office::Sheet;
using office::VAlign;

void Text(Sheet& s, int row, int col, const QString& text, HAlign align = HAlign::General,
          bool bold = false) {
    s.setValue(row, col, text);
    const auto cell = CellRange::cell(row, col);
    if (align != HAlign::General)
        s.setHAlign(cell, align);
    if (bold)
        s.setBold(cell, true);
}

void Head(Sheet& s, const CellRange& range, const QString& text, bool bold = false) {
    if (!range.isSingleCell())
        s.merge(range);
    s.setValue(range.top, range.left, text);
    s.setWrap(range, true);
    s.setHAlign(range, HAlign::Center);
    s.setVAlign(range, VAlign::Center);
    if (bold)
        s.setBold(range, true);
}

void WriteForm299(const QString& path) {
    office::Workbook book;
    Sheet& s = book.sheet(0);
    office::CellStyle base;
    base.fontName = QStringLiteral("Arial");
    base.fontSize = 8;
    s.styles().setDefault(base);
    LandscapeA4(s);
    // Pages across repeat the row labels and product names; pages down the heads of the table.
    s.pageSetup().titleFirstCol = 1;
    s.pageSetup().titleLastCol = 8;
    s.pageSetup().titleFirstRow = 12;
    s.pageSetup().titleLastRow = 22;

    s.setColumnWidth(1, 1);
    s.setColumnWidth(2, 1);
    s.setColumnWidth(3, 4.5);
    s.setColumnWidth(4, 11);
    for (int c = 5; c <= 7; ++c)
        s.setColumnWidth(c, 5);
    s.setColumnWidth(8, 6);
    // A dish of two types of eaters heads its two columns with its name in bold; narrow enough
    // that the header, up to the ОКПО in AJ, fits the first page.
    for (int c = 9; c <= 60; ++c)
        s.setColumnWidth(c, 6);

    // The header.
    Text(s, 1, 9, QStringLiteral("МЕНЮ-ТРЕБОВАНИЕ НА ВЫДАЧУ ПРОДУКТОВ ПИТАНИЯ"), HAlign::General,
         true);
    Text(s, 1, 33, QStringLiteral("Форма № 299"));
    Text(s, 1, 2, QStringLiteral("Утверждаю:"));
    Text(s, 3, 5, QStringLiteral("(руководитель)"));
    // The head's name, the dates and the ОКПО take a few columns each, so that they show whole.
    for (const CellRange& wide :
         {CellRange::of(2, 5, 2, 9), CellRange::of(3, 19, 3, 21), CellRange::of(4, 35, 4, 36),
          CellRange::of(5, 35, 5, 36), CellRange::of(10, 29, 10, 33)})
        s.merge(wide);
    Text(s, 3, 14, QStringLiteral("Меню-требование №"), HAlign::Right);
    Text(s, 3, 18, QStringLiteral("от"), HAlign::Center);
    Text(s, 4, 32, QStringLiteral("Дата"), HAlign::Right);
    Text(s, 5, 32, QStringLiteral("по ОКПО"), HAlign::Right);
    Text(s, 6, 22, QStringLiteral("Учреждение"));
    Text(s, 8, 22, QStringLiteral("Структурное подразделение"));
    Text(s, 10, 22, QStringLiteral("Материально ответственное лицо (кладовщик)"));
    Text(s, 11, 22, QStringLiteral("ИНН"));

    // The eater-type table's heads over rows 7 to 10.
    Head(s, CellRange::of(5, 3, 6, 4), QStringLiteral("Категория довольствующихся"));
    Head(s, CellRange::of(5, 5, 6, 5), QStringLiteral("Код"));
    Head(s, CellRange::of(5, 6, 6, 6), QStringLiteral(""));
    Head(s, CellRange::of(5, 7, 6, 8), QStringLiteral("Норма стоимости"));
    // Over a pair of dish columns the long word breaks as it is hyphenated in print.
    Head(s, CellRange::of(5, 9, 6, 10), QStringLiteral("Количество довольст-\nвующихся"));
    Head(s, CellRange::of(5, 11, 6, 12), QStringLiteral("Норма на 1 чел."));
    Head(s, CellRange::of(5, 13, 6, 14), QStringLiteral("Плановая стоимость"));
    Head(s, CellRange::of(5, 15, 6, 16), QStringLiteral("Отклонение"));
    Head(s, CellRange::of(5, 17, 6, 18), QStringLiteral("Стоимость на 1 чел."));
    Head(s, CellRange::of(5, 19, 6, 20), QStringLiteral("Примечание"));
    s.setRowHeight(5, 18);
    s.setRowHeight(6, 18);
    s.setTableBorders(CellRange::of(5, 3, 10, 20));

    // The row labels of the dish block and the heads of the product rows.
    Head(s, CellRange::of(12, 3, 19, 3), QStringLiteral("№ п/п"));
    Head(s, CellRange::of(12, 4, 12, 7), QStringLiteral("Прием пищи"));
    Head(s, CellRange::of(13, 4, 16, 7), QStringLiteral("Наименование блюда"));
    Head(s, CellRange::of(17, 4, 19, 7),
         QStringLiteral("Тип довольствующихся / наименование продукта"));
    Head(s, CellRange::of(12, 8, 19, 8), QStringLiteral("Единица измерения"));
    s.setRotation(CellRange::of(12, 8, 19, 8), 90);
    s.setValue(20, 3, 1.0);
    s.merge(CellRange::of(20, 4, 20, 7));
    s.setValue(20, 4, 2.0);
    s.setValue(20, 8, 3.0);
    s.setHAlign(CellRange::of(20, 3, 20, 8), HAlign::Center);
    s.setBold(CellRange::of(20, 3, 20, 8), true);
    Head(s, CellRange::of(21, 3, 21, 8), QStringLiteral("Выход на 1 чел., г"));
    Head(s, CellRange::of(22, 3, 22, 8), QStringLiteral("Выход на день, г"));
    Head(s, CellRange::of(23, 3, 23, 8), QStringLiteral("Код блюда"));
    Head(s, CellRange::of(24, 3, 24, 8), QStringLiteral("Количество довольствующихся"));
    Head(s, CellRange::of(25, 3, 25, 8), QStringLiteral("Код типа довольствующихся"));
    for (int r = 17; r <= 19; ++r)
        s.setRowHeight(r, 30);
    s.setTableBorders(CellRange::of(12, 3, 22, 8));
    book.save(path);
}

} // namespace

std::vector<TemplateFile> Form299Templates() {
    return {{QStringLiteral("Меню-требование№299.xlsx"), WriteForm299}};
}

} // namespace templates
