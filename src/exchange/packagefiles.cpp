#include "packagefiles.h"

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

void refuseArchive(const QString& text, const QString& archivePath) {
    prompt::critical(text + QLatin1Char('\n') + QStringLiteral("Архив: ") +
                     QDir::toNativeSeparators(archivePath));
}

// What a reference-data package may hold. A kitchen's package is a few megabytes of XML (the
// example package not one, a package the size of a kitchen that has worked for ten years
// seven, with 290,000 elements); these bounds keep the import of any archive, however it was
// made, within a quarter of a gigabyte of memory and a few seconds, the readers taking some
// microseconds for each element. An archive beyond them is no package of ours and is refused
// as damaged before its readers see it.
constexpr int kMaxEntries = 1000;
constexpr qint64 kMaxUnpacked = 64LL * 1024 * 1024;  // every entry together
constexpr qint64 kMaxLoadCost = 128LL * 1024 * 1024; // the package files loaded together
constexpr qint64 kMaxNodes = 9400'000;               // their elements, comments and the like

office::ZipPackage::Limits packageLimits() {
    office::ZipPackage::Limits limits;
    limits.maxEntries = kMaxEntries;
    limits.maxEntrySize = kMaxUnpacked;
    limits.maxTotalSize = kMaxUnpacked;
    return limits;
}

// What loading package files costs, told from their bytes as they are unpacked: the nodes
// they make, and the memory at the loading's peak (the file read whole, with its text
// checked and converted, the parser's UTF-8 copy, a node for every tag that opens and for
// every text between tags, an attribute for every "="). It never counts less than the parser
// makes: a "<" or ">" inside a comment or a value only counts more.
class LoadCost {
public:
    void startFile() {
        m_inText = true;
        m_textHasContent = false;
        m_afterOpen = false;
    }
    void feed(const char* data, qint64 size) {
        m_bytes += size;
        for (qint64 i = 0; i < size; ++i) {
            const auto b = static_cast<unsigned char>(data[i]);
            if (m_afterOpen && b != '/')
                ++m_nodes;
            m_afterOpen = false;
            if (b == '<') {
                endText();
                m_afterOpen = true;
            } else if (b == '>') {
                if (!m_inText) {
                    m_inText = true;
                    m_textHasContent = false;
                }
            } else if (m_inText && b != ' ' && b != '\t' && b != '\r' && b != '\n') {
                m_textHasContent = true;
            }
            m_attributes += b == '=';
            m_high += b >= 0x80;
        }
    }
    void finishFile() {
        if (m_afterOpen)
            ++m_nodes;
        m_afterOpen = false;
        endText();
    }
    qint64 nodes() const { return m_nodes; }
    qint64 bytes() const {
        constexpr qint64 node = 64, attribute = 40; // the parser's sizes on a 64-bit machine
        const qint64 utf8 = m_bytes + 2 * m_high;   // windows-1251 text grows so in UTF-8
        return 3 * m_bytes + utf8 + node * (m_nodes + m_texts) + attribute * m_attributes;
    }

private:
    void endText() {
        if (m_inText && m_textHasContent)
            ++m_texts;
        m_inText = false;
    }

    qint64 m_bytes = 0;
    qint64 m_nodes = 0;
    qint64 m_texts = 0;
    qint64 m_attributes = 0;
    qint64 m_high = 0;
    bool m_inText = true;
    bool m_textHasContent = false;
    bool m_afterOpen = false;
};

// A refusal of the archive, told with the extractor's message for a damaged one.
struct Damaged {};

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
        if (declared > kMaxUnpacked)
            throw Damaged{};
    }
    return targets;
}

// Unpacks the entries one piece at a time; answers false when a file cannot be written.
// Every file it made is listed in written, so that a refusal can take them away again.
bool unpackEntries(office::ZipReader& zip, const files::OwnFolder& temp, QStringList& written) {
    const QStringList targets = checkedTargets(zip);
    LoadCost cost;
    std::vector<char> chunk(64 * 1024);
    for (qsizetype i = 0; i < targets.size(); ++i) {
        QFile out;
        if (!temp.create(targets[i], out))
            return false;
        written << targets[i];
        // Only these files are ever loaded as package files.
        const bool packageFile = targets[i].endsWith(QLatin1String(".xml"));
        const auto stream = zip.open(zip.names()[i], kMaxUnpacked);
        if (!stream)
            throw Damaged{};
        qint64 got = 0;
        cost.startFile();
        while ((got = stream->read(chunk.data(), static_cast<qint64>(chunk.size()))) > 0) {
            if (packageFile) {
                cost.feed(chunk.data(), got);
                if (cost.bytes() > kMaxLoadCost || cost.nodes() > kMaxNodes)
                    throw Damaged{};
            }
            if (out.write(chunk.data(), got) != got)
                return false;
        }
        cost.finishFile();
        if (got < 0 || !stream->failure().isEmpty() || cost.bytes() > kMaxLoadCost ||
            cost.nodes() > kMaxNodes)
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
        refuseArchive(unzipmessages::NotWritten, archivePath);
        return false;
    }
    QStringList written;
    QString refusal;
    try {
        office::ZipReader zip(archivePath, packageLimits());
        if (unpackEntries(zip, *temp, written))
            return true;
        refusal = unzipmessages::NotWritten;
    } catch (const Damaged&) {
        refusal = unzipmessages::Critical;
    } catch (const office::OfficeError&) {
        refusal = unzipmessages::Critical;
    } catch (const std::bad_alloc&) {
        refusal = unzipmessages::OutOfMemory;
    } catch (const std::exception&) {
        refusal = unzipmessages::Unknown;
    }
    // A refused archive leaves nothing of its own behind.
    for (const QString& name : written)
        temp->remove(name);
    refuseArchive(refusal, archivePath);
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
