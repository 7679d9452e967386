#pragma once

#include "office/cellrange.h"
#include "office/cellstyle.h"
#include "office/cellvalue.h"
#include "office/formula.h"
#include "office/mergeindex.h"
#include "office/pagesetup.h"
#include "office/sheetfeatures.h"

#include <QDate>
#include <QDateTime>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace office {

class Workbook;

// One worksheet: cells with a value or a formula and a style, merged areas, row heights,
// column widths and page set-up, with the edits the prints make through spreadsheet
// automation. Rows and columns count from 1. Structural edits (insert, delete, shift) move
// values, styles, merges, heights, page breaks, notes and links and re-point every formula
// of the workbook that refers to the sheet.
//
// Only cells that hold something are stored, row by row, so a far corner costs no more
// than a near one; formulas are computed when their value is asked for.
class Sheet {
public:
    const QString& name() const { return name_; }
    // Throws OfficeError for a name the file format refuses or another sheet already has.
    // Formulas of the workbook that refer to the sheet follow the new name.
    void setName(const QString& name);
    // The sheet's id within its workbook, as formulas refer to it; never 0.
    int id() const { return id_; }

    // --- Cell contents ---------------------------------------------------------------
    // A number that is not finite is stored as the error #NUM!.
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
    // "=сумм(R8C7;R8C9)": Russian names, ";" and the decimal comma; R1C1 or A1 references,
    // also to other sheets ("'Лист 2'!R1C1"). An empty text clears the cell. Throws
    // OfficeError on a formula it cannot read.
    void setFormulaLocal(int row, int col, const QString& text);
    // "=SUM(G8,I8)": English names, "," and the decimal point.
    void setFormula(int row, int col, const QString& text);
    void clearContents(const CellRange& range); // values and formulas; styles stay

    // The value, computed for a formula; a cell covered by a merge reads empty. A formula
    // this layer cannot compute reads as the value the file stored for it. Throws
    // OfficeError for a cell of a legacy .xls book that holds a formula, whose value that
    // format does not give.
    CellValue value(int row, int col) const;
    // The value as a number: a number as it is, a truth value as -1 or 0, a text that is a
    // number as that number, anything else 0.
    double number(int row, int col) const;
    // The value as the user's program shows it as text: numbers with the decimal comma,
    // dates as dd.MM.yyyy, truth values as Истина/Ложь.
    QString text(int row, int col) const;
    bool hasFormula(int row, int col) const;
    // The English A1 formula without "=" ("SUM(G8,I8)"), empty when the cell has none.
    QString formula(int row, int col) const;
    // Rows and columns that hold a value or a formula; nullopt for an empty sheet.
    std::optional<CellRange> usedRange() const;
    // Throws OfficeError naming the first cell of range (row by row) whose value cannot be
    // read (a formula of a legacy .xls book); an import checks its range before it starts.
    void requireValues(const CellRange& range) const;

    // --- Styles ----------------------------------------------------------------------
    const CellStyle& style(int row, int col) const;
    void setStyle(const CellRange& range, const CellStyle& style);
    // Changes one aspect of every cell's style in the range and keeps the rest.
    void formatRange(const CellRange& range, const std::function<void(CellStyle&)>& change);
    void setFontSize(const CellRange& range, double size);
    void setFontName(const CellRange& range, const QString& name);
    void setBold(const CellRange& range, bool bold);
    void setItalic(const CellRange& range, bool italic);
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
    const std::vector<CellRange>& merges() const { return merges_.all(); }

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
    // Grouping levels 0..7 of the outline, and whether a group is folded at this line.
    void setRowOutline(int row, int level, bool collapsed = false);
    int rowOutlineLevel(int row) const;
    void setColumnOutline(int col, int level, bool collapsed = false);
    int columnOutlineLevel(int col) const;
    // Widths that fit the shown texts of the columns (merged areas over several columns
    // do not count), as AutoFit does.
    void autoFitColumns(int firstCol, int lastCol);

    // --- Structural edits --------------------------------------------------------------
    void insertRows(int at, int count = 1);
    void deleteRows(int at, int count = 1);
    void insertColumns(int at, int count = 1);
    void deleteColumns(int at, int count = 1);
    // Range.Insert shifting right: the cells of the range's rows from its left column on
    // move right by the range's width. Merges reaching into those rows from outside are
    // undone, so no two merges ever overlap.
    void insertCellsShiftRight(const CellRange& range);
    // Copy and paste everything: values, formulas (relative references follow), styles,
    // merges inside the range, notes and links, and the heights when whole rows are copied.
    void copyRange(const CellRange& source, Sheet& target, int targetRow, int targetCol) const;
    void copyRows(int firstRow, int lastRow, Sheet& target, int targetRow) const;

    // --- Printing and showing ------------------------------------------------------------
    PageSetup& pageSetup() { return page_; }
    const PageSetup& pageSetup() const { return page_; }
    void addPageBreakBefore(int row) { page_.rowBreaks.insert(row); }
    SheetView& view() { return view_; }
    const SheetView& view() const { return view_; }
    // Rules for typed input, notes and links, kept where the cells go.
    std::vector<DataValidation>& validations() { return validations_; }
    const std::vector<DataValidation>& validations() const { return validations_; }
    std::vector<CellComment>& comments() { return comments_; }
    const std::vector<CellComment>& comments() const { return comments_; }
    std::vector<CellLink>& links() { return links_; }
    const std::vector<CellLink>& links() const { return links_; }
    // The range of the filter buttons, if the sheet has them.
    std::optional<CellRange>& autoFilter() { return autoFilter_; }
    const std::optional<CellRange>& autoFilter() const { return autoFilter_; }

    // --- Whole-sheet access for the reader and writer ----------------------------------
    struct Cell {
        Cell() = default;
        Cell(const Cell& other);
        Cell& operator=(const Cell& other);
        Cell(Cell&&) noexcept = default;
        Cell& operator=(Cell&&) noexcept = default;

        int col = 0;
        std::uint32_t style = 0;
        CellValue value; // for a formula: its last computed or stored result
        std::unique_ptr<Formula> formula;
    };
    struct Row {
        int row = 0;
        double height = -1; // points; negative when not set
        bool hidden = false;
        bool collapsed = false;
        std::uint8_t outlineLevel = 0;
        std::vector<Cell> cells; // by column
    };
    struct Column {
        float width = -1; // characters; negative when not set
        bool hidden = false;
        bool collapsed = false;
        std::uint8_t outlineLevel = 0;
        std::uint32_t style = 0;
    };
    // The last row and column that hold anything (cells, heights, widths); 0 when none.
    int rowCount() const { return rows_.empty() ? 0 : rows_.back().row; }
    int columnCount() const { return static_cast<int>(cols_.size()); }
    // The stored rows, by row number, each with its stored cells by column.
    const std::vector<Row>& rows() const { return rows_; }
    // The stored cells of a row, by column; empty when the row stores none.
    const std::vector<Cell>& rowCells(int row) const;
    const Cell* findCell(int row, int col) const;
    Cell& cellAt(int row, int col); // makes the cell when missing
    std::size_t storedCellCount() const;
    std::uint32_t columnStyle(int col) const;
    void setColumnStyle(int col, std::uint32_t styleId);
    const Column* columnAt(int col) const;
    StylePool& styles() const { return *styles_; }
    // Replaces the merges at once (a file's); those touching an earlier one are dropped.
    void setMerges(std::vector<CellRange> merges);
    Workbook& workbook() const { return *book_; }

private:
    friend class Workbook;
    friend class CalcEngine;
    friend class SheetLoader;
    Sheet(QString name, int id, Workbook* book, std::shared_ptr<StylePool> styles);
    Sheet(const Sheet& other, int id); // for Workbook::copySheet
    Sheet& operator=(const Sheet&) = delete;

    Row& rowAt(int row);
    Row* findRow(int row);
    const Row* findRow(int row) const;
    Cell* findCellMutable(int row, int col);
    Column& columnAtMutable(int col);
    void setFormulaImpl(int row, int col, const QString& text, Formula::Syntax syntax);
    // Every formula of the workbook with the id of the sheet it lives on.
    void forEachBookFormula(const std::function<void(Formula&, int owner)>& f);
    void changed() const;
    [[noreturn]] void fail(const QString& message) const;
    void shiftPageRows(int at, int count, bool insert);
    void moveAnnotations(bool rows, int at, int count, bool insert);
    void dropCellContents(const CellRange& range, bool keepTopLeft);

    QString name_;
    int id_;
    Workbook* book_;
    std::shared_ptr<StylePool> styles_;
    std::vector<Row> rows_;
    std::vector<Column> cols_;
    MergeIndex merges_;
    PageSetup page_;
    SheetView view_;
    std::vector<DataValidation> validations_;
    std::vector<CellComment> comments_;
    std::vector<CellLink> links_;
    std::optional<CellRange> autoFilter_;
    double defaultRowHeight_ = 12.75;
    double defaultColumnWidth_ = 8.43;
};

} // namespace office
