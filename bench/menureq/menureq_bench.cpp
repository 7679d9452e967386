// The menu-requirement on the 10-year kitchen, against its targets: a working copy of 40
// dishes for 6 types of eaters built within 1 s (the share of its stock balances apart) and
// posted within 300 ms; its products issued from the batches within 300 ms, the first time
// and again (again also on the kitchens of 20 and 40 years); the balances of an editor's activation within 200 ms; the re-posting of 30 later
// requirements within 15 s. All but the re-posting are timed interleaved with the bare
// statements doing the same work.
#include "core/dbhelpers.h"
#include "core/globals.h"
#include "db/transaction.h"
#include "kitchen/interleaved.h"
#include "kitchen/kitchen.h"
#include "menureq/requirementbalances.h"
#include "menureq/requirementdraft.h"
#include "menureq/requirementissue.h"
#include "menureq/requirementposting.h"
#include "menureq/requirementrepost.h"
#include "prompt/scriptedprompt.h"

#include <QApplication>

#include <benchmark/benchmark.h>

namespace {

// The balances of a working copy's products written out by hand as the common table
// draft_balance (pid, grams, koef): ?1 the next day's start, ?2 the expense document left out,
// ?3 the working copy; batches of any storage or of none count.
QString BareDraftBalances(const QString& grams) {
    return QStringLiteral("WITH ") +
           benchkitchen::BareBalanceCte(QStringLiteral(
               " AND s.id_product IN (SELECT id_product FROM MENUTR_POINT1 WHERE IDM1=?3)")) +
           QStringLiteral(", draft_balance AS (SELECT b.pid AS pid, %1 AS grams, pu.koef AS "
                          "koef FROM bare_balance AS b LEFT JOIN ed_izmer AS u ON u.id=b.unit "
                          "JOIN products AS p ON p.id=b.pid JOIN ed_izmer AS pu ON "
                          "pu.id=p.id_ed_izmer GROUP BY b.pid HAVING grams IS NOT NULL AND "
                          "ifnull(pu.koef,0)<>0)")
               .arg(grams);
}

db::Params BareDraftParams(const QDate& day, std::int64_t leftOutExpense, std::int64_t draft) {
    return {db::Value::fromDate(day.addDays(1)), db::Value(leftOutExpense), db::Value(draft)};
}

// Against the working copy written by hand and rolled back: its header and link, and one line
// per dish, type of eaters and product of the dish's cards through their nesting, with the
// product's stock. ?1 the next day's start, ?2 the expense document left out, ?3 the day menu,
// ?4 the working copy.
const QString BareDraftLines = QStringLiteral(
    " INSERT INTO MENUTR_POINT1 (id_product, id_type_eating, id_eating, id_card, kol, kolv, "
    "output, ost, IDM1, kolN, kolNv) SELECT l.pid, q.id_type_eating, iif(t.status=2, "
    "dp.id_eating, NULL), dp.id_card_recipe, round(sum(l.brutto),3), "
    "round(sum(l.brutto)*l.b/round(e.koef),3), o.output1, round(ifnull(st.ost,0),3), ?4, "
    "round(sum(l.netto),3), round(sum(l.netto)*l.b/round(e.koef),3) FROM dish_line AS l JOIN "
    "quantity_eating AS q ON q.id=l.a JOIN day_menu_point AS dp ON dp.id=q.id_day_menu_point JOIN "
    "day_menu AS dm ON dm.id=dp.id_day_menu LEFT JOIN type_menu AS t ON t.id=dm.id_type_menu JOIN "
    "output AS o ON o.id_card_recipe=dp.id_card_recipe AND o.id_type_eating=q.id_type_eating JOIN "
    "products AS p ON p.id=l.pid JOIN ed_izmer AS e ON e.id=p.id_ed_izmer AND "
    "ifnull(e.koef,0)<>0 LEFT JOIN stock AS st ON st.pid=l.pid GROUP BY l.a, l.pid ORDER BY "
    "dp.id, q.id, p.pname");

void BM_BuildWorkingCopy(benchmark::State& state) {
    const auto& kitchen = benchkitchen::Open();
    const std::int64_t dayMenu = benchkitchen::BigDayMenu(kitchen);
    db::Database& database = *core::CurrentDatabase();
    core::globals().QuietRequirementBuild = -1;
    const QString lines =
        QStringLiteral("WITH RECURSIVE dish AS (SELECT p.id_card_recipe AS card, o.output1 AS "
                       "weight, q.id AS a, q.quantity AS b FROM day_menu_point AS p JOIN "
                       "quantity_eating AS q ON q.id_day_menu_point=p.id AND q.quantity>0 JOIN "
                       "output AS o ON o.id_card_recipe=p.id_card_recipe AND "
                       "o.id_type_eating=q.id_type_eating WHERE p.id_day_menu=?3), ") +
        benchkitchen::BareDishLinesCte() + QStringLiteral(", ") +
        benchkitchen::BareBalanceCte(
            QStringLiteral(" AND s.id_product IN (SELECT pid FROM dish_line)")) +
        QStringLiteral(", stock AS MATERIALIZED (SELECT b.pid AS pid, sum(b.ostatok*u.koef)/"
                       "pu.koef AS ost FROM bare_balance AS b LEFT JOIN ed_izmer AS u ON "
                       "u.id=b.unit JOIN products AS p ON p.id=b.pid JOIN ed_izmer AS pu ON "
                       "pu.id=p.id_ed_izmer GROUP BY b.pid)") +
        BareDraftLines;
    const auto bare = [&] {
        const db::Params menu = {db::Value(dayMenu)};
        db::Transaction transaction(database);
        database.execute(QStringLiteral("INSERT INTO MENUTR1 (date, stoim, status, id_ex, nom_m, "
                                        "date_m, nk) SELECT m.ddate, m.sum, 0, 0, m.nom, m.ddate, "
                                        "(SELECT ifnull(max(nk),0)+1 FROM MENUTR1) FROM day_menu "
                                        "AS m WHERE m.id=?"),
                         menu);
        const db::Value draft(database.lastInsertId());
        database.execute(QStringLiteral("INSERT INTO MENUTM1 (IDM1, ID_day_menu, IDSkl) VALUES "
                                        "(?,?,0)"),
                         {draft, db::Value(dayMenu)});
        return database.execute(
            lines, {db::Value::fromDate(menureq::DayMenuDate(database, dayMenu).addDays(1)),
                    db::Value(menureq::ApprovedExpenseOfDayMenu(database, dayMenu)),
                    db::Value(dayMenu), draft});
    };
    std::int64_t draft = 0;
    const auto work = [&] {
        draft = menureq::BuildRequirementFromDayMenu(*core::CurrentDatabase(), dayMenu);
    };
    const auto draftLines = [&] {
        return database
            .scalar(QStringLiteral("SELECT count(*) FROM MENUTR_POINT1 WHERE IDM1=?"),
                    {db::Value(draft)})
            .toInt64();
    };
    work();
    const long long built = draftLines();
    menureq::ClearRequirementDraft(database, draft);
    if (benchkitchen::SameRowCount(state, built, bare()))
        benchkitchen::TimeAgainstBare(state, work, bare,
                                      [&] { menureq::ClearRequirementDraft(database, draft); });
    state.counters["lines"] = static_cast<double>(built);
}
BENCHMARK(BM_BuildWorkingCopy)->UseManualTime()->Unit(benchmark::kMillisecond);

// The share of the build that is the stock balance of its products (one query for all),
// against the same balances per product written out by hand.
void BM_BuildBalancesShare(benchmark::State& state) {
    const auto& kitchen = benchkitchen::Open();
    const std::int64_t dayMenu = benchkitchen::BigDayMenu(kitchen);
    db::Database& database = *core::CurrentDatabase();
    const std::int64_t draft = menureq::BuildRequirementFromDayMenu(database, dayMenu);
    const std::vector<std::int64_t> products = menureq::DraftProducts(database, draft);
    const QString sql = BareDraftBalances(QStringLiteral("sum(b.ostatok*u.koef)")) +
                        QStringLiteral(" SELECT g.pid AS pid, g.grams/g.koef AS balance FROM "
                                       "draft_balance AS g");
    const auto work = [&] {
        return static_cast<long long>(
            menureq::ProductBalances(database, kitchen.today, 0,
                                     menureq::ApprovedExpenseOfDayMenu(database, dayMenu), products,
                                     menureq::GramRounding::None)
                .size());
    };
    const auto bare = [&] {
        return benchkitchen::RowCount(
            database, sql,
            BareDraftParams(kitchen.today, menureq::ApprovedExpenseOfDayMenu(database, dayMenu),
                            draft));
    };
    benchkitchen::TimeRowsAgainstBare(state, work, bare);
    menureq::ClearRequirementDraft(database, draft);
}
BENCHMARK(BM_BuildBalancesShare)->UseManualTime()->Unit(benchmark::kMillisecond);

// The posting of a working copy into its requirement written by hand: the header, its link to
// the day menu, its lines copied whole and the day menu approved. Answers the lines written.
int BarePosting(db::Database& database, std::int64_t requirement, std::int64_t draft,
                std::int64_t dayMenu) {
    const db::Params keys = {db::Value(requirement), db::Value(draft), db::Value(dayMenu)};
    database.execute(QStringLiteral("UPDATE MENUTR SET (STOIM, id_ex, nom_m, date_m, status) = "
                                    "(SELECT 0, h.id_ex, h.nom_m, h.date_m, -1 FROM MENUTR1 AS h "
                                    "WHERE h.IDM1=?2) WHERE IDM=?1"),
                     {keys[0], keys[1]});
    database.execute(QStringLiteral("UPDATE MENUTM SET IDSkl=0 WHERE IDM=?"), {keys[0]});
    database.execute(QStringLiteral("DELETE FROM MENUTR_POINT WHERE IDM=?"), {keys[0]});
    const int lines = database.execute(
        QStringLiteral("INSERT INTO MENUTR_POINT (id_product, id_type_eating, id_eating, id_card, "
                       "kol, kolv, kolN, kolNv, output, IDM) SELECT m.id_product, "
                       "m.id_type_eating, iif(t.status=2,m.id_eating,NULL), m.id_card, m.kol, "
                       "m.kolv, m.kolN, m.kolNv, m.output, ?1 FROM MENUTR_POINT1 AS m JOIN "
                       "day_menu AS d ON d.id=?3 LEFT JOIN type_menu AS t ON t.id=d.id_type_menu "
                       "WHERE m.IDM1=?2 ORDER BY m.IDMP1"),
        keys);
    database.execute(QStringLiteral("UPDATE day_menu SET status=-1 WHERE id=?"), {keys[2]});
    return lines;
}

long long RequirementLines(db::Database& database, std::int64_t requirement) {
    return database
        .scalar(QStringLiteral("SELECT count(*) FROM MENUTR_POINT WHERE IDM=?"),
                {db::Value(requirement)})
        .toInt64();
}

// Against the posting written by hand in one transaction. The first posting makes the
// requirement before the pair is timed; every timed one posts the unchanged working copy
// again over the lines the bare side has just written, so it writes only what differs.
void BM_PostWorkingCopy(benchmark::State& state) {
    const auto& kitchen = benchkitchen::Open();
    const std::int64_t dayMenu = benchkitchen::BigDayMenu(kitchen);
    db::Database& database = *core::CurrentDatabase();
    const std::int64_t draft = menureq::BuildRequirementFromDayMenu(database, dayMenu);
    menureq::PostingRequest request;
    request.dayMenuId = dayMenu;
    request.draftId = draft;
    request.updateDayMenu = true;
    const auto bare = [&] {
        db::Transaction transaction(database);
        const int lines = BarePosting(database, request.requirementId, draft, dayMenu);
        transaction.commit();
        return lines;
    };
    const auto work = [&] { menureq::PostRequirement(database, request); };
    work();
    if (benchkitchen::SameRowCount(state, RequirementLines(database, request.requirementId),
                                   bare()))
        benchkitchen::TimeAgainstBare(state, work, bare);
    menureq::ClearRequirementDraft(database, draft);
}
BENCHMARK(BM_PostWorkingCopy)->UseManualTime()->Unit(benchmark::kMillisecond);

// The issue written by hand: each product's batches laid end to end in issue order (sell-by
// date, date, key) and its needs per type of eaters laid end to end in the order of the types;
// every stretch where a batch meets a need is a line, and the last batch takes what the stock
// lacks. Batches and needs are met in one ordered pass per product. ?1 the next day's start,
// ?2 no expense left out, ?3 the working copy, ?4 the expense document, ?5 the day menu.
const QString BareIssueLines = QStringLiteral(
    ", batch AS (SELECT b.id AS id, b.pid AS pid, u.koef AS koef, b.sell_by AS sell_by, b.dated "
    "AS dated, max(round(b.ostatok*u.koef,3),0) AS bal FROM bare_balance AS b JOIN ed_izmer AS u "
    "ON u.id=b.unit WHERE ifnull(u.koef,0)<>0), need AS (SELECT m.id_type_eating AS tid, "
    "m.id_product AS pid, sum(m.kolv)*u.koef AS need FROM MENUTR_POINT1 AS m JOIN products AS p "
    "ON p.id=m.id_product JOIN ed_izmer AS u ON u.id=p.id_ed_izmer WHERE m.IDM1=?3 AND "
    "m.id_type_eating IN (SELECT q.id_type_eating FROM quantity_eating AS q JOIN day_menu_point "
    "AS dm ON dm.id=q.id_day_menu_point WHERE dm.id_day_menu=?5 AND q.quantity>0) GROUP BY "
    "m.id_type_eating, m.id_product HAVING need>0), mark AS (SELECT pid AS pid, sum(bal) OVER w - "
    "bal AS x, 0 AS kind, row_number() OVER w AS ord, id AS bid, koef AS koef, NULL AS tid, NULL "
    "AS total FROM batch WINDOW w AS (PARTITION BY pid ORDER BY sell_by, dated, id ROWS "
    "UNBOUNDED PRECEDING) UNION ALL SELECT pid, sum(need) OVER v - need, 1, row_number() OVER v, "
    "NULL, NULL, tid, NULL FROM need WINDOW v AS (PARTITION BY pid ORDER BY tid ROWS UNBOUNDED "
    "PRECEDING) UNION ALL SELECT pid, sum(need), 2, 0, NULL, NULL, NULL, sum(need) FROM need "
    "GROUP BY pid), run AS (SELECT pid AS pid, x AS x, kind AS kind, ord AS ord, bid AS bid, "
    "koef AS koef, tid AS tid, max(total) OVER (PARTITION BY pid) AS total, lead(x) OVER o AS "
    "nx, count(bid) OVER o AS gb, count(tid) OVER o AS gn FROM mark WINDOW o AS (PARTITION BY "
    "pid ORDER BY x, kind, ord ROWS UNBOUNDED PRECEDING)), stretch AS (SELECT pid AS pid, x AS x, "
    "min(ifnull(nx,total),total)-x AS len, first_value(bid) OVER b AS bid, first_value(koef) "
    "OVER b AS koef, first_value(tid) OVER n AS tid FROM run WINDOW b AS (PARTITION BY pid, gb "
    "ORDER BY x, kind, ord), n AS (PARTITION BY pid, gn ORDER BY x, kind, ord)) INSERT INTO "
    "expense (id_storage, quantity, id_expence_docum, id_type_eating) SELECT bid, "
    "round(sum(len)/koef,3), ?4, tid FROM stretch WHERE len>0 AND bid IS NOT NULL AND tid IS "
    "NOT NULL GROUP BY tid, pid, bid HAVING round(sum(len),3)>0 ORDER BY tid, pid, min(x)");

// A working copy of the big day menu, issued silently, with the issue written by hand beside
// it: the same lines into a document, its total and status, and the posting, in one
// transaction.
struct IssueBench {
    explicit IssueBench(int years = 10)
        : dayMenu(benchkitchen::BigDayMenu(
              benchkitchen::Open(benchkitchen::KitchenSize::overYears(years)))),
          database(*core::CurrentDatabase()),
          draft(menureq::BuildRequirementFromDayMenu(database, dayMenu)) {
        request.dayMenuId = dayMenu;
        request.draftId = draft;
        request.silent = true;
    }
    ~IssueBench() { menureq::ClearRequirementDraft(database, draft); }

    void issue() { result = menureq::PerformIssue(database, request); }

    // The bare issue into the document, after taking away any lines it has.
    int bareIssue(std::int64_t document) {
        db::Transaction transaction(database);
        const db::Params keys = {document};
        database.execute(QStringLiteral("DELETE FROM expense WHERE id_expence_docum=?"), keys);
        const int written = database.execute(
            bareLines, {db::Value::fromDate(menureq::DayMenuDate(database, dayMenu).addDays(1)),
                        db::Value(0), db::Value(draft), db::Value(document), db::Value(dayMenu)});
        database.execute(
            QStringLiteral("UPDATE expence_docum SET status=-1, sum=(SELECT round(sum(s.cost*"
                           "e.quantity),3) FROM expense AS e JOIN storage AS s ON "
                           "s.id=e.id_storage WHERE e.id_expence_docum=?1) WHERE id=?1"),
            keys);
        BarePosting(database, request.requirementId, draft, dayMenu);
        transaction.commit();
        return written;
    }

    long long issuedLines() {
        return database
            .scalar(QStringLiteral("SELECT count(*) FROM expense WHERE id_expence_docum=?"),
                    {db::Value(result.expenseDocument)})
            .toInt64();
    }

    void report(benchmark::State& state, long long issued) {
        state.counters["lines"] = static_cast<double>(issued);
        state.counters["target_ms"] = 300;
    }

    const std::int64_t dayMenu;
    db::Database& database;
    prompt::ScopedScriptedPrompt quiet;
    const std::int64_t draft;
    menureq::IssueRequest request;
    menureq::IssueResult result;
    const QString bareLines = QStringLiteral("WITH ") +
                              benchkitchen::BareBalanceCte(QStringLiteral(
                                  " AND s.id_product IN (SELECT id_product FROM MENUTR_POINT1 "
                                  "WHERE IDM1=?3)")) +
                              BareIssueLines;
};

// The issue of the working copy's products from the batches into its expense document, with
// the posting that follows. Every timed issue is a re-issue of the unchanged working copy into
// its document, whose lines the bare side has just written anew: the issue writes only the
// lines that differ.
// On the kitchens of 10, 20 and 40 years (the argument), the same requirement.
void BM_PerformIssue(benchmark::State& state) {
    IssueBench b(static_cast<int>(state.range(0)));
    b.issue();
    const long long lines = b.issuedLines();
    const auto bare = [&b] { return b.bareIssue(b.result.expenseDocument); };
    if (benchkitchen::SameRowCount(state, lines, bare()))
        benchkitchen::TimeAgainstBare(
            state, [&b] { b.issue(); }, bare);
    b.report(state, lines);
}
BENCHMARK(BM_PerformIssue)
    ->Apply(benchkitchen::OnTheKitchensOfEveryAge)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The first issue of a working copy: every timed issue makes a new expense document and
// writes all its lines, against the bare side doing the same into a new document of its own.
// Both documents are taken away again between the pairs, untimed.
void BM_PerformFirstIssue(benchmark::State& state) {
    IssueBench b;
    std::int64_t bareDocument = 0;
    const auto bare = [&] {
        bareDocument =
            b.database.insert(QStringLiteral("expence_docum"), {{QStringLiteral("status"), 0}});
        return b.bareIssue(bareDocument);
    };
    // Both documents gone, and the working copy linked to none, as before its first issue.
    const auto tidy = [&] {
        db::Transaction transaction(b.database);
        for (const std::int64_t document : {bareDocument, b.result.expenseDocument}) {
            b.database.execute(QStringLiteral("DELETE FROM expense WHERE id_expence_docum=?"),
                               {db::Value(document)});
            b.database.execute(QStringLiteral("DELETE FROM expence_docum WHERE id=?"),
                               {db::Value(document)});
        }
        b.database.execute(QStringLiteral("UPDATE MENUTR1 SET id_ex=NULL WHERE IDM1=?"),
                           {db::Value(b.draft)});
        b.database.execute(QStringLiteral("UPDATE MENUTR SET id_ex=NULL WHERE IDM=?"),
                           {db::Value(b.request.requirementId)});
        transaction.commit();
    };
    b.issue();
    const long long lines = b.issuedLines();
    const long long bareLines = bare();
    tidy();
    if (benchkitchen::SameRowCount(state, lines, bareLines))
        benchkitchen::TimeAgainstBare(
            state, [&b] { b.issue(); }, bare, tidy);
    b.report(state, lines);
}
BENCHMARK(BM_PerformFirstIssue)->UseManualTime()->Unit(benchmark::kMillisecond);

// The balances of an editor's activation written into the working copy's lines, against one
// statement that writes the balances of its products, in whole grams, into its lines by hand.
void BM_ActivationBalances(benchmark::State& state) {
    const auto& kitchen = benchkitchen::Open();
    const std::int64_t dayMenu = benchkitchen::BigDayMenu(kitchen);
    db::Database& database = *core::CurrentDatabase();
    const std::int64_t draft = menureq::BuildRequirementFromDayMenu(database, dayMenu);
    const QString sql = BareDraftBalances(QStringLiteral("round(sum(b.ostatok*u.koef))")) +
                        QStringLiteral(" UPDATE MENUTR_POINT1 SET ost=ifnull((SELECT "
                                       "g.grams/g.koef FROM draft_balance AS g WHERE "
                                       "g.pid=MENUTR_POINT1.id_product),0) WHERE IDM1=?3");
    const auto bare = [&] {
        db::Transaction transaction(database);
        const int lines = database.execute(
            sql, BareDraftParams(menureq::DayMenuDate(database, dayMenu),
                                 menureq::ApprovedExpenseOfDayMenu(database, dayMenu), draft));
        transaction.commit();
        return lines;
    };
    const long long lines =
        database
            .scalar(QStringLiteral("SELECT count(*) FROM MENUTR_POINT1 WHERE IDM1=?"),
                    {db::Value(draft)})
            .toInt64();
    if (benchkitchen::SameRowCount(state, lines, bare()))
        benchkitchen::TimeAgainstBare(
            state,
            [&] {
                menureq::RefreshDraftBalances(database, draft, dayMenu, 0,
                                              menureq::ApprovedExpenseOfDayMenu(database, dayMenu));
            },
            bare);
    menureq::ClearRequirementDraft(database, draft);
}
BENCHMARK(BM_ActivationBalances)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_RepostThirtyRequirements(benchmark::State& state) {
    const auto& kitchen = benchkitchen::Open();
    prompt::ScopedScriptedPrompt prompts;
    for (auto _ : state) {
        prompts->queueAnswer(prompt::Answer::Yes);
        prompts->queueAnswer(prompt::Answer::Yes);
        const bool done = menureq::RepostLaterRequirements(kitchen.today.addDays(-29));
        if (!done)
            state.SkipWithError("the re-posting did not finish");
    }
}
BENCHMARK(BM_RepostThirtyRequirements)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
