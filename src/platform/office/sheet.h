#pragma once

#include "office/cellrange.h"
#include "office/cellstyle.h"
#include "office/cellvalue.h"
#include "office/formula.h"
#include "office/pagesetup.h"

#include <QDate>
#include <QDateTime>

#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

namespace office {

class Workbook;

// One worksheet: cells with a value or a formula and a style, merged areas, row heights,
// column widths and page set-up, with the edits the prints make through spreadsheet
// automation. Rows and columns count from 1. Structural edits (insert, delete, shift) move
// values, styles, merges, heights and page breaks and re-point every formula of the sheet.
class Sheet {
public:
    const QString& name() const { return name_; }
    // Throws OfficeError for a name the file format refuses or another sheet already has.
    void setName(const QString& name);

    // --- Cell contents ---------------------------------------------------------------
    void setValue(int row, int col, double number);
    void setValue(int row, int col, const QString& text); // always a text
    void setValue(int row, int col, bool truth);
    void setValue(int row, int col, const CellValue& value);
    // A date (and time) as the spreadsheet stores it: a day number shown with a date format
    // ("dd.mm.yyyy" unless the cell already has a date format).
    void setDate(int row, int col, const QDate& date);
    void setDateTime(int row, int col, const QDateTime& moment);
    // Text as a user types it: a leading apostrophe or the "@" format keeps it text,
    // a number with the decimal comma becomes a number, dd.MM.yyyy a date.
    void setEntry(int row, int col, const QString& typed);
    // "=сумм(R8C7;R8C9)": Russian names, ";" and the decimal comma; R1C1 or A1 references.
    // An empty text clears the cell. Throws OfficeError on a formula it cannot read.
    void setFormulaLocal(int row, int col, const QString& text);
    // "=SUM(G8,I8)": English names, "," and the decimal point.
    void setFormula(int row, int col, const QString& text);
    void clearContents(const CellRange& range); // values and formulas; styles stay

    // The value, computed for a formula; a cell covered by a merge reads empty.
    CellValue value(int row, int col) const;
    // The value as a number (0 when it is none), as VB's Val of the value would mostly give.
    double number(int row, int col) const;
    // The value as the user's program shows it as text: numbers with the decimal comma,
    // dates as dd.MM.yyyy, truth values as Истина/Ложь.
    QString text(int row, int col) const;
    bool hasFormula(int row, int col) const;
    // The English A1 formula without "=" ("SUM(G8,I8)"), empty when the cell has none.
    QString formula(int row, int col) const;
    // Rows and columns that hold a value or a formula; nullopt for an empty sheet.
    std::optional<CellRange> usedRange() const;

    // --- Styles ----------------------------------------------------------------------
    const CellStyle& style(int row, int col) const;
    void setStyle(const CellRange& range, const CellStyle& style);
    // Changes one aspect of every cell's style in the range and keeps the rest.
    void formatRange(const CellRange& range, const std::function<void(CellStyle&)>& change);
    void setFontSize(const CellRange& range, double size);
    void setFontName(const CellRange& range, const QString& name);
    void setBold(const CellRange& range, bool bold);
    void setItalic(const CellRange& range, bool italic);
    void setUnderline(const CellRange& range, bool underline);
    void setHAlign(const CellRange& range, HAlign align);
    void setVAlign(const CellRange& range, VAlign align);
    void setRotation(const CellRange& range, int degrees); // 90 is upward
    void setWrap(const CellRange& range, bool wrap);
    void setNumberFormat(const CellRange& range, const QString& format); // "@", "#0.000"

    // The frame of a printed table: medium outline, thin lines between the cells (unless
    // outlineOnly, which leaves inner lines as they are), no diagonals.
    void setTableBorders(const CellRange& range, bool outlineOnly = false);
    enum class Edge { Left, Top, Bottom, Right, InsideVertical, InsideHorizontal };
    // One edge of the range (a signature line is the bottom edge, thin); diagonals go.
    void setEdge(const CellRange& range, Edge edge, BorderLine line);

    // --- Merges ----------------------------------------------------------------------
    // Merges the range; older merges that it touches are undone first. Values of the
    // covered cells are dropped, as the spreadsheet does; a single cell is no merge.
    void merge(const CellRange& range);
    void unmerge(const CellRange& range);
    std::optional<CellRange> mergeAt(int row, int col) const;
    // Inside a merge but not its top-left cell.
    bool isCovered(int row, int col) const;
    const std::vector<CellRange>& merges() const { return merges_; }

    // --- Rows and columns ------------------------------------------------------------
    double rowHeight(int row) const; // points
    void setRowHeight(int row, double points);
    bool hasCustomHeight(int row) const;
    void setRowHidden(int row, bool hidden);
    bool isRowHidden(int row) const;
    double defaultRowHeight() const { return defaultRowHeight_; }
    void setDefaultRowHeight(double points) { defaultRowHeight_ = points; }
    double columnWidth(int col) const; // characters of the default font
    void setColumnWidth(int col, double width);
    void setColumnHidden(int col, bool hidden);
    bool isColumnHidden(int col) const;
    double defaultColumnWidth() const { return defaultColumnWidth_; }
    void setDefaultColumnWidth(double width) { defaultColumnWidth_ = width; }
    // Widths that fit the shown texts of the columns (merged areas over several columns
    // do not count), as AutoFit does.
    void autoFitColumns(int firstCol, int lastCol);

    // --- Structural edits --------------------------------------------------------------
    void insertRows(int at, int count = 1);
    void deleteRows(int at, int count = 1);
    void insertColumns(int at, int count = 1);
    void deleteColumns(int at, int count = 1);
    // Range.Insert shifting right: the cells of the range's rows from its left column on
    // move right by the range's width.
    void insertCellsShiftRight(const CellRange& range);
    // Copy and paste everything: values, formulas (relative references follow), styles,
    // merges inside the range, and the heights when whole rows are copied.
    void copyRange(const CellRange& source, Sheet& target, int targetRow, int targetCol) const;
    void copyRows(int firstRow, int lastRow, Sheet& target, int targetRow) const;

    // --- Printing ----------------------------------------------------------------------
    PageSetup& pageSetup() { return page_; }
    const PageSetup& pageSetup() const { return page_; }
    void addPageBreakBefore(int row) { page_.rowBreaks.insert(row); }

    // --- Whole-sheet access for the reader and writer ----------------------------------
    struct Cell {
        CellValue value; // for a formula: its last computed or stored result
        std::optional<Formula> formula;
        std::uint32_t style = 0;
    };
    int rowCount() const { return static_cast<int>(rows_.size()); }
    int columnCount() const { return static_cast<int>(cols_.size()); }
    // Cells of a row from column 1; shorter than the sheet's width when its tail is empty.
    const std::vector<Cell>& rowCells(int row) const;
    Cell& cellAt(int row, int col); // makes the cell when missing
    std::uint32_t columnStyle(int col) const;
    void setColumnStyle(int col, std::uint32_t styleId);
    StylePool& styles() const { return *styles_; }
    // Computes and keeps every formula's value; the writer calls it before saving.
    void recalculate();

private:
    friend class Workbook;
    Sheet(QString name, Workbook* book, std::shared_ptr<StylePool> styles);
    Sheet(const Sheet& other); // for Workbook::copySheet
    Sheet& operator=(const Sheet&) = delete;

    struct Row {
        std::vector<Cell> cells;
        double height = -1;
        bool hidden = false;
    };
    struct Column {
        double width = -1;
        bool hidden = false;
        std::uint32_t style = 0;
    };
    using Memo = std::unordered_map<std::uint64_t, CellValue>;

    Row& rowAt(int row);
    Column& columnAt(int col);
    const Cell* findCell(int row, int col) const;
    void setFormulaImpl(int row, int col, const QString& text, Formula::Syntax syntax);
    CellValue evaluate(int row, int col, Memo& memo, int depth) const;
    void forEachFormula(const std::function<void(Formula&)>& f);
    void mergesChanged() { coverIndex_.reset(); }
    void shiftPageRows(int at, int count, bool insert);

    QString name_;
    Workbook* book_;
    std::shared_ptr<StylePool> styles_;
    std::vector<Row> rows_;
    std::vector<Column> cols_;
    std::vector<CellRange> merges_;
    PageSetup page_;
    double defaultRowHeight_ = 12.75;
    double defaultColumnWidth_ = 8.43;
    // Covered cell -> index of its merge; rebuilt on demand after merges change.
    mutable std::unique_ptr<std::unordered_map<std::uint64_t, int>> coverIndex_;
};

} // namespace office
