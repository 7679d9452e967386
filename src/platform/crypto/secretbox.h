#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// Small secrets kept on disk (a stored web-account password, a mail account's password):
// sealed with an authenticated secret-key cipher under a key that lives in a file only its
// owner may read. No secret is part of the program itself.
namespace crypto {

constexpr int KeySize = 32;

// The key kept in the file; nothing when the file is missing, unreadable or not a key.
std::optional<QByteArray> readKey(const QString& keyFile);
// The key of the file, made of fresh random bytes when the file is missing or holds no key.
// The file is written under a temporary name and renamed into place, readable by its owner
// only. Nothing when the key cannot be kept.
std::optional<QByteArray> readOrMakeKey(const QString& keyFile);

// The text sealed under the key as base64 of a fresh random nonce and the cipher text with
// its tag; "" for an empty text or a key of the wrong size.
QString seal(const QByteArray& key, const QString& text);
// The text of a sealed value; nothing for a value that is not base64, was damaged or was
// sealed under another key.
std::optional<QString> open(const QByteArray& key, const QString& sealed);

} // namespace crypto
