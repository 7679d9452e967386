#include "importrun.h"

namespace exchange {

ImportRun::ImportRun(db::Database& database, const ImportParameters& parameters,
                     FillProgress& progress)
    : m_db(database), m_parameters(parameters), m_progress(progress), m_columns(database) {
    m_selection = ComputeEaterTypeSelection(parameters.StayTimeChoice, parameters.ShiftChoice)
                      .value_or(EaterTypeSelection{});
}

std::optional<double> ImportRun::selectedShare(const QString& shname) const {
    for (const EaterTypeShare& s : m_selection)
        if (s.shname == shname)
            return s.share;
    return std::nullopt;
}

std::int64_t ImportRun::firstId(const QString& sql, const db::Params& params) {
    const db::Value v = m_db.scalar(sql, params);
    return v.isNull() ? 0 : v.toInt64();
}

bool ImportRun::exists(const QString& sql, const db::Params& params) {
    return m_db.queryFirst(sql, params).has_value();
}

std::int64_t ImportRun::idByName(const char* table, const char* column, const QString& name) {
    return firstId(QStringLiteral("SELECT id AS id FROM %1 WHERE %2 = ? ORDER BY id")
                       .arg(QString::fromLatin1(table), QString::fromLatin1(column)),
                   {name});
}

std::int64_t ImportRun::menuTypeId(const QString& name, std::optional<double> season) {
    if (season)
        return firstId(QStringLiteral("SELECT id AS id FROM type_menu WHERE tname = ? AND "
                                      "sezon = ? ORDER BY id"),
                       {name, *season});
    return idByName("type_menu", "tname", name);
}

void NewRow::set(const QString& field, const db::Value& value) {
    // A column the table lacks cannot be set: the step is passed over.
    if (!isColumn(field))
        return;
    for (auto& [name, v] : m_fields) {
        if (name.compare(field, Qt::CaseInsensitive) == 0) {
            v = value;
            return;
        }
    }
    m_fields.emplace_back(field, value);
}

bool NewRow::isColumn(const QString& field) {
    const db::ColumnInfo* column = m_run.columns().find(m_table, field);
    return column && !column->primaryKey;
}

bool NewRow::setText(const QString& field, const QString& text) {
    const db::ColumnInfo* column = m_run.columns().find(m_table, field);
    if (!column || column->primaryKey)
        return false;
    const auto value = ConvertText(*column, text);
    if (!value)
        return false;
    set(column->name, *value);
    return true;
}

void NewRow::setNumber(const QString& field, double number) {
    const db::ColumnInfo* column = m_run.columns().find(m_table, field);
    if (!column || column->primaryKey)
        return;
    set(column->name, NumberFor(*column, number));
}

bool NewRow::has(const QString& field) const {
    for (const auto& [name, v] : m_fields)
        if (name.compare(field, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

std::optional<std::int64_t> NewRow::save() {
    try {
        return m_run.db().insert(m_table, m_fields);
    } catch (const db::Error& e) {
        if (IsRowRefusal(e))
            return std::nullopt;
        throw;
    }
}

} // namespace exchange
