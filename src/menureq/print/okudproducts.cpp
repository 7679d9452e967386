// The product pairs of the form ОКУД 0504202 laid over pages, their quantities in the dish
// columns, the consumption per type of eater, and the clean-up of the working cells.
#include "okudparts.h"
#include "printpages.h"

#include "core/excelborders.h"
#include "office/cellfit.h"
#include "office/pagefit.h"
#include "office/pageflow.h"

#include <algorithm>
#include <map>
#include <set>

namespace menureq::okud {

namespace {

using office::CellRange;
using office::HAlign;

constexpr int kFirstColumn = 9;

double RowsPoints(const office::Sheet& s, int first, int last) {
    double h = 0;
    for (int r = first; r <= last; ++r)
        h += office::RowHeightPoints(s, r);
    return h;
}

// The rows of the signature block under the table, which stays on the page of the last pair.
constexpr int kSignatureRows = 10;

struct ProductPlace {
    ProductRow product;
    int row = 0;
};

// The frames of a page's product rows. A page closed by a break keeps the children's and the
// staff's dish columns in frames of their own; the last page frames all dish columns as one,
// as the header does.
void Frames(office::Sheet& s, int first, int last, const Layout& l, bool closedPage) {
    if (last < first)
        return;
    const auto frame = [&](int left, int right) {
        if (right >= left)
            core::SetExcelBorders(s, CellRange::of(first, left, last, right), false);
    };
    frame(3, 8);
    if (closedPage) {
        frame(kFirstColumn, l.S - 1);
        frame(l.S, l.D);
    } else {
        frame(kFirstColumn, l.D);
    }
    frame(l.A, l.E);
}

// "…35%" to "…75%": each fifth of the products placed, and each page break, takes the text on
// by ten, whichever is further.
class PlacementProgress {
public:
    PlacementProgress(PrintContext& c, std::size_t products) : m_c(c), m_products(products) {}
    void placed(std::size_t count, int breaks) {
        const int fifths = m_products == 0 ? 0 : static_cast<int>(count * 5 / m_products);
        const int step = std::min(5, std::max(fifths, breaks));
        while (m_shown < step)
            m_c.progress(35 + 10 * m_shown++);
    }

private:
    PrintContext& m_c;
    std::size_t m_products;
    int m_shown = 0;
};

// Places the product pairs under the header, with a page break and a copy of the header
// before every page after the first when the header is to be repeated. A pair is never split,
// and a page takes at least one pair.
std::vector<ProductPlace> PlaceProducts(PrintContext& c, office::Sheet& s, const Layout& l,
                                        const std::vector<ProductRow>& products) {
    const int R = l.R;
    const bool repeatHeader = UserOption(QStringLiteral("Dub")) == 1;
    // The pages across are laid out first, so that the pages down are known at their scale.
    FixFormScale(s, R - 1);
    // The heads of the dishes as high as their upward names print, so that a page's copy of
    // them is measured as it prints.
    office::MakeRoomForTexts(s);
    const double page = FormPageRoom(s, false);
    const double headerHeight = RowsPoints(s, R + 1, R + 7);
    double used = RowsPoints(s, 1, R + 7); // rows R+8 and R+9 go before printing
    int onPage = 0;
    int pageFirst = R + 10;
    int breaks = 0;
    int r = R + 10;
    PlacementProgress progress(c, products.size());
    std::vector<ProductPlace> places;
    const double signatures = kSignatureRows * s.defaultRowHeight();
    for (const ProductRow& p : products) {
        const double pair = RowsPoints(s, r, r + 1);
        // The last two products go on the page of the signatures together.
        const std::size_t left = products.size() - places.size();
        const double below = left == 1 ? signatures : left == 2 ? 2 * pair + signatures : 0;
        if (repeatHeader && onPage > 0 && used + pair + below > page) {
            Frames(s, pageFirst, r - 1, l, true);
            ++breaks;
            s.copyRows(R + 1, R + 7, s, r);
            s.addPageBreakBefore(r);
            r += 7;
            pageFirst = r;
            used = headerHeight;
            onPage = 0;
        }
        places.push_back({p, r});
        used += RowsPoints(s, r, r + 1);
        ++onPage;
        r += 2;
        progress.placed(places.size(), breaks);
    }
    Frames(s, pageFirst, r - 1, l, false);
    return places;
}

void WriteProductCells(office::Sheet& s, const Layout& l, const std::vector<ProductPlace>& places,
                       bool onePortion) {
    for (const ProductPlace& place : places) {
        const int r = place.row;
        MergeCells(s, r, 3, r + 1, 6);
        CellFont(s, r, 3);
        s.setHAlign(CellRange::cell(r, 3), HAlign::Left);
        // A long name takes the product's two rows.
        s.setWrap(CellRange::cell(r, 3), true);
        s.setVAlign(CellRange::cell(r, 3), office::VAlign::Center);
        s.setValue(r, 3, place.product.name);
        MergeCells(s, r, 8, r + 1, 8);
        CellFont(s, r, 8);
        s.setHAlign(CellRange::cell(r, 8), HAlign::Center);
        s.setValue(r, 8, place.product.unit);
        MergeCells(s, r, 7, r + 1, 7);
        CellFont(s, r, 7);
        s.setHAlign(CellRange::cell(r, 7), HAlign::Center);
        s.setValue(r, 7, place.product.code);
        if (!onePortion)
            for (int col = kFirstColumn; col <= l.D; ++col)
                MergeCells(s, r, col, r + 1, col);
    }
}

// The sums of a product over the dish columns of one consumption pair, as formulas.
void WriteConsumption(office::Sheet& s, int r, int c0, const std::vector<int>& columns,
                      const std::set<std::pair<int, int>>& filled, bool onePortion, bool bothRows) {
    const auto text = [&](int row) {
        QString terms;
        for (int y : columns)
            if (filled.count({row, y}))
                terms += QStringLiteral("R%1C%2 +").arg(row).arg(y);
        terms.chop(1);
        return terms.trimmed();
    };
    if (!onePortion) {
        MergeCells(s, r, c0, r + 1, c0 + 1);
        CellFont(s, r, c0, QStringLiteral("Schrif2"), 8.0);
    } else {
        MergeCells(s, r, c0, r, c0 + 1);
        MergeCells(s, r + 1, c0, r + 1, c0 + 1);
        CellFont(s, r, c0);
        CellFont(s, r + 1, c0, QStringLiteral("Schrif2"), 8.0);
        if (bothRows) {
            if (const QString t = text(r + 1); !t.isEmpty())
                s.setFormulaLocal(r + 1, c0, QLatin1Char('=') + t);
            AlignRight(s, r + 1, c0);
        }
    }
    if (const QString t = text(r); !t.isEmpty())
        s.setFormulaLocal(r, c0, QLatin1Char('=') + t);
    AlignRight(s, r, c0);
}

} // namespace

void WriteProducts(PrintContext& c, office::Sheet& s, const Layout& l) {
    const auto products = RequirementProducts(c.db, c.args.requirementId, false);
    const int chOdin = UserOption(QStringLiteral("ChOdin"), 1);
    const bool onePortion = chOdin != 0;
    const auto places = PlaceProducts(c, s, l, products);
    WriteProductCells(s, l, places, onePortion);
    const int lastRow = places.empty() ? l.R + 9 : places.back().row + 1;
    c.progress(80);

    // Every posted line lands in the one dish column of its dish; lines meeting there add up.
    std::map<std::int64_t, int> rowOf;
    for (const ProductPlace& place : places)
        rowOf[place.product.id] = place.row;
    std::vector<DishSlot> dishSlots;
    for (const DishColumn& d : l.columns)
        dishSlots.push_back(d.slot());
    const auto lines = LoadPostedLines(c.db, c.args.requirementId);
    const auto assigned = AssignLinesToSlots(dishSlots, lines, c.args.menuTypeGrouping != 1);
    const CellSums sums = SumLinesIntoCells(
        lines, assigned, c.args.brutto,
        [&](const PostedLine& line, int slot) -> std::optional<std::pair<int, int>> {
            const auto row = rowOf.find(line.product);
            if (row == rowOf.end())
                return std::nullopt;
            return std::pair{row->second, kFirstColumn + slot};
        });
    WritePairQuantities(s, sums, onePortion, QStringLiteral("Schrif1"), std::nullopt);
    std::set<std::pair<int, int>> filled;
    for (const auto& [place, sum] : sums) {
        filled.insert(place);
        if (onePortion)
            filled.insert({place.first + 1, place.second});
    }

    // The consumption: each children's type its own dish columns, "на персонал" every staff
    // dish column, whatever staff type it serves.
    const auto columnsOf = [&l](auto wanted) {
        std::vector<int> found;
        for (int i = 0; i < static_cast<int>(l.columns.size()); ++i)
            if (wanted(i))
                found.push_back(kFirstColumn + i);
        return found;
    };
    std::vector<std::pair<int, std::vector<int>>> pairs;
    for (const auto& [type, c0] : l.childPairs)
        pairs.push_back({c0, columnsOf([&, t = type](int i) {
                             return kFirstColumn + i < l.S && l.columns[i].type == t;
                         })});
    pairs.push_back({l.staffPair, columnsOf([&l](int i) { return kFirstColumn + i >= l.S; })});
    for (const ProductPlace& place : places)
        for (const auto& [c0, columns] : pairs) {
            if (c0 == l.staffPair && !l.staffHasDishes) {
                WriteConsumption(s, place.row, c0, {}, filled, onePortion, false);
                s.setValue(place.row, c0, 0.0);
                AlignRight(s, place.row, c0);
                if (onePortion) {
                    s.setValue(place.row + 1, c0, 0.0);
                    AlignRight(s, place.row + 1, c0);
                }
                continue;
            }
            WriteConsumption(s, place.row, c0, columns, filled, onePortion, chOdin == 1);
        }
    c.progress(95);

    s.deleteRows(l.R + 8, 2);
    s.deleteColumns(1);
    // The heads of the dishes stand again on a page only where the user asked for a copy on
    // every page (placed above): never as print titles.
    WriteSignatureBlock(s, lastRow - 1);

    // Column A and rows R+8, R+9 are gone. Pages down break between products (where the heads
    // are copied, there only); pages across between dishes, rather between meals, and between
    // the pairs of consumption.
    FormPages form;
    form.headerLastRow = l.R - 1;
    form.ownRowBreaks = UserOption(QStringLiteral("Dub")) == 1;
    for (std::size_t k = 1; k < places.size(); ++k)
        form.rowBreaks.insert(places[k].row - 2);
    form.tailFirstRow = places.empty() ? 0 : lastRow - 1;
    for (int col = kFirstColumn + 1; col <= l.D; ++col) {
        const DishColumn& d = l.columns[col - kFirstColumn];
        const DishColumn& before = l.columns[col - 1 - kFirstColumn];
        if (d.group != before.group || col == l.S)
            form.preferredColumnBreaks.insert(col - 1);
        if (d.card != before.card || d.group != before.group || col == l.S)
            form.columnBreaks.insert(col - 1);
    }
    form.preferredColumnBreaks.insert(l.A - 1);
    for (int col = l.A; col < l.E; col += 2)
        form.columnBreaks.insert(col - 1);
    LayOutFormPages(s, form);
}

} // namespace menureq::okud
