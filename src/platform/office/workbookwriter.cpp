#include "office/workbookwriter.h"

#include "office/officeerror.h"
#include "office/zippackage.h"

#include <QFile>

#include <xlsxwriter.h>

#include <unordered_map>

namespace office {

namespace {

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
    return rgb == 0 ? static_cast<lxw_color_t>(LXW_COLOR_BLACK) : rgb;
}

class Writer {
public:
    Writer(Workbook& book, lxw_workbook* wb) : book_(book), wb_(wb) {}

    void run() {
        for (int i = 0; i < book_.sheetCount(); ++i) {
            Sheet& sheet = book_.sheet(i);
            lxw_worksheet* ws = workbook_add_worksheet(wb_, sheet.name().toUtf8().constData());
            if (!ws)
                throw OfficeError(
                    QStringLiteral("Недопустимое имя листа \"%1\".").arg(sheet.name()));
            writeSheet(sheet, ws);
            if (i == book_.activeSheetIndex())
                worksheet_activate(ws);
        }
    }

private:
    lxw_format* format(std::uint32_t id) {
        if (auto it = formats_.find(id); it != formats_.end())
            return it->second;
        const CellStyle& s = book_.stylePool()->at(id);
        lxw_format* f = workbook_add_format(wb_);
        format_set_font_name(f, s.fontName.toUtf8().constData());
        format_set_font_size(f, s.fontSize);
        if (s.bold)
            format_set_bold(f);
        if (s.italic)
            format_set_italic(f);
        if (s.underline)
            format_set_underline(f, LXW_UNDERLINE_SINGLE);
        if (s.fontColor != 0)
            format_set_font_color(f, lxwColor(s.fontColor));
        static const std::uint8_t h[] = {LXW_ALIGN_NONE,         LXW_ALIGN_LEFT, LXW_ALIGN_CENTER,
                                         LXW_ALIGN_RIGHT,        LXW_ALIGN_FILL, LXW_ALIGN_JUSTIFY,
                                         LXW_ALIGN_CENTER_ACROSS};
        if (s.hAlign != HAlign::General)
            format_set_align(f, h[static_cast<int>(s.hAlign)]);
        static const std::uint8_t v[] = {LXW_ALIGN_VERTICAL_BOTTOM, LXW_ALIGN_VERTICAL_TOP,
                                         LXW_ALIGN_VERTICAL_CENTER, LXW_ALIGN_VERTICAL_JUSTIFY};
        if (s.vAlign != VAlign::Bottom)
            format_set_align(f, v[static_cast<int>(s.vAlign)]);
        if (s.rotation == 255)
            format_set_rotation(f, 270);
        else if (s.rotation != 0)
            format_set_rotation(f, static_cast<int16_t>(std::clamp(s.rotation, -90, 90)));
        if (s.wrap)
            format_set_text_wrap(f);
        if (s.numberFormat != QStringLiteral("General") && !s.numberFormat.isEmpty())
            format_set_num_format(f, s.numberFormat.toUtf8().constData());
        format_set_left(f, lxwBorder(s.left));
        format_set_right(f, lxwBorder(s.right));
        format_set_top(f, lxwBorder(s.top));
        format_set_bottom(f, lxwBorder(s.bottom));
        if (s.diagonal != BorderLine::None && (s.diagonalUp || s.diagonalDown)) {
            format_set_diag_type(f, s.diagonalUp && s.diagonalDown ? LXW_DIAGONAL_BORDER_UP_DOWN
                                    : s.diagonalUp                 ? LXW_DIAGONAL_BORDER_UP
                                                                   : LXW_DIAGONAL_BORDER_DOWN);
            format_set_diag_border(f, lxwBorder(s.diagonal));
        }
        if (s.fillColor != 0xFFFFFFFF) {
            format_set_pattern(f, LXW_PATTERN_SOLID);
            format_set_bg_color(f, lxwColor(s.fillColor));
        }
        formats_.emplace(id, f);
        return f;
    }

    static void check(lxw_error e, const Sheet& sheet, int row, int col) {
        if (e != LXW_NO_ERROR)
            throw OfficeError(
                QStringLiteral("Ячейка %1 листа \"%2\" не записана: %3.")
                    .arg(cellName(row, col), sheet.name(), QString::fromUtf8(lxw_strerror(e))));
    }

    void writeSheet(Sheet& sheet, lxw_worksheet* ws) {
        sheet.recalculate();
        worksheet_set_default_row(ws, sheet.defaultRowHeight(), 0);
        const auto used = sheet.usedRange();
        const int widthColumns = std::max(sheet.columnCount(), used ? used->right : 0);
        for (int c = 1; c <= widthColumns; ++c) {
            lxw_row_col_options opt{};
            opt.hidden = sheet.isColumnHidden(c);
            const std::uint32_t cs = sheet.columnStyle(c);
            worksheet_set_column_opt(ws, static_cast<lxw_col_t>(c - 1),
                                     static_cast<lxw_col_t>(c - 1), sheet.columnWidth(c),
                                     cs ? format(cs) : nullptr, &opt);
        }
        for (int r = 1; r <= sheet.rowCount(); ++r) {
            if (!sheet.hasCustomHeight(r) && !sheet.isRowHidden(r))
                continue;
            lxw_row_col_options opt{};
            opt.hidden = sheet.isRowHidden(r);
            worksheet_set_row_opt(ws, static_cast<lxw_row_t>(r - 1), sheet.rowHeight(r), nullptr,
                                  &opt);
        }
        for (const CellRange& m : sheet.merges()) {
            check(worksheet_merge_range(ws, m.top - 1, m.left - 1, m.bottom - 1, m.right - 1, "",
                                        format(sheet.cellAt(m.top, m.left).style)),
                  sheet, m.top, m.left);
        }
        for (int r = 1; r <= sheet.rowCount(); ++r) {
            const auto& cells = sheet.rowCells(r);
            for (int c = 1; c <= static_cast<int>(cells.size()); ++c)
                writeCell(sheet, ws, r, c, cells[c - 1]);
        }
        writePage(sheet, ws);
    }

    void writeCell(const Sheet& sheet, lxw_worksheet* ws, int r, int c, const Sheet::Cell& cell) {
        const auto row = static_cast<lxw_row_t>(r - 1);
        const auto col = static_cast<lxw_col_t>(c - 1);
        const bool covered = sheet.isCovered(r, c);
        lxw_format* f = format(cell.style);
        if (covered || (isEmpty(cell.value) && !cell.formula)) {
            if (cell.style != 0)
                check(worksheet_write_blank(ws, row, col, f), sheet, r, c);
            return;
        }
        if (cell.formula) {
            const QByteArray text = (u'=' + cell.formula->toA1()).toUtf8();
            if (const QString* s = std::get_if<QString>(&cell.value)) {
                check(worksheet_write_formula_str(ws, row, col, text.constData(), f,
                                                  s->toUtf8().constData()),
                      sheet, r, c);
            } else {
                double v = 0;
                if (const double* d = std::get_if<double>(&cell.value))
                    v = *d;
                else if (const bool* b = std::get_if<bool>(&cell.value))
                    v = *b ? 1 : 0;
                check(worksheet_write_formula_num(ws, row, col, text.constData(), f, v), sheet, r,
                      c);
            }
            return;
        }
        if (const double* d = std::get_if<double>(&cell.value)) {
            check(worksheet_write_number(ws, row, col, *d, f), sheet, r, c);
        } else if (const QString* s = std::get_if<QString>(&cell.value)) {
            // The file format holds at most 32767 characters in a cell.
            check(worksheet_write_string(ws, row, col, s->left(32767).toUtf8().constData(), f),
                  sheet, r, c);
        } else if (const bool* b = std::get_if<bool>(&cell.value)) {
            check(worksheet_write_boolean(ws, row, col, *b, f), sheet, r, c);
        } else if (const ErrorValue* e = std::get_if<ErrorValue>(&cell.value)) {
            check(worksheet_write_formula_num(ws, row, col, ('=' + e->code).toUtf8().constData(), f,
                                              0),
                  sheet, r, c);
        }
    }

    static void writePage(const Sheet& sheet, lxw_worksheet* ws) {
        const PageSetup& p = sheet.pageSetup();
        if (p.orientation == PageSetup::Orientation::Landscape)
            worksheet_set_landscape(ws);
        else if (p.orientation == PageSetup::Orientation::Portrait)
            worksheet_set_portrait(ws);
        if (p.paperSize > 0 && p.paperSize < 256)
            worksheet_set_paper(ws, static_cast<std::uint8_t>(p.paperSize));
        worksheet_set_margins(ws, p.marginLeft, p.marginRight, p.marginTop, p.marginBottom);
        if (p.fitToPage)
            worksheet_fit_to_pages(ws, static_cast<std::uint16_t>(p.fitToWidth),
                                   static_cast<std::uint16_t>(p.fitToHeight));
        else if (p.scale >= 10 && p.scale <= 400 && p.scale != 100)
            worksheet_set_print_scale(ws, static_cast<std::uint16_t>(p.scale));
        if (p.centerHorizontally)
            worksheet_center_horizontally(ws);
        if (p.centerVertically)
            worksheet_center_vertically(ws);
        lxw_header_footer_options hOpt{};
        hOpt.margin = p.marginHeader > 0 ? p.marginHeader : 0.3;
        lxw_header_footer_options fOpt{};
        fOpt.margin = p.marginFooter > 0 ? p.marginFooter : 0.3;
        if (!p.header.isEmpty())
            worksheet_set_header_opt(ws, p.header.toUtf8().constData(), &hOpt);
        if (!p.footer.isEmpty())
            worksheet_set_footer_opt(ws, p.footer.toUtf8().constData(), &fOpt);
        if (p.titleFirstRow > 0)
            worksheet_repeat_rows(ws, p.titleFirstRow - 1, p.titleLastRow - 1);
        if (p.printArea)
            worksheet_print_area(ws, p.printArea->top - 1, p.printArea->left - 1,
                                 p.printArea->bottom - 1, p.printArea->right - 1);
        std::vector<lxw_row_t> breaks;
        for (int row : p.rowBreaks) {
            if (row > 1 && breaks.size() < 1023)
                breaks.push_back(static_cast<lxw_row_t>(row - 1));
        }
        if (!breaks.empty()) {
            breaks.push_back(0);
            worksheet_set_h_pagebreaks(ws, breaks.data());
        }
    }

    Workbook& book_;
    lxw_workbook* wb_;
    std::unordered_map<std::uint32_t, lxw_format*> formats_;
};

} // namespace

void XlsxWriter::save(Workbook& book, const QString& path) {
    writeThroughTemporary(path, [&](const QString& temp) {
        lxw_workbook_options options{};
        const QByteArray name = QFile::encodeName(temp);
        lxw_workbook* wb = workbook_new_opt(name.constData(), &options);
        if (!wb)
            throw OfficeError(QStringLiteral("Не удалось создать книгу."));
        try {
            Writer(book, wb).run();
        } catch (...) {
            workbook_close(wb); // frees the workbook; the temporary file is removed above us
            throw;
        }
        const lxw_error e = workbook_close(wb);
        if (e != LXW_NO_ERROR)
            throw OfficeError(QString::fromUtf8(lxw_strerror(e)));
    });
}

} // namespace office
