#include "kitchensettings.h"

#include "core/globals.h"
#include "vb/vb.h"

namespace calc {

namespace {

// A percentage may have been stored as text with a decimal comma.
double percentOf(const db::Value& value) {
    if (value.isText())
        return vb::CDbl(value.toString()).value_or(0.0);
    return value.toDouble();
}

} // namespace

KitchenSettings KitchenSettings::read(db::Database& database) {
    KitchenSettings settings;
    const auto row = database.queryFirst(
        QStringLiteral("SELECT Sezonnost, NACEN, NACEN_PR FROM INF ORDER BY IDLU LIMIT 1"));
    if (!row)
        return settings;
    settings.seasonal = row->at(0).toBool();
    settings.markupOn = row->at(1).toBool();
    settings.generalMarkup = percentOf(row->at(2));
    return settings;
}

double MarkupPercent(const db::Value& cardMarkup, const KitchenSettings& settings) {
    const double own = percentOf(cardMarkup);
    return own != 0 ? own : settings.generalMarkup;
}

double RoundHalfEven(double value, int digits) {
    constexpr int kMeaningfulDecimals = 9;
    if (digits >= kMeaningfulDecimals)
        return vb::Round(value, digits);
    return vb::Round(vb::Round(value, kMeaningfulDecimals), digits);
}

double RoundCost(double value) {
    return RoundHalfEven(value, core::globals().RoundDigits);
}

} // namespace calc
