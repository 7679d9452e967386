#pragma once

#include <QString>

namespace db {

// The Jet field types, by their Jet type numbers, which the schema declarations use.
enum class JetType {
    Boolean = 1,
    Byte = 2,
    Integer = 3,
    Long = 4,
    Currency = 5,
    Single = 6,
    Double = 7,
    Date = 8,
    Binary = 9,
    Text = 10,
    LongBinary = 11,
    Memo = 12,
};

// Jet field attribute bits.
namespace attributes {
constexpr int FixedField = 1;
constexpr int VariableField = 2;
constexpr int AutoIncrField = 16;
constexpr int Counter = FixedField | AutoIncrField; // 17: the table's Long key
} // namespace attributes

// The declared SQLite type that gives a Jet type the right affinity and keeps the size
// readable: VARCHAR(n) for text (never STRING, which SQLite reads as numeric).
QString declaredType(JetType type, int size);

// A whole column clause for CREATE TABLE / ALTER TABLE ADD COLUMN: the counter key,
// text columns with the Unicode case-insensitive collation and their size enforced,
// booleans that are never null.
QString columnDefinition(const QString& name, JetType type, int size, int attributeBits);

// Reads a declared type back into a Jet type and size (the text size, or the Jet byte size
// of the other types). Unknown names read as Memo.
JetType jetTypeFromDeclared(const QString& declared, int* size = nullptr);

// The Jet byte size of a non-text type.
int jetTypeSize(JetType type);

// An identifier quoted for SQL text: names come from the program, never from users.
QString quoteIdentifier(const QString& name);

} // namespace db
