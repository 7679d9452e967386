#pragma once

#include <QDate>
#include <QDateTime>

namespace vb {

// Every "today" and "now" of the program comes from here, so that tests can fix the date.
class Clock {
public:
    static QDateTime now();
    static QDate today() { return now().date(); }
    static void setFixed(const QDateTime& moment);
    static void clearFixed();
};

} // namespace vb
