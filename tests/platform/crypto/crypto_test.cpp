#include "crypto/secretbox.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class SecretBoxTest : public ::testing::Test {
protected:
    QTemporaryDir folder;
    QString keyFile = QDir(folder.path()).filePath(QStringLiteral("conf/snedara.key"));
};

TEST_F(SecretBoxTest, KeyIsMadeOnceAndKeptPrivate) {
    EXPECT_FALSE(crypto::readKey(keyFile));
    const auto key = crypto::readOrMakeKey(keyFile);
    ASSERT_TRUE(key);
    EXPECT_EQ(key->size(), crypto::KeySize);
    const auto others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther |
                        QFileDevice::WriteOther;
    EXPECT_TRUE(QFileInfo(keyFile).permissions() & QFileDevice::ReadOwner);
    EXPECT_FALSE(QFileInfo(keyFile).permissions() & others);
    EXPECT_EQ(crypto::readOrMakeKey(keyFile), key);
    EXPECT_FALSE(QFileInfo::exists(keyFile + QStringLiteral(".new")));

    // Opened up by someone else, it is taken back to its owner.
    QFile(keyFile).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                  QFileDevice::ReadOther);
    EXPECT_EQ(crypto::readKey(keyFile), key);
    EXPECT_FALSE(QFileInfo(keyFile).permissions() & QFileDevice::ReadOther);
}

TEST_F(SecretBoxTest, DamagedKeyFileIsReplaced) {
    QDir().mkpath(QFileInfo(keyFile).absolutePath());
    QFile file(keyFile);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("short");
    file.close();
    EXPECT_FALSE(crypto::readKey(keyFile));
    const auto key = crypto::readOrMakeKey(keyFile);
    ASSERT_TRUE(key);
    EXPECT_EQ(crypto::readKey(keyFile), key);
}

TEST_F(SecretBoxTest, SealedTextsComeBackOnlyUnderTheirKey) {
    const QByteArray key = *crypto::readOrMakeKey(keyFile);
    const QByteArray otherKey(crypto::KeySize, 'k');
    const QString texts[] = {QStringLiteral("qwerty12"), QStringLiteral("Пароль от кабинета 2025!"),
                             QStringLiteral("  blanks, \"quotes\" & ; punctuation  ")};
    for (const QString& text : texts) {
        const QString sealed = crypto::seal(key, text);
        EXPECT_FALSE(sealed.contains(text));
        EXPECT_NE(crypto::seal(key, text), sealed) << "a fresh nonce every time";
        EXPECT_EQ(crypto::open(key, sealed), text);
        EXPECT_FALSE(crypto::open(otherKey, sealed));
        QString damaged = sealed;
        damaged[damaged.size() / 2] = damaged[damaged.size() / 2] == u'A' ? u'B' : u'A';
        EXPECT_FALSE(crypto::open(key, damaged));
    }
    EXPECT_EQ(crypto::seal(key, QString()), QString());
    EXPECT_EQ(crypto::seal(QByteArray("short"), QStringLiteral("x")), QString());
    for (const QString& notSealed :
         {QString(), QStringLiteral("qwerty"), QStringLiteral("пароль"), QStringLiteral("AAAA")})
        EXPECT_FALSE(crypto::open(key, notSealed)) << notSealed.toStdString();
}

} // namespace
