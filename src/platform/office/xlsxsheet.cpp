// One worksheet part of an .xlsx file, read as a stream: memory follows the cells the file
// holds, not the size of its XML, and no element nests the reader deeper into the stack.
#include "office/officeerror.h"
#include "office/sheetloader.h"
#include "office/xlsxreader.h"
#include "office/xlsxwriting.h"
#include "office/xmlpart.h"

#include <QDate>

#include <cmath>
#include <string_view>
#include <unordered_map>

namespace office {

namespace {

// Dollar signs of absolute references are stripped first, so "$A$1:$C$3" reads as "A1:C3". A
// single name gives a one-cell range; more than one colon or a name that does not parse gives
// nullopt.
std::optional<CellRange> parseRange(QStringView text) {
    const QString plain = text.toString().remove(u'$');
    const QStringList parts = plain.split(u':');
    int r1 = 0, c1 = 0, r2 = 0, c2 = 0;
    if (parts.isEmpty() || parts.size() > 2 || !parseCellName(parts[0], r1, c1))
        return std::nullopt;
    if (parts.size() == 1)
        return CellRange::cell(r1, c1);
    if (!parseCellName(parts[1], r2, c2))
        return std::nullopt;
    return CellRange::of(r1, c1, r2, c2);
}

// Ranges are separated by spaces, so "A1:A5 C2" gives two ranges. Pieces that do not parse are
// dropped, so the result may be empty.
std::vector<CellRange> parseRanges(QStringView sqref) {
    std::vector<CellRange> out;
    for (const QStringView part : sqref.split(u' ', Qt::SkipEmptyParts)) {
        if (const auto r = parseRange(part))
            out.push_back(*r);
    }
    return out;
}

// The file's widths include the cell padding; the model keeps the characters shown.
double shownWidth(double fileWidth) {
    // The width becomes whole pixels at 7 per character, clamped to 0..255 characters. Example:
    // 8.43 gives 59.01 + 0.5, truncated to 59 pixels; that is above 12, so (59 - 5) / 7 * 100 =
    // 771.4, which rounds to 771 and gives 7.71.
    const double pixels = std::trunc(std::clamp(fileWidth, 0.0, 255.0) * 7 + 0.5);
    // Up to 12 pixels the width is a plain fraction of 12. A file width of 1.0 gives 7 pixels, and
    // 7 / 12 is about 0.58.
    if (pixels <= 12)
        return pixels / 12;
    return std::trunc((pixels - 5) / 7 * 100 + 0.5) / 100;
}

// Streams one sheet part into a Sheet. run() walks every token and hands each start element to a
// handler by name. Cell content, inline strings, header/footer text and validation formulas are
// consumed by their own handlers through eachInside, so the main loop never sees those inner
// elements. Row and column cursors, shared-formula masters and merges live in the reader across
// elements, and notes are read from a separate part at the end.
class SheetReader {
public:
    SheetReader(XlsxContext& ctx, Sheet& sheet, const QString& part)
        : ctx_(ctx), sheet_(sheet), part_(part), loader_(sheet) {}

    void run() {
        // Relations are loaded before the stream, because hyperlink() and legacyDrawing() look ids
        // up in rels_ as their elements arrive.
        rels_ = ctx_.relations(part_);
        auto stream = ctx_.largePart(part_);
        if (!stream)
            ctx_.damaged(part_);
        // xml_ points at this local stream, so the handlers may only run inside run().
        XmlStream xml(XlsxContext::source(*stream));
        xml_ = &xml;
        // Both Finished and Failed end the loop; the stream is then handed, in either state, to
        // finishStream.
        for (auto token = xml.next(); token != XmlStream::Finished && token != XmlStream::Failed;
             token = xml.next()) {
            if (token == XmlStream::Start)
                element();
        }
        // The stream is closed and the loader finished before merges and notes are handled, since
        // neither of those reads the stream.
        ctx_.finishStream(xml, *stream, part_);
        loader_.finish();
        // The merge count is checked once more over the whole list before it is given to the
        // sheet.
        if (static_cast<int>(merges_.size()) > XlsxLimits::kMerges)
            ctx_.tooLarge();
        sheet_.setMerges(std::move(merges_));
        // Notes come last, because the drawing that marks shown notes is known only once
        // legacyDrawing has been seen.
        readComments();
    }

private:
    // Attributes of the element being handled.
    const char* raw(const char* name) { return xml_->attribute(name); }
    // A missing attribute gives a null QString, so callers test isEmpty() to tell absent from
    // present.
    QString attr(const char* name) {
        const char* v = raw(name);
        return v ? QString::fromUtf8(v) : QString();
    }
    // on, integer and real pass the raw attribute to the shared parsers, with a fallback for when
    // it is absent. For example, on("showGridLines", true) is true when the attribute is missing.
    bool on(const char* name, bool otherwise = false) { return flagValue(raw(name), otherwise); }
    int integer(const char* name, int otherwise) { return intValue(raw(name), otherwise); }
    double real(const char* name, double otherwise) { return realValue(raw(name), otherwise); }
    bool is(const char* name) const { return xml_->is(name); }
    // The tokens of the current element's content, up to its end.
    template <typename F> void eachInside(const char* element, F&& onStart) {
        // Consumes tokens up to the end tag with the given name. onStart runs for each start tag
        // inside, at any depth, with xml_ positioned on that tag.
        for (auto token = xml_->next(); token != XmlStream::Finished && token != XmlStream::Failed;
             token = xml_->next()) {
            if (token == XmlStream::End && is(element))
                return;
            if (token == XmlStream::Start)
                onStart();
        }
    }
    void lost(const QString& what) { ctx_.lost(&sheet_, what); }
    // Validations, hyperlinks, comments and stored shared masters all share this one counter and
    // its limit.
    void countItem() {
        if (++items_ > XlsxLimits::kItems)
            ctx_.tooLarge();
    }

    // Each element the sheet part may hold goes to its reader; what the writer cannot
    // keep is named; anything else is passed over. Looked up by name, as a hostile part may
    // hold millions of elements.
    void element() {
        using Handler = void (SheetReader::*)();
        // The tables are function-static, so they are built once and shared by every reader. Names
        // are matched exactly as the stream reports them.
        static const std::unordered_map<std::string_view, Handler> handlers = {
            {"row", &SheetReader::row},
            {"c", &SheetReader::cell},
            {"col", &SheetReader::column},
            {"mergeCell", &SheetReader::mergeCell},
            {"sheetFormatPr", &SheetReader::format},
            {"sheetView", &SheetReader::view},
            {"pane", &SheetReader::pane},
            {"selection", &SheetReader::selection},
            {"tabColor", &SheetReader::tabColor},
            {"outlinePr", &SheetReader::outline},
            {"pageSetUpPr", &SheetReader::fitToPage},
            {"printOptions", &SheetReader::printOptions},
            {"pageMargins", &SheetReader::margins},
            {"pageSetup", &SheetReader::pageSetup},
            {"headerFooter", &SheetReader::headerFooter},
            {"rowBreaks", &SheetReader::rowBreaks},
            {"colBreaks", &SheetReader::columnBreaks},
            {"brk", &SheetReader::pageBreak},
            {"dataValidation", &SheetReader::validation},
            {"hyperlink", &SheetReader::hyperlink},
            {"autoFilter", &SheetReader::autoFilter},
            {"legacyDrawing", &SheetReader::legacyDrawing},
        };
        // Elements found here are reported as lost with a readable description, and several names
        // may share one description.
        static const std::unordered_map<std::string_view, const char*> lostOnes = {
            {"filterColumn", "условия автофильтра"},
            {"conditionalFormatting", "условное форматирование"},
            {"drawing", "рисунки, диаграммы и фигуры"},
            {"legacyDrawingHF", "рисунки в колонтитулах"},
            {"picture", "фоновый рисунок"},
            {"tablePart", "таблицы"},
            {"sheetProtection", "защита листа"},
            {"oleObjects", "внедрённые объекты и элементы управления"},
            {"controls", "внедрённые объекты и элементы управления"},
            {"sparklineGroup", "спарклайны"},
        };
        // A name in neither table, such as sheetData, is passed over, while its children still
        // arrive one by one through the main loop.
        const std::string_view name = xml_->name();
        if (const auto h = handlers.find(name); h != handlers.end())
            (this->*(h->second))();
        else if (const auto l = lostOnes.find(name); l != lostOnes.end())
            lost(QString::fromUtf8(l->second));
    }

    void fitToPage() { sheet_.pageSetup().fitToPage = on("fitToPage"); }
    // rowBreaks and colBreaks only set the mode. Their brk children arrive later through the main
    // loop, and pageBreak() reads the mode.
    void rowBreaks() { breaksOfRows_ = true; }
    void columnBreaks() { breaksOfRows_ = false; }
    // The id is a relation id. An unknown id gives an empty target, and readComments() then skips
    // the drawing.
    void legacyDrawing() { legacyDrawing_ = rels_.value(attr("id")).target; }

    // --- cells ---------------------------------------------------------------------------

    void row() {
        // Without an r attribute the row follows the previous one, so rows 1, 2 and 3 may be
        // written without numbers.
        const int n = integer("r", rowNo_ + 1);
        if (n < 1 || n > kMaxRows)
            ctx_.damaged(part_);
        rowNo_ = n;
        // Each row resets the column cursor, so cells without r start again at column 1.
        colNo_ = 0;
        Sheet::Row& r = loader_.row(n);
        // Height is taken only when marked custom, and is clamped to 0..409. A present but
        // unparseable ht falls back to -1, which clamps to 0.
        if (on("customHeight") && !attr("ht").isEmpty())
            r.height = std::clamp(real("ht", -1), 0.0, 409.0);
        r.hidden = on("hidden");
        // The outline level is kept within 0..7, so 9 becomes 7.
        r.outlineLevel = static_cast<std::uint8_t>(std::clamp(integer("outlineLevel", 0), 0, 7));
        r.collapsed = on("collapsed");
        // Row-wide formats are not carried; only a non-zero style on a customFormat row is
        // reported.
        if (on("customFormat") && integer("s", 0) != 0)
            lost(QStringLiteral("оформление целых строк"));
    }

    // Maps a file xf index to the pool id gathered by the styles reader. A negative or unknown
    // index gives 0.
    std::uint32_t style(int fileStyle) const {
        return fileStyle >= 0 && fileStyle < static_cast<int>(ctx_.styleIds.size())
                   ? ctx_.styleIds[fileStyle]
                   : 0;
    }

    void cell() {
        // A cell without r takes the current row and the column after the previous cell, so three
        // bare cells in row 4 land in columns 1, 2 and 3.
        int row = rowNo_;
        int col = colNo_ + 1;
        if (const char* ref = raw("r");
            ref && *ref && !parseCellName(std::string_view(ref), row, col))
            ctx_.damaged(part_);
        // This also catches a cell that comes before any row element, while rowNo_ is still 0.
        if (row < 1 || col > kMaxColumns)
            ctx_.damaged(part_);
        // An explicit r also moves the cursor, so a following bare cell lands just to its right.
        colNo_ = col;
        const QString type = attr("t");
        const std::uint32_t styleId = style(integer("s", 0));
        QString rawValue;
        bool hasValue = false;
        QString inlineText;
        bool isInline = false;
        QString formulaText;
        QString formulaKind;
        int sharedIndex = -1;
        bool hasFormula = false;
        // The cell's own elements: <v>, <f>, <is>.
        eachInside("c", [&] {
            // <is> is consumed to its end tag by inlineString(), so its inner <t> elements never
            // reach this callback.
            if (is("v")) {
                rawValue = xml_->text();
                hasValue = true;
            } else if (is("f")) {
                formulaKind = attr("t");
                sharedIndex = integer("si", -1);
                formulaText = xml_->text();
                hasFormula = true;
            } else if (is("is")) {
                inlineText = inlineString();
                isInline = true;
            }
        });
        // A broken stream leaves the cell unwritten; the main loop then ends on the same failure.
        if (xml_->failed())
            return;
        // A cell with no content but a non-default style is still kept, so formatted blank cells
        // survive.
        const bool plain = !hasValue && !hasFormula && !isInline;
        if (plain && styleId == 0)
            return; // nothing worth keeping
        // The cell is counted before the model cell is made, so the limit covers every kept cell.
        ctx_.countCell();
        Sheet::Cell& c = loader_.cell(row, col);
        c.style = styleId;
        c.value = value(type, rawValue, hasValue, inlineText, isInline, styleId);
        // Cleared so that the cell carries a formula only when this element gives one.
        c.formula.reset();
        if (hasFormula) {
            ctx_.countFormula();
            c.formula = formula(formulaText, formulaKind, sharedIndex, row, col);
        }
    }

    // Joins every <t> of an inline string, whether plain or inside runs, and skips those within
    // phonetic <rPh> runs. The phonetic counter tracks nesting, so text resumes after the run's
    // end tag. Run formatting is reported as lost.
    QString inlineString() {
        QString text;
        int phonetic = 0;
        for (auto token = xml_->next(); token != XmlStream::Finished && token != XmlStream::Failed;
             token = xml_->next()) {
            if (token == XmlStream::End) {
                if (is("is"))
                    break;
                if (is("rPh"))
                    --phonetic;
            } else if (token == XmlStream::Start) {
                if (is("rPh"))
                    ++phonetic;
                else if (is("rPr"))
                    lost(QStringLiteral("оформление части текста в ячейке"));
                else if (is("t") && phonetic == 0)
                    text += xml_->text();
            }
        }
        return text;
    }

    // The t attribute decides the kind: s indexes the shared strings, inlineStr or a bare <is>
    // gives inline text, str is formula text, b is a boolean, e an error and d an ISO date.
    // Anything else is read as a number.
    CellValue value(const QString& type, const QString& raw, bool hasValue,
                    const QString& inlineText, bool isInline, std::uint32_t styleId) {
        if (type == QLatin1String("s")) {
            bool ok = false;
            const int i = raw.toInt(&ok);
            // An index out of range, or an empty shared string, gives an empty cell rather than
            // empty text.
            if (ok && i >= 0 && i < ctx_.strings.size() && !ctx_.strings[i].isEmpty())
                return ctx_.strings[i];
            return CellValue();
        }
        // An <is> with no <v> is read as inline text even when t is missing.
        if (type == QLatin1String("inlineStr") || (isInline && !hasValue)) {
            ctx_.countText(inlineText.size());
            return inlineText.isEmpty() ? CellValue()
                                        : CellValue(xlsx::unescapeXmlText(inlineText));
        }
        // From here on a value needs <v>; a formula cell without one gets an empty value.
        if (!hasValue)
            return CellValue();
        if (type == QLatin1String("str")) {
            ctx_.countText(raw.size());
            return xlsx::unescapeXmlText(raw);
        }
        // After trimming, only "1" or "true" count as true; any other text is false.
        if (type == QLatin1String("b"))
            return raw.trimmed() == QLatin1String("1") || raw.trimmed() == QLatin1String("true");
        if (type == QLatin1String("e"))
            return ErrorValue{raw.trimmed()};
        if (type == QLatin1String("d")) {
            // An ISO date, as some writers store dates.
            const QDateTime m = QDateTime::fromString(raw.trimmed(), Qt::ISODate);
            if (!m.isValid())
                return CellValue();
            const QDate d = m.date();
            // The time of day becomes the fraction: 12:00 adds 43200000 / 86400000 = 0.5 to the
            // day's serial.
            return dateToSerial(d.year(), d.month(), d.day()) +
                   m.time().msecsSinceStartOfDay() / 86400000.0;
        }
        bool ok = false;
        // Text that is not a number gives ok false and, once past the finite check, an empty cell.
        double d = raw.trimmed().toDouble(&ok);
        // NaN, infinity or a number beyond the range: kept as the model keeps such a number,
        // never read as an empty cell (that an import would take for 0).
        if (!std::isfinite(d))
            return CellValue(ErrorValue{QStringLiteral("#NUM!")});
        if (!ok)
            return CellValue();
        // The model counts days from 1900, as nearly every book does.
        if (ctx_.date1904 && sheet_.styles().at(styleId).isDateFormat())
            d += 1462;
        // In a 1904-based book a date-formatted number has 1462 days added above, the gap between
        // the two date bases, so serial 0 returns as 1462. Other numbers return unchanged.
        return d;
    }

    // A shared master carries formula text and an si index and is stored in shared_. Later cells
    // with the same si and empty text get a copy, moved by their offset from the master.
    std::unique_ptr<Formula> formula(const QString& text, const QString& kind, int shared, int row,
                                     int col) {
        // These kinds are not carried, so the cell keeps its value and gets no formula.
        if (kind == QLatin1String("array") || kind == QLatin1String("dataTable")) {
            lost(QStringLiteral("формулы массива и таблицы подстановки (остаются значения)"));
            return nullptr;
        }
        const bool isShared = kind == QLatin1String("shared");
        // Example: master at row 2, column 3, and a follower at row 5, column 3; the copy is moved
        // by 3 rows and 0 columns. A follower whose master was never stored gets no formula.
        if (isShared && text.isEmpty()) {
            auto it = shared_.find(shared);
            if (it == shared_.end())
                return nullptr;
            // Each copy is a whole formula: a long one used by many cells is bounded here.
            ctx_.countFormulaText(it->second.length);
            auto copy = std::make_unique<Formula>(it->second.formula);
            copy->translate(row - it->second.row, col - it->second.col);
            return copy;
        }
        // An empty non-shared <f> gives no formula.
        if (text.isEmpty())
            return nullptr;
        ctx_.countFormulaText(text.size());
        std::unique_ptr<Formula> f;
        try {
            // The text is parsed in English syntax relative to this cell, with the book passed in.
            f = std::make_unique<Formula>(
                Formula::parse(text, Formula::Syntax::English, row, col, &ctx_.book));
        } catch (const OfficeError&) {
            // Text the parser rejects is kept verbatim as an opaque formula rather than dropped.
            f = std::make_unique<Formula>(Formula::opaque(text));
            // Its copies in other cells could not follow their own places: they keep values.
            if (isShared)
                lost(QStringLiteral("общие формулы, которые программа не разбирает (остаются "
                                    "значения)"));
        }
        // Only parsed masters with a non-negative index are stored. A later master with the same
        // si replaces the earlier one.
        if (isShared && shared >= 0 && !f->isOpaque()) {
            // shared_ is bounded by the same item limit as validations and links.
            if (shared_.size() >= static_cast<std::size_t>(XlsxLimits::kItems))
                ctx_.tooLarge();
            shared_.insert_or_assign(shared, Shared{*f, row, col, text.size()});
        }
        return f;
    }

    // --- rows, columns, merges -------------------------------------------------------------

    void column() {
        // A column span runs from min to max, clamped to the sheet. A max below min is raised to
        // min, and a missing max means just column min.
        const int lo = std::clamp(integer("min", 1), 1, kMaxColumns);
        const int hi = std::clamp(integer("max", lo), lo, kMaxColumns);
        // A file describes each column once; overlapping spans only make work.
        columnsSet_ += hi - lo + 1;
        // The running total may reach four times the column count: four col elements covering
        // every column pass, and a fifth counts as damage.
        if (columnsSet_ > 4 * kMaxColumns)
            ctx_.damaged(part_);
        // customWidth defaults to true here, so a width given without the flag is still applied.
        const bool hasWidth = !attr("width").isEmpty() && on("customWidth", true);
        const double width = shownWidth(real("width", 8.43));
        const bool hidden = on("hidden");
        // Whether the attribute is present, not its value, decides if columns get a style, so
        // style="0" sets the mapped id of xf 0.
        const bool styled = !attr("style").isEmpty();
        const std::uint32_t styleId = style(integer("style", 0));
        const int level = integer("outlineLevel", 0);
        const bool collapsed = on("collapsed");
        // Every column in the span gets the same settings. Settings this element does not give are
        // left alone, so an earlier col element's values survive.
        for (int i = lo; i <= hi; ++i) {
            if (hasWidth)
                sheet_.setColumnWidth(i, width);
            if (hidden)
                sheet_.setColumnHidden(i, true);
            if (styled)
                sheet_.setColumnStyle(i, styleId);
            if (level > 0 || collapsed)
                sheet_.setColumnOutline(i, level, collapsed);
        }
    }

    // Past the limit the context is told before the push. A ref that does not parse is dropped.
    void mergeCell() {
        if (static_cast<int>(merges_.size()) >= XlsxLimits::kMerges)
            ctx_.tooLarge();
        if (const auto r = parseRange(attr("ref")))
            merges_.push_back(*r);
    }

    void format() {
        // Each default is set only when its attribute is present. The column width goes through
        // the same pixel conversion as col widths.
        if (!attr("defaultRowHeight").isEmpty())
            sheet_.setDefaultRowHeight(std::clamp(real("defaultRowHeight", 12.75), 0.0, 409.0));
        if (!attr("defaultColWidth").isEmpty())
            sheet_.setDefaultColumnWidth(shownWidth(real("defaultColWidth", 9.14)));
    }

    // --- views and printing -------------------------------------------------------------

    void view() {
        // Every sheetView writes the same view, so with several the last one wins, and the second
        // and later ones are reported.
        SheetView& v = sheet_.view();
        v.showGridLines = on("showGridLines", true);
        v.showZeros = on("showZeros", true);
        v.rightToLeft = on("rightToLeft");
        // Zoom outside 10..400 is pulled in, so 500 becomes 400.
        v.zoom = std::clamp(integer("zoomScale", 100), 10, 400);
        if (++views_ > 1)
            lost(QStringLiteral("несколько окон просмотра листа"));
    }

    void pane() {
        const QString state = attr("state");
        // Only frozen panes are kept; a plain split is reported and ignored.
        if (state != u"frozen" && state != u"frozenSplit") {
            lost(QStringLiteral("разделение окна без закрепления"));
            return;
        }
        SheetView& v = sheet_.view();
        // ySplit counts frozen rows, so the first unfrozen row is one more: ySplit 3 gives
        // frozenRow 4, and no split gives 1.
        v.frozenRow = std::clamp(static_cast<int>(real("ySplit", 0)) + 1, 1, kMaxRows);
        v.frozenCol = std::clamp(static_cast<int>(real("xSplit", 0)) + 1, 1, kMaxColumns);
    }

    void selection() {
        int row = 0, col = 0;
        // Only the active cell is kept. A selection without a parseable activeCell leaves the view
        // as it was.
        if (!parseCellName(attr("activeCell"), row, col))
            return;
        SheetView& v = sheet_.view();
        v.activeRow = row;
        v.activeCol = col;
    }

    void tabColor() {
        // The last six hex digits are the colour, so "FF123456" gives 0x123456. A tab colour
        // without rgb is reported.
        if (attr("rgb").size() >= 6)
            sheet_.view().tabColor = attr("rgb").right(6).toUInt(nullptr, 16);
        else
            lost(QStringLiteral("цвет ярлычка из темы оформления"));
    }

    void outline() {
        SheetView& v = sheet_.view();
        // Each flag is true when its attribute is absent.
        v.summaryBelow = on("summaryBelow", true);
        v.summaryRight = on("summaryRight", true);
        v.outlineSymbols = on("showOutlineSymbols", true);
    }

    void printOptions() {
        PageSetup& p = sheet_.pageSetup();
        p.centerHorizontally = on("horizontalCentered");
        p.centerVertically = on("verticalCentered");
        p.printGridLines = on("gridLines");
        p.printHeadings = on("headings");
    }

    void margins() {
        PageSetup& p = sheet_.pageSetup();
        // A margin the file does not give is stored as -1.
        p.marginLeft = real("left", -1);
        p.marginRight = real("right", -1);
        p.marginTop = real("top", -1);
        p.marginBottom = real("bottom", -1);
        p.marginHeader = real("header", -1);
        p.marginFooter = real("footer", -1);
    }

    void pageSetup() {
        PageSetup& p = sheet_.pageSetup();
        // Missing attributes take paper size 0, scale 100, and fit to 1 page wide by 1 page high.
        p.paperSize = integer("paperSize", 0);
        p.scale = integer("scale", 100);
        p.fitToWidth = integer("fitToWidth", 1);
        p.fitToHeight = integer("fitToHeight", 1);
        const QString o = attr("orientation");
        // Any other orientation, including none, becomes Default.
        p.orientation = o == u"landscape"  ? PageSetup::Orientation::Landscape
                        : o == u"portrait" ? PageSetup::Orientation::Portrait
                                           : PageSetup::Orientation::Default;
        p.acrossThenDown = attr("pageOrder") == u"overThenDown";
        // The first page number is taken only when useFirstPageNumber is set, and is clamped to
        // 1..65535.
        if (on("useFirstPageNumber"))
            p.firstPageNumber = std::clamp(integer("firstPageNumber", 1), 1, 65535);
    }

    void headerFooter() {
        // Either flag means the first-page or even-page headers may hold text the model does not
        // keep.
        const bool different = on("differentFirst") || on("differentOddEven");
        PageSetup& p = sheet_.pageSetup();
        // Only oddHeader and oddFooter are kept. Other headers and footers with text are reported
        // when a flag allows them, and are otherwise ignored.
        eachInside("headerFooter", [&] {
            const bool odd = is("oddHeader") || is("oddFooter");
            const bool header = is("oddHeader");
            const QString text = xml_->text();
            if (odd)
                (header ? p.header : p.footer) = text;
            else if (different && !text.isEmpty())
                lost(QStringLiteral("особые колонтитулы первой или чётных страниц"));
        });
    }

    void pageBreak() {
        const int id = integer("id", 0);
        // A break after row id is stored as id + 1, so id 20 gives 21. An id of 0, or one at or
        // past the sheet's end, is ignored.
        if (breaksOfRows_ && id > 0 && id < kMaxRows)
            sheet_.pageSetup().rowBreaks.insert(id + 1);
        else if (!breaksOfRows_ && id > 0 && id < kMaxColumns)
            sheet_.pageSetup().columnBreaks.insert(id + 1);
    }

    // --- validation, links, filters, notes ------------------------------------------------

    void validation() {
        // Counted before parsing, so validations that are later dropped still count toward the
        // limit.
        countItem();
        using V = DataValidation;
        V v;
        v.ranges = parseRanges(attr("sqref"));
        static const std::pair<const char16_t*, V::Type> types[] = {
            {u"whole", V::Type::Whole},  {u"decimal", V::Type::Decimal},
            {u"list", V::Type::List},    {u"date", V::Type::Date},
            {u"time", V::Type::Time},    {u"textLength", V::Type::TextLength},
            {u"custom", V::Type::Custom}};
        // A missing or unknown type leaves v.type unchanged.
        for (const auto& [text, type] : types) {
            if (attr("type") == text)
                v.type = type;
        }
        static const std::pair<const char16_t*, V::Operator> ops[] = {
            {u"notBetween", V::Operator::NotBetween},
            {u"equal", V::Operator::Equal},
            {u"notEqual", V::Operator::NotEqual},
            {u"greaterThan", V::Operator::Greater},
            {u"lessThan", V::Operator::Less},
            {u"greaterThanOrEqual", V::Operator::GreaterOrEqual},
            {u"lessThanOrEqual", V::Operator::LessOrEqual}};
        // A missing operator, or "between" (which has no entry), leaves v.op unchanged.
        for (const auto& [text, op] : ops) {
            if (attr("operator") == text)
                v.op = op;
        }
        v.allowBlank = on("allowBlank");
        v.dropDown = !on("showDropDown"); // the file stores the arrow's absence
        v.showInput = on("showInputMessage");
        v.showError = on("showErrorMessage");
        v.errorStyle = attr("errorStyle") == u"warning"       ? V::ErrorStyle::Warning
                       : attr("errorStyle") == u"information" ? V::ErrorStyle::Information
                                                              : V::ErrorStyle::Stop;
        v.errorTitle = attr("errorTitle");
        v.errorMessage = attr("error");
        v.inputTitle = attr("promptTitle");
        v.inputMessage = attr("prompt");
        // formula1 fills formula1, and any other child element fills formula2.
        eachInside("dataValidation", [&] {
            const bool first = is("formula1");
            const QString text = xml_->text();
            (first ? v.formula1 : v.formula2) = text;
        });
        // Validations with no type or no parseable range are dropped.
        if (v.type != V::Type::Any && !v.ranges.empty())
            sheet_.validations().push_back(std::move(v));
    }

    void hyperlink() {
        countItem();
        // A ref that does not parse drops the link.
        const auto range = parseRange(attr("ref"));
        if (!range)
            return;
        // A link over a range is kept on its top-left cell only.
        if (!range->isSingleCell())
            lost(QStringLiteral("ссылки на диапазон ячеек (остаётся ссылка в первой ячейке)"));
        CellLink link;
        link.row = range->top;
        link.col = range->left;
        link.location = attr("location");
        link.tooltip = attr("tooltip");
        const QString id = attr("id");
        // A relation that is not external drops the whole link. A link with only a location is
        // kept without a URL.
        if (!id.isEmpty()) {
            const XlsxRelation rel = rels_.value(id);
            if (!rel.external)
                return;
            link.url = rel.target;
        }
        // A link with neither a URL nor a location is not kept.
        if (!link.url.isEmpty() || !link.location.isEmpty())
            sheet_.links().push_back(std::move(link));
    }

    void autoFilter() {
        if (const auto r = parseRange(attr("ref")))
            sheet_.autoFilter() = *r;
    }

    void readComments() {
        QString part;
        // If there are several comments relations, the last one wins.
        for (const XlsxRelation& r : rels_) {
            if (r.type == QLatin1String("comments"))
                part = r.target;
        }
        const QByteArray data = part.isEmpty() ? QByteArray() : ctx_.smallPart(part);
        if (data.isEmpty())
            return;
        pugi::xml_document doc;
        xml::load(doc, data, ctx_.file, part);
        pugi::xml_node root = doc.document_element();
        QStringList authors;
        // Authors keep their file order, so authorId indexes them. A missing or out-of-range id
        // gives an empty author.
        xml::eachChild(xml::child(root, "authors"), "author",
                       [&](pugi::xml_node a) { authors.append(xml::qs(a.text().get())); });
        xml::eachChild(xml::child(root, "commentList"), "comment", [&](pugi::xml_node c) {
            countItem();
            int row = 0;
            int col = 0;
            // Comments whose ref does not parse are skipped but have already been counted.
            if (!parseCellName(xml::qs(c.attribute("ref").value()), row, col))
                return;
            CellComment note;
            note.row = row;
            note.col = col;
            note.author = authors.value(c.attribute("authorId").as_int(-1));
            // The text under <text> has its escapes resolved, and is then counted toward the text
            // limit.
            note.text = xlsx::unescapeXmlText(xml::textOf(xml::child(c, "text")));
            ctx_.countText(note.text.size());
            sheet_.comments().push_back(std::move(note));
        });
        // A note shown all the time says so in the drawing that holds its box.
        const QByteArray vml =
            legacyDrawing_.isEmpty() ? QByteArray() : ctx_.smallPart(legacyDrawing_);
        // A plain byte search: any <x:Visible in the drawing reports shown notes once for the
        // sheet.
        if (vml.contains("<x:Visible"))
            lost(QStringLiteral("постоянно показанные примечания"));
    }

    // A stored shared master: its parsed formula, its cell, and its text length, which each copy
    // charges to the formula-text limit.
    struct Shared {
        Formula formula;
        int row;
        int col;
        qsizetype length; // of its text
    };

    XlsxContext& ctx_;
    Sheet& sheet_;
    QString part_;
    SheetLoader loader_;
    // Set only inside run(), pointing at run's local stream.
    XmlStream* xml_ = nullptr;
    QHash<QString, XlsxRelation> rels_;
    std::map<int, Shared> shared_;
    std::vector<CellRange> merges_;
    QString legacyDrawing_;
    // rowNo_ and colNo_ are the cursors for rows and cells that omit r.
    int rowNo_ = 0;
    int colNo_ = 0;
    int items_ = 0;
    // The sum of all col span widths, which bounds the work that overlapping spans can cause.
    int columnsSet_ = 0;
    int views_ = 0;
    // Which kind of break the following brk elements are; rowBreaks and colBreaks set it.
    bool breaksOfRows_ = true;
};

} // namespace

// Builds a reader for the part and runs it to the end.
void readXlsxSheet(XlsxContext& ctx, Sheet& sheet, const QString& part) {
    SheetReader(ctx, sheet, part).run();
}

} // namespace office
