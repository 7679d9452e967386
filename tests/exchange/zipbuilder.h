#pragma once

#include <QByteArray>

#include <utility>
#include <vector>

// A ZIP archive written byte by byte, so that tests can hold names no archiver would
// write: folders, "..", absolute paths, names in the DOS code page without the UTF-8 flag.
// Entries are stored uncompressed.
QByteArray BuildZip(const std::vector<std::pair<QByteArray, QByteArray>>& entries,
                    bool utf8Names = true);
