// The templates of the menu-requirement and the day's menus: landscape A4, fit to the page's
// width, the captions around the cells the prints fill.
#include "pagesetup.h"
#include "templatecatalog.h"

#include "office/workbook.h"

namespace templates {

namespace {

using office::CellRange;
using office::HAlign;
using office::Sheet;

void Base(Sheet& s, double size = 8) {
    office::CellStyle style;
    style.fontName = QStringLiteral("Arial");
    style.fontSize = size;
    s.styles().setDefault(style);
}

void Put(Sheet& s, int row, int col, const QString& text, bool bold = false, double size = 8,
         HAlign align = HAlign::General) {
    s.setValue(row, col, text);
    const auto cell = CellRange::cell(row, col);
    s.setFontSize(cell, size);
    if (bold)
        s.setBold(cell, true);
    if (align != HAlign::General)
        s.setHAlign(cell, align);
}

void Label(Sheet& s, const CellRange& range, const QString& text, bool bold = false) {
    if (!range.isSingleCell())
        s.merge(range);
    Put(s, range.top, range.left, text, bold, 8, HAlign::Center);
    s.setWrap(range, true);
    s.setVAlign(range, office::VAlign::Center);
}

void Widths(Sheet& s, std::initializer_list<std::pair<int, double>> widths) {
    for (const auto& [col, width] : widths)
        s.setColumnWidth(col, width);
}

// Columns A to C hold the print's keys: narrow, and from row 18 their numbers hidden. The
// title runs between the block of eaters and the number the print writes in U4; the codes'
// box, the date and the ОКПО a column and two rows each, their captions two columns, ends in
// AC, so that the header fits the first page.
void ProductsTemplate(const QString& path) {
    office::Workbook book;
    Sheet& s = book.sheet(0);
    Base(s);
    LandscapeA4(s);
    // Pages across repeat the dishes and their portions, pages down the products' heads.
    s.pageSetup().titleFirstCol = 1;
    s.pageSetup().titleLastCol = 8;
    s.pageSetup().titleFirstRow = 15;
    s.pageSetup().titleLastRow = 17;
    Widths(s, {{1, 1}, {2, 1}, {3, 1.5}, {4, 4}, {5, 14}, {6, 20}, {7, 6}, {8, 6}});
    // A pair of columns per product, wide enough for a long word of its name and narrow enough
    // that the header, up to its codes, fits the first page.
    for (int col = 9; col <= 60; ++col)
        s.setColumnWidth(col, 6);
    s.setNumberFormat(CellRange::of(18, 1, 400, 3), QStringLiteral(";;;"));
    Put(s, 2, 3, QStringLiteral("(наименование учреждения)"), false, 8);
    Put(s, 1, 22, QStringLiteral("Руководитель:"), false, 8, HAlign::Right);
    Put(s, 2, 25, QStringLiteral("(подпись, расшифровка подписи)"), false, 8);
    const CellRange title = CellRange::of(4, 13, 4, 20);
    s.merge(title);
    // In the type of the form, and wrapping rather than widening the last product column.
    Put(s, 4, 13, QStringLiteral("МЕНЮ-ТРЕБОВАНИЕ НА ВЫДАЧУ ПРОДУКТОВ ПИТАНИЯ №"), true, 8,
        HAlign::Right);
    s.setWrap(title, true);
    Put(s, 8, 14, QStringLiteral("на дату:"), false, 8, HAlign::Right);
    s.merge(CellRange::of(8, 16, 8, 18));
    // The codes stand right of the head's signature, within the first page across.
    Label(s, CellRange::of(4, 27, 4, 29), QStringLiteral("Коды"), true);
    for (const int row : {5, 7}) {
        s.merge(CellRange::of(row, 29, row + 1, 29));
        s.setHAlign(CellRange::of(row, 29, row + 1, 29), HAlign::Center);
        s.setVAlign(CellRange::of(row, 29, row + 1, 29), office::VAlign::Center);
    }
    s.setTableBorders(CellRange::of(4, 27, 8, 29));
    Put(s, 12, 18, QStringLiteral("Плановая стоимость, руб.:"), false, 8, HAlign::Right);
    Put(s, 13, 18, QStringLiteral("ИНН:"), false, 8, HAlign::Right);
    Label(s, CellRange::of(4, 3, 5, 6), QStringLiteral("Сведения о довольствующихся"), true);
    Label(s, CellRange::of(6, 3, 7, 5), QStringLiteral("Тип довольствующихся"));
    Label(s, CellRange::of(8, 3, 9, 5), QStringLiteral("Количество довольствующихся"));
    Label(s, CellRange::of(10, 3, 10, 5), QStringLiteral("Плановая стоимость на 1 чел."));
    Label(s, CellRange::of(11, 3, 12, 5), QStringLiteral("Фактическая стоимость на 1 чел."));
    Label(s, CellRange::of(13, 3, 13, 5), QStringLiteral("Плановая стоимость, всего"));
    Label(s, CellRange::of(14, 3, 14, 5), QStringLiteral("Фактическая стоимость, всего"));
    for (int row : {10, 13, 14})
        s.setRowHeight(row, 22);
    // The products' names wrap in row 15; the heads of the dishes' columns read upward.
    s.setRowHeight(15, 36);
    s.setRowHeight(17, 90);
    book.save(path);
}

// "Лист1" is the working sheet; "Лист2" takes the finished table, its rows 11 to 14 (1 to 4
// once rows 1 to 10 are gone) over it.
void CookTemplate(const QString& path) {
    office::Workbook book;
    Sheet& s = book.sheet(0);
    Base(s);
    LandscapeA4(s);
    Widths(s, {{1, 2}, {8, 5}, {9, 5}});
    for (int col = 2; col <= 7; ++col)
        s.setColumnWidth(col, 4);
    Label(s, CellRange::of(15, 2, 22, 7), QStringLiteral("Наименование продукта"), true);
    Label(s, CellRange::of(15, 8, 22, 9), QStringLiteral("Единица измерения"), true);
    Label(s, CellRange::of(23, 2, 23, 7), QStringLiteral("1"), true);
    Label(s, CellRange::of(23, 8, 23, 9), QStringLiteral("2"), true);
    Label(s, CellRange::of(24, 2, 24, 9), QStringLiteral("Количество порций"));
    Label(s, CellRange::of(25, 2, 25, 9), QStringLiteral("Выход, г"));
    Put(s, 15, 10, QStringLiteral("Наименование блюд"), true, 8, HAlign::Center);
    for (int row = 17; row <= 22; ++row)
        s.setRowHeight(row, 14);

    Sheet& result = book.addSheet(QStringLiteral("Лист2"));
    Base(result);
    LandscapeA4(result);
    // Pages across repeat the products, pages down the heads of the dishes (rows 5 to 15 once
    // the print has taken rows 1 to 10 away).
    result.pageSetup().titleFirstCol = 1;
    result.pageSetup().titleLastCol = 9;
    result.pageSetup().titleFirstRow = 15;
    result.pageSetup().titleLastRow = 25;
    Widths(result, {{1, 2}, {8, 5}, {9, 5}});
    for (int col = 2; col <= 7; ++col)
        result.setColumnWidth(col, 4);
    Put(result, 11, 2, QStringLiteral("Копия для повара"), false, 8);
    result.setItalic(CellRange::cell(11, 2), true);
    Put(result, 14, 3, QStringLiteral("(количество продукта: на 1 порцию / на все порции)"), false,
        7);
    book.setActiveSheet(0);
    book.save(path);
}

// The unified form: its captions around the cells the print fills, the table of types of
// eaters in rows 7 to 11 (rows 9 and 10 for two types), the left part of the dish header in
// rows 12 to 18, its columns numbered 1 to 3.
void OkudTemplate(const QString& path) {
    office::Workbook book;
    Sheet& s = book.sheet(0);
    Base(s);
    LandscapeA4(s);
    // Pages across repeat the products (the print takes column A away).
    s.pageSetup().titleFirstCol = 1;
    s.pageSetup().titleLastCol = 8;
    Widths(s, {{1, 1}, {2, 1}, {3, 9}, {4, 9}, {5, 5}, {6, 5}, {7, 6}, {8, 6}});
    // Two dish columns hold "Фактическая" of the head above them.
    for (int col = 9; col <= 60; ++col)
        s.setColumnWidth(col, 5.5);
    Put(s, 1, 12, QStringLiteral("МЕНЮ-ТРЕБОВАНИЕ НА ВЫДАЧУ ПРОДУКТОВ ПИТАНИЯ"), true, 10);
    Put(s, 1, 28, QStringLiteral("№"), true, 10, HAlign::Right);
    Put(s, 2, 5, QStringLiteral("Утверждаю: руководитель"), false, 8);
    Put(s, 3, 10, QStringLiteral("(подпись, расшифровка подписи)"), false, 8);
    // The head's name, the dates and the ОКПО take a few columns each: column A goes at the
    // end and H:I wrap, which would cut a single cell there.
    for (const CellRange& wide :
         {CellRange::of(2, 10, 2, 15), CellRange::of(3, 10, 3, 15), CellRange::of(5, 21, 5, 23),
          CellRange::of(6, 32, 6, 33), CellRange::of(7, 32, 7, 33), CellRange::of(5, 32, 5, 33)})
        s.merge(wide);
    Put(s, 5, 20, QStringLiteral("на"), false, 8, HAlign::Right);
    Put(s, 6, 19, QStringLiteral("Учреждение"), false, 8, HAlign::Right);
    Put(s, 7, 23, QStringLiteral("ИНН"), false, 8, HAlign::Right);
    Put(s, 8, 23, QStringLiteral("Структурное подразделение"), false, 8, HAlign::Right);
    Put(s, 9, 24, QStringLiteral("Материально ответственное лицо"), false, 8, HAlign::Right);
    Label(s, CellRange::of(4, 32, 4, 33), QStringLiteral("Коды"), true);
    Put(s, 5, 31, QStringLiteral("Форма по ОКУД"), false, 8, HAlign::Right);
    Put(s, 5, 32, QStringLiteral("0504202"), false, 8, HAlign::Center);
    Put(s, 6, 31, QStringLiteral("Дата"), false, 8, HAlign::Right);
    Put(s, 7, 31, QStringLiteral("по ОКПО"), false, 8, HAlign::Right);
    Label(s, CellRange::of(7, 3, 8, 4), QStringLiteral("Категория довольствующихся"), true);
    Label(s, CellRange::of(7, 5, 8, 7), QStringLiteral("Код"), true);
    Label(s, CellRange::of(7, 8, 8, 9), QStringLiteral("Стоимость по плану на 1 чел., руб."), true);
    Label(s, CellRange::of(7, 10, 8, 12), QStringLiteral("Количество довольст-\nвующихся"), true);
    Label(s, CellRange::of(7, 13, 8, 14), QStringLiteral("Сумма по плану, руб."), true);
    Label(s, CellRange::of(7, 15, 8, 16), QStringLiteral("Фактическая стоимость на 1 чел., руб."),
          true);
    Label(s, CellRange::of(7, 17, 8, 18), QStringLiteral("Персонал, чел."), true);
    s.setTableBorders(CellRange::of(7, 3, 8, 18));
    s.setRowHeight(7, 22);
    s.setRowHeight(8, 22);
    Label(s, CellRange::of(12, 3, 15, 6), QStringLiteral("Наименование продукта"), true);
    Label(s, CellRange::of(12, 7, 15, 7), QStringLiteral("Код"), true);
    Label(s, CellRange::of(12, 8, 15, 8), QStringLiteral("Единица измерения"), true);
    s.setRotation(CellRange::of(12, 8, 15, 8), 90);
    Label(s, CellRange::of(16, 3, 16, 6), QStringLiteral("1"), true);
    Label(s, CellRange::of(16, 7, 16, 7), QStringLiteral("2"), true);
    s.setValue(16, 8, 3.0);
    s.setHAlign(CellRange::cell(16, 8), HAlign::Center);
    s.setBold(CellRange::cell(16, 8), true);
    Label(s, CellRange::of(17, 3, 17, 8), QStringLiteral("Количество порций"));
    Label(s, CellRange::of(18, 3, 18, 8), QStringLiteral("Выход, г"));
    Put(s, 12, 9, QStringLiteral("Наименование блюд"), true, 8, HAlign::Center);
    book.save(path);
}

// The day menu's own prints: the organisation in B1, the title in row 3, its number and date in
// B4, the table from row 6 (the print writes its heads there).
void DayMenuTemplate(const QString& path, const QString& title, const QString& form,
                     std::initializer_list<std::pair<int, double>> widths,
                     std::initializer_list<QString> heads) {
    office::Workbook book;
    Sheet& s = book.sheet(0);
    Base(s);
    LandscapeA4(s);
    Widths(s, widths);
    Put(s, 2, 2, QStringLiteral("(наименование учреждения)"), false, 8);
    Put(s, 3, 2, title, true, 12);
    if (!form.isEmpty())
        Put(s, 1, 8, form, false, 8, HAlign::Right);
    int col = 1;
    for (const QString& head : heads) {
        if (!head.isEmpty())
            Label(s, CellRange::cell(6, col), head, true);
        ++col;
    }
    s.setRowHeight(6, 48);
    s.pageSetup().titleFirstRow = 6;
    s.pageSetup().titleLastRow = 6;
    book.save(path);
}

void IssueTemplate(const QString& path) {
    DayMenuTemplate(path, QStringLiteral("ТРЕБОВАНИЕ НА ВЫДАЧУ ПРОДУКТОВ ПИТАНИЯ"), QString(),
                    {{1, 5}, {2, 30}, {3, 8}, {4, 8}, {5, 9}, {6, 9}, {7, 9}, {8, 9}, {9, 9}},
                    {QStringLiteral("№ п/п"), QStringLiteral("Наименование продукта"),
                     QStringLiteral("Код"), QStringLiteral("Ед. изм.")});
    office::Workbook book = office::Workbook::open(path);
    Sheet& s = book.sheet(0);
    // A table of a few columns: an upright page.
    s.pageSetup().orientation = office::PageSetup::Orientation::Portrait;
    for (int col = 1; col <= 4; ++col)
        Put(s, 7, col, QString::number(col), false, 8, HAlign::Center);
    book.save(path);
}

void Form3OpitTemplate(const QString& path) {
    DayMenuTemplate(path, QStringLiteral("МЕНЮ"), QStringLiteral("Форма N 3-ОПит"),
                    {{1, 14}, {2, 40}, {3, 10}, {4, 12}, {5, 10}, {6, 10}, {7, 10}, {8, 14}}, {});
}

void ParentsMenuTemplate(const QString& path) {
    DayMenuTemplate(path, QStringLiteral("МЕНЮ"), QString(),
                    {{1, 2}, {2, 40}, {3, 11}, {4, 11}, {5, 11}, {6, 11}, {7, 11}, {8, 11}}, {});
}

} // namespace

std::vector<TemplateFile> MenuRequirementTemplates() {
    return {
        {QStringLiteral("Меню-требованиеПродукты.xlsx"), ProductsTemplate},
        {QStringLiteral("Меню-требование.xlsx"), CookTemplate},
        {QStringLiteral("Меню-требование (ОКУД 0504202).xlsx"), OkudTemplate},
        {QStringLiteral("Требование на выдачу продуктов (МТ).xlsx"), IssueTemplate},
        {QStringLiteral("Меню по форме N 3-ОПит.xlsx"), Form3OpitTemplate},
        {QStringLiteral("Меню для родителей.xlsx"), ParentsMenuTemplate},
    };
}

} // namespace templates
