// The templates of the reference books, journals, the products and seasonal loss prints, the
// equipment list and the HACCP documents.
#include "hassp.h"
#include "pagesetup.h"
#include "templatecatalog.h"

#include "office/workbook.h"

#include <QStringList>

#include <algorithm>

namespace templates {

namespace {

using office::CellRange;

// A sheet with its title in row 1, row 2 left for the sub-title the print writes, and the
// column headings in row 3 (from column 1, "№" first where the rows are numbered).
struct ListShape {
    QString title;
    QStringList headings;
    bool numbered = true;
};

// Writes each heading into the given row from column 1 and sizes its column from the heading's
// length, clamped to 8..40. For example, a 10-character heading gives 10 × 0.9 + 2 = 11, a
// 3-character one gives 4.7 and is raised to 8, and a 50-character one gives 47 and is cut to 40.
// The formatting range spans all the headings written.
void Headings(office::Sheet& sheet, int row, const QStringList& headings) {
    for (int c = 0; c < headings.size(); ++c) {
        sheet.setValue(row, c + 1, headings.at(c));
        sheet.setColumnWidth(c + 1, std::max(8.0, std::min(40.0, headings.at(c).size() * 0.9 + 2)));
    }
    // std::max keeps the range at least one column wide, so an empty heading list still formats
    // cell (row, 1) instead of building a range that ends before it starts.
    const CellRange range = CellRange::of(row, 1, row, std::max<int>(1, headings.size()));
    sheet.setBold(range, true);
    sheet.setWrap(range, true);
    sheet.setHAlign(range, office::HAlign::Center);
    sheet.setVAlign(range, office::VAlign::Center);
    sheet.setTableBorders(range);
}

// A4, every column on the page's width, and rows high enough for the 11-point text.
void FitPage(office::Sheet& sheet) {
    sheet.setDefaultRowHeight(15);
    // A4ToWidth sets paper 9, fits the sheet to one page's width and leaves fitToHeight at 0, so
    // long lists run on over further pages. It does not touch orientation, so ListBook can still
    // turn the page afterwards.
    A4ToWidth(sheet);
}

// Builds a one-sheet workbook: the title merged across every heading column in 14-point bold, row
// 2 left empty, and the headings in row 3, repeated on each printed page. Callers change sheet(0)
// of the returned book before saving it.
office::Workbook ListBook(const ListShape& shape) {
    office::Workbook book;
    office::Sheet& sheet = book.sheet(0);
    // A copy, so that prepending "№" never alters the shape that a template's closure keeps and
    // reuses on every save.
    QStringList headings = shape.headings;
    if (shape.numbered)
        headings.prepend(QStringLiteral("№"));
    sheet.setValue(1, 1, shape.title);
    // The column count includes the "№". Book("Категории блюд") has one heading plus "№", so the
    // title is merged over A1:B1.
    const int last = std::max<int>(1, headings.size());
    sheet.merge(CellRange::of(1, 1, 1, last));
    sheet.setBold(CellRange::cell(1, 1), true);
    sheet.setFontSize(CellRange::cell(1, 1), 14);
    sheet.setHAlign(CellRange::of(1, 1, 1, last), office::HAlign::Center);
    sheet.setRowHeight(1, 30);
    // Headings runs before the "№" width is set, because Headings would otherwise raise column 1
    // back to its minimum width of 8.
    Headings(sheet, 3, headings);
    if (shape.numbered)
        sheet.setColumnWidth(1, 5);
    // Rows 3..3 repeat at the top of every printed page. CalcCard widens this to rows 3..4.
    sheet.pageSetup().titleFirstRow = 3;
    sheet.pageSetup().titleLastRow = 3;
    // The landscape test below counts the "№" too. The journal "Меню на день" has 7 headings plus
    // "№", which makes 8 and stays portrait. Products with all groups has 15 columns and turns
    // landscape.
    FitPage(sheet);
    // A wide list (the products with their flags) keeps a readable size across the page.
    if (headings.size() > 8)
        sheet.pageSetup().orientation = office::PageSetup::Orientation::Landscape;
    return book;
}

// The workbook is built only when the returned callback is called with a path, and it is rebuilt
// from the captured shape on every call.
TemplateFile ListTemplate(const QString& fileName, ListShape shape) {
    // The shape is captured by value, so the closure stays usable after the caller's temporary
    // ListShape is gone.
    return {fileName, [shape](const QString& path) { ListBook(shape).save(path); }};
}

// A list of dishes: the dish's name in a wide second column, the print's columns after it.
TemplateFile DishListTemplate(const QString& fileName, ListShape shape) {
    // The widths and height below override what Headings set. Column 2 is the dish because every
    // caller here passes numbered, which puts "№" in column 1.
    return {fileName, [shape](const QString& path) {
                office::Workbook book = ListBook(shape);
                book.sheet(0).setColumnWidth(2, 40);
                // Row 3 is raised to 30, giving the heading row room to wrap.
                book.sheet(0).setRowHeight(3, 30);
                book.save(path);
            }};
}

// The file is named "Справочник <name> (шаблон).xlsx", while the sheet title is the bare name.
TemplateFile Book(const QString& name, const QStringList& headings, bool numbered = true) {
    return ListTemplate(QStringLiteral("Справочник ") + name + QStringLiteral(" (шаблон).xlsx"),
                        {name, headings, numbered});
}

// Unlike Book, the journal prefix goes into the sheet title as well as the file name, and journal
// rows are always numbered.
TemplateFile Journal(const QString& name, const QStringList& headings) {
    return ListTemplate(QStringLiteral("Журнал документов ") + name +
                            QStringLiteral(" (шаблон).xlsx"),
                        {QStringLiteral("Журнал документов ") + name, headings, true});
}

// QString::split keeps empty parts by default, so adjacent bars or a trailing bar yield empty
// headings. "Прием пищи||Процент распределения, %|" gives four headings, two of them empty, which
// reserve columns for merging.
QStringList Split(const char* headings) {
    return QString::fromUtf8(headings).split(QLatin1Char('|'));
}

// The physiological norms: one vitamin column under the group heading, which the print widens
// to as many as there are card vitamins.
TemplateFile Norms() {
    // Six headings plus "№" put the vitamin column at 7. The group heading goes into row 2 of that
    // column, the only cell written in row 2.
    return {
        QStringLiteral("Справочник Физиологические нормы (шаблон).xlsx"), [](const QString& path) {
            office::Workbook book =
                ListBook({QStringLiteral("Физиологические нормы"),
                          Split("Тип довольствующихся|Белки, г|Жиры, г|Углеводы, г|Калорийность, "
                                "ккал|Витамин, мг"),
                          true});
            office::Sheet& sheet = book.sheet(0);
            sheet.setValue(2, 7, QStringLiteral("Витамины и минеральные вещества"));
            sheet.setBold(CellRange::cell(2, 7), true);
            sheet.setHAlign(CellRange::cell(2, 7), office::HAlign::Center);
            book.save(path);
        }};
}

// The distribution of nutrients and energy: each list column over two merged sheet columns.
TemplateFile Distribution() {
    // With "№" the columns are 1 №, 2 "Прием пищи", 3 empty, 4 the percentage and 5 empty. Each
    // empty heading got width 8 from Headings (0 × 0.9 + 2 is raised to 8).
    return {QStringLiteral("Справочник Распределение пищевых веществ и энергии (шаблон).xlsx"),
            [](const QString& path) {
                office::Workbook book =
                    ListBook({QStringLiteral("Распределение пищевых веществ и энергии"),
                              Split("Прием пищи||Процент распределения, %|"), true});
                office::Sheet& sheet = book.sheet(0);
                // Each named heading is merged with the empty column after it, so in row 3 the
                // pairs read as single headings.
                sheet.merge(CellRange::of(3, 2, 3, 3));
                sheet.merge(CellRange::of(3, 4, 3, 5));
                book.save(path);
            }};
}

// The frying-fat scheme: headings in rows 3 and 4, their numbers in row 5, rows from 6.
TemplateFile FatScheme() {
    // Not numbered, so the nine headings fill columns 1..9. That exceeds 8, so ListBook already
    // made the page landscape.
    return {QStringLiteral("Справочник Схема учета использования фритюрных жиров (шаблон).xlsx"),
            [](const QString& path) {
                office::Workbook book = ListBook(
                    {QStringLiteral("Журнал учета использования фритюрных жиров"),
                     Split("Дата и час начала использования фритюрного жира|Вид фритюрного "
                           "жира|Органолептическая оценка качества жира на начало жарки|Тип "
                           "жарочного оборудования|Вид продукции|Время окончания фритюрной "
                           "жарки|Органолептическая оценка качества жира по окончании "
                           "жарки|Переходящий остаток фритюрного жира, кг|Утилизированный "
                           "фритюрный жир, кг"),
                     false});
                office::Sheet& sheet = book.sheet(0);
                // The loop bound 9 must match the heading count. Each heading is merged down over
                // rows 3-4, and its computed width is replaced by a fixed 16.
                for (int c = 1; c <= 9; ++c) {
                    sheet.merge(CellRange::of(3, c, 4, c));
                    sheet.setColumnWidth(c, 16);
                }
                sheet.setRowHeight(3, 45);
                sheet.setRowHeight(4, 45);
                // The borders cover the merged headings and the numbers row 5, which Headings
                // alone would leave without borders.
                sheet.setTableBorders(CellRange::of(3, 1, 5, 9));
                sheet.setHAlign(CellRange::of(5, 1, 5, 9), office::HAlign::Center);
                book.save(path);
            }};
}

// The products by groups: the group column first in the print of every group; the two flag
// columns at the end are deleted by the print.
TemplateFile Products(bool allGroups) {
    const QString fileName =
        allGroups ? QStringLiteral("Справочник Продукты (шаблон) все.xlsx")
                  : QStringLiteral("Справочник Продукты (шаблон) по выбранной группе.xlsx");
    return {fileName, [allGroups](const QString& path) {
                // "№" is prepended here rather than through numbered, so that "Группа продуктов"
                // can precede it. ListBook is given numbered false so it adds no second "№", and
                // column 1 keeps the width Headings gave it.
                QStringList headings =
                    Split("Наименование|Ед.изм.|Шифр продукта|Белки, г|Жиры, г|Углеводы, "
                          "г|Калорийность, ккал|Срок хранения|Округлять до|% несъедобной "
                          "части|Плановая цена, руб.|Витаминизирован|Содержит лактозу");
                headings.prepend(QStringLiteral("№"));
                if (allGroups)
                    headings.prepend(QStringLiteral("Группа продуктов"));
                office::Workbook book = ListBook(
                    {allGroups ? QStringLiteral("Продукты") : QStringLiteral("Группа продуктов:"),
                     headings, false});
                // The name column is 3 when the group column leads and 2 otherwise. With 15 or 14
                // columns the page is landscape either way.
                book.sheet(0).setColumnWidth(allGroups ? 3 : 2, 30);
                book.save(path);
            }};
}

// allProducts chooses only the file name; the lambda captures nothing, so both files get the same
// contents.
TemplateFile Seasonal(bool allProducts) {
    const QString fileName =
        allProducts ? QStringLiteral("Справочник Сезонные проценты потерь (шаблон) все.xlsx")
                    : QStringLiteral("Справочник Сезонные проценты потерь (шаблон).xlsx");
    return {fileName, [](const QString& path) {
                // With "№" the columns are 1 №, 2 "Период", 3 empty and 4 the loss percentage.
                office::Workbook book =
                    ListBook({QStringLiteral("Сезонные проценты потерь"),
                              Split("Период||Процент потерь (брутто), %"), true});
                office::Sheet& sheet = book.sheet(0);
                // Row 4 carries the "с"/"по" sub-headings under the two period columns, which row
                // 3 merges into one.
                sheet.setValue(4, 2, QStringLiteral("с"));
                sheet.setValue(4, 3, QStringLiteral("по"));
                // "№" and the percentage are merged down over rows 3-4, so only the period heading
                // is split between the two rows.
                sheet.merge(CellRange::of(3, 1, 4, 1));
                sheet.merge(CellRange::of(3, 2, 3, 3));
                sheet.merge(CellRange::of(3, 4, 4, 4));
                sheet.setBold(CellRange::of(4, 1, 4, 4), true);
                sheet.setHAlign(CellRange::of(4, 1, 4, 4), office::HAlign::Center);
                sheet.setTableBorders(CellRange::of(3, 1, 4, 4));
                // Replaces the width Headings computed for the percentage heading.
                sheet.setColumnWidth(4, 22);
                book.save(path);
            }};
}

// The page of the technological cards: A4, the number, the product and two amounts.
office::Workbook CardPage() {
    // Sets only the column widths and the page; it writes no text, so the card template itself is
    // an empty sheet.
    office::Workbook book;
    office::Sheet& sheet = book.sheet(0);
    // widths[c] applies to column c + 1: the number, the product and two amounts.
    const double widths[] = {6, 48, 14, 14};
    for (int c = 0; c < 4; ++c)
        sheet.setColumnWidth(c + 1, widths[c]);
    FitPage(sheet);
    return book;
}

// The technological card: the print writes every card itself; the template gives the page and
// the columns' widths.
TemplateFile TechCard() {
    return {QStringLiteral("Технологическая карта (шаблон).xlsx"),
            [](const QString& path) { CardPage().save(path); }};
}

// The second form of the technological cards: the collection's title above the cards that the
// print writes one after another.
TemplateFile CardCollection() {
    return {QStringLiteral("Сборник технологических карт (шаблон).xlsx"), [](const QString& path) {
                office::Workbook book = CardPage();
                office::Sheet& sheet = book.sheet(0);
                // The title spans the four card columns that CardPage sized.
                const CellRange title = CellRange::of(1, 1, 1, 4);
                sheet.setValue(1, 1, QStringLiteral("Сборник технологических карт"));
                sheet.merge(title);
                sheet.setBold(title, true);
                sheet.setFontSize(title, 14);
                sheet.setHAlign(title, office::HAlign::Center);
                sheet.setRowHeight(1, 21);
                book.save(path);
            }};
}

// The calculation card: title, prices' date, and the product columns; the print adds a group
// of quantity, price and sum per weight.
TemplateFile CalcCard() {
    // "Продукт" and "Ед.изм." with "№" fill columns 1..3, each merged down over rows 3-4. Columns
    // 4..12 give nine 13-wide columns, room for three quantity, price and sum groups.
    return {QStringLiteral("Калькуляционная карточка (шаблон).xlsx"), [](const QString& path) {
                office::Workbook book = ListBook(
                    {QStringLiteral("Калькуляционная карточка"), Split("Продукт|Ед.изм."), true});
                office::Sheet& sheet = book.sheet(0);
                for (int c = 1; c <= 3; ++c)
                    sheet.merge(CellRange::of(3, c, 4, c));
                sheet.setColumnWidth(2, 34);
                for (int c = 4; c <= 12; ++c)
                    sheet.setColumnWidth(c, 13);
                sheet.setWrap(CellRange::of(3, 1, 4, 12), true);
                sheet.setBold(CellRange::of(3, 1, 4, 12), true);
                // Both heading rows repeat on every printed page, replacing ListBook's row 3 only.
                sheet.pageSetup().titleFirstRow = 3;
                sheet.pageSetup().titleLastRow = 4;
                book.save(path);
            }};
}

} // namespace

// The list holds only file names and callbacks; no workbook is made until a callback is called
// with a path. The report templates come first and the HACCP ones are appended after them.
std::vector<TemplateFile> ReportTemplates() {
    std::vector<TemplateFile> files = {
        Book(QStringLiteral("Категории блюд"), Split("Наименование")),
        Book(QStringLiteral("Виды кулинарной обработки"), Split("Наименование")),
        Book(QStringLiteral("Типы довольствующихся"),
             Split("Наименование|Краткое наименование|Код категории|Сотрудники|Тип меню|Стоит "
                   "на довольствии")),
        Book(QStringLiteral("Блюда"), Split("Номер|Номер рецептуры|Наименование|Сборник рецептур")),
        Book(QStringLiteral("Приемы пищи"), Split("Наименование|Время приема")),
        Book(QStringLiteral("Группы продуктов"), Split("Наименование")),
        Journal(QStringLiteral("Меню на день"),
                Split("Статус|Тип меню|Дата|Номер документа|Сумма, руб.|Сформировано "
                      "по|Комментарий")),
        Book(QStringLiteral("Витамины"),
             Split("Наименование|Краткое наименование|Участвует в расчетах")),
        Book(QStringLiteral("Содержание витаминов и минералов"), Split("Витамин|Содержание, мг")),
        Book(QStringLiteral("Замена"),
             Split("Продукт-заменитель|Вес заменителя, г|На вес продукта, г")),
        Book(QStringLiteral("Остатки на складе"), Split("Продукт|Ед.изм.|Остаток")),
        Journal(QStringLiteral("Расход"),
                Split("Статус|Дата и время|Номер|Сумма, руб.|Комментарий")),
        Journal(QStringLiteral("Приход"),
                Split("Статус|Дата и время|Номер|Сумма, руб.|Поставщик|№ накладной "
                      "поставщика|Комментарий")),
        Journal(QStringLiteral("Списание"),
                Split("Статус|Дата и время|Номер|Сумма, руб.|Комментарий")),
        Journal(QStringLiteral("Заказы"),
                Split("Поставлено|Статус|Дата|Номер|Сумма, руб.|Поставщик|Комментарий")),
        Book(QStringLiteral("Поставщики"),
             Split("Наименование|Контактное лицо|Телефон|Адрес|Директор|Примечание")),
        Book(QStringLiteral("Единицы измерения"),
             Split("Наименование|Коэффициент пересчета в граммы")),
        Book(QStringLiteral("Плановые дни"), Split("День")),
        Book(QStringLiteral("Типы меню"),
             Split("Наименование|Формировать меню|Сумма долей сут. потребности, %")),
        Book(QStringLiteral("Пользователи"), Split("Пользователь|Роль|Примечание")),
        Book(QStringLiteral("Склады"), Split("Наименование")),
        Norms(),
        Book(QStringLiteral("Валюты"), Split("Наименование|Краткое наименование|Статус"), false),
        Book(QStringLiteral("Сборники рецептур"), Split("Наименование|Краткое наименование")),
        Book(QStringLiteral("Фиксированная плановая стоимость"), Split("Дата|Стоимость, руб.")),
        Book(QStringLiteral("Суммарный объем блюд по приемам пищи"),
             Split("Прием пищи|Объем блюд, г"), false),
        Distribution(),
        Book(QStringLiteral("Виды фритюрных жиров"), Split("Наименование")),
        Book(QStringLiteral("Типы жарочного оборудования"), Split("Наименование")),
        Book(QStringLiteral("Помещения"), Split("Наименование")),
        Book(QStringLiteral("Оборудование"), Split("Наименование|Марка")),
        FatScheme(),
        Products(true),
        Products(false),
        Seasonal(true),
        Seasonal(false),
        ListTemplate(QStringLiteral("Перечень технологического оборудования (шаблон).xlsx"),
                     {QStringLiteral("Перечень технологического оборудования"),
                      Split("Помещение|Оборудование|Марка|Примечание"), true}),
        ListTemplate(QStringLiteral("Остатки на складе на дату (шаблон).xlsx"),
                     {QStringLiteral("Остатки продуктов на складе"),
                      Split("Продукт|Ед.изм.|Остаток|Сумма, руб."), true}),
        ListTemplate(QStringLiteral("Журнал учета движения товаров (шаблон).xlsx"),
                     {QStringLiteral("Журнал учета движения товаров на складе"),
                      Split("Дата|Документ|Приход|Расход|Списание|Остаток"), false}),
        ListTemplate(QStringLiteral("Нормы питания (шаблон).xlsx"),
                     {QStringLiteral("Нормы питания"),
                      Split("Группа продуктов|Продукт|Норма в день на 1 человека, г"), true}),
        ListTemplate(QStringLiteral("Журнал витаминизации (шаблон).xlsx"),
                     {QStringLiteral("Журнал проведения витаминизации третьих и сладких блюд"),
                      Split("Дата|Витамин|Блюдо|Количество питающихся|Количество витамина на "
                            "одного, г|Общее количество, г|Время внесения|Время приема|Примечание"),
                      true}),
        TechCard(),
        CardCollection(),
        DishListTemplate(QStringLiteral("План-меню (шаблон).xlsx"),
                         {QStringLiteral("План-меню"), Split("Блюдо"), true}),
        DishListTemplate(QStringLiteral("Меню на день (шаблон).xlsx"),
                         {QStringLiteral("Меню"), Split("Блюдо"), true}),
        CalcCard(),
        DishListTemplate(QStringLiteral("Химический состав блюд (шаблон).xlsx"),
                         {QStringLiteral("Химический состав блюд на 100 г"),
                          Split("Блюдо|Белки, г|Жиры, г|Углеводы, г|Калорийность, ккал"), true}),
    };
    // The vector returned by HaccpTemplates lives for the whole loop, so each of its entries is
    // moved into files rather than copied.
    for (TemplateFile& file : HaccpTemplates())
        files.push_back(std::move(file));
    return files;
}

} // namespace templates
