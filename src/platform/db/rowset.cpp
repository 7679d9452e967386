#include "rowset.h"

#include "dberror.h"

namespace db {

Columns::Columns(QStringList names) : m_names(std::move(names)) {
    m_folded.reserve(m_names.size());
    for (const QString& n : m_names)
        m_folded << n.toCaseFolded();
}

int Columns::indexOf(const QString& name) const {
    return static_cast<int>(m_folded.indexOf(name.toCaseFolded()));
}

Row::Row(std::shared_ptr<const Columns> columns, std::vector<Value> values)
    : m_columns(std::move(columns)), m_values(std::move(values)) {}

const Value& Row::value(const QString& name) const {
    const int i = m_columns->indexOf(name);
    if (i < 0)
        throw Error(errors::NoSuchField, QStringLiteral("Поле %1 не найдено").arg(name));
    return m_values.at(static_cast<size_t>(i));
}

} // namespace db
