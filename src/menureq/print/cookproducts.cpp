// The product rows of the cook's copy, their quantities in the dish columns, the totals per
// type of eater and in all, and the finished table moved onto "Лист2" under its title.
#include "cookparts.h"
#include "printpages.h"

#include "core/excelborders.h"
#include "settings/appsettings.h"
#include "vb/vb.h"

#include <map>

namespace menureq::cook {

namespace {

using office::CellRange;
using office::HAlign;

constexpr int kFirstColumn = 10;
constexpr int kFirstProductRow = 28;
// Column Z, the last the signature block takes.
constexpr int kSignatureLastColumn = 26;

// The heads of the total columns per type of eater and in all; answers the last column.
int WriteTypeHeads(office::Sheet& s, const std::vector<EaterTypeRow>& types, int code) {
    const int n = static_cast<int>(types.size());
    int c = code + 1;
    for (const EaterTypeRow& type : types) {
        const int top = n == 1 ? 15 : 16;
        MergeCells(s, top, c, 22, c);
        s.setNumberFormat(CellRange::cell(top, c), QStringLiteral("@"));
        s.setValue(top, c, type.shortName);
        CellFont(s, top, c);
        // Upward, as over the dishes' columns: the column is as narrow as its figures.
        s.setRotation(CellRange::cell(top, c), 90);
        s.setHAlign(CellRange::cell(top, c), HAlign::Center);
        NumberAfterLeft(s, 23, c);
        ++c;
    }
    if (n > 1) {
        MergeCells(s, 15, code + 1, 15, code + n + 1);
        MergeCells(s, 16, c, 22, c);
        s.setHAlign(CellRange::cell(16, c), HAlign::Center);
        s.setRotation(CellRange::cell(16, c), 90);
        CellFont(s, 16, c);
        s.setValue(16, c, QStringLiteral("Всего"));
        NumberAfterLeft(s, 23, c);
    } else {
        --c;
    }
    core::SetExcelBorders(s, CellRange::of(15, code, 23, c), false);
    core::SetExcelBorders(s, CellRange::of(24, code, 25, c), false);
    return c;
}

void WriteProductRows(office::Sheet& s, const std::vector<ProductRow>& products, int code, int last,
                      bool onePortion) {
    for (std::size_t j = 0; j < products.size(); ++j) {
        const int r = kFirstProductRow + 2 * static_cast<int>(j);
        const ProductRow& p = products[j];
        MergeCells(s, r, 2, r + 1, 7);
        CellFont(s, r, 2);
        s.setHAlign(CellRange::cell(r, 2), HAlign::Left);
        s.setValue(r, 2, p.name);
        MergeCells(s, r, 8, r + 1, 9);
        s.setHAlign(CellRange::cell(r, 8), HAlign::Center);
        CellFont(s, r, 8);
        s.setValue(r, 8, p.unit);
        MergeCells(s, r, code, r + 1, code);
        CellFont(s, r, code);
        s.setHAlign(CellRange::cell(r, code), HAlign::Center);
        s.setValue(r, code, p.code);
        if (!onePortion)
            for (int col = kFirstColumn; col <= last; ++col)
                MergeCells(s, r, col, r + 1, col);
    }
    if (products.empty())
        return;
    const int lastRow = kFirstProductRow + 2 * static_cast<int>(products.size()) - 1;
    core::SetExcelBorders(s, CellRange::of(kFirstProductRow, 2, lastRow, 9), false);
    if (code > kFirstColumn)
        core::SetExcelBorders(s, CellRange::of(kFirstProductRow, kFirstColumn, lastRow, code - 1),
                              false);
    core::SetExcelBorders(s, CellRange::of(kFirstProductRow, code, lastRow, code), false);
    core::SetExcelBorders(s, CellRange::of(kFirstProductRow, code + 1, lastRow, last), false);
}

// Every posted line lands in the one type column of its dish; lines meeting there add up.
void WriteQuantities(PrintContext& c, office::Sheet& s, const std::vector<DishColumn>& columns,
                     const std::map<std::int64_t, int>& rowOf, bool onePortion) {
    std::vector<DishSlot> dishSlots;
    std::vector<int> slotColumn;
    for (int i = 0; i < static_cast<int>(columns.size()); ++i) {
        const DishColumn& d = columns[i];
        if (d.subtotal)
            continue;
        dishSlots.push_back(d.slot());
        slotColumn.push_back(kFirstColumn + i);
    }
    const auto lines = LoadPostedLines(c.db, c.args.requirementId);
    const auto assigned = AssignLinesToSlots(dishSlots, lines, c.args.menuTypeGrouping != 1);
    const CellSums sums = SumLinesIntoCells(
        lines, assigned, c.args.brutto,
        [&](const PostedLine& line, int slot) -> std::optional<std::pair<int, int>> {
            const auto row = rowOf.find(line.product);
            if (row == rowOf.end())
                return std::nullopt;
            return std::pair{row->second, slotColumn[slot]};
        });
    WritePairQuantities(s, sums, onePortion, QStringLiteral("Schrif2"), 11.0);
    // Subtotals: numbers, the sums of the dish's type columns.
    int dishStart = kFirstColumn;
    for (int i = 0; i < static_cast<int>(columns.size()); ++i) {
        const int x = kFirstColumn + i;
        if (!columns[i].subtotal)
            continue;
        for (const auto& [product, r] : rowOf) {
            (void)product;
            double s1 = 0, s2 = 0;
            for (int y = dishStart; y < x; ++y)
                if (!isEmpty(s.value(r, y))) {
                    s1 += s.number(r, y);
                    s2 += s.number(r + 1, y);
                }
            if (s1 == 0 && s2 == 0)
                continue;
            CellFont(s, r, x);
            AlignRight(s, r, x);
            s.setValue(r, x, s1);
            if (onePortion) {
                s.setValue(r + 1, x, s2);
                AlignRight(s, r + 1, x);
                s.setBold(CellRange::cell(r + 1, x), true);
                CellFont(s, r + 1, x, QStringLiteral("Schrif2"), 11.0);
            }
        }
        dishStart = x + 1;
    }
}

void WriteTotals(PrintContext& c, office::Sheet& s, const std::vector<DishColumn>& columns,
                 const std::vector<EaterTypeRow>& types, int code, int lastRow, bool onePortion) {
    const int n = static_cast<int>(types.size());
    const int step = onePortion ? 1 : 2;
    const auto font = [&](int r, int col) {
        if (r % 2 == 1)
            CellFont(s, r, col, QStringLiteral("Schrif2"), 11.0);
        else
            CellFont(s, r, col);
    };
    for (int k = 0; k < n; ++k) {
        const int t = code + 1 + k;
        for (int r = kFirstProductRow; r <= lastRow; r += step) {
            QString terms;
            for (int i = 0; i < static_cast<int>(columns.size()); ++i)
                if (!columns[i].subtotal && columns[i].type == types[k].id)
                    terms += QStringLiteral("R%1C%2 +").arg(r).arg(kFirstColumn + i);
            terms.chop(1);
            if (onePortion)
                font(r, t);
            else
                CellFont(s, r, t);
            if (!terms.isEmpty())
                s.setFormulaLocal(r, t, QLatin1Char('=') + terms.trimmed());
            AlignRight(s, r, t);
        }
    }
    c.progress(95);
    if (n < 2)
        return;
    const int total = code + n + 1;
    for (int r = kFirstProductRow; r <= lastRow; r += step) {
        QString terms;
        for (int t = code + 1; t <= code + n; ++t)
            terms += QStringLiteral("R%1C%2+").arg(r).arg(t);
        terms.chop(1);
        font(r, total);
        s.setFormulaLocal(r, total, QStringLiteral("=СУММ(%1)").arg(terms));
        AlignRight(s, r, total);
    }
}

} // namespace

void WriteProductsAndFinish(PrintContext& c, office::Workbook& book,
                            const std::vector<DishColumn>& columns, int code) {
    office::Sheet& s = *book.findSheet(QStringLiteral("Лист1"));
    const auto types = DayMenuEaterTypes(c.db, c.args.dayMenuId);
    const int n = static_cast<int>(types.size());
    const int last = WriteTypeHeads(s, types, code);
    const bool byCode =
        vb::Val(settings::GetSetting(settings::SectionUser, QStringLiteral("SortShif"))) == 1;
    const auto products = RequirementProducts(c.db, c.args.requirementId, byCode);
    const bool onePortion = UserOption(QStringLiteral("ChOdin"), 1) != 0;
    WriteProductRows(s, products, code, last, onePortion);
    const int lastRow = kFirstProductRow + 2 * static_cast<int>(products.size()) - 1;
    std::map<std::int64_t, int> rowOf;
    for (std::size_t j = 0; j < products.size(); ++j)
        rowOf[products[j].id] = kFirstProductRow + 2 * static_cast<int>(j);

    c.progress(80);
    WriteQuantities(c, s, columns, rowOf, onePortion);
    WriteTotals(c, s, columns, types, code, lastRow, onePortion);
    s.autoFitColumns(code, code);
    s.deleteRows(26, 2);
    const int end = lastRow - 2; // the last product row once the key rows are gone

    c.progress(100);
    office::Sheet* result = book.findSheet(QStringLiteral("Лист2"));
    if (!result)
        result = &book.addSheet(QStringLiteral("Лист2"));
    const int bottom = std::max(end, 25);
    s.copyRange(CellRange::of(23, kFirstColumn, bottom, code + n + 1), *result, 23, kFirstColumn);
    // The code and total columns fit their values; the products' columns keep the template's
    // widths, which the notes over the table would otherwise stretch.
    result->autoFitColumns(code, code + n);
    s.copyRange(CellRange::of(23, 1, bottom, 9), *result, 23, 1);
    s.copyRows(15, 22, *result, 15);
    for (int col = kFirstColumn; col < code; ++col)
        result->setColumnWidth(col, 5.5);
    result->deleteRows(1, 10);

    const auto nom = c.db.scalar(QStringLiteral("SELECT nom AS nom FROM day_menu WHERE id=?"),
                                 {db::Value(c.args.dayMenuId)});
    MergeCells(*result, 2, 3, 3, code);
    result->setValue(2, 3,
                     QStringLiteral("МЕНЮ-ТРЕБОВАНИЕ №%1 на %2")
                         .arg(nom.toString(), c.day.toString(QStringLiteral("dd.MM.yyyy"))));
    result->setHAlign(CellRange::cell(2, 3), HAlign::Center);
    result->setBold(CellRange::cell(2, 3), true);
    WriteSignatureBlock(*result, end - 6);
    // The columns past a narrow table that only the signature block takes are as narrow as
    // the dishes' columns, so that the block stands whole on the first page across.
    for (int col = code + n + 2; col <= kSignatureLastColumn; ++col)
        result->setColumnWidth(col, 5.5);
    book.removeSheet(book.indexOf(QStringLiteral("Лист1")));
    book.setActiveSheet(0);

    // Rows 1 to 10 are gone: the products begin in row 16, two rows each. Pages down break
    // between products, pages across between dishes (their totals with them), rather between
    // meals, and before the codes and totals of the products.
    FormPages form;
    form.headerLastRow = 4;
    constexpr int kMovedUp = 10;
    const int firstProduct = kFirstProductRow - 2 - kMovedUp;
    for (std::size_t j = 1; j < products.size(); ++j)
        form.rowBreaks.insert(firstProduct + 2 * static_cast<int>(j));
    form.tailFirstRow = products.empty() ? 0 : end - kMovedUp + 1;
    form.signatureFirstRow = end - 6;
    for (int i = 1; i < static_cast<int>(columns.size()); ++i) {
        const DishColumn& d = columns[i];
        const DishColumn& before = columns[i - 1];
        if (d.group != before.group)
            form.preferredColumnBreaks.insert(kFirstColumn + i);
        if (before.subtotal || (!d.subtotal && (d.card != before.card || d.group != before.group)))
            form.columnBreaks.insert(kFirstColumn + i);
    }
    form.columnBreaks.insert(code);
    form.preferredColumnBreaks.insert(code);
    LayOutFormPages(book.sheet(0), form);
}

} // namespace menureq::cook
