#include "sheetimport.h"

#include "fieldvalues.h"

#include "db/schemainfo.h"
#include "db/transaction.h"

#include <QHash>
#include <QSet>

#include <optional>

namespace exchange {

namespace {

bool IsTextType(db::JetType type) {
    return type == db::JetType::Text || type == db::JetType::Memo;
}

bool IsNumberType(db::JetType type) {
    switch (type) {
    case db::JetType::Byte:
    case db::JetType::Integer:
    case db::JetType::Long:
    case db::JetType::Currency:
    case db::JetType::Single:
    case db::JetType::Double:
        return true;
    default:
        return false;
    }
}

// "ДА", "TRUE" in any letter case and "1" are true; any other text is false.
bool ImportTruth(const QString& text) {
    const QString upper = text.toUpper();
    return upper == QStringLiteral("ДА") || text == QLatin1String("1") ||
           upper == QLatin1String("TRUE");
}

// Checks one row against the profile and the database and composes the fields it writes.
class RowComposer {
public:
    RowComposer(db::Database& database, const ImportProfile& profile)
        : m_db(database), m_profile(profile), m_last(profile.columns.size()) {}

    // The fields of the row; false when the row is rejected (its fields are still composed).
    // A number column holding what is no finite number refuses the row, and refusal then
    // says why; every other rejection leaves it empty.
    bool compose(const QStringList& cells, db::Fields& fields, QString* refusal = nullptr) {
        fields.clear();
        if (refusal)
            refusal->clear();
        bool accepted = true;
        for (std::size_t k = 0; k < m_profile.columns.size(); ++k) {
            const ImportColumn& column = m_profile.columns[k];
            const Outcome& cell = outcome(k, cells.value(static_cast<qsizetype>(k)));
            if (cell.rejects)
                accepted = false;
            if (cell.value)
                set(column, *cell.value, fields);
            if (refusal && refusal->isEmpty())
                *refusal = cell.refusal;
            // The value must be new to the table: asked for each row, as rows are written.
            if (accepted && cell.unique && existsInTable(column, cell.text))
                accepted = false;
        }
        return accepted;
    }

private:
    // What one cell makes of its column, the table's uniqueness left aside.
    struct Outcome {
        QString cell; // as it came, kept so that its characters stay where they are compared
        QString text; // trimmed
        bool rejects = false;
        std::optional<db::Value> value;
        QString refusal;
        bool unique = false; // whether the table must not hold the text yet
        bool made = false;
    };

    // The outcome of the column's cell. Every row that names one text of the workbook shares
    // its characters, and the text is looked up, converted and checked once: the outcome of
    // the last cell of the column stands for a cell that shares its characters.
    const Outcome& outcome(std::size_t k, const QString& cell) {
        Outcome& last = m_last[k];
        if (last.made && cell.size() == last.cell.size() &&
            cell.constData() == last.cell.constData())
            return last;
        last = outcomeOf(m_profile.columns[k], cell);
        last.made = true;
        return last;
    }

    Outcome outcomeOf(const ImportColumn& column, const QString& cell) {
        Outcome o;
        o.cell = cell;
        o.text = cell.trimmed();
        const QString& text = o.text;
        if (text.isEmpty()) {
            o.rejects = column.Level != CheckLevel::Optional;
            return o;
        }
        if (column.isReference()) {
            const std::int64_t id = lookup(column, text);
            // The norms keep a product or type that is not found as 0.
            o.rejects = id == 0 && m_profile.mode != NormsImportMode;
            o.value = db::Value(static_cast<long long>(id));
            return o;
        }
        if (column.TargetField.isEmpty() || column.TargetFieldType == 0)
            return o;
        if (IsNumberType(column.fieldType()) && NotFiniteNumber(text)) {
            o.rejects = true;
            o.refusal = QStringLiteral("в столбце «%1» значение, которое не является числом")
                            .arg(column.ColumnCaption);
            return o;
        }
        if (column.fieldType() == db::JetType::Boolean) {
            o.value = db::Value::fromBool(ImportTruth(text));
        } else {
            db::ColumnInfo info;
            info.type = column.fieldType();
            info.size = column.TargetFieldSize;
            // A text that does not convert leaves the field unset.
            o.value = ConvertText(info, text);
        }
        o.unique = column.Level == CheckLevel::RequiredUnique;
        return o;
    }

private:
    static void set(const ImportColumn& column, const db::Value& value, db::Fields& fields) {
        if (column.TargetField.isEmpty() || column.TargetFieldType == 0)
            return;
        fields.emplace_back(column.TargetField, value);
    }

    // The key of the first row of the lookup table whose name field equals the text, by the
    // database's comparison (letter case does not count); 0 when there is none.
    std::int64_t lookup(const ImportColumn& column, const QString& text) {
        const QString key =
            column.LookupTable + QChar(0x1f) + column.LookupField + QChar(0x1f) + text;
        const auto known = m_lookups.constFind(key);
        if (known != m_lookups.constEnd())
            return *known;
        const db::Value v =
            m_db.scalar(QStringLiteral("SELECT id AS id FROM %1 WHERE %2 = ? ORDER BY id LIMIT 1")
                            .arg(column.LookupTable, column.LookupField),
                        {text});
        const std::int64_t id = v.isNull() ? 0 : v.toInt64();
        m_lookups.insert(key, id);
        return id;
    }

    // Whether the table holds the value already: a text exactly, letter case included.
    bool existsInTable(const ImportColumn& column, const QString& text) {
        const QString table = m_profile.table;
        if (IsTextType(column.fieldType())) {
            // The first condition finds the rows through the name's index, the second keeps
            // those spelled exactly so.
            return m_db
                .queryFirst(QStringLiteral("SELECT 1 AS found FROM %1 WHERE %2 = ? AND "
                                           "%2 = ? COLLATE BINARY LIMIT 1")
                                .arg(table, column.TargetField),
                            {text, text})
                .has_value();
        }
        db::ColumnInfo info;
        info.type = column.fieldType();
        const auto value = ConvertText(info, text);
        if (!value)
            return false;
        return m_db
            .queryFirst(QStringLiteral("SELECT 1 AS found FROM %1 WHERE %2 = ? LIMIT 1")
                            .arg(table, column.TargetField),
                        {*value})
            .has_value();
    }

    db::Database& m_db;
    const ImportProfile& m_profile;
    QHash<QString, std::int64_t> m_lookups;
    std::vector<Outcome> m_last;
};

// Marks every kept row that repeats an earlier kept row in a unique column; answers how
// many it marked. Values are compared as they would be stored: without the blanks around.
int MarkListDuplicates(const ImportProfile& profile, std::vector<ImportRow>& rows) {
    std::vector<std::size_t> unique;
    for (std::size_t k = 0; k < profile.columns.size(); ++k)
        if (profile.columns[k].Level == CheckLevel::RequiredUnique)
            unique.push_back(k);
    if (unique.empty())
        return 0;
    std::vector<QSet<QString>> seen(unique.size());
    int marked = 0;
    for (ImportRow& row : rows) {
        if (row.remove)
            continue;
        bool repeats = false;
        for (std::size_t u = 0; u < unique.size() && !repeats; ++u)
            repeats =
                seen[u].contains(row.cells.value(static_cast<qsizetype>(unique[u])).trimmed());
        if (repeats) {
            row.remove = true;
            ++marked;
            continue;
        }
        for (std::size_t u = 0; u < unique.size(); ++u)
            seen[u].insert(row.cells.value(static_cast<qsizetype>(unique[u])).trimmed());
    }
    return marked;
}

void AddStockFields(const ImportProfile& profile, std::int64_t storeId, db::Fields& fields) {
    if (profile.mode != StockImportMode)
        return;
    fields.emplace_back(QStringLiteral("status"), db::Value::fromBool(true));
    fields.emplace_back(QStringLiteral("IDSS"), db::Value(static_cast<long long>(storeId)));
}

} // namespace

int CheckImportRows(db::Database& database, const ImportProfile& profile,
                    std::vector<ImportRow>& rows) {
    RowComposer composer(database, profile);
    db::Fields fields;
    int accepted = 0;
    for (ImportRow& row : rows) {
        row.remove = !composer.compose(row.cells, fields);
        if (!row.remove)
            ++accepted;
    }
    return accepted - MarkListDuplicates(profile, rows);
}

std::vector<std::size_t> RowsToImport(const std::vector<ImportRow>& rows) {
    std::vector<std::size_t> selected;
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (rows[i].selected)
            selected.push_back(i);
    // One selected row counts as no selection.
    if (selected.size() >= 2)
        return selected;
    std::vector<std::size_t> all(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i)
        all[i] = i;
    return all;
}

SheetImportOutcome ImportSheetRows(db::Database& database, const ImportProfile& profile,
                                   std::int64_t storeId, const std::vector<ImportRow>& rows) {
    SheetImportOutcome outcome;
    RowComposer composer(database, profile);
    db::Fields fields;
    db::Transaction whole(database);
    QString refusal;
    auto refuse = [&outcome](const QString& reason) {
        ++outcome.refused;
        if (!outcome.reasons.contains(reason))
            outcome.reasons << reason;
    };
    for (const std::size_t i : RowsToImport(rows)) {
        if (!composer.compose(rows[i].cells, fields, &refusal)) {
            if (!refusal.isEmpty())
                refuse(refusal);
            continue;
        }
        AddStockFields(profile, storeId, fields);
        try {
            db::Transaction one(database);
            database.insert(profile.table, fields);
            one.commit();
            ++outcome.added;
        } catch (const db::Error& e) {
            if (!IsRowRefusal(e))
                throw;
            refuse(e.description());
        }
    }
    whole.commit();
    if (outcome.added > 0 && !database.inTransaction())
        db::RefreshStatistics(database);
    return outcome;
}

} // namespace exchange
