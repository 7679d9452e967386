// The header of the form ОКУД 0504202 and its table of the types of eaters with their numbers
// and costs.
#include "okudparts.h"
#include "signatures.h"

#include "core/excelborders.h"
#include "core/globals.h"
#include "core/statustext.h"
#include "vb/vb.h"

namespace menureq::okud {

namespace {

using office::CellRange;
using office::HAlign;

// Column numbers of the type table. Each one opens a merged block in RowMerges: the name spans
// C..4, the planned cost per eater H..9, the eater count J..12, the planned sum M..14, the actual
// cost O..16 and the staff count Q..Rcol.
constexpr int C = 3, H = 8, J = 10, M = 13, O = 15, Q = 17, Rcol = 18;

// Rounds to the digit count set in the globals, so the costs written here follow the program's
// rounding setting.
double Rounded(double v) {
    return vb::Round(v, core::globals().RoundDigits);
}

void Font(office::Sheet& s, int row, int col) {
    ApplyFont(s, CellRange::cell(row, col));
}

// A total row skips the first three merges because the caller merges C..9 into one cell for
// "Всего".
void RowMerges(office::Sheet& s, int row, bool total) {
    if (!total) {
        MergeCells(s, row, C, row, 4);
        MergeCells(s, row, 5, row, 7);
        MergeCells(s, row, H, row, 9);
    }
    MergeCells(s, row, J, row, 12);
    MergeCells(s, row, M, row, 14);
    MergeCells(s, row, O, row, 16);
    MergeCells(s, row, Q, row, Rcol);
}

// Without an INF row the organisation cells keep whatever the template holds. The dates and the
// menu number are written either way.
void WriteHeader(PrintContext& c, office::Sheet& s) {
    if (const auto inf = c.db.queryFirst(QStringLiteral(
            "SELECT naim AS n, famdir AS fd, imdir AS id, otchdir AS od, fammat AS fm, "
            "immat AS im, otchmat AS om, okpo AS k, struktur AS st, inn AS inn FROM INF LIMIT "
            "1"))) {
        Font(s, 6, 22);
        // A null name leaves the cell untouched. Line breaks in the name become spaces, so it
        // prints on one line.
        if (!inf->at(0).isNull())
            s.setValue(6, 22,
                       inf->at(0).toString().replace(QStringLiteral("\r\n"), QStringLiteral(" ")));
        Font(s, 2, 10);
        s.setValue(2, 10, print::SignatureName(inf->at(1), inf->at(2), inf->at(3)));
        s.setValue(9, 25, print::SignatureName(inf->at(4), inf->at(5), inf->at(6)));
        s.setValue(7, 32, inf->at(7).toString());
        s.setValue(8, 24, inf->at(8).toString());
        s.setValue(7, 24, inf->at(9).toString());
    }
    Font(s, 5, 21);
    s.setDate(5, 21, c.day);
    s.setDate(6, 32, c.day);
    s.setValue(1, 29,
               c.db.scalar(QStringLiteral("SELECT nom AS nom FROM day_menu WHERE id=?"),
                           {db::Value(c.args.dayMenuId)})
                   .toString());
}

} // namespace

// Answers the row under "Всего". For example, two children's types fill rows 9 and 10, the total
// lands on 11, and 12 is returned.
int WriteHeaderAndTypes(PrintContext& c, office::Sheet& s) {
    WriteHeader(c, s);
    c.progress(1);
    // Passing 0 picks the children's types (pes null or 0) and passing -1 picks the staff types.
    // The count is the largest quantity over the day menu's points, not their sum, and types come
    // in id order.
    const auto typeRows = [&c](int staff) {
        return c.db.query(
            QStringLiteral("SELECT t.id AS id, t.shname AS sname, max(qe.quantity) AS q "
                           "FROM type_eating AS t JOIN quantity_eating AS qe "
                           "ON qe.id_type_eating=t.id JOIN day_menu_point AS dmp "
                           "ON dmp.id=qe.id_day_menu_point WHERE dmp.id_day_menu=? "
                           "AND ifnull(t.pes,0)=? GROUP BY t.id, t.shname ORDER BY t.id"),
            {db::Value(c.args.dayMenuId), db::Value(staff)});
    };
    QString eaters, planned, actual;
    int row = 9;
    for (const db::Row& type : typeRows(0)) {
        core::ShowStatusText(kPrintProgressText);
        // The template reserves rows 9 and 10, so a row is inserted only from the third type on,
        // which pushes everything below it down.
        if (row >= 11)
            s.insertRows(row);
        RowMerges(s, row, false);
        s.setNumberFormat(CellRange::cell(row, C), QStringLiteral("@"));
        s.setValue(row, C, type.at(1).toString());
        s.setHAlign(CellRange::cell(row, C), HAlign::Left);
        Font(s, row, C);
        const std::int64_t id = type.at(0).toInt64();
        const double q = type.at(2).toDouble();
        s.setValue(row, H, Rounded(PlannedCostPerEater(c.db, id, c.day)));
        Font(s, row, H);
        s.setValue(row, J, q);
        Font(s, row, J);
        // An R1C1 formula: the planned cost per eater (column 8) times the count (column 10) on
        // the same row.
        s.setFormulaLocal(row, M, QStringLiteral("=R%1C8*R%1C10").arg(row));
        Font(s, row, M);
        // Semicolon-separated references are collected here for the three sums on the total row.
        eaters += QStringLiteral("R%1C10;").arg(row);
        planned += QStringLiteral("R%1C13;").arg(row);
        actual += QStringLiteral("R%1C15;").arg(row);
        s.setValue(row, O, Rounded(CostPerEater(c, id, q)));
        Font(s, row, O);
        c.progress(3);
        ++row;
    }
    // With one type the total takes template row 10 as it stands. With two or more a row is
    // inserted for it. With none, row 10 is deleted so that the total sits on row 9.
    const int total = row;
    if (total >= 11)
        s.insertRows(total);
    else if (total == 9)
        s.deleteRows(10); // no children's type: the dish header keeps its place under "Всего"
    MergeCells(s, total, C, total, 9);
    RowMerges(s, total, true);
    s.setValue(total, C, QStringLiteral("Всего"));
    Font(s, total, C);
    s.setHAlign(CellRange::cell(total, C), HAlign::Right);
    s.setBold(CellRange::cell(total, C), true);
    // With no children's types the sum cells stay empty. chop drops the trailing separator, so
    // "R9C10;R10C10;" becomes "=сумм(R9C10;R10C10)".
    if (!eaters.isEmpty()) {
        for (auto [col, terms] : {std::pair{J, eaters}, {M, planned}, {O, actual}}) {
            terms.chop(1);
            s.setFormulaLocal(total, col, QStringLiteral("=сумм(%1)").arg(terms));
            Font(s, total, col);
            s.setBold(CellRange::cell(total, col), true);
        }
    }
    // Only the first staff type by id supplies the staff count. It is 0 when the day menu has no
    // staff type.
    const auto staff = typeRows(-1);
    s.setValue(total, Q, staff.isEmpty() ? 0.0 : staff.at(0).at(2).toDouble());
    Font(s, total, Q);
    // One border grid runs from the first type row through the total, across columns C..Rcol.
    core::SetExcelBorders(s, CellRange::of(9, C, total, Rcol), false);
    return total + 1;
}

} // namespace menureq::okud
