/*
 * Builds the plan-menu summary table: one column per active type of eater of the menu type, and
 * rows keyed by short codes, filled from grouped SQL sums over the planned dishes.
 * BuildPlanSummary runs SummaryBuilder::build. It first checks that the chosen day has dishes and
 * that there are eaters, then lays out the rows for the scope, then fills nutrients (and costs per
 * type of eater, under a progress bar in whole-plan scope), and finally vitamins. Every fill step
 * finds its cell by row key through rowOfKey and by eater column through ColumnCursor. So
 * layoutRows must run first, and every query must return the types of eater in column order.
 */
#include "plansummary.h"

#include "calc/calculation.h"
#include "calc/kitchensettings.h"
#include "calc/menucost.h"
#include "calc/nutrition.h"
#include "core/globals.h"
#include "core/progressbar.h"

#include <map>
#include <optional>
#include <set>

namespace planmenu::analysis {

namespace {

const QString kCostTitle = QStringLiteral("Стоимость по факт.(по плановым)ценам|чел,");
const QString kFactNorm = QStringLiteral("Факт(норма)");
// The floor of each minWidths entry, in the unit of listWidth in PlanSummaryWidths.
constexpr int kMinWidth = 500;

// Which planned dishes a query of the summary covers.
struct Scope {
    std::int64_t menuTypeId = 0;
    std::optional<std::int64_t> dayId;
    std::optional<std::int64_t> groupId; // meal or dish category
    bool byMeals = true;

    // Joins each planned dish to its card, its outputs per type of eater, its day and that type,
    // so a dish yields one row per type of eater with an output for it.
    QString joins() const {
        return QStringLiteral(
            "FROM plan_menu AS p JOIN card_recipes AS c ON c.id=p.id_card_recipes "
            "JOIN output AS o ON o.id_card_recipe=c.id JOIN days AS d ON d.id=p.id_day "
            "JOIN type_eating AS t ON t.id=o.id_type_eating ");
    }
    // Appends the filter and pushes its values to params in placeholder order; params is
    // positional, so call it once per query, after any earlier placeholders are pushed. Only
    // active types (status nonzero) of the day's own menu type are kept.
    QString where(db::Params& params) const {
        QString sql = QStringLiteral(
            " WHERE d.id_type_menu=? AND t.id_type_menu=d.id_type_menu AND t.status<>0");
        params.push_back(IdValue(menuTypeId));
        if (dayId) {
            sql += QStringLiteral(" AND d.id=?");
            params.push_back(IdValue(*dayId));
        }
        // groupId names a meal (p.id_eating) when byMeals, else a dish category (p.id_type_meal).
        if (groupId) {
            sql += byMeals ? QStringLiteral(" AND p.id_eating=?")
                           : QStringLiteral(" AND p.id_type_meal=?");
            params.push_back(IdValue(*groupId));
        }
        return sql;
    }
};

struct NutrientResult {
    std::int64_t eaterTypeId = 0;
    QString shname;
    double protein = 0, fat = 0, carbohyd = 0, calories = 0, volume = 0;
    db::Value normProtein, normFat, normCarbohyd, normCalories;
};

// Gives one row per type of eater with any dish in scope, summing output grams times per-100 g
// values: a 250 g portion of a card with protein 4 gives 250*4/100 = 10 g. Norms come from the
// type's FNORMS row with the lowest IDF and stay null when it has none. Rows are ordered by
// shname, then id, the order of the eater columns that ColumnCursor needs.
std::vector<NutrientResult> nutrientResults(db::Database& database, const Scope& scope) {
    db::Params params;
    const QString sql =
        QStringLiteral(
            "SELECT t.id AS tid, t.shname AS shname, sum(o.output1*c.protein/100.0) AS pp, "
            "sum(o.output1*c.fat/100.0) AS ff, sum(o.output1*c.carbohyd/100.0) AS car, "
            "sum(o.output1*c.calories/100.0) AS cal, sum(o.output1) AS vol, "
            "fn.nprotein AS np, fn.nfat AS nf, fn.ncarbohyd AS nc, fn.ncalories AS ncal ") +
        scope.joins() +
        QStringLiteral("LEFT JOIN FNORMS AS fn ON fn.IDF=(SELECT min(f2.IDF) FROM FNORMS AS f2 "
                       "WHERE f2.id_type_eating=t.id)") +
        scope.where(params) + QStringLiteral(" GROUP BY t.id ORDER BY t.shname, t.id");
    std::vector<NutrientResult> results;
    for (const db::Row& row : database.query(sql, params)) {
        NutrientResult r;
        r.eaterTypeId = row.at(0).toInt64();
        r.shname = row.at(1).toString();
        r.protein = row.at(2).toDouble();
        r.fat = row.at(3).toDouble();
        r.carbohyd = row.at(4).toDouble();
        r.calories = row.at(5).toDouble();
        r.volume = row.at(6).toDouble();
        r.normProtein = row.at(7);
        r.normFat = row.at(8);
        r.normCarbohyd = row.at(9);
        r.normCalories = row.at(10);
        results.push_back(r);
    }
    return results;
}

struct VitaminResult {
    QString shname;
    db::Value amount;
    std::int64_t eaterTypeId = 0;
};

// The amounts of every vitamin per type of eater, read at once: for each vitamin its result
// rows in the order of the types of eater. The whole plan counts the dishes with an amount of
// the vitamin. A day or meal also lists, with no amount, a type whose dishes carry no vitamin
// amounts at all; a type whose dishes carry amounts of other vitamins only stays out.
std::map<std::int64_t, std::vector<VitaminResult>>
vitaminResults(db::Database& database, const Scope& scope, bool wholePlan) {
    db::Params params;
    // In whole-plan scope the inner join drops dishes without vitamin rows, so no null vitamin id
    // appears and no entry under 0 is made; a day or meal uses the left join.
    QString sql =
        QStringLiteral("SELECT t.id AS tid, t.shname AS shname, cv.id_vitamin AS vid, "
                       "sum(o.output1*cv.kol/100.0) AS v ") +
        scope.joins() +
        (wholePlan ? QStringLiteral("JOIN CARD_VITAMIN AS cv ON cv.id_card_recipes=c.id")
                   : QStringLiteral("LEFT JOIN CARD_VITAMIN AS cv ON cv.id_card_recipes=c.id"));
    sql += scope.where(params);
    sql += QStringLiteral(" GROUP BY t.id, cv.id_vitamin ORDER BY t.shname, t.id");
    struct TypeRows {
        std::int64_t eaterTypeId;
        QString shname;
        bool withoutVitamins = false;
        std::map<std::int64_t, db::Value> amounts;
    };
    std::vector<TypeRows> types;
    std::set<std::int64_t> vitamins;
    // Grouping by t.id and ordering by t.shname, t.id keep all rows of a type together, so a new
    // entry starts only when the id changes.
    for (const db::Row& row : database.query(sql, params)) {
        const std::int64_t type = row.at(0).toInt64();
        if (types.empty() || types.back().eaterTypeId != type)
            types.push_back({type, row.at(1).toString(), false, {}});
        // A null vitamin id comes only from the left join: at least one dish of the type in scope
        // has no vitamin rows.
        if (row.at(2).isNull()) {
            types.back().withoutVitamins = true;
        } else {
            types.back().amounts[row.at(2).toInt64()] = row.at(3);
            vitamins.insert(row.at(2).toInt64());
        }
    }
    std::map<std::int64_t, std::vector<VitaminResult>> results;
    // Pivots to vitamin first, with vitamins in ascending id and types in query order. A type
    // lacking the vitamin gets a null amount only when it has such a dish; otherwise it is left
    // out.
    for (const std::int64_t vitamin : vitamins)
        for (const TypeRows& t : types) {
            const auto found = t.amounts.find(vitamin);
            if (found != t.amounts.end())
                results[vitamin].push_back({t.shname, found->second, t.eaterTypeId});
            else if (t.withoutVitamins)
                results[vitamin].push_back({t.shname, db::Value(), t.eaterTypeId});
        }
    // A vitamin no dish carries still lists the types whose dishes carry none.
    for (const TypeRows& t : types)
        if (t.withoutVitamins)
            results[0].push_back({t.shname, db::Value(), t.eaterTypeId});
    return results;
}

// The daily norm of each vitamin per type of eater: its first norm row.
std::map<std::pair<std::int64_t, std::int64_t>, double> vitaminNorms(db::Database& database) {
    // Rows come in descending idfv and each overwrites the last for its (type, vitamin) pair, so
    // the lowest idfv wins: rows 7 then 3 leave the value of 3. Values are rounded half-even to 4
    // places.
    std::map<std::pair<std::int64_t, std::int64_t>, double> norms;
    for (const db::Row& row : database.query(QStringLiteral(
             "SELECT f.id_type_eating AS tid, fv.id_vitamin AS vid, fv.kol AS kol "
             "FROM FNORMS_VIT AS fv JOIN FNORMS AS f ON f.IDF=fv.idf ORDER BY fv.idfv DESC")))
        norms[{row.at(0).toInt64(), row.at(1).toInt64()}] =
            calc::RoundHalfEven(row.at(2).toDouble(), 4);
    return norms;
}

// Result rows come in the order of the columns; each finds its column from where the last
// one stopped, and a row past the last column ends the set.
class ColumnCursor {
public:
    // Holds the columns by reference: it must not outlive them, and they must not change while it
    // is in use.
    explicit ColumnCursor(const std::vector<AnalysisColumn>& columns) : m_columns(columns) {}
    // Scans forward from the current column for the caption and steps past the match, so two types
    // of eater sharing a shname fill their columns in turn. With columns "", "Показатель", A, B,
    // C, rows A then C give 2 and 4. A name that no later column carries gives -1, and the caller
    // stops.
    int next(const QString& shname) {
        while (m_at < static_cast<int>(m_columns.size()) && m_columns[m_at].caption != shname)
            ++m_at;
        if (m_at >= static_cast<int>(m_columns.size()))
            return -1;
        return m_at++;
    }

private:
    const std::vector<AnalysisColumn>& m_columns;
    // Starts at the first eater column, past the blank column and "Показатель".
    int m_at = 2;
};

// Appends the norm in parentheses, e.g. 100 and 90 give "100 (90)"; a null or blank norm leaves
// the value alone.
QString withNorm(double value, const db::Value& norm) {
    QString text = NumberText(value);
    if (!norm.isNull() && !norm.toString().isEmpty())
        text += QStringLiteral(" (") + NumberText(norm.toDouble()) + QLatin1Char(')');
    return text;
}

// The short name of the VALUTA row with status -1 and the lowest IDVAL.
QString mainCurrency(db::Database& database) {
    return database
        .scalar(QStringLiteral(
            "SELECT shnamev AS s FROM VALUTA WHERE status=-1 ORDER BY IDVAL LIMIT 1"))
        .toString();
}

// Builds one summary and keeps references to the database and the options, so it lives only for
// one BuildPlanSummary call.
class SummaryBuilder {
public:
    SummaryBuilder(db::Database& database, const PlanSummaryOptions& options)
        : m_db(database), m_options(options), m_digits(core::globals().RoundDigits) {}

    PlanSummary build();

private:
    // Nutrient and cost figures round half-even to the global RoundDigits places.
    double round(double v) const { return calc::RoundHalfEven(v, m_digits); }
    void layoutRows(bool whole, const QString& currency);
    void addRow(const QString& title, const QString& key, bool boldTitle = false);
    int rowOfKey(const QString& key) const;
    void fillNutrients(const Scope& scope, bool whole, int days);
    void fillVitamins(const Scope& scope, bool whole, int days);
    void fillCosts(const NutrientResult& result, int column, const Scope& scope, bool whole);

    db::Database& m_db;
    const PlanSummaryOptions& m_options;
    int m_digits;
    PlanSummary m_summary;
    // The vitamins laid out as rows; empty when vitamins are off, which drops their rows and makes
    // fillVitamins return at once.
    std::vector<calc::CardVitamin> m_vitamins;
    // Set only when costs are on; fillCosts returns without it.
    std::unique_ptr<calc::Calculation> m_calc;
    // Every day of the menu type, filled only in whole-plan scope.
    std::vector<std::int64_t> m_dayIds;
    // Days costed so far across all types of eater, fed to the progress bar.
    int m_costsDone = 0;
};

// Each row gets a blank first cell and the title in cell 1; its key goes to the parallel keys
// vector at the same index, which rowOfKey searches.
void SummaryBuilder::addRow(const QString& title, const QString& key, bool boldTitle) {
    AnalysisRow row;
    row.set(0, QString());
    row.set(1, title, boldTitle);
    m_summary.rows.push_back(row);
    m_summary.keys.push_back(key);
}

// Finds the first row with the key by linear search; returns -1 when absent. Header rows have
// empty keys.
int SummaryBuilder::rowOfKey(const QString& key) const {
    for (std::size_t i = 0; i < m_summary.keys.size(); ++i)
        if (m_summary.keys[i] == key)
            return static_cast<int>(i);
    return -1;
}

// Keys name the cells the fill steps write: pp/ff/car/cal and sumOutBlud for totals, their
// one-letter-longer forms for daily averages, and '$' or '#' plus a vitamin's short name for its
// total or average. In whole-plan scope the two blocks sit under the "В целом:" and "В среднем:"
// headers. A day or meal has one block under blank row 0, which fillNutrients labels
// "Факт(норма)".
void SummaryBuilder::layoutRows(bool whole, const QString& currency) {
    const auto addNutrients = [this](bool average) {
        addRow(QStringLiteral("Белки, г"), average ? QStringLiteral("ppp") : QStringLiteral("pp"));
        addRow(QStringLiteral("Жиры, г"), average ? QStringLiteral("fff") : QStringLiteral("ff"));
        addRow(QStringLiteral("Углеводы, г"),
               average ? QStringLiteral("carr") : QStringLiteral("car"));
        addRow(QStringLiteral("Калории, ккал"),
               average ? QStringLiteral("call") : QStringLiteral("cal"));
    };
    const auto addVitamins = [this](QChar mark) {
        for (const auto& v : m_vitamins)
            addRow(v.shortName + QStringLiteral(", мг"), mark + v.shortName);
    };
    if (whole) {
        addRow(QStringLiteral("В целом:"), QString(), true);
        addNutrients(false);
        addVitamins(QLatin1Char('$'));
        addRow(kCostTitle + currency, QStringLiteral("stoim"));
        addRow(QStringLiteral("Суммарный объем блюд, г"), QStringLiteral("sumOutBlud"));
        // This header sits two rows below "stoim", after "sumOutBlud"; fillNutrients finds it by
        // that offset, so a row inserted between them moves its "Факт(норма)" labels.
        addRow(QStringLiteral("В среднем:"), QString(), true);
        addNutrients(true);
        addVitamins(QLatin1Char('#'));
        addRow(kCostTitle + QLatin1Char(' ') + currency, QStringLiteral("stoimm"));
        addRow(QStringLiteral("Суммарный объем блюд"), QStringLiteral("sumOutBludd"));
    } else {
        addRow(QString(), QString());
        addNutrients(false);
        addVitamins(QLatin1Char('$'));
        addRow(kCostTitle + QLatin1Char(' ') + currency, QStringLiteral("stoim"));
        addRow(QStringLiteral("Суммарный объем блюд, г"), QStringLiteral("sumOutBlud"));
    }
    // Sizes minWidths by scope and vitamin count k, each entry kMinWidth: with 3 vitamins, 20
    // entries for the whole plan, 10 for a day and 9 for a meal.
    const std::size_t k = m_vitamins.size();
    const std::size_t widths = whole                                  ? 14 + 2 * k
                               : m_options.scope == SummaryScope::Day ? 7 + k
                                                                      : 6 + k;
    m_summary.minWidths.assign(widths, kMinWidth);
}

// Writes "actual(planned)" cost texts into one eater column. CalcMenuCost gets the inverse of the
// markup setting as its last argument. With the markup on, each day's planned cost is added
// unrounded; with it off, it is rounded first.
void SummaryBuilder::fillCosts(const NutrientResult& result, int column, const Scope& scope,
                               bool whole) {
    if (!m_calc)
        return;
    const bool markupOn = m_calc->settings().markupOn;
    const bool withoutMarkup = !markupOn;
    const auto costText = [this](double actual, double planned) {
        return NumberText(round(actual)) + QLatin1Char('(') + NumberText(round(planned)) +
               QLatin1Char(')');
    };
    if (whole) {
        double actual = 0, planned = 0;
        // Costs each day of the menu type for this type of eater, one progress step per day. The
        // running sums are rounded after each addition, so the total is a sum of rounded figures;
        // lastDelivery is narrowed to float before rounding.
        for (const std::int64_t day : m_dayIds) {
            core::SetProgressValue(++m_costsDone);
            const calc::MenuCost cost = calc::CalcMenuCost(*m_calc, day, result.eaterTypeId,
                                                           calc::MenuScope::Day, 0, withoutMarkup);
            actual = round(actual + round(static_cast<float>(cost.lastDelivery)));
            planned = round(planned + (markupOn ? cost.planned : round(cost.planned)));
        }
        // Averages over the day count; with no days the divisor is 1, so the average equals the
        // total. Totals 21 and 20 over 7 days average 3 and 2.86 with 2 digits.
        const double divisor = m_dayIds.empty() ? 1.0 : static_cast<double>(m_dayIds.size());
        m_summary.rows[rowOfKey(QStringLiteral("stoim"))].set(column, costText(actual, planned));
        m_summary.rows[rowOfKey(QStringLiteral("stoimm"))].set(
            column, costText(actual / divisor, planned / divisor));
    } else {
        // A day or meal needs one call: Group scope with the meal or category id when groupId is
        // set, Day scope otherwise. dayId is always set outside whole-plan scope.
        const calc::MenuCost cost =
            calc::CalcMenuCost(*m_calc, *scope.dayId, result.eaterTypeId,
                               scope.groupId ? calc::MenuScope::Group : calc::MenuScope::Day,
                               scope.groupId.value_or(0), withoutMarkup);
        m_summary.rows[rowOfKey(QStringLiteral("stoim"))].set(
            column, costText(static_cast<float>(cost.lastDelivery), cost.planned));
    }
    m_summary.costComputed = true;
}

// n divides totals into daily averages; it is 1 when days is 0, as for a day or meal. Costs for a
// type of eater are filled in the same pass, right after its nutrients.
void SummaryBuilder::fillNutrients(const Scope& scope, bool whole, int days) {
    ColumnCursor cursor(m_summary.columns);
    const double n = days > 0 ? days : 1;
    for (const NutrientResult& r : nutrientResults(m_db, scope)) {
        const int column = cursor.next(r.shname);
        if (column < 0)
            break;
        // Writes only when the layout has the key, so keys of the other scope are skipped.
        const auto put = [&](const QString& key, const QString& text, bool bold = false) {
            const int row = rowOfKey(key);
            if (row >= 0)
                m_summary.rows[row].set(column, text, bold);
        };
        if (whole) {
            put(QStringLiteral("pp"), NumberText(round(r.protein)));
            put(QStringLiteral("ff"), NumberText(round(r.fat)));
            put(QStringLiteral("car"), NumberText(round(r.carbohyd)));
            put(QStringLiteral("cal"), NumberText(round(r.calories)));
            put(QStringLiteral("sumOutBlud"), NumberText(calc::RoundHalfEven(r.volume, 0)));
            // The "В среднем:" header lies two rows below "stoim"; its eater cells get the bold
            // "Факт(норма)" label because only the averages carry norms.
            const int average = rowOfKey(QStringLiteral("stoim")) + 2;
            m_summary.rows[average].set(column, kFactNorm, true);
            // Daily averages with the norm: protein 700 g over 7 days with norm 90 gives "100
            // (90)".
            put(QStringLiteral("ppp"), withNorm(round(r.protein / n), r.normProtein));
            put(QStringLiteral("fff"), withNorm(round(r.fat / n), r.normFat));
            put(QStringLiteral("carr"), withNorm(round(r.carbohyd / n), r.normCarbohyd));
            put(QStringLiteral("call"), withNorm(round(r.calories / n), r.normCalories));
            put(QStringLiteral("sumOutBludd"), NumberText(calc::RoundHalfEven(r.volume / n, 0)));
        } else {
            // Row 0 is the blank header row of a day or meal layout.
            m_summary.rows[0].set(column, kFactNorm, true);
            put(QStringLiteral("pp"), withNorm(round(r.protein), r.normProtein));
            put(QStringLiteral("ff"), withNorm(round(r.fat), r.normFat));
            put(QStringLiteral("car"), withNorm(round(r.carbohyd), r.normCarbohyd));
            put(QStringLiteral("cal"), withNorm(round(r.calories), r.normCalories));
            // The volume is written as summed, unrounded, while the whole-plan volumes are rounded
            // to whole grams.
            put(QStringLiteral("sumOutBlud"), NumberText(r.volume));
        }
        if (m_options.withCosts)
            fillCosts(r, column, scope, whole);
    }
}

// Runs one query for all vitamins and one for all norms. Each vitamin then gets a fresh cursor,
// since its list restarts at the first eater column. A vitamin with no list falls back to the list
// under 0, the types with dishes lacking vitamins, so those types still get a cell; with neither
// list its row stays blank.
void SummaryBuilder::fillVitamins(const Scope& scope, bool whole, int days) {
    if (m_vitamins.empty())
        return;
    const double n = days > 0 ? days : 1;
    const auto results = vitaminResults(m_db, scope, whole);
    const auto norms = vitaminNorms(m_db);
    for (const auto& vitamin : m_vitamins) {
        ColumnCursor cursor(m_summary.columns);
        const int totalRow = rowOfKey(QLatin1Char('$') + vitamin.shortName);
        const int averageRow = rowOfKey(QLatin1Char('#') + vitamin.shortName);
        auto found = results.find(vitamin.id);
        if (found == results.end())
            found = results.find(0);
        if (found == results.end())
            continue;
        for (const VitaminResult& r : found->second) {
            const int column = cursor.next(r.shname);
            if (column < 0)
                break;
            // A missing norm counts as 0, and a norm of 0 is not shown; amounts round half-even to
            // 4 places.
            const auto normOf = norms.find({r.eaterTypeId, vitamin.id});
            const double norm = normOf == norms.end() ? 0 : normOf->second;
            // The norm is appended without a space, e.g. "1.5(2)", only when asked for and
            // positive.
            const auto text = [norm](double value, bool showNorm) {
                QString t = NumberText(calc::RoundHalfEven(value, 4));
                if (showNorm && norm > 0)
                    t += QLatin1Char('(') + NumberText(norm) + QLatin1Char(')');
                return t;
            };
            // Whole plan: the total without the norm and the daily average with it. A day or meal:
            // the total with the norm.
            if (whole) {
                if (totalRow >= 0)
                    m_summary.rows[totalRow].set(column, text(r.amount.toDouble(), false));
                if (averageRow >= 0)
                    m_summary.rows[averageRow].set(column, text(r.amount.toDouble() / n, true));
            } else if (totalRow >= 0) {
                m_summary.rows[totalRow].set(column, text(r.amount.toDouble(), true));
            }
        }
    }
}

PlanSummary SummaryBuilder::build() {
    // Returns the default summary: panel shown, no columns or rows.
    if (m_options.listsEmpty)
        return m_summary;
    m_summary.dayCaption = m_db.scalar(QStringLiteral("SELECT dname AS d FROM days WHERE id=?"),
                                       {IdValue(m_options.dayId)})
                               .toString();
    m_summary.groupCaption = m_options.groupName;
    // The chosen day must have a planned dish and the menu type an active type of eater, or the
    // panel is hidden. This check uses the chosen day even in whole-plan scope.
    const bool dayHasDishes =
        !m_db.scalar(QStringLiteral("SELECT id AS id FROM plan_menu WHERE id_day=? LIMIT 1"),
                     {IdValue(m_options.dayId)})
             .isNull();
    const db::RowSet eaters =
        m_db.query(QStringLiteral("SELECT id AS id, shname AS shname FROM type_eating "
                                  "WHERE id_type_menu=? AND status<>0 ORDER BY shname, id"),
                   {IdValue(m_options.menuTypeId)});
    if (!dayHasDishes || eaters.isEmpty()) {
        m_summary.showPanel = false;
        return m_summary;
    }
    // The blank column and "Показатель" come first; the eater columns follow in the shname, id
    // order that every result query also uses.
    m_summary.columns.push_back({QString(), 0, 0, 0, {}, 0});
    m_summary.columns.push_back({QStringLiteral("Показатель"), 3, 0, 1, {}, 0});
    for (const db::Row& eater : eaters)
        m_summary.columns.push_back({eater.at(1).toString(), 3, 0, 2, {}, 0});
    if (m_options.withVitamins)
        m_vitamins = calc::ReadCardVitamins(m_db);
    if (m_options.withCosts)
        m_calc = std::make_unique<calc::Calculation>(m_db);

    const bool whole = m_options.scope == SummaryScope::WholePlan;
    // The rows must exist before any fill step, since each finds its cells by key.
    layoutRows(whole, mainCurrency(m_db));

    Scope scope;
    scope.menuTypeId = m_options.menuTypeId;
    int days = 0;
    // Whole-plan scope covers every day of the menu type, and days counts them for averages and
    // the cost divisor; a day or meal is limited to the chosen day.
    if (whole) {
        for (const db::Row& day : m_db.query(
                 QStringLiteral("SELECT id AS id FROM days WHERE id_type_menu=? ORDER BY id"),
                 {IdValue(m_options.menuTypeId)}))
            m_dayIds.push_back(day.at(0).toInt64());
        days = static_cast<int>(m_dayIds.size());
    } else {
        scope.dayId = m_options.dayId;
    }
    if (m_options.scope == SummaryScope::Meal) {
        const int status =
            m_db.scalar(QStringLiteral("SELECT status AS s FROM type_menu WHERE id=?"),
                        {IdValue(m_options.menuTypeId)})
                .toInt();
        // A menu type of status 2 groups dishes by meal, any other by dish category; the group is
        // found by name, taking the lowest id with that name.
        scope.byMeals = status == 2;
        // The name is bound as it is: a quote in it needs no doubling.
        const db::Value found =
            scope.byMeals
                ? m_db.scalar(QStringLiteral(
                                  "SELECT id AS id FROM eating WHERE ename=? ORDER BY id LIMIT 1"),
                              {m_options.groupName})
                : m_db.scalar(
                      QStringLiteral(
                          "SELECT id AS id FROM type_meal WHERE tname=? ORDER BY id LIMIT 1"),
                      {m_options.groupName});
        scope.groupId = found.toInt64();
    }
    // Costing every day for every type of eater takes a while: it shows its progress.
    {
        // The bar spans days times types of eater, one step per CalcMenuCost call in fillCosts. It
        // is destroyed at the end of this block, before the vitamins are filled.
        std::optional<core::ProgressShown> progress;
        if (whole && m_calc)
            progress.emplace(0, static_cast<int>(m_dayIds.size() * eaters.size()));
        fillNutrients(scope, whole, days);
    }
    fillVitamins(scope, whole, days);
    return m_summary;
}

} // namespace

PlanSummary BuildPlanSummary(db::Database& database, const PlanSummaryOptions& options) {
    // A fresh builder per call, so nothing carries over between summaries.
    return SummaryBuilder(database, options).build();
}

// Each column takes listWidth divided by its divisor, rounded half-even to a whole number, or 0
// for divisor 0. The result is then raised to the column's minWidths entry when there is one:
// listWidth 9000 gives 3000 with divisor 3, and 500 with divisor 0.
std::vector<int> PlanSummaryWidths(const PlanSummary& summary, int listWidth) {
    std::vector<int> widths;
    for (std::size_t i = 0; i < summary.columns.size(); ++i) {
        const int divisor = summary.columns[i].divisor;
        int w =
            divisor > 0
                ? static_cast<int>(calc::RoundHalfEven(static_cast<double>(listWidth) / divisor, 0))
                : 0;
        if (i < summary.minWidths.size() && w < summary.minWidths[i])
            w = summary.minWidths[i];
        widths.push_back(w);
    }
    return widths;
}

} // namespace planmenu::analysis
