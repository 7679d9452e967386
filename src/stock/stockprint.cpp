#include "stockprint.h"

#include "documentkinds.h"
#include "documentlines.h"

#include "core/dbhelpers.h"
#include "core/excelborders.h"
#include "core/fileutils.h"
#include "core/globals.h"
#include "core/printfinish.h"
#include "core/printregistry.h"
#include "core/rounding.h"
#include "core/settingsrow.h"
#include "core/statustext.h"
#include "office/workbook.h"
#include "prompt/prompt.h"
#include "vb/vb.h"

#include <QFileInfo>

#include <algorithm>
#include <optional>

namespace stock {

namespace {

QString KindWord(int documentKind) {
    switch (documentKind) {
    case kind::Receipt:
        return QStringLiteral("Приход");
    case kind::Expense:
        return QStringLiteral("Расход");
    case kind::WriteOff:
        return QStringLiteral("Списание");
    case kind::Order:
        return QStringLiteral("Заказ");
    default:
        return {};
    }
}

// The row above the first line.
int TableEnd(int documentKind) {
    switch (documentKind) {
    case kind::WriteOff:
        return 41;
    case kind::Order:
        return 29;
    default:
        return 34;
    }
}

// "Смирнова Е.В.": the surname with the initials there are.
QString DirectorName(const db::Row& inf) {
    const QString surname = inf.at(1).toString().trimmed();
    if (inf.at(1).isNull() || surname.isEmpty())
        return {};
    QString name = surname;
    const QString first = inf.at(2).toString().trimmed();
    if (!inf.at(2).isNull() && !first.isEmpty()) {
        name += QStringLiteral(" ") + first.left(1).toUpper() + QStringLiteral(".");
        const QString middle = inf.at(3).toString().trimmed();
        if (!inf.at(3).isNull() && !middle.isEmpty())
            name += middle.left(1).toUpper() + QStringLiteral(".");
    }
    return name;
}

// Quantities are rounded by the product's rule; a product not found takes 3 decimals.
int QuantityDigits(db::Database& database, const QString& sql, const db::Value& key) {
    const auto row = database.queryFirst(sql, {key});
    if (!row || row->at(0).isNull())
        return 3;
    const int digits = row->at(0).toInt() - 1;
    return digits < 0 ? 3 : digits;
}

double NumberOf(const QString& text) {
    return vb::Val(QString(text).replace(QLatin1Char(','), QLatin1Char('.')));
}

struct PrintedLine {
    QString name;
    QString unit;
    QString price;                     // as the lines list shows it
    std::optional<double> priceNumber; // the batch's price, written as a number
    QString reason;
    double quantity = 0;
    double sum = 0;
};

std::vector<PrintedLine> ListedLines(db::Database& database, int documentKind,
                                     std::int64_t documentId) {
    LinesRequest request;
    request.kind = documentKind;
    request.documentId = documentId;
    request.roundDigits = core::globals().RoundDigits;
    const LineRows rows =
        DocumentLines(database, request, LineColumns(documentKind, MainCurrency(database)));
    const int sumColumn = documentKind == kind::Receipt ? 10 : 5;
    std::vector<PrintedLine> lines;
    for (const QStringList& row : rows) {
        // Rows next to each other of one product, unit and price make one line.
        if (lines.empty() || lines.back().name != row.value(1) ||
            lines.back().unit != row.value(3) || lines.back().price != row.value(4)) {
            lines.push_back({row.value(1), row.value(3), row.value(4), {}, {}, 0, 0});
            // The price the list shows is written as the number it reads, like the quantity and
            // the sum beside it, so that the sheet shows all three in one way.
            bool numeric = false;
            const double price = row.value(4)
                                     .trimmed()
                                     .replace(QLatin1Char(','), QLatin1Char('.'))
                                     .toDouble(&numeric);
            if (numeric)
                lines.back().priceNumber = price;
        }
        const int digits =
            QuantityDigits(database, QStringLiteral("SELECT rule_okr FROM products WHERE pname=?"),
                           db::Value(row.value(1)));
        lines.back().quantity += core::RoundValue(NumberOf(row.value(2)), digits);
        lines.back().sum += NumberOf(row.value(sumColumn));
    }
    return lines;
}

std::vector<PrintedLine> WriteOffLines(db::Database& database, std::int64_t documentId) {
    std::vector<PrintedLine> lines;
    const int money = core::globals().RoundDigits;
    database.forEachRow(
        QStringLiteral("SELECT p.id AS id, p.pname AS pname, e.ename AS ename, sum(sp.quantity) "
                       "AS q, sp.why AS why, s.cost AS cost, s.cost*sum(sp.quantity) AS summ FROM "
                       "spisanie_point AS sp JOIN storage AS s ON s.id=sp.id_storage JOIN products "
                       "AS p ON p.id=s.id_product LEFT JOIN ed_izmer AS e ON e.id=s.id_ed_izmer "
                       "WHERE sp.id_spisanie=? GROUP BY e.ename, s.cost, p.pname, sp.why, p.id "
                       "ORDER BY p.pname, sp.why"),
        {db::Value(documentId)}, [&](const db::Row& row) {
            const int digits = QuantityDigits(
                database, QStringLiteral("SELECT rule_okr FROM products WHERE id=?"), row.at(0));
            lines.push_back({row.at(1).toString(), row.at(2).toString(),
                             ListNumber(row.at(5).toDouble()), row.at(5).toDouble(),
                             row.at(4).toString(), core::RoundValue(row.at(3).toDouble(), digits),
                             vb::Round(row.at(6).toDouble(), money)});
        });
    return lines;
}

void MergeLineRow(office::Sheet& sheet, int row, bool writeOff) {
    std::vector<std::pair<int, int>> ranges{{2, 13},  {14, 15}, {16, 18}, {19, 22},
                                            {23, 25}, {26, 29}, {30, 33}};
    if (writeOff)
        ranges.push_back({34, 41});
    else
        ranges.insert(ranges.end(), {{34, 37}, {38, 41}});
    ranges.insert(ranges.end(), {{42, 45}, {46, 49}});
    for (const auto& [from, to] : ranges)
        sheet.merge(office::CellRange::of(row, from, row, to));
}

void FillLine(office::Sheet& sheet, int row, const PrintedLine& line, bool writeOff) {
    using office::CellRange;
    // An inserted row takes the format of the row above it, the first one the bold heading's.
    sheet.setBold(CellRange::of(row, 2, row, 49), false);
    sheet.setValue(row, 2, line.name);
    sheet.setHAlign(CellRange::cell(row, 2), office::HAlign::Left);
    sheet.setVAlign(CellRange::cell(row, 2), office::VAlign::Center);
    const int lengthRows = static_cast<int>(vb::Round(line.name.size() / 25.0));
    sheet.setRowHeight(row, 12.0 * (lengthRows == 0 ? 1 : lengthRows));
    sheet.setValue(row, 19, line.unit);
    if (line.priceNumber)
        sheet.setValue(row, 42, *line.priceNumber);
    else
        sheet.setValue(row, 42, line.price);
    sheet.setValue(row, 46, line.sum);
    if (writeOff) {
        sheet.setNumberFormat(CellRange::cell(row, 30), QStringLiteral("@"));
        sheet.setValue(row, 30, line.quantity);
        sheet.setValue(row, 34, line.reason);
    } else {
        sheet.setValue(row, 34, line.quantity);
        for (int c : {34, 19, 42, 46})
            sheet.setWrap(CellRange::cell(row, c), true);
    }
}

void WriteHeader(db::Database& database, office::Sheet& sheet, int documentKind,
                 std::int64_t documentId) {
    const KindTables t = TablesOf(documentKind);
    const auto inf =
        database.queryFirst(QStringLiteral("SELECT Naim, FamDir, ImDir, OtchDir FROM inf LIMIT 1"));
    const auto head = database.queryFirst(
        QStringLiteral("SELECT d.[№docum], d.%1, s.sname FROM %2 AS d LEFT JOIN supplier AS s ON "
                       "s.id=%3 WHERE d.id=?")
            .arg(t.dateField, t.header,
                 documentKind == kind::Receipt || documentKind == kind::Order
                     ? QStringLiteral("d.id_supplier")
                     : QStringLiteral("0")),
        {db::Value(documentId)});
    const bool order = documentKind == kind::Order;
    if (inf)
        sheet.setValue(order ? 5 : 10, 2,
                       inf->at(0).toString().replace(QStringLiteral("\r\n"), QStringLiteral(" ")));
    if (inf && (documentKind == kind::Receipt || documentKind == kind::WriteOff))
        sheet.setValue(3, 30, DirectorName(*inf));
    if (!head)
        return;
    const int numberRow = order ? 13 : 18;
    sheet.setValue(numberRow, 21, head->at(0).toString());
    sheet.setValue(numberRow, 31, head->at(1).toDate().toString(QStringLiteral("dd.MM.yyyy")));
    if (documentKind == kind::Receipt)
        sheet.setValue(20, 9, head->at(2).toString());
    if (order)
        sheet.setValue(15, 2, sheet.text(15, 2) + head->at(2).toString());
}

} // namespace

QString StockTemplateName(int documentKind) {
    return QStringLiteral("Документ ") + KindWord(documentKind) + QStringLiteral(".xlsx");
}

bool PrintStockDocument(int documentKind, std::int64_t documentId) {
    db::Database* database = core::CurrentDatabase();
    if (!database)
        return false;
    const bool writeOff = documentKind == kind::WriteOff;
    const std::vector<PrintedLine> lines = writeOff
                                               ? WriteOffLines(*database, documentId)
                                               : ListedLines(*database, documentKind, documentId);
    if (lines.empty()) {
        prompt::warning(QStringLiteral("Печать невозможна, так как не заполнен документ. Сначала "
                                       "заполните документ информацией, а потом повторите "
                                       "оперцию."));
        return false;
    }
    const QString name = StockTemplateName(documentKind);
    const QString templatePath = core::TemplatePath(name);
    const bool hasTemplate = QFileInfo::exists(templatePath);
    if (!hasTemplate &&
        prompt::question(QStringLiteral("Шаблон документа не найден! Он должен находиться в "
                                        "файле \"") +
                             name +
                             QStringLiteral("\" в папке \"Шаблоны\". Выполнить печать без "
                                            "шаблона?"),
                         prompt::Buttons::YesNo, prompt::Answer::No,
                         prompt::Icon::Warning) != prompt::Answer::Yes)
        return false;
    office::Workbook book =
        hasTemplate ? core::OpenTemplateWorkbook(templatePath) : office::Workbook();
    if (book.sheetCount() == 0)
        book.addSheet(QStringLiteral("Лист1"));
    office::Sheet& sheet = book.sheet(0);
    WriteHeader(*database, sheet, documentKind, documentId);
    const int s = TableEnd(documentKind);
    int n = 0;
    double totalSum = 0, totalQuantity = 0;
    for (const PrintedLine& line : lines) {
        ++n;
        sheet.insertRows(s + n, 1);
        MergeLineRow(sheet, s + n, writeOff);
        FillLine(sheet, s + n, line, writeOff);
        totalSum += line.sum;
        totalQuantity += line.quantity;
    }
    core::SetExcelBorders(sheet, office::CellRange::of(s + 1, 2, s + n, 49), false);
    for (int row : {s + n + 1, s + n + 2}) {
        sheet.setValue(row, 46, totalSum);
        sheet.setValue(row, 34, totalQuantity);
    }
    const QString words = core::AmountInWords(totalSum, true);
    if (writeOff) {
        sheet.setValue(s + n + 5, 18,
                       ListNumber(totalSum) + QStringLiteral(" ") + MainCurrency(*database));
        sheet.setValue(s + n + 5, 29, words);
    } else {
        sheet.setValue(s + n + 9, 7, words);
    }
    const auto head = database->queryFirst(
        QStringLiteral("SELECT [№docum], %1 FROM %2 WHERE id=?")
            .arg(TablesOf(documentKind).dateField, TablesOf(documentKind).header),
        {db::Value(documentId)});
    const QString stem = core::SafeFileName(
        QStringLiteral("Документ ") + KindWord(documentKind) + QStringLiteral(" № ") +
        (head ? head->at(0).toString().replace(QLatin1Char('/'), QLatin1Char(' ')) : QString()) +
        QStringLiteral(" от ") +
        (head ? head->at(1).toDate().toString(QStringLiteral("dd.MM.yyyy")) : QString()));
    const core::PrintedDocument printed = core::SaveAndShowWorkbook(book, stem);
    if (!printed.saved) {
        prompt::information(
            QStringLiteral("Печатная форма документа выполнена, но не сохранена в файле."));
        core::ShowStatusText(
            QStringLiteral("Печатная форма документа выполнена, но не сохранена."));
        return true;
    }
    prompt::information(
        QStringLiteral("Печатная форма документа выполнена и сохранена в файле \"") +
        printed.fileName + QStringLiteral("\"."));
    core::ShowStatusText(QStringLiteral("Печатная форма документа выполнена."));
    return true;
}

bool PrintDayMenuPlain(std::int64_t dayMenuId) {
    db::Database* database = core::CurrentDatabase();
    if (!database)
        return false;
    const auto head = database->queryFirst(
        QStringLiteral("SELECT nom, ddate, comment, filtr FROM day_menu WHERE id=?"),
        {db::Value(dayMenuId)});
    if (!head)
        return false;
    const core::SettingsRow settings = core::SettingsRow::read(*database);
    const QStringList bases = CostBases(settings.VestSkl);
    const int basis = std::clamp(head->at(3).toInt(), 0, static_cast<int>(bases.size()) - 1);
    LinesRequest request;
    request.kind = kind::DayMenu;
    request.documentId = dayMenuId;
    request.menuTypeStatus = DayMenuTypeStatus(*database, dayMenuId);
    request.costBasis = basis;
    request.costDate = head->at(1).toDate();
    request.roundDigits = core::globals().RoundDigits;
    const auto columns = LineColumns(kind::DayMenu, MainCurrency(*database), request.menuTypeStatus,
                                     bases.value(basis));
    const LineRows rows = DocumentLines(*database, request, columns);
    const QString date = head->at(1).toDate().toString(QStringLiteral("dd.MM.yyyy"));
    office::Workbook book;
    office::Sheet& sheet =
        book.sheetCount() > 0 ? book.sheet(0) : book.addSheet(QStringLiteral("Лист1"));
    sheet.setValue(1, 1,
                   QStringLiteral("Меню на день № ") + head->at(0).toString() +
                       QStringLiteral(" от ") + date);
    sheet.setBold(office::CellRange::cell(1, 1), true);
    sheet.setValue(2, 1, head->at(2).toString());
    // The columns the user reads: all but the row's own text and the ids at the end.
    const int shown = static_cast<int>(columns.size()) - 2;
    // Narrow columns under wrapped heads, on a landscape page fitted to its width: the table
    // reads on one page across. Should it run across all the same, the type, the count, the
    // meal and the dish name its rows on every page.
    for (int c = 1; c < shown; ++c) {
        sheet.setValue(4, c, columns[static_cast<std::size_t>(c)].caption);
        sheet.setColumnWidth(c, c == 4 ? 30 : c == 1 ? 12 : 7);
    }
    office::PageSetup& page = sheet.pageSetup();
    page.paperSize = 9;
    page.orientation = office::PageSetup::Orientation::Landscape;
    page.fitToPage = true;
    page.fitToWidth = 1;
    page.fitToHeight = 0;
    page.titleFirstCol = 1;
    page.titleLastCol = std::min(4, shown - 1);
    sheet.setBold(office::CellRange::of(4, 1, 4, shown - 1), true);
    sheet.setWrap(office::CellRange::of(4, 1, 4, shown - 1), true);
    int row = 5;
    for (const QStringList& cells : rows) {
        for (int c = 1; c < shown; ++c)
            sheet.setValue(row, c, cells.value(c));
        ++row;
    }
    core::SetExcelBorders(sheet, office::CellRange::of(4, 1, std::max(4, row - 1), shown - 1),
                          false);
    const core::PrintedDocument printed = core::SaveAndShowWorkbook(
        book, core::SafeFileName(QStringLiteral("Меню на день № ") + head->at(0).toString() +
                                 QStringLiteral(" от ") + date));
    if (!printed.saved)
        prompt::information(
            QStringLiteral("Печатная форма документа выполнена, но не сохранена в файле."));
    return true;
}

void RegisterStockPrint() {
    core::RegisterPrint(DayMenuPlainPrint, [](const core::PrintArgs& args) {
        PrintDayMenuPlain(args.value(QStringLiteral("DayMenuId")).toLongLong());
    });
    core::RegisterPrint(core::prints::StockDocument, [](const core::PrintArgs& args) {
        PrintStockDocument(args.value(QStringLiteral("WindowMode")).toInt(),
                           args.value(QStringLiteral("DocumentId")).toLongLong());
    });
}

} // namespace stock
