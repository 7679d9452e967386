#include "kitchensettings.h"

#include "core/globals.h"
#include "vb/vb.h"

#include <cmath>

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
    // Far from a half the direction is plain, and the quotient of the whole number of
    // units by the power of ten is the double nearest to the decimal result, as the
    // decimal rounding below gives it. Only values near a half take the decimal way.
    static constexpr double kPowers[] = {1, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8};
    if (digits >= 0 && std::isfinite(value)) {
        const double scale = kPowers[digits];
        const double units = std::fabs(value) * scale;
        const double fraction = units - std::floor(units);
        const double margin = scale * 1e-9 + units * 1e-15;
        if (units < 1e15 && std::fabs(fraction - 0.5) > margin) {
            const double whole = std::floor(units + 0.5);
            return std::copysign(whole / scale, value);
        }
    }
    return vb::Round(vb::Round(value, kMeaningfulDecimals), digits);
}

double RoundCost(double value) {
    return RoundHalfEven(value, core::globals().RoundDigits);
}

} // namespace calc
