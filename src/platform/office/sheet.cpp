#include "office/sheet.h"

#include "office/officeerror.h"
#include "office/workbook.h"
#include "vb/vb.h"

#include <cmath>

namespace office {

namespace {

std::uint64_t key(int row, int col) {
    return (static_cast<std::uint64_t>(row) << 16) | static_cast<std::uint32_t>(col);
}

void checkCell(int row, int col) {
    if (row < 1 || col < 1 || row > kMaxRows || col > kMaxColumns)
        throw OfficeError(QStringLiteral("Ячейка (%1, %2) за пределами листа.").arg(row).arg(col));
}

const std::vector<Sheet::Cell> kNoCells;

} // namespace

Sheet::Sheet(QString name, Workbook* book, std::shared_ptr<StylePool> styles)
    : name_(std::move(name)), book_(book), styles_(std::move(styles)) {}

Sheet::Sheet(const Sheet& o)
    : name_(o.name_), book_(o.book_), styles_(o.styles_), rows_(o.rows_), cols_(o.cols_),
      merges_(o.merges_), page_(o.page_), defaultRowHeight_(o.defaultRowHeight_),
      defaultColumnWidth_(o.defaultColumnWidth_) {}

void Sheet::setName(const QString& name) {
    if (book_)
        book_->checkSheetName(name, this);
    name_ = name;
}

// --- storage ---------------------------------------------------------------------------

Sheet::Row& Sheet::rowAt(int row) {
    if (row > static_cast<int>(rows_.size()))
        rows_.resize(row);
    return rows_[row - 1];
}

Sheet::Column& Sheet::columnAt(int col) {
    if (col > static_cast<int>(cols_.size()))
        cols_.resize(col);
    return cols_[col - 1];
}

Sheet::Cell& Sheet::cellAt(int row, int col) {
    checkCell(row, col);
    Row& r = rowAt(row);
    if (col > static_cast<int>(r.cells.size())) {
        const auto old = static_cast<int>(r.cells.size());
        r.cells.resize(col);
        // A new cell takes its column's look, as typing into an empty cell does.
        for (int c = old + 1; c <= col; ++c)
            r.cells[c - 1].style = columnStyle(c);
    }
    return r.cells[col - 1];
}

const Sheet::Cell* Sheet::findCell(int row, int col) const {
    if (row < 1 || row > static_cast<int>(rows_.size()))
        return nullptr;
    const Row& r = rows_[row - 1];
    if (col < 1 || col > static_cast<int>(r.cells.size()))
        return nullptr;
    return &r.cells[col - 1];
}

const std::vector<Sheet::Cell>& Sheet::rowCells(int row) const {
    if (row < 1 || row > static_cast<int>(rows_.size()))
        return kNoCells;
    return rows_[row - 1].cells;
}

std::uint32_t Sheet::columnStyle(int col) const {
    return col >= 1 && col <= static_cast<int>(cols_.size()) ? cols_[col - 1].style : 0;
}

void Sheet::setColumnStyle(int col, std::uint32_t styleId) {
    columnAt(col).style = styleId;
}

// --- contents --------------------------------------------------------------------------

void Sheet::setValue(int row, int col, const CellValue& value) {
    Cell& c = cellAt(row, col);
    c.formula.reset();
    c.value = value;
}

void Sheet::setValue(int row, int col, double number) {
    setValue(row, col, CellValue(number));
}
void Sheet::setValue(int row, int col, const QString& text) {
    setValue(row, col, text.isEmpty() ? CellValue() : CellValue(text));
}
void Sheet::setValue(int row, int col, bool truth) {
    setValue(row, col, CellValue(truth));
}

void Sheet::setDateTime(int row, int col, const QDateTime& moment) {
    const QDate d = moment.date();
    const QTime t = moment.time();
    const double serial = dateToSerial(d.year(), d.month(), d.day()) +
                          (t.isValid() ? t.msecsSinceStartOfDay() / 86400000.0 : 0.0);
    setValue(row, col, serial);
    if (!style(row, col).isDateFormat()) {
        const bool withTime = t.isValid() && t.msecsSinceStartOfDay() != 0;
        setNumberFormat(CellRange::cell(row, col), withTime ? QStringLiteral("dd.mm.yyyy h:mm:ss")
                                                            : QStringLiteral("dd.mm.yyyy"));
    }
}

void Sheet::setDate(int row, int col, const QDate& date) {
    setDateTime(row, col, QDateTime(date, QTime(0, 0)));
}

void Sheet::setEntry(int row, int col, const QString& typed) {
    if (typed.startsWith(u'\'')) {
        setValue(row, col, typed.mid(1));
        return;
    }
    if (style(row, col).isTextFormat() || typed.trimmed().isEmpty()) {
        setValue(row, col, typed);
        return;
    }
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
    checkCell(row, col);
    if (text.trimmed().isEmpty()) {
        setValue(row, col, CellValue());
        return;
    }
    Formula f = Formula::parse(text, syntax, row, col);
    Cell& c = cellAt(row, col);
    c.formula = std::move(f);
    c.value = CellValue();
}

void Sheet::setFormulaLocal(int row, int col, const QString& text) {
    setFormulaImpl(row, col, text, Formula::Syntax::Local);
}

void Sheet::setFormula(int row, int col, const QString& text) {
    setFormulaImpl(row, col, text, Formula::Syntax::English);
}

void Sheet::clearContents(const CellRange& range) {
    for (int r = range.top; r <= std::min(range.bottom, rowCount()); ++r) {
        auto& cells = rows_[r - 1].cells;
        for (int c = range.left; c <= std::min(range.right, static_cast<int>(cells.size())); ++c) {
            cells[c - 1].value = CellValue();
            cells[c - 1].formula.reset();
        }
    }
}

CellValue Sheet::evaluate(int row, int col, Memo& memo, int depth) const {
    if (isCovered(row, col))
        return CellValue();
    const Cell* c = findCell(row, col);
    if (!c)
        return CellValue();
    if (!c->formula || c->formula->isOpaque())
        return c->value;
    const std::uint64_t k = key(row, col);
    if (auto it = memo.find(k); it != memo.end())
        return it->second;
    if (depth > 2000)
        return ErrorValue{QStringLiteral("#VALUE!")};
    // A cell that refers back to itself reads as an error while it is being computed.
    memo.emplace(k, ErrorValue{QStringLiteral("#VALUE!")});
    CellValue v =
        c->formula->evaluate([&](int r, int cc) { return evaluate(r, cc, memo, depth + 1); });
    memo[k] = v;
    return v;
}

CellValue Sheet::value(int row, int col) const {
    Memo memo;
    return evaluate(row, col, memo, 0);
}

void Sheet::recalculate() {
    Memo memo;
    for (int r = 1; r <= rowCount(); ++r) {
        auto& cells = rows_[r - 1].cells;
        for (int c = 1; c <= static_cast<int>(cells.size()); ++c) {
            if (cells[c - 1].formula && !cells[c - 1].formula->isOpaque())
                cells[c - 1].value = evaluate(r, c, memo, 0);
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
        if (style(row, col).isDateFormat() && *d >= 0 && *d < 2958466) {
            const qint64 days = static_cast<qint64>(std::floor(*d));
            const QDate date = QDate(1899, 12, 30).addDays(days);
            const auto ms = static_cast<int>(std::llround((*d - days) * 86400000.0) / 1000 * 1000);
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
    return c && c->formula && !isCovered(row, col);
}

QString Sheet::formula(int row, int col) const {
    return hasFormula(row, col) ? findCell(row, col)->formula->toA1() : QString();
}

std::optional<CellRange> Sheet::usedRange() const {
    std::optional<CellRange> used;
    for (int r = 1; r <= rowCount(); ++r) {
        const auto& cells = rows_[r - 1].cells;
        for (int c = 1; c <= static_cast<int>(cells.size()); ++c) {
            const Cell& cell = cells[c - 1];
            if (isEmpty(cell.value) && !cell.formula)
                continue;
            if (!used)
                used = CellRange::cell(r, c);
            used->top = std::min(used->top, r);
            used->bottom = std::max(used->bottom, r);
            used->left = std::min(used->left, c);
            used->right = std::max(used->right, c);
        }
    }
    return used;
}

// --- styles ----------------------------------------------------------------------------

const CellStyle& Sheet::style(int row, int col) const {
    const Cell* c = findCell(row, col);
    return styles_->at(c ? c->style : columnStyle(col));
}

void Sheet::formatRange(const CellRange& range, const std::function<void(CellStyle&)>& change) {
    checkCell(range.top, range.left);
    checkCell(range.bottom, range.right);
    std::unordered_map<std::uint32_t, std::uint32_t> done;
    for (int r = range.top; r <= range.bottom; ++r) {
        for (int c = range.left; c <= range.right; ++c) {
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
void Sheet::setUnderline(const CellRange& range, bool underline) {
    formatRange(range, [=](CellStyle& s) { s.underline = underline; });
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

void Sheet::setTableBorders(const CellRange& range, bool outlineOnly) {
    checkCell(range.top, range.left);
    checkCell(range.bottom, range.right);
    for (int r = range.top; r <= range.bottom; ++r) {
        for (int c = range.left; c <= range.right; ++c) {
            formatRange(CellRange::cell(r, c), [&](CellStyle& s) {
                s.diagonal = BorderLine::None;
                s.diagonalUp = s.diagonalDown = false;
                const BorderLine inner = BorderLine::Thin;
                if (c == range.left)
                    s.left = BorderLine::Medium;
                else if (!outlineOnly)
                    s.left = inner;
                if (c == range.right)
                    s.right = BorderLine::Medium;
                else if (!outlineOnly)
                    s.right = inner;
                if (r == range.top)
                    s.top = BorderLine::Medium;
                else if (!outlineOnly)
                    s.top = inner;
                if (r == range.bottom)
                    s.bottom = BorderLine::Medium;
                else if (!outlineOnly)
                    s.bottom = inner;
            });
        }
    }
}

void Sheet::setEdge(const CellRange& range, Edge edge, BorderLine line) {
    for (int r = range.top; r <= range.bottom; ++r) {
        for (int c = range.left; c <= range.right; ++c) {
            formatRange(CellRange::cell(r, c), [&](CellStyle& s) {
                s.diagonal = BorderLine::None;
                s.diagonalUp = s.diagonalDown = false;
                switch (edge) {
                case Edge::Left:
                    if (c == range.left)
                        s.left = line;
                    break;
                case Edge::Right:
                    if (c == range.right)
                        s.right = line;
                    break;
                case Edge::Top:
                    if (r == range.top)
                        s.top = line;
                    break;
                case Edge::Bottom:
                    if (r == range.bottom)
                        s.bottom = line;
                    break;
                case Edge::InsideVertical:
                    if (c > range.left)
                        s.left = line;
                    if (c < range.right)
                        s.right = line;
                    break;
                case Edge::InsideHorizontal:
                    if (r > range.top)
                        s.top = line;
                    if (r < range.bottom)
                        s.bottom = line;
                    break;
                }
            });
        }
    }
}

// --- merges ----------------------------------------------------------------------------

bool Sheet::isCovered(int row, int col) const {
    if (merges_.empty())
        return false;
    if (!coverIndex_) {
        coverIndex_ = std::make_unique<std::unordered_map<std::uint64_t, int>>();
        for (int i = 0; i < static_cast<int>(merges_.size()); ++i) {
            const CellRange& m = merges_[i];
            for (int r = m.top; r <= m.bottom; ++r) {
                for (int c = m.left; c <= m.right; ++c) {
                    if (r != m.top || c != m.left)
                        coverIndex_->emplace(key(r, c), i);
                }
            }
        }
    }
    return coverIndex_->count(key(row, col)) != 0;
}

std::optional<CellRange> Sheet::mergeAt(int row, int col) const {
    for (const CellRange& m : merges_) {
        if (m.contains(row, col))
            return m;
    }
    return std::nullopt;
}

void Sheet::unmerge(const CellRange& range) {
    std::erase_if(merges_, [&](const CellRange& m) { return m.intersects(range); });
    mergesChanged();
}

void Sheet::merge(const CellRange& range) {
    checkCell(range.top, range.left);
    checkCell(range.bottom, range.right);
    unmerge(range);
    if (range.isSingleCell())
        return;
    for (int r = range.top; r <= std::min(range.bottom, rowCount()); ++r) {
        auto& cells = rows_[r - 1].cells;
        for (int c = range.left; c <= std::min(range.right, static_cast<int>(cells.size())); ++c) {
            if (r != range.top || c != range.left) {
                cells[c - 1].value = CellValue();
                cells[c - 1].formula.reset();
            }
        }
    }
    merges_.push_back(range);
    mergesChanged();
}

// --- rows and columns ------------------------------------------------------------------

double Sheet::rowHeight(int row) const {
    if (row >= 1 && row <= rowCount() && rows_[row - 1].height >= 0)
        return rows_[row - 1].height;
    return defaultRowHeight_;
}

void Sheet::setRowHeight(int row, double points) {
    checkCell(row, 1);
    rowAt(row).height = std::clamp(points, 0.0, 409.0);
}

bool Sheet::hasCustomHeight(int row) const {
    return row >= 1 && row <= rowCount() && rows_[row - 1].height >= 0;
}

void Sheet::setRowHidden(int row, bool hidden) {
    checkCell(row, 1);
    rowAt(row).hidden = hidden;
}

bool Sheet::isRowHidden(int row) const {
    return row >= 1 && row <= rowCount() && rows_[row - 1].hidden;
}

double Sheet::columnWidth(int col) const {
    if (col >= 1 && col <= columnCount() && cols_[col - 1].width >= 0)
        return cols_[col - 1].width;
    return defaultColumnWidth_;
}

void Sheet::setColumnWidth(int col, double width) {
    checkCell(1, col);
    columnAt(col).width = std::clamp(width, 0.0, 255.0);
}

void Sheet::setColumnHidden(int col, bool hidden) {
    checkCell(1, col);
    columnAt(col).hidden = hidden;
}

bool Sheet::isColumnHidden(int col) const {
    return col >= 1 && col <= columnCount() && cols_[col - 1].hidden;
}

void Sheet::autoFitColumns(int firstCol, int lastCol) {
    for (int c = firstCol; c <= lastCol; ++c) {
        double width = 0;
        for (int r = 1; r <= rowCount(); ++r) {
            const auto m = mergeAt(r, c);
            if (m && m->columns() > 1)
                continue;
            const QString t = text(r, c);
            if (t.isEmpty())
                continue;
            const CellStyle& s = style(r, c);
            // Characters of the default 10-point font, a little wider for bold.
            double w = 0;
            if (s.rotation == 90 || s.rotation == -90 || s.rotation == 255) {
                w = s.fontSize / 10.0 * 1.6;
            } else {
                for (const QString& line : t.split(u'\n'))
                    w = std::max(w, line.size() * (s.fontSize / 10.0) * (s.bold ? 1.1 : 1.0));
            }
            width = std::max(width, w + 1.0);
        }
        if (width > 0)
            setColumnWidth(c, std::min(width, 255.0));
    }
}

} // namespace office
