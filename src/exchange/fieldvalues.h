#pragma once

#include "db/database.h"
#include "db/schemainfo.h"

#include <QHash>
#include <QString>

#include <optional>
#include <vector>

// Texts of a package turned into values of the database's columns.
namespace exchange {

// The leading number of a text: blanks anywhere are skipped, "." is the decimal point, 0
// when the text does not begin with a number ("1,5" gives 1).
double LeadingNumber(const QString& text);
// Every "," read as "." first, then the leading number ("1,5" and "1.5" give 1.5).
double DecimalText(const QString& text);
// Whether the text stands for a value that is no finite number: NaN or infinity spelled
// out (any letter case, with a sign), a number beyond the range of numbers ("1e999"), or a
// spreadsheet error ("#NUM!", "#DIV/0!", ...). Such a value is never stored as a number.
bool NotFiniteNumber(const QString& text);
// The text in lower case equals "true".
bool FlagText(const QString& text);
// The usual conversion of a text to a truth value: a non-zero number or "true" is true, 0
// or "false" is false; nothing for any other text.
std::optional<bool> TruthValue(const QString& text);

// A text given to a column as the database would have converted it: numbers with a decimal
// comma or point (whole numbers rounded half to even), truth values ("true"/"false",
// -1/0/1, "Да"/"Нет") as -1/0, times and dates as ISO text, texts as they are. Nothing
// when the text does not convert: the field then stays as a new row has it.
std::optional<db::Value> ConvertText(const db::ColumnInfo& column, const QString& text);

// A number for a column: whole-number columns round half to even.
db::Value NumberFor(const db::ColumnInfo& column, double number);

// The declared columns of the tables an import writes, read once per import.
class ColumnCatalog {
public:
    explicit ColumnCatalog(db::Database& database) : m_db(database) {}
    // The column, found without regard to case; nullptr when the table has none.
    const db::ColumnInfo* find(const QString& table, const QString& column);

private:
    db::Database& m_db;
    QHash<QString, std::vector<db::ColumnInfo>> m_tables;
};

// Whether a failed write is the database refusing that one row (a constraint, a text too
// long, a value of the wrong type) rather than a failure of the database itself.
bool IsRowRefusal(const db::Error& error);

} // namespace exchange
