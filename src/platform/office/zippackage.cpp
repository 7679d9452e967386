#include "office/zippackage.h"

#include "office/officeerror.h"

#include "files/safefiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QUuid>

#include <zip.h>

#include <cstdio>
#include <limits>

#include <sys/stat.h>
#include <unistd.h>

namespace office {

namespace {

struct ZipCloser {
    void operator()(zip_t* z) const {
        if (z)
            zip_discard(z);
    }
};
using ZipHandle = std::unique_ptr<zip_t, ZipCloser>;

// A Unix archiver keeps the file's mode in the upper half of the external attributes.
bool isLinkEntry(zip_t* z, zip_int64_t index) {
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    return zip_file_get_external_attributes(z, static_cast<zip_uint64_t>(index), 0, &system,
                                            &attributes) == 0 &&
           system == ZIP_OPSYS_UNIX && ((attributes >> 16) & S_IFMT) == S_IFLNK;
}

} // namespace

QString ZipPackage::decodeCp866(const QByteArray& raw) {
    static const char16_t high[128] = {
        0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417, 0x0418, 0x0419, 0x041A,
        0x041B, 0x041C, 0x041D, 0x041E, 0x041F, 0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425,
        0x0426, 0x0427, 0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F, 0x0430,
        0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437, 0x0438, 0x0439, 0x043A, 0x043B,
        0x043C, 0x043D, 0x043E, 0x043F, 0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562,
        0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534,
        0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560,
        0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
        0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580, 0x0440, 0x0441, 0x0442,
        0x0443, 0x0444, 0x0445, 0x0446, 0x0447, 0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D,
        0x044E, 0x044F, 0x0401, 0x0451, 0x0404, 0x0454, 0x0407, 0x0457, 0x040E, 0x045E, 0x00B0,
        0x2219, 0x00B7, 0x221A, 0x2116, 0x00A4, 0x25A0, 0x00A0};
    QString out;
    out.reserve(raw.size());
    for (char ch : raw) {
        const auto b = static_cast<unsigned char>(ch);
        out += b < 0x80 ? QChar(b) : QChar(high[b - 0x80]);
    }
    return out;
}

bool ZipPackage::isSafeName(const QString& name, bool baseNamesOnly) {
    if (name.isEmpty() || name.startsWith(u'/') || name.startsWith(u'\\') ||
        name.contains(QChar(0)) || (name.size() > 1 && name[1] == u':'))
        return false;
    const QStringList parts = QString(name).replace(u'\\', u'/').split(u'/');
    for (int i = 0; i < parts.size(); ++i) {
        if (parts[i] == QStringLiteral("..") || parts[i] == QStringLiteral("."))
            return false;
        // "a//b" is odd but harmless only as a folder entry's trailing slash.
        if (parts[i].isEmpty() && i != parts.size() - 1)
            return false;
    }
    return !baseNamesOnly || parts.size() == 1;
}

ZipReader::ZipReader(const QString& path, const ZipPackage::Limits& limits)
    : fileName_(QFileInfo(path).fileName()), limits_(limits) {
    // Only a regular file: a FIFO or a device named so would never give an end.
    const int fd = files::openRegularForReading(path);
    if (fd < 0)
        throw OfficeError(QStringLiteral("Файл \"%1\" не найден.").arg(fileName_));
    int err = 0;
    zip_ = zip_fdopen(fd, ZIP_RDONLY | ZIP_CHECKCONS, &err); // takes the descriptor when it opens
    if (!zip_) {
        ::close(fd);
        throw OfficeError(
            QStringLiteral("Файл \"%1\" повреждён или не является архивом.").arg(fileName_));
    }
    const zip_int64_t count = zip_get_num_entries(zip_, 0);
    if (count > limits.maxEntries) {
        zip_discard(zip_);
        throw OfficeError(QStringLiteral("В архиве \"%1\" слишком много файлов.").arg(fileName_));
    }
    try {
        for (zip_int64_t i = 0; i < count; ++i) {
            zip_stat_t st;
            zip_stat_init(&st);
            if (zip_stat_index(zip_, i, ZIP_FL_ENC_RAW, &st) != 0 || !(st.valid & ZIP_STAT_NAME))
                damaged();
            const QByteArray raw(st.name);
            // Names are UTF-8 when they decode as such; otherwise the DOS code page.
            QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
            QString name = utf8(raw);
            if (utf8.hasError())
                name = ZipPackage::decodeCp866(raw);
            if (!ZipPackage::isSafeName(name, limits.baseNamesOnly))
                throw OfficeError(
                    QStringLiteral("Архив \"%1\" содержит недопустимое имя файла \"%2\".")
                        .arg(fileName_, name));
            if (name.endsWith(u'/') || index_.contains(name))
                continue;
            // libzip always knows the size an archive on disk states for an entry.
            if (!(st.valid & ZIP_STAT_SIZE) ||
                st.size > static_cast<zip_uint64_t>(std::numeric_limits<qint64>::max()))
                damaged();
            index_.insert(name, Entry{i, static_cast<qint64>(st.size), isLinkEntry(zip_, i)});
            names_.append(name);
        }
    } catch (...) {
        zip_discard(zip_);
        throw;
    }
}

ZipReader::~ZipReader() {
    zip_discard(zip_);
}

void ZipReader::damaged() const {
    throw OfficeError(QStringLiteral("Архив \"%1\" повреждён.").arg(fileName_));
}

void ZipReader::tooLarge(const QString& entry) const {
    throw OfficeError(QStringLiteral("Файл \"%1\" слишком велик после распаковки (часть \"%2\").")
                          .arg(fileName_, entry));
}

std::unique_ptr<ZipReader::Stream> ZipReader::open(const QString& name, qint64 maxSize) {
    const auto it = index_.constFind(name);
    if (it == index_.constEnd())
        return nullptr;
    zip_file_t* f = zip_fopen_index(zip_, static_cast<zip_uint64_t>(it->index), 0);
    if (!f)
        damaged();
    auto stream = std::make_unique<Stream>(*this, f, name, maxSize, it->size);
    stream->open(QIODevice::ReadOnly);
    return stream;
}

QByteArray ZipReader::read(const QString& name, qint64 maxSize) {
    auto stream = open(name, maxSize);
    if (!stream)
        return QByteArray();
    QByteArray data;
    char chunk[64 * 1024];
    while (true) {
        const qint64 got = stream->read(chunk, sizeof chunk);
        if (got < 0 || !stream->failure().isEmpty()) {
            if (stream->failure() == QLatin1String("size"))
                tooLarge(name);
            damaged();
        }
        if (got == 0)
            break;
        data.append(chunk, static_cast<qsizetype>(got));
    }
    return data;
}

ZipReader::Stream::Stream(ZipReader& reader, zip_file* file, const QString& name, qint64 maxSize,
                          qint64 declaredSize)
    : reader_(reader), file_(file), name_(name), maxSize_(maxSize), declaredSize_(declaredSize) {}

ZipReader::Stream::~Stream() {
    zip_fclose(file_);
}

qint64 ZipReader::Stream::readData(char* data, qint64 maxSize) {
    if (!failure_.isEmpty())
        return -1;
    const zip_int64_t got = zip_fread(file_, data, static_cast<zip_uint64_t>(maxSize));
    if (got < 0) {
        failure_ = QStringLiteral("damaged");
        return -1;
    }
    read_ += got;
    reader_.total_ += got;
    // An entry that unpacks to more than the archive states is damaged, and is never read
    // on to its end; one that ends early is damaged too.
    if (read_ > declaredSize_ || (got == 0 && read_ < declaredSize_)) {
        failure_ = QStringLiteral("damaged");
        return -1;
    }
    if (read_ > maxSize_ || read_ > reader_.limits_.maxEntrySize ||
        reader_.total_ > reader_.limits_.maxTotalSize) {
        failure_ = QStringLiteral("size");
        return -1;
    }
    if (check_ && !check_(data, got)) {
        failure_ = QStringLiteral("content");
        return -1;
    }
    return got;
}

ZipPackage ZipPackage::read(const QString& path, const Limits& limits) {
    ZipReader zip(path, limits);
    ZipPackage package;
    for (const QString& name : zip.names()) {
        package.order_.append(name);
        package.entries_[name] = zip.read(name, limits.maxEntrySize);
    }
    return package;
}

QByteArray ZipPackage::entry(const QString& name) const {
    auto it = entries_.find(name);
    return it == entries_.end() ? QByteArray() : it->second;
}

void ZipPackage::setEntry(const QString& name, const QByteArray& data) {
    if (!entries_.count(name))
        order_.append(name);
    entries_[name] = data;
}

void ZipPackage::write(const QString& path) const {
    writeThroughTemporary(path, [this](const QString& temp) {
        int err = 0;
        zip_t* z = zip_open(QFile::encodeName(temp).constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
        if (!z)
            throw OfficeError(QStringLiteral("Не удалось создать файл."));
        ZipHandle guard(z);
        for (const QString& name : order_) {
            const QByteArray& data = entries_.at(name);
            zip_source_t* src =
                zip_source_buffer(z, data.constData(), static_cast<zip_uint64_t>(data.size()), 0);
            if (!src || zip_file_add(z, name.toUtf8().constData(), src, ZIP_FL_ENC_UTF_8) < 0) {
                if (src)
                    zip_source_free(src);
                throw OfficeError(QStringLiteral("Не удалось записать файл."));
            }
        }
        if (zip_close(guard.release()) != 0) {
            zip_discard(z);
            throw OfficeError(QStringLiteral("Не удалось записать файл."));
        }
    });
}

void writeThroughTemporary(const QString& path, const std::function<void(const QString&)>& write) {
    const QFileInfo info(path);
    const QString temp = info.dir().filePath(
        QStringLiteral(".%1.%2.tmp")
            .arg(info.fileName(), QUuid::createUuid().toString(QUuid::WithoutBraces).left(8)));
    const QString failed = QStringLiteral("Не удалось сохранить файл \"%1\".").arg(info.fileName());
    try {
        write(temp);
    } catch (const OfficeError& e) {
        QFile::remove(temp);
        throw OfficeError(failed + u' ' + e.message());
    } catch (...) {
        QFile::remove(temp);
        throw;
    }
    // rename() replaces an older file at once, so the final name never shows a part.
    if (std::rename(QFile::encodeName(temp).constData(), QFile::encodeName(path).constData()) !=
        0) {
        QFile::remove(temp);
        throw OfficeError(failed);
    }
}

} // namespace office
