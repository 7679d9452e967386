#include "autoorderwrite.h"

#include "autoorderrules.h"

#include "calc/documentsum.h"
#include "core/docnumbering.h"
#include "core/rounding.h"
#include "db/transaction.h"

#include <cmath>

namespace stock {

namespace {

// A price as stored, a decimal comma read as a point; empty gives 0.
double PriceNumber(const db::Value& value) {
    if (value.isText())
        return QString(value.toString()).replace(QLatin1Char(','), QLatin1Char('.')).toDouble();
    return value.toDouble();
}

} // namespace

double OrderLinePrice(db::Database& database, std::int64_t productId, std::int64_t unitId) {
    const auto batch = database.queryFirst(
        QStringLiteral("SELECT s.cost AS cost, e.koef AS batch_koef, "
                       "(SELECT l.koef FROM ed_izmer AS l WHERE l.id=?) AS line_koef "
                       "FROM storage AS s LEFT JOIN ed_izmer AS e ON e.id=s.id_ed_izmer "
                       "WHERE s.id_product=? ORDER BY s.rddate DESC, s.date_realization DESC, "
                       "s.id DESC LIMIT 1"),
        {db::Value(unitId), db::Value(productId)});
    if (batch) {
        // A batch kept in another unit is priced per that unit: per line unit it costs the
        // price times the line's factor over the batch's.
        const double batchFactor = batch->at(1).toDouble();
        const double lineFactor = batch->at(2).toDouble();
        const double price = PriceNumber(batch->at(0));
        if (batchFactor != 0 && lineFactor != 0 && price != 0)
            return price * lineFactor / batchFactor;
    }
    return PriceNumber(
        database.scalar(QStringLiteral("SELECT plpris AS plpris FROM products WHERE id=?"),
                        {db::Value(productId)}));
}

std::int64_t WriteSupplierOrder(db::Database& database, const std::vector<OrderedDays>& days,
                                const QDate& day) {
    const db::RowSet sums = database.query(
        QStringLiteral("SELECT sum(v.quantity) AS q, v.id_product AS id_product, "
                       "v.id_ed_izmer AS id_ed_izmer, v.idss AS idss, p.rule_okr AS rule_okr "
                       "FROM VREM_TAB AS v LEFT JOIN products AS p ON p.id=v.id_product "
                       "GROUP BY v.id_product, v.id_ed_izmer, v.idss "
                       "ORDER BY v.id_product, v.id_ed_izmer, v.idss"));
    if (sums.size() == 0)
        return 0;
    const db::Value lowestStorage =
        database.scalar(QStringLiteral("SELECT min(IDSS) AS q FROM storages"));

    db::Transaction transaction(database);
    const std::int64_t order = database.insert(
        QStringLiteral("orders"), {{QStringLiteral("odate"), db::Value::fromDate(day)},
                                   {QStringLiteral("sum"), 0},
                                   {QStringLiteral("№docum"), core::NextDocNumber(28)},
                                   {QStringLiteral("status"), db::Value::fromBool(true)}});
    for (const db::Row& sum : sums) {
        const std::int64_t product = sum.at(1).toInt64();
        const std::int64_t unit = sum.at(2).toInt64();
        const double quantity =
            std::fabs(core::RoundValue(sum.at(0).toDouble(), OrderLineDigits(sum.at(4))));
        const db::Value storage = sum.at(3).toInt64() == 0 ? lowestStorage : sum.at(3);
        database.insert(QStringLiteral("order_point"),
                        {{QStringLiteral("id_orders"), db::Value(order)},
                         {QStringLiteral("id_product"), db::Value(product)},
                         {QStringLiteral("id_ed_izmer"), db::Value(unit)},
                         {QStringLiteral("cost"), OrderLinePrice(database, product, unit)},
                         {QStringLiteral("idss"), storage},
                         {QStringLiteral("quantity"), quantity},
                         {QStringLiteral("quantity1"), quantity}});
    }
    for (const OrderedDays& entry : days)
        database.insert(QStringLiteral("ZAKAZ"),
                        {{QStringLiteral("id_type_menu"), db::Value(entry.menuTypeId)},
                         {QStringLiteral("id_day"), db::Value(entry.firstDayId)},
                         {QStringLiteral("id_orders"), db::Value(order)}});
    calc::UpdateDocumentSum(calc::documentmode::SupplierOrder, order);
    transaction.commit();
    return order;
}

} // namespace stock
