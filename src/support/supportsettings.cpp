/*
 * Reads and writes the support subsystem's addresses and mail account in the "Settings" section of
 * the settings store. Every value except the password is trimmed on the way in, and the password
 * passes through the protection in protectedpassword.h in both directions.
 */
#include "support/supportsettings.h"

#include "support/protectedpassword.h"

#include "settings/appsettings.h"

namespace support {

namespace {

// Trimming here means a value typed with stray blanks still matches; the password is read directly
// instead, so its blanks are kept.
QString get(const char* key, const QString& defaultValue = QString()) {
    return settings::GetSetting(settings::SectionSettings, QString::fromLatin1(key), defaultValue)
        .trimmed();
}

void put(const char* key, const QString& value) {
    settings::SaveSetting(settings::SectionSettings, QString::fromLatin1(key), value);
}

} // namespace

QString SiteAddress() {
    return get("siteAddress", QStringLiteral("https://snedara.ru"));
}

QString UpdateListAddress() {
    return get("updateListAddress");
}

void SetUpdateListAddress(const QString& address) {
    put("updateListAddress", address.trimmed());
}

bool SupportMailSettings::complete() const {
    // Port, certificate file and sender are not checked: they have defaults or may stay empty.
    return !account.server.isEmpty() && !account.user.isEmpty() && !account.password.isEmpty() &&
           !supportMailbox.isEmpty();
}

SupportMailSettings ReadSupportMailSettings() {
    SupportMailSettings s;
    s.account.server = get("supportSmtpServer");
    const int port = get("supportSmtpPort", QStringLiteral("465")).toInt();
    // A port that is not a number ("abc" gives 0) or is out of range ("70000") falls back to 465.
    s.account.port = port > 0 && port < 65536 ? port : 465;
    s.account.user = get("supportSmtpUser");
    // An administrator may also write the password in clear: a value that does not open
    // as a protected one is taken as it stands.
    const QString stored =
        settings::GetSetting(settings::SectionSettings, QStringLiteral("supportSmtpPassword"));
    const QString opened = DecryptPassword(stored);
    s.account.password = opened.isEmpty() ? stored : opened;
    s.account.caFile = get("supportSmtpCaFile");
    // The user is read first so that it can serve as the sender's default.
    s.sender = get("supportSender", s.account.user);
    s.supportMailbox = get("supportMailbox");
    return s;
}

void SaveSupportMailSettings(const SupportMailSettings& s) {
    put("supportSmtpServer", s.account.server);
    put("supportSmtpPort", QString::number(s.account.port));
    put("supportSmtpUser", s.account.user);
    // Saving always writes the protected form, so a password an administrator wrote in clear
    // becomes protected on the next save. If no key can be kept, "" is stored and the next read
    // gives an empty password, so complete() turns false.
    put("supportSmtpPassword", EncryptPassword(s.account.password));
    put("supportSmtpCaFile", s.account.caFile);
    put("supportSender", s.sender);
    put("supportMailbox", s.supportMailbox);
}

} // namespace support
