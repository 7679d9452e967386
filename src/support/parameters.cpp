/*
 * Reads and stores the settings window's values. Program-wide options come from the first row of
 * the INF table, and per-user options and the login come from the settings store.
 * ReadStoredParameters turns missing columns, null values or unreadable text into empty optionals,
 * so the window keeps its defaults for them. StoreParameters always saves the options that do not
 * need the database. When the database is open, it also saves the rest and updates every column
 * the settings row has, in a single update.
 */
#include "support/parameters.h"

#include "support/protectedpassword.h"
#include "support/supportsettings.h"

#include "core/dbhelpers.h"
#include "core/globals.h"
#include "db/jettypes.h"
#include "planmenu/editlock.h"
#include "settings/appsettings.h"
#include "vb/vb.h"

#include <exception>

namespace support {

namespace {

using settings::SectionSettings;
using settings::SectionUser;

QString user(const char* key, const QString& defaultValue) {
    return settings::GetSetting(SectionUser, QString::fromLatin1(key), defaultValue);
}

void saveUser(const char* key, const QString& value) {
    settings::SaveSetting(SectionUser, QString::fromLatin1(key), value);
}

QString flag(bool on) {
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

std::optional<double> number(const QString& text) {
    return vb::CDbl(text);
}

// The first row of the settings table, or nothing.
std::optional<db::Row> settingsRow() {
    db::Database* database = core::CurrentDatabase();
    if (!database)
        return std::nullopt;
    try {
        // If the database throws, for example because the table is missing, this gives no row
        // instead of passing the error on.
        return database->queryFirst(QStringLiteral("SELECT * FROM INF ORDER BY IDLU LIMIT 1"));
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::optional<db::Value> field(const std::optional<db::Row>& row, const char* name) {
    const QString n = QString::fromLatin1(name);
    // A missing column and a null value both give nothing, so callers cannot tell them apart.
    if (!row || !row->has(n) || row->value(n).isNull())
        return std::nullopt;
    return row->value(n);
}

std::optional<bool> yesNo(const std::optional<db::Row>& row, const char* name) {
    const auto v = field(row, name);
    if (!v)
        return std::nullopt;
    return v->toBool();
}

std::optional<double> real(const std::optional<db::Row>& row, const char* name) {
    const auto v = field(row, name);
    // A numeric value is used as it is. Text counts only if vb::CDbl can read it, so text such as
    // "abc" gives nothing.
    if (!v || (!v->isNumber() && !number(v->toString())))
        return std::nullopt;
    return v->isNumber() ? v->toDouble() : *number(v->toString());
}

} // namespace

double PercentFromText(const QString& text) {
    if (text.isEmpty())
        return 0;
    QString t = text;
    // For example, "12,5" becomes "12.5", which reads as 12.5.
    return vb::Val(t.replace(QLatin1Char(','), QLatin1Char('.')));
}

QString PercentText(double value) {
    return value == 0 ? QString() : vb::NumberToText(value);
}

std::optional<std::int32_t> TimeoutFromText(const QString& text) {
    const double value = vb::Val(text);
    // Val gives 0 for "", "0" or text with no leading number, and all of these store 150.
    if (value == 0)
        return 150;
    try {
        // A value too large for CLng throws, and that becomes nothing, so no time-out is stored.
        return vb::CLng(value);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::optional<int> RoundDigitsFromText(const QString& text) {
    try {
        return vb::CInt(vb::Val(text));
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

StoredParameters ReadStoredParameters(bool databaseOpen) {
    StoredParameters p;
    const std::optional<db::Row> row = databaseOpen ? settingsRow() : std::nullopt;
    p.eatings = yesNo(row, "eatings");
    p.norms = yesNo(row, "norms");
    p.VestSkl = yesNo(row, "VestSkl");
    p.AvtSpis = yesNo(row, "AvtSpis");
    p.Sezonnost = yesNo(row, "Sezonnost");
    p.NDS = yesNo(row, "NDS");
    p.NACEN = yesNo(row, "NACEN");
    p.Galka = yesNo(row, "Galka");
    p.DopRekvizit = yesNo(row, "DopRekvizit");
    p.TKlist = yesNo(row, "TKlist");
    p.NDS_PR = real(row, "NDS_PR");
    p.NACEN_PR = real(row, "NACEN_PR");
    const double week = real(row, "5week").value_or(0);
    // Only 1 and 2 are kept. Any other value, such as 3 or a missing one, reads as 0.
    p.workingWeek = week == 1 ? 1 : week == 2 ? 2 : 0;
    // A template column without a value reads as 0, the entry numbered 0.
    if (row && row->has(QStringLiteral("schab")))
        p.templateNumber = real(row, "schab").value_or(0);
    p.TaimOut = real(row, "TaimOut");

    p.roundDigits = user("tochOkrugl", QStringLiteral("3"));
    const auto perPortion = number(user("ChOdin", QStringLiteral("1")));
    // A value that is not a number reads as false, the same as "0".
    p.perPortion = perPortion && *perPortion != 0;
    if (const auto visas = number(user("PrintPMSogls", QStringLiteral("1"))))
        p.printVisas = *visas != 0;
    const QString autoCalc = user("ispAvtRas", QString());
    // A missing or empty value means automatic calculation is on. Text that is not a number leaves
    // autoCalc unset.
    if (autoCalc.isEmpty())
        p.autoCalc = true;
    else if (const auto n = number(autoCalc))
        p.autoCalc = *n != 0;
    p.planMenuLocked = planmenu::PlanMenuEditLocked();

    p.updateListAddress = UpdateListAddress();
    p.login = settings::GetSetting(SectionSettings, QStringLiteral("Логин"));
    p.password = DecryptPassword(settings::GetSetting(SectionSettings, QStringLiteral("Пароль")));
    return p;
}

StoreOutcome StoreParameters(const ParameterChoices& c, bool databaseOpen) {
    StoreOutcome outcome;
    saveUser("PrintPMSogls", flag(c.printVisas));
    settings::SaveSetting(SectionSettings, QStringLiteral("Логин"), c.login);
    settings::SaveSetting(SectionSettings, QStringLiteral("Пароль"), EncryptPassword(c.password));
    SetUpdateListAddress(c.updateListAddress);
    // Without a database, only the four values above are saved, and the outcome reports no
    // changes.
    if (!databaseOpen)
        return outcome;

    planmenu::SetPlanMenuEditLock(c.planMenuLocked);
    saveUser("tochOkrugl", c.roundDigits);
    saveUser("ispAvtRas", flag(c.autoCalc));
    // The digits are written to both the user and settings sections. RoundDigits is then read back
    // from the settings section, and it keeps its old value if that text does not fit an int.
    settings::SaveSetting(SectionSettings, QStringLiteral("tochOkrugl"), c.roundDigits);
    if (const auto digits = RoundDigitsFromText(settings::GetSetting(
            SectionSettings, QStringLiteral("tochOkrugl"), QStringLiteral("3"))))
        core::globals().RoundDigits = *digits;
    saveUser("ChOdin", flag(c.perPortion));

    const std::optional<db::Row> row = settingsRow();
    db::Database* database = core::CurrentDatabase();
    if (!row || !database)
        return outcome;
    const std::optional<bool> storedStock = yesNo(row, "VestSkl");
    const std::optional<bool> storedSeason = yesNo(row, "Sezonnost");
    // A change is reported only when the old value could be read and differs from the new one.
    outcome.stockChanged = storedStock && *storedStock != c.VestSkl;
    outcome.seasonalityChanged = storedSeason && *storedSeason != c.Sezonnost;

    db::Fields fields = {
        {QStringLiteral("DopRekvizit"), db::Value::fromBool(c.DopRekvizit)},
        {QStringLiteral("NDS"), db::Value::fromBool(c.NDS)},
        {QStringLiteral("NDS_PR"), PercentFromText(c.vatPercent)},
        {QStringLiteral("TKlist"), db::Value::fromBool(c.TKlist)},
        {QStringLiteral("NACEN"), db::Value::fromBool(c.NACEN)},
        {QStringLiteral("NACEN_PR"), PercentFromText(c.markupPercent)},
        {QStringLiteral("Galka"), db::Value::fromBool(c.Galka)},
        {QStringLiteral("eatings"), db::Value::fromBool(c.eatings)},
        {QStringLiteral("norms"), db::Value::fromBool(c.norms)},
        {QStringLiteral("5week"), c.workingWeek},
    };
    // With no template chosen, "schab" is left as it is stored.
    if (c.templateNumber)
        fields.emplace_back(QStringLiteral("schab"), static_cast<long long>(*c.templateNumber));
    fields.emplace_back(QStringLiteral("VestSkl"), db::Value::fromBool(c.VestSkl));
    fields.emplace_back(QStringLiteral("AvtSpis"), db::Value::fromBool(c.AvtSpis));
    fields.emplace_back(QStringLiteral("Sezonnost"), db::Value::fromBool(c.Sezonnost));
    // A time-out that does not fit is left out, so the stored TaimOut stays as it was.
    if (const auto timeout = TimeoutFromText(c.timeout))
        fields.emplace_back(QStringLiteral("TaimOut"), *timeout);
    // Columns an older file lacks are left out rather than fail the whole row.
    db::Fields present;
    for (auto& f : fields)
        if (row->has(f.first))
            present.push_back(std::move(f));
    try {
        database->update(QStringLiteral("INF"), QStringLiteral("IDLU"),
                         row->value(QStringLiteral("IDLU")), present);
        outcome.settingsRowStored = true;
    } catch (const std::exception&) {
        // If the update fails, no change is reported, because nothing in the row was written.
        outcome.stockChanged = outcome.seasonalityChanged = false;
    }
    return outcome;
}

} // namespace support
