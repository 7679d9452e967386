/*
 * Wraps one SQLite connection. open checks the file and its folder, opens the engine, applies the
 * connection settings and takes an exclusive lock before returning. Statements are prepared once
 * and cached by their text. A StatementUse binds a statement's values, steps it and reads its
 * rows, then resets it when its scope ends. The authorizer runs while a statement is being
 * compiled and marks any schema change; the cached statements and column types are then dropped.
 * Statements that write convert text into numbers for numeric columns. Every engine error goes
 * through fail, which records the error and throws it.
 */
#include "database.h"

#include "engineerror.h"
#include "fileaccess.h"
#include "jettypes.h"
#include "ordervalue.h"
#include "sqlfunctions.h"
#include "sqltokens.h"
#include "transaction.h"
#include "vb/vb.h"

#include <QFileInfo>

#include <sqlite3.h>

#include <atomic>

namespace db {

namespace {

// More texts than this are not kept prepared: statements built with changing names would
// otherwise pile up.
constexpr int statementCacheLimit = 200;

// refuse always throws, so the cases in open's switch need no break after it.
[[noreturn]] void refuse(int engineCode, const QString& text) {
    throw Error::fromEngine(engineCode, text);
}

} // namespace

// One prepared statement, kept by its text while its connection lives.
class Database::Statement {
public:
    // A statement is shared between the cache and any running StatementUse. It is finalised when
    // its last owner lets it go, even if the cache dropped it while it was still running.
    ~Statement() { sqlite3_finalize(stmt); }
    sqlite3_stmt* stmt = nullptr;
    bool changesSchema = false;          // creates, alters or drops, or rolls back
    std::optional<WriteTargets> targets; // where bound values go, for statements that write
    // While this is set, prepare does not hand out the statement again, because binding new values
    // would disturb the run in progress.
    bool inUse = false;
};

// A statement while it runs: its values bound, its rows stepped through. Whatever happens,
// the statement is reset and its values cleared afterwards, so that it holds no lock and can
// be used again.
class Database::StatementUse {
public:
    StatementUse(Database& db, std::shared_ptr<Statement> st) : m_db(db), m_st(std::move(st)) {
        m_st->inUse = true;
    }
    // The destructor also runs when bind, step or a visitor throws, so a failed run still releases
    // its locks and its bound values.
    ~StatementUse() {
        sqlite3_reset(m_st->stmt);
        sqlite3_clear_bindings(m_st->stmt);
        m_st->inUse = false;
    }
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;

    void bind(const Params& params) {
        // The counts must match exactly. For example, "WHERE a=? AND b=?" with one value fails
        // with SQLITE_RANGE before anything is bound.
        const int expected = sqlite3_bind_parameter_count(m_st->stmt);
        if (expected != static_cast<int>(params.size()))
            m_db.fail(Error::fromEngine(SQLITE_RANGE,
                                        QStringLiteral("Ожидалось параметров: %1, передано: %2")
                                            .arg(expected)
                                            .arg(params.size())));
        // SQLite numbers its parameters from 1.
        for (int i = 0; i < expected; ++i)
            bindOne(i + 1, params[static_cast<size_t>(i)]);
    }

    sqlite3_stmt* statement() const { return m_st->stmt; }

    // Steps once; answers true while a row is available.
    bool step() {
        // The busy timeout is 0, so a locked file makes this step fail at once rather than wait.
        const int rc = sqlite3_step(m_st->stmt);
        if (rc == SQLITE_ROW)
            return true;
        if (rc == SQLITE_DONE)
            return false;
        m_db.fail(rc);
    }

    std::shared_ptr<const Columns> columns() const {
        QStringList names;
        const int n = sqlite3_column_count(m_st->stmt);
        for (int i = 0; i < n; ++i)
            names << QString::fromUtf8(sqlite3_column_name(m_st->stmt, i));
        return std::make_shared<Columns>(names);
    }

    std::vector<Value> rowValues() const {
        std::vector<Value> values;
        readValues(values);
        return values;
    }

    // The current row's values into a vector that keeps its room from row to row.
    void readValues(std::vector<Value>& values) const {
        sqlite3_stmt* s = m_st->stmt;
        const int n = sqlite3_column_count(s);
        // clear keeps the vector's capacity, so forEachRow reads every row into the same storage.
        values.clear();
        values.reserve(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) {
            // Values are typed by what this row holds, not by the declared column type. The same
            // column may therefore give an integer in one row and text in another.
            switch (sqlite3_column_type(s, i)) {
            case SQLITE_INTEGER:
                values.emplace_back(static_cast<long long>(sqlite3_column_int64(s, i)));
                break;
            case SQLITE_FLOAT:
                values.emplace_back(sqlite3_column_double(s, i));
                break;
            case SQLITE_TEXT: {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, i));
                // The explicit byte length keeps text with embedded NUL bytes whole.
                values.emplace_back(QString::fromUtf8(text, sqlite3_column_bytes(s, i)));
                break;
            }
            case SQLITE_BLOB: {
                const auto* blob = static_cast<const char*>(sqlite3_column_blob(s, i));
                values.emplace_back(QByteArray(blob, sqlite3_column_bytes(s, i)));
                break;
            }
            default:
                // SQLITE_NULL becomes the default Value.
                values.emplace_back();
            }
        }
    }

private:
    void bindOne(int index, const Value& v) {
        sqlite3_stmt* s = m_st->stmt;
        int rc = SQLITE_OK;
        switch (v.type()) {
        case Value::Type::Null:
            rc = sqlite3_bind_null(s, index);
            break;
        case Value::Type::Integer:
            rc = sqlite3_bind_int64(s, index, v.toInt64());
            break;
        case Value::Type::Real:
            rc = sqlite3_bind_double(s, index, v.toDouble());
            break;
        case Value::Type::Text: {
            const QByteArray utf8 = v.toString().toUtf8();
            // SQLITE_TRANSIENT makes SQLite copy the bytes, because utf8 is destroyed when this
            // case ends.
            rc = sqlite3_bind_text(s, index, utf8.constData(), static_cast<int>(utf8.size()),
                                   SQLITE_TRANSIENT);
            break;
        }
        case Value::Type::Blob: {
            const QByteArray blob = v.toBlob();
            rc = sqlite3_bind_blob(s, index, blob.constData(), static_cast<int>(blob.size()),
                                   SQLITE_TRANSIENT);
            break;
        }
        }
        if (rc != SQLITE_OK)
            m_db.fail(rc);
    }

    Database& m_db;
    std::shared_ptr<Statement> m_st;
};

std::unique_ptr<Database> Database::open(const QString& path, OpenMode mode) {
    const QString folder = folderOf(path);
    switch (fileAccess(path)) {
    case FileAccess::FolderMissing:
        refuse(SQLITE_CANTOPEN, QStringLiteral("Папка ") + folder + QStringLiteral(" не найдена."));
    case FileAccess::FolderReadOnly:
        refuse(SQLITE_READONLY,
               QStringLiteral("Папка ") + folder + QStringLiteral(" доступна только для чтения."));
    case FileAccess::FileReadOnly:
        refuse(SQLITE_READONLY,
               QStringLiteral("Файл ") + path + QStringLiteral(" доступен только для чтения."));
    case FileAccess::CompanionNotRegular:
        refuse(SQLITE_CANTOPEN, QStringLiteral("Файл ") + irregularCompanion(path) +
                                    QStringLiteral(" не является обычным файлом."));
    case FileAccess::Missing:
        // Only CreateNew adds SQLITE_OPEN_CREATE. Under any other mode, a missing file that got
        // past this switch makes the engine open fail.
        if (mode == OpenMode::OpenExisting)
            refuse(SQLITE_CANTOPEN, QStringLiteral("Файл не найден: ") + path);
        break;
    case FileAccess::Writable:
        if (mode == OpenMode::CreateNew)
            refuse(SQLITE_CANTOPEN, QStringLiteral("База данных уже существует: ") + path);
        break;
    }

    sqlite3* h = nullptr;
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX;
    if (mode == OpenMode::CreateNew)
        flags |= SQLITE_OPEN_CREATE;
    const QByteArray file = path.toUtf8();
    const int rc = sqlite3_open_v2(file.constData(), &h, flags, nullptr);
    // The engine may return a handle even when it fails, so the error is read from that handle
    // before it is closed.
    if (rc != SQLITE_OK) {
        const Error e = detail::engineError(h, rc);
        sqlite3_close(h);
        throw e;
    }
    // Whatever the engine opened, it must be able to write it.
    if (sqlite3_db_readonly(h, "main") == 1) {
        sqlite3_close(h);
        refuse(SQLITE_READONLY,
               QStringLiteral("Файл ") + path + QStringLiteral(" доступен только для чтения."));
    }
    sqlite3_extended_result_codes(h, 1);
    // With a timeout of 0, a file that someone else holds is refused at once instead of being
    // waited for.
    sqlite3_busy_timeout(h, 0);
    // "..." names a column or a table, never a text: a text literal in double quotes fails
    // at once instead of quietly comparing a column with itself.
    sqlite3_db_config(h, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
    sqlite3_db_config(h, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
    std::unique_ptr<Database> db(new Database(h, path));
    // The authorizer receives this object as its context, so the handle must not outlive it; the
    // destructor closes the handle.
    sqlite3_set_authorizer(h, &Database::authorize, db.get());
    registerSqlFunctions(h);
    // A kitchen's file grows to about a hundred megabytes over the years; the default page cache
    // of two megabytes makes every balance read fetch the same pages again.
    db->executeScript(QStringLiteral("PRAGMA locking_mode=EXCLUSIVE; PRAGMA synchronous=FULL; "
                                     "PRAGMA foreign_keys=OFF; PRAGMA cache_size=-65536;"));
    // Take the exclusive lock now, so that a file held elsewhere is refused at once and
    // nobody else can open it while we have it.
    db->executeScript(QStringLiteral("BEGIN EXCLUSIVE; COMMIT;"));
    // Reading the schema forces the engine to read the file now, so a file that is not a database
    // fails inside open.
    db->scalar(QStringLiteral("SELECT count(*) FROM sqlite_master"));
    return db;
}

namespace {
// Connections are told apart by their number, not their address, which a later one may reuse.
std::atomic<std::uint64_t> connectionSerial{0};
} // namespace

Database::Database(sqlite3* handle, QString path)
    : m_handle(handle), m_path(std::move(path)), m_serial(++connectionSerial) {}

Database::DataStamp Database::dataStamp() const {
    // A stamp changes whenever this connection inserts, updates or deletes rows. A stamp from
    // another connection never equals it, because the serials differ.
    return {m_serial, static_cast<std::int64_t>(sqlite3_total_changes64(m_handle))};
}

Database::~Database() {
    // Statements are finalised first. sqlite3_close_v2 would otherwise only mark the connection to
    // close once its last statement is gone.
    m_statements.clear();
    sqlite3_close_v2(m_handle);
}

void Database::fail(int rc) {
    fail(detail::engineError(m_handle, rc));
}

void Database::fail(const Error& e) {
    // The error is stored before it is thrown, so a caller can read it after catching.
    m_lastError = e;
    throw e;
}

// Notes statements that change what the cached column lists and statements describe. A
// rollback counts: it may undo a change of the schema.
int Database::authorize(void* self, int action, const char* what, const char*, const char*,
                        const char*) {
    bool changes = false;
    switch (action) {
    case SQLITE_CREATE_INDEX:
    case SQLITE_CREATE_TABLE:
    case SQLITE_CREATE_TEMP_INDEX:
    case SQLITE_CREATE_TEMP_TABLE:
    case SQLITE_CREATE_TEMP_TRIGGER:
    case SQLITE_CREATE_TEMP_VIEW:
    case SQLITE_CREATE_TRIGGER:
    case SQLITE_CREATE_VIEW:
    case SQLITE_DROP_INDEX:
    case SQLITE_DROP_TABLE:
    case SQLITE_DROP_TEMP_INDEX:
    case SQLITE_DROP_TEMP_TABLE:
    case SQLITE_DROP_TEMP_TRIGGER:
    case SQLITE_DROP_TEMP_VIEW:
    case SQLITE_DROP_TRIGGER:
    case SQLITE_DROP_VIEW:
    case SQLITE_ALTER_TABLE:
    case SQLITE_ATTACH:
    case SQLITE_DETACH:
    case SQLITE_CREATE_VTABLE:
    case SQLITE_DROP_VTABLE:
        changes = true;
        break;
    case SQLITE_TRANSACTION:
    case SQLITE_SAVEPOINT:
        // For transaction and savepoint actions, what names the operation. Only ROLLBACK counts;
        // BEGIN, COMMIT and RELEASE do not.
        changes = what && qstrcmp(what, "ROLLBACK") == 0;
        break;
    default:
        break;
    }
    if (changes)
        static_cast<Database*>(self)->m_schemaTouched = true;
    // The callback only observes: it never denies an action.
    return SQLITE_OK;
}

std::shared_ptr<Database::Statement> Database::prepare(const QString& sql) {
    const auto found = m_statements.constFind(sql);
    // The cache is keyed by the caller's text, not by the rewritten text that is compiled.
    if (found != m_statements.constEnd() && !(*found)->inUse)
        return *found;

    auto st = std::make_shared<Statement>();
    const QByteArray utf8 = quoteKeywordFunctions(sql).toUtf8();
    const char* tail = nullptr;
    // The flag is cleared just before compiling, because the authorizer sets it during
    // sqlite3_prepare_v3. What it holds afterwards describes this statement alone.
    m_schemaTouched = false;
    const int rc = sqlite3_prepare_v3(m_handle, utf8.constData(), static_cast<int>(utf8.size()),
                                      SQLITE_PREPARE_PERSISTENT, &st->stmt, &tail);
    if (rc != SQLITE_OK)
        fail(rc);
    if (!st->stmt)
        fail(Error::fromEngine(SQLITE_MISUSE, QStringLiteral("Пустой текст запроса")));
    // tail points after the first statement; only whitespace and semicolons may follow it. "SELECT
    // 1;" passes, while "SELECT 1; SELECT 2" fails. If fail throws, the new statement is freed
    // with st.
    if (tail && QByteArray(tail).trimmed().replace(';', "").trimmed().size() > 0)
        fail(Error::fromEngine(SQLITE_MISUSE,
                               QStringLiteral("Запрос содержит несколько инструкций")));
    st->changesSchema = m_schemaTouched;
    // Only statements that can write get targets. execute binds the values of read-only statements
    // just as they were passed.
    if (!sqlite3_stmt_readonly(st->stmt))
        st->targets = findWriteTargets(sql);

    // A statement that changes the schema is not kept: it would be forgotten right after.
    // A text already running (a statement used inside its own run) gets a copy for once.
    if (!st->changesSchema && found == m_statements.constEnd()) {
        // At the limit, every idle entry is dropped, not just the oldest. With 200 idle entries,
        // the cache empties and then holds this statement alone.
        if (m_statements.size() >= statementCacheLimit)
            m_statements.removeIf([](const auto& entry) { return !entry.value()->inUse; });
        m_statements.insert(sql, st);
    }
    return st;
}

void Database::forgetSchema() {
    // Column types and prepared statements may no longer match a changed schema. Statements still
    // running are kept until their runs end.
    m_columnCache.clear();
    m_statements.removeIf([](const auto& entry) { return !entry.value()->inUse; });
}

int Database::execute(const QString& sql, const Params& params) {
    const std::shared_ptr<Statement> st = prepare(sql);
    {
        StatementUse use(*this, st);
        // Values are converted only for statements whose write targets were found.
        use.bind(st->targets ? coerceWrites(*st, params) : params);
        while (use.step()) {
        }
    }
    // The run's scope has already closed, so this statement is idle before the cache is cleared.
    if (st->changesSchema)
        forgetSchema();
    // sqlite3_changes reports the most recent insert, update or delete. After a statement that
    // does not write, it still gives the earlier count.
    return sqlite3_changes(m_handle);
}

void Database::executeScript(const QString& sql) {
    char* err = nullptr;
    m_schemaTouched = false;
    // sqlite3_exec runs every statement of the script in turn, and the authorizer marks schema
    // changes as each one is compiled.
    const int rc = sqlite3_exec(m_handle, quoteKeywordFunctions(sql).toUtf8().constData(), nullptr,
                                nullptr, &err);
    sqlite3_free(err);
    // The cache is cleared before the error is checked, because a script that fails partway may
    // already have changed the schema.
    if (m_schemaTouched)
        forgetSchema();
    if (rc != SQLITE_OK)
        fail(rc);
}

RowSet Database::query(const QString& sql, const Params& params) {
    StatementUse use(*this, prepare(sql));
    // query binds values as given and does not convert them for numeric columns.
    use.bind(params);
    // Every row shares one list of column names.
    auto cols = use.columns();
    std::vector<Row> rows;
    while (use.step())
        rows.emplace_back(cols, use.rowValues());
    return RowSet(cols, std::move(rows));
}

void Database::forEachRow(const QString& sql, const Params& params,
                          const std::function<void(const Row&)>& visit) {
    StatementUse use(*this, prepare(sql));
    use.bind(params);
    // One row object for the whole result: a row costs no allocation of its own.
    Row row(use.columns(), {});
    while (use.step()) {
        use.readValues(row.m_values);
        visit(row);
    }
}

void Database::forEachNumberRow(const QString& sql, const Params& params,
                                const std::function<void(const NumberRow&)>& visit) {
    StatementUse use(*this, prepare(sql));
    use.bind(params);
    // NumberRow reads the statement directly, so its values are valid only until the next step.
    const NumberRow row(use.statement());
    while (use.step())
        visit(row);
}

bool NumberRow::isNull(int column) const {
    return sqlite3_column_type(m_statement, column) == SQLITE_NULL;
}

std::int64_t NumberRow::integer(int column) const {
    return sqlite3_column_int64(m_statement, column);
}

double NumberRow::real(int column) const {
    return sqlite3_column_double(m_statement, column);
}

OrderValue NumberRow::orderValue(int column) const {
    return OrderValue::ofColumn(m_statement, column);
}

std::optional<Row> Database::queryFirst(const QString& sql, const Params& params) {
    StatementUse use(*this, prepare(sql));
    use.bind(params);
    // Only the first row is stepped; the rest are dropped when the use resets the statement.
    if (!use.step())
        return std::nullopt;
    return Row(use.columns(), use.rowValues());
}

Value Database::scalar(const QString& sql, const Params& params) {
    const auto row = queryFirst(sql, params);
    // No row, or a row with no columns, gives a null Value.
    if (!row || row->count() == 0)
        return {};
    return row->at(0);
}

const std::vector<std::pair<QString, bool>>& Database::numericColumns(const QString& table) {
    // The key is case-folded, so "Dish" and "dish" share one cache entry.
    const QString key = table.toCaseFolded();
    auto it = m_columnCache.find(key);
    if (it != m_columnCache.end())
        return *it;
    std::vector<std::pair<QString, bool>> cols;
    const RowSet info = query(QStringLiteral("SELECT name AS name, type AS type FROM "
                                             "pragma_table_info(?)"),
                              {Value(table)});
    for (const Row& r : info) {
        const QString t = r.value(QStringLiteral("type")).toString().toUpper();
        // Declared types such as VARCHAR(50), TEXT, BLOB or DATETIME count as text. INTEGER, REAL
        // and an empty declared type count as numeric.
        const bool textLike = t.contains(QLatin1String("CHAR")) ||
                              t.contains(QLatin1String("TEXT")) ||
                              t.contains(QLatin1String("CLOB")) ||
                              t.contains(QLatin1String("BLOB")) || t == QLatin1String("DATETIME");
        cols.emplace_back(r.value(QStringLiteral("name")).toString(), !textLike);
    }
    return *m_columnCache.insert(key, cols);
}

Params Database::coerceWrites(const Statement& st, const Params& params) {
    Params out = params;
    const std::vector<QString>& columns = st.targets->columns;
    // Values are paired with target columns by position. A value with an empty column name, or
    // beyond the list of columns, passes unchanged.
    for (size_t i = 0; i < out.size() && i < columns.size(); ++i)
        if (!columns[i].isEmpty())
            out[i] = coerceForColumn(st.targets->table, columns[i], out[i]);
    return out;
}

Value Database::coerceForColumn(const QString& table, const QString& field, const Value& v) {
    // Only text is converted; numbers, nulls and blobs pass as they are.
    if (!v.isText())
        return v;
    for (const auto& [name, numeric] : numericColumns(table)) {
        if (!numeric || name.compare(field, Qt::CaseInsensitive) != 0)
            continue;
        const QString text = v.toString().trimmed();
        // Blank text for a numeric column becomes NULL, so "  " is stored as NULL.
        if (text.isEmpty())
            return {};
        // Text that vb::CDbl cannot parse, such as "abc", throws a type-mismatch error that names
        // the field.
        const auto number = vb::CDbl(text);
        if (!number)
            fail(Error(vb::errors::TypeMismatch,
                       QStringLiteral("Несоответствие типа данных в поле ") + field));
        return Value(*number);
    }
    // A column that is not numeric, or not found in the table, keeps the text.
    return v;
}

std::int64_t Database::insert(const QString& table, const Fields& fields) {
    QStringList names;
    QStringList marks;
    Params params;
    for (const auto& [name, value] : fields) {
        names << quoteIdentifier(name);
        marks << QStringLiteral("?");
        params.push_back(value);
    }
    // With no fields, the row takes every column's default.
    const QString sql =
        fields.empty() ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(quoteIdentifier(table))
                       : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                             .arg(quoteIdentifier(table), names.join(QStringLiteral(", ")),
                                  marks.join(QStringLiteral(", ")));
    execute(sql, params);
    return lastInsertId();
}

void Database::insertRows(const QString& table, const QStringList& fields,
                          const std::vector<Params>& rows) {
    // Small enough to stay far below the engine's limit of bound values.
    constexpr std::size_t rowsPerStatement = 64;
    QStringList names;
    for (const QString& field : fields)
        names << quoteIdentifier(field);
    const QString oneRow = QLatin1Char('(') +
                           QStringList(fields.size(), QStringLiteral("?")).join(QLatin1Char(',')) +
                           QLatin1Char(')');
    const auto statement = [&](std::size_t count) {
        return QStringLiteral("INSERT INTO %1 (%2) VALUES %3")
            .arg(quoteIdentifier(table), names.join(QStringLiteral(", ")),
                 QStringList(static_cast<int>(count), oneRow).join(QLatin1Char(',')));
    };
    const QString full = statement(rowsPerStatement);
    const QString single = statement(1);
    // All the rows or none.
    Transaction transaction(*this);
    Params params;
    for (std::size_t at = 0; at < rows.size();) {
        // Rows go 64 at a time while 64 remain, and then one at a time. 130 rows take statements
        // of 64, 64, 1 and 1, so only two statement texts are ever prepared.
        const std::size_t count = rows.size() - at >= rowsPerStatement ? rowsPerStatement : 1;
        params.clear();
        for (std::size_t i = at; i < at + count; ++i) {
            // A row of the wrong length throws before commit, so none of the rows are kept.
            if (rows[i].size() != static_cast<std::size_t>(fields.size()))
                fail(Error::fromEngine(SQLITE_RANGE,
                                       QStringLiteral("Ожидалось значений строки: %1, передано: %2")
                                           .arg(fields.size())
                                           .arg(rows[i].size())));
            params.insert(params.end(), rows[i].begin(), rows[i].end());
        }
        execute(count == 1 ? single : full, params);
        at += count;
    }
    transaction.commit();
}

int Database::update(const QString& table, const QString& keyField, const Value& key,
                     const Fields& fields) {
    // With no fields there is nothing to set, so no statement runs and 0 is returned.
    if (fields.empty())
        return 0;
    QStringList sets;
    Params params;
    for (const auto& [name, value] : fields) {
        sets << quoteIdentifier(name) + QStringLiteral(" = ?");
        params.push_back(value);
    }
    // The key is bound last, to match the final "?" in the WHERE clause.
    params.push_back(key);
    return execute(QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?")
                       .arg(quoteIdentifier(table), sets.join(QStringLiteral(", ")),
                            quoteIdentifier(keyField)),
                   params);
}

std::int64_t Database::lastInsertId() const {
    return sqlite3_last_insert_rowid(m_handle);
}

bool Database::inTransaction() const {
    // Autocommit is off exactly while a transaction is open.
    return sqlite3_get_autocommit(m_handle) == 0;
}

} // namespace db
