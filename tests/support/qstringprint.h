#pragma once

#include <QString>

#include <ostream>

// Readable texts in failure reports.
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}
