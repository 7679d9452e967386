// The all-eaters breakdown sums the working copy's lines in one read: the sums must be the
// engine's to the last bit, and the table the same as per-dish statements make it, on a copy
// with lines whose order changes a sum, missing values, names that differ in case only, two
// products of one name and one product at two balances.
#include "editorfixture.h"

#include "db/transaction.h"
#include "menureq/draftlinesums.h"
#include "menureq/print/requirementcost.h"
#include "menureq/requirementdraft.h"
#include "menureq/requirementtables.h"
#include "vb/vb.h"

#include <cmath>
#include <cstring>
#include <map>

namespace {

using namespace menureq;

class BreakdownSumsTest : public EditorTest {
protected:
    // Borsch and the garnish at lunch and, for the older ones, borsch at dinner too; the
    // copy's lines then given values whose sum depends on their order.
    std::int64_t trickyCopy() {
        const auto dinner =
            add(QStringLiteral("eating"), {{QStringLiteral("ename"), QStringLiteral("Ужин")}});
        serve(dayMenu, borsch, dinner, {{older, 7}});
        const auto lowerBeet = product(QStringLiteral("свекла"), 0, kg);
        const auto otherPotato = product(QStringLiteral("Картофель"), 0, kg);
        const auto whole = product(QStringLiteral("Яйцо"), 0, kg);
        db().update(QStringLiteral("products"), QStringLiteral("id"), Id(whole),
                    {{QStringLiteral("rule_okr"), 1}});
        line(borsch, lowerBeet, 5, 4);
        line(borsch, otherPotato, 7, 6);
        line(garnish, whole, 3, 3);
        const std::int64_t draft = BuildRequirementFromDayMenu(db(), dayMenu);
        // Each line again, twice, so that every group sums three lines in a known order.
        for (int copy = 0; copy < 2; ++copy)
            db().execute(
                QStringLiteral("INSERT INTO MENUTR_POINT1 (id_product, id_type_eating, id_eating, "
                               "id_card, kol, kolv, output, ost, IDM1, kolN, kolNv) SELECT "
                               "id_product, id_type_eating, id_eating, id_card, kol, kolv, output, "
                               "ost, IDM1, kolN, kolNv FROM MENUTR_POINT1 WHERE IDM1=? ORDER BY "
                               "IDMP1"),
                {Id(draft)});
        db().execute(
            QStringLiteral("UPDATE MENUTR_POINT1 SET kol=CASE IDMP1 % 3 WHEN 0 THEN 1e16 "
                           "ELSE 1.5 END, kolv=0.1*(IDMP1 % 7), kolN=CASE WHEN IDMP1 % 5=0 "
                           "THEN NULL ELSE 0.3*IDMP1 END, kolNv=NULL, ost=CASE WHEN "
                           "id_product=? AND IDMP1 % 2=0 THEN 4 ELSE 2.5 END WHERE IDM1=?"),
            {Id(potato), Id(draft)});
        return draft;
    }
};

TEST_F(BreakdownSumsTest, SumsAreTheEnginesToTheLastBit) {
    const std::int64_t draft = trickyCopy();
    const std::vector<DraftLineGroup> groups = SumDraftLinesByDish(db(), draft).groups;
    const db::RowSet expected = db().query(
        QStringLiteral("SELECT id_eating AS e, id_card AS c, id_product AS p, ost AS o, "
                       "sum(kol) AS k, sum(kolv) AS kv, sum(kolN) AS n, sum(kolNv) AS nv FROM "
                       "MENUTR_POINT1 WHERE IDM1=? GROUP BY id_eating, id_card, id_product, ost"),
        {Id(draft)});
    ASSERT_EQ(groups.size(), static_cast<std::size_t>(expected.size()));
    // Bit for bit: a sum in another order may differ in its last digit only.
    const auto same = [](const std::optional<double>& sum, const db::Value& v) {
        if (v.isNull())
            return !sum;
        const double engine = v.toDouble();
        return sum && std::memcmp(&*sum, &engine, sizeof engine) == 0;
    };
    for (std::size_t k = 0; k < groups.size(); ++k) {
        const DraftLineGroup& g = groups[k];
        const db::Row& row = expected.at(static_cast<int>(k));
        EXPECT_EQ(g.meal.value_or(-1), row.at(0).isNull() ? -1 : row.at(0).toInt64());
        EXPECT_EQ(g.card, row.at(1).toInt64());
        EXPECT_EQ(g.product, row.at(2).toInt64());
        EXPECT_EQ(g.balance.value_or(-1), row.at(3).isNull() ? -1 : row.at(3).toDouble());
        EXPECT_TRUE(same(g.gross, row.at(4))) << k;
        EXPECT_TRUE(same(g.grossAll, row.at(5))) << k;
        EXPECT_TRUE(same(g.net, row.at(6))) << k;
        EXPECT_TRUE(same(g.netAll, row.at(7))) << k;
    }
}

// The figures of one dish as a statement of its own gives them: its lines summed per meal,
// product and balance, sorted by name, each written on the first row of its name.
std::map<std::pair<int, int>, QString>
PerDishFigures(db::Database& database, const BreakdownTable& t, const BreakdownInputs& in) {
    const auto number = [&](const db::Value& v, bool whole) -> db::Value {
        if (v.isNull() || !whole)
            return v;
        const double x = v.toDouble();
        return db::Value(x == std::trunc(x) ? x : std::trunc(x) + 1);
    };
    const auto figure = [&](const db::Value& gross, const db::Value& net) {
        const auto text = [](const db::Value& v) { return vb::NumberToText(v.toDouble()); };
        switch (in.quantity) {
        case QuantityKind::Gross:
            return gross.isNull() ? QString() : text(gross);
        case QuantityKind::Net:
            return net.isNull() ? QString() : text(net);
        case QuantityKind::Both:
            return gross.isNull() || net.isNull() ? QString()
                                                  : text(gross) + QLatin1Char('/') + text(net);
        }
        return QString();
    };
    std::map<std::pair<int, int>, QString> out;
    for (int col = 1; col < t.cols; ++col) {
        if (t.dishOf(col) == 0)
            continue;
        QString sql = QStringLiteral(
            "SELECT p.pname AS pname, p.rule_okr AS rule_okr, g.k AS k, g.kv AS kv, g.n AS n, "
            "g.nv AS nv FROM (SELECT m.id_product AS id_product, sum(m.kol) AS k, sum(m.kolv) AS "
            "kv, sum(m.kolN) AS n, sum(m.kolNv) AS nv FROM MENUTR_POINT1 AS m WHERE m.id_card=? "
            "AND +m.IDM1=?");
        db::Params params{db::Value(static_cast<long long>(t.dishOf(col))),
                          db::Value(static_cast<long long>(in.draftId))};
        if (in.menuTypeKind != 1) {
            sql += QStringLiteral(" AND +m.id_eating=(SELECT id FROM eating WHERE ename=?)");
            params.push_back(t.text(1, col));
        }
        sql += QStringLiteral(" GROUP BY m.id_eating, m.id_card, m.id_product, m.ost) AS g JOIN "
                              "products AS p ON p.id=g.id_product ORDER BY p.pname");
        database.forEachRow(sql, params, [&](const db::Row& row) {
            for (int r = 3; r < t.rows - 2; r += 2) {
                if (t.text(r, 0) != row.at(0).toString())
                    continue;
                const bool whole = row.at(1).toInt() == 1;
                out[{r, col}] = figure(number(row.at(2), whole), number(row.at(4), whole));
                out[{r + 1, col}] = figure(number(row.at(3), whole), number(row.at(5), whole));
                break;
            }
        });
    }
    return out;
}

TEST_F(BreakdownSumsTest, TheTableForAllEatersIsWhatPerDishStatementsMake) {
    const std::int64_t draft = trickyCopy();
    for (const int kind : {1, 2})
        for (const QuantityKind quantity :
             {QuantityKind::Gross, QuantityKind::Net, QuantityKind::Both}) {
            BreakdownInputs in;
            in.draftId = draft;
            in.menuTypeKind = kind;
            in.quantity = quantity;
            const BreakdownTable t = BuildBreakdown(db(), in);
            const auto expected = PerDishFigures(db(), t, in);
            ASSERT_FALSE(expected.empty());
            int figures = 0;
            for (int r = 3; r < t.rows - 2; ++r)
                for (int col = 1; col < t.cols - 1; ++col) {
                    if (t.dishOf(col) == 0)
                        continue;
                    const auto found = expected.find({r, col});
                    EXPECT_EQ(t.text(r, col), found == expected.end() ? QString() : found->second)
                        << "kind " << kind << ", row " << r << ", column " << col;
                    figures += !t.text(r, col).isEmpty();
                }
            EXPECT_GT(figures, 3);
        }
}

// The copy's cost at the last delivery reads every type's lines at once; it must come to what
// each type's own statement gives, with and without the markup, on lines without a type, a
// quantity or a unit, and with cards whose markup is missing, 0 or their own.
TEST_F(BreakdownSumsTest, TheCopysCostIsWhatEachTypesStatementGives) {
    core::globals().RoundDigits = 10;
    for (const auto p : {beet, potato})
        stocked(p, 3, day.addDays(-2));
    const std::int64_t draft = trickyCopy();
    const auto unitless = product(QStringLiteral("Соль"), 0, 0);
    stocked(unitless, 1, day.addDays(-2));
    db().execute(QStringLiteral("UPDATE MENUTR_POINT1 SET id_product=? WHERE IDMP1 % 11=0"),
                 {Id(unitless)});
    db().execute(QStringLiteral("UPDATE MENUTR_POINT1 SET id_type_eating=NULL WHERE IDMP1 % 13=0"));
    db().execute(QStringLiteral("UPDATE MENUTR_POINT1 SET kolv=NULL WHERE IDMP1 % 17=0"));
    db().execute(QStringLiteral("UPDATE card_recipes SET nacenka=12.5 WHERE id=?"), {Id(borsch)});
    db().execute(QStringLiteral("UPDATE card_recipes SET nacenka=0 WHERE id=?"), {Id(garnish)});
    const db::RowSet types =
        db().query(QStringLiteral("SELECT DISTINCT q.id_type_eating AS id FROM quantity_eating AS "
                                  "q JOIN day_menu_point AS "
                                  "d ON d.id=q.id_day_menu_point WHERE d.id_day_menu=? ORDER BY 1"),
                   {Id(dayMenu)});
    ASSERT_EQ(types.size(), 2);
    for (const bool markup : {false, true}) {
        db().execute(markup ? QStringLiteral("UPDATE INF SET NACEN=-1, NACEN_PR=7.3")
                            : QStringLiteral("UPDATE INF SET NACEN=0"));
        double expected = 0;
        for (const db::Row& type : types)
            expected += print::RequirementCostQuery(
                db(), markup ? print::CostQuery::UnitsWithMarkup : print::CostQuery::Units,
                {type.at(0).toInt64(), day, draft, markup ? 7.3 : 0, true, 0});
        const double total = print::DraftCostAtLastDelivery(db(), dayMenu, draft, 0);
        EXPECT_GT(total, 0);
        EXPECT_EQ(total, vb::Round(expected, 10)) << "markup " << markup;
    }
}

// The product names of the grid and the product list with its balances come out as the
// statements that grouped and sorted them gave them: names alike but for case once (the first
// product's), names alike in the order of products and balances, the balance left rounded by
// each product's rule.
TEST_F(BreakdownSumsTest, NamesAndBalancesLeftAreWhatTheStatementsGave) {
    const std::int64_t draft = trickyCopy();
    db().execute(QStringLiteral("UPDATE products SET rule_okr=NULL WHERE pname=?"),
                 {db::Value(QStringLiteral("свекла"))});
    db().execute(QStringLiteral("UPDATE MENUTR_POINT1 SET kolv=NULL WHERE IDMP1 % 19=0"));
    db().execute(QStringLiteral("UPDATE MENUTR_POINT1 SET ost=NULL WHERE IDMP1 % 23=0"));
    QStringList names;
    for (const db::Value& name :
         DistinctNames(NamedProducts(db(), SumDraftLinesByDish(db(), draft).products)))
        names << name.toString();
    QStringList expectedNames;
    db().forEachRow(QStringLiteral("SELECT DISTINCT p.pname AS pname FROM products AS p WHERE "
                                   "p.id IN (SELECT m.id_product FROM MENUTR_POINT1 AS m WHERE "
                                   "m.IDM1=?) ORDER BY p.pname"),
                    {Id(draft)},
                    [&](const db::Row& row) { expectedNames << row.at(0).toString(); });
    EXPECT_EQ(names, expectedNames);
    EXPECT_EQ(names.count(QStringLiteral("Картофель")), 1);

    const std::vector<DraftProductDraw> draws = DraftProductDraws(db(), draft);
    const db::RowSet expected = db().query(
        QStringLiteral("SELECT iif(p.rule_okr>0,round(g.ost-g.kv,p.rule_okr-1),g.ost-g.kv) AS "
                       "raz, g.id_product AS id_product, p.pname AS pname FROM (SELECT "
                       "m.id_product AS id_product, m.ost AS ost, sum(m.kolv) AS kv FROM "
                       "MENUTR_POINT1 AS m WHERE m.IDM1=? GROUP BY m.id_product, m.ost) AS g JOIN "
                       "products AS p ON p.id=g.id_product ORDER BY p.pname"),
        {Id(draft)});
    ASSERT_EQ(draws.size(), static_cast<std::size_t>(expected.size()));
    int unknown = 0;
    for (std::size_t k = 0; k < draws.size(); ++k) {
        const db::Row& row = expected.at(static_cast<int>(k));
        const std::optional<double> left = draws[k].left();
        EXPECT_EQ(draws[k].product, row.at(1).toInt64()) << k;
        EXPECT_EQ(draws[k].named.name.toString(), row.at(2).toString()) << k;
        ASSERT_EQ(left.has_value(), !row.at(0).isNull()) << k;
        unknown += !left;
        if (left) {
            const double engine = row.at(0).toDouble();
            EXPECT_EQ(std::memcmp(&*left, &engine, sizeof engine), 0) << k;
        }
    }
    EXPECT_GT(unknown, 0);

    // The lines are read again once anything was written, and what a transaction rolled back
    // wrote is not kept: a copy emptied has nothing to show.
    {
        db::Transaction undone(db());
        db().execute(QStringLiteral("UPDATE MENUTR_POINT1 SET kolv=1000 WHERE IDM1=?"),
                     {Id(draft)});
        EXPECT_NE(DraftProductDraws(db(), draft).front().drawn, draws.front().drawn);
    }
    EXPECT_EQ(DraftProductDraws(db(), draft).front().drawn, draws.front().drawn);
    db().execute(QStringLiteral("DELETE FROM MENUTR_POINT1 WHERE IDM1=?"), {Id(draft)});
    EXPECT_TRUE(DraftProductDraws(db(), draft).empty());
    EXPECT_TRUE(SumDraftLinesByDish(db(), draft).groups.empty());
}

} // namespace
