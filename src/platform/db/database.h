#pragma once

#include "dberror.h"
#include "rowset.h"
#include "value.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace db {

class OrderValue;

// The current row of a statement whose columns are numbers, read without making values of
// them: for passes over hundreds of thousands of lines. A text column is read as SQLite reads
// a number from it.
class NumberRow {
public:
    explicit NumberRow(sqlite3_stmt* statement) : m_statement(statement) {}
    bool isNull(int column) const;
    std::int64_t integer(int column) const;
    double real(int column) const;
    OrderValue orderValue(int column) const;

private:
    sqlite3_stmt* m_statement;
};

// Values bound, in order, to the "?" placeholders of one statement.
using Params = std::vector<Value>;
// Field names and values of one row to insert or update.
using Fields = std::vector<std::pair<QString, Value>>;

enum class OpenMode {
    OpenExisting, // the file must exist, and the file and its folder must be writable
    CreateNew,    // the file must not exist yet; it is made empty
};

// One database file, opened for exclusive use: a file that another connection holds is
// refused at once, and so is a file that could be read but not written. Every statement
// takes its values as bound parameters; "..." is a name, never a text (double-quoted
// literals are turned off). Failures are thrown as db::Error.
class Database {
public:
    static std::unique_ptr<Database> open(const QString& path,
                                          OpenMode mode = OpenMode::OpenExisting);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    const QString& path() const { return m_path; }

    // Runs one statement; returns the number of rows it changed. A text with a decimal
    // comma bound straight into a numeric column (INSERT ... VALUES, INSERT ... SELECT,
    // UPDATE ... SET) is converted to a number first; text that is no number there is a
    // type mismatch (13).
    int execute(const QString& sql, const Params& params = {});
    // Runs several statements separated by ";"; no parameters.
    void executeScript(const QString& sql);
    // Reads the whole result of one SELECT.
    RowSet query(const QString& sql, const Params& params = {});
    std::optional<Row> queryFirst(const QString& sql, const Params& params = {});
    // Hands each row of one SELECT to visit as it is read, keeping none: for lists of many
    // thousands of rows, which a whole result in memory would only slow down.
    void forEachRow(const QString& sql, const Params& params,
                    const std::function<void(const Row&)>& visit);
    // The same for a result of numbers only, handed over as they are stored.
    void forEachNumberRow(const QString& sql, const Params& params,
                          const std::function<void(const NumberRow&)>& visit);
    // The first column of the first row, or Null when there is no row.
    Value scalar(const QString& sql, const Params& params = {});

    // Adds one row and answers its new key.
    std::int64_t insert(const QString& table, const Fields& fields);
    // Adds rows of the same fields in their order, many to a statement: a document of
    // thousands of lines is otherwise slowed down more by the statements than by the rows.
    // Each row holds one value per field; the rows are written all or none.
    void insertRows(const QString& table, const QStringList& fields,
                    const std::vector<Params>& rows);
    // Changes the row whose keyField equals key; answers the number of rows changed.
    int update(const QString& table, const QString& keyField, const Value& key,
               const Fields& fields);

    std::int64_t lastInsertId() const;
    bool inTransaction() const;

    // Tells whether anything was written through this connection between two readings: equal
    // stamps mean no row was added, changed or removed in between (the file is held
    // exclusively, so nobody else writes it). A stamp of another connection never equals.
    struct DataStamp {
        std::uint64_t connection = 0;
        std::int64_t changes = -1;
        bool operator==(const DataStamp&) const = default;
    };
    DataStamp dataStamp() const;

    // Column names of a table with whether each has numeric affinity; read once and kept
    // until the schema changes.
    const std::vector<std::pair<QString, bool>>& numericColumns(const QString& table);

    // The last failure this connection threw, for callers that pass failures over and must
    // still report them; empty until one happened.
    const std::optional<Error>& lastError() const { return m_lastError; }

    // Prepared statements are kept by their text and used again; the count is for tests.
    int cachedStatementCount() const { return static_cast<int>(m_statements.size()); }

private:
    class Statement;
    class StatementUse;
    Database(sqlite3* handle, QString path);
    [[noreturn]] void fail(int rc);
    [[noreturn]] void fail(const Error& e);
    std::shared_ptr<Statement> prepare(const QString& sql);
    Params coerceWrites(const Statement& st, const Params& params);
    Value coerceForColumn(const QString& table, const QString& field, const Value& v);
    void forgetSchema();
    static int authorize(void* self, int action, const char*, const char*, const char*,
                         const char*);

    sqlite3* m_handle;
    QString m_path;
    std::uint64_t m_serial;
    QHash<QString, std::vector<std::pair<QString, bool>>> m_columnCache;
    QHash<QString, std::shared_ptr<Statement>> m_statements;
    bool m_schemaTouched = false;
    std::optional<Error> m_lastError;
};

} // namespace db
