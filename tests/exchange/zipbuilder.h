#pragma once

#include <QByteArray>

#include <utility>
#include <vector>

// A ZIP archive written byte by byte, so that tests can hold names no archiver would
// write: folders, "..", absolute paths, names in the DOS code page without the UTF-8 flag.
// Entries are stored uncompressed. The entry named link is marked as a symbolic link (its
// bytes are where it points), as a Unix archiver stores one.
QByteArray BuildZip(const std::vector<std::pair<QByteArray, QByteArray>>& entries,
                    bool utf8Names = true, const QByteArray& link = {});

// An entry that unpacks to far more than it takes: its head, then the pattern repeated to
// fill whole megabytes, then its tail, compressed. The archive states the real unpacked size
// unless declaredSize says otherwise. Made in a few milliseconds and a few megabytes
// whatever it unpacks to (up to 4 GB).
struct BombEntry {
    QByteArray name;
    QByteArray head;
    QByteArray pattern = " ";
    int megabytes = 1;
    QByteArray tail;
    qint64 declaredSize = -1;
};
QByteArray BuildBomb(const std::vector<BombEntry>& entries);
