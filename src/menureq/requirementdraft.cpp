#include "requirementdraft.h"

#include "calc/calculation.h"
#include "calc/quantities.h"
#include "core/rounding.h"
#include "core/statustext.h"
#include "db/transaction.h"
#include "stock/batchbalances.h"
#include "vb/vb.h"

namespace menureq {

namespace {

db::Value Id(std::int64_t v) {
    return db::Value(static_cast<long long>(v));
}

// The header and link of a new copy, numbered after the copies that exist.
std::int64_t AddDraft(db::Database& database, const db::Fields& header, std::int64_t dayMenuId,
                      const db::Value& store) {
    const std::int64_t number =
        database.scalar(QStringLiteral("SELECT ifnull(max(nk),0)+1 FROM MENUTR1")).toInt64();
    db::Fields fields = header;
    fields.emplace_back(QStringLiteral("nk"), Id(number));
    const std::int64_t draft = database.insert(QStringLiteral("MENUTR1"), fields);
    database.insert(QStringLiteral("MENUTM1"), {{QStringLiteral("IDM1"), Id(draft)},
                                                {QStringLiteral("ID_day_menu"), Id(dayMenuId)},
                                                {QStringLiteral("IDSkl"), store}});
    return draft;
}

// The expense document of the day menu's approved requirement, -1 for none.
std::int64_t ApprovedExpense(db::Database& database, const QString& condition,
                             const db::Params& params) {
    const db::Value expense =
        database.scalar(QStringLiteral("SELECT t.id_ex FROM MENUTR AS t WHERE t.status=-1 AND ") +
                            condition + QStringLiteral(" ORDER BY t.IDM LIMIT 1"),
                        params);
    return expense.isNull() ? -1 : expense.toInt64();
}

// The rounding digits of a product: its rule less one, 3 without a rule.
int Digits(const calc::ProductInfo* product) {
    const int rule = product ? product->ruleOkr.toInt() : 0;
    return rule > 0 ? rule - 1 : 3;
}

} // namespace

double ProductStockAtDate(db::Database& database, std::int64_t productId, const QDate& day,
                          std::int64_t storeId, std::int64_t excludedExpenseId) {
    stock::BatchFilter filter = stock::BatchFilter::ofProduct(productId);
    if (excludedExpenseId > 0)
        filter.leaveOutExpenseDocument = excludedExpenseId;
    const stock::BatchRemaindersSql remainders =
        stock::BatchRemaindersCte(storeId > 0 ? storeId : stock::AnyStorage, day, filter);
    const double grams =
        database
            .scalar(QStringLiteral("WITH ") + remainders.cte +
                        QStringLiteral(" SELECT sum(b.ostatok*u.koef) FROM batch_remainder AS b "
                                       "JOIN ed_izmer AS u ON u.id=b.id_ed_izmer"),
                    remainders.params)
            .toDouble();
    const double factor =
        database
            .scalar(QStringLiteral("SELECT u.koef FROM products AS p JOIN ed_izmer AS u "
                                   "ON u.id=p.id_ed_izmer WHERE p.id=?"),
                    {Id(productId)})
            .toDouble();
    return factor != 0 ? grams / factor : 0;
}

std::int64_t BuildRequirementFromDayMenu(db::Database& database, std::int64_t dayMenuId) {
    core::ShowStatusText(QStringLiteral("Идет расчет данных для меню-требования..."));
    const auto dayMenu = database.queryFirst(
        QStringLiteral("SELECT m.ddate AS ddate, m.sum AS sum, m.nom AS nom, t.status AS kind "
                       "FROM day_menu AS m LEFT JOIN type_menu AS t ON t.id=m.id_type_menu "
                       "WHERE m.id=?"),
        {Id(dayMenuId)});
    const db::Value date = dayMenu ? dayMenu->at(0) : db::Value();
    const QDate day = date.toDate();
    const bool byMeals = dayMenu && dayMenu->at(3).toInt() == 2;
    const std::int64_t excluded = ApprovedExpense(
        database,
        QStringLiteral("EXISTS (SELECT 1 FROM MENUTM AS l WHERE l.IDM=t.IDM AND l.ID_day_menu=?)"),
        {Id(dayMenuId)});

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
    calc::Calculation calculation(database);
    const db::RowSet served = database.query(
        QStringLiteral("SELECT p.id_card_recipe AS card, p.id_eating AS meal, q.id_type_eating AS "
                       "eaters, q.quantity AS quantity, (SELECT o.output1 FROM output AS o WHERE "
                       "o.id_card_recipe=p.id_card_recipe AND o.id_type_eating=q.id_type_eating "
                       "ORDER BY o.id LIMIT 1) AS output1 FROM day_menu_point AS p "
                       "JOIN quantity_eating AS q ON q.id_day_menu_point=p.id "
                       "WHERE p.id_day_menu=? AND q.quantity>0 ORDER BY p.id, q.id"),
        {Id(dayMenuId)});
    for (const db::Row& row : served) {
        const double eaters = row.at(3).toDouble();
        const std::vector<calc::ProductQuantity> products =
            calc::CardOutputProducts(calculation, row.at(0).toInt64(), row.at(2).toInt64(), eaters);
        for (const calc::ProductQuantity& p : products) {
            const calc::ProductInfo* info = calculation.product(p.productId);
            const int digits = Digits(info);
            const double factor = info && info->unitFactor ? vb::Round(*info->unitFactor, 0) : 1.0;
            double gross = p.grossPerPortion;
            if (calculation.settings().seasonal)
                gross = calculation.seasonalBrutto(day, p.productId, gross);
            const double net = p.netPerPortion;
            const db::Value total =
                factor != 0 ? db::Value(core::RoundValue(gross * eaters / factor, digits))
                            : db::Value();
            const db::Value netTotal =
                factor != 0 ? db::Value(core::RoundValue(net * eaters / factor, digits))
                            : db::Value();
            const double stock =
                vb::Round(ProductStockAtDate(database, p.productId, day, 0, excluded), digits);
            database.insert(
                QStringLiteral("MENUTR_POINT1"),
                {{QStringLiteral("id_product"), Id(p.productId)},
                 {QStringLiteral("id_type_eating"), row.at(2)},
                 {QStringLiteral("id_eating"), byMeals ? row.at(1) : db::Value()},
                 {QStringLiteral("id_card"), row.at(0)},
                 {QStringLiteral("kol"), core::RoundValue(gross, digits)},
                 {QStringLiteral("kolv"), total},
                 {QStringLiteral("output"), static_cast<long long>(row.at(4).toDouble())},
                 {QStringLiteral("ost"), stock},
                 {QStringLiteral("IDM1"), Id(draft)},
                 {QStringLiteral("kolN"), core::RoundValue(net, digits)},
                 {QStringLiteral("kolNv"), netTotal}});
        }
    }
    transaction.commit();
    return draft;
}

std::int64_t OpenSavedRequirement(db::Database& database, std::int64_t dayMenuId,
                                  std::int64_t requirementId) {
    core::ShowStatusText(QStringLiteral("Идет заполнение меню-требования..."));
    const auto saved = database.queryFirst(
        QStringLiteral("SELECT t.STOIM AS stoim, t.status AS status, t.id_ex AS id_ex, "
                       "t.nom_m AS nom_m, ifnull(l.IDSkl,0) AS store FROM MENUTR AS t "
                       "JOIN MENUTM AS l ON l.IDM=t.IDM WHERE l.ID_day_menu=? AND t.IDM=?"),
        {Id(dayMenuId), Id(requirementId)});
    const auto dayMenu = database.queryFirst(
        QStringLiteral("SELECT ddate, nom FROM day_menu WHERE id=?"), {Id(dayMenuId)});
    const db::Value date = dayMenu ? dayMenu->at(0) : db::Value();
    const std::int64_t store = saved ? saved->at(4).toInt64() : 0;
    const std::int64_t excluded = ApprovedExpense(
        database, QStringLiteral("t.nom_m=?"), {dayMenu ? dayMenu->at(1).toString() : QString()});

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
    const db::RowSet lines = database.query(
        QStringLiteral("SELECT id_product, id_type_eating, id_eating, id_card, kol, kolv, output, "
                       "ifnull(kolN,0), ifnull(kolNv,0) FROM MENUTR_POINT WHERE IDM=? "
                       "ORDER BY IDMP"),
        {Id(requirementId)});
    for (const db::Row& line : lines) {
        const double stock =
            ProductStockAtDate(database, line.at(0).toInt64(), date.toDate(), store, excluded);
        database.insert(QStringLiteral("MENUTR_POINT1"),
                        {{QStringLiteral("id_product"), line.at(0)},
                         {QStringLiteral("id_type_eating"), line.at(1)},
                         {QStringLiteral("id_eating"), line.at(2)},
                         {QStringLiteral("id_card"), line.at(3)},
                         {QStringLiteral("kol"), line.at(4)},
                         {QStringLiteral("kolv"), line.at(5)},
                         {QStringLiteral("output"), line.at(6)},
                         {QStringLiteral("ost"), stock},
                         {QStringLiteral("IDM1"), Id(draft)},
                         {QStringLiteral("kolN"), line.at(7)},
                         {QStringLiteral("kolNv"), line.at(8)}});
    }
    transaction.commit();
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
