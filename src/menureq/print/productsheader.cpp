// The header of the products print: the organisation, the day menu and the block of types of
// eaters with their numbers and costs in rows 4 to 14.
#include "productsparts.h"
#include "signatures.h"

#include "core/dbhelpers.h"
#include "core/excelborders.h"
#include "core/globals.h"
#include "core/statustext.h"
#include "vb/vb.h"

namespace menureq::products {

namespace {

using office::CellRange;

// Rounds to the number of digits set in the program's globals; every cost written into the eaters'
// block goes through it.
double Rounded(double v) {
    return vb::Round(v, core::globals().RoundDigits);
}

void Text(office::Sheet& s, int row, int col, const QString& text) {
    ApplyFont(s, CellRange::cell(row, col));
    s.setValue(row, col, text);
}

void Number(office::Sheet& s, int row, int col, double value) {
    ApplyFont(s, CellRange::cell(row, col));
    s.setValue(row, col, value);
}

// The merges of one block of the eaters' table, `width` columns from c.
void BlockMerges(office::Sheet& s, int c, int width) {
    // Rows 6–7, 8–9 and 11–12 are joined in pairs and rows 10, 13 and 14 singly, each across the
    // block: with c 7 and width 2, that is columns 7 to 8.
    const int last = c + width - 1;
    for (auto [top, bottom] : {std::pair{6, 7}, {8, 9}, {10, 10}, {11, 12}, {13, 13}, {14, 14}})
        MergeCells(s, top, c, bottom, last);
}

// Two cells go into rows 1 to 14 at column c; what stood there moves two columns right.
void InsertPair(office::Sheet& s, int c, int& rightColumn) {
    // Only rows 1 to 14 shift, so the dish table below keeps its columns; rightColumn follows the
    // cell that began at column 19, which is where row 12's formula goes.
    s.insertCellsShiftRight(CellRange::of(1, c, 14, c + 1));
    rightColumn += 2;
}

} // namespace

void WriteHeader(PrintContext& c, office::Sheet& s) {
    db::Database& db = c.db;
    if (const auto inf = db.queryFirst(QStringLiteral(
            "SELECT naim AS n, famdir AS f, imdir AS i, otchdir AS o, okpo AS k, inn AS inn "
            "FROM INF LIMIT 1"))) {
        ApplyFont(s, CellRange::cell(1, 3));
        ApplyFont(s, CellRange::cell(1, 25));
        // A null organisation name leaves the cell empty; otherwise its line breaks become spaces
        // so the name stays on one line.
        if (!inf->at(0).isNull())
            s.setValue(1, 3,
                       inf->at(0).toString().replace(QStringLiteral("\r\n"), QStringLiteral(" ")));
        s.setValue(1, 25, print::SignatureName(inf->at(1), inf->at(2), inf->at(3)));
        MergeCells(s, 7, 27, 8, 28);
        s.setValue(7, 27, QStringLiteral("ОКПО"));
        s.setHAlign(CellRange::cell(7, 27), office::HAlign::Center);
        s.setValue(7, 29, inf->at(4).toString());
        s.setValue(13, 19, inf->at(5).toString());
    }
    // If no day menu is found, the menu's name is written empty and, on the single-block path, its
    // cost is 0.
    const auto menu = db.queryFirst(
        QStringLiteral("SELECT nom AS nom, ifnull(sum,0) AS s FROM day_menu WHERE id=?"),
        {db::Value(c.args.dayMenuId)});
    s.setDate(8, 16, c.day);
    MergeCells(s, 5, 27, 6, 28);
    s.setValue(5, 27, QStringLiteral("Дата"));
    s.setHAlign(CellRange::cell(5, 27), office::HAlign::Center);
    s.setDate(5, 29, c.day);
    ApplyFont(s, CellRange::cell(8, 16));
    Text(s, 4, 21, menu ? menu->at(0).toString() : QString());
    c.progress(1);

    // Columns 7 to 12 hold three two-column blocks, and a block placed from column 13 on first
    // inserts its pair. With four types, the types take 7, 9, 11 and 13 and the total takes 15, so
    // rightColumn goes from 19 to 23.
    int col = 7;
    int rightColumn = 19;
    // Grouping 2 gives one block per type of eater plus a block of totals; every other grouping
    // gives a single three-column block of totals.
    if (c.args.menuTypeGrouping == 2) {
        QString sum8, sum10, sum13;
        double totalCost = 0;
        const auto types =
            db.query(QStringLiteral("SELECT t.id AS id, t.shname AS sname, max(qe.quantity) AS q "
                                    "FROM type_eating AS t JOIN quantity_eating AS qe "
                                    "ON qe.id_type_eating=t.id JOIN day_menu_point AS dmp "
                                    "ON dmp.id=qe.id_day_menu_point WHERE dmp.id_day_menu=? "
                                    "GROUP BY t.id, t.shname ORDER BY t.id"),
                     {db::Value(c.args.dayMenuId)});
        for (const db::Row& type : types) {
            core::ShowStatusText(kPrintProgressText);
            if (col > 12)
                InsertPair(s, col, rightColumn);
            BlockMerges(s, col, 2);
            s.setNumberFormat(CellRange::cell(6, col), QStringLiteral("@"));
            Text(s, 6, col, type.at(1).toString());
            const double eaters = type.at(2).toDouble();
            Number(s, 8, col, eaters);
            // Each type adds its cells of rows 8, 10 and 13 as R1C1 references separated by ';';
            // the trailing ';' is chopped before the sum formulas are written into the total
            // block.
            sum8 += QStringLiteral("R8C%1;").arg(col);
            sum10 += QStringLiteral("R10C%1;").arg(col);
            sum13 += QStringLiteral("R13C%1;").arg(col);
            const double perEater = Rounded(CostPerEater(c, type.at(0).toInt64(), eaters));
            const double planned = Rounded(PlannedCostPerEater(db, type.at(0).toInt64(), c.day));
            Number(s, 10, col, planned);
            c.progress(3);
            const double typeCost = Rounded(eaters * perEater);
            totalCost += typeCost;
            Number(s, 14, col, typeCost);
            // Row 11 is the cost per eater taken back from the rounded type cost, so it agrees
            // with row 14. If there are no eaters, it is the rounded cost per eater. With two
            // digits, 3 eaters at 10.33 give 30.99 and then 10.33.
            Number(s, 11, col, eaters != 0 ? Rounded(typeCost / eaters) : perEater);
            Number(s, 13, col, Rounded(eaters * planned));
            col += 2;
        }
        if (col > 12)
            InsertPair(s, col, rightColumn);
        BlockMerges(s, col, 2);
        MergeCells(s, 4, 3, 5, col + 1);
        Text(s, 6, col, QStringLiteral("Всего"));
        for (auto [row, terms] : {std::pair{8, sum8}, {10, sum10}, {13, sum13}}) {
            terms.chop(1);
            s.setFormulaLocal(row, col, QStringLiteral("=сумм(%1)").arg(terms));
            ApplyFont(s, CellRange::cell(row, col));
        }
        s.setFormulaLocal(12, rightColumn, QStringLiteral("=R13C%1").arg(col));
        ApplyFont(s, CellRange::cell(12, rightColumn));
        // The total cost is the sum of the rounded type costs, written as a value rather than a
        // formula; row 11 of the total stays empty when row 8 reads 0.
        Number(s, 14, col, totalCost);
        const double eaters = s.number(8, col);
        if (eaters != 0)
            Number(s, 11, col, Rounded(totalCost / eaters));
        core::SetExcelBorders(s, CellRange::of(4, 3, 14, col + 1), false);
        return;
    }
    // Each type counts the largest quantity over the menu's points, and the eaters are the sum of
    // these maxima.
    const double eaters =
        db.scalar(
              QStringLiteral("SELECT sum(qq) AS q FROM (SELECT t.id AS id, max(qe.quantity) AS qq "
                             "FROM type_eating AS t JOIN quantity_eating AS qe "
                             "ON qe.id_type_eating=t.id JOIN day_menu_point AS dmp "
                             "ON dmp.id=qe.id_day_menu_point WHERE dmp.id_day_menu=? "
                             "GROUP BY t.id)"),
              {db::Value(c.args.dayMenuId)})
            .toDouble();
    MergeCells(s, 4, 3, 5, col + 2);
    BlockMerges(s, col, 3);
    Text(s, 6, 6, QStringLiteral("Всего"));
    Number(s, 8, col, eaters);
    const double sum = menu ? menu->at(1).toDouble() : 0;
    Number(s, 14, col, sum);
    if (eaters != 0)
        Number(s, 11, col, Rounded(sum / eaters));
    // On this path col stays 7, so the total cost in row 14 is in column 7 and rightColumn is
    // still 19.
    s.setFormulaLocal(12, rightColumn, QStringLiteral("=R14C7"));
    ApplyFont(s, CellRange::cell(12, rightColumn));
    core::SetExcelBorders(s, CellRange::of(4, 3, 14, col + 2), false);
}

} // namespace menureq::products
