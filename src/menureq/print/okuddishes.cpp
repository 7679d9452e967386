// The dish block of the form ОКУД 0504202: a column per dish and type of eater, the children's
// first under their groups and types, then the staff's, then a pair of consumption columns per
// children's type and the pair "на персонал".
#include "okudparts.h"

#include "core/excelborders.h"
#include "office/cellfit.h"

namespace menureq::okud {

namespace {

using office::CellRange;
using office::HAlign;

constexpr int kFirstColumn = 9;

// A caption over its columns; one too long for them reads upward, the row growing for it.
void Caption(office::Sheet& s, int row, int first, int last, const QString& text, bool asText,
             bool centred) {
    MergeCells(s, row, first, row, last);
    CellFont(s, row, first);
    if (asText)
        s.setNumberFormat(CellRange::cell(row, first), QStringLiteral("@"));
    s.setValue(row, first, text);
    BoldCell(s, row, first, centred);
    if (!office::FitsOnOneLine(s, row, first, text)) {
        s.setRotation(CellRange::cell(row, first), 90);
        s.setWrap(CellRange::cell(row, first), true);
        s.setHAlign(CellRange::cell(row, first), HAlign::Center);
    }
}

void WriteColumn(office::Sheet& s, int R, int col, const DishColumn& d) {
    NumberAfterLeft(s, R + 5, col);
    CellFont(s, R + 4, col);
    BoldCell(s, R + 4, col, false);
    s.setRotation(CellRange::cell(R + 4, col), 90);
    s.setWrap(CellRange::cell(R + 4, col), true); // a long name on two lines, not cut
    s.setValue(R + 4, col, d.dishName);
    s.setRowHeight(R + 4, 75);
    CellFont(s, R + 7, col);
    BoldCell(s, R + 7, col, false);
    s.setValue(R + 7, col, d.output);
    CellFont(s, R + 6, col);
    BoldCell(s, R + 6, col, false);
    if (d.portions)
        s.setValue(R + 6, col, *d.portions);
}

} // namespace

std::vector<DishColumn> LoadDishColumns(const PrintContext& c, bool staff) {
    std::vector<DishColumn> columns;
    const db::Value pes(staff ? -1 : 0);
    if (c.args.menuTypeGrouping == 1) {
        const QString order = staff ? QStringLiteral("cr.id_type_meal, t.id, dmp.id, cr.id")
                                    : QStringLiteral("cr.id_type_meal, cr.id, t.id, dmp.id");
        c.db.forEachRow(
            QStringLiteral(
                "SELECT tm.id AS g, tm.tname AS gname, cr.id AS card, cr.cname AS cname, "
                "t.id AS type, t.shname AS sname, o.output1 AS output, qe.quantity AS q "
                "FROM day_menu_point AS dmp JOIN card_recipes AS cr ON cr.id=dmp.id_card_recipe "
                "JOIN type_meal AS tm ON tm.id=cr.id_type_meal "
                "JOIN quantity_eating AS qe ON qe.id_day_menu_point=dmp.id "
                "JOIN type_eating AS t ON t.id=qe.id_type_eating "
                "JOIN output AS o ON o.id_card_recipe=cr.id AND o.id_type_eating=t.id "
                "WHERE dmp.id_day_menu=? AND qe.quantity<>0 AND ifnull(t.pes,0)=? ORDER BY ") +
                order,
            {db::Value(c.args.dayMenuId), pes}, [&columns](const db::Row& r) {
                DishColumn d = DishColumn::fromRow(r, false);
                d.portions = r.at(7).toDouble();
                columns.push_back(d);
            });
        return columns;
    }
    const QString order = staff ? QStringLiteral("e.id, t.id, min(cr.cname), cr.id, m.output")
                                : QStringLiteral("max(m.IDMP)");
    columns = RequirementDishColumns(c.db, c.args.requirementId,
                                     QStringLiteral("AND ifnull(t.pes,0)=?"), {pes}, order);
    for (DishColumn& d : columns) {
        const db::Value q = c.db.scalar(
            // The day menu's lines first, not every day menu's eaters of the type.
            QStringLiteral("SELECT q.quantity AS q FROM day_menu_point AS d "
                           "CROSS JOIN quantity_eating AS q ON q.id_day_menu_point=d.id "
                           "WHERE q.id_type_eating=? AND d.id_day_menu=? AND "
                           "d.id_card_recipe=? AND d.id_eating=? ORDER BY q.id LIMIT 1"),
            {db::Value(d.type), db::Value(c.args.dayMenuId), db::Value(d.card),
             db::Value(d.group)});
        if (!q.isNull())
            d.portions = q.toDouble();
    }
    return columns;
}

void WriteDishBlock(PrintContext& c, office::Sheet& s, Layout& l) {
    const int R = l.R;
    c.progress(10);
    const int count = static_cast<int>(l.columns.size());
    l.D = kFirstColumn + count - 1;
    const int childLast = l.S - 1;
    int groupStart = kFirstColumn;
    int typeStart = kFirstColumn;
    for (int col = kFirstColumn; col <= childLast; ++col) {
        const DishColumn& d = l.columns[col - kFirstColumn];
        WriteColumn(s, R, col, d);
        const bool last = col == childLast;
        const DishColumn* next = last ? nullptr : &l.columns[col + 1 - kFirstColumn];
        const bool groupEnds = last || next->group != d.group;
        if (groupEnds || next->type != d.type) {
            Caption(s, R + 3, typeStart, col, d.typeName, true, !last);
            typeStart = col + 1;
        }
        if (groupEnds) {
            Caption(s, R + 2, groupStart, col, d.groupName, false, !last);
            groupStart = col + 1;
        }
    }
    for (int col = l.S; col <= l.D; ++col)
        WriteColumn(s, R, col, l.columns[col - kFirstColumn]);
    if (l.staffHasDishes) {
        MergeCells(s, R + 2, l.S, R + 3, l.D);
        CellFont(s, R + 2, l.S);
        s.setHAlign(CellRange::cell(R + 2, l.S), HAlign::Center);
        s.setValue(R + 2, l.S, QStringLiteral("Для обслуживающего персонала"));
    }
    MergeCells(s, R + 1, kFirstColumn, R + 1, l.D);

    // The consumption pairs: one per children's type of the table above, then the staff's.
    l.A = l.D + 1;
    int col = l.A;
    const auto pair = [&](const QString& name) {
        for (int row = R + 4; row <= R + 7; ++row)
            MergeCells(s, row, col, row, col + 1);
        CellFont(s, R + 4, col);
        BoldCell(s, R + 4, col, true);
        s.setNumberFormat(CellRange::cell(R + 4, col), QStringLiteral("@"));
        s.setWrap(CellRange::cell(R + 4, col), true);
        s.setValue(R + 4, col, name);
        CellFont(s, R + 5, col);
        BoldCell(s, R + 5, col, true);
        s.setValue(R + 5, col, s.number(R + 5, col - (col == l.A ? 1 : 2)) + 1);
    };
    c.db.forEachRow(QStringLiteral("SELECT DISTINCT t.id AS id, t.shname AS sname "
                                   "FROM type_eating AS t JOIN quantity_eating AS qe "
                                   "ON qe.id_type_eating=t.id JOIN day_menu_point AS dmp "
                                   "ON dmp.id=qe.id_day_menu_point WHERE dmp.id_day_menu=? "
                                   "AND ifnull(t.pes,0)=0 ORDER BY t.id"),
                    {db::Value(c.args.dayMenuId)}, [&](const db::Row& r) {
                        pair(r.at(1).toString());
                        l.childPairs.push_back({r.at(0).toInt64(), col});
                        col += 2;
                    });
    pair(QStringLiteral("на персонал"));
    l.staffPair = col;
    l.E = col + 1;
    MergeCells(s, R + 1, l.A, R + 2, l.E);
    CellFont(s, R + 1, l.A);
    BoldCell(s, R + 1, l.A, true);
    s.setWrap(CellRange::cell(R + 1, l.A), true);
    s.setVAlign(CellRange::cell(R + 1, l.A), office::VAlign::Center);
    s.setValue(R + 1, l.A, QStringLiteral("Расход продуктов питания (количество)"));
    MergeCells(s, R + 3, l.A, R + 3, l.E);
    CellFont(s, R + 3, l.A);
    BoldCell(s, R + 3, l.A, true);
    s.setValue(R + 3, l.A, QStringLiteral("операция"));
    core::SetExcelBorders(s, CellRange::of(R + 1, 3, R + 7, 8), false);
    core::SetExcelBorders(s, CellRange::of(R + 1, kFirstColumn, R + 7, l.D), false);
    core::SetExcelBorders(s, CellRange::of(R + 1, l.A, R + 7, l.E), false);
    s.setHAlign(CellRange::cell(R + 1, kFirstColumn), HAlign::Center);
    c.progress(15);
}

} // namespace menureq::okud
