#include "dishcomposition.h"

#include "compositionlines.h"
#include "sqltexts.h"

#include "calc/kitchensettings.h"
#include "calc/nutrition.h"
#include "calc/prices.h"
#include "core/boundset.h"
#include "core/globals.h"
#include "vb/vb.h"

#include <QHash>

#include <algorithm>
#include <optional>

namespace refbooks {

namespace {

using sql::Id;
using namespace composition;

struct Columns {
    int last = 0;
    int brutto = -1, netto = -1, stoimMarkup = -1, stoim = -1, price = -1;
    std::vector<std::pair<int, QString>> vitamins; // position, short name
    QStringList fields;

    explicit Columns(const ListLayout& detail) {
        last = detail.last();
        for (int j = 0; j <= last; ++j) {
            const QString& f = detail.columns[static_cast<std::size_t>(j)].field;
            fields << f;
            const QString lower = f.toLower();
            if (lower == QLatin1String("bruttto"))
                brutto = j;
            else if (lower == QLatin1String("nettto"))
                netto = j;
            else if (lower == QLatin1String("stoim"))
                (stoimMarkup < 0 ? stoimMarkup : stoim) = j;
            else if (lower == QLatin1String("price"))
                price = j;
            else if (f.startsWith(QLatin1Char('$')))
                vitamins.emplace_back(j, f.mid(1));
        }
    }
};

class Composer {
public:
    Composer(calc::Calculation& calc, const ListLayout& detail, std::int64_t dishId)
        : m_calc(calc), m_db(calc.database()), m_cols(detail), m_dish(dishId),
          m_rows(static_cast<int>(detail.columns.size())), m_digits(core::globals().RoundDigits) {}

    FilledRows run() {
        m_firstProduct =
            m_db.scalar(QStringLiteral("SELECT id FROM products ORDER BY id LIMIT 1")).toInt64();
        std::vector<Line> lines = readLines();
        std::stable_sort(lines.begin(), lines.end(), [](const Line& a, const Line& b) {
            if (a.tid != b.tid)
                return a.tid < b.tid;
            if (a.oid != b.oid)
                return a.oid < b.oid;
            return OrderKey(a) < OrderKey(b);
        });
        readPricesAndVitamins(lines);
        std::int64_t tid = lines.empty() ? 0 : lines.front().tid;
        std::int64_t lastOutput = 0;
        int titles = 0;
        for (const Line& l : lines) {
            int row;
            if (l.oid != lastOutput) {
                if (titles > 0)
                    footer(tid);
                tid = l.tid;
                title(tid);
                ++titles;
                row = m_rows.add();
                m_rows.cell(row, 0) = QStringLiteral(" ");
            } else {
                row = m_rows.add();
            }
            fillLine(row, l);
            if (l.card && !l.variant)
                expand(l);
            lastOutput = l.oid;
            if (l.variant || l.comment)
                for (int j = 1; j <= m_cols.last; ++j)
                    m_rows.setColour(m_rows.size() - 1, j, ShadowColour());
        }
        footer(tid);
        return std::move(m_rows);
    }

private:
    std::vector<Line> readLines() {
        std::vector<Line> lines;
        m_db.forEachRow(LinesSql(false, false), {Id(m_dish), Id(m_firstProduct), Id(m_dish)},
                        [&lines](const db::Row& row) { lines.push_back(ReadLine(row)); });
        for (Line& l : lines)
            Weigh(l, l.output1);
        return lines;
    }

    void readPricesAndVitamins(const std::vector<Line>& lines) {
        std::vector<std::int64_t> products;
        for (const Line& l : lines)
            if (!l.card && !l.comment)
                products.push_back(l.pid);
        loadPrices(products);
        if (m_cols.vitamins.empty() || products.empty())
            return;
        m_db.forEachRow(
            QStringLiteral("SELECT vq.id_product, lower(v.shname), vq.quantity "
                           "FROM vitamin_quantity AS vq JOIN vitamin AS v ON v.id=vq.id_vitamin "
                           "WHERE vq.id_product IN (SELECT value FROM json_each(?)) "
                           "ORDER BY vq.id"),
            {core::IdSet(products)}, [this](const db::Row& r) {
                const QPair<std::int64_t, QString> key{r.at(0).toInt64(), r.at(1).toString()};
                if (!m_vitamins.contains(key))
                    m_vitamins.insert(key, r.at(2));
            });
    }

    // The last-delivery prices come from the calculation's own reading, which the costs of
    // nested cards and outputs share.
    void loadPrices(const std::vector<std::int64_t>& products) {
        if (!products.empty())
            m_calc.loadLastDeliveryPrices(m_calc.today(), products);
    }

    std::optional<double> priceOf(const Line& l) {
        if (l.card || l.comment)
            return std::nullopt;
        const auto price = m_calc.lastDeliveryPrice(m_calc.today(), l.pid);
        return price ? std::optional(calc::RoundHalfEven(*price, m_digits)) : std::nullopt;
    }

    void title(std::int64_t tid) {
        const int row = m_rows.add();
        for (const int j : {m_cols.stoimMarkup, m_cols.stoim})
            if (j >= 0)
                m_rows.cell(row, j) = QStringLiteral(" ");
        m_rows.cell(row, 1) = CellText(m_db.scalar(
            QStringLiteral("SELECT shname FROM type_eating WHERE id=? AND NOT status=0"),
            {Id(tid)}));
        m_rows.setLook(row, 1, MarkRed(), true);
        m_rows.setKind(row, OpenNothing);
    }

    // The text of a nested-card line: the card's word, "№", its number and its recipe
    // number; a colon after a line that is no variant.
    QString nestedCardText(const Line& l) {
        const double recipe = vb::Val(
            QStringLiteral("0") +
            m_db.scalar(QStringLiteral("SELECT numrec FROM card_recipes WHERE id=?"), {Id(l.pid)})
                .toString());
        const int number = recipe > 0 && recipe <= 32767 ? static_cast<int>(recipe) : 0;
        const QString suffix = number != 0 ? QStringLiteral(" (%1)").arg(number) : QString();
        const QString cardNumber = CellText(l.unit);
        if (!l.prod.startsWith(QStringLiteral("   или")))
            return CardWord(l.prod) + QStringLiteral("№") + cardNumber + suffix + QLatin1Char(':');
        return QStringLiteral("   или ") + CardWord(l.prod.mid(7)) + QStringLiteral("№") +
               cardNumber + suffix;
    }

    db::Value valueOf(const Line& l, const QString& field) const {
        const QString f = field.toLower();
        if (f == QLatin1String("prod"))
            return l.prod;
        if (f == QLatin1String("ename"))
            return l.unit;
        if (f == QLatin1String("bruttto"))
            return l.bruttto;
        if (f == QLatin1String("nettto"))
            return l.nettto;
        if (f == QLatin1String("rprotein"))
            return l.protein;
        if (f == QLatin1String("rfat"))
            return l.fat;
        if (f == QLatin1String("rcarbohyd"))
            return l.carbohyd;
        if (f == QLatin1String("rcalories"))
            return l.calories;
        if (f == QLatin1String("pid"))
            return db::Value(static_cast<long long>(l.pid));
        if (f == QLatin1String("oid"))
            return db::Value(static_cast<long long>(l.oid));
        if (f == QLatin1String("rid"))
            return db::Value(static_cast<long long>(l.rid));
        return {};
    }

    void fillLine(int row, const Line& l) {
        for (int j = 1; j <= m_cols.last; ++j) {
            const QString& field = m_cols.fields[j];
            QString& cell = m_rows.cell(row, j);
            if ((j == 1 || j == 2) && l.card) {
                if (j == 1) {
                    cell = OneLine(nestedCardText(l));
                    m_rows.setBold(row, 1, true);
                }
            } else if (j == 1 || j == 2) {
                cell = CellText(valueOf(l, field));
            } else if (field.startsWith(QLatin1Char('$'))) {
                cell =
                    l.comment || l.card ? QStringLiteral("-") : vitaminCell(row, l, field.mid(1));
            } else if (j == m_cols.price) {
            } else if (j == 3 && l.card) {
            } else if (j == m_cols.brutto) {
                cell = bruttoCell(l);
            } else if (j == m_cols.stoimMarkup || j == m_cols.stoim) {
                const auto price = priceOf(l);
                if (!price || j == m_cols.stoimMarkup)
                    cell = QStringLiteral(" ");
                else
                    cell = NumberText(
                        calc::RoundHalfEven(calc::RoundHalfEven(*price, m_digits) *
                                                CellNumber(m_rows.cell(row, m_cols.brutto)),
                                            m_digits));
            } else {
                const db::Value v = valueOf(l, field);
                cell = v.isText() && v.toString() == QLatin1String("-") ? QStringLiteral("-")
                                                                        : Rounded(v, 2);
            }
        }
        if (l.card && !l.variant && m_cols.stoimMarkup >= 0 && !l.nettto.isNull())
            m_rows.cell(row, m_cols.stoimMarkup) = NumberText(
                calc::RoundHalfEven(calc::PriceByLastDelivery(m_calc, l.pid, l.nettto.toDouble(),
                                                              m_calc.today(), false),
                                    m_digits));
        m_rows.setKind(row, l.card ? OpenDish : l.comment ? OpenNothing : OpenProduct);
    }

    QString bruttoCell(const Line& l) {
        if (l.bruttto.isNull())
            return QString();
        const double brutto = l.bruttto.toDouble();
        if (!m_calc.settings().seasonal)
            return NumberText(calc::RoundHalfEven(brutto, 2));
        return NumberText(
            calc::RoundHalfEven(m_calc.seasonalBrutto(m_calc.today(), l.pid, brutto), 2));
    }

    QString vitaminCell(int row, const Line& l, const QString& shortName) const {
        const auto it = m_vitamins.constFind({l.pid, shortName.toLower()});
        if (it == m_vitamins.constEnd())
            return QStringLiteral("0");
        if (it->isNull())
            return QString();
        return NumberText(calc::RoundHalfEven(
            it->toDouble() * CellNumber(m_rows.cell(row, m_cols.netto)) / 100, 3));
    }

    // The nested card's own lines for the line's type of eater, weighed for the line's net
    // weight; variants and comments of its products left out, its nested cards listed.
    void expand(const Line& line) {
        if (line.nettto.isNull())
            return;
        std::vector<Line> lines;
        m_db.forEachRow(
            LinesSql(true, true),
            {Id(line.tid), Id(line.pid), Id(m_firstProduct), Id(line.tid), Id(line.pid)},
            [&lines](const db::Row& row) { lines.push_back(ReadLine(row)); });
        for (Line& l : lines)
            Weigh(l, line.nettto);
        std::stable_sort(lines.begin(), lines.end(), [](const Line& a, const Line& b) {
            if (a.tid != b.tid)
                return a.tid < b.tid;
            if (a.comment != b.comment)
                return !a.comment;
            const int order = NestedOrderText(a).compare(NestedOrderText(b));
            if (order != 0)
                return order < 0;
            return !a.card && b.card;
        });
        std::vector<std::int64_t> products;
        for (const Line& l : lines)
            if (!l.card)
                products.push_back(l.pid);
        loadPrices(products);
        int done = 0;
        for (const Line& l : lines) {
            if (++done > 32001)
                break;
            const int row = m_rows.add();
            fillNestedLine(row, l);
        }
    }

    void fillNestedLine(int row, const Line& l) {
        for (int j = 1; j <= m_cols.last; ++j) {
            const QString& field = m_cols.fields[j];
            QString& cell = m_rows.cell(row, j);
            if (j == 1) {
                cell = l.card ? QString(8, QLatin1Char(' ')) + QStringLiteral("  >") +
                                    CardWord(l.prod) + QStringLiteral("№") + CellText(l.unit)
                              : QString(14, QLatin1Char(' ')) + QLatin1Char('>') + l.prod;
                cell = OneLine(cell);
                if (l.card)
                    m_rows.setBold(row, 1, true);
            } else if (j == 2) {
                if (!l.card)
                    cell = CellText(l.unit);
            } else if (j == 3) {
                if (!l.card)
                    cell = Rounded(l.bruttto, 2);
            } else if (field.contains(QLatin1Char('$')) || j == m_cols.price) {
            } else if (j == m_cols.stoimMarkup || j == m_cols.stoim) {
                const auto price = priceOf(l);
                const double cost =
                    price && !l.bruttto.isNull()
                        ? calc::RoundHalfEven(
                              *price * calc::RoundHalfEven(l.bruttto.toDouble(), m_digits),
                              m_digits)
                        : 0;
                cell = NumberText(calc::RoundHalfEven(cost, 2));
            } else {
                cell = Rounded(valueOf(l, field), 2);
            }
        }
        if (m_cols.stoimMarkup >= 0)
            m_rows.cell(row, m_cols.stoimMarkup) = QStringLiteral(" ");
        m_rows.setKind(row, l.card ? OpenDish : OpenProduct);
    }

    // The footer of the output of the type of eater: its weight, nutrients and vitamins, the
    // planned cost, and the actual cost of a portion with and without markup.
    void footer(std::int64_t tid) {
        const int row = m_rows.add();
        m_rows.cell(row, 1) = DishOutputCaption();
        m_rows.setKind(row, OpenNothing);
        const auto output = m_db.queryFirst(
            QStringLiteral("SELECT o.output1, o.output2, o.output3, c.fat, c.protein, "
                           "c.carbohyd, c.calories, c.cost FROM output AS o, card_recipes AS c, "
                           "type_eating AS t WHERE NOT t.status=0 AND t.id=o.id_type_eating "
                           "AND c.id=o.id_card_recipe AND c.id=? AND t.id=? "
                           "ORDER BY o.id_type_eating, o.id"),
            {Id(m_dish), Id(tid)});
        if (!output)
            return;
        const db::Value o1 = output->at(0);
        const auto positive = [](const db::Value& v) { return !v.isNull() && v.toDouble() > 0; };
        QString out;
        bool hasOut = true;
        if (positive(output->at(2)))
            out = CellText(o1) + QLatin1Char('/') + CellText(output->at(1)) + QLatin1Char('/') +
                  CellText(output->at(2));
        else if (positive(output->at(1)))
            out = CellText(o1) + QLatin1Char('/') + CellText(output->at(1));
        else if (positive(o1))
            out = CellText(o1);
        else
            hasOut = false;
        if (m_cols.netto >= 0 && hasOut)
            m_rows.cell(row, m_cols.netto) = out.isEmpty() ? QStringLiteral("0") : out;
        const auto perOutput = [&o1](const db::Value& per100, int digits) {
            if (per100.isNull() || o1.isNull())
                return QStringLiteral("0");
            return NumberText(calc::RoundHalfEven(o1.toDouble() * per100.toDouble() / 100, digits));
        };
        const std::pair<const char*, int> nutrients[] = {
            {"rprotein", 4}, {"rfat", 3}, {"rcarbohyd", 5}, {"rcalories", 6}};
        for (const auto& [field, at] : nutrients) {
            const int j = static_cast<int>(m_cols.fields.indexOf(QString::fromLatin1(field)));
            if (j >= 0)
                m_rows.cell(row, j) = perOutput(output->at(at), 2);
        }
        const auto& kol = cardVitamins();
        for (std::size_t v = 0; v < m_cols.vitamins.size(); ++v)
            m_rows.cell(row, m_cols.vitamins[v].first) =
                perOutput(v < kol.size() ? kol[v] : db::Value(), 3);
        if (m_cols.price >= 0)
            m_rows.cell(row, m_cols.price) = perOutput(output->at(7), m_digits);
        const double weight = out.contains(QLatin1Char('/'))
                                  ? CellNumber(out.section(QLatin1Char('/'), 0, 0))
                                  : CellNumber(out);
        const auto cost = [&](bool withoutMarkup) {
            if (!hasOut || out.isEmpty())
                return 0.0;
            return calc::RoundHalfEven(
                calc::PriceByLastDelivery(m_calc, m_dish, weight, m_calc.today(), withoutMarkup),
                m_digits);
        };
        if (m_cols.stoimMarkup >= 0)
            m_rows.cell(row, m_cols.stoimMarkup) = NumberText(cost(false));
        if (m_cols.stoim >= 0)
            m_rows.cell(row, m_cols.stoim) = NumberText(cost(true));
        for (int j = 1; j <= m_cols.last - 3; ++j)
            m_rows.setLook(row, j, HeadingColour(), true);
    }

    // The dish's content of each card vitamin, per 100 g, in the order of the columns.
    const std::vector<db::Value>& cardVitamins() {
        if (m_cardVitamins)
            return *m_cardVitamins;
        m_cardVitamins.emplace();
        QHash<std::int64_t, db::Value> kol;
        m_db.forEachRow(QStringLiteral("SELECT id_vitamin, kol FROM card_vitamin "
                                       "WHERE id_card_recipes=? ORDER BY IDcv"),
                        {Id(m_dish)}, [&kol](const db::Row& r) {
                            if (!kol.contains(r.at(0).toInt64()))
                                kol.insert(r.at(0).toInt64(), r.at(1));
                        });
        for (const calc::CardVitamin& v : calc::ReadCardVitamins(m_db))
            m_cardVitamins->push_back(kol.value(v.id));
        return *m_cardVitamins;
    }

    calc::Calculation& m_calc;
    db::Database& m_db;
    Columns m_cols;
    std::int64_t m_dish;
    FilledRows m_rows;
    int m_digits;
    std::int64_t m_firstProduct = 0;
    QHash<QPair<std::int64_t, QString>, db::Value> m_vitamins;
    std::optional<std::vector<db::Value>> m_cardVitamins;
};

} // namespace

QString DishOutputCaption() {
    return QStringLiteral("Выход блюда, г");
}

QString CardWord(const QString& name) {
    const int blank = static_cast<int>(name.indexOf(QLatin1Char(' ')));
    return blank < 0 ? name + QLatin1Char(' ') : name.left(blank + 1);
}

FilledRows DishComposition(calc::Calculation& calc, const ListLayout& detail, std::int64_t dishId) {
    if (detail.empty() || dishId == 0)
        return FilledRows(static_cast<int>(detail.columns.size()));
    return Composer(calc, detail, dishId).run();
}

} // namespace refbooks
