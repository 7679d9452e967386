#pragma once

#include "db/database.h"

#include <exception>
#include <memory>
#include <vector>

// The shared routines every window uses on the one open database. None of them shows a
// message or lets a failure through: each answers a neutral value instead ("" from
// LookupValue, 0 from CountRows, -1 from the SafeUBound family) and writes the failure to
// the action log, so that a full disk or a damaged file never passes unseen.
namespace core {

// Writes a failure that a helper answers with a neutral value to the action log, so that a
// full disk or a damaged file never passes unseen; `where` names the helper.
void LogSwallowedError(const QString& where, const std::exception& error);

// The one open database of the run, or nullptr.
db::Database* CurrentDatabase();
void SetCurrentDatabase(std::unique_ptr<db::Database> database);
// Closes the open database, if any.
void CloseDatabase();

// The named field of the first row, Null for a null field, "" when there is no row or
// the query fails.
db::Value LookupValue(const QString& sql, const QString& field, const db::Params& params = {});
// The first row, none when there is no row or the query fails.
std::optional<db::Row> LookupRow(const QString& sql, const db::Params& params = {});
// Number of rows of the result, 0 when none or on failure.
long long CountRows(const QString& sql, const db::Params& params = {});
// Releases a result read earlier; safe to call twice.
void CloseRecordset(std::unique_ptr<db::RowSet>& recordset);
// Doubles every double quote; with cut, drops everything from the blank before the
// first "№". Kept for the texts that name it; no statement is ever built from its result:
// every value goes into SQL as a bound parameter.
QString QuoteSql(const QString& text, bool cut);

// Upper bound of an array, -1 when it was never sized.
template <class T> int SafeUBound(const std::vector<T>& array) {
    return static_cast<int>(array.size()) - 1;
}
// Upper bound of the given dimension (1 or 2) of a two-dimensional array, or -1.
template <class T> int SafeUBoundOfDim(const std::vector<std::vector<T>>& array, int dimension) {
    if (dimension == 1)
        return SafeUBound(array);
    if (dimension == 2 && !array.empty())
        return SafeUBound(array.front());
    return -1;
}

} // namespace core
