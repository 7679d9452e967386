/*
 * Builds the product breakdown grid of a menu-requirement working copy in a single Builder pass.
 * The rows are laid out first, by the chosen view, and then the current product is settled. Next,
 * the dishes read from the copy's lines become column pairs and their figures are filled. Last,
 * the totals rows and column are summed from the cell texts already written. Builder shares with
 * its steps the grid and the lists of per-portion and all-portions rows, and it writes the product
 * it showed back into the inputs it holds by reference.
 */
#include "requirementtables.h"
#include "requirementids.h"

#include "draftlinesums.h"
#include "menureq/print/draftlines.h"

#include "vb/vb.h"

#include <QHash>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <set>

namespace menureq {

namespace {

const QString Total = QStringLiteral("Итого");

QString Number(double value) {
    return vb::NumberToText(value);
}

// A figure by the quantity kind, from the gross and net values; empty when a value it
// needs is missing.
QString Figure(QuantityKind kind, const db::Value& gross, const db::Value& net) {
    switch (kind) {
    case QuantityKind::Gross:
        return gross.isNull() ? QString() : Number(gross.toDouble());
    case QuantityKind::Net:
        return net.isNull() ? QString() : Number(net.toDouble());
    // Both needs both values: a missing net blanks the cell rather than showing the gross alone.
    case QuantityKind::Both:
        if (gross.isNull() || net.isNull())
            return QString();
        return Number(gross.toDouble()) + QLatin1Char('/') + Number(net.toDouble());
    }
    return QString();
}

// A sum in whole units raised: 2.25 gives 3, 2 stays 2.
db::Value RaisedToWhole(const db::Value& v) {
    if (v.isNull())
        return v;
    const double x = v.toDouble();
    return db::Value(x == std::trunc(x) ? x : std::trunc(x) + 1);
}

// A figure's text read back as numbers: the parts before and after "/".
struct FigureParts {
    bool empty = true;
    double first = 0;
    std::optional<double> second;
};

// A part that does not read as a number counts as 0. "2/3" gives first 2 and second 3, and "4"
// gives first 4 and no second. An empty text is marked empty, so sums skip it.
FigureParts ReadFigure(const QString& text) {
    if (text.isEmpty())
        return {};
    const int slash = text.indexOf(QLatin1Char('/'));
    FigureParts out;
    out.empty = false;
    out.first = vb::CDbl(slash < 0 ? text : text.left(slash)).value_or(0);
    if (slash >= 0)
        out.second = vb::CDbl(text.mid(slash + 1)).value_or(0);
    return out;
}

// The cell texts of the figure rows added up: the parts before and after "/" apart.
struct Sum {
    double first = 0;
    double second = 0;
    void add(const FigureParts& parts) {
        if (parts.empty)
            return;
        first += parts.first;
        // A cell without a slash adds nothing to second.
        if (parts.second)
            second += *parts.second;
    }
    void add(const QString& text) { add(ReadFigure(text)); }
    QString text(QuantityKind kind) const {
        return kind == QuantityKind::Both ? Number(first) + QLatin1Char('/') + Number(second)
                                          : Number(first);
    }
};

// One column pair: group is the category or meal name for header row 1, heading the card's title
// for row 2, and card and groupId the keys that find its copy lines.
struct Dish {
    QString group;
    QString heading;
    std::int64_t card = 0;
    std::int64_t groupId = 0;
};

class Builder {
public:
    Builder(db::Database& database, BreakdownInputs& inputs) : m_db(database), m_in(inputs) {}

    BreakdownTable build() {
        layOutRows();
        // Every row from row 2 down takes 500 twips, while rows 0 and 1 keep the grid's own
        // height. figures() hides rows with 0 only after this.
        for (int r = 2; r < t.rows; ++r)
            if (t.rowHeights[r] != 0)
                t.rowHeights[r] = 500;
        // The product must be settled before layOutDishes, which filters dishes and reads figures
        // by it.
        chooseProduct();
        layOutDishes();
        totals();
        return std::move(t);
    }

private:
    void setRows(int count) {
        t.resize(count, t.cols == 0 ? 1 : t.cols);
        t.rowHeights.assign(count, -1);
    }

    void layOutRows() {
        if (m_in.view == BreakdownView::AllEaters) {
            // In each view rows 0 to 2 are headers and the last two are totals. Here each product
            // takes a per-portion row with an all-portions row below it: two products give 9 rows,
            // with products on 3–4 and 5–6 and totals on 7 and 8.
            setRows(5);
            // The lines are summed once here, for the names now and the figures after.
            m_sums = SumDraftLinesByDish(m_db, m_in.draftId);
            m_named = NamedProducts(m_db, m_sums.products);
            for (const db::Value& name : DistinctNames(m_named))
                m_products.push_back(name.toString());
            setRows(static_cast<int>(m_products.size()) * 2 + 5);
            for (std::size_t k = 0; k < m_products.size(); ++k) {
                const int r = static_cast<int>(k) * 2 + 3;
                // Only the first row of a name is kept, so figures for a repeated name land on its
                // first pair of rows.
                if (!m_productRows.contains(m_products[k]))
                    m_productRows.insert(m_products[k], r);
                for (int row : {r, r + 1}) {
                    t.at(row, 0).text = m_products[k];
                    t.mergedRows.insert(row);
                    (row == r ? m_perPortion : m_allPortions).push_back(row);
                }
            }
        } else if (m_in.view == BreakdownView::SingleEaterType) {
            setRows(8);
            for (int row : {3, 4, 5}) {
                t.at(row, 0).text = m_in.eaterTypeText.trimmed();
                t.mergedRows.insert(row);
            }
            m_perPortion = {3};
            m_allPortions = {5};
        } else {
            // Only types of eaters that appear in the copy's lines get a block, in id order, each
            // kept as (id, short name).
            m_db.forEachRow(QStringLiteral("SELECT DISTINCT t.shname AS snt, t.id AS id FROM "
                                           "type_eating AS t JOIN MENUTR_POINT1 AS m ON "
                                           "m.id_type_eating=t.id WHERE m.IDM1=? ORDER BY t.id"),
                            {Id(m_in.draftId)}, [this](const db::Row& row) {
                                m_types.emplace_back(row.at(1).toInt64(), row.at(0).toString());
                            });
            // A block has four rows: per portion at b, all portions at b+2, and rows b+1 and b+3
            // that figures() hides. Two types give 13 rows, with blocks at 3 and 7 and totals on
            // 11 and 12.
            setRows(static_cast<int>(m_types.size()) * 4 + 5);
            t.mergedCols.insert(0);
            for (std::size_t k = 0; k < m_types.size(); ++k) {
                const int b = static_cast<int>(k) * 4 + 3;
                for (int row : {b, b + 1, b + 2})
                    t.at(row, 0).text = m_types[k].second.trimmed();
                t.mergedRows.insert(b);
                t.mergedRows.insert(b + 2);
                m_perPortion.push_back(b);
                m_allPortions.push_back(b + 2);
            }
        }
    }

    void chooseProduct() {
        if (m_in.view == BreakdownView::AllEaters)
            return;
        // A pending product counts only in the block view. It is used once, and its name replaces
        // productName.
        if (m_in.view == BreakdownView::EaterTypeBlocks && m_in.pendingProductId != 0) {
            m_productId = m_in.pendingProductId;
            m_in.productName =
                m_db.scalar(QStringLiteral("SELECT pname AS pname FROM products WHERE id=?"),
                            {Id(m_productId)})
                    .toString();
            m_in.pendingProductId = 0;
            return;
        }
        // Otherwise the product is found by name, taking the lowest id when names repeat.
        m_productId = m_db.scalar(QStringLiteral("SELECT id AS id FROM products WHERE pname=? "
                                                 "ORDER BY id LIMIT 1"),
                                  {m_in.productName})
                          .toInt64();
    }

    void layOutDishes() {
        // Menu type kind 1 groups dishes by category and any other kind by meal. With allDishes
        // off, the product views keep only dishes whose lines carry the current product.
        const bool byCategory = m_in.menuTypeKind == 1;
        const bool onlyProduct = m_in.view != BreakdownView::AllEaters && !m_in.allDishes;
        // Each dish of the copy once, before its card and group are joined: the copy holds a
        // line per product and type of eaters of every dish. Its lines are at hand already.
        std::set<std::pair<std::int64_t, std::int64_t>> served;
        const auto copyLines = print::ReadDraftLines(m_db, m_in.draftId);
        for (const print::DraftLine& l : *copyLines) {
            // Lines without a card, or without a meal when grouping by meal, have no column. By
            // category the meal key is 0, so a card served at several meals makes one dish.
            if (!l.card || (!byCategory && !l.meal) ||
                (onlyProduct && (!l.product || *l.product != m_productId)))
                continue;
            served.emplace(*l.card, byCategory ? 0 : *l.meal);
        }
        // The pairs reach SQLite as one JSON text that json_each reads back, so any count needs
        // one parameter. For example {(5,2),(7,1)} gives "[[5,2],[7,1]]", and no pairs give "[]"
        // and no dishes.
        QString pairs = QStringLiteral("[");
        for (const auto& [card, meal] : served) {
            if (pairs.size() > 1)
                pairs += QLatin1Char(',');
            pairs += QStringLiteral("[%1,%2]").arg(card).arg(meal);
        }
        pairs += QLatin1Char(']');
        const db::Params params{pairs};
        const QString lines =
            QStringLiteral("SELECT json_extract(value,'$[0]') AS id_card, json_extract(value,"
                           "'$[1]') AS id_eating FROM json_each(?)");
        // By category the group is the card's dish category; by meal it is the line's meal, so one
        // card can form a dish under each meal.
        const QString group =
            byCategory ? QStringLiteral("g.tname AS gname, g.id AS gid FROM (%1) AS m JOIN "
                                        "card_recipes AS c ON c.id=m.id_card JOIN type_meal AS g "
                                        "ON g.id=c.id_type_meal")
                       : QStringLiteral("g.ename AS gname, g.id AS gid FROM (%1) AS m JOIN "
                                        "card_recipes AS c ON c.id=m.id_card JOIN eating AS g ON "
                                        "g.id=m.id_eating");
        std::vector<Dish> dishes;
        // " №number" and "/numRec" are appended only when set: concatenating a null gives null,
        // which ifnull turns into nothing.
        m_db.forEachRow(
            QStringLiteral("SELECT c.cname||ifnull(' №'||c.number,'')||ifnull('/'||c.numRec,'') AS "
                           "ccname, m.id_card AS id_card, ") +
                group.arg(lines) + QStringLiteral(" ORDER BY g.id, m.id_card"),
            params, [&dishes](const db::Row& row) {
                const Dish d{row.at(2).toString(), row.at(0).toString(), row.at(1).toInt64(),
                             row.at(3).toInt64()};
                // Rows arrive sorted by group and then card, so comparing with the last dish drops
                // repeats of a card within a group.
                if (dishes.empty() || dishes.back().card != d.card ||
                    dishes.back().groupId != d.groupId)
                    dishes.push_back(d);
            });
        // The grid's columns once: a name column, two per dish and the totals.
        t.resize(t.rows, 3 + 2 * static_cast<int>(dishes.size()));
        // All eaters get every dish filled from one read before the loop; the other views read per
        // dish in figures().
        if (m_in.view == BreakdownView::AllEaters)
            allEatersFigures(dishes);
        // Dish k takes columns 2k+1 and 2k+2, with the figure in the second. With two dishes these
        // are 1–2 and 3–4, column 5 stays empty and column 6 holds the totals.
        int i = 1;
        for (const Dish& d : dishes) {
            // Putting the group name in both columns of a dish lets merged row 1 join the dishes
            // of one group under a single heading.
            t.at(1, i).text = d.group;
            t.at(1, i + 1).text = d.group;
            t.at(2, i + 1).text = d.heading;
            t.dishColumnIds[static_cast<std::size_t>(i + 1)] = d.card;
            if (m_in.view != BreakdownView::AllEaters)
                figures(d, i + 1);
            t.mergedRows.insert(0);
            t.mergedRows.insert(1);
            t.at(1, i).centred = true;
            i += 2;
        }
    }

    // The lines are found by their dish: the copy's own index would walk every line of the
    // copy for each dish.
    QString lineCondition(const Dish& d, db::Params& params) const {
        // Parameters are appended as card, copy and, when grouping by meal, the meal, in the order
        // of the placeholders. Any parameters the caller already put first stay ahead of them.
        params.push_back(Id(d.card));
        params.push_back(Id(m_in.draftId));
        if (m_in.menuTypeKind == 1)
            return QStringLiteral(" WHERE m.id_card=? AND +m.IDM1=?");
        params.push_back(Id(d.groupId));
        return QStringLiteral(" WHERE m.id_card=? AND +m.IDM1=? AND +m.id_eating=?");
    }

    // The figures of every dish for all eaters, from the copy's lines summed per meal, dish,
    // product and balance in one read: a dish's figure of a product is a portion's and all
    // portions' sums on the product's row. Of two groups of a dish under one name, the later
    // by meal, product and balance shows.
    void allEatersFigures(const std::vector<Dish>& dishes) {
        const bool byCategory = m_in.menuTypeKind == 1;
        std::map<std::pair<std::int64_t, std::int64_t>, int> columnOf;
        for (std::size_t k = 0; k < dishes.size(); ++k)
            columnOf[{dishes[k].card, byCategory ? 0 : dishes[k].groupId}] =
                static_cast<int>(k) * 2 + 2;
        const auto value = [](const std::optional<double>& sum, bool whole) {
            const db::Value v = sum ? db::Value(*sum) : db::Value();
            return whole ? RaisedToWhole(v) : v;
        };
        for (const DraftLineGroup& g : m_sums.groups) {
            if (!byCategory && !g.meal)
                continue;
            const auto column = columnOf.find({g.card, byCategory ? 0 : *g.meal});
            const auto product = m_named.find(g.product);
            if (column == columnOf.end() || product == m_named.end())
                continue;
            const auto found = m_productRows.constFind(product->second.name.toString());
            if (found == m_productRows.cend())
                continue;
            const int r = *found;
            const int col = column->second;
            const bool whole = product->second.rule.toInt() == 1;
            t.at(r, col).text = Figure(m_in.quantity, value(g.gross, whole), value(g.net, whole));
            t.at(r + 1, col).text =
                Figure(m_in.quantity, value(g.grossAll, whole), value(g.netAll, whole));
            t.at(r + 1, col).large = true;
        }
    }

    void figures(const Dish& d, int col) {
        if (m_in.view == BreakdownView::SingleEaterType) {
            // Each line overwrites the same cells, so the last line shows here; in the block view
            // only the first line shows.
            for (const db::Row& line : typeLines(d, m_in.eaterTypeId)) {
                t.at(3, col).text = Figure(m_in.quantity, line.at(1), line.at(2));
                t.at(5, col).text = Figure(m_in.quantity, line.at(3), line.at(4));
                t.at(5, col).large = true;
            }
            t.rowHeights[4] = 0;
            return;
        }
        for (std::size_t k = 0; k < m_types.size(); ++k) {
            const int b = static_cast<int>(k) * 4 + 3;
            const db::RowSet lines = typeLines(d, m_types[k].first);
            if (!lines.isEmpty()) {
                const db::Row& line = lines.at(0);
                t.at(b, col).text = Figure(m_in.quantity, line.at(1), line.at(2));
                t.at(b + 2, col).text = Figure(m_in.quantity, line.at(3), line.at(4));
                t.at(b + 2, col).large = true;
            }
            // Rows b+1 and b+3 are hidden even when the type has no line for this dish.
            t.rowHeights[b + 1] = 0;
            t.rowHeights[b + 3] = 0;
        }
    }

    // The current product's lines of a dish for one type of eaters, by product name.
    db::RowSet typeLines(const Dish& d, std::int64_t type) {
        db::Params params{Id(type)};
        QString where = lineCondition(d, params);
        where.replace(QStringLiteral(" WHERE "), QStringLiteral(" WHERE +m.id_type_eating=? AND "));
        params.push_back(m_in.productName);
        return m_db.query(QStringLiteral("SELECT p.pname AS pname, m.kol AS kol, m.kolN AS kolN, "
                                         "m.kolv AS kolv, m.kolNv AS kolNv FROM MENUTR_POINT1 AS m "
                                         "JOIN products AS p ON p.id=m.id_product") +
                              where + QStringLiteral(" AND p.pname=? ORDER BY p.pname, m.IDMP1"),
                          params);
    }

    void totals() {
        const int last = t.cols - 1;
        const int P = t.rows - 2;
        const int A = t.rows - 1;
        t.at(P, 0).text = Total;
        t.at(A, 0).text = Total;
        t.mergedCols.insert(0);
        t.at(P, 0).bold = t.at(P, 0).centred = true;
        // Spaces give the two header cells of column 0 equal text, so merged column 0 joins them.
        t.at(1, 0).text = QStringLiteral(" ");
        t.at(2, 0).text = QStringLiteral(" ");
        t.mergedRows.insert(1);
        t.mergedRows.insert(2);
        // Each figure is read once, for its column's total and its row's.
        std::vector<Sum> rowSums(static_cast<std::size_t>(t.rows));
        // summed marks the rows whose row sums take() computes. Other rows in totalled are read
        // again below.
        std::vector<bool> summed(static_cast<std::size_t>(t.rows), false);
        for (const std::vector<int>* rows : {&m_perPortion, &m_allPortions})
            for (int r : *rows)
                summed[static_cast<std::size_t>(r)] = true;
        // Row by row, so that a large grid is read in the order it is kept; each column still
        // adds its rows, and each row its columns, in their order.
        std::vector<Sum> portions(static_cast<std::size_t>(last + 1));
        std::vector<Sum> alls(static_cast<std::size_t>(last + 1));
        // Each non-empty figure of row r goes into its column's sum, and into the row's sum for
        // every column short of the totals column.
        const auto take = [&](std::vector<Sum>& columns, int r) {
            const std::vector<GridCell>& cells = t.cells[static_cast<std::size_t>(r)];
            Sum& rowSum = rowSums[static_cast<std::size_t>(r)];
            for (int c = 1; c <= last; ++c) {
                const QString& text = cells[static_cast<std::size_t>(c)].text;
                if (text.isEmpty())
                    continue;
                const FigureParts parts = ReadFigure(text);
                columns[static_cast<std::size_t>(c)].add(parts);
                if (c < last)
                    rowSum.add(parts);
            }
        };
        for (int r : m_perPortion)
            take(portions, r);
        for (int r : m_allPortions)
            take(alls, r);
        // Every column from 1 gets totals, including empty ones, which show an empty Sum's text.
        // Merging is lifted on these columns so equal totals stay apart.
        for (int c = 1; c <= last; ++c) {
            const Sum& portion = portions[static_cast<std::size_t>(c)];
            const Sum& all = alls[static_cast<std::size_t>(c)];
            t.at(P, c) = {portion.text(m_in.quantity), true, false, false};
            t.at(A, c) = {all.text(m_in.quantity), true, true, false};
            t.mergedCols.erase(c);
        }
        std::vector<int> totalled;
        // In the single-type view hidden row 4 is totalled too; its cells are empty, so its sum
        // stays zero.
        if (m_in.view == BreakdownView::SingleEaterType)
            totalled = {3, 4, 5};
        else
            for (std::size_t k = 0; k < m_perPortion.size(); ++k)
                totalled.insert(totalled.end(), {m_perPortion[k], m_allPortions[k]});
        totalled.insert(totalled.end(), {P, A});
        std::vector<bool> allPortions(static_cast<std::size_t>(t.rows), false);
        for (int r : m_allPortions)
            allPortions[static_cast<std::size_t>(r)] = true;
        // Rows that take() skipped (P, A and row 4) are summed from their cells now. That makes
        // P's and A's totals the sum of the column totals just written: P cells 2, 0 and 3 give 5.
        for (int r : totalled) {
            Sum sum = rowSums[static_cast<std::size_t>(r)];
            if (!summed[static_cast<std::size_t>(r)])
                for (int c = 1; c < last; ++c)
                    sum.add(t.text(r, c));
            GridCell& cell = t.at(r, last);
            cell.text = sum.text(m_in.quantity);
            cell.bold = true;
            cell.large = r == A || allPortions[static_cast<std::size_t>(r)];
        }
        // The totals rows leave free merging so that equal neighbouring totals stay separate.
        t.mergedRows.erase(P);
        t.mergedRows.erase(A);
        // The two Total cells join down the merged last column into one bold header.
        t.at(1, last).text = Total;
        t.at(2, last).text = Total;
        t.mergedCols.insert(last);
        t.at(1, last).bold = t.at(1, last).centred = true;
    }

    db::Database& m_db;
    BreakdownInputs& m_in;
    BreakdownTable t;
    std::vector<QString> m_products;
    DraftLineSums m_sums;              // all eaters: the copy's lines summed
    NamedProductMap m_named;           // and their products
    QHash<QString, int> m_productRows; // the first row of each product's name
    std::vector<std::pair<std::int64_t, QString>> m_types;
    std::vector<int> m_perPortion;
    std::vector<int> m_allPortions;
    std::int64_t m_productId = 0;
};

} // namespace

void BreakdownTable::resize(int rowCount, int colCount) {
    rows = rowCount;
    cols = colCount;
    cells.resize(static_cast<std::size_t>(rowCount));
    for (auto& row : cells)
        row.resize(static_cast<std::size_t>(colCount));
    rowHeights.resize(static_cast<std::size_t>(rowCount), -1);
    dishColumnIds.resize(static_cast<std::size_t>(colCount), 0);
}

std::int64_t BreakdownTable::dishOf(int col) const {
    return col >= 0 && col < static_cast<int>(dishColumnIds.size())
               ? dishColumnIds[static_cast<std::size_t>(col)]
               : 0;
}

// The inputs go by reference because the block view writes the shown product's name and clears the
// pending id.
BreakdownTable BuildBreakdown(db::Database& database, BreakdownInputs& inputs) {
    return Builder(database, inputs).build();
}

// Any position below 1, such as -1, reads as Gross; 1 is Net and anything above is Both.
QuantityKind QuantityKindAt(int position) {
    if (position < 1)
        return QuantityKind::Gross;
    return position == 1 ? QuantityKind::Net : QuantityKind::Both;
}

} // namespace menureq
