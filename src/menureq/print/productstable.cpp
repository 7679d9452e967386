// The table of the products print: a row per dish and type of eater, a pair of columns per
// product, the quantity of every line in the one cell of its row, the totals per type.
#include "printpages.h"
#include "productsparts.h"

#include "core/excelborders.h"
#include "core/statustext.h"

#include <map>

namespace menureq::products {

namespace {

using office::CellRange;
using office::HAlign;

// Dish rows start here, under the captions in rows 15 to 17: the dish at index k sits in row 18 +
// k, and a slot number maps to a row the same way.
constexpr int kFirstRow = 18;
// Product p takes the pair of columns 9 + 2p and 10 + 2p; the dish columns 1 to 8 stand to their
// left.
constexpr int kFirstProductColumn = 9;

void Font(office::Sheet& s, int row, int col) {
    ApplyFont(s, CellRange::cell(row, col));
}
void Font2(office::Sheet& s, int row, int col) {
    ApplyUserFont(s, CellRange::cell(row, col), QStringLiteral("Schrif2"), 8.0);
}

void Caption(office::Sheet& s, int row, int col, const QString& text) {
    Font(s, row, col);
    s.setBold(CellRange::cell(row, col), true);
    s.setHAlign(CellRange::cell(row, col), HAlign::Center);
    s.setValue(row, col, text);
}

// A head of the dishes' columns: upward in the narrow ones, wrapped in all.
void ColumnCaption(office::Sheet& s, int col, const QString& text, bool upward) {
    Caption(s, 17, col, text);
    s.setWrap(CellRange::cell(17, col), true);
    s.setVAlign(CellRange::cell(17, col), office::VAlign::Center);
    if (upward)
        s.setRotation(CellRange::cell(17, col), 90);
}

// Merges a run of rows in a column and writes its rotated name.
void RunCell(office::Sheet& s, int col, int first, int last, const QString& text, bool bold,
             bool asText, bool centred) {
    MergeCells(s, first, col, last, col);
    const auto cell = CellRange::cell(first, col);
    Font(s, first, col);
    s.setRotation(cell, 90);
    if (bold)
        s.setBold(cell, true);
    // The text format keeps the spreadsheet from reading the type's name as a number.
    if (asText)
        s.setNumberFormat(cell, QStringLiteral("@"));
    if (centred)
        s.setHAlign(cell, HAlign::Center);
    s.setValue(first, col, text);
}

// Writes each dish row: column 1 the card id, 2 the type id, 3 the meal's id and 4 its name in
// runs merged down, 5 the outer name and 6 the inner one, 7 the portions, 8 the output. WriteTable
// clears column 1 and deletes column 2 later.
void WriteDishRows(PrintContext& c, office::Sheet& s, const std::vector<DishRow>& rows,
                   bool byDishes) {
    const int n = static_cast<int>(rows.size());
    const bool byMeal = c.args.menuTypeGrouping != 1;
    const auto groupKey = [byDishes](const DishRow& r) { return byDishes ? r.card : r.type; };
    // Closes the inner group's run in column 5: by dishes, the dish name in bold; by types, the
    // type name kept as text.
    const auto closeGroup = [&](int first, int last, bool centred) {
        const DishRow& r = rows[first - kFirstRow];
        if (byDishes)
            RunCell(s, 5, first, last, r.dishName, true, false, centred);
        else
            RunCell(s, 5, first, last, r.typeName, false, true, centred);
    };
    // A run is closed when a row starts a new one, and the runs still open are closed after the
    // loop, centred there unlike the others.
    int mealStart = kFirstRow;
    int groupStart = kFirstRow;
    for (int k = 0; k < n; ++k) {
        const DishRow& row = rows[k];
        const int r = kFirstRow + k;
        // A new meal closes both the meal run and the inner run; a new key within the meal closes
        // only the inner run. By dishes, with meals 1, 1, 2 and cards a, b, b: row 19 closes dish
        // row 18, row 20 closes meal rows 18–19 and dish row 19, and the loop's end closes row 20.
        if (k > 0 && row.group != rows[k - 1].group) {
            const DishRow& closed = rows[mealStart - kFirstRow];
            MergeCells(s, mealStart, 3, r - 1, 3);
            RunCell(s, 4, mealStart, r - 1, closed.groupName, false, false, false);
            s.setValue(mealStart, 3, static_cast<double>(closed.group));
            closeGroup(groupStart, r - 1, false);
            mealStart = groupStart = r;
        } else if (k > 0 && groupKey(row) != groupKey(rows[k - 1])) {
            closeGroup(groupStart, r - 1, false);
            groupStart = r;
        }
        Font(s, r, 6);
        if (byDishes) {
            s.setNumberFormat(CellRange::cell(r, 6), QStringLiteral("@"));
            s.setValue(r, 6, row.typeName);
        } else {
            s.setBold(CellRange::cell(r, 6), true);
            s.setValue(r, 6, row.dishName);
        }
        s.setWrap(CellRange::cell(r, 6), true);
        Font(s, r, 1);
        s.setValue(r, 1, static_cast<double>(row.card));
        Font(s, r, 8);
        s.setHAlign(CellRange::of(r, 7, r, 8), HAlign::Center);
        s.setValue(r, 8, row.output);
        Font(s, r, 7);
        // The meal narrows the portions unless the grouping is 1; if no value comes back, column 7
        // stays empty.
        if (const auto q = MaxPortions(c.db, c.args.dayMenuId, row.type, row.card,
                                       byMeal ? std::optional(row.group) : std::nullopt))
            s.setValue(r, 7, *q);
        Font(s, r, 2);
        s.setValue(r, 2, static_cast<double>(row.type));
    }
    MergeCells(s, 15, 4, 15, 8);
    MergeCells(s, 16, 4, 16, 8);
    Caption(s, 15, 4, QStringLiteral("Наименование продуктов"));
    Caption(s, 16, 4, QStringLiteral("Ед. изм."));
    ColumnCaption(s, 4, QStringLiteral("Прием пищи"), true);
    ColumnCaption(s, 5,
                  byDishes ? QStringLiteral("Наименование блюда")
                           : QStringLiteral("Тип довольствующегося"),
                  true);
    ColumnCaption(s, 6,
                  byDishes ? QStringLiteral("Тип довольствующегося")
                           : QStringLiteral("Наименование блюда"),
                  false);
    ColumnCaption(s, 7, QStringLiteral("Количество порций"), true);
    ColumnCaption(s, 8, QStringLiteral("Выход - вес"), true);
    // With no dish rows, last is 17, so the borders cover only the caption rows and no run is
    // closed.
    const int last = kFirstRow + n - 1;
    if (n > 0) {
        const DishRow& closed = rows[mealStart - kFirstRow];
        MergeCells(s, mealStart, 3, last, 3);
        RunCell(s, 4, mealStart, last, closed.groupName, false, false, true);
        s.setValue(mealStart, 3, static_cast<double>(closed.group));
        closeGroup(groupStart, last, true);
    }
    core::SetExcelBorders(s, CellRange::of(15, 3, last, 6), false);
    core::SetExcelBorders(s, CellRange::of(15, 7, last, 8), false);
    // The row after the dishes becomes the code row and the one below it the first type row;
    // WriteTable merges column 4 from there down to the total row, under the rotated caption.
    MergeCells(s, last + 1, 4, last + 1, 8);
    Font(s, last + 1, 4);
    s.setHAlign(CellRange::cell(last + 1, 4), HAlign::Center);
    s.setValue(last + 1, 4, QStringLiteral("Шифр продукта"));
    Font(s, last + 2, 4);
    s.setHAlign(CellRange::cell(last + 2, 4), HAlign::Center);
    s.setRotation(CellRange::cell(last + 2, 4), 90);
    s.setValue(last + 2, 4, QStringLiteral("Итого"));
}

} // namespace

// Grouping 1 reads the menu's points with a nonzero quantity, ordered by meal, then dish before
// type when groupSetting is nonzero or type before dish otherwise. Any other grouping takes the
// requirement's dish columns of types with status -1, ordered with e.id first and dish before type
// only when groupSetting is 1.
std::vector<DishRow> LoadDishRows(const PrintContext& c, int groupSetting) {
    std::vector<DishRow> rows;
    const bool byDishes = groupSetting == 1;
    if (c.args.menuTypeGrouping == 1) {
        const QString sql = QStringLiteral(
            "SELECT tm.id AS meal, tm.tname AS mname, cr.id AS card, cr.cname AS cname, "
            "t.id AS type, t.shname AS sname, o.output1 AS output "
            "FROM day_menu_point AS dmp JOIN card_recipes AS cr ON cr.id=dmp.id_card_recipe "
            "JOIN type_meal AS tm ON tm.id=cr.id_type_meal "
            "JOIN quantity_eating AS qe ON qe.id_day_menu_point=dmp.id "
            "JOIN type_eating AS t ON t.id=qe.id_type_eating "
            "JOIN output AS o ON o.id_card_recipe=cr.id AND o.id_type_eating=t.id "
            "WHERE dmp.id_day_menu=? AND qe.quantity<>0 ORDER BY cr.id_type_meal, %1, dmp.id");
        c.db.forEachRow(sql.arg(groupSetting != 0 ? QStringLiteral("cr.id, t.id")
                                                  : QStringLiteral("t.id, cr.id")),
                        {db::Value(c.args.dayMenuId)},
                        [&rows](const db::Row& r) { rows.push_back(DishRow::fromRow(r, false)); });
        return rows;
    }
    return RequirementDishColumns(c.db, c.args.requirementId, QStringLiteral("AND t.status=-1"), {},
                                  byDishes ? QStringLiteral("e.id, cr.id, t.id, m.output")
                                           : QStringLiteral("e.id, t.id, cr.id, m.output"));
}

void WriteTable(PrintContext& c, office::Sheet& s, const std::vector<DishRow>& rows,
                int groupSetting) {
    const bool byDishes = groupSetting != 0;
    c.progress(10);
    WriteDishRows(c, s, rows, byDishes);
    c.progress(15);

    // With n 5 and 2 types: the codes go in row 23, the types in 24 and 25, the total in 26 and
    // the product ids in 27, a row deleted before layout.
    const int n = static_cast<int>(rows.size());
    const int codeRow = kFirstRow + n;
    const int firstTypeRow = codeRow + 1;
    const auto types = DayMenuEaterTypes(c.db, c.args.dayMenuId);
    const int t = static_cast<int>(types.size());
    const int totalRow = firstTypeRow + t;
    const int workRow = totalRow + 1;
    for (int k = 0; k < t; ++k) {
        const int r = firstTypeRow + k;
        MergeCells(s, r, 5, r, 8);
        s.setHAlign(CellRange::cell(r, 5), HAlign::Right);
        Font(s, r, 5);
        s.setNumberFormat(CellRange::cell(r, 5), QStringLiteral("@"));
        s.setValue(r, 5, types[k].shortName);
    }
    MergeCells(s, firstTypeRow, 4, totalRow, 4);
    MergeCells(s, totalRow, 5, totalRow, 8);
    Font(s, totalRow, 5);
    s.setHAlign(CellRange::cell(totalRow, 5), HAlign::Right);
    s.setValue(totalRow, 5, QStringLiteral("Всего"));
    core::SetExcelBorders(s, CellRange::of(codeRow, 3, totalRow, 8), false);

    // columnOf maps each product to the left column of its pair; a posted line whose product is
    // not in it gets no cell.
    const auto products = RequirementProducts(c.db, c.args.requirementId, false);
    std::map<std::int64_t, int> columnOf;
    for (int p = 0; p < static_cast<int>(products.size()); ++p) {
        const int col = kFirstProductColumn + 2 * p;
        const ProductRow& product = products[p];
        columnOf[product.id] = col;
        MergeCells(s, workRow, col, workRow, col + 1);
        Font(s, workRow, col);
        s.setValue(workRow, col, static_cast<double>(product.id));
        MergeCells(s, 15, col, 15, col + 1);
        Font(s, 15, col);
        s.setHAlign(CellRange::cell(15, col), HAlign::Center);
        s.setVAlign(CellRange::cell(15, col), office::VAlign::Center);
        s.setWrap(CellRange::cell(15, col), true);
        s.setValue(15, col, product.name);
        MergeCells(s, 16, col, 17, col + 1);
        Font(s, 16, col);
        s.setHAlign(CellRange::cell(16, col), HAlign::Center);
        s.setVAlign(CellRange::cell(16, col), office::VAlign::Center);
        s.setValue(16, col, product.unit);
        MergeCells(s, codeRow, col, codeRow, col + 1);
        Font2(s, codeRow, col);
        s.setHAlign(CellRange::cell(codeRow, col), HAlign::Center);
        s.setValue(codeRow, col, product.code);
    }
    // This is the right column of the last pair; with no products it is 8, and no loop over
    // product columns runs.
    const int lastColumn = 8 + 2 * static_cast<int>(products.size());
    // ChOdin is 1 by default. When on, a pair's left cell holds the quantity per portion and its
    // right cell the whole. When off, each dish row's pair is merged and holds the whole in bold.
    const bool onePortion = UserOption(QStringLiteral("ChOdin"), 1) != 0;
    if (!onePortion)
        for (int col = kFirstProductColumn; col <= lastColumn; col += 2)
            for (int r = kFirstRow; r < codeRow; ++r)
                MergeCells(s, r, col, r, col + 1);
    if (!products.empty()) {
        core::SetExcelBorders(s, CellRange::of(15, 4, 17, lastColumn), false);
        // This is skipped when there are no dishes, since the range would then run from row 18 up
        // to 17.
        if (n > 0)
            core::SetExcelBorders(s, CellRange::of(kFirstRow, 9, codeRow - 1, lastColumn), false);
        core::SetExcelBorders(s, CellRange::of(codeRow, 9, codeRow, lastColumn), false);
        core::SetExcelBorders(s, CellRange::of(firstTypeRow, 9, totalRow, lastColumn), false);
    }

    c.progress(80);
    // Slots are built in row order, so the slot a line is assigned to gives its row as kFirstRow +
    // slot.
    std::vector<DishSlot> dishSlots;
    for (const DishRow& row : rows)
        dishSlots.push_back(row.slot());
    const auto lines = LoadPostedLines(c.db, c.args.requirementId);
    const auto assigned = AssignLinesToSlots(dishSlots, lines, c.args.menuTypeGrouping != 1);
    const CellSums cells = SumLinesIntoCells(
        lines, assigned, c.args.brutto,
        [&](const PostedLine& line, int slot) -> std::optional<std::pair<int, int>> {
            const auto col = columnOf.find(line.product);
            if (col == columnOf.end())
                return std::nullopt;
            return std::pair{kFirstRow + slot, col->second};
        });
    const QString schrif1 = QStringLiteral("Schrif1");
    for (const auto& [place, sum] : cells) {
        const auto [r, col] = place;
        Font(s, r, col);
        if (!onePortion) {
            s.setValue(r, col, sum.all);
            s.setBold(CellRange::cell(r, col), true);
            ApplyUserFont(s, CellRange::cell(r, col), schrif1, std::nullopt);
        } else {
            s.setValue(r, col, sum.portion);
            s.setValue(r, col + 1, sum.all);
            s.setHAlign(CellRange::cell(r, col + 1), HAlign::Right);
            s.setBold(CellRange::cell(r, col + 1), true);
            ApplyUserFont(s, CellRange::cell(r, col + 1), schrif1, std::nullopt);
        }
        s.setHAlign(CellRange::cell(r, col), HAlign::Right);
    }

    // With one portion, each column of a pair gets its own total, per portion and whole; otherwise
    // there is one total per merged pair.
    const int step = onePortion ? 1 : 2;
    const auto formatTotal = [&](int r, int col) {
        if (!onePortion) {
            MergeCells(s, r, col, r, col + 1);
            Font2(s, r, col);
        } else if ((col - kFirstProductColumn) % 2 == 1) {
            Font2(s, r, col);
        } else {
            Font(s, r, col);
        }
    };
    for (int k = 0; k < t; ++k) {
        const int r = firstTypeRow + k;
        for (int col = kFirstProductColumn; col <= lastColumn; col += step) {
            formatTotal(r, col);
            QString terms;
            // Adds every dish row of this type in this column. Rows 18 and 20 in column 9 make
            // 'R18C9 +R20C9 +', which the chop and trim turn into '=R18C9 +R20C9'; a type with no
            // dish rows gets no formula.
            for (int k2 = 0; k2 < n; ++k2)
                if (rows[k2].type == types[k].id)
                    terms += QStringLiteral("R%1C%2 +").arg(kFirstRow + k2).arg(col);
            terms.chop(1);
            if (!terms.isEmpty())
                s.setFormulaLocal(r, col, QLatin1Char('=') + terms.trimmed());
            s.setHAlign(CellRange::cell(r, col), HAlign::Right);
        }
    }
    c.progress(95);
    // The total row sums the type rows; with no types there is nothing to sum, and the row stays
    // empty.
    if (t > 0)
        for (int col = kFirstProductColumn; col <= lastColumn; col += step) {
            formatTotal(totalRow, col);
            QString terms;
            for (int r = firstTypeRow; r < totalRow; ++r)
                terms += QStringLiteral("R%1C%2+").arg(r).arg(col);
            terms.chop(1);
            s.setFormulaLocal(totalRow, col, QStringLiteral("=СУММ(%1)").arg(terms));
            s.setHAlign(CellRange::cell(totalRow, col), HAlign::Right);
        }

    // The card ids in column 1 are cleared and the type-id column is deleted, which moves every
    // column from 3 on one place left. The product-id row is removed after that, leaving the rows
    // above it where the breaks below expect them.
    if (n > 0)
        s.clearContents(CellRange::of(kFirstRow, 1, codeRow - 1, 1));
    s.deleteColumns(2);
    s.deleteRows(workRow);
    WriteSignatureBlock(s, workRow);

    // Pages down break between dishes, rather between meals; pages across between
    // the products' pairs (column 2 is gone).
    FormPages form;
    form.headerLastRow = 14;
    form.tailFirstRow = codeRow;
    form.signatureFirstRow = workRow;
    // A dish line is short: three of them go with the totals and signatures.
    form.linesWithTail = 3;
    // By types, a type's dishes may part between pages too (its name is written again on
    // each), rather where the type changes.
    for (int k = 1; k < n; ++k) {
        // Preferred breaks fall where a meal begins and, by types, where a type begins; allowed
        // breaks also fall wherever the dish changes. By dishes, with meals 1, 1, 2 and cards a,
        // b, b: row 19 is allowed, and row 20 is preferred and allowed.
        const bool newGroup = rows[k].group != rows[k - 1].group;
        const bool newType = rows[k].type != rows[k - 1].type;
        if (newGroup || (!byDishes && newType))
            form.preferredRowBreaks.insert(kFirstRow + k);
        if (newGroup || rows[k].card != rows[k - 1].card || (!byDishes && newType))
            form.rowBreaks.insert(kFirstRow + k);
    }
    // Breaks fall before each pair from the second product on. Pair p began at 9 + 2p before
    // column 2 was deleted and now begins at 8 + 2p, so the first product stays on the page with
    // the dish columns.
    for (int col = kFirstProductColumn + 2; col <= lastColumn; col += 2)
        form.columnBreaks.insert(col - 1);
    LayOutFormPages(s, form);
}

} // namespace menureq::products
