// Form 299: one product per two rows under the heads, with its price, its quantities in the
// dish columns, the formulas of the outputs per day, the issue and the sum; then the auxiliary
// rows go and the signatures follow.
#include "form299parts.h"
#include "printframe.h"
#include "signatures.h"

#include "calc/prices.h"
#include "core/globals.h"
#include "settings/appsettings.h"
#include "vb/vb.h"

#include <algorithm>
#include <map>
#include <tuple>
#include <unordered_map>

namespace menureq::print::form299 {

using office::CellRange;

namespace {

struct Product {
    std::int64_t id = 0;
    QString name, unit;
    double koef = 0;
    int upperRow = 0;
};

std::vector<Product> productList(Fill& f) {
    std::vector<Product> products;
    for (const db::Row& r :
         f.db.query(QStringLiteral(
                        "SELECT DISTINCT trim(p.pname) AS pnam, p.id AS id, trim(e.ename) AS enam, "
                        "e.koef AS koef FROM menutr_point AS m "
                        "JOIN products AS p ON p.id=m.id_product "
                        "JOIN ed_izmer AS e ON e.id=p.id_ed_izmer WHERE m.IDM=? "
                        "ORDER BY pnam COLLATE NOCASE, p.id"),
                    {db::Value(f.in.requirementId)}))
        products.push_back(
            {r.at(1).toInt64(), r.at(0).toString(), r.at(2).toString(), r.at(3).toDouble(), 0});
    return products;
}

// "ChOdin": 0 prints the quantity for all eaters only, one merged cell per product.
bool oneRowLayout() {
    const QString stored =
        settings::GetSetting(settings::SectionUser, QStringLiteral("ChOdin"), QStringLiteral("1"));
    return vb::Val(stored) == 0;
}

QString cell(int r, int c) {
    return QStringLiteral("R%1C%2").arg(r).arg(c);
}

// "=Ra +Rb " from the terms, the last "+" dropped as the sum of the form writes it; no term
// gives an empty text, which clears the cell.
QString sumOf(const std::vector<QString>& terms) {
    QString text = QStringLiteral("=");
    for (const QString& term : terms)
        text += term + QStringLiteral(" +");
    text.chop(1);
    return text;
}

// The column of each requirement line: by meal, the one of its dish, type, meal and output;
// by category, the columns of its dish and type take its lines one each in their order of
// entry, a further line adding to the last.
class ColumnFinder {
public:
    ColumnFinder(const std::vector<DishColumn>& columns, bool byMeal)
        : m_columns(columns), m_byMeal(byMeal) {}
    int find(std::int64_t card, std::int64_t type, std::int64_t meal, double output,
             std::int64_t product) {
        if (m_byMeal) {
            for (std::size_t i = 0; i < m_columns.size(); ++i) {
                const DishColumn& c = m_columns[i];
                if (c.cardId == card && c.typeId == type && c.groupId == meal &&
                    static_cast<float>(c.output) == static_cast<float>(output))
                    return 9 + static_cast<int>(i);
            }
            return 0;
        }
        std::vector<int> matching;
        for (std::size_t i = 0; i < m_columns.size(); ++i)
            if (m_columns[i].cardId == card && m_columns[i].typeId == type)
                matching.push_back(9 + static_cast<int>(i));
        if (matching.empty())
            return 0;
        int& seen = m_seen[{card, type, product}];
        const int col =
            matching[std::min<std::size_t>(static_cast<std::size_t>(seen), matching.size() - 1)];
        ++seen;
        return col;
    }

private:
    const std::vector<DishColumn>& m_columns;
    bool m_byMeal;
    std::map<std::tuple<std::int64_t, std::int64_t, std::int64_t>, int> m_seen;
};

} // namespace

void WriteProducts(Fill& f) {
    office::Sheet& s = f.sheet;
    const int digits = core::globals().RoundDigits;
    const bool oneRow = oneRowLayout();
    const int issue = f.correctionColumn - 1;
    const int price = f.lastColumn - 7, sum = f.lastColumn - 6;
    // Wide enough for "Фактически" of the issue's bold head.
    for (int c = f.lastColumn - 8; c <= f.lastColumn - 6; ++c)
        s.setColumnWidth(c, 11);
    std::vector<Product> products = productList(f);
    std::vector<std::int64_t> ids;
    for (const Product& p : products)
        ids.push_back(p.id);
    std::unordered_map<std::int64_t, double> perGram;
    if (f.in.priceMode == 0)
        perGram = calc::LastDeliveryPricesPerGram(f.db, f.in.day, ids, f.in.storeId);
    const QString moneyFormat =
        QStringLiteral("#0.") + QString(std::max(digits, 0), QLatin1Char('0'));
    const int firstRow = f.row(26);
    std::unordered_map<std::int64_t, int> rowOf;
    int k = 0;
    for (Product& p : products) {
        ++k;
        const int u = f.row(24 + 2 * k);
        p.upperRow = u;
        rowOf.emplace(p.id, u);
        const auto both = [u](int c1, int c2) { return CellRange::of(u, c1, u + 1, c2); };
        s.merge(both(1, 1));
        f.font(both(1, 1));
        s.setValue(u, 1, static_cast<double>(p.id));
        s.merge(both(4, 7));
        f.font(both(4, 7));
        s.setValue(u, 4, p.name);
        s.setHAlign(both(4, 7), office::HAlign::Left);
        // A long name takes the product's two rows.
        s.setWrap(both(4, 7), true);
        s.setVAlign(both(4, 7), office::VAlign::Center);
        s.merge(both(8, 8));
        s.setHAlign(both(8, 8), office::HAlign::Center);
        f.font(both(8, 8));
        s.setValue(u, 8, p.unit);
        s.merge(both(3, 3));
        s.setHAlign(both(3, 3), office::HAlign::Center);
        f.font(both(3, 3));
        s.setValue(u, 3, static_cast<double>(k));
        if (f.in.priceMode == 0) {
            const auto found = perGram.find(p.id);
            const double unitPrice = found == perGram.end() ? 0 : found->second * p.koef;
            s.setValue(u, price, vb::Round(unitPrice, digits));
        } else if (f.in.priceMode == 1) {
            const db::Value planned =
                f.db.scalar(QStringLiteral("SELECT plpris AS plpris FROM products WHERE id=?"),
                            {db::Value(p.id)});
            // An empty planned price leaves the cell empty.
            if (!planned.isNull())
                s.setValue(u, price,
                           vb::Round(vb::Val(planned.toString().replace(QLatin1Char(','),
                                                                        QLatin1Char('.'))),
                                     digits));
        }
        f.font(u, price);
        f.font(u, sum);
        s.merge(both(price, price));
        if (oneRow) {
            s.merge(both(sum, sum));
            s.setFormulaLocal(u, sum,
                              QStringLiteral("=(%1*%2)").arg(cell(u, price), cell(u, issue)));
            s.setNumberFormat(CellRange::cell(u, sum), moneyFormat);
        } else {
            s.setNumberFormat(CellRange::cell(u + 1, sum), moneyFormat);
            s.setFormulaLocal(u + 1, sum,
                              QStringLiteral("=%1*%2").arg(cell(u, price), cell(u + 1, issue)));
            s.setFormulaLocal(u, sum,
                              QStringLiteral("=(%1*%2)/%3")
                                  .arg(cell(u, price), cell(u, issue), vb::NumberToText(p.koef)));
            s.setNumberFormat(CellRange::cell(u, sum), moneyFormat);
        }
    }
    const int lastRow = f.row(25 + 2 * k);
    if (oneRow)
        for (const Product& p : products)
            for (int c = 9; c < f.totalsColumn; ++c)
                s.merge(CellRange::of(p.upperRow, c, p.upperRow + 1, c));
    if (k > 0) {
        s.setTableBorders(CellRange::of(firstRow, 3, lastRow, 9));
        if (f.totalsColumn > 9)
            s.setTableBorders(CellRange::of(firstRow, 9, lastRow, f.totalsColumn - 1));
        s.setTableBorders(CellRange::of(f.row(21), f.totalsColumn, f.row(22), f.lastColumn));
        s.setTableBorders(CellRange::of(firstRow, f.totalsColumn, lastRow, f.lastColumn));
    }
    f.say(80);

    // The quantities, each line in the one column of its dish, type, meal and output; lines
    // that meet there add up.
    ColumnFinder finder(f.columns, f.in.menuTypeKind != 1);
    std::map<std::pair<int, int>, std::pair<double, double>> written; // (row, col): portion, all
    for (const db::Row& line :
         f.db.query(QStringLiteral("SELECT id_product AS id_product, id_card AS id_card, "
                                   "id_type_eating AS id_type_eating, id_eating AS id_eating, "
                                   "output AS output, %1 AS portion, %2 AS alleaters "
                                   "FROM menutr_point WHERE IDM=? ORDER BY IDMP")
                        .arg(f.in.brutto ? QStringLiteral("kol") : QStringLiteral("kolN"),
                             f.in.brutto ? QStringLiteral("kolv") : QStringLiteral("kolNv")),
                    {db::Value(f.in.requirementId)})) {
        const auto productRow = rowOf.find(line.at(0).toInt64());
        if (productRow == rowOf.end())
            continue;
        const int col =
            finder.find(line.at(1).toInt64(), line.at(2).toInt64(), line.at(3).toInt64(),
                        line.at(4).toDouble(), line.at(0).toInt64());
        if (col == 0)
            continue;
        auto& total = written[{productRow->second, col}];
        total.first += line.at(5).toDouble();
        total.second += line.at(6).toDouble();
    }
    for (const auto& [at, quantity] : written) {
        const auto [u, c] = at;
        f.font(u, c);
        if (oneRow) {
            s.setValue(u, c, quantity.second);
            s.setBold(CellRange::cell(u, c), true);
            f.size(CellRange::cell(u, c), f.schrif1);
            s.setHAlign(CellRange::cell(u, c), office::HAlign::Right);
        } else {
            s.setValue(u, c, quantity.first);
            s.setValue(u + 1, c, quantity.second);
            s.setHAlign(CellRange::of(u, c, u + 1, c), office::HAlign::Right);
            s.setBold(CellRange::cell(u + 1, c), true);
            f.size(CellRange::cell(u + 1, c), f.schrif1);
        }
    }

    // A formula cell of the output-per-day and issue columns: merged with the row below in the
    // one-row layout and sized by "Schrif2"; in the two-row layout a product's quantity for all
    // eaters (its lower row) takes "Schrif2" and its portion "Schrif", whatever rows were
    // inserted above.
    const auto formulaCell = [&](int r, int c, const QString& formula) {
        if (oneRow) {
            s.merge(CellRange::of(r, c, r + 1, c));
            f.size(CellRange::cell(r, c), f.schrif2);
        } else if ((r - firstRow) % 2 != 0) {
            f.size(CellRange::cell(r, c), f.schrif2);
        } else {
            f.font(r, c);
        }
        s.setFormulaLocal(r, c, formula);
        s.setHAlign(CellRange::cell(r, c), office::HAlign::Right);
    };
    const int step = oneRow ? 2 : 1;
    for (std::size_t i = 0; i < f.childTypes.size(); ++i) {
        const int col = f.totalsColumn + static_cast<int>(i);
        for (int r = firstRow; r <= lastRow; r += step) {
            std::vector<QString> terms;
            for (std::size_t c = 0; c < f.columns.size(); ++c)
                if (f.columns[c].typeId == f.childTypes[i].id)
                    terms.push_back(cell(r, 9 + static_cast<int>(c)));
            formulaCell(r, col, sumOf(terms));
        }
    }
    f.say(95);
    const int staffTypes = CountEaterTypes(f, true);
    const int issueAt = f.totalsColumn + f.eaterTypeCount - staffTypes;
    for (int r = firstRow; r <= lastRow; r += step) {
        std::vector<QString> terms;
        for (int c = f.totalsColumn; c < issueAt; ++c)
            terms.push_back(cell(r, c));
        formulaCell(r, issueAt, sumOf(terms));
    }
    if (oneRow)
        for (const Product& p : products)
            for (int c = f.totalsColumn + 2; c <= f.lastColumn; ++c)
                s.merge(CellRange::of(p.upperRow, c, p.upperRow + 1, c));
    s.deleteRows(f.row(23), 3);
    if (k > 0) {
        f.productsFirstRow = firstRow - 3;
        f.productsLastRow = lastRow - 3;
    }
    s.clearContents(CellRange::of(f.row(23), 1, std::max(lastRow, f.row(23)), 1));
    ПодписиМТ(f.db, s, lastRow - 1);
    // The book opens on the requirement's number.
    s.view().activeRow = 3;
    s.view().activeCol = 17;
}

} // namespace menureq::print::form299
