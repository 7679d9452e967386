// Feeds bytes to the package import: as an archive (first byte with its high bit set) to
// the unpacking and every file reader, or as one XML file to the loading and to the readers
// of all three kinds. Each input works inside a transaction that is rolled back, so that
// every input meets the same database.
#include "core/dbhelpers.h"
#include "database/createorupgrade.h"
#include "db/transaction.h"
#include "exchange/importrun.h"
#include "exchange/readers.h"
#include "exchange/referenceimport.h"
#include "exchange/xmlaccess.h"
#include "prompt/scriptedprompt.h"
#include "settings/datafolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

namespace {

struct Fixture {
    Fixture() {
        static int argc = 1;
        static char name[] = "fuzz_exchange";
        static char* argv[] = {name, nullptr};
        app = new QCoreApplication(argc, argv);
        prompt::install(std::make_unique<prompt::ScriptedPrompt>());
        settings::setDataFolder(folder.path());
        const QString path = QDir(folder.path()).filePath(QStringLiteral("vexa.mdb"));
        if (!database::CreateOrUpgradeDatabase(path, true) ||
            !database::CreateOrUpgradeDatabase(path, false))
            std::abort();
        core::SetCurrentDatabase(db::Database::open(path));
        archive = QDir(folder.path()).filePath(QStringLiteral("пакет.zip"));
    }
    QCoreApplication* app;
    QTemporaryDir folder;
    QString archive;
};

Fixture& fixture() {
    static Fixture* f = new Fixture;
    return *f;
}

void readAsArchive(const QByteArray& bytes, const exchange::ImportParameters& answers) {
    QFile file(fixture().archive);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        std::abort();
    file.write(bytes);
    file.close();
    exchange::NoProgress progress;
    exchange::ImportReferenceXml(fixture().archive, QString(), answers, progress);
}

void readAsFile(const QByteArray& bytes, const exchange::ImportParameters& answers) {
    exchange::XmlDocument document;
    if (exchange::LoadXmlBytes(bytes, QStringLiteral("Сборник.xml"), document))
        return;
    exchange::NoProgress progress;
    exchange::ImportRun run(*core::CurrentDatabase(), answers, progress);
    try {
        exchange::ImportProductsFile(run, document);
        exchange::ImportNormsFile(run, document);
        exchange::ImportCollectionFile(run, document);
    } catch (const db::Error&) {
        // A failure of the database undoes the input's work, as the import does.
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1)
        return 0;
    Fixture& f = fixture();
    (void)f;
    const std::uint8_t mode = data[0];
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));
    exchange::ImportParameters answers;
    answers.StayTimeChoice = mode % 3;
    answers.ShiftChoice = answers.StayTimeChoice == 2 ? -1 : (mode / 3) % 2;
    answers.FillPlanMenuFlag = (mode & 0x40) == 0;
    {
        db::Transaction input(*core::CurrentDatabase());
        if (mode & 0x80)
            readAsArchive(bytes, answers);
        else
            readAsFile(bytes, answers);
    }
    static_cast<prompt::ScriptedPrompt&>(prompt::current()).clear();
    return 0;
}
