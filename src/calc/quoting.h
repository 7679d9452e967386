// A name as the calculation's messages show it: in double quotes.
#pragma once

#include <QLatin1Char>
#include <QString>

namespace calc {

inline QString quoted(const QString& text) {
    return QLatin1Char('"') + text + QLatin1Char('"');
}

} // namespace calc
