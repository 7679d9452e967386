/*
 * Writes a Workbook to an .xlsx file through libxlsxwriter, then edits parts of the written
 * package that the library cannot express. XlsxWriter::save opens a library workbook on a
 * temporary path and hands it to a Writer. Writer::run recalculates, adds every worksheet in model
 * order, and then fills each sheet: columns, rows, merges, sheet features and cells. Library
 * formats are built on demand, one per style id, and cached. Cells whose result is an error or a
 * truth value are written with a mark, and their sheet index is recorded. After the library closes
 * the file, those sheets' XML parts are patched, and styles.xml is patched too when the book's
 * default font is not Calibri 11.
 */
#include "office/workbookwriter.h"

#include "office/calcengine.h"
#include "office/officeerror.h"
#include "office/xlsxwriting.h"
#include "office/zippackage.h"

#include <QFile>

#include <cmath>
#include <unordered_map>

namespace office {

namespace {

// libxlsxwriter's own default format, which it always writes first.
bool HasLibraryDefaultFont(const CellStyle& s) {
    // True only for Calibri 11 that is not bold, italic or underlined and has the automatic colour
    // 0.
    return s.fontName == QStringLiteral("Calibri") && s.fontSize == 11 && !s.bold && !s.italic &&
           !s.underline && s.fontColor == 0;
}

// Copying the font name and size into a default-constructed style leaves operator== to compare
// every other field. The result is true only for a style that is the default in all but a font
// that is itself the library's default.
bool IsLibraryDefault(const CellStyle& s) {
    CellStyle library;
    library.fontName = s.fontName;
    library.fontSize = s.fontSize;
    return HasLibraryDefaultFont(s) && s == library;
}

// Maps each border kind of the model one to one. The final return covers a value outside the enum.
std::uint8_t lxwBorder(BorderLine line) {
    switch (line) {
    case BorderLine::None:
        return LXW_BORDER_NONE;
    case BorderLine::Thin:
        return LXW_BORDER_THIN;
    case BorderLine::Medium:
        return LXW_BORDER_MEDIUM;
    case BorderLine::Thick:
        return LXW_BORDER_THICK;
    case BorderLine::Dashed:
        return LXW_BORDER_DASHED;
    case BorderLine::Dotted:
        return LXW_BORDER_DOTTED;
    case BorderLine::Double:
        return LXW_BORDER_DOUBLE;
    case BorderLine::Hair:
        return LXW_BORDER_HAIR;
    }
    return LXW_BORDER_NONE;
}

// 0 is "automatic" in the model; libxlsxwriter takes 0 as "unset", so black is explicit.
lxw_color_t lxwColor(std::uint32_t rgb) {
    // For example, 0xFF0000 passes unchanged, and 0 becomes the library's black.
    return rgb == 0 ? static_cast<lxw_color_t>(LXW_COLOR_BLACK) : rgb;
}

// Lives for one save. It holds the book, the library workbook, the format cache by style id, and
// the indexes of sheets that need their result marks patched.
class Writer {
public:
    Writer(Workbook& book, lxw_workbook* wb) : book_(book), wb_(wb) {}

    // Recalculating first gives each formula a current value to be written beside it. When the
    // active sheet is hidden, the first visible sheet is shown instead; if no sheet is visible,
    // the active index stays as it was.
    void run() {
        book_.calc().recalculate();
        // The sheet shown first must be visible.
        int active = book_.activeSheetIndex();
        if (book_.sheet(active).view().visibility != SheetView::Visibility::Visible) {
            for (int i = 0; i < book_.sheetCount(); ++i) {
                if (book_.sheet(i).view().visibility == SheetView::Visibility::Visible) {
                    active = i;
                    break;
                }
            }
        }
        // Every worksheet is added before any is filled, in model order. So model sheet i becomes
        // the library's sheet i+1, which the part names patched in save rely on. A null worksheet
        // is reported as an invalid sheet name.
        std::vector<lxw_worksheet*> sheets;
        for (int i = 0; i < book_.sheetCount(); ++i) {
            const Sheet& sheet = book_.sheet(i);
            lxw_worksheet* ws = workbook_add_worksheet(wb_, sheet.name().toUtf8().constData());
            if (!ws)
                throw OfficeError(
                    QStringLiteral("Недопустимое имя листа \"%1\".").arg(sheet.name()));
            sheets.push_back(ws);
        }
        // marked_ is reset for each sheet, so patched_ receives only the indexes of sheets where
        // writeMarked ran. A hidden sheet that is chosen as the active one is activated rather
        // than hidden.
        for (int i = 0; i < book_.sheetCount(); ++i) {
            Sheet& sheet = book_.sheet(i);
            marked_ = false;
            writeSheet(sheet, sheets[i]);
            if (marked_)
                patched_.push_back(i);
            if (i == active)
                worksheet_activate(sheets[i]);
            else if (sheet.view().visibility != SheetView::Visibility::Visible)
                worksheet_hide(sheets[i]);
        }
        // Defined names are written last, once every sheet exists in the library workbook.
        xlsx::writeDefinedNames(book_, wb_);
    }

    const std::vector<int>& patchedSheets() const { return patched_; }

private:
    // Each style id gets one library format however many cells, columns or rows use it. The format
    // is built from the pool's CellStyle the first time and found in formats_ after that. A null
    // from the library is reported as bad_alloc.
    lxw_format* format(std::uint32_t id) {
        if (auto it = formats_.find(id); it != formats_.end())
            return it->second;
        const CellStyle& s = book_.stylePool()->at(id);
        lxw_format* f = workbook_add_format(wb_);
        if (!f)
            throw std::bad_alloc();
        format_set_font_name(f, xlsx::xmlText(s.fontName).constData());
        format_set_font_size(f, s.fontSize);
        // A plain Calibri 11 would be taken for the library's default, whose font the book's
        // own default replaces: the charset keeps it apart.
        if (id != 0 && IsLibraryDefault(s) && !HasLibraryDefaultFont(book_.stylePool()->at(0)))
            format_set_font_charset(f, 204);
        if (s.bold)
            format_set_bold(f);
        if (s.italic)
            format_set_italic(f);
        if (s.underline)
            format_set_underline(f, LXW_UNDERLINE_SINGLE);
        if (s.fontColor != 0)
            format_set_font_color(f, lxwColor(s.fontColor));
        // The table is indexed by HAlign's underlying value, so its order must follow the enum,
        // with General at index 0. General itself is skipped because it is the library's default.
        static const std::uint8_t h[] = {LXW_ALIGN_NONE,         LXW_ALIGN_LEFT, LXW_ALIGN_CENTER,
                                         LXW_ALIGN_RIGHT,        LXW_ALIGN_FILL, LXW_ALIGN_JUSTIFY,
                                         LXW_ALIGN_CENTER_ACROSS};
        if (s.hAlign != HAlign::General)
            format_set_align(f, h[static_cast<int>(s.hAlign)]);
        // Indexed by VAlign's value, with Bottom at index 0. Bottom is skipped as the default.
        static const std::uint8_t v[] = {LXW_ALIGN_VERTICAL_BOTTOM, LXW_ALIGN_VERTICAL_TOP,
                                         LXW_ALIGN_VERTICAL_CENTER, LXW_ALIGN_VERTICAL_JUSTIFY};
        if (s.vAlign != VAlign::Bottom)
            format_set_align(f, v[static_cast<int>(s.vAlign)]);
        // The model's 255 is handed on as 270. Any other non-zero value is clamped to -90..90, so
        // 120 becomes 90.
        if (s.rotation == 255)
            format_set_rotation(f, 270);
        else if (s.rotation != 0)
            format_set_rotation(f, static_cast<int16_t>(std::clamp(s.rotation, -90, 90)));
        if (s.wrap)
            format_set_text_wrap(f);
        if (s.shrinkToFit)
            format_set_shrink(f);
        // Indents are clamped to 15, so 20 becomes 15.
        if (s.indent > 0)
            format_set_indent(f, static_cast<std::uint8_t>(std::clamp(s.indent, 0, 15)));
        // An empty or "General" format leaves the library's default number format.
        if (s.numberFormat != QStringLiteral("General") && !s.numberFormat.isEmpty())
            format_set_num_format(f, xlsx::xmlText(s.numberFormat).constData());
        // All four sides are set every time. BorderLine::None maps to no border.
        format_set_left(f, lxwBorder(s.left));
        format_set_right(f, lxwBorder(s.right));
        format_set_top(f, lxwBorder(s.top));
        format_set_bottom(f, lxwBorder(s.bottom));
        // A diagonal needs both a line and a direction. Both flags give UP_DOWN; otherwise the one
        // flag that is set decides.
        if (s.diagonal != BorderLine::None && (s.diagonalUp || s.diagonalDown)) {
            format_set_diag_type(f, s.diagonalUp && s.diagonalDown ? LXW_DIAGONAL_BORDER_UP_DOWN
                                    : s.diagonalUp                 ? LXW_DIAGONAL_BORDER_UP
                                                                   : LXW_DIAGONAL_BORDER_DOWN);
            format_set_diag_border(f, lxwBorder(s.diagonal));
        }
        // 0xFFFFFFFF means no fill in the model. Any other value becomes a solid pattern in that
        // colour, with 0 written as black.
        if (s.fillColor != 0xFFFFFFFF) {
            format_set_pattern(f, LXW_PATTERN_SOLID);
            format_set_bg_color(f, lxwColor(s.fillColor));
        }
        formats_.emplace(id, f);
        return f;
    }

    // Turns a library error into the layer's error, naming the cell and the sheet through
    // xlsx::check.
    static void check(lxw_error e, const Sheet& sheet, int row, int col) {
        if (e != LXW_NO_ERROR)
            xlsx::check(
                e, QStringLiteral("ячейка %1 листа \"%2\"").arg(cellName(row, col), sheet.name()));
    }

    // The model counts columns from 1 and the library from 0. For example, with 5 columns where
    // 1–3 have width 12 and 4–5 are plain, there is one call for library columns 0..2 and none for
    // the rest. A styled column that keeps the default width gets the sheet's default width.
    // Errors are reported against row 1 of the span's first column.
    void writeColumns(const Sheet& sheet, lxw_worksheet* ws) {
        // Neighbouring columns that look alike are written as one span.
        const int count = sheet.columnCount();
        int first = 1;
        while (first <= count) {
            const Sheet::Column& c = *sheet.columnAt(first);
            int last = first;
            while (last < count) {
                const Sheet::Column& n = *sheet.columnAt(last + 1);
                if (n.width != c.width || n.hidden != c.hidden || n.style != c.style ||
                    n.outlineLevel != c.outlineLevel || n.collapsed != c.collapsed)
                    break;
                ++last;
            }
            const bool plain =
                c.width < 0 && !c.hidden && c.style == 0 && c.outlineLevel == 0 && !c.collapsed;
            if (!plain) {
                lxw_row_col_options opt{};
                opt.hidden = c.hidden;
                opt.level = c.outlineLevel;
                opt.collapsed = c.collapsed;
                check(worksheet_set_column_opt(ws, static_cast<lxw_col_t>(first - 1),
                                               static_cast<lxw_col_t>(last - 1),
                                               c.width >= 0 ? c.width : sheet.defaultColumnWidth(),
                                               c.style ? format(c.style) : nullptr, &opt),
                      sheet, 1, first);
            }
            first = last + 1;
        }
    }

    // Each range is shifted from the model's 1-based rows and columns to 0-based ones.
    // merged_range_count is raised with every insertion so it matches the length of the list.
    void writeMerges(const Sheet& sheet, lxw_worksheet* ws) {
        // libxlsxwriter fills every covered cell of a merge with a blank, which for a merge
        // over the whole sheet never ends; the merge itself is all the file needs, so it is
        // handed over directly. The covered cells the model holds are written with the rest.
        const auto& merges = sheet.merges();
        if (merges.size() > 65535)
            throw OfficeError(QStringLiteral("На листе \"%1\" больше 65535 объединённых "
                                             "областей.")
                                  .arg(sheet.name()));
        for (const CellRange& m : merges) {
            auto* range = static_cast<lxw_merged_range*>(calloc(1, sizeof(lxw_merged_range)));
            if (!range)
                throw std::bad_alloc();
            range->first_row = static_cast<lxw_row_t>(m.top - 1);
            range->last_row = static_cast<lxw_row_t>(m.bottom - 1);
            range->first_col = static_cast<lxw_col_t>(m.left - 1);
            range->last_col = static_cast<lxw_col_t>(m.right - 1);
            STAILQ_INSERT_TAIL(ws->merged_ranges, range, list_pointers);
            ++ws->merged_range_count;
        }
    }

    // Steps in order: the default row height, then columns, then rows, then merges, then sheet
    // features, and cells last. A row is written only when it has a height, is hidden, or has an
    // outline level or collapse flag. A row without a height gets the sheet's default height.
    void writeSheet(Sheet& sheet, lxw_worksheet* ws) {
        worksheet_set_default_row(ws, sheet.defaultRowHeight(), 0);
        writeColumns(sheet, ws);
        for (const Sheet::Row& r : sheet.rows()) {
            if (r.height < 0 && !r.hidden && r.outlineLevel == 0 && !r.collapsed)
                continue;
            lxw_row_col_options opt{};
            opt.hidden = r.hidden;
            opt.level = r.outlineLevel;
            opt.collapsed = r.collapsed;
            check(worksheet_set_row_opt(ws, static_cast<lxw_row_t>(r.row - 1),
                                        r.height >= 0 ? r.height : sheet.defaultRowHeight(),
                                        nullptr, &opt),
                  sheet, r.row, 1);
        }
        writeMerges(sheet, ws);
        // Links first: libxlsxwriter writes a link with a text, which the cell then replaces.
        xlsx::writeSheetFeatures(sheet, ws);
        for (const Sheet::Row& r : sheet.rows()) {
            for (const Sheet::Cell& c : r.cells)
                writeCell(sheet, ws, r.row, c);
        }
    }

    // The mark text from xlsx::resultMark goes in place of the cached result. Setting marked_
    // makes run list the sheet, so save patches its part after the library has closed the file.
    void writeMarked(const Sheet& sheet, lxw_worksheet* ws, int r, int c, const QByteArray& formula,
                     lxw_format* f, const CellValue& result) {
        const QByteArray mark = xlsx::resultMark(result);
        check(worksheet_write_formula_str(ws, static_cast<lxw_row_t>(r - 1),
                                          static_cast<lxw_col_t>(c - 1), formula.constData(), f,
                                          mark.constData()),
              sheet, r, c);
        marked_ = true;
    }

    // A formula is "lost" when it is opaque and has no A1 text. Covered cells of a merge, and
    // empty cells without a formula or with a lost one, keep only their style as a blank. A cell
    // with neither is skipped. A formula's cached result goes out as text, as a number, or as 0
    // when empty. A non-finite number goes out as #NUM!. A cell with a lost formula but a value
    // falls through to the plain values below.
    void writeCell(const Sheet& sheet, lxw_worksheet* ws, int r, const Sheet::Cell& cell) {
        const int c = cell.col;
        const auto row = static_cast<lxw_row_t>(r - 1);
        const auto col = static_cast<lxw_col_t>(c - 1);
        lxw_format* f = cell.style != 0 ? format(cell.style) : nullptr;
        const bool lost =
            cell.formula && cell.formula->isOpaque() && cell.formula->toA1().isEmpty();
        if (sheet.isCovered(r, c) || (isEmpty(cell.value) && (!cell.formula || lost))) {
            if (f)
                check(worksheet_write_blank(ws, row, col, f), sheet, r, c);
            return;
        }
        const CellValue& v = cell.value;
        if (cell.formula && !lost) {
            const QByteArray text = xlsx::xmlText(u'=' + cell.formula->toA1(&book_));
            if (const QString* s = std::get_if<QString>(&v)) {
                check(worksheet_write_formula_str(ws, row, col, text.constData(), f,
                                                  xlsx::xmlText(s->left(32767), true).constData()),
                      sheet, r, c);
            } else if (const double* d = std::get_if<double>(&v); d && std::isfinite(*d)) {
                check(worksheet_write_formula_num(ws, row, col, text.constData(), f, *d), sheet, r,
                      c);
            } else if (isEmpty(v)) {
                check(worksheet_write_formula_num(ws, row, col, text.constData(), f, 0), sheet, r,
                      c);
            } else {
                // An error or a truth value: written as such, never as 0 or as text.
                writeMarked(sheet, ws, r, c, text, f,
                            std::holds_alternative<double>(v)
                                ? CellValue(ErrorValue{QStringLiteral("#NUM!")})
                                : v);
            }
            return;
        }
        // Plain values. A non-finite number becomes a #NUM! error. An error value is written as
        // the formula "=" plus its code, so "#N/A" gives "=#N/A", with the marked result.
        if (const double* d = std::get_if<double>(&v)) {
            if (std::isfinite(*d))
                check(worksheet_write_number(ws, row, col, *d, f), sheet, r, c);
            else
                writeMarked(sheet, ws, r, c, "=#NUM!", f, ErrorValue{QStringLiteral("#NUM!")});
        } else if (const QString* s = std::get_if<QString>(&v)) {
            // The file format holds at most 32767 characters in a cell.
            check(worksheet_write_string(ws, row, col, s->left(32767).toUtf8().constData(), f),
                  sheet, r, c);
        } else if (const bool* b = std::get_if<bool>(&v)) {
            check(worksheet_write_boolean(ws, row, col, *b, f), sheet, r, c);
        } else if (const ErrorValue* e = std::get_if<ErrorValue>(&v)) {
            writeMarked(sheet, ws, r, c, ('=' + e->code).toUtf8(), f, v);
        }
    }

    Workbook& book_;
    lxw_workbook* wb_;
    std::unordered_map<std::uint32_t, lxw_format*> formats_;
    std::vector<int> patched_;
    bool marked_ = false;
};

} // namespace

// The temporary file is written, closed and patched before writeThroughTemporary moves it under
// path. Sheet index i is patched as xl/worksheets/sheet(i+1).xml, so model sheet 0 is sheet1.xml.
void XlsxWriter::save(Workbook& book, const QString& path) {
    writeThroughTemporary(path, [&](const QString& temp) {
        lxw_workbook_options options{};
        const QByteArray name = QFile::encodeName(temp);
        lxw_workbook* wb = workbook_new_opt(name.constData(), &options);
        if (!wb)
            throw OfficeError(QStringLiteral("Не удалось создать книгу."));
        Writer writer(book, wb);
        try {
            writer.run();
        } catch (...) {
            lxw_workbook_free(wb); // nothing is written; the temporary file is removed above us
            throw;
        }
        xlsx::check(workbook_close(wb), QStringLiteral("книга"));
        std::vector<xlsx::PartPatch> patches;
        for (int index : writer.patchedSheets())
            patches.push_back({"xl/worksheets/sheet" + QByteArray::number(index + 1) + ".xml",
                               xlsx::patchResultMarks});
        const CellStyle& font = book.stylePool()->at(0);
        if (!HasLibraryDefaultFont(font))
            patches.push_back({"xl/styles.xml", [&font](const QByteArray& xml) {
                                   return xlsx::patchDefaultFont(xml, font);
                               }});
        if (!patches.empty())
            xlsx::patchParts(temp, patches);
    });
}

} // namespace office
