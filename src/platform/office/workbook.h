#pragma once

#include "office/sheet.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace office {

class CalcEngine;

// A name the workbook defines for a place or a formula ("Итого" -> Лист1!$H$40), on the
// whole book or on one sheet. Print areas and titles live in each sheet's PageSetup.
struct DefinedName {
    QString name;
    int sheet = 0; // the id of the sheet it belongs to; 0 for the whole book
    Formula refersTo;
    bool hidden = false;
};

// A spreadsheet workbook in memory: made empty or from a template (.xlsx, .xltx), filled
// by a print and saved as .xlsx. The same model carries a user's workbook read for import
// (.xlsx or legacy .xls), where only the sheets' values matter.
//
// A template loaded and saved keeps its cells, styles, merges, sizes, page set-up, print
// areas and titles, page breaks, frozen panes, zoom, grid lines shown or printed, hidden
// sheets, tab colours, outline levels, defined names, header and footer margins, data
// validation, notes and links. What the writer (libxlsxwriter) cannot write, or this layer
// does not carry, is lost on saving, and lostFeatures() names it for each book read:
//   - pictures, charts, shapes and text boxes (drawings), chart sheets;
//   - conditional formats, tables, sparklines, pivot tables, form controls, macros;
//   - the criteria of an autofilter (its range is kept), sheet and book protection;
//   - formatted runs inside a cell's text (the text is kept, in the cell's own style);
//   - theme and indexed colours (kept only where the file also gives the colour itself),
//     fills other than a solid colour, gradient fills, cell styles by name;
//   - different first-page or even-page headers and footers, pictures in headers;
//   - notes shown permanently, and the size and place of a note's box;
//   - links over a range of cells (the top-left cell keeps the link);
//   - the formulas of data validation are kept as text and do not follow edits.
class Workbook : public SheetNames {
public:
    // One empty sheet "Лист1", as a new workbook has.
    Workbook();
    Workbook(Workbook&& other) noexcept;
    Workbook& operator=(Workbook&& other) noexcept;
    Workbook(const Workbook&) = delete;
    Workbook& operator=(const Workbook&) = delete;
    ~Workbook() override;

    // Reads a template or a user's workbook: .xlsx/.xltx/.xlsm by content, legacy .xls
    // through its own reader. Throws OfficeError naming the file (missing, unreadable,
    // damaged, not a workbook, too large).
    static Workbook open(const QString& path);

    int sheetCount() const { return static_cast<int>(sheets_.size()); }
    Sheet& sheet(int index);
    const Sheet& sheet(int index) const;
    // nullptr when there is no such sheet; names compare without regard to case.
    Sheet* findSheet(const QString& name);
    int indexOf(const QString& name) const;
    Sheet* sheetById(int id) const;
    Sheet& addSheet(const QString& name, int position = -1);
    // A full copy (cells, styles, merges, sizes, page set-up) under a new name.
    Sheet& copySheet(int index, const QString& newName, int position = -1);
    // Throws OfficeError for the last sheet: a workbook keeps at least one. Formulas that
    // referred to it show #REF!.
    void removeSheet(int index);

    int activeSheetIndex() const { return active_; }
    void setActiveSheet(int index);
    Sheet& activeSheet() { return sheet(active_); }

    std::vector<DefinedName>& definedNames() { return names_; }
    const std::vector<DefinedName>& definedNames() const { return names_; }

    // Writes an .xlsx file: first under a temporary name in the same folder, then renamed,
    // so a failure never leaves a half-written file under the final name. Throws OfficeError.
    void save(const QString& path);

    // The file name (without folder) the book was read from or last saved to; empty for a
    // new book. Every error of the layer about this book names it.
    const QString& fileName() const { return fileName_; }
    void setFileName(const QString& fileName) { fileName_ = fileName; }
    // What a book read from a file held that saving it will not keep (see above), one line
    // each, with the sheet it is on.
    const QStringList& lostFeatures() const { return lost_; }
    void noteLost(const QString& what);
    // Set when some formula cannot be computed here: viewers are asked to recompute on
    // opening, so none of them shows a stale figure.
    bool needsRecalculation() const;

    // Throws OfficeError when the name is not allowed for a sheet or is taken by another one.
    void checkSheetName(const QString& name, const Sheet* renamed) const;
    std::shared_ptr<StylePool> stylePool() const { return styles_; }

    // SheetNames
    int sheetId(const QString& name) const override;
    QString sheetName(int id) const override;

    // Calculation: the count of edits that may change a value, the engine that computes
    // formulas lazily, and every formula with the id of its sheet.
    std::uint64_t generation() const { return generation_; }
    void touch() { ++generation_; }
    CalcEngine& calc() const { return *calc_; }
    void forEachFormula(const std::function<void(Formula&, int owner)>& f);

private:
    void adopt();

    std::shared_ptr<StylePool> styles_;
    std::vector<std::unique_ptr<Sheet>> sheets_;
    std::vector<DefinedName> names_;
    int active_ = 0;
    int nextId_ = 1;
    std::uint64_t generation_ = 1;
    std::unique_ptr<CalcEngine> calc_;
    QString fileName_;
    QStringList lost_;
};

} // namespace office
