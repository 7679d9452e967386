#include "normsanalysis.h"

#include "analysisperiod.h"
#include "calc/kitchensettings.h"

#include <QCollator>
#include <QHash>

#include <algorithm>
#include <array>
#include <map>
#include <set>
#include <tuple>
#include <unordered_map>

namespace planmenu::analysis {

namespace {

const QString kBlank = QStringLiteral(" ");

// Names compared as a Russian reader expects; each name's sort key is made once, for the
// lists sort many thousands of rows.
int compareText(const QString& a, const QString& b) {
    if (a == b)
        return 0;
    static const QCollator collator = [] {
        QCollator c{QLocale(QLocale::Russian, QLocale::Russia)};
        c.setCaseSensitivity(Qt::CaseInsensitive);
        return c;
    }();
    static QHash<QString, QCollatorSortKey> keys;
    const auto key = [](const QString& text) {
        auto found = keys.constFind(text);
        if (found == keys.constEnd()) {
            if (keys.size() > 50000)
                keys.clear();
            found = keys.insert(text, collator.sortKey(text));
        }
        return *found;
    };
    return key(a).compare(key(b));
}

// The place of each text in the reader's order, equal texts sharing one: the lists sort tens
// of thousands of rows, and comparing places spares collating at every comparison.
class TextOrder {
public:
    void add(const QString& text) { m_places.insert(text, 0); }
    void settle() {
        std::vector<QString> texts(m_places.keyBegin(), m_places.keyEnd());
        std::sort(texts.begin(), texts.end(),
                  [](const QString& a, const QString& b) { return compareText(a, b) < 0; });
        int place = 0;
        for (std::size_t i = 0; i < texts.size(); ++i) {
            if (i > 0 && compareText(texts[i - 1], texts[i]) != 0)
                ++place;
            m_places[texts[i]] = place;
        }
    }
    int of(const QString& text) const { return m_places.value(text); }

private:
    QHash<QString, int> m_places;
};

double round2(double v) {
    return calc::RoundHalfEven(v, 2);
}

// One line of a norms list before its headings: the levels it belongs to and its product.
struct NormLine {
    QString day;
    QString eater;
    QString group;
    double norm = 0;
    QString product;
    double plan = 0;
};

AnalysisRow blankRow(RowKind kind) {
    AnalysisRow row;
    row.kind = kind;
    row.set(0, QString());
    row.set(4, kBlank);
    row.set(5, kBlank);
    return row;
}

// Adds the lines under their day, type-of-eater and group headings. A new heading starts
// the levels below it afresh, so that every day lists its types of eater and every type of
// eater its groups, each with its own total.
void addWithHeadings(const std::vector<NormLine>& lines, bool withDays, AnalysisRows& rows) {
    QString day, eater, group;
    for (const NormLine& line : lines) {
        if (withDays && !line.day.isEmpty() && line.day != day) {
            day = line.day;
            eater.clear();
            group.clear();
            AnalysisRow r = blankRow(RowKind::DayHeading);
            r.set(1, line.day, true);
            rows.push_back(r);
        }
        if (!line.eater.isEmpty() && line.eater != eater) {
            eater = line.eater;
            group.clear();
            AnalysisRow r = blankRow(RowKind::EaterHeading);
            r.set(1, line.eater, true, HeadingColour());
            rows.push_back(r);
        }
        if (!line.group.isEmpty() && line.group != group) {
            group = line.group;
            AnalysisRow r = blankRow(RowKind::NormGroup);
            r.set(1, line.group, true);
            r.set(3, NumberText(line.norm), true);
            rows.push_back(r);
        }
        AnalysisRow r = blankRow(RowKind::Product);
        r.set(1, line.product);
        r.set(2, NumberText(line.plan));
        rows.push_back(r);
    }
    AnalysisRow closing;
    closing.kind = RowKind::Closing;
    closing.set(5, QString());
    rows.push_back(closing);
}

// Each group row gets the sum of its products' plans, the deviation from its norm and the
// percentage, red outside 95 to 105 per cent.
void addGroupTotals(AnalysisRows& rows) {
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].kind != RowKind::NormGroup || i + 1 >= rows.size() ||
            rows[i + 1].kind == RowKind::Closing)
            continue;
        double sum = 0;
        std::size_t j = i + 1;
        do {
            sum += CellNumber(rows[j].text(2));
            ++j;
        } while (j < rows.size() && !rows[j].text(2).isEmpty());
        sum = round2(sum);
        AnalysisRow& g = rows[i];
        const double norm = CellNumber(g.text(3));
        const double percent = norm != 0 ? round2(sum / norm * 100) : 0;
        g.set(2, NumberText(sum), true);
        g.set(4, NumberText(round2(sum - norm)), true);
        g.set(5, norm != 0 ? NumberText(percent) : QStringLiteral("0"), true);
        if (percent > 105 || percent < 95)
            g.paint(1, 5, RedColour(), true);
        i = j - 1;
    }
}

std::set<std::pair<std::int64_t, std::int64_t>> normedProducts(db::Database& database) {
    std::set<std::pair<std::int64_t, std::int64_t>> normed;
    for (const db::Row& row : database.query(
             QStringLiteral("SELECT id_product AS pid, id_type_eating AS tid FROM norms")))
        normed.insert({row.at(0).toInt64(), row.at(1).toInt64()});
    return normed;
}

struct NormRowOfType {
    std::int64_t eaterTypeId;
    QString eaterShortName;
    std::int64_t productId;
    QString productName;
    double norm;
    QString groupName;
};

// The food-norm rows with a norm of the active types of eater of the plan-menu type, each
// once.
std::vector<NormRowOfType> normRows(db::Database& database, std::int64_t menuTypeId) {
    std::vector<NormRowOfType> rows;
    std::set<std::tuple<std::int64_t, std::int64_t, double, QString>> seen;
    for (const db::Row& row : database.query(
             QStringLiteral("SELECT t.id AS tid, t.shname AS shname, n.id_product AS pid, "
                            "p.pname AS pname, n.norm AS norm, n.gname AS gname "
                            "FROM norms AS n JOIN type_eating AS t ON t.id=n.id_type_eating "
                            "LEFT JOIN products AS p ON p.id=n.id_product "
                            "WHERE n.norm IS NOT NULL AND t.id_type_menu=? AND t.status=-1 "
                            "ORDER BY n.id"),
             {IdValue(menuTypeId)})) {
        NormRowOfType r{row.at(0).toInt64(),  row.at(1).toString(), row.at(2).toInt64(),
                        row.at(3).toString(), row.at(4).toDouble(), row.at(5).toString()};
        if (seen.insert({r.eaterTypeId, r.productId, r.norm, r.groupName}).second)
            rows.push_back(r);
    }
    return rows;
}

} // namespace

NormsAnalysis BuildNormsAnalysis(db::Database& database, std::int64_t menuTypeId) {
    NormsAnalysis a;
    a.menuTypeId = menuTypeId;
    const std::vector<std::int64_t> range = DayRangeCondition(database, menuTypeId);
    // The lines are summed as they come: per day, type of eater and product, and over the
    // analysed days per product and type of eater, each sum in the order of the lines. They
    // come a type of eater and a day at a time, so each sum is found in a small map of its own
    // day and type of eater, or of its type of eater.
    using ProductSums = std::unordered_map<std::int64_t, std::size_t>; // product, dayPlans index
    std::map<std::pair<std::int64_t, std::int64_t>, ProductSums> dayPlanAt; // day, eater type
    std::map<std::int64_t, std::unordered_map<std::int64_t, std::size_t>> plannedAt; // eater type
    struct Planned {
        double sum = 0;
        QString eaterShortName;
        QString productName;
    };
    std::vector<Planned> planned;
    ProductSums* dayPlansOfGroup = nullptr;
    std::unordered_map<std::int64_t, std::size_t>* plannedOfEater = nullptr;
    std::pair<std::int64_t, std::int64_t> group{-1, -1};
    VisitPlanProducts(database, menuTypeId, range, [&](const PlanProductLine& l) {
        if (group != std::make_pair(l.dayId, l.eaterTypeId)) {
            group = {l.dayId, l.eaterTypeId};
            dayPlansOfGroup = &dayPlanAt[group];
            plannedOfEater = &plannedAt[l.eaterTypeId];
        }
        const auto [at, added] = dayPlansOfGroup->try_emplace(l.productId, a.dayPlans.size());
        if (added)
            a.dayPlans.push_back({l.dayId, l.eaterTypeId, l.productId, l.dayName, l.eaterShortName,
                                  l.productName, 0});
        a.dayPlans[at->second].plan += l.plano;
        const auto [sum, first] = plannedOfEater->try_emplace(l.productId, planned.size());
        if (first)
            planned.push_back({0, l.eaterShortName, l.productName});
        planned[sum->second].sum += l.plano;
    });
    const std::int64_t allDays =
        database
            .scalar(QStringLiteral("SELECT count(id) AS c FROM days WHERE id_type_menu=?"),
                    {IdValue(menuTypeId)})
            .toInt64();
    std::int64_t days = allDays;
    if (!range.empty()) {
        const auto period = ReadAnalysisPeriod(database, menuTypeId);
        days = period && period->countDays > 0 ? period->countDays : allDays;
    }
    // A type without days plans nothing: its averages divide by 1.
    a.days = static_cast<int>(std::max<std::int64_t>(days, 1));

    const double d = a.days;
    for (const NormRowOfType& n : normRows(database, menuTypeId)) {
        NormFulfilment f;
        f.eaterTypeId = n.eaterTypeId;
        f.productId = n.productId;
        f.norm = n.norm;
        f.groupName = n.groupName;
        const Planned* p = nullptr;
        if (const auto eater = plannedAt.find(n.eaterTypeId); eater != plannedAt.end())
            if (const auto found = eater->second.find(n.productId); found != eater->second.end())
                p = &planned[found->second];
        const double s = p ? round2(p->sum) : 0;
        f.eaterShortName = p ? p->eaterShortName : n.eaterShortName;
        f.productName = p ? p->productName : n.productName;
        f.plan = round2(s / d);
        f.percent = n.norm > 0 ? round2(s / n.norm / d * 100) : 0;
        f.deviation = n.norm > 0 ? round2(s / d - n.norm) : 0;
        a.norms.push_back(f);
    }
    std::stable_sort(
        a.norms.begin(), a.norms.end(), [](const NormFulfilment& x, const NormFulfilment& y) {
            if (x.eaterTypeId != y.eaterTypeId)
                return x.eaterTypeId < y.eaterTypeId;
            const int g = compareText(x.groupName, y.groupName);
            return g != 0 ? g < 0 : compareText(x.eaterShortName, y.eaterShortName) < 0;
        });
    return a;
}

AnalysisRows NormListRows(db::Database& database, const NormsAnalysis& analysis) {
    AnalysisRows rows;
    // Products planned under a type of eater whose norms do not name them.
    const auto normed = normedProducts(database);
    std::set<std::int64_t> withNorm;
    for (const DayPlan& p : analysis.dayPlans)
        if (normed.count({p.productId, p.eaterTypeId}))
            withNorm.insert(p.productId);
    // Each product once per type of eater: the lines run to many thousands.
    std::set<std::pair<std::int64_t, std::int64_t>> seen; // eater type, product
    std::vector<std::pair<QString, QString>> missing;     // eater, product
    for (const DayPlan& p : analysis.dayPlans)
        if (!withNorm.count(p.productId) && seen.insert({p.eaterTypeId, p.productId}).second)
            missing.push_back({p.eaterShortName, p.productName});
    TextOrder order;
    for (const auto& [eater, product] : missing) {
        order.add(eater);
        order.add(product);
    }
    order.settle();
    std::sort(missing.begin(), missing.end(), [&order](const auto& x, const auto& y) {
        return std::pair(order.of(x.first), order.of(x.second)) <
               std::pair(order.of(y.first), order.of(y.second));
    });
    missing.erase(std::unique(missing.begin(), missing.end()), missing.end());
    if (!missing.empty()) {
        AnalysisRow title = blankRow(RowKind::Title);
        title.set(1, QStringLiteral("Продукты, которые есть в ПМ, но нет в нормах"), true);
        rows.push_back(title);
        QString eater;
        for (const auto& [shname, product] : missing) {
            if (shname != eater) {
                eater = shname;
                AnalysisRow r = blankRow(RowKind::EaterHeading);
                r.set(1, OneLine(shname), true, HeadingColour());
                rows.push_back(r);
            }
            AnalysisRow r = blankRow(RowKind::Product);
            r.set(1, OneLine(product));
            r.set(3, QStringLiteral("-"));
            rows.push_back(r);
        }
    }

    // The summary: the planned rows, and for a group without any planned product its row of
    // the lowest product, so that the group is still listed.
    AnalysisRow title = blankRow(RowKind::Title);
    title.set(1, QStringLiteral("Итог"), true);
    rows.push_back(title);
    std::map<std::pair<QString, QString>, const NormFulfilment*> representative;
    std::set<std::pair<QString, QString>> plannedGroups;
    for (const NormFulfilment& n : analysis.norms) {
        const auto group = std::make_pair(n.eaterShortName, n.groupName);
        if (n.plan > 0)
            plannedGroups.insert(group);
        auto& r = representative[group];
        if (!r || n.productId < r->productId)
            r = &n;
    }
    std::vector<const NormFulfilment*> listed;
    for (const NormFulfilment& n : analysis.norms) {
        const auto group = std::make_pair(n.eaterShortName, n.groupName);
        if (n.plan > 0 || (!plannedGroups.count(group) && representative[group] == &n))
            listed.push_back(&n);
    }
    std::stable_sort(listed.begin(), listed.end(), [](const auto* x, const auto* y) {
        if (const int e = compareText(x->eaterShortName, y->eaterShortName))
            return e < 0;
        if (const int g = compareText(x->groupName, y->groupName))
            return g < 0;
        return compareText(x->productName, y->productName) < 0;
    });
    std::vector<NormLine> lines;
    for (const NormFulfilment* n : listed)
        if (!n->productName.isEmpty())
            lines.push_back({QString(), OneLine(n->eaterShortName), OneLine(n->groupName), n->norm,
                             OneLine(n->productName), n->plan});
    addWithHeadings(lines, false, rows);
    addGroupTotals(rows);
    return rows;
}

AnalysisRows NormsByDayRows(db::Database& database, const NormsAnalysis& analysis,
                            std::int64_t dayId) {
    std::multimap<std::pair<std::int64_t, std::int64_t>, const NormRowOfType*> normsOf;
    const auto norms = normRows(database, analysis.menuTypeId);
    for (const NormRowOfType& n : norms)
        normsOf.insert({{n.eaterTypeId, n.productId}, &n});
    std::vector<NormLine> lines;
    std::set<std::tuple<QString, QString, QString, double, double, QString>> seen;
    for (const DayPlan& p : analysis.dayPlans) {
        if (dayId != -1 && p.dayId != dayId)
            continue;
        const double plan = round2(p.plan);
        if (plan <= 0)
            continue;
        const auto [from, to] = normsOf.equal_range({p.eaterTypeId, p.productId});
        for (auto it = from; it != to; ++it) {
            const NormRowOfType& n = *it->second;
            const QString day = dayId == -1 ? OneLine(p.dayName) : QString();
            if (!seen.insert({day, p.eaterShortName, p.productName, plan, n.norm, n.groupName})
                     .second)
                continue;
            if (!p.productName.isEmpty())
                lines.push_back({day, OneLine(p.eaterShortName), OneLine(n.groupName), n.norm,
                                 OneLine(p.productName), plan});
        }
    }
    TextOrder order;
    for (const NormLine& line : lines)
        for (const QString* text : {&line.day, &line.eater, &line.group, &line.product})
            order.add(*text);
    order.settle();
    std::vector<std::pair<std::array<int, 4>, std::size_t>> keyed;
    keyed.reserve(lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i)
        keyed.push_back({{order.of(lines[i].day), order.of(lines[i].eater),
                          order.of(lines[i].group), order.of(lines[i].product)},
                         i});
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& x, const auto& y) { return x.first < y.first; });
    std::vector<NormLine> sorted;
    sorted.reserve(lines.size());
    for (const auto& k : keyed)
        sorted.push_back(std::move(lines[k.second]));
    lines = std::move(sorted);
    AnalysisRows rows;
    addWithHeadings(lines, dayId == -1, rows);
    addGroupTotals(rows);
    return rows;
}

} // namespace planmenu::analysis
