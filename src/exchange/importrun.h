#pragma once

#include "fieldvalues.h"
#include "fillprogress.h"
#include "importparameters.h"

#include "db/database.h"

#include <QHash>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace exchange {

inline db::Value IdValue(std::int64_t id) {
    return db::Value(static_cast<long long>(id));
}

// One recipe of a collection file, by its position among the root's children.
struct RecipeEntry {
    bool Named = false;         // the recipe has a "name"
    bool HasNestedCard = false; // one of its ingredients is another card
    std::int64_t CardId = 0;    // the card made from it, 0 until then
};

// The state of one package import: the database, the answers, the types of eaters they
// select, the progress window, and what the card import shares between recipes.
class ImportRun {
public:
    ImportRun(db::Database& database, const ImportParameters& parameters, FillProgress& progress);

    db::Database& db() { return m_db; }
    const ImportParameters& parameters() const { return m_parameters; }
    FillProgress& progress() { return m_progress; }
    ColumnCatalog& columns() { return m_columns; }

    // The types of eaters the answers select (empty when no rule holds).
    const EaterTypeSelection& selection() const { return m_selection; }
    // The share of the first selected type of that short name, compared exactly.
    std::optional<double> selectedShare(const QString& shname) const;

    std::vector<RecipeEntry> RecipeList;
    bool CardImportAborted = false;
    // The cards made with a confirmed header, by their recipe's own name.
    QHash<QString, std::int64_t> ConfirmedCards;

    // The key of the first row of a query (its first column), 0 when there is none.
    std::int64_t firstId(const QString& sql, const db::Params& params);
    bool exists(const QString& sql, const db::Params& params);
    // The key of the first row whose column equals the name, by the database's comparison
    // (letter case does not count); 0 when none. Table and column come from the program.
    std::int64_t idByName(const char* table, const char* column, const QString& name);
    // The first menu type of the name and, when a season is given, of that season.
    std::int64_t menuTypeId(const QString& name, std::optional<double> season);

private:
    db::Database& m_db;
    ImportParameters m_parameters;
    FillProgress& m_progress;
    ColumnCatalog m_columns;
    EaterTypeSelection m_selection;
};

// A row being composed for one table. Fields are set by name; a text is converted to the
// column's type, and a text that does not convert leaves the field as a new row has it.
class NewRow {
public:
    NewRow(ImportRun& run, QString table) : m_run(run), m_table(std::move(table)) {}

    // A field the table lacks is passed over.
    void set(const QString& field, const db::Value& value);
    // Answers false when the table has no such column or the text does not convert.
    bool setText(const QString& field, const QString& text);
    void setNumber(const QString& field, double number);
    bool has(const QString& field) const;
    // Whether the table has the column (the key excluded: keys are the database's).
    bool isColumn(const QString& field);

    // Adds the row and answers its key; nothing when the database refuses this row. Any
    // other failure of the database is thrown.
    std::optional<std::int64_t> save();

private:
    ImportRun& m_run;
    QString m_table;
    db::Fields m_fields;
};

} // namespace exchange
