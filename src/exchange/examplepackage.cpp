/*
 * Finds the example package in the data folder's "Примеры" and reads what an archive's collection
 * file says. FindExamplePackage lists the folder's ".zip" files, sorts them, and asks
 * ReadPackageTitle about each in turn. Each such call unzips its archive to the temporary folder
 * afresh, so a successful search stops with the matching archive's files in place.
 * ImportPlanStrings unzips and loads the same collection file and only looks for plan rows.
 */
#include "examplepackage.h"

#include "packagefiles.h"
#include "referenceimport.h"
#include "xmlaccess.h"

#include "prompt/prompt.h"
#include "settings/datafolder.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace exchange {

QString FindExamplePackage() {
    const QString folder = settings::dataPath(QStringLiteral("Примеры"));
    if (!QFileInfo(folder).isDir()) {
        prompt::critical(QStringLiteral("Не найдена папка Примеры."));
        return {};
    }
    // Hidden files count too, and the suffix test below is case-sensitive, so "A.ZIP" is passed
    // over.
    QStringList archives = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    archives.erase(
        std::remove_if(archives.begin(), archives.end(),
                       [](const QString& n) { return !n.endsWith(QLatin1String(".zip")); }),
        archives.end());
    // Code-unit order of the names decides which archive wins when two carry a reference title.
    std::sort(archives.begin(), archives.end());
    if (archives.isEmpty()) {
        prompt::critical(QStringLiteral("В папке \"%1\" нет ни одного подходящего файла!")
                             .arg(QFileInfo(folder).fileName()));
        return {};
    }
    for (const QString& name : archives) {
        const QString path = QDir(folder).filePath(name);
        const QString title = ReadPackageTitle(path);
        if (title == ReferenceTitleShort || title == ReferenceTitle)
            return path;
    }
    // No archive matched: unlike the two cases above, nothing is shown to the user.
    return {};
}

QString ReadPackageTitle(const QString& archivePath) {
    if (!UnzipToTemp(archivePath))
        return {};
    XmlDocument document;
    // A truthy result from LoadXmlFile is an error, so a file that does not load gives no title.
    if (LoadXmlFile(FindXmlFile(CollectionFilePart), document))
        return {};
    if (document.root().name() != std::string_view("entities"))
        return {};
    // A root without children, or a title longer than a value may be, is no title: the
    // archive is passed over.
    try {
        return NodeText(document.root().first_child());
    } catch (const ValueTooLong&) {
        return {};
    }
}

bool ImportPlanStrings(const QString& archivePath) {
    if (archivePath.isEmpty() || !QFileInfo(archivePath).isFile()) {
        prompt::warning(importmessages::FileNotFound);
        return false;
    }
    // A refused archive has been told; there is nothing of it to look into.
    if (!UnzipToTemp(archivePath))
        return false;
    XmlDocument document;
    if (const auto error = LoadXmlFile(FindXmlFile(CollectionFilePart), document)) {
        prompt::warning(FormatErrorText(*error));
        return false;
    }
    return static_cast<bool>(
        XmlFindElement(document.root(), QStringLiteral("entities/plans/planStr")));
}

} // namespace exchange
