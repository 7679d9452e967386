#include "stockneed.h"

#include "calc/calculation.h"
#include "calc/kitchensettings.h"
#include "calc/quantities.h"
#include "stock/batchbalances.h"
#include "vb/vb.h"

#include <QCollator>

#include <cmath>

namespace planmenu::analysis {

namespace {

struct ProductUnit {
    QString name;
    db::Value ruleOkr;
    double koef = 0;
    QString unitName;
};

ProductUnit productUnit(calc::Calculation& calc, std::int64_t productId) {
    const calc::ProductInfo* p = calc.product(productId);
    if (!p)
        return {};
    return {p->name, p->ruleOkr, p->unitFactor.value_or(0), p->unitName};
}

} // namespace

double LineNeed(double x, const db::Value& ruleOkr) {
    const std::int64_t r = ruleOkr.toInt64();
    if (ruleOkr.isNull() || r == 0)
        return calc::RoundHalfEven(x, 4);
    if (calc::RoundHalfEven(x, static_cast<int>(r - 1)) != 0) {
        if (r == 1) {
            const double whole = std::trunc(x);
            return x > whole ? whole + 1 : whole;
        }
        return calc::RoundHalfEven(x, static_cast<int>(r - 1));
    }
    for (std::int64_t k = r; k <= r + 3; ++k) {
        const double v = calc::RoundHalfEven(x, static_cast<int>(k));
        if (v != 0)
            return v;
    }
    return calc::RoundHalfEven(x, static_cast<int>(r + 4));
}

std::vector<NeedLine> DayMenuNeedLines(calc::Calculation& calc, std::int64_t dayMenuId,
                                       std::int64_t eaterTypeId) {
    std::vector<NeedLine> lines;
    for (const calc::DayMenuProductRow& row : calc::DayMenuProducts(calc, dayMenuId, eaterTypeId))
        lines.push_back(
            {eaterTypeId, row.productId, row.grossPerPortion * static_cast<double>(row.eaters)});
    return lines;
}

StockNeed NeedAgainstStock(db::Database& database, std::int64_t dayMenuId, const QDate& fallback) {
    StockNeed need;
    const db::Value date = database.scalar(
        QStringLiteral("SELECT ddate AS d FROM day_menu WHERE id=?"), {IdValue(dayMenuId)});
    need.date = date.isNull() || !date.toDate().isValid() ? fallback : date.toDate();

    // Needs per product and type of eater.
    struct PerType {
        QString shname;
        double grams = 0;
        double units = 0; // the sum of the lines' rounded needs in the product's unit
    };
    std::map<std::int64_t, ProductUnit> products;
    std::map<std::int64_t, std::map<std::int64_t, PerType>> needs; // product, eater type
    calc::Calculation calc(database); // cards and products read once for every type
    for (const db::Row& eater : database.query(
             QStringLiteral("SELECT DISTINCT q.id_type_eating AS tid, t.shname AS shname "
                            "FROM quantity_eating AS q JOIN day_menu_point AS d "
                            "ON d.id=q.id_day_menu_point JOIN type_eating AS t "
                            "ON t.id=q.id_type_eating AND t.status=-1 WHERE d.id_day_menu=?"),
             {IdValue(dayMenuId)})) {
        const std::int64_t tid = eater.at(0).toInt64();
        const std::vector<NeedLine> lines = DayMenuNeedLines(calc, dayMenuId, tid);
        std::vector<std::int64_t> ids;
        for (const NeedLine& line : lines)
            ids.push_back(line.productId);
        calc.loadProducts(ids);
        for (const NeedLine& line : lines) {
            auto p = products.find(line.productId);
            if (p == products.end())
                p = products.emplace(line.productId, productUnit(calc, line.productId)).first;
            PerType& t = needs[line.productId][tid];
            t.shname = eater.at(1).toString();
            t.grams += line.grams;
            if (p->second.koef != 0)
                t.units += LineNeed(line.grams / p->second.koef, p->second.ruleOkr);
        }
    }

    // The stock of each product needed in grams, each batch converted by its own unit's
    // factor; batches of every storage count, and of a storage that is gone or of none.
    std::map<std::int64_t, double> stockGrams;
    stock::BatchFilter needed;
    needed.withoutStorage = true;
    needed.productIds.emplace();
    for (const auto& [productId, perType] : needs)
        needed.productIds->push_back(productId);
    const stock::BatchRemaindersSql remainders =
        stock::BatchRemaindersCte(stock::AnyStorage, need.date, needed);
    database.forEachRow(
        QStringLiteral("WITH ") + remainders.cte +
            QStringLiteral(" SELECT b.id_product AS pid, sum(b.ostatok*e.koef) AS g "
                           "FROM batch_remainder AS b JOIN ed_izmer AS e "
                           "ON e.id=b.id_ed_izmer GROUP BY b.id_product"),
        remainders.params, [&stockGrams](const db::Row& row) {
            stockGrams[row.at(0).toInt64()] = row.at(1).toDouble();
        });

    struct Line {
        QString product;
        QString eater;
        AnalysisRow row;
        std::int64_t productId;
    };
    std::vector<Line> lines;
    for (const auto& [productId, perType] : needs) {
        const ProductUnit& unit = products[productId];
        double totalGrams = 0, totalUnits = 0;
        for (const auto& [tid, t] : perType) {
            totalGrams += t.grams;
            totalUnits += t.units;
        }
        const QString total = NumberText(calc::RoundHalfEven(totalGrams, 0)) +
                              QStringLiteral(" г (") + NumberText(totalUnits) + QLatin1Char(' ') +
                              unit.unitName + QLatin1Char(')');
        QString stock;
        const auto found = stockGrams.find(productId);
        if (found != stockGrams.end())
            stock = unit.koef != 0
                        ? NumberText(calc::RoundHalfEven(found->second, 0)) +
                              QStringLiteral(" г (") +
                              NumberText(calc::RoundHalfEven(found->second / unit.koef, 0)) +
                              QLatin1Char(' ') + unit.unitName + QLatin1Char(')')
                        : QStringLiteral("0");
        for (const auto& [tid, t] : perType) {
            double grams = calc::RoundHalfEven(t.grams, 0);
            if (grams == 0)
                grams = calc::RoundHalfEven(t.grams, 2);
            AnalysisRow r;
            r.set(0, QString());
            r.set(1, OneLine(unit.name));
            r.set(2, OneLine(t.shname));
            r.set(3, NumberText(grams) + QStringLiteral(" г (") +
                         NumberText(calc::RoundHalfEven(t.units, 3)) + QLatin1Char(' ') +
                         unit.unitName + QLatin1Char(')'));
            r.set(4, total);
            r.set(5, stock);
            r.set(6, QString::number(productId));
            lines.push_back({unit.name, t.shname, r, productId});
        }
    }
    static const QCollator collator = [] {
        QCollator c{QLocale(QLocale::Russian, QLocale::Russia)};
        c.setCaseSensitivity(Qt::CaseInsensitive);
        return c;
    }();
    std::stable_sort(lines.begin(), lines.end(), [](const Line& x, const Line& y) {
        if (const int p = collator.compare(x.product, y.product))
            return p < 0;
        if (x.productId != y.productId)
            return x.productId < y.productId;
        return collator.compare(x.eater, y.eater) < 0;
    });
    for (Line& l : lines)
        need.rows.push_back(std::move(l.row));

    for (AnalysisRow& r : need.rows) {
        QString n = r.text(4);
        QString s = r.text(5);
        if (s.size() == 1 && vb::Val(s) == 0 && !n.startsWith(QStringLiteral("0 г")))
            need.zeroStock = true;
        n = n.section(QLatin1Char(' '), 0, 0);
        s = s.section(QLatin1Char(' '), 0, 0);
        if (s.isEmpty() || CellNumber(s) < CellNumber(n))
            r.paint(1, 6, RedColour(), true);
    }
    for (std::size_t i = 0; i + 1 < need.rows.size(); ++i) {
        if (need.rows[i].text(6) != need.rows[i + 1].text(6))
            continue;
        need.rows[i + 1].cell(1).text = QStringLiteral(" ");
        need.rows[i].cell(4).text = QStringLiteral(" ");
        need.rows[i].cell(5).text = QStringLiteral(" ");
    }
    return need;
}

} // namespace planmenu::analysis
