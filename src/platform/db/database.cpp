#include "database.h"

#include "jettypes.h"
#include "sqlfunctions.h"
#include "vb/vb.h"

#include <QFileInfo>

#include <sqlite3.h>

namespace db {

namespace {

QString engineMessage(sqlite3* h) {
    return h ? QString::fromUtf8(sqlite3_errmsg(h)) : QStringLiteral("Нет открытой базы данных");
}

// Translates an engine failure into the number and text the program reports.
Error makeError(sqlite3* h, int rc) {
    const QString msg = engineMessage(h);
    if ((rc & 0xff) == SQLITE_CONSTRAINT && msg.contains(QLatin1String("size_"))) {
        QString field = msg.section(QStringLiteral("size_"), 1);
        return Error(
            errors::FieldTooLong,
            QStringLiteral("Поле '%1' слишком мало для принимаемого объема данных.").arg(field));
    }
    if ((rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED)
        return Error(errors::ExclusiveDenied, QStringLiteral("Файл уже используется: ") + msg);
    return Error(rc, msg);
}

} // namespace

class Database::Statement {
public:
    Statement(sqlite3* h, const QString& sql) : m_h(h) {
        const QByteArray utf8 = quoteKeywordFunctions(sql).toUtf8();
        const char* tail = nullptr;
        const int rc =
            sqlite3_prepare_v2(h, utf8.constData(), static_cast<int>(utf8.size()), &m_stmt, &tail);
        if (rc != SQLITE_OK)
            throw makeError(h, rc);
        if (!m_stmt)
            throw Error(SQLITE_MISUSE, QStringLiteral("Пустой текст запроса"));
        if (tail && QByteArray(tail).trimmed().replace(';', "").trimmed().size() > 0) {
            sqlite3_finalize(m_stmt);
            m_stmt = nullptr;
            throw Error(SQLITE_MISUSE, QStringLiteral("Запрос содержит несколько инструкций"));
        }
    }
    ~Statement() { sqlite3_finalize(m_stmt); }

    void bind(const Params& params) {
        const int expected = sqlite3_bind_parameter_count(m_stmt);
        if (expected != static_cast<int>(params.size()))
            throw Error(SQLITE_RANGE, QStringLiteral("Ожидалось параметров: %1, передано: %2")
                                          .arg(expected)
                                          .arg(params.size()));
        for (int i = 0; i < expected; ++i)
            bindOne(i + 1, params[static_cast<size_t>(i)]);
    }

    // Steps once; answers true while a row is available.
    bool step() {
        const int rc = sqlite3_step(m_stmt);
        if (rc == SQLITE_ROW)
            return true;
        if (rc == SQLITE_DONE)
            return false;
        throw makeError(m_h, rc);
    }

    std::shared_ptr<const Columns> columns() const {
        QStringList names;
        const int n = sqlite3_column_count(m_stmt);
        for (int i = 0; i < n; ++i)
            names << QString::fromUtf8(sqlite3_column_name(m_stmt, i));
        return std::make_shared<Columns>(names);
    }

    std::vector<Value> rowValues() const {
        const int n = sqlite3_column_count(m_stmt);
        std::vector<Value> values;
        values.reserve(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) {
            switch (sqlite3_column_type(m_stmt, i)) {
            case SQLITE_INTEGER:
                values.emplace_back(static_cast<long long>(sqlite3_column_int64(m_stmt, i)));
                break;
            case SQLITE_FLOAT:
                values.emplace_back(sqlite3_column_double(m_stmt, i));
                break;
            case SQLITE_TEXT: {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, i));
                values.emplace_back(QString::fromUtf8(text, sqlite3_column_bytes(m_stmt, i)));
                break;
            }
            case SQLITE_BLOB: {
                const auto* blob = static_cast<const char*>(sqlite3_column_blob(m_stmt, i));
                values.emplace_back(QByteArray(blob, sqlite3_column_bytes(m_stmt, i)));
                break;
            }
            default:
                values.emplace_back();
            }
        }
        return values;
    }

private:
    void bindOne(int index, const Value& v) {
        int rc = SQLITE_OK;
        switch (v.type()) {
        case Value::Type::Null:
            rc = sqlite3_bind_null(m_stmt, index);
            break;
        case Value::Type::Integer:
            rc = sqlite3_bind_int64(m_stmt, index, v.toInt64());
            break;
        case Value::Type::Real:
            rc = sqlite3_bind_double(m_stmt, index, v.toDouble());
            break;
        case Value::Type::Text: {
            const QByteArray utf8 = v.toString().toUtf8();
            rc = sqlite3_bind_text(m_stmt, index, utf8.constData(), static_cast<int>(utf8.size()),
                                   SQLITE_TRANSIENT);
            break;
        }
        case Value::Type::Blob: {
            const QByteArray blob = v.toBlob();
            rc = sqlite3_bind_blob(m_stmt, index, blob.constData(), static_cast<int>(blob.size()),
                                   SQLITE_TRANSIENT);
            break;
        }
        }
        if (rc != SQLITE_OK)
            throw makeError(m_h, rc);
    }

    sqlite3* m_h;
    sqlite3_stmt* m_stmt = nullptr;
};

std::unique_ptr<Database> Database::open(const QString& path, OpenMode mode) {
    const bool exists = QFileInfo::exists(path);
    if (mode == OpenMode::OpenExisting && !exists)
        throw Error(SQLITE_CANTOPEN, QStringLiteral("Файл не найден: ") + path);
    if (mode == OpenMode::CreateNew && exists)
        throw Error(SQLITE_CANTOPEN, QStringLiteral("База данных уже существует: ") + path);

    sqlite3* h = nullptr;
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX;
    if (mode == OpenMode::CreateNew)
        flags |= SQLITE_OPEN_CREATE;
    const QByteArray file = path.toUtf8();
    int rc = sqlite3_open_v2(file.constData(), &h, flags, nullptr);
    if (rc != SQLITE_OK) {
        Error e = makeError(h, rc);
        sqlite3_close(h);
        throw e;
    }
    sqlite3_extended_result_codes(h, 1);
    sqlite3_busy_timeout(h, 0);
    std::unique_ptr<Database> db(new Database(h, path));
    registerSqlFunctions(h);
    db->executeScript(QStringLiteral("PRAGMA locking_mode=EXCLUSIVE; PRAGMA synchronous=FULL; "
                                     "PRAGMA foreign_keys=OFF;"));
    // Take the exclusive lock now, so that a file held elsewhere is refused at once and
    // nobody else can open it while we have it.
    db->executeScript(QStringLiteral("BEGIN EXCLUSIVE; COMMIT;"));
    db->scalar(QStringLiteral("SELECT count(*) FROM sqlite_master"));
    return db;
}

Database::Database(sqlite3* handle, QString path) : m_handle(handle), m_path(std::move(path)) {}

Database::~Database() {
    sqlite3_close_v2(m_handle);
}

void Database::fail(int rc) const {
    throw makeError(m_handle, rc);
}

int Database::execute(const QString& sql, const Params& params) {
    Statement st(m_handle, sql);
    st.bind(params);
    while (st.step()) {
    }
    noteSchemaChange(sql);
    return sqlite3_changes(m_handle);
}

void Database::executeScript(const QString& sql) {
    char* err = nullptr;
    const int rc = sqlite3_exec(m_handle, quoteKeywordFunctions(sql).toUtf8().constData(), nullptr,
                                nullptr, &err);
    sqlite3_free(err);
    if (rc != SQLITE_OK)
        fail(rc);
    noteSchemaChange(sql);
}

RowSet Database::query(const QString& sql, const Params& params) {
    Statement st(m_handle, sql);
    st.bind(params);
    auto cols = st.columns();
    std::vector<Row> rows;
    while (st.step())
        rows.emplace_back(cols, st.rowValues());
    return RowSet(cols, std::move(rows));
}

void Database::forEachRow(const QString& sql, const Params& params,
                          const std::function<void(const Row&)>& visit) {
    Statement st(m_handle, sql);
    st.bind(params);
    const auto cols = st.columns();
    while (st.step())
        visit(Row(cols, st.rowValues()));
}

std::optional<Row> Database::queryFirst(const QString& sql, const Params& params) {
    Statement st(m_handle, sql);
    st.bind(params);
    if (!st.step())
        return std::nullopt;
    return Row(st.columns(), st.rowValues());
}

Value Database::scalar(const QString& sql, const Params& params) {
    const auto row = queryFirst(sql, params);
    if (!row || row->count() == 0)
        return {};
    return row->at(0);
}

const std::vector<std::pair<QString, bool>>& Database::numericColumns(const QString& table) {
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
        const bool textLike = t.contains(QLatin1String("CHAR")) ||
                              t.contains(QLatin1String("TEXT")) ||
                              t.contains(QLatin1String("CLOB")) ||
                              t.contains(QLatin1String("BLOB")) || t == QLatin1String("DATETIME");
        cols.emplace_back(r.value(QStringLiteral("name")).toString(), !textLike);
    }
    return *m_columnCache.insert(key, cols);
}

Value Database::coerceForColumn(const QString& table, const QString& field, const Value& v) {
    if (!v.isText())
        return v;
    for (const auto& [name, numeric] : numericColumns(table)) {
        if (!numeric || name.compare(field, Qt::CaseInsensitive) != 0)
            continue;
        const QString text = v.toString().trimmed();
        if (text.isEmpty())
            return {};
        const auto number = vb::CDbl(text);
        if (!number)
            throw Error(13, QStringLiteral("Несоответствие типа данных в поле ") + field);
        return Value(*number);
    }
    return v;
}

std::int64_t Database::insert(const QString& table, const Fields& fields) {
    QStringList names;
    QStringList marks;
    Params params;
    for (const auto& [name, value] : fields) {
        names << quoteIdentifier(name);
        marks << QStringLiteral("?");
        params.push_back(coerceForColumn(table, name, value));
    }
    const QString sql =
        fields.empty() ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(quoteIdentifier(table))
                       : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                             .arg(quoteIdentifier(table), names.join(QStringLiteral(", ")),
                                  marks.join(QStringLiteral(", ")));
    execute(sql, params);
    return lastInsertId();
}

int Database::update(const QString& table, const QString& keyField, const Value& key,
                     const Fields& fields) {
    if (fields.empty())
        return 0;
    QStringList sets;
    Params params;
    for (const auto& [name, value] : fields) {
        sets << quoteIdentifier(name) + QStringLiteral(" = ?");
        params.push_back(coerceForColumn(table, name, value));
    }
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
    return sqlite3_get_autocommit(m_handle) == 0;
}

void Database::noteSchemaChange(const QString& sql) {
    const QString head = sql.trimmed().left(6).toUpper();
    if (head.startsWith(QLatin1String("CREATE")) || head.startsWith(QLatin1String("ALTER")) ||
        head.startsWith(QLatin1String("DROP")) ||
        sql.contains(QLatin1String("ALTER TABLE"), Qt::CaseInsensitive))
        m_columnCache.clear();
}

} // namespace db
