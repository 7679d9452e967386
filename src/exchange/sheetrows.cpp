#include "sheetrows.h"

#include "fieldvalues.h"

#include "office/workbook.h"
#include "vb/vb.h"

namespace exchange {

namespace {

constexpr int kProgressEvery = 500;

// The last used row and column of the sheet, 0 for an empty one.
std::pair<int, int> lastUsedCell(const office::Sheet& sheet) {
    const auto used = sheet.usedRange();
    if (!used)
        return {0, 0};
    return {used->bottom, used->right};
}

// Looks for the captions row by row; the first row where one is found is the header.
void findHeader(const office::Sheet& sheet, const ImportProfile& profile, int lastRow, int lastCol,
                SheetRows& out) {
    for (const office::Sheet::Row& row : sheet.rows()) {
        if (row.row > lastRow)
            break;
        // Cells are stored by column, so a caption met twice keeps the rightmost.
        for (const office::Sheet::Cell& cell : row.cells) {
            if (cell.col > lastCol)
                break;
            // Looked at in place: a long text is never copied to be compared.
            const QString shown = sheet.text(row.row, cell.col);
            const QStringView text = QStringView(shown).trimmed();
            if (text.isEmpty())
                continue;
            for (std::size_t k = 0; k < profile.columns.size(); ++k) {
                if (text == profile.columns[k].ColumnCaption) {
                    out.positions[k] = cell.col;
                    out.headerRow = row.row;
                }
            }
        }
        if (out.headerRow > 0)
            return;
    }
}

bool holdsSomething(const office::Sheet::Row& row) {
    for (const office::Sheet::Cell& cell : row.cells)
        if (!office::isEmpty(cell.value) || cell.formula)
            return true;
    return false;
}

// A spreadsheet cell holds at most this many characters: a longer text was made by no
// spreadsheet, and is cut where it is read.
constexpr qsizetype kMostCellChars = 32767;

// The most characters a column's cell is read with: a text field's size, the size of the name
// a reference column looks up, else what a cell can hold.
qsizetype mostChars(const ImportColumn& column) {
    if (!column.TargetField.isEmpty() && column.fieldType() == db::JetType::Text &&
        column.TargetFieldSize > 0)
        return column.TargetFieldSize;
    if (column.isReference() && column.LookupFieldSize > 0)
        return column.LookupFieldSize;
    return kMostCellChars;
}

// The texts of one column as read. The text of a cell is the workbook's own string, shared by
// every cell that names it, and is made into the column's text once: a workbook whose rows
// all name one long string costs that string once, not once a row.
class ColumnReader {
public:
    ColumnReader(const ImportColumn& column, int position, int mode)
        : m_column(column), m_position(position), m_mode(mode) {}

    QString text(const office::Sheet& sheet, int row) {
        const QString source = m_position > 0 ? sheet.text(row, m_position) : QString();
        if (!m_made || source.size() != m_source.size() ||
            source.constData() != m_source.constData()) {
            m_source = source;
            m_text = made(source);
            m_made = true;
        }
        return m_text;
    }

private:
    QString made(QString text) const {
        if (text.size() > mostChars(m_column))
            text.truncate(mostChars(m_column));
        // A value that is no finite number stays as the sheet shows it, so that the check
        // refuses its row instead of reading it as 0.
        if (m_mode == StockImportMode && m_column.NumericFlag && !NotFiniteNumber(text))
            text = RoundedNumberText(text);
        return text;
    }

    const ImportColumn& m_column;
    int m_position;
    int m_mode;
    QString m_source; // kept, so that its characters stay where they are compared
    QString m_text;
    bool m_made = false;
};

} // namespace

office::Sheet* ImportSheet(office::Workbook& book, int mode) {
    if (mode != StockImportMode)
        return &book.activeSheet();
    // Not findSheet, which ignores letter case: only this very name will do.
    for (int i = 0; i < book.sheetCount(); ++i)
        if (book.sheet(i).name() == StockSheetName())
            return &book.sheet(i);
    return nullptr;
}

QString RoundedNumberText(const QString& text) {
    return vb::NumberToText(vb::Round(DecimalText(text), 2));
}

SheetRows ReadImportRows(const office::Sheet& sheet, const ImportProfile& profile,
                         const ReadProgress& progress) {
    SheetRows out;
    out.positions.assign(profile.columns.size(), 0);
    const auto [lastRow, lastCol] = lastUsedCell(sheet);
    findHeader(sheet, profile, lastRow, lastCol, out);

    // Only the rows that hold something become list rows: a sheet whose one row stands far
    // down costs no more than one written at the top, and the check would reject an empty
    // row anyway, every profile having a required column.
    std::vector<int> filled;
    for (const office::Sheet::Row& row : sheet.rows())
        if (row.row > out.headerRow && row.row <= lastRow && holdsSomething(row))
            filled.push_back(row.row);
    const int total = static_cast<int>(filled.size());
    out.rows.reserve(filled.size());
    std::vector<ColumnReader> columns;
    for (std::size_t k = 0; k < profile.columns.size(); ++k)
        columns.emplace_back(profile.columns[k], out.positions[k], profile.mode);
    for (const int r : filled) {
        QStringList cells;
        cells.reserve(static_cast<qsizetype>(profile.columns.size()));
        for (ColumnReader& column : columns)
            cells << column.text(sheet, r);
        out.rows.push_back(std::move(cells));
        const int done = static_cast<int>(out.rows.size());
        if (progress && (done % kProgressEvery == 0 || done == total))
            progress(done, total);
    }
    return out;
}

void FillEmptyGroups(std::vector<QStringList>& rows, const ImportProfile& profile,
                     const QString& chosenGroup) {
    if (profile.mode != NormsImportMode || chosenGroup.isEmpty())
        return;
    qsizetype group = -1;
    for (std::size_t k = 0; k < profile.columns.size(); ++k)
        if (profile.columns[k].TargetField.compare(QLatin1String("gname"), Qt::CaseInsensitive) ==
            0)
            group = static_cast<qsizetype>(k);
    if (group < 0)
        return;
    for (QStringList& cells : rows)
        if (cells.value(group).trimmed().isEmpty())
            cells[group] = chosenGroup;
}

} // namespace exchange
