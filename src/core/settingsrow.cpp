#include "settingsrow.h"

#include "dbhelpers.h"

#include "vb/vb.h"

namespace core {

namespace {

// A number that may have been stored as text, with either decimal separator.
double numberOf(const db::Value& value) {
    if (value.isText())
        return vb::CDbl(value.toString()).value_or(0.0);
    return value.toDouble();
}

} // namespace

bool JetBool(const db::Value& value) {
    if (value.isNumber())
        return value.toDouble() != 0;
    if (value.isText()) {
        const QString t = value.toString().trimmed();
        if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
            return true;
        const auto n = vb::CDbl(t);
        return n && *n != 0;
    }
    return false;
}

SettingsRow SettingsRow::read(db::Database& database) {
    SettingsRow s;
    std::optional<db::Row> row;
    try {
        row = database.queryFirst(QStringLiteral("SELECT * FROM INF LIMIT 1"));
    } catch (const std::exception& e) {
        LogSwallowedError(QStringLiteral("SettingsRow"), e);
    }
    if (!row)
        return s;
    const auto field = [&row](const char* name) {
        const QString n = QString::fromLatin1(name);
        return row->has(n) ? row->value(n) : db::Value();
    };
    s.found = true;
    s.IDLU = field("IDLU").toInt64();
    s.norms = JetBool(field("norms"));
    s.VestSkl = JetBool(field("VestSkl"));
    s.eatings = JetBool(field("eatings"));
    s.AvtSpis = JetBool(field("AvtSpis"));
    s.Sezonnost = JetBool(field("Sezonnost"));
    s.NACEN = JetBool(field("NACEN"));
    s.NACEN_PR = numberOf(field("NACEN_PR"));
    s.NDS = JetBool(field("NDS"));
    s.NDS_PR = numberOf(field("NDS_PR"));
    s.workingWeek = static_cast<int>(numberOf(field("5week")));
    const db::Value edition = field("NewSanpin");
    if (edition.isNumber() || (edition.isText() && vb::IsNumeric(edition.toString())))
        s.NewSanpin = static_cast<int>(numberOf(edition));
    return s;
}

SettingsRow SettingsRow::read() {
    db::Database* database = CurrentDatabase();
    return database ? read(*database) : SettingsRow{};
}

} // namespace core
