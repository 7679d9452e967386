#pragma once

#include <QString>

// The password of the user's account on our site is kept in the settings store only in
// protected form: sealed under a key of 32 random bytes made on first use and kept in a
// file beside the settings store that only the user may read.
namespace support {

// The protected form of the text; "" for an empty text or when no key can be kept.
QString EncryptPassword(const QString& text);
// The clear text of a protected value; "" for an empty, clear-text, damaged value or one
// protected under another key.
QString DecryptPassword(const QString& text);

// The key file: "snedara.key" in the folder of the settings store.
QString PasswordKeyFile();

} // namespace support
