/*
 * Stores a worksheet's cells and applies its edits. Rows sit in a vector sorted by row number,
 * each holding its cells sorted by column; lookups use binary search with byRow/byCol, and rows or
 * cells that come in rising order are simply appended. Every content setter ends in
 * setValue(CellValue) or setFormulaImpl, which drop the other kind of content and call changed()
 * so the workbook is touched. Reads go through value(), which hides merge-covered cells and asks
 * the workbook's calc engine for formulas. Style edits go through formatRange, which interns each
 * changed style in the shared StylePool, and bad input throws OfficeError through fail().
 */
#include "office/sheet.h"

#include "office/calcengine.h"
#include "office/officeerror.h"
#include "office/sheetorder.h"
#include "office/workbook.h"
#include "vb/vb.h"

#include <cmath>
#include <unordered_map>

namespace office {

using sheetorder::byCol;
using sheetorder::byRow;

namespace {

// Returned by rowCells for a row that is not stored; being static, the returned reference outlives
// the call.
const std::vector<Sheet::Cell> kNoCells;

// Formatting touches every cell of its range; a range larger than any print formats is a
// mistake, not a wish to fill memory with styled blanks.
constexpr qint64 kMaxFormattedCells = 2'000'000;

} // namespace

// unique_ptr cannot be copied, so the formula is cloned; copying rows_ in the Sheet copy
// constructor relies on this deep copy.
Sheet::Cell::Cell(const Cell& o)
    : col(o.col), style(o.style), value(o.value),
      formula(o.formula ? std::make_unique<Formula>(*o.formula) : nullptr) {}

Sheet::Cell& Sheet::Cell::operator=(const Cell& o) {
    if (this != &o) {
        col = o.col;
        style = o.style;
        value = o.value;
        formula = o.formula ? std::make_unique<Formula>(*o.formula) : nullptr;
    }
    return *this;
}

Sheet::Sheet(QString name, int id, Workbook* book, std::shared_ptr<StylePool> styles)
    : name_(std::move(name)), id_(id), book_(book), styles_(std::move(styles)) {}

// Copies everything but the id and shares the same StylePool, so the style ids stored in the
// copied cells stay valid in both sheets.
Sheet::Sheet(const Sheet& o, int id)
    : name_(o.name_), id_(id), book_(o.book_), styles_(o.styles_), rows_(o.rows_), cols_(o.cols_),
      merges_(o.merges_), page_(o.page_), view_(o.view_), validations_(o.validations_),
      comments_(o.comments_), links_(o.links_), autoFilter_(o.autoFilter_),
      defaultRowHeight_(o.defaultRowHeight_), defaultColumnWidth_(o.defaultColumnWidth_) {}

void Sheet::setName(const QString& name) {
    // The check runs before the assignment, so if it throws the sheet keeps its old name.
    book_->checkSheetName(name, this);
    name_ = name;
}

void Sheet::changed() const {
    book_->touch();
}

void Sheet::fail(const QString& message) const {
    // Marked [[noreturn]] in the header; callers rely on it and write no return after a failed
    // check.
    throw OfficeError(aboutFile(book_->fileName(), message));
}

// --- storage ---------------------------------------------------------------------------

Sheet::Row* Sheet::findRow(int row) {
    // Needs rows_ sorted by row number, which rowAt keeps.
    auto it = std::lower_bound(rows_.begin(), rows_.end(), row, byRow);
    return it != rows_.end() && it->row == row ? &*it : nullptr;
}

const Sheet::Row* Sheet::findRow(int row) const {
    // The non-const lookup does not modify rows_, so the const overload reuses it.
    return const_cast<Sheet*>(this)->findRow(row);
}

Sheet::Row& Sheet::rowAt(int row) {
    // Fast path: rows added in rising order, as a reader does, are appended without a search. Rows
    // 1, 2, 3 each go through push_back; a row 2 added after row 5 takes the insert below.
    if (rows_.empty() || rows_.back().row < row) {
        rows_.push_back(Row{});
        rows_.back().row = row;
        return rows_.back();
    }
    auto it = std::lower_bound(rows_.begin(), rows_.end(), row, byRow);
    if (it == rows_.end() || it->row != row) {
        // Inserting shifts later rows, so a Row or Cell reference from an earlier call does not
        // survive a call that adds a row or a cell.
        it = rows_.insert(it, Row{});
        it->row = row;
    }
    return *it;
}

Sheet::Cell* Sheet::findCellMutable(int row, int col) {
    Row* r = findRow(row);
    if (!r)
        return nullptr;
    auto it = std::lower_bound(r->cells.begin(), r->cells.end(), col, byCol);
    return it != r->cells.end() && it->col == col ? &*it : nullptr;
}

const Sheet::Cell* Sheet::findCell(int row, int col) const {
    return const_cast<Sheet*>(this)->findCellMutable(row, col);
}

Sheet::Cell& Sheet::cellAt(int row, int col) {
    // Checked before rowAt, so no row or cell is ever stored outside the sheet's limits.
    if (row < 1 || col < 1 || row > kMaxRows || col > kMaxColumns)
        fail(QStringLiteral("Ячейка (%1, %2) за пределами листа \"%3\".")
                 .arg(row)
                 .arg(col)
                 .arg(name_));
    auto& cells = rowAt(row).cells;
    // The same append fast path as rowAt, for columns within a row.
    auto it = cells.empty() || cells.back().col < col
                  ? cells.end()
                  : std::lower_bound(cells.begin(), cells.end(), col, byCol);
    if (it == cells.end() || it->col != col) {
        Cell c;
        c.col = col;
        // A new cell takes its column's look, as typing into an empty cell does.
        c.style = columnStyle(col);
        it = cells.insert(it, std::move(c));
    }
    return *it;
}

const std::vector<Sheet::Cell>& Sheet::rowCells(int row) const {
    const Row* r = findRow(row);
    return r ? r->cells : kNoCells;
}

// Counts stored cells, including blanks kept only for their style.
std::size_t Sheet::storedCellCount() const {
    std::size_t n = 0;
    for (const Row& r : rows_)
        n += r.cells.size();
    return n;
}

const Sheet::Column* Sheet::columnAt(int col) const {
    // cols_[i] describes column i + 1; columns past the last one ever set have no entry.
    return col >= 1 && col <= columnCount() ? &cols_[col - 1] : nullptr;
}

Sheet::Column& Sheet::columnAtMutable(int col) {
    // Growing fills the new entries with defaults (width -1, style 0); col must be at least 1.
    if (col > static_cast<int>(cols_.size()))
        cols_.resize(col);
    return cols_[col - 1];
}

std::uint32_t Sheet::columnStyle(int col) const {
    const Column* c = columnAt(col);
    // Style id 0 when the column has no entry.
    return c ? c->style : 0;
}

void Sheet::setColumnStyle(int col, std::uint32_t styleId) {
    columnAtMutable(col).style = styleId;
}

void Sheet::forEachBookFormula(const std::function<void(Formula&, int)>& f) {
    book_->forEachFormula(f);
}

// --- contents --------------------------------------------------------------------------

void Sheet::setValue(int row, int col, const CellValue& value) {
    // cellAt throws for an out-of-range cell before anything changes; resetting the formula turns
    // the cell into a plain value.
    Cell& c = cellAt(row, col);
    c.formula.reset();
    const double* d = std::get_if<double>(&value);
    // A non-finite number such as 1.0/0 becomes #NUM! instead of an infinity that could not be
    // written out.
    c.value = d && !std::isfinite(*d) ? CellValue(ErrorValue{QStringLiteral("#NUM!")}) : value;
    changed();
}

void Sheet::setValue(int row, int col, double number) {
    setValue(row, col, CellValue(number));
}
void Sheet::setValue(int row, int col, const QString& text) {
    // An empty text is stored as an empty value, so usedRange and the writer see no content there.
    setValue(row, col, text.isEmpty() ? CellValue() : CellValue(text));
}
void Sheet::setValue(int row, int col, bool truth) {
    setValue(row, col, CellValue(truth));
}

void Sheet::setDateTime(int row, int col, const QDateTime& moment) {
    const QDate d = moment.date();
    const QTime t = moment.time();
    // Day number plus the fraction of the day gone: 12:00 adds 43200000 / 86400000 = 0.5.
    const double serial = dateToSerial(d.year(), d.month(), d.day()) +
                          (t.isValid() ? t.msecsSinceStartOfDay() / 86400000.0 : 0.0);
    setValue(row, col, serial);
    // A date format already on the cell is kept; a time of exactly midnight gets the date-only
    // format.
    if (!style(row, col).isDateFormat()) {
        const bool withTime = t.isValid() && t.msecsSinceStartOfDay() != 0;
        setNumberFormat(CellRange::cell(row, col), withTime ? QStringLiteral("dd.mm.yyyy h:mm:ss")
                                                            : QStringLiteral("dd.mm.yyyy"));
    }
}

void Sheet::setDate(int row, int col, const QDate& date) {
    // Midnight, so setDateTime picks the date-only format.
    setDateTime(row, col, QDateTime(date, QTime(0, 0)));
}

// Order of the tests: apostrophe, text format or blank, number, date, then plain text. "'007"
// stores the text "007"; typing into an "@" cell keeps the text as typed.
void Sheet::setEntry(int row, int col, const QString& typed) {
    if (typed.startsWith(u'\'')) {
        setValue(row, col, typed.mid(1));
        return;
    }
    // Blank text goes through setValue(QString): "" clears the cell, while spaces are stored as
    // they are.
    if (style(row, col).isTextFormat() || typed.trimmed().isEmpty()) {
        setValue(row, col, typed);
        return;
    }
    // Numbers are tried before dates, so a text that vb::CDbl accepts never becomes a date.
    if (const auto n = vb::CDbl(typed)) {
        setValue(row, col, *n);
        return;
    }
    const QDate date = QDate::fromString(typed.trimmed(), QStringLiteral("d.M.yyyy"));
    if (date.isValid()) {
        setDate(row, col, date);
        return;
    }
    setValue(row, col, typed);
}

void Sheet::setFormulaImpl(int row, int col, const QString& text, Formula::Syntax syntax) {
    // Whitespace-only text clears the cell, value and formula.
    if (text.trimmed().isEmpty()) {
        setValue(row, col, CellValue());
        return;
    }
    std::unique_ptr<Formula> f;
    // Parsing happens before cellAt, so a failed parse leaves the cell as it was; the parser's
    // error is rethrown through fail to add the file name.
    try {
        f = std::make_unique<Formula>(Formula::parse(text, syntax, row, col, book_));
    } catch (const OfficeError& e) {
        fail(e.message());
    }
    Cell& c = cellAt(row, col);
    c.formula = std::move(f);
    // The result is left empty; the calc engine computes it when value() asks.
    c.value = CellValue();
    changed();
}

void Sheet::setFormulaLocal(int row, int col, const QString& text) {
    setFormulaImpl(row, col, text, Formula::Syntax::Local);
}

void Sheet::setFormula(int row, int col, const QString& text) {
    setFormulaImpl(row, col, text, Formula::Syntax::English);
}

// Walks only the stored cells inside the range, found by binary search, so a huge mostly empty
// range costs little. Styles are kept; keepTopLeft spares the cell a merge keeps.
void Sheet::dropCellContents(const CellRange& range, bool keepTopLeft) {
    auto row = std::lower_bound(rows_.begin(), rows_.end(), range.top, byRow);
    for (; row != rows_.end() && row->row <= range.bottom; ++row) {
        auto c = std::lower_bound(row->cells.begin(), row->cells.end(), range.left, byCol);
        for (; c != row->cells.end() && c->col <= range.right; ++c) {
            if (keepTopLeft && row->row == range.top && c->col == range.left)
                continue;
            c->value = CellValue();
            c->formula.reset();
        }
    }
    changed();
}

void Sheet::clearContents(const CellRange& range) {
    dropCellContents(range, false);
}

namespace {

// A formula held as opaque that has no A1 text; value() and requireValues treat its value as
// unreadable.
bool isLostFormula(const Sheet::Cell& c) {
    return c.formula && c.formula->isOpaque() && c.formula->toA1().isEmpty();
}

} // namespace

CellValue Sheet::value(int row, int col) const {
    const Cell* c = findCell(row, col);
    // The covered test comes first, so a cell hidden by a merge reads empty even if it still
    // stores content.
    if (!c || isCovered(row, col))
        return CellValue();
    if (!c->formula)
        return c->value;
    // A lost formula throws here before the calc engine is asked.
    if (isLostFormula(*c))
        requireValues(CellRange::cell(row, col));
    return book_->calc().formulaValue(*this, row, col);
}

void Sheet::requireValues(const CellRange& range) const {
    auto row = std::lower_bound(rows_.begin(), rows_.end(), range.top, byRow);
    for (; row != rows_.end() && row->row <= range.bottom; ++row) {
        auto c = std::lower_bound(row->cells.begin(), row->cells.end(), range.left, byCol);
        for (; c != row->cells.end() && c->col <= range.right; ++c) {
            // Stops at the first such cell, row by row, then left to right within a row; covered
            // cells are skipped because they read empty anyway.
            if (isLostFormula(*c) && !isCovered(row->row, c->col))
                fail(QStringLiteral("в ячейке %1 листа \"%2\" стоит формула, а книга Excel 97-2003 "
                                    "(.xls) не хранит её значения. Сохраните книгу в формате "
                                    ".xlsx и повторите.")
                         .arg(cellName(row->row, c->col), name_));
        }
    }
}

double Sheet::number(int row, int col) const {
    const CellValue v = value(row, col);
    if (const double* d = std::get_if<double>(&v))
        return *d;
    if (const bool* b = std::get_if<bool>(&v))
        return *b ? -1 : 0;
    if (const QString* s = std::get_if<QString>(&v))
        return vb::CDbl(*s).value_or(0);
    return 0;
}

QString Sheet::text(int row, int col) const {
    const CellValue v = value(row, col);
    if (const QString* s = std::get_if<QString>(&v))
        return *s;
    if (const bool* b = std::get_if<bool>(&v))
        return *b ? QStringLiteral("Истина") : QStringLiteral("Ложь");
    if (const ErrorValue* e = std::get_if<ErrorValue>(&v))
        return e->code;
    if (const double* d = std::get_if<double>(&v)) {
        // Only serials from 0 up to, but not including, 2958466 are shown as dates; any other
        // number goes to NumberToText.
        if (style(row, col).isDateFormat() && *d >= 0 && *d < 2958466) {
            const qint64 days = static_cast<qint64>(std::floor(*d));
            const QDate date = QDate(1899, 12, 30).addDays(days);
            // The fraction is rounded to milliseconds, then cut to whole seconds. Serial 0.5 gives
            // 43200000 ms, and since days is 0 only the time 12:00:00 is shown; 1.25 gives one day
            // past the base date and 6:00:00.
            const auto ms = static_cast<int>(std::llround((*d - days) * 86400000.0) / 1000 * 1000);
            // A whole number of days shows the date alone.
            if (ms == 0)
                return vb::ShortDate(date);
            if (days == 0)
                return vb::LongTime(QTime(0, 0).addMSecs(ms));
            return vb::ShortDate(date) + u' ' + vb::LongTime(QTime(0, 0).addMSecs(ms));
        }
        return vb::NumberToText(*d);
    }
    return QString();
}

bool Sheet::hasFormula(int row, int col) const {
    const Cell* c = findCell(row, col);
    // False for a covered cell even if it stores a formula.
    return c && c->formula && !isCovered(row, col);
}

QString Sheet::formula(int row, int col) const {
    return hasFormula(row, col) ? findCell(row, col)->formula->toA1(book_) : QString();
}

// Scans every stored cell; cells that hold only a style are skipped, and the first cell with
// content seeds the range.
std::optional<CellRange> Sheet::usedRange() const {
    std::optional<CellRange> used;
    for (const Row& r : rows_) {
        for (const Cell& cell : r.cells) {
            if (isEmpty(cell.value) && !cell.formula)
                continue;
            if (!used)
                used = CellRange::cell(r.row, cell.col);
            used->top = std::min(used->top, r.row);
            used->bottom = std::max(used->bottom, r.row);
            used->left = std::min(used->left, cell.col);
            used->right = std::max(used->right, cell.col);
        }
    }
    return used;
}

// --- styles ----------------------------------------------------------------------------

const CellStyle& Sheet::style(int row, int col) const {
    const Cell* c = findCell(row, col);
    // A cell that is not stored reports its column's style, the same one cellAt would give it when
    // it is made.
    return styles_->at(c ? c->style : columnStyle(col));
}

void Sheet::formatRange(const CellRange& range, const std::function<void(CellStyle&)>& change) {
    if (range.top < 1 || range.left < 1 || range.bottom > kMaxRows || range.right > kMaxColumns)
        fail(QStringLiteral("Диапазон %1 за пределами листа \"%2\".").arg(rangeName(range), name_));
    // The product is taken in qint64 so a huge range cannot overflow int. 2000 rows by 1000
    // columns is exactly the limit; one row more fails.
    if (static_cast<qint64>(range.rows()) * range.columns() > kMaxFormattedCells)
        fail(QStringLiteral("Диапазон %1 слишком велик для оформления.").arg(rangeName(range)));
    // Maps each old style id to its new one, so the change runs and is interned once per distinct
    // style, not once per cell; cells that shared a style still share one.
    std::unordered_map<std::uint32_t, std::uint32_t> done;
    for (int r = range.top; r <= range.bottom; ++r) {
        for (int c = range.left; c <= range.right; ++c) {
            // Every cell of the range gets stored, blanks included, so the new style sticks to
            // them.
            Cell& cell = cellAt(r, c);
            auto it = done.find(cell.style);
            if (it == done.end()) {
                CellStyle s = styles_->at(cell.style);
                change(s);
                it = done.emplace(cell.style, styles_->intern(s)).first;
            }
            cell.style = it->second;
        }
    }
}

void Sheet::setStyle(const CellRange& range, const CellStyle& style) {
    formatRange(range, [&](CellStyle& s) { s = style; });
}
void Sheet::setFontSize(const CellRange& range, double size) {
    formatRange(range, [=](CellStyle& s) { s.fontSize = size; });
}
void Sheet::setFontName(const CellRange& range, const QString& name) {
    formatRange(range, [&](CellStyle& s) { s.fontName = name; });
}
void Sheet::setBold(const CellRange& range, bool bold) {
    formatRange(range, [=](CellStyle& s) { s.bold = bold; });
}
void Sheet::setItalic(const CellRange& range, bool italic) {
    formatRange(range, [=](CellStyle& s) { s.italic = italic; });
}
void Sheet::setHAlign(const CellRange& range, HAlign align) {
    formatRange(range, [=](CellStyle& s) { s.hAlign = align; });
}
void Sheet::setVAlign(const CellRange& range, VAlign align) {
    formatRange(range, [=](CellStyle& s) { s.vAlign = align; });
}
void Sheet::setRotation(const CellRange& range, int degrees) {
    formatRange(range, [=](CellStyle& s) { s.rotation = degrees; });
}
void Sheet::setWrap(const CellRange& range, bool wrap) {
    formatRange(range, [=](CellStyle& s) { s.wrap = wrap; });
}
void Sheet::setNumberFormat(const CellRange& range, const QString& format) {
    formatRange(range, [&](CellStyle& s) { s.numberFormat = format; });
}

// Each band gets its own formatRange call with flags for which of its sides lie on the outline.
// Rows 2..4 of column 1: the middle column band (2..0) is empty and skipped, and the third repeats
// column 1, so it is skipped too.
void Sheet::setTableBorders(const CellRange& range, bool outlineOnly) {
    // Nine parts of the frame (corners, edges, inside), each formatted as one range.
    const int rowsOf[3][2] = {
        {range.top, range.top}, {range.top + 1, range.bottom - 1}, {range.bottom, range.bottom}};
    const int colsOf[3][2] = {
        {range.left, range.left}, {range.left + 1, range.right - 1}, {range.right, range.right}};
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            const int* rs = rowsOf[i];
            const int* cs = colsOf[j];
            // A range one row high or one column wide has a single part on that axis.
            if (rs[0] > rs[1] || cs[0] > cs[1] || (i == 2 && range.top == range.bottom) ||
                (j == 2 && range.left == range.right))
                continue;
            // For the top band of the rows 2..4 example, top is true and bottom is false (2 is not
            // 4), so its cell gets medium top, left and right and a thin bottom.
            const bool top = rs[0] == range.top;
            const bool bottom = rs[1] == range.bottom;
            const bool left = cs[0] == range.left;
            const bool right = cs[1] == range.right;
            formatRange(CellRange{rs[0], cs[0], rs[1], cs[1]}, [&](CellStyle& s) {
                s.diagonal = BorderLine::None;
                s.diagonalUp = s.diagonalDown = false;
                auto edge = [&](BorderLine& line, bool outer) {
                    // Outer sides become medium; inner sides become thin, or stay as they were
                    // when outlineOnly is set.
                    if (outer)
                        line = BorderLine::Medium;
                    else if (!outlineOnly)
                        line = BorderLine::Thin;
                };
                edge(s.left, left);
                edge(s.right, right);
                edge(s.top, top);
                edge(s.bottom, bottom);
            });
        }
    }
}

// Only the side of the cells on the chosen edge is set; the rest of the range gets its diagonals
// cleared and nothing else. Cells outside the range are not touched.
void Sheet::setEdge(const CellRange& range, Edge edge, BorderLine line) {
    auto clearDiagonal = [](CellStyle& s) {
        s.diagonal = BorderLine::None;
        s.diagonalUp = s.diagonalDown = false;
    };
    switch (edge) {
    case Edge::Left:
        formatRange({range.top, range.left, range.bottom, range.left}, [&](CellStyle& s) {
            clearDiagonal(s);
            s.left = line;
        });
        if (range.right > range.left)
            formatRange({range.top, range.left + 1, range.bottom, range.right}, clearDiagonal);
        break;
    case Edge::Right:
        formatRange({range.top, range.right, range.bottom, range.right}, [&](CellStyle& s) {
            clearDiagonal(s);
            s.right = line;
        });
        if (range.right > range.left)
            formatRange({range.top, range.left, range.bottom, range.right - 1}, clearDiagonal);
        break;
    case Edge::Top:
        formatRange({range.top, range.left, range.top, range.right}, [&](CellStyle& s) {
            clearDiagonal(s);
            s.top = line;
        });
        if (range.bottom > range.top)
            formatRange({range.top + 1, range.left, range.bottom, range.right}, clearDiagonal);
        break;
    case Edge::Bottom:
        formatRange({range.bottom, range.left, range.bottom, range.right}, [&](CellStyle& s) {
            clearDiagonal(s);
            s.bottom = line;
        });
        if (range.bottom > range.top)
            formatRange({range.top, range.left, range.bottom - 1, range.right}, clearDiagonal);
        break;
    case Edge::InsideVertical:
        // One call per column: every column but the first gets the line on its left, every one but
        // the last on its right, so both cells at a shared line carry it. Columns 1..3 give column
        // 1 a right line, column 2 both, column 3 a left line.
        for (int c = range.left; c <= range.right; ++c) {
            formatRange({range.top, c, range.bottom, c}, [&](CellStyle& s) {
                clearDiagonal(s);
                if (c > range.left)
                    s.left = line;
                if (c < range.right)
                    s.right = line;
            });
        }
        break;
    case Edge::InsideHorizontal:
        // The same per-row scheme as InsideVertical, with top and bottom lines.
        for (int r = range.top; r <= range.bottom; ++r) {
            formatRange({r, range.left, r, range.right}, [&](CellStyle& s) {
                clearDiagonal(s);
                if (r > range.top)
                    s.top = line;
                if (r < range.bottom)
                    s.bottom = line;
            });
        }
        break;
    }
}

// --- merges ----------------------------------------------------------------------------

bool Sheet::isCovered(int row, int col) const {
    const auto m = merges_.find(row, col);
    // True only inside a merge and away from its top-left cell; that cell is the one that keeps
    // the merged area's content.
    return m && (m->top != row || m->left != col);
}

std::optional<CellRange> Sheet::mergeAt(int row, int col) const {
    return merges_.find(row, col);
}

void Sheet::unmerge(const CellRange& range) {
    // Every merge touching the range goes, not only one that matches it exactly; dropped contents
    // do not come back.
    merges_.removeTouching(range);
    changed();
}

void Sheet::merge(const CellRange& range) {
    if (range.top < 1 || range.left < 1 || range.bottom > kMaxRows || range.right > kMaxColumns)
        fail(QStringLiteral("Диапазон %1 за пределами листа \"%2\".").arg(rangeName(range), name_));
    // Touching merges are removed first, so merging a single cell still undoes the merges it
    // touches before the early return.
    merges_.removeTouching(range);
    if (range.isSingleCell()) {
        changed();
        return;
    }
    // The covered cells lose their values and formulas while the top-left keeps its own, and only
    // then is the merge recorded.
    dropCellContents(range, true);
    merges_.add(range);
    changed();
}

void Sheet::setMerges(std::vector<CellRange> merges) {
    merges_.assign(std::move(merges));
    changed();
}

// --- rows and columns ------------------------------------------------------------------

double Sheet::rowHeight(int row) const {
    const Row* r = findRow(row);
    // A negative height means none was set, so the default applies.
    return r && r->height >= 0 ? r->height : defaultRowHeight_;
}

void Sheet::setRowHeight(int row, double points) {
    if (row < 1 || row > kMaxRows)
        fail(QStringLiteral("Строка %1 за пределами листа \"%2\".").arg(row).arg(name_));
    // NaN and infinities become 0, and values are held to 0..409: 500 gives 409 and -3 gives 0.
    // Since the result is never negative, a set height cannot return to "not set" this way.
    rowAt(row).height = std::clamp(std::isfinite(points) ? points : 0.0, 0.0, 409.0);
}

bool Sheet::hasCustomHeight(int row) const {
    const Row* r = findRow(row);
    return r && r->height >= 0;
}

void Sheet::setRowHidden(int row, bool hidden) {
    if (row < 1 || row > kMaxRows)
        fail(QStringLiteral("Строка %1 за пределами листа \"%2\".").arg(row).arg(name_));
    rowAt(row).hidden = hidden;
}

bool Sheet::isRowHidden(int row) const {
    const Row* r = findRow(row);
    return r && r->hidden;
}

void Sheet::setRowOutline(int row, int level, bool collapsed) {
    if (row < 1 || row > kMaxRows)
        fail(QStringLiteral("Строка %1 за пределами листа \"%2\".").arg(row).arg(name_));
    Row& r = rowAt(row);
    // Levels are held to 0..7: 9 gives 7 and -1 gives 0.
    r.outlineLevel = static_cast<std::uint8_t>(std::clamp(level, 0, 7));
    r.collapsed = collapsed;
}

int Sheet::rowOutlineLevel(int row) const {
    const Row* r = findRow(row);
    return r ? r->outlineLevel : 0;
}

double Sheet::columnWidth(int col) const {
    const Column* c = columnAt(col);
    // A column with no entry, or a negative width, reads the default width.
    return c && c->width >= 0 ? c->width : defaultColumnWidth_;
}

void Sheet::setColumnWidth(int col, double width) {
    if (col < 1 || col > kMaxColumns)
        fail(QStringLiteral("Столбец %1 за пределами листа \"%2\".").arg(col).arg(name_));
    // NaN and infinities become 0 and widths are held to 0..255 before being narrowed to float.
    columnAtMutable(col).width =
        static_cast<float>(std::clamp(std::isfinite(width) ? width : 0.0, 0.0, 255.0));
}

void Sheet::setColumnHidden(int col, bool hidden) {
    if (col < 1 || col > kMaxColumns)
        fail(QStringLiteral("Столбец %1 за пределами листа \"%2\".").arg(col).arg(name_));
    columnAtMutable(col).hidden = hidden;
}

bool Sheet::isColumnHidden(int col) const {
    const Column* c = columnAt(col);
    return c && c->hidden;
}

void Sheet::setColumnOutline(int col, int level, bool collapsed) {
    if (col < 1 || col > kMaxColumns)
        fail(QStringLiteral("Столбец %1 за пределами листа \"%2\".").arg(col).arg(name_));
    Column& c = columnAtMutable(col);
    c.outlineLevel = static_cast<std::uint8_t>(std::clamp(level, 0, 7));
    c.collapsed = collapsed;
}

int Sheet::columnOutlineLevel(int col) const {
    const Column* c = columnAt(col);
    return c ? c->outlineLevel : 0;
}

} // namespace office
