#pragma once

#include "db/database.h"

#include <QDate>
#include <QString>

#include <cstdint>

// Pieces of SQL the reference-book window's queries share.
namespace refbooks::sql {

// A type of menu's name followed by its season, for the type of menu aliased `alias`
// (empty for a query of type_menu alone): "Основное (осенне-зимний)".
QString MenuTypeName(const QString& alias = QString());

// "H:mm" of a time of day kept as text, "" for none.
QString ShortTime(const QString& expression);
// The document's date and time as one text: "15.03.2026 9:05:07", "15.03.2026 " without a
// time.
QString DateAndTime(const QString& dateExpression, const QString& timeExpression);

// A day's first moment and the next day's, the bounds that take in the whole day whether a
// field holds a date or a moment.
inline db::Value DayStart(const QDate& day) {
    return db::Value::fromDate(day);
}
inline db::Value DayAfter(const QDate& day) {
    return db::Value::fromDate(day.addDays(1));
}
inline db::Value Id(std::int64_t id) {
    return db::Value(static_cast<long long>(id));
}

// The first column of the first row on the open database, Null without a row, without a
// database or when the statement fails: the window's reads skip what the file lacks.
db::Value QuietValue(const QString& sqlText, const db::Params& params = {});

} // namespace refbooks::sql
