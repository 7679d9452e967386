/*
 * Keeps small secrets sealed under a key file using libsodium's secretbox. readOrMakeKey first
 * tries readKey, and makes and stores a fresh random key only when that fails. seal and open need
 * a key of exactly KeySize bytes and a successful libsodium initialisation; otherwise they refuse.
 * A sealed value is the base64 of the nonce followed by the tag and the cipher text, so open can
 * split it back by the known sizes.
 */
#include "crypto/secretbox.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sodium.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

namespace crypto {

namespace {

// sodium_init runs once, on the first call, as a static initialiser. If it fails, every later call
// answers false, so no key is made and nothing is sealed or opened.
bool ready() {
    static const bool initialised = sodium_init() >= 0;
    return initialised;
}

// Writes the bytes to a new file that only its owner may read or write.
bool writePrivateFile(const QString& path, const QByteArray& bytes) {
    const QByteArray name = QFile::encodeName(path);
    // O_EXCL makes the call fail when the path already exists, so the caller must remove any
    // leftover file first. Mode 0600 is set at creation, so the bytes are never readable by
    // others.
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    qsizetype written = 0;
    // Loops over partial writes. For example, 32 bytes written as 20 and then 12 leave written at
    // 32 and end the loop.
    while (written < bytes.size()) {
        const ssize_t n =
            ::write(fd, bytes.constData() + written, static_cast<size_t>(bytes.size() - written));
        // An error, or a write of nothing, removes the half-written file, so no short key is left
        // under that name.
        if (n <= 0) {
            ::close(fd);
            ::unlink(name.constData());
            return false;
        }
        written += n;
    }
    // The bytes are flushed to disk before close, so a later rename cannot expose an empty file.
    // The result needs both steps to succeed.
    const bool synced = ::fsync(fd) == 0;
    return ::close(fd) == 0 && synced;
}

} // namespace

std::optional<QByteArray> readKey(const QString& keyFile) {
    QFile file(keyFile);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // One byte more than a key is read so that a longer file can be told apart from a key. A
    // 33-byte file and a 31-byte file are both refused.
    const QByteArray key = file.read(KeySize + 1);
    if (key.size() != KeySize)
        return std::nullopt;
    // A key that others could read is taken back to its owner.
    constexpr auto others = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                            QFileDevice::ExeGroup | QFileDevice::ReadOther |
                            QFileDevice::WriteOther | QFileDevice::ExeOther;
    // The key is already accepted at this point. It is returned whether or not the permissions
    // could be narrowed.
    if (file.permissions() & others)
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return key;
}

std::optional<QByteArray> readOrMakeKey(const QString& keyFile) {
    if (auto key = readKey(keyFile))
        return key;
    if (!ready())
        return std::nullopt;
    // A file that exists and cannot even be opened is not ours to replace.
    if (QFileInfo::exists(keyFile) && !QFileInfo(keyFile).isReadable())
        return std::nullopt;
    // Any file that was readable but held no valid key reaches this point, and it is replaced by
    // the new key.
    QByteArray key(KeySize, Qt::Uninitialized);
    randombytes_buf(key.data(), static_cast<size_t>(key.size()));
    QDir().mkpath(QFileInfo(keyFile).absolutePath());
    const QString temporary = keyFile + QStringLiteral(".new");
    // The leftover temporary must go, because writePrivateFile refuses a path that exists.
    QFile::remove(temporary);
    if (!writePrivateFile(temporary, key))
        return std::nullopt;
    // rename swaps the file into place in one step, so a reader finds either the old file or the
    // complete new key.
    if (std::rename(QFile::encodeName(temporary).constData(),
                    QFile::encodeName(keyFile).constData()) != 0) {
        QFile::remove(temporary);
        return std::nullopt;
    }
    return key;
}

QString seal(const QByteArray& key, const QString& text) {
    if (text.isEmpty() || key.size() != KeySize || !ready())
        return {};
    const QByteArray plain = text.toUtf8();
    // Layout: nonce, then tag, then cipher text. With libsodium's 24-byte nonce and 16-byte tag, a
    // 5-byte UTF-8 text gives 45 bytes, which become 60 base64 characters.
    QByteArray sealed(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + plain.size(),
                      Qt::Uninitialized);
    auto* nonce = reinterpret_cast<unsigned char*>(sealed.data());
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES,
                          reinterpret_cast<const unsigned char*>(plain.constData()),
                          static_cast<unsigned long long>(plain.size()), nonce,
                          reinterpret_cast<const unsigned char*>(key.constData()));
    // The UTF-8 copy of the text is wiped before it is freed. The caller's QString is not touched.
    sodium_memzero(const_cast<char*>(plain.constData()), static_cast<size_t>(plain.size()));
    return QString::fromLatin1(sealed.toBase64());
}

std::optional<QString> open(const QByteArray& key, const QString& sealed) {
    if (key.size() != KeySize || !ready())
        return std::nullopt;
    const auto decoded =
        QByteArray::fromBase64Encoding(sealed.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    // Any character outside base64 makes decoding fail. An empty value decodes to no bytes and is
    // then refused by the length check.
    if (!decoded)
        return std::nullopt;
    const QByteArray& bytes = decoded.decoded;
    if (bytes.size() < qsizetype(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES))
        return std::nullopt;
    const auto* nonce = reinterpret_cast<const unsigned char*>(bytes.constData());
    // boxSize covers the tag and the cipher text. For 45 decoded bytes it is 21, which leaves 5
    // bytes of plain text.
    const qsizetype boxSize = bytes.size() - qsizetype(crypto_secretbox_NONCEBYTES);
    QByteArray plain(boxSize - qsizetype(crypto_secretbox_MACBYTES), Qt::Uninitialized);
    // The tag is checked before any plain text is accepted. A wrong key, or any changed byte,
    // returns nonzero.
    if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(plain.data()),
                                   nonce + crypto_secretbox_NONCEBYTES,
                                   static_cast<unsigned long long>(boxSize), nonce,
                                   reinterpret_cast<const unsigned char*>(key.constData())) != 0)
        return std::nullopt;
    QString text = QString::fromUtf8(plain);
    // The decrypted bytes are wiped once they have been copied into the QString.
    sodium_memzero(plain.data(), static_cast<size_t>(plain.size()));
    return text;
}

} // namespace crypto
