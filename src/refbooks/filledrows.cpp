/*
 * Collects list rows off-screen and then hands them to a core::ListModel. Row metadata (key, kind,
 * per-cell looks) lives in m_rows, and the cell texts live in one flat vector with m_columns
 * entries per row. add grows both vectors together, so the row i owns cells i*m_columns through
 * i*m_columns+m_columns-1. The number of columns is fixed at construction. moveTo gives both
 * vectors away and leaves the object empty.
 */
#include "filledrows.h"

#include "core/listviewhelpers.h"
#include "vb/vb.h"

namespace refbooks {

QColor MarkRed() {
    return QColor(255, 0, 0);
}

QColor HeadingColour() {
    return QColor(0, 84, 147);
}

QColor ShadowColour() {
    return QColor(105, 105, 105);
}

QString OneLine(QString text) {
    if (text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n'))) {
        // The "\r\n" pair is replaced first so that it becomes one blank, not two.
        text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
        text.replace(QLatin1Char('\r'), QLatin1Char(' '));
        text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    }
    return text;
}

QString CellText(const db::Value& value) {
    return OneLine(core::ListCellText(value));
}

QString NumberText(double value) {
    return vb::NumberToText(value);
}

int FilledRows::add(const QString& key) {
    core::ListRow row;
    row.key = key;
    m_rows.push_back(std::move(row));
    // The new row's cells start as empty strings, one for each column.
    m_cells.resize(m_cells.size() + static_cast<std::size_t>(m_columns));
    return size() - 1;
}

QString& FilledRows::cell(int row, int column) {
    // The flat index is row*columns+column: with 5 columns, row 2 column 3 is entry 13. at()
    // throws when the index goes past the end.
    return m_cells.at(static_cast<std::size_t>(row) * static_cast<std::size_t>(m_columns) +
                      static_cast<std::size_t>(column));
}

const QString& FilledRows::cell(int row, int column) const {
    return m_cells.at(static_cast<std::size_t>(row) * static_cast<std::size_t>(m_columns) +
                      static_cast<std::size_t>(column));
}

void FilledRows::setKey(int row, const QString& key) {
    m_rows.at(static_cast<std::size_t>(row)).key = key;
}

const QString& FilledRows::key(int row) const {
    return m_rows.at(static_cast<std::size_t>(row)).key;
}

core::CellLook& FilledRows::lookAt(int row, int column) {
    // Looks are allocated only when a row is first styled, and then for every column at once.
    auto& looks = m_rows.at(static_cast<std::size_t>(row)).looks;
    if (looks.size() < static_cast<std::size_t>(m_columns))
        looks.resize(static_cast<std::size_t>(m_columns));
    return looks.at(static_cast<std::size_t>(column));
}

void FilledRows::setLook(int row, int column, const QColor& colour, bool bold) {
    core::CellLook& l = lookAt(row, column);
    l.colour = colour;
    l.bold = bold;
}

void FilledRows::setColour(int row, int column, const QColor& colour) {
    lookAt(row, column).colour = colour;
}

void FilledRows::setBold(int row, int column, bool bold) {
    lookAt(row, column).bold = bold;
}

const core::CellLook* FilledRows::look(int row, int column) const {
    const auto& looks = m_rows.at(static_cast<std::size_t>(row)).looks;
    // A row that was never styled has no looks, so the answer is nullptr, not a default look.
    return static_cast<std::size_t>(column) < looks.size()
               ? &looks[static_cast<std::size_t>(column)]
               : nullptr;
}

void FilledRows::setKind(int row, int kind) {
    m_rows.at(static_cast<std::size_t>(row)).kind = kind;
}

int FilledRows::kind(int row) const {
    return m_rows.at(static_cast<std::size_t>(row)).kind;
}

// Both vectors are moved out and then cleared, so the object is left with no rows and can be
// filled again with the same column count.
void FilledRows::moveTo(core::ListModel* model) {
    model->setRows(core::ListRows{std::move(m_rows), std::move(m_cells)});
    m_rows.clear();
    m_cells.clear();
}

} // namespace refbooks
