/*
 * Builds the five-row analysis table of a plan-menu cell. Columns come first, each with a key that
 * tells writeRow how to fill it: fixed nutrients and energy shares, then optional vitamins and
 * costs. The norm row is written before the others, because every later row reads its cells to
 * decide what turns red. The whole menu's cost is found before the dish, meal and day costs.
 * Nutrient sums come from SQL over plan_menu, output and card_recipes, and the average row is
 * divided by the menu type's day count.
 */
#include "cellanalysis.h"

#include "calc/calculation.h"
#include "calc/kitchensettings.h"
#include "calc/menucost.h"
#include "calc/nutrition.h"
#include "core/globals.h"
#include "vb/clock.h"

#include <map>
#include <memory>
#include <optional>

namespace planmenu::analysis {

namespace {

// Indices into the table's rows, in display order; writeRow, aggregate and vitaminAmount pick
// their filters and colouring by them.
enum Row { DishRow = 0, MealRow = 1, DayRow = 2, AverageRow = 3, NormRow = 4 };

// The recommended share of the energy of each nutrient, and its energy per gram.
struct ShareRange {
    QString key;
    // Turns grams into kilocalories: 4 for protein and carbohydrate, 9 for fat.
    double kcalPerGram;
    // low and high are percentages of total energy; a share outside them is shown red, and text is
    // what the norm row shows.
    double low;
    double high;
    QString text;
};
// Built on first call; each key matches a share column's key without its trailing '*'.
const std::vector<ShareRange>& shareRanges() {
    static const std::vector<ShareRange> ranges = {
        {QStringLiteral("pp"), 4, 10, 15, QStringLiteral("10 - 15")},
        {QStringLiteral("ff"), 9, 30, 32, QStringLiteral("30 - 32")},
        {QStringLiteral("car"), 4, 55, 60, QStringLiteral("55 - 60")},
    };
    return ranges;
}

// The figures of one row: absent when its query found nothing.
struct Figures {
    // When false, writeRow prints "-" in the row's nutrient and share columns.
    bool present = false;
    std::map<QString, db::Value> values; // "pp", "ff", "car", "cal"
    std::int64_t normId = 0;             // the norm row's key
};

// Each value is divided by divisor and rounded half-even to two places; a null stays null, so its
// cell is left empty. Example: a summed cal of 7001 with divisor 10 gives 700.1.
Figures figuresOf(const std::optional<db::Row>& row, double divisor = 1) {
    Figures f;
    if (!row)
        return f;
    f.present = true;
    for (const QString& key : {QStringLiteral("pp"), QStringLiteral("ff"), QStringLiteral("car"),
                               QStringLiteral("cal")}) {
        const db::Value& v = row->value(key);
        f.values[key] = v.isNull() ? v : db::Value(calc::RoundHalfEven(v.toDouble() / divisor, 2));
    }
    return f;
}

class CellAnalysisBuilder {
public:
    CellAnalysisBuilder(db::Database& database, const CellAnalysisOptions& options)
        : m_db(database), m_o(options), m_digits(core::globals().RoundDigits) {}
    CellAnalysis build();

private:
    // keys stays parallel to columns; an empty key marks a column that writeRow leaves alone.
    void addColumn(const QString& caption, int divisor, int minWidth, int alignment,
                   const QString& key) {
        m_table.columns.push_back({caption, divisor, minWidth, alignment, {}, 0});
        m_table.keys.push_back(key);
    }
    std::optional<db::Row> aggregate(Row row);
    db::Value vitaminAmount(Row row, const QString& shortName);
    void writeRow(Row row, const Figures& figures, double costActual, double costPlanned);
    double cost(calc::MenuScope scope, std::int64_t id, std::int64_t group, std::int64_t card,
                double& planned);

    db::Database& m_db;
    const CellAnalysisOptions& m_o;
    int m_digits;
    CellAnalysis m_table;
    std::unique_ptr<calc::Calculation> m_calc;
    Figures m_norm;
    Figures m_dish;
    int m_days = 0;
};

// Sums energy and nutrients over the plan_menu rows of the type of eater and menu type. The meal
// and day rows are narrowed to the chosen day, and the meal row further to the chosen meal. The
// average row gets the whole menu undivided, since figuresOf divides it. With t.id fixed, GROUP BY
// yields at most one row, and none when nothing matches, so the figures are absent.
std::optional<db::Row> CellAnalysisBuilder::aggregate(Row row) {
    QString sql = QStringLiteral(
        "SELECT sum(o.output1*c.calories/100.0) AS cal, sum(o.output1*c.protein/100.0) AS pp, "
        "sum(o.output1*c.fat/100.0) AS ff, sum(o.output1*c.carbohyd/100.0) AS car "
        "FROM plan_menu AS p JOIN card_recipes AS c ON c.id=p.id_card_recipes "
        "JOIN output AS o ON o.id_card_recipe=c.id JOIN days AS d ON d.id=p.id_day "
        "JOIN type_eating AS t ON t.id=o.id_type_eating "
        "WHERE t.id_type_menu=d.id_type_menu AND t.status<>0 AND t.id=? AND d.id_type_menu=?");
    db::Params params{IdValue(m_o.eaterTypeId), IdValue(m_o.menuTypeId)};
    if (row == MealRow || row == DayRow) {
        sql += QStringLiteral(" AND d.id=?");
        params.push_back(IdValue(m_o.dayId));
    }
    if (row == MealRow) {
        sql += QStringLiteral(" AND p.id_eating=?");
        params.push_back(IdValue(m_o.mealId));
    }
    sql += QStringLiteral(" GROUP BY t.id");
    return m_db.queryFirst(sql, params);
}

// Norm row: the vitamin's norm under the norm's key. Dish row: the chosen card's first output for
// the type of eater. Other rows: a sum over plan_menu with aggregate's filters. Norm and dish give
// an empty value when their figures are absent.
db::Value CellAnalysisBuilder::vitaminAmount(Row row, const QString& shortName) {
    if (row == NormRow) {
        if (!m_norm.present)
            return {};
        return calc::RoundHalfEven(
            m_db.scalar(
                    QStringLiteral("SELECT fv.kol AS kol FROM FNORMS_VIT AS fv JOIN vitamin AS v "
                                   "ON v.id=fv.id_vitamin WHERE fv.idf=? AND v.shname=? "
                                   "ORDER BY fv.idfv LIMIT 1"),
                    {IdValue(m_norm.normId), shortName})
                .toDouble(),
            4);
    }
    if (row == DishRow) {
        if (!m_dish.present)
            return {};
        const db::Value v = m_db.scalar(
            QStringLiteral(
                "SELECT o.output1*cv.kol/100.0 AS v FROM CARD_VITAMIN AS cv "
                "JOIN vitamin AS vt ON vt.id=cv.id_vitamin JOIN output AS o "
                "ON o.id_card_recipe=cv.id_card_recipes AND o.id_type_eating=? "
                "WHERE cv.id_card_recipes=? AND vt.shname=? ORDER BY cv.IDcv, o.id LIMIT 1"),
            {IdValue(m_o.eaterTypeId), IdValue(m_o.cardId), shortName});
        return v.isNull() ? v : db::Value(calc::RoundHalfEven(v.toDouble(), 4));
    }
    QString sql = QStringLiteral(
        "SELECT sum(o.output1*cv.kol/100.0) AS v FROM plan_menu AS p "
        "JOIN card_recipes AS c ON c.id=p.id_card_recipes JOIN output AS o ON "
        "o.id_card_recipe=c.id "
        "JOIN days AS d ON d.id=p.id_day JOIN type_eating AS t ON t.id=o.id_type_eating "
        "JOIN CARD_VITAMIN AS cv ON cv.id_card_recipes=c.id JOIN vitamin AS vt ON "
        "vt.id=cv.id_vitamin "
        "WHERE t.id_type_menu=d.id_type_menu AND t.status<>0 AND t.id=? AND d.id_type_menu=? "
        "AND vt.shname=?");
    db::Params params{IdValue(m_o.eaterTypeId), IdValue(m_o.menuTypeId), shortName};
    if (row == MealRow || row == DayRow) {
        sql += QStringLiteral(" AND d.id=?");
        params.push_back(IdValue(m_o.dayId));
    }
    if (row == MealRow) {
        sql += QStringLiteral(" AND p.id_eating=?");
        params.push_back(IdValue(m_o.mealId));
    }
    const db::Value v = m_db.scalar(sql, params);
    if (v.isNull())
        return v;
    // Only the average row is divided, by the day count or 1 when there are none; e.g. 50 mg over
    // 10 days gives 5.
    const double divisor = row == AverageRow && m_days > 0 ? m_days : 1;
    return calc::RoundHalfEven(v.toDouble() / divisor, 4);
}

void CellAnalysisBuilder::writeRow(Row row, const Figures& figures, double costActual,
                                   double costPlanned) {
    // The norm row is read back here, so it must be written before any other row.
    AnalysisRow& out = m_table.rows[static_cast<std::size_t>(row)];
    const AnalysisRow& norm = m_table.rows[NormRow];
    // Only day and average rows are compared with the norm and may turn red; only the norm row is
    // bold.
    const bool checked = row == DayRow || row == AverageRow;
    const bool bold = row == NormRow;
    for (std::size_t i = 0; i < m_table.keys.size(); ++i) {
        const int column = static_cast<int>(i);
        const QString& key = m_table.keys[i];
        if (key.isEmpty())
            continue;
        // Share column: key "pp*" names nutrient "pp". Dish and meal rows get a blank, and the
        // norm row gets the range text.
        if (key.endsWith(QLatin1Char('*'))) {
            const QString nutrient = key.left(key.size() - 1);
            const ShareRange* range = nullptr;
            for (const ShareRange& r : shareRanges())
                if (r.key == nutrient)
                    range = &r;
            if (row == DishRow || row == MealRow) {
                out.set(column, QStringLiteral(" "));
            } else if (row == NormRow) {
                out.set(column, range->text, true);
            } else if (!figures.present) {
                out.set(column, QStringLiteral("-"));
            } else {
                const db::Value& cal = figures.values.at(QStringLiteral("cal"));
                const db::Value& grams = figures.values.at(nutrient);
                // Without energy or grams the cell is left unset rather than given "-".
                if (cal.isNull() || cal.toDouble() == 0 || grams.isNull())
                    continue;
                // Example: 20 g protein at 800 kcal gives 20*4*100/800 = 10.0, inside 10 - 15; 15
                // g gives 7.5, shown red.
                const double share = calc::RoundHalfEven(
                    grams.toDouble() * range->kcalPerGram * 100 / cal.toDouble(), 1);
                const bool outside = share < range->low || share > range->high;
                out.set(column, NumberText(share), false, outside ? RedColour() : QColor());
            }
        } else if (key.startsWith(QLatin1Char('$'))) {
            const db::Value amount = vitaminAmount(row, key.mid(1));
            if (amount.isNull())
                continue;
            // A vitamin turns red when it is below the norm row's number in that column.
            const bool red = checked && CellNumber(norm.text(column)) > amount.toDouble();
            out.set(column, NumberText(amount.toDouble()), bold, red ? RedColour() : QColor());
        } else if (key == QLatin1String("stoim") || key == QLatin1String("stoimpl")) {
            const double value = key == QLatin1String("stoim") ? costActual : costPlanned;
            // Costs turn red the other way round, when they are above the norm row's cost; that
            // row holds the planned cost per person in both cost columns.
            const bool red = checked && value > CellNumber(norm.text(column));
            out.set(column, NumberText(value), bold, red ? RedColour() : QColor());
        } else if (!figures.present) {
            out.set(column, QStringLiteral("-"), bold);
        } else {
            const db::Value& v = figures.values.at(key);
            if (v.isNull()) {
                out.set(column, QString(), bold);
                continue;
            }
            const double value = calc::RoundHalfEven(v.toDouble(), 2);
            const QString normText = norm.text(column);
            // Red when under the norm, unless the norm cell shows "-" for a missing norm.
            const bool red =
                checked && normText != QLatin1String("-") && CellNumber(normText) > value;
            out.set(column, NumberText(value), bold, red ? RedColour() : QColor());
        }
    }
}

// Returns the last-delivery cost rounded to m_digits and passes the planned cost out unrounded.
// Markup is left out when the settings have it off. Needs m_calc, which exists only with costs on.
double CellAnalysisBuilder::cost(calc::MenuScope scope, std::int64_t id, std::int64_t group,
                                 std::int64_t card, double& planned) {
    const bool withoutMarkup = !m_calc->settings().markupOn;
    const calc::MenuCost c =
        calc::CalcMenuCost(*m_calc, id, m_o.eaterTypeId, scope, group, withoutMarkup, card);
    planned = c.planned;
    return calc::RoundHalfEven(c.lastDelivery, m_digits);
}

CellAnalysis CellAnalysisBuilder::build() {
    // Column 0 is blank and column 1 holds the row labels; both have empty keys.
    addColumn(QString(), 0, 0, 0, QString());
    addColumn(QStringLiteral("Показатели в разрезе"), 7, 500, 1, QString());
    const QStringList fixedTitles = {QStringLiteral("Белки, г"),     QStringLiteral("Белки, %"),
                                     QStringLiteral("Жиры, г"),      QStringLiteral("Жиры, %"),
                                     QStringLiteral("Углеводы, г"),  QStringLiteral("Углеводы, %"),
                                     QStringLiteral("Калории, ккал")};
    const QStringList fixedKeys = {
        QStringLiteral("pp"),  QStringLiteral("pp*"),  QStringLiteral("ff"), QStringLiteral("ff*"),
        QStringLiteral("car"), QStringLiteral("car*"), QStringLiteral("cal")};
    for (int i = 0; i < fixedTitles.size(); ++i)
        addColumn(fixedTitles[i], 13, 500, 2, fixedKeys[i]);
    // The '$' prefix routes these columns to vitaminAmount with the short name after it.
    if (m_o.withVitamins)
        for (const calc::CardVitamin& v : calc::ReadCardVitamins(m_db))
            addColumn(v.shortName + QStringLiteral(", мг"), 20, 150, 2,
                      QLatin1Char('$') + v.shortName);
    if (m_o.withCosts) {
        const QString currency =
            m_db.scalar(QStringLiteral("SELECT shnamev AS s FROM VALUTA WHERE status=-1 "
                                       "ORDER BY IDVAL LIMIT 1"))
                .toString();
        addColumn(QStringLiteral("Стоимость по факт. ценам|чел,") + currency, 9, 500, 2,
                  QStringLiteral("stoim"));
        addColumn(QStringLiteral("Стоимость по плановым ценам|чел,") + currency, 9, 500, 2,
                  QStringLiteral("stoimpl"));
        // The calculation is created only with costs on; every cost call below checks for it.
        m_calc = std::make_unique<calc::Calculation>(m_db);
    }
    const QStringList labels = {QStringLiteral("блюда"), QStringLiteral("приема пищи"),
                                QStringLiteral("дня"), QStringLiteral("меню (среднесуточное)"),
                                QStringLiteral("норм (среднесуточное)")};
    m_table.rows.resize(5);
    for (int i = 0; i < labels.size(); ++i)
        m_table.rows[static_cast<std::size_t>(i)].set(1, labels[i], i == NormRow);

    // The norm row first: the rows below compare with it.
    const auto normRow = m_db.queryFirst(
        QStringLiteral("SELECT IDF AS idf, nprotein AS pp, nfat AS ff, ncarbohyd AS car, "
                       "ncalories AS cal FROM FNORMS WHERE id_type_eating=? ORDER BY IDF LIMIT 1"),
        {IdValue(m_o.eaterTypeId)});
    m_norm = figuresOf(normRow);
    // IDF is the first selected column; vitamin norms are read under it.
    if (normRow)
        m_norm.normId = normRow->at(0).toInt64();
    const double plannedCost =
        m_o.withCosts ? PlannedCostPerPerson(m_db, m_o.eaterTypeId, vb::Clock::today()) : 0;
    writeRow(NormRow, m_norm, plannedCost, plannedCost);

    // The menu type's day count; wherever it divides, 0 is replaced by 1.
    m_days = static_cast<int>(
        m_db.scalar(QStringLiteral("SELECT count(id) AS c FROM days WHERE id_type_menu=?"),
                    {IdValue(m_o.menuTypeId)})
            .toInt64());
    // The whole menu's cost first: it reads every card, product and price the costs of the
    // dish, meal and day then find already read.
    double averageActual = 0, averagePlanned = 0;
    if (m_calc) {
        const double n = m_days > 0 ? m_days : 1;
        // cost has already rounded; the per-day share is rounded again. E.g. a menu cost of 1500
        // over 10 days gives 150.
        averageActual = calc::RoundHalfEven(
            cost(calc::MenuScope::MenuType, m_o.menuTypeId, 0, 0, averagePlanned) / n, m_digits);
        averagePlanned = calc::RoundHalfEven(averagePlanned / n, m_digits);
    }

    // The chosen card's first output for the type of eater; with no match the dish row shows "-".
    m_dish = figuresOf(m_db.queryFirst(
        QStringLiteral("SELECT o.output1*c.calories/100.0 AS cal, o.output1*c.protein/100.0 AS pp, "
                       "o.output1*c.fat/100.0 AS ff, o.output1*c.carbohyd/100.0 AS car "
                       "FROM card_recipes AS c JOIN output AS o ON o.id_card_recipe=c.id "
                       "WHERE c.id=? AND o.id_type_eating=? ORDER BY o.id LIMIT 1"),
        {IdValue(m_o.cardId), IdValue(m_o.eaterTypeId)}));
    // A cost stays 0 when its card, meal or day is 0 or costs are off. The values are reset before
    // each row so an earlier row's figures never carry over.
    double planned = 0, actual = 0;
    if (m_o.cardId != 0 && m_calc)
        actual = cost(calc::MenuScope::Dish, m_o.dayId, m_o.mealId, m_o.cardId, planned);
    writeRow(DishRow, m_dish, actual, planned);

    planned = actual = 0;
    if (m_o.mealId != 0 && m_calc)
        actual = cost(calc::MenuScope::Group, m_o.dayId, m_o.mealId, 0, planned);
    writeRow(MealRow, figuresOf(aggregate(MealRow)), actual, planned);

    planned = actual = 0;
    if (m_o.dayId != 0 && m_calc)
        actual = cost(calc::MenuScope::Day, m_o.dayId, 0, 0, planned);
    writeRow(DayRow, figuresOf(aggregate(DayRow)), actual, planned);

    // Whole-menu sums divided by the day count, with the per-day costs found earlier.
    writeRow(AverageRow, figuresOf(aggregate(AverageRow), m_days > 0 ? m_days : 1), averageActual,
             averagePlanned);
    return m_table;
}

} // namespace

// date() compares only the day part of pldate.
double PlannedCostPerPerson(db::Database& database, std::int64_t eaterTypeId, const QDate& day) {
    return database
        .scalar(QStringLiteral(
                    "SELECT stoim AS s FROM PLSTOIM WHERE id_type_eating=? AND date(pldate)<=? "
                    "ORDER BY date(pldate) DESC, IDPLS DESC LIMIT 1"),
                {IdValue(eaterTypeId), db::Value::fromDate(day)})
        .toDouble();
}

CellAnalysis BuildCellAnalysis(db::Database& database, const CellAnalysisOptions& options) {
    return CellAnalysisBuilder(database, options).build();
}

} // namespace planmenu::analysis
