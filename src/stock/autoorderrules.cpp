#include "autoorderrules.h"

#include "settings/appsettings.h"
#include "vb/vb.h"

#include <cmath>

namespace stock {

namespace {

// Decimals of a rule for the demand rows; rule 1 has a whole-number rule of its own.
int DemandDecimals(int rule) {
    switch (rule) {
    case 0:
        return 5;
    case 1:
        return 0;
    case 2:
        return 1;
    case 3:
        return 2;
    default:
        return 4;
    }
}

double RaiseToWhole(double value) {
    const double whole = std::trunc(value);
    return value == whole ? value : whole + (value > 0 ? 1 : 0);
}

bool HasRule(const db::Value& rule) {
    return !rule.isNull() && !(rule.isText() && rule.toString().trimmed().isEmpty());
}

} // namespace

int SettingDigits() {
    const auto value = vb::CDbl(settings::GetSetting(
        settings::SectionSettings, QStringLiteral("tochOkrugl"), QStringLiteral("3")));
    if (!value)
        return 3;
    return static_cast<int>(vb::Round(*value, 0));
}

int RuleNumber(const db::Value& rule) {
    if (!HasRule(rule))
        return 0;
    const auto n = rule.toInt64();
    return n < 0 ? 0 : static_cast<int>(n);
}

double RoundStock(double grams, const db::Value& rule) {
    const int r = HasRule(rule) ? static_cast<int>(rule.toInt64()) : 0;
    return vb::Round(grams, r >= 1 ? r - 1 : SettingDigits());
}

double RoundPerPortion(double grams, const db::Value& rule) {
    if (!HasRule(rule))
        return vb::Round(grams, 4);
    const auto r = rule.toInt64();
    if (r == 1)
        return RaiseToWhole(grams);
    if (r == 0 || r == 2 || r == 3)
        return vb::Round(grams, DemandDecimals(static_cast<int>(r)));
    return vb::Round(grams, 4);
}

double RoundDemandRow(double quantity, int rule) {
    if (rule == 1)
        return RaiseToWhole(quantity);
    int r = rule;
    while (r <= 4 && vb::Round(quantity, DemandDecimals(r)) == 0)
        ++r;
    return vb::Round(quantity, DemandDecimals(r));
}

int BookingDigits(const db::Value& rule) {
    // The rule is read after a "0", so only its leading digits count.
    const int digits = static_cast<int>(vb::Val(QStringLiteral("0") + rule.toString())) - 1;
    return digits < 0 ? SettingDigits() : digits;
}

int OrderLineDigits(const db::Value& rule) {
    if (!HasRule(rule))
        return 0;
    const int digits = static_cast<int>(rule.toInt64()) - 1;
    return digits < 0 ? SettingDigits() : digits;
}

} // namespace stock
