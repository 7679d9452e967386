#pragma once

#include "db/database.h"
#include "db/rowset.h"
#include "db/value.h"

#include <QDate>
#include <QString>
#include <QTime>

#include <cstdint>
#include <optional>

// How the record editor reads and writes the values of its fields.
namespace editors {

// The rows of a query on the open database; none when it cannot be run.
db::RowSet QueryRows(const QString& sql, const db::Params& params = {});

// A stored value as a field shows it: nothing for Null, a number in its shortest form with
// the decimal comma, a text as it is.
QString FieldText(const db::Value& value);

// The number a field's text holds as the editor reads it: commas taken as decimal points,
// blanks skipped, the leading number, 0 when there is none.
double NumericValue(const QString& text);

// A stored value read as a whole number after a "0" put in front of it: Null reads 0; a
// text, a negative number or a value of another kind cannot be read and gives nothing.
std::optional<std::int64_t> WholeNumberAfterZero(const db::Value& value);

// The rounding digits of the settings store ("tochOkrugl", 3 when unset), read anew.
int RoundingDigits();

// A stored date or moment, and the time of day of a stored time or moment.
std::optional<QDate> StoredDate(const db::Value& value);
std::optional<QTime> StoredTime(const db::Value& value);

// The texts a date and a time picker remember their loaded values by.
QString DateTag(const QDate& date);
QString TimeTag(const QTime& time);

// The sell-by date of a product made on a day, from its shelf life and the unit of it
// (1 hours, 2 days, 3 weeks, 4 months, 5 years; months and years by the calendar).
// Nothing for another unit or an empty shelf life. Hours count as whole days passed.
std::optional<QDate> ExpiryDate(const QDate& made, const db::Value& shelfLife,
                                const db::Value& unit);

} // namespace editors
