#pragma once

#include "core/listmodel.h"
#include "db/value.h"

#include <QColor>
#include <QString>

#include <vector>

// Rows made for a list without a window, handed to the list model in one piece.
namespace refbooks {

// What the open command opens for a line of a dish's composition or recipe.
enum OpenTarget { OpenDish = 0, OpenNothing = 1, OpenProduct = 2 };

// The colours the lists use beside their own: the row whose lines are shown and the titles
// of a dish's outputs (red), headings and totals (the colour of an active window's title),
// variants and comments (the colour of shadows).
QColor MarkRed();
QColor HeadingColour();
QColor ShadowColour();

// A value as a list cell shows it: numbers with the decimal comma, dates as dd.MM.yyyy,
// line breaks as one blank.
QString CellText(const db::Value& value);
// A text with each line break made one blank.
QString OneLine(QString text);
// A number as a cell shows it.
QString NumberText(double value);

class FilledRows {
public:
    explicit FilledRows(int columns = 0) : m_columns(columns) {}

    int columns() const { return m_columns; }
    int size() const { return static_cast<int>(m_rows.size()); }
    bool empty() const { return m_rows.empty(); }

    // Adds an empty row; answers its position.
    int add(const QString& key = QString());
    QString& cell(int row, int column);
    const QString& cell(int row, int column) const;
    void setKey(int row, const QString& key);
    const QString& key(int row) const;
    void setLook(int row, int column, const QColor& colour, bool bold);
    void setColour(int row, int column, const QColor& colour);
    void setBold(int row, int column, bool bold);
    const core::CellLook* look(int row, int column) const;
    void setKind(int row, int kind);
    int kind(int row) const;

    // Hands the rows to the model, which keeps its columns.
    void moveTo(core::ListModel* model);

private:
    core::CellLook& lookAt(int row, int column);

    int m_columns;
    std::vector<core::ListRow> m_rows;
    std::vector<QString> m_cells;
};

} // namespace refbooks
