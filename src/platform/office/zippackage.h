#pragma once

#include <QByteArray>
#include <QHash>
#include <QIODevice>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <memory>

struct zip;
struct zip_file;

namespace office {

// A ZIP package read whole into memory with libzip. Entry names come from outside and are
// checked before anything uses them: no absolute paths, no "..", no drive letters, bounded
// entry count and unpacked size. Names stored in the DOS code page without the UTF-8 flag
// are read as CP866, as Russian archivers wrote them.
class ZipPackage {
public:
    // Sizes count the bytes actually unpacked, never what the archive claims.
    struct Limits {
        int maxEntries = 10000;
        qint64 maxEntrySize = 256LL * 1024 * 1024;
        qint64 maxTotalSize = 512LL * 1024 * 1024;
        bool baseNamesOnly = false; // import packages hold no folders
    };

    // Throws OfficeError naming the file when it is missing, no ZIP, damaged or breaks a
    // limit.
    static ZipPackage read(const QString& path, const Limits& limits);
    static ZipPackage read(const QString& path) { return read(path, Limits{}); }

    QStringList names() const { return order_; }
    bool contains(const QString& name) const { return entries_.count(name) != 0; }
    // The entry's bytes; an empty array when there is no such entry.
    QByteArray entry(const QString& name) const;
    void setEntry(const QString& name, const QByteArray& data);

    // Writes the package under a temporary name beside path, then renames it.
    void write(const QString& path) const;

    // Whether an entry name may be used.
    static bool isSafeName(const QString& name, bool baseNamesOnly);
    static QString decodeCp866(const QByteArray& raw);

private:
    std::map<QString, QByteArray> entries_;
    QStringList order_;
};

// A ZIP archive open for reading entry by entry, for parts too large to hold whole: an
// entry is read as a stream that stops at a size limit. Names are checked as ZipPackage
// checks them. Throws OfficeError naming the file.
class ZipReader {
public:
    ZipReader(const QString& path, const ZipPackage::Limits& limits);
    ~ZipReader();
    ZipReader(const ZipReader&) = delete;
    ZipReader& operator=(const ZipReader&) = delete;

    const QStringList& names() const { return names_; }
    bool contains(const QString& name) const { return index_.contains(name); }
    // The unpacked size the archive states for the entry (0 when there is no such entry).
    // Reading checks it: an entry that unpacks to more or fewer bytes is damaged.
    qint64 declaredSize(const QString& name) const { return index_.value(name).size; }
    // Whether the archive marks the entry as a symbolic link (as Unix archivers store one).
    bool isLink(const QString& name) const { return index_.value(name).link; }
    // The whole entry; throws when it unpacks to more than maxSize bytes or is damaged.
    QByteArray read(const QString& name, qint64 maxSize);
    // The entry as a device read piece by piece; reading fails past maxSize bytes, and
    // failure() then says why. nullptr when there is no such entry.
    class Stream;
    std::unique_ptr<Stream> open(const QString& name, qint64 maxSize);
    // The file name (without folder), for messages.
    const QString& fileName() const { return fileName_; }

private:
    friend class Stream;
    [[noreturn]] void damaged() const;
    [[noreturn]] void tooLarge(const QString& entry) const;

    zip* zip_ = nullptr;
    QString fileName_;
    ZipPackage::Limits limits_;
    struct Entry {
        qint64 index = 0;
        qint64 size = 0;
        bool link = false;
    };
    QHash<QString, Entry> index_;
    QStringList names_;
    qint64 total_ = 0;
};

class ZipReader::Stream : public QIODevice {
public:
    Stream(ZipReader& reader, zip_file* file, const QString& name, qint64 maxSize,
           qint64 declaredSize);
    ~Stream() override;
    bool isSequential() const override { return true; }
    // Why reading stopped early: "size" past the limit, "damaged" (also when the entry
    // unpacks to another size than the archive states), or "content" when the check refused
    // the bytes; empty when it did not.
    const QString& failure() const { return failure_; }
    // A check every piece read must pass (that a text part is UTF-8, say).
    void setCheck(std::function<bool(const char* data, qint64 size)> check) {
        check_ = std::move(check);
    }

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    ZipReader& reader_;
    zip_file* file_;
    QString name_;
    qint64 maxSize_;
    qint64 declaredSize_;
    qint64 read_ = 0;
    QString failure_;
    std::function<bool(const char*, qint64)> check_;
};

// Writes through a temporary file in the same folder and renames it over the final name.
// write gets the temporary path; whatever it throws removes the temporary file.
void writeThroughTemporary(const QString& path, const std::function<void(const QString&)>& write);

} // namespace office
