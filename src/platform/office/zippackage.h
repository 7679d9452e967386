#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>

namespace office {

// A ZIP package read whole into memory with libzip. Entry names come from outside and are
// checked before anything uses them: no absolute paths, no "..", no drive letters, bounded
// entry count and unpacked size. Names stored in the DOS code page without the UTF-8 flag
// are read as CP866, as Russian archivers wrote them.
class ZipPackage {
public:
    struct Limits {
        int maxEntries = 10000;
        qint64 maxEntrySize = 256LL * 1024 * 1024;
        qint64 maxTotalSize = 512LL * 1024 * 1024;
        bool baseNamesOnly = false; // import packages hold no folders
    };

    // Throws OfficeError when the file is missing, no ZIP, or breaks a limit.
    static ZipPackage read(const QString& path, const Limits& limits);
    static ZipPackage read(const QString& path) { return read(path, Limits{}); }

    QStringList names() const { return order_; }
    bool contains(const QString& name) const { return entries_.count(name) != 0; }
    // The entry's bytes; an empty array when there is no such entry.
    QByteArray entry(const QString& name) const;
    void setEntry(const QString& name, const QByteArray& data);

    // Writes the package under a temporary name beside path, then renames it.
    void write(const QString& path) const;

    // Whether an entry name may be used; the reason lands in why.
    static bool isSafeName(const QString& name, bool baseNamesOnly);
    static QString decodeCp866(const QByteArray& raw);

private:
    std::map<QString, QByteArray> entries_;
    QStringList order_;
};

// Writes through a temporary file in the same folder and renames it over the final name.
// write gets the temporary path; whatever it throws removes the temporary file.
void writeThroughTemporary(const QString& path, const std::function<void(const QString&)>& write);

} // namespace office
