#include "seasonal.h"

#include "core/dbhelpers.h"
#include "db/transaction.h"
#include "kitchensettings.h"
#include "prompt/prompt.h"
#include "vb/vb.h"

#include <array>

namespace calc {

namespace {

int monthIndex(std::int64_t stored) {
    return stored == 12 ? 0 : static_cast<int>(stored);
}

bool periodContains(int firstMonth, int lastMonth, int month) {
    if (firstMonth <= lastMonth)
        return month >= firstMonth && month <= lastMonth;
    // A period reaching over the year's end, such as November to February.
    return month >= firstMonth || month <= lastMonth;
}

struct DefaultPeriod {
    int dayN, monthN, dayO, monthO;
    double percent;
};

const std::array<DefaultPeriod, 5> kPotatoPeriods{{
    {1, 7, 31, 7, 20},
    {1, 8, 31, 9, 25},
    {1, 2, 31, 6, 40},
    {1, 0, 29, 1, 35},
    {1, 10, 31, 11, 30},
}};
const std::array<DefaultPeriod, 2> kRootPeriods{{
    {1, 8, 31, 11, 20},
    {1, 0, 31, 7, 25},
}};

} // namespace

bool SeasonalPeriodsMeet(std::int64_t firstMonthA, std::int64_t lastMonthA,
                         std::int64_t firstMonthB, std::int64_t lastMonthB) {
    for (int month = 0; month < 12; ++month)
        if (periodContains(monthIndex(firstMonthA), monthIndex(lastMonthA), month) &&
            periodContains(monthIndex(firstMonthB), monthIndex(lastMonthB), month))
            return true;
    return false;
}

SeasonalLosses::SeasonalLosses(db::Database& database) {
    load(database, QString(), {});
}

SeasonalLosses::SeasonalLosses(db::Database& database, std::int64_t productId) {
    load(database, QStringLiteral(" AND s.id_PRODUCT=?"),
         {db::Value(static_cast<long long>(productId))});
}

void SeasonalLosses::load(db::Database& database, const QString& filter, const db::Params& params) {
    const auto rows = database.query(
        QStringLiteral("SELECT s.id_PRODUCT, s.MES_N, s.MES_O, ifnull(s.PROZ,0) "
                       "FROM sezon AS s JOIN products AS p ON p.id=s.id_PRODUCT WHERE 1=1") +
            filter + QStringLiteral(" ORDER BY 4, s.idSEZ"),
        params);
    for (const auto& row : rows)
        m_periods[row.at(0).toInt64()].push_back({monthIndex(row.at(1).toInt64()),
                                                  monthIndex(row.at(2).toInt64()),
                                                  row.at(3).toDouble()});
}

double SeasonalLosses::brutto(const QDate& date, std::int64_t productId, double quantity) const {
    const auto found = m_periods.find(productId);
    if (found == m_periods.end() || found->second.empty())
        return quantity;
    const auto& periods = found->second;
    const double lowest = periods.front().percent;
    double current = 0;
    const int month = date.month() - 1;
    for (const auto& period : periods) {
        if (periodContains(period.firstMonth, period.lastMonth, month)) {
            current = period.percent;
            break;
        }
    }
    if (current == 100)
        return quantity;
    return RoundHalfEven((100 - lowest) * quantity / (100 - current), 2);
}

double SeasonalBrutto(const QDate& date, std::int64_t productId, double quantity) {
    db::Database* database = core::CurrentDatabase();
    if (!database)
        return quantity;
    try {
        return SeasonalLosses(*database, productId).brutto(date, productId, quantity);
    } catch (const std::exception&) {
        return quantity;
    }
}

void CheckSeasonalLosses() {
    db::Database* database = core::CurrentDatabase();
    if (!database || core::CountRows(QStringLiteral("SELECT idSEZ FROM sezon")) != 0)
        return;
    int added = 0;
    try {
        db::Transaction transaction(*database);
        const auto products =
            database->query(QStringLiteral("SELECT id, pname FROM products ORDER BY pname"));
        auto addRows = [&](const QString& keyword, const auto& periods) {
            for (const auto& product : products) {
                if (!vb::LCase(product.at(1).toString()).contains(keyword))
                    continue;
                for (const auto& period : periods) {
                    database->insert(QStringLiteral("sezon"),
                                     {{QStringLiteral("id_PRODUCT"), product.at(0)},
                                      {QStringLiteral("DAY_N"), period.dayN},
                                      {QStringLiteral("MES_N"), period.monthN},
                                      {QStringLiteral("DAY_O"), period.dayO},
                                      {QStringLiteral("MES_O"), period.monthO},
                                      {QStringLiteral("PROZ"), period.percent}});
                    ++added;
                }
            }
        };
        addRows(QStringLiteral("картофель"), kPotatoPeriods);
        addRows(QStringLiteral("морковь"), kRootPeriods);
        addRows(QStringLiteral("свекла"), kRootPeriods);
        transaction.commit();
    } catch (const std::exception&) {
        added = 0;
    }
    if (added > 0)
        prompt::information(QStringLiteral(
            "Проверьте, пожалуйста, справочник \"Сезонные проценты потерь\" на ввод корректных "
            "данных, если Вы будете использовать при расчетах сезонность."));
}

} // namespace calc
