#pragma once

#include "db/database.h"

#include <QDate>

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace calc {

// The seasonal loss percentages of products (table sezon). A gross weight written on a
// card is taken as valid at the product's lowest percentage; the weight to use at a date
// gives the same net weight at the percentage of the period the date falls in.
class SeasonalLosses {
public:
    // Reads every product's periods once.
    explicit SeasonalLosses(db::Database& database);
    // Reads only this product's periods.
    SeasonalLosses(db::Database& database, std::int64_t productId);

    // The gross weight to use at the date, rounded to 2 decimals; the weight itself, not
    // rounded, for a product without periods.
    double brutto(const QDate& date, std::int64_t productId, double quantity) const;

private:
    struct Period {
        int firstMonth; // 0 = January
        int lastMonth;
        double percent;
    };
    void load(db::Database& database, const QString& filter, const db::Params& params);
    std::unordered_map<std::int64_t, std::vector<Period>> m_periods; // by percent, lowest first
};

// One product's gross weight at a date by its seasonal losses.
double SeasonalBrutto(const QDate& date, std::int64_t productId, double quantity);

// Whether two periods of seasonal losses share a month, their months as stored (0 January
// to 11 December), read as the calculation reads them: whole months, a period whose last
// month comes before its first running over the year's end.
bool SeasonalPeriodsMeet(std::int64_t firstMonthA, std::int64_t lastMonthA,
                         std::int64_t firstMonthB, std::int64_t lastMonthB);

// While the seasonal table is still empty, gives potatoes, carrots and beets their
// default periods and asks the user to check them.
void CheckSeasonalLosses();

} // namespace calc
