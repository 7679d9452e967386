#pragma once

#include "fillprogress.h"
#include "importparameters.h"
#include "xmlaccess.h"

#include <QString>

#include <memory>

namespace exchange {

enum class PackageImportOutcome {
    NotStarted, // nothing to import: no archive, or it could not be unpacked (told already)
    Imported,   // every file found was read
    RolledBack, // a failure undid the whole import (told already)
};

// Fills the reference books of the current database from a reference-data package: its
// products file, its norms file for the regime of the answers and its collection file, in
// this order. All three are loaded and checked before anything is written: a broken file
// is reported and only its readers are skipped, a missing one gets one warning naming it.
// Then every reader runs in one transaction (a savepoint inside the caller's), so that the
// import happens whole or not at all. The progress gets nine steps when every file is read.
PackageImportOutcome ImportReferenceXml(const QString& archivePath, const QString& normsName,
                                        const ImportParameters& parameters, FillProgress& progress);

// A package file loaded and checked: a file that does not parse gets its error text, one
// whose root is not "entities" the text given; either answers nothing.
std::unique_ptr<XmlDocument> LoadEntitiesFile(const QString& path, const QString& wrongRootText);

// The texts of the import.
namespace importmessages {
inline const QString NoCardBooks = QStringLiteral("Не заполнены справочники технологических карт.");
inline const QString NoBooks = QStringLiteral("Не заполнены справочники.");
inline const QString FileNotFound = QStringLiteral("Файл не был найден.");
inline const QString NoRecipes = QStringLiteral(
    "В файле нет данных о технологических картах. Заполнение технологических карт невозможно.");
inline const QString NoCollectionFile =
    QStringLiteral("В пакете справочных данных нет файла сборника рецептур (имя файла должно "
                   "содержать \"Сборник\").");
} // namespace importmessages

} // namespace exchange
