#pragma once

#include <QString>

struct sqlite3;

namespace db {

// Registers on a connection what the program's SQL expects of the old engine and SQLite
// lacks: text compared without regard to case for every alphabet (the NOCASE collation,
// like(), lower(), upper()), half-to-even round(), isnull(), nz(), val(), int(), fix(),
// format() and a few text helpers.
void registerSqlFunctions(sqlite3* handle);

// The comparison behind NOCASE: Russian order, case ignored ("Ёж" stands with "Е").
int compareNoCase(const QString& a, const QString& b);

} // namespace db
