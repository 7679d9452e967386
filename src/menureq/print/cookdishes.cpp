// The dish table of the cook's copy: a column per dish and type of eater, after each dish its
// subtotal when there are several types, the groups and dishes merged over their columns.
#include "cookparts.h"

#include "core/excelborders.h"

namespace menureq::cook {

namespace {

using office::CellRange;
using office::HAlign;

constexpr int kFirstColumn = 10;

void Centred(office::Sheet& s, int row, int col, bool bold) {
    s.setHAlign(CellRange::cell(row, col), HAlign::Center);
    if (bold)
        s.setBold(CellRange::cell(row, col), true);
}

// Row 23: the number of the column to the left plus one; the first dish column is column 3.
void Number(office::Sheet& s, int col) {
    const bool first = col == kFirstColumn && isEmpty(s.value(23, col - 1));
    NumberAfterLeft(s, 23, col);
    if (first)
        s.setValue(23, col, 3.0);
}

void RotatedHead(office::Sheet& s, int col, const QString& text) {
    MergeCells(s, 20, col, 22, col);
    const auto cell = CellRange::cell(20, col);
    CellFont(s, 20, col);
    s.setBold(cell, true);
    s.setRotation(cell, 90);
    s.setNumberFormat(cell, QStringLiteral("@"));
    s.setValue(20, col, text);
}

} // namespace

std::vector<DishColumn> LoadTypeColumns(const PrintContext& c) {
    if (c.args.menuTypeGrouping == 1) {
        std::vector<DishColumn> columns;
        c.db.forEachRow(
            QStringLiteral(
                "SELECT tm.id AS g, tm.tname AS gname, cr.id AS card, cr.cname AS cname, "
                "t.id AS type, t.shname AS sname, o.output1 AS output "
                "FROM day_menu_point AS dmp JOIN card_recipes AS cr ON cr.id=dmp.id_card_recipe "
                "JOIN type_meal AS tm ON tm.id=cr.id_type_meal "
                "JOIN quantity_eating AS qe ON qe.id_day_menu_point=dmp.id "
                "JOIN type_eating AS t ON t.id=qe.id_type_eating "
                "JOIN output AS o ON o.id_card_recipe=cr.id AND o.id_type_eating=t.id "
                "WHERE dmp.id_day_menu=? AND qe.quantity<>0 "
                "ORDER BY cr.id_type_meal, cr.id, t.id, dmp.id"),
            {db::Value(c.args.dayMenuId)},
            [&columns](const db::Row& r) { columns.push_back(DishColumn::fromRow(r, false)); });
        return columns;
    }
    return RequirementDishColumns(c.db, c.args.requirementId, QString(), {},
                                  QStringLiteral("e.id, min(cr.cname), cr.id, m.output, t.id"));
}

int WriteDishHeader(PrintContext& c, office::Sheet& s, std::vector<DishColumn>& columns,
                    int typeCount) {
    const bool byMeal = c.args.menuTypeGrouping != 1;
    const bool subtotals = typeCount > 1;
    std::vector<DishColumn> all;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        all.push_back(columns[i]);
        const bool dishEnds = i + 1 == columns.size() || columns[i + 1].card != columns[i].card ||
                              columns[i + 1].group != columns[i].group;
        if (subtotals && dishEnds) {
            DishColumn total = columns[i];
            total.subtotal = true;
            total.type = 0;
            all.push_back(total);
        }
    }
    columns = all;
    const int code = kFirstColumn + static_cast<int>(columns.size());
    int groupStart = kFirstColumn;
    int dishStart = kFirstColumn;
    for (int i = 0; i < static_cast<int>(columns.size()); ++i) {
        const DishColumn& d = columns[i];
        const int x = kFirstColumn + i;
        const bool last = i + 1 == static_cast<int>(columns.size());
        const DishColumn* next = last ? nullptr : &columns[i + 1];
        if (d.subtotal) {
            RotatedHead(s, x, QStringLiteral("Итого"));
            Centred(s, 20, x, true);
            Number(s, x);
            CellFont(s, 24, x);
            Centred(s, 24, x, true);
            if (const auto q = SumPortions(c.db, c.args.dayMenuId, d.card,
                                           byMeal ? std::optional(d.group) : std::nullopt))
                s.setValue(24, x, *q);
        } else {
            RotatedHead(s, x, d.typeName);
            Number(s, x);
            CellFont(s, 25, x);
            Centred(s, 25, x, true);
            s.setValue(25, x, d.output);
            CellFont(s, 24, x);
            Centred(s, 24, x, true);
            if (const auto q = MaxPortions(c.db, c.args.dayMenuId, d.type, d.card,
                                           byMeal ? std::optional(d.group) : std::nullopt))
                s.setValue(24, x, *q);
        }
        const bool groupEnds = last || next->group != d.group;
        const bool dishEnds = groupEnds || (next->card != d.card && !next->subtotal);
        if (dishEnds) {
            MergeCells(s, 17, dishStart, 19, x);
            CellFont(s, 17, dishStart);
            s.setBold(CellRange::cell(17, dishStart), true);
            // A dish over few columns writes its name in lines.
            s.setWrap(CellRange::cell(17, dishStart), true);
            s.setVAlign(CellRange::cell(17, dishStart), office::VAlign::Center);
            s.setValue(17, dishStart, d.dishName);
            dishStart = x + 1;
        }
        if (groupEnds) {
            MergeCells(s, 16, groupStart, 16, x);
            CellFont(s, 16, groupStart);
            s.setWrap(CellRange::cell(16, groupStart), true);
            if (last)
                s.setBold(CellRange::cell(16, groupStart), true);
            s.setValue(16, groupStart, d.groupName);
            groupStart = x + 1;
        }
    }
    if (code > kFirstColumn) {
        core::SetExcelBorders(s, CellRange::of(15, kFirstColumn, 23, code - 1), false);
        core::SetExcelBorders(s, CellRange::of(24, kFirstColumn, 25, code - 1), false);
        MergeCells(s, 15, kFirstColumn, 15, code - 1);
    }
    MergeCells(s, 15, code, 22, code);
    CellFont(s, 15, code);
    Centred(s, 15, code, false);
    // Upward: the column is as narrow as the codes under it.
    s.setRotation(CellRange::cell(15, code), 90);
    s.setWrap(CellRange::cell(15, code), true);
    s.setVAlign(CellRange::cell(15, code), office::VAlign::Center);
    s.setValue(15, code, QStringLiteral("Шифр продукта"));
    MergeCells(s, 24, code, 25, code);
    Number(s, code);
    if (subtotals) {
        CellFont(s, 15, code + 1);
        Centred(s, 15, code + 1, false);
        s.setValue(15, code + 1, QStringLiteral("Итого"));
    }
    return code;
}

} // namespace menureq::cook
