#include "packagefiles.h"

#include "office/officeerror.h"
#include "office/zippackage.h"
#include "prompt/prompt.h"
#include "settings/datafolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <new>

namespace exchange {

namespace {

// Files directly in a folder whose names end so (letter case counts), in name order.
QStringList filesEndingIn(const QString& folder, const QString& ending) {
    QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
    names.erase(std::remove_if(names.begin(), names.end(),
                               [&](const QString& n) { return !n.endsWith(ending); }),
                names.end());
    std::sort(names.begin(), names.end());
    return names;
}

void refuseArchive(const QString& text, const QString& archivePath) {
    prompt::critical(text + QLatin1Char('\n') + QStringLiteral("Архив: ") +
                     QDir::toNativeSeparators(archivePath));
}

// The limits of one import package: nothing a kitchen's reference data comes near.
office::ZipPackage::Limits packageLimits() {
    office::ZipPackage::Limits limits;
    limits.maxEntries = 1000;
    limits.maxEntrySize = 256LL * 1024 * 1024;
    limits.maxTotalSize = 512LL * 1024 * 1024;
    return limits;
}

// The reader's refusals fall into two kinds: limits broken, or a damaged or unsafe archive.
QString textForReadFailure(const office::OfficeError& e) {
    if (e.message().contains(QStringLiteral("слишком")))
        return unzipmessages::OutOfMemory;
    return unzipmessages::Critical;
}

QString baseName(const QString& entry) {
    QString name = entry;
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return name.section(QLatin1Char('/'), -1);
}

// Empties "Tempp" of its files when it holds an ".xml" file; makes it when missing.
bool prepareTemp(const QString& temp) {
    QDir dir(temp);
    if (!dir.exists())
        return QDir().mkpath(temp);
    if (filesEndingIn(temp, QStringLiteral(".xml")).isEmpty())
        return true;
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System))
        QFile::remove(dir.filePath(name));
    return true;
}

} // namespace

QString TempFolderPath() {
    return settings::dataPath(QStringLiteral("Tempp"));
}

bool UnzipToTemp(const QString& archivePath) {
    const QString temp = TempFolderPath();
    if (!prepareTemp(temp)) {
        refuseArchive(unzipmessages::NotWritten, archivePath);
        return false;
    }
    office::ZipPackage package;
    try {
        package = office::ZipPackage::read(archivePath, packageLimits());
    } catch (const office::OfficeError& e) {
        refuseArchive(textForReadFailure(e), archivePath);
        return false;
    } catch (const std::bad_alloc&) {
        refuseArchive(unzipmessages::OutOfMemory, archivePath);
        return false;
    } catch (const std::exception&) {
        refuseArchive(unzipmessages::Unknown, archivePath);
        return false;
    }
    // Every name is checked before anything is written: the entries land without their
    // folders, so two of one base name would overwrite each other.
    QSet<QString> seen;
    for (const QString& entry : package.names()) {
        const QString name = baseName(entry);
        if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..") ||
            !office::ZipPackage::isSafeName(name, true) || seen.contains(name)) {
            refuseArchive(unzipmessages::Critical, archivePath);
            return false;
        }
        seen.insert(name);
    }
    for (const QString& entry : package.names()) {
        QFile out(QDir(temp).filePath(baseName(entry)));
        const QByteArray data = package.entry(entry);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            out.write(data) != data.size()) {
            refuseArchive(unzipmessages::NotWritten, archivePath);
            return false;
        }
    }
    return true;
}

PackageFile FindPackageFile(const QString& namePart, const QString& normsName,
                            const QString& regime) {
    PackageFile result;
    const QString temp = TempFolderPath();
    for (const QString& name : filesEndingIn(temp, QStringLiteral(".xml"))) {
        const QString path = QDir(temp).filePath(name);
        if (!QFileInfo::exists(path) || !name.contains(namePart))
            continue;
        result.anyByName = true;
        if (namePart != NormsFilePart) {
            result.path = path;
            return result;
        }
        auto document = std::make_unique<XmlDocument>();
        if (const auto error = LoadXmlFile(path, *document)) {
            prompt::warning(FormatErrorText(*error));
            result.brokenReported = true;
            continue;
        }
        const auto rejim = DescendantText(document->document(), QStringLiteral("rejim"));
        if (!rejim || (!regime.isEmpty() && *rejim != regime))
            continue;
        if (!normsName.isEmpty() &&
            DescendantText(document->document(), QStringLiteral("sanpin")) != normsName)
            continue;
        result.path = path;
        result.document = std::move(document);
        return result;
    }
    return result;
}

QString FindXmlFile(const QString& namePart, const QString& normsName, const QString& regime) {
    return FindPackageFile(namePart, normsName, regime).path;
}

} // namespace exchange
