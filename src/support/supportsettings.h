#pragma once

#include "net/smtp.h"

#include <QString>

// The addresses and accounts this subsystem reaches, kept in the settings store (section
// "Settings") so that a school's administrator can set them; none is built into the code
// beyond our site's address.
namespace support {

// Our site, named in the login messages of the settings window and in the support letter.
QString SiteAddress();

// The address of the list of changes of newer versions; "" while none is set.
QString UpdateListAddress();
void SetUpdateListAddress(const QString& address);

// The account through which letters reach technical support.
struct SupportMailSettings {
    net::SmtpAccount account;
    QString sender;         // the From of a letter; the account's user when not set
    QString supportMailbox; // where letters go
    // Server, user, password and the support mailbox are all given.
    bool complete() const;
};
SupportMailSettings ReadSupportMailSettings();

// Stores the support account; the password is kept protected.
void SaveSupportMailSettings(const SupportMailSettings& settings);

} // namespace support
