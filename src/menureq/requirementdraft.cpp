#include "requirementdraft.h"
#include "requirementids.h"

#include "requirementbalances.h"

#include "calc/calculation.h"
#include "calc/quantities.h"
#include "core/boundset.h"
#include "core/globals.h"
#include "core/rounding.h"
#include "core/statustext.h"
#include "db/transaction.h"
#include "vb/vb.h"

namespace menureq {

namespace {

// The fields of a working copy's line, in the order its rows give them.
const QStringList LineFields = {QStringLiteral("id_product"), QStringLiteral("id_type_eating"),
                                QStringLiteral("id_eating"),  QStringLiteral("id_card"),
                                QStringLiteral("kol"),        QStringLiteral("kolv"),
                                QStringLiteral("output"),     QStringLiteral("ost"),
                                QStringLiteral("IDM1"),       QStringLiteral("kolN"),
                                QStringLiteral("kolNv")};

// The header and link of a new copy, numbered after the copies that exist.
std::int64_t AddDraft(db::Database& database, const db::Fields& header, std::int64_t dayMenuId,
                      const db::Value& store) {
    const std::int64_t number =
        database.scalar(QStringLiteral("SELECT ifnull(max(nk),0)+1 AS nk FROM MENUTR1")).toInt64();
    db::Fields fields = header;
    fields.emplace_back(QStringLiteral("nk"), Id(number));
    const std::int64_t draft = database.insert(QStringLiteral("MENUTR1"), fields);
    database.insert(QStringLiteral("MENUTM1"), {{QStringLiteral("IDM1"), Id(draft)},
                                                {QStringLiteral("ID_day_menu"), Id(dayMenuId)},
                                                {QStringLiteral("IDSkl"), store}});
    return draft;
}

// The rounding digits of a product: its rule less one, 3 without a rule.
int Digits(const calc::ProductInfo* product) {
    const int rule = product ? product->ruleOkr.toInt() : 0;
    return rule > 0 ? rule - 1 : 3;
}

// The status texts of a build, unless the build is quiet.
void BuildStatus(bool waiting) {
    if (core::globals().QuietRequirementBuild != 0)
        return;
    core::ShowStatusText(waiting ? QStringLiteral("Идет расчет данных для меню-требования... "
                                                  "Подождите...")
                                 : QStringLiteral("Идет расчет данных для меню-требования..."));
}

// A dish of the day menu served to one type of eater, with its card's products.
struct SourceRow {
    db::Value card;
    db::Value meal;
    db::Value eaterType;
    double eaters = 0;
    long long output = 0;
    std::vector<calc::ProductQuantity> products;
};

std::vector<SourceRow> ReadSourceRows(db::Database& database, calc::Calculation& calculation,
                                      std::int64_t dayMenuId) {
    std::vector<SourceRow> out;
    const db::RowSet served = database.query(
        QStringLiteral("SELECT p.id_card_recipe AS card, p.id_eating AS meal, q.id_type_eating AS "
                       "eaters, q.quantity AS quantity, (SELECT o.output1 FROM output AS o WHERE "
                       "o.id_card_recipe=p.id_card_recipe AND o.id_type_eating=q.id_type_eating "
                       "ORDER BY o.id LIMIT 1) AS output1 FROM day_menu_point AS p "
                       "JOIN quantity_eating AS q ON q.id_day_menu_point=p.id "
                       "WHERE p.id_day_menu=? AND q.quantity>0 ORDER BY p.id, q.id"),
        {Id(dayMenuId)});
    std::vector<std::int64_t> cards;
    for (const db::Row& row : served)
        cards.push_back(row.at(0).toInt64());
    calculation.prepareCards(cards);
    for (const db::Row& row : served) {
        SourceRow source{row.at(0),
                         row.at(1),
                         row.at(2),
                         row.at(3).toDouble(),
                         static_cast<long long>(row.at(4).toDouble()),
                         {}};
        source.products = calc::CardOutputProducts(calculation, row.at(0).toInt64(),
                                                   row.at(2).toInt64(), source.eaters);
        out.push_back(std::move(source));
    }
    return out;
}

} // namespace

double ProductStockAtDate(db::Database& database, std::int64_t productId, const QDate& day,
                          std::int64_t storeId, std::int64_t excludedExpenseId) {
    const auto balances =
        ProductBalances(database, day, storeId, excludedExpenseId, {productId}, GramRounding::None);
    return balances.empty() ? 0.0 : balances.begin()->second;
}

std::int64_t BuildRequirementFromDayMenu(db::Database& database, std::int64_t dayMenuId,
                                         NewCopyStock stockWritten) {
    core::Globals& g = core::globals();
    g.DraftUnsavedFlag = -1;
    BuildStatus(false);
    const auto dayMenu = database.queryFirst(
        QStringLiteral("SELECT m.ddate AS ddate, m.sum AS sum, m.nom AS nom, t.status AS kind "
                       "FROM day_menu AS m LEFT JOIN type_menu AS t ON t.id=m.id_type_menu "
                       "WHERE m.id=?"),
        {Id(dayMenuId)});
    const db::Value date = dayMenu ? dayMenu->at(0) : db::Value();
    const QDate day = date.toDate();
    if (dayMenu && !dayMenu->at(3).isNull())
        g.MenuTypeKind = dayMenu->at(3).toInt();
    const bool byMeals = dayMenu && dayMenu->at(3).toInt() == 2;
    g.RequirementExpenseId = ApprovedExpenseOfDayMenu(database, dayMenuId);

    db::Transaction transaction(database);
    const std::int64_t draft =
        AddDraft(database,
                 {{QStringLiteral("date"), date},
                  {QStringLiteral("stoim"), dayMenu ? dayMenu->at(1) : db::Value()},
                  {QStringLiteral("status"), 0},
                  {QStringLiteral("id_ex"), 0},
                  {QStringLiteral("nom_m"), dayMenu ? dayMenu->at(2) : db::Value()},
                  {QStringLiteral("date_m"), date}},
                 dayMenuId, 0);
    BuildStatus(true);
    calc::Calculation calculation(database);
    const std::vector<SourceRow> sources = ReadSourceRows(database, calculation, dayMenuId);
    std::vector<std::int64_t> products;
    for (const SourceRow& source : sources)
        for (const calc::ProductQuantity& p : source.products)
            products.push_back(p.productId);
    std::unordered_map<std::int64_t, double> wholeGrams;
    const auto balances =
        ProductBalances(database, day, 0, g.RequirementExpenseId, core::Distinct(products),
                        GramRounding::None, &wholeGrams);
    BuildStatus(false);
    bool waiting = true;
    std::vector<db::Params> lines;
    const int precision = core::RoundingPrecision();
    for (const SourceRow& source : sources) {
        BuildStatus(waiting);
        waiting = !waiting;
        for (const calc::ProductQuantity& p : source.products) {
            const calc::ProductInfo* info = calculation.product(p.productId);
            const int digits = Digits(info);
            const double factor = info && info->unitFactor ? vb::Round(*info->unitFactor, 0) : 1.0;
            double gross = p.grossPerPortion;
            if (calculation.settings().seasonal)
                gross = calculation.seasonalBrutto(day, p.productId, gross);
            const double net = p.netPerPortion;
            const auto total = [&](double perPortion) {
                return factor != 0 ? db::Value(core::RoundValue(perPortion * source.eaters / factor,
                                                                digits, precision))
                                   : db::Value();
            };
            double stock = 0;
            if (stockWritten == NewCopyStock::EditorStock) {
                const auto whole = wholeGrams.find(p.productId);
                stock = whole != wholeGrams.end() ? whole->second : 0.0;
            } else if (const auto balance = balances.find(p.productId); balance != balances.end()) {
                stock = vb::Round(balance->second, digits);
            }
            lines.push_back({Id(p.productId), source.eaterType, byMeals ? source.meal : db::Value(),
                             source.card, core::RoundValue(gross, digits, precision), total(gross),
                             source.output, stock, Id(draft),
                             core::RoundValue(net, digits, precision), total(net)});
        }
    }
    database.insertRows(QStringLiteral("MENUTR_POINT1"), LineFields, lines);
    transaction.commit();
    // The editor that opens on the copy counts the stock at whole grams, of every store.
    RememberDraftBalances(database, draft, day, 0, g.RequirementExpenseId, std::move(wholeGrams),
                          stockWritten == NewCopyStock::EditorStock);
    return draft;
}

std::int64_t OpenSavedRequirement(db::Database& database, std::int64_t dayMenuId,
                                  std::int64_t requirementId) {
    core::Globals& g = core::globals();
    g.DraftUnsavedFlag = 0;
    core::ShowStatusText(QStringLiteral("Идет заполнение меню-требования..."));
    const auto saved = database.queryFirst(
        QStringLiteral("SELECT t.STOIM AS stoim, t.status AS status, t.id_ex AS id_ex, "
                       "t.nom_m AS nom_m, ifnull(l.IDSkl,0) AS store FROM MENUTR AS t "
                       "JOIN MENUTM AS l ON l.IDM=t.IDM WHERE l.ID_day_menu=? AND t.IDM=?"),
        {Id(dayMenuId), Id(requirementId)});
    const db::Value date = database.scalar(
        QStringLiteral("SELECT ddate AS ddate FROM day_menu WHERE id=?"), {Id(dayMenuId)});
    const std::int64_t store = saved ? saved->at(4).toInt64() : 0;
    g.RequirementExpenseId = ApprovedExpenseOfDayMenu(database, dayMenuId);

    db::Transaction transaction(database);
    const std::int64_t draft =
        AddDraft(database,
                 {{QStringLiteral("date"), date},
                  {QStringLiteral("stoim"), saved ? saved->at(0) : db::Value()},
                  {QStringLiteral("status"), saved ? saved->at(1) : db::Value()},
                  {QStringLiteral("id_ex"), saved ? saved->at(2) : db::Value()},
                  {QStringLiteral("nom_m"), saved ? saved->at(3) : db::Value()},
                  {QStringLiteral("date_m"), date}},
                 dayMenuId, Id(store));
    std::vector<std::int64_t> products;
    database.forEachNumberRow(
        QStringLiteral("SELECT DISTINCT id_product AS id_product FROM MENUTR_POINT WHERE IDM=? "
                       "AND id_product IS NOT NULL"),
        {Id(requirementId)},
        [&products](const db::NumberRow& row) { products.push_back(row.integer(0)); });
    const QDate day = date.toDate();
    auto balances = ProductBalances(database, day, store, g.RequirementExpenseId, products,
                                    GramRounding::WholeGrams);
    // The lines are copied by the engine, each with its product's balance (0 without stock),
    // in the order they were saved.
    database.execute(
        QStringLiteral("WITH b AS MATERIALIZED (SELECT CAST(key AS INTEGER) AS pid, value AS ost "
                       "FROM json_each(?3)) INSERT INTO MENUTR_POINT1 (id_product, id_type_eating, "
                       "id_eating, id_card, kol, kolv, output, ost, IDM1, kolN, kolNv) SELECT "
                       "l.id_product, l.id_type_eating, l.id_eating, l.id_card, l.kol, l.kolv, "
                       "l.output, ifnull((SELECT b.ost FROM b WHERE b.pid=l.id_product),0), ?1, "
                       "ifnull(l.kolN,0), ifnull(l.kolNv,0) FROM MENUTR_POINT AS l WHERE l.IDM=?2 "
                       "ORDER BY l.IDMP"),
        {Id(draft), Id(requirementId), BalancesByProduct(balances)});
    transaction.commit();
    RememberDraftBalances(database, draft, day, store, g.RequirementExpenseId, std::move(balances),
                          true);
    // The text says what runs while it runs; a re-posting opens copies with no window to
    // replace it afterwards.
    core::ShowStatusText(QString());
    return draft;
}

void ClearRequirementDraft(db::Database& database, std::int64_t draftId) {
    db::Transaction transaction(database);
    for (const char* table : {"MENUTR1", "MENUTM1", "MENUTR_POINT1"})
        database.execute(QStringLiteral("DELETE FROM %1 WHERE IDM1=?").arg(QLatin1String(table)),
                         {Id(draftId)});
    transaction.commit();
}

} // namespace menureq
