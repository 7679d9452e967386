#pragma once

#include "xmlaccess.h"

#include <QString>

#include <memory>

// The archive of a reference-data package unpacked into the data folder's "Tempp", and the
// choice of its package files.
namespace exchange {

// The data folder's "Tempp".
QString TempFolderPath();

// Unpacks the archive into "Tempp" without its folders, entry by entry in pieces. "Tempp" is
// made when missing and emptied of its files first when it holds an ".xml" file. A damaged,
// unsafe or clashing archive, an entry that unpacks to another size than the archive states,
// and an archive beyond what a package may hold (in entries, in unpacked bytes, in the memory
// its package files would take loaded) are refused as damaged, the reason on a line of its
// own when it is known (for an archive beyond the bounds: too large); an entry that cannot be
// written is told as such. A refusal shows its message (critical icon; the last line names
// the archive), answers false and leaves none of the archive's files in "Tempp".
bool UnzipToTemp(const QString& archivePath);

// The texts of the unpacking's failures.
namespace unzipmessages {
inline const QString NotWritten = QStringLiteral(
    "При создании ZIP-архива произошла некритическая ошибка. Например, доступ к одному или "
    "нескольким файлам был запрещен, поэтому они не были включены в архив");
inline const QString Critical =
    QStringLiteral("При создании ZIP-архива произошла критическая ошибка!");
inline const QString OutOfMemory =
    QStringLiteral("Недостаточно памяти для создания ZIP-архива. Операция прервана!");
inline const QString Unknown = QStringLiteral("Неизвестная ошибка при создании ZIP-архива.");
// The reason under a refusal of an archive beyond what a package may hold.
inline const QString TooLarge = QStringLiteral("Архив слишком велик для пакета справочных данных.");
} // namespace unzipmessages

// Names of the three kinds of package files.
inline const QString ProductsFilePart = QStringLiteral("Продукты");
inline const QString NormsFilePart = QStringLiteral("СанПиН");
inline const QString CollectionFilePart = QStringLiteral("Сборник");

// The package file of a kind in "Tempp": the first ".xml" file in name order whose name
// contains the name part (letter case counts). A norms file must also load and carry the
// regime in its first "rejim" (and, when a norms name is given, that name in its first
// "sanpin"); one that does not load is reported and passed over. "" when none passes.
QString FindXmlFile(const QString& namePart, const QString& normsName = QString(),
                    const QString& regime = QString());

// The same choice, handing over the loaded document of a norms file, so that it is not
// read twice. `found` tells whether any file of the kind was there by name at all.
struct PackageFile {
    QString path;
    std::unique_ptr<XmlDocument> document; // loaded already for a norms file
    bool anyByName = false;
    bool brokenReported = false; // a norms file that did not load was reported
};
PackageFile FindPackageFile(const QString& namePart, const QString& normsName,
                            const QString& regime);

} // namespace exchange
