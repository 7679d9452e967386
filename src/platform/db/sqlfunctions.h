#pragma once

#include <QString>

#include <string_view>

struct sqlite3;

namespace db {

// Registers on a connection what the program's SQL uses and SQLite lacks: text compared without
// regard to case for every alphabet (the NOCASE collation, like(), lower(), upper()), half-to-even
// round(), isnull(), nz(), val(), int(), fix(), format() and a few text helpers.
void registerSqlFunctions(sqlite3* handle);

// SQLite reads "isnull" as an operator; a call isnull(x) is turned into a call of the
// function of that name, outside literals and quoted names.
QString quoteKeywordFunctions(const QString& sql);

// The comparison behind NOCASE: Russian order, case ignored ("Ёж" stands with "Е").
int compareNoCase(const QString& a, const QString& b);
// The same comparison of two UTF-8 texts.
int compareUtf8NoCase(std::string_view a, std::string_view b);

} // namespace db
