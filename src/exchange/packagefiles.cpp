#include "packagefiles.h"

#include "packagebounds.h"

#include "files/safefiles.h"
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
#include <vector>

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

void refuseArchive(const QString& text, const QString& reason, const QString& archivePath) {
    prompt::critical(text + (reason.isEmpty() ? QString() : QLatin1Char('\n') + reason) +
                     QLatin1Char('\n') + QStringLiteral("Архив: ") +
                     QDir::toNativeSeparators(archivePath));
}

office::ZipPackage::Limits packageLimits() {
    office::ZipPackage::Limits limits;
    limits.maxEntries = bounds::kMaxEntries;
    limits.maxEntrySize = bounds::kMaxUnpacked;
    limits.maxTotalSize = bounds::kMaxUnpacked;
    return limits;
}

// A refusal of the archive, told with the extractor's message for a damaged one and, when
// there is one, the reason on a line of its own.
struct Damaged {
    QString reason;
};

// An archive beyond the bounds: refused before its readers see it, and told as too large,
// never as a file cut short.
[[noreturn]] void refuseAsTooLarge() {
    throw Damaged{unzipmessages::TooLarge};
}

QString baseName(const QString& entry) {
    QString name = entry;
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return name.section(QLatin1Char('/'), -1);
}

// "Tempp" opened as a real folder, made when missing, and emptied of its files first when
// it holds an ".xml" file. Nothing there is followed: a link standing at its name or inside
// it is removed as a link, whatever it points at stays untouched.
std::optional<files::OwnFolder> prepareTemp(const QString& temp) {
    auto folder = files::OwnFolder::open(temp);
    if (!folder)
        return std::nullopt;
    const QStringList names = folder->fileNames();
    const bool holdsXml = std::any_of(names.begin(), names.end(), [](const QString& n) {
        return n.endsWith(QLatin1String(".xml"));
    });
    if (holdsXml) {
        for (const QString& name : names)
            folder->remove(name);
    }
    return folder;
}

} // namespace

QString TempFolderPath() {
    return settings::dataPath(QStringLiteral("Tempp"));
}

namespace {

// The entries' names as they land in "Tempp", all checked before anything is written: the
// entries lose their folders, so two of one base name would overwrite each other. The
// sizes the archive states are checked too, so that a bomb is refused before it is read.
QStringList checkedTargets(const office::ZipReader& zip) {
    QStringList targets;
    QSet<QString> seen;
    qint64 declared = 0;
    for (const QString& entry : zip.names()) {
        const QString name = baseName(entry);
        // An entry that is a link would lead the unpacked file out of "Tempp".
        if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..") ||
            !office::ZipPackage::isSafeName(name, true) || seen.contains(name) || zip.isLink(entry))
            throw Damaged{};
        seen.insert(name);
        targets << name;
        declared += zip.declaredSize(entry);
        if (declared > bounds::kMaxUnpacked)
            refuseAsTooLarge();
    }
    return targets;
}

// Unpacks the entries one piece at a time; answers false when a file cannot be written.
// Every file it made is listed in written, so that a refusal can take them away again.
bool unpackEntries(office::ZipReader& zip, const files::OwnFolder& temp, QStringList& written) {
    const QStringList targets = checkedTargets(zip);
    bounds::LoadCost cost;
    std::vector<char> chunk(64 * 1024);
    for (qsizetype i = 0; i < targets.size(); ++i) {
        QFile out;
        if (!temp.create(targets[i], out))
            return false;
        written << targets[i];
        // Only these files are ever loaded as package files.
        const bool packageFile = targets[i].endsWith(QLatin1String(".xml"));
        const auto stream = zip.open(zip.names()[i], bounds::kMaxUnpacked);
        if (!stream)
            throw Damaged{};
        qint64 got = 0;
        cost.startFile();
        while ((got = stream->read(chunk.data(), static_cast<qint64>(chunk.size()))) > 0) {
            if (packageFile) {
                cost.feed(chunk.data(), got);
                if (cost.beyondBounds())
                    refuseAsTooLarge();
            }
            if (out.write(chunk.data(), got) != got)
                return false;
        }
        cost.finishFile();
        // The stream stops at the bound: what was read of the entry is never taken for all.
        if (stream->failure() == QLatin1String("size") || cost.beyondBounds())
            refuseAsTooLarge();
        if (got < 0 || !stream->failure().isEmpty())
            throw Damaged{};
        if (!out.flush())
            return false;
    }
    return true;
}

} // namespace

bool UnzipToTemp(const QString& archivePath) {
    const auto temp = prepareTemp(TempFolderPath());
    if (!temp) {
        refuseArchive(unzipmessages::NotWritten, QString(), archivePath);
        return false;
    }
    QStringList written;
    QString refusal;
    QString reason;
    try {
        office::ZipReader zip(archivePath, packageLimits());
        if (unpackEntries(zip, *temp, written))
            return true;
        refusal = unzipmessages::NotWritten;
    } catch (const Damaged& e) {
        refusal = unzipmessages::Critical;
        reason = e.reason;
    } catch (const office::OfficeError& e) {
        // The archive's own words: damaged, an unsafe name, too many files.
        refusal = unzipmessages::Critical;
        reason = e.message();
    } catch (const std::bad_alloc&) {
        refusal = unzipmessages::OutOfMemory;
    } catch (const std::exception&) {
        refusal = unzipmessages::Unknown;
    }
    // A refused archive leaves nothing of its own behind.
    for (const QString& name : written)
        temp->remove(name);
    refuseArchive(refusal, reason, archivePath);
    return false;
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
        std::optional<QString> rejim, sanpin;
        try {
            rejim = DescendantText(document->document(), QStringLiteral("rejim"));
            sanpin = DescendantText(document->document(), QStringLiteral("sanpin"));
        } catch (const ValueTooLong& e) {
            prompt::warning(FormatErrorText(e.error()));
            result.brokenReported = true;
            continue;
        }
        if (!rejim || (!regime.isEmpty() && *rejim != regime))
            continue;
        if (!normsName.isEmpty() && sanpin != normsName)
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
