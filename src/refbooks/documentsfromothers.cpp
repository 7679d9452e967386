/*
 * Builds documents from other documents: a receipt from a supplier order, with a batch per order
 * line, and a day menu from pairs of plan-menu type and planned day. Each writer opens one
 * db::Transaction, runs all its inserts and updates through the same database, and commits only at
 * its end. SellByDate feeds the batch dates. PlanDaysText and the day menu's idd_tm column use the
 * same "type*day" joined by "/" form. WriteDayMenuFromPlan collects the names of skipped dishes,
 * and DishesNotAddedMessage turns them into the message shown to the user.
 */
#include "documentsfromothers.h"

#include "core/docnumbering.h"
#include "db/transaction.h"
#include "vb/clock.h"

#include <cmath>

namespace refbooks {

std::optional<QDate> SellByDate(const QDate& received, const db::Value& storageTime,
                                const db::Value& unit) {
    // A product with no storage time, or one missing from the LEFT JOIN in WriteReceiptFromOrder,
    // gives a null value here, so its batch gets no sell-by date.
    if (storageTime.isNull() || !received.isValid())
        return std::nullopt;
    const double time = storageTime.toDouble();
    const int whole = static_cast<int>(time);
    switch (unit.toInt()) {
    case 1: {
        // Hours become days rounded to the nearest day, with an exact half going down: 36 h is 1.5
        // days and gives 1 day, while 40 h is about 1.67 days and gives 2.
        const double days = time / 24;
        const double below = std::floor(days);
        return received.addDays(static_cast<qint64>(days - below > 0.5 ? below + 1 : below));
    }
    case 2:
        // Every unit other than hours uses the storage time truncated toward zero, so 2.9 days
        // adds 2 days.
        return received.addDays(whole);
    case 3:
        return received.addDays(7LL * whole);
    case 4:
        return received.addMonths(whole);
    case 5:
        return received.addYears(whole);
    default:
        return std::nullopt;
    }
}

std::int64_t WriteReceiptFromOrder(db::Database& database, std::int64_t orderId, bool markOrder) {
    // An order id with no row still produces a receipt, with null SUM and supplier.
    const auto order = database.queryFirst(
        QStringLiteral("SELECT SUM, id_supplier FROM orders WHERE id=?"), {db::Value(orderId)});
    const QDateTime now = vb::Clock::now();
    const QDate today = now.date();
    db::Transaction transaction(database);
    const std::int64_t receipt =
        database.insert(QStringLiteral("receipt"),
                        {{QStringLiteral("rdate"), db::Value::fromDate(today)},
                         {QStringLiteral("rtime"), db::Value::fromTime(now.time())},
                         {QStringLiteral("SUM"), order ? order->at(0) : db::Value()},
                         {QStringLiteral("id_supplier"), order ? order->at(1) : db::Value()},
                         {QStringLiteral("№docum"), core::NextDocNumber(24)},
                         {QStringLiteral("status"), -1}});
    // Lines are read in key order, so the batches are inserted in the order of the order's lines.
    for (const db::Row& line : database.query(
             QStringLiteral("SELECT l.id_product, l.quantity, l.IDSS, l.cost, l.id_ed_izmer, "
                            "p.time_storage, p.time_period FROM order_point AS l "
                            "LEFT JOIN products AS p ON p.id=l.id_product WHERE l.id_orders=? "
                            "ORDER BY l.id"),
             {db::Value(orderId)})) {
        // The received date is today, the same date the receipt row carries.
        const auto sellBy = SellByDate(today, line.at(5), line.at(6));
        database.insert(QStringLiteral("storage"),
                        {{QStringLiteral("id_product"), line.at(0)},
                         {QStringLiteral("quantity"), line.at(1)},
                         {QStringLiteral("id_receipt"), db::Value(receipt)},
                         {QStringLiteral("IDSS"), line.at(2)},
                         {QStringLiteral("date_realization"),
                          sellBy ? db::Value::fromDate(*sellBy) : db::Value()},
                         {QStringLiteral("cost"), line.at(3)},
                         {QStringLiteral("id_ed_izmer"), line.at(4)},
                         {QStringLiteral("status"), 0}});
    }
    // The order is marked inside the same transaction, before the commit, so the mark is written
    // together with the receipt.
    if (markOrder)
        MarkOrderReceived(database, orderId);
    transaction.commit();
    return receipt;
}

void MarkOrderReceived(db::Database& database, std::int64_t orderId) {
    database.execute(QStringLiteral("UPDATE orders SET status1=-1 WHERE id=?"),
                     {db::Value(orderId)});
}

// Pairs with a non-positive type or day are skipped: {3,12},{0,5},{5,40} gives "3*12/5*40", and no
// valid pair gives "".
QString PlanDaysText(const std::vector<menureq::PlanDayPair>& pairs) {
    QStringList parts;
    for (const menureq::PlanDayPair& p : pairs)
        if (p.menuTypeId > 0 && p.dayId > 0)
            parts << QStringLiteral("%1*%2").arg(p.menuTypeId).arg(p.dayId);
    return parts.join(QLatin1Char('/'));
}

DayMenuFromPlan WriteDayMenuFromPlan(db::Database& database,
                                     const std::vector<menureq::PlanDayPair>& pairs) {
    DayMenuFromPlan result;
    db::Transaction transaction(database);
    int status = 0; // how the plan-menu keeps its dishes; a type without a row keeps the last
    for (const menureq::PlanDayPair& pair : pairs) {
        if (pair.menuTypeId <= 0 || pair.dayId <= 0)
            continue;
        const db::Value type = db::Value(pair.menuTypeId);
        const QString planned = QStringLiteral("%1*%2").arg(pair.menuTypeId).arg(pair.dayId);
        // The first valid pair creates the day menu, and its menu type becomes the type of the
        // whole day menu. Each later pair only appends its "type*day" to idd_tm.
        if (result.dayMenuId == 0) {
            result.dayMenuId =
                database.insert(QStringLiteral("day_menu"),
                                {{QStringLiteral("ddate"), db::Value::fromDate(vb::Clock::today())},
                                 {QStringLiteral("id_type_menu"), type},
                                 {QStringLiteral("SUM"), 0},
                                 {QStringLiteral("nom"), core::NextDayMenuNumber()},
                                 {QStringLiteral("idd_tm"), planned}});
        } else {
            // ?1 appears twice, so the text is bound once. An empty or null idd_tm takes the pair
            // alone instead of starting with "/".
            database.execute(QStringLiteral("UPDATE day_menu SET idd_tm=iif(ifnull(idd_tm,'')='',"
                                            "?1,idd_tm || '/' || ?1) WHERE id=?2"),
                             {planned, db::Value(result.dayMenuId)});
        }
        if (const auto kind = database.queryFirst(
                QStringLiteral("SELECT status FROM type_menu WHERE id=?"), {type}))
            status = kind->at(0).toInt();
        // These eater types (status -1) receive the zero-quantity rows. The dish query's output
        // count uses a different test, types whose status is not 0.
        const std::vector<std::int64_t> eaterTypes = [&] {
            std::vector<std::int64_t> ids;
            for (const db::Row& t : database.query(
                     QStringLiteral("SELECT id FROM type_eating WHERE status=-1 AND id_type_menu=? "
                                    "ORDER BY id"),
                     {type}))
                ids.push_back(t.at(0).toInt64());
            return ids;
        }();
        for (const db::Row& dish : database.query(
                 QStringLiteral("SELECT p.id_card_recipes, p.id_eating, p.id_type_meal, "
                                "(SELECT count(*) FROM output AS o WHERE o.id_card_recipe="
                                "p.id_card_recipes AND o.id_type_eating IN (SELECT id FROM "
                                "type_eating WHERE NOT status=0 AND id_type_menu=?1)), "
                                "(SELECT count(*) FROM recipes AS r WHERE r.id_card_recipes="
                                "p.id_card_recipes), (SELECT c.cname FROM card_recipes AS c WHERE "
                                "c.id=p.id_card_recipes) FROM plan_menu AS p WHERE p.id_day=?2 "
                                "ORDER BY p.id_eating, p.id"),
                 {type, db::Value(pair.dayId)})) {
            // A dish with no outputs for the plan-menu's eater types, or with no recipe lines,
            // gets no line. Its name is recorded only when it is non-empty, and a dish skipped
            // under several pairs is recorded once per pair.
            if (dish.at(3).toInt64() == 0 || dish.at(4).toInt64() == 0) {
                if (!dish.at(5).toString().isEmpty())
                    result.dishesNotAdded << dish.at(5).toString();
                continue;
            }
            // Status 1 files the dish under its meal type; any other status files it under its
            // eating.
            const db::Value meal = status == 1 ? dish.at(2) : dish.at(1);
            // A dish with no meal finds its line without one.
            db::Value line = database.scalar(
                QStringLiteral("SELECT id FROM day_menu_point WHERE id_day_menu=? "
                               "AND id_card_recipe=? AND id_eating IS ? ORDER BY id LIMIT 1"),
                {db::Value(result.dayMenuId), dish.at(0), meal});
            // A line for the same dish and meal is reused across pairs. The quantity rows below
            // are still inserted for every placement, including one on a reused line.
            if (line.isNull())
                line = db::Value(database.insert(
                    QStringLiteral("day_menu_point"),
                    {{QStringLiteral("id_card_recipe"), dish.at(0)},
                     {QStringLiteral("id_eating"), meal},
                     {QStringLiteral("id_day_menu"), db::Value(result.dayMenuId)}}));
            for (const std::int64_t eaters : eaterTypes)
                database.insert(QStringLiteral("quantity_eating"),
                                {{QStringLiteral("id_type_eating"), db::Value(eaters)},
                                 {QStringLiteral("quantity"), 0},
                                 {QStringLiteral("id_day_menu_point"), line}});
        }
    }
    transaction.commit();
    return result;
}

QString DishesNotAddedMessage(const QStringList& names) {
    if (names.isEmpty())
        return QString();
    QStringList quoted;
    for (const QString& name : names)
        quoted << QLatin1Char('"') + name + QLatin1Char('"');
    QString list = quoted.join(QLatin1Char(','));
    // A list longer than 800 characters keeps its last 800 characters and gains "...", so the
    // first names are the ones dropped.
    if (list.size() > 800)
        list = list.right(800) + QStringLiteral("...");
    // The noun, the verb ending and the final noun ending all switch together between singular and
    // plural forms.
    const bool one = names.size() == 1;
    return (one ? QStringLiteral("Блюдо ") : QStringLiteral("Блюда ")) + list +
           QStringLiteral(" не добавлен") + (one ? QStringLiteral("о") : QStringLiteral("ы")) +
           QStringLiteral(", так как нет данных о выходах и рецептур") +
           (one ? QStringLiteral("е") : QStringLiteral("ах")) + QLatin1Char('.');
}

} // namespace refbooks
