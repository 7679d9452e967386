#pragma once

#include "db/database.h"
#include "menureq/frmdaymenu.h"

#include <QDate>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <vector>

// Documents entered on the basis of others: a day menu from planned days of plan-menus, a
// receipt from a supplier order. Each is written whole in one transaction.
namespace refbooks {

// The sell-by date of a batch received on the day, from the product's storage time and its
// unit (1 hours, 2 days, 3 weeks, 4 months, 5 years); nothing for another unit. Hours count
// as days rounded to the nearest whole day, half a day down, so that the date never falls
// after the product's storage time has run out.
std::optional<QDate> SellByDate(const QDate& received, const db::Value& storageTime,
                                const db::Value& unit);

// Writes an approved receipt dated today for the order, with one batch per order line and
// its sell-by date, marks the order fulfilled when markOrder is set, and answers the receipt's
// key.
std::int64_t WriteReceiptFromOrder(db::Database& database, std::int64_t orderId, bool markOrder);
// Marks the order fulfilled: a receipt was entered for it.
void MarkOrderReceived(db::Database& database, std::int64_t orderId);

// The pairs of planned days as the day menu keeps them: "3*12/5*40".
QString PlanDaysText(const std::vector<menureq::PlanDayPair>& pairs);

struct DayMenuFromPlan {
    std::int64_t dayMenuId = 0; // 0 when no pair was valid
    QStringList dishesNotAdded; // the dishes without outputs or recipe, by name
};

// Writes one day menu dated today from the planned days: its dishes per meal (or per dish
// category for a plan-menu kept by categories), one line per dish and meal, and a row of 0
// eaters per type of eaters in use of the plan-menu for each dish placed. A dish without
// outputs for those types or without a recipe is left out and named.
DayMenuFromPlan WriteDayMenuFromPlan(db::Database& database,
                                     const std::vector<menureq::PlanDayPair>& pairs);

// The message naming the dishes left out, "" when none was.
QString DishesNotAddedMessage(const QStringList& names);

} // namespace refbooks
