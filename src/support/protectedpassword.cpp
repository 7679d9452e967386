/*
 * Encrypts and decrypts the stored password with a key file kept next to the settings file.
 */
#include "support/protectedpassword.h"

#include "crypto/secretbox.h"
#include "settings/appsettings.h"

#include <QDir>
#include <QFileInfo>

namespace support {

QString PasswordKeyFile() {
    return QFileInfo(settings::settingsFile())
        .absoluteDir()
        .filePath(QStringLiteral("snedara.key"));
}

QString EncryptPassword(const QString& text) {
    if (text.isEmpty())
        return {};
    // Only encrypting may create the key file. If no key is available, an empty string is stored.
    const auto key = crypto::readOrMakeKey(PasswordKeyFile());
    return key ? crypto::seal(*key, text) : QString();
}

QString DecryptPassword(const QString& text) {
    if (text.isEmpty())
        return {};
    // Decrypting never creates a key, and a missing key or a failed decryption gives an empty
    // password.
    const auto key = crypto::readKey(PasswordKeyFile());
    if (!key)
        return {};
    return crypto::open(*key, text).value_or(QString());
}

} // namespace support
