#include "supportfixture.h"

#include "support/mainwindowlink.h"
#include "support/windowhelpers.h"

#include "core/dbhelpers.h"
#include "core/globals.h"
#include "core/statustext.h"
#include "db/jettypes.h"
#include "settings/appsettings.h"
#include "support/templatedatabase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

void SupportTest::SetUp() {
    const QString path = data.file(QStringLiteral("vexa.mdb"));
    ASSERT_FALSE(TemplateDatabase().isEmpty());
    ASSERT_TRUE(QFile::copy(TemplateDatabase(), path));
    core::SetCurrentDatabase(db::Database::open(path));
    core::Globals& g = core::globals();
    g.DatabaseOpen = true;
    g.DatabasePath = path;
    g.ChangedFlag = 0;
    g.RoundDigits = 3;
    support::SetWebPageOpener([this](const QUrl& url) { opened << url.toString(); });
    support::SetFileChooser([this](QWidget*, const QString& title, const QString& folder,
                                   const QString& filter) -> std::optional<QString> {
        fileDialogs << title + QLatin1Char('|') + folder + QLatin1Char('|') + filter;
        if (chosenFiles.empty())
            return std::nullopt;
        const bool chosen = chosenFiles.front().has_value();
        const QString file = chosenFiles.front().value_or(QString());
        chosenFiles.pop_front();
        return chosen ? std::optional<QString>(file) : std::nullopt;
    });
    // Each status text notes how many messages had been shown before it.
    core::SetStatusTextSink([this](const QString& text) {
        statusTexts << QStringLiteral("%1:%2").arg(prompts->messages().size()).arg(text);
    });
    support::mainWindowLink() = {
        [this](bool on) { mainWindowCalls << QStringLiteral("stock:%1").arg(on); },
        [this](const QString& name, bool enabled) {
            mainWindowCalls << QStringLiteral("enable:%1:%2").arg(name).arg(enabled);
        }};
    prompts->clear();
}

void SupportTest::TearDown() {
    support::mainWindowLink() = {};
    core::SetStatusTextSink({});
    support::SetWebPageOpener({});
    support::SetFileChooser({});
    core::CloseDatabase();
    core::globals().DatabaseOpen = false;
}

db::Database& SupportTest::database() {
    return *core::CurrentDatabase();
}

db::Value SupportTest::infField(const QString& field) {
    return database().scalar(
        QStringLiteral("SELECT %1 FROM INF ORDER BY IDLU LIMIT 1").arg(db::quoteIdentifier(field)));
}

void SupportTest::setInf(const QString& field, const db::Value& value) {
    database().execute(QStringLiteral("UPDATE INF SET %1 = ?").arg(db::quoteIdentifier(field)),
                       {value});
}

QString SupportTest::setting(const QString& section, const QString& key, const QString& fallback) {
    return settings::GetSetting(section, key, fallback);
}

void SupportTest::setSetting(const QString& section, const QString& key, const QString& value) {
    settings::SaveSetting(section, key, value);
}

QString SupportTest::writeFile(const QString& relative, const QByteArray& bytes) {
    const QString path = data.file(relative);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
    return path;
}

QString SupportTest::readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}
