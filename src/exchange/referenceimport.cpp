#include "referenceimport.h"

#include "importrun.h"
#include "packagefiles.h"
#include "readers.h"

#include "core/dbhelpers.h"
#include "core/statustext.h"
#include "db/schemainfo.h"
#include "db/transaction.h"
#include "prompt/prompt.h"

#include <QFileInfo>

#include <memory>

namespace exchange {

namespace {

using namespace importmessages;

struct LoadedFiles {
    std::unique_ptr<XmlDocument> products;
    std::unique_ptr<XmlDocument> norms;
    std::unique_ptr<XmlDocument> collection;
};

// A loaded file whose root is "entities"; nothing, after its message, otherwise.
std::unique_ptr<XmlDocument> checked(std::unique_ptr<XmlDocument> document,
                                     const QString& wrongRootText) {
    if (document->root().name() != std::string_view("entities")) {
        prompt::warning(wrongRootText);
        return nullptr;
    }
    return document;
}

LoadedFiles loadPackageFiles(const QString& normsName, int regime) {
    LoadedFiles files;
    const PackageFile products = FindPackageFile(ProductsFilePart, QString(), QString());
    if (!products.path.isEmpty())
        files.products = LoadEntitiesFile(products.path, NoBooks);
    else
        prompt::warning(QStringLiteral("В пакете справочных данных нет файла продуктов (имя "
                                       "файла должно содержать \"Продукты\"). Справочники "
                                       "продуктов, витаминов, единиц измерения и приемов пищи "
                                       "не будут заполнены."));

    PackageFile norms = FindPackageFile(NormsFilePart, normsName, QString::number(regime));
    if (norms.document)
        files.norms = checked(std::move(norms.document), NoCardBooks);
    else if (!norms.brokenReported)
        prompt::warning(QStringLiteral("В пакете справочных данных нет файла норм \"СанПиН\" "
                                       "для режима питания %1. Нормы питания и типы "
                                       "довольствующихся не будут заполнены.")
                            .arg(regime));

    const PackageFile collection = FindPackageFile(CollectionFilePart, QString(), QString());
    if (!collection.path.isEmpty())
        files.collection = LoadEntitiesFile(collection.path, NoCardBooks);
    else
        prompt::warning(NoCollectionFile +
                        QStringLiteral(" Технологические карты и план-меню не будут заполнены."));
    return files;
}

} // namespace

std::unique_ptr<XmlDocument> LoadEntitiesFile(const QString& path, const QString& wrongRootText) {
    auto document = std::make_unique<XmlDocument>();
    if (const auto error = LoadXmlFile(path, *document)) {
        prompt::warning(FormatErrorText(*error));
        return nullptr;
    }
    return checked(std::move(document), wrongRootText);
}

void ImportProductsFile(ImportRun& run, const XmlDocument& document) {
    run.progress().refresh();
    for (const char* list : {"vitamins", "ed_izmers", "eatings", "type_culinarys", "products"}) {
        ImportReferenceList(run, document, QString::fromLatin1(list));
        run.progress().nextStep();
    }
}

void ImportNormsFile(ImportRun& run, const XmlDocument& document) {
    run.progress().refresh();
    ImportReplacements(run, document);
    ImportEaterTypesWithNormsXml(run, document);
    ImportEnergyDistribution(run, document);
    ImportVitaminsXml(run, document);
    run.progress().nextStep();
}

void ImportCollectionFile(ImportRun& run, const XmlDocument& document) {
    run.progress().refresh();
    ImportEaterTypesXml(run, document);
    run.progress().nextStep();
    ImportRecipeCollection(run, document);
    run.progress().nextStep();
    ImportPlanMenusXml(run, document);
    run.progress().nextStep();
}

namespace {

void reportRollback(const QString& archivePath, const QString& reason) {
    prompt::critical(QStringLiteral("Не удалось загрузить справочные данные из пакета \"%1\". "
                                    "Ошибка: %2. Изменения, внесенные при загрузке, отменены.")
                         .arg(QFileInfo(archivePath).fileName(), reason));
}

} // namespace

PackageImportOutcome ImportReferenceXml(const QString& archivePath, const QString& normsName,
                                        const ImportParameters& parameters,
                                        FillProgress& progress) {
    if (archivePath.isEmpty()) {
        core::ShowStatusText(NoCardBooks);
        return PackageImportOutcome::NotStarted;
    }
    if (!QFileInfo(archivePath).isFile()) {
        core::ShowStatusText(NoCardBooks);
        prompt::warning(FileNotFound);
        return PackageImportOutcome::NotStarted;
    }
    db::Database* database = core::CurrentDatabase();
    if (!database || !UnzipToTemp(archivePath))
        return PackageImportOutcome::NotStarted;
    const LoadedFiles files = loadPackageFiles(normsName, parameters.ImportRegime);

    QString failure;
    try {
        ImportRun run(*database, parameters, progress);
        db::Transaction transaction(*database);
        if (files.products)
            ImportProductsFile(run, *files.products);
        if (files.norms)
            ImportNormsFile(run, *files.norms);
        if (files.collection)
            ImportCollectionFile(run, *files.collection);
        transaction.commit();
        // An import standing on its own changes the file's shape enough for new statistics;
        // the first fill gathers them once it is whole.
        if (!database->inTransaction())
            db::RefreshStatistics(*database);
        return PackageImportOutcome::Imported;
    } catch (const db::Error& e) {
        failure = QString::number(e.number()) + QLatin1Char(' ') + e.description();
    } catch (const ValueTooLong& e) {
        failure = QString::number(e.error().number) + QLatin1Char(' ') + e.error().reason;
        failure.chop(1); // its full stop: the message goes on
    } catch (const std::bad_alloc&) {
        failure = QStringLiteral("недостаточно памяти");
    } catch (const std::exception& e) {
        failure = QString::fromLocal8Bit(e.what());
    }
    // The transaction has been rolled back by now.
    reportRollback(archivePath, failure);
    return PackageImportOutcome::RolledBack;
}

} // namespace exchange
