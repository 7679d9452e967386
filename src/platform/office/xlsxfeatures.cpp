// What a sheet carries besides its cells, written through libxlsxwriter: page set-up and
// headers, views, outline settings, validation, notes, links, filters and defined names.
// Every text is checked against what libxlsxwriter takes before it is handed over.
#include "office/officeerror.h"
#include "office/xlsxwriting.h"

#include <QRegularExpression>
#include <QStringList>

namespace office::xlsx {

namespace {

lxw_color_t colour(std::uint32_t rgb) {
    return rgb == 0 ? static_cast<lxw_color_t>(LXW_COLOR_BLACK) : rgb;
}

// The print area's definition as the file's name holds it: its parts, sheet-qualified.
QByteArray PrintAreaFormula(const Sheet& sheet, const std::vector<CellRange>& parts) {
    const QString quoted =
        u'\'' + QString(sheet.name()).replace(u'\'', QStringLiteral("''")) + QStringLiteral("'!");
    QStringList texts;
    for (const CellRange& r : parts)
        texts << quoted + QStringLiteral("$%1$%2:$%3$%4")
                              .arg(columnLetters(r.left))
                              .arg(r.top)
                              .arg(columnLetters(r.right))
                              .arg(r.bottom);
    return xmlText(u'=' + texts.join(u','));
}

// The parts the sheet prints, in a form the writer's name takes: parts over the same rows that
// follow one another across become one (its column breaks still part its pages); a list still
// too long gives way to the one area enclosing them all, which prints every part, if with the
// rows around them, rather than leaving the whole sheet to print.
std::vector<CellRange> PrintAreaParts(const Sheet& sheet) {
    const PageSetup& p = sheet.pageSetup();
    if (!p.printArea)
        return {};
    std::vector<CellRange> parts{*p.printArea};
    parts.insert(parts.end(), p.morePrintAreas.begin(), p.morePrintAreas.end());
    if (PrintAreaFormula(sheet, parts).size() < LXW_DEFINED_NAME_LENGTH)
        return parts;
    std::vector<CellRange> joined;
    for (const CellRange& r : parts)
        if (!joined.empty() && joined.back().top == r.top && joined.back().bottom == r.bottom &&
            joined.back().right + 1 == r.left)
            joined.back().right = r.right;
        else
            joined.push_back(r);
    if (joined.size() > 1 && PrintAreaFormula(sheet, joined).size() < LXW_DEFINED_NAME_LENGTH)
        return joined;
    CellRange all = parts.front();
    for (const CellRange& r : parts)
        all = CellRange::of(std::min(all.top, r.top), std::min(all.left, r.left),
                            std::max(all.bottom, r.bottom), std::max(all.right, r.right));
    return {all};
}

void writePage(const Sheet& sheet, lxw_worksheet* ws) {
    const PageSetup& p = sheet.pageSetup();
    if (p.orientation == PageSetup::Orientation::Landscape)
        worksheet_set_landscape(ws);
    else if (p.orientation == PageSetup::Orientation::Portrait)
        worksheet_set_portrait(ws);
    if (p.paperSize > 0 && p.paperSize < 256)
        worksheet_set_paper(ws, static_cast<std::uint8_t>(p.paperSize));
    worksheet_set_margins(ws, p.marginLeft, p.marginRight, p.marginTop, p.marginBottom);
    if (p.fitToPage)
        worksheet_fit_to_pages(ws, static_cast<std::uint16_t>(std::clamp(p.fitToWidth, 0, 32767)),
                               static_cast<std::uint16_t>(std::clamp(p.fitToHeight, 0, 32767)));
    else if (p.scale >= 10 && p.scale <= 400 && p.scale != 100)
        worksheet_set_print_scale(ws, static_cast<std::uint16_t>(p.scale));
    if (p.centerHorizontally)
        worksheet_center_horizontally(ws);
    if (p.centerVertically)
        worksheet_center_vertically(ws);
    if (p.printHeadings)
        worksheet_print_row_col_headers(ws);
    if (p.acrossThenDown)
        worksheet_print_across(ws);
    if (p.firstPageNumber > 0)
        worksheet_set_start_page(ws, static_cast<std::uint16_t>(p.firstPageNumber));

    const QString what = QStringLiteral("колонтитулы листа \"%1\"").arg(sheet.name());
    lxw_header_footer_options hOpt{};
    hOpt.margin = p.marginHeader > 0 ? p.marginHeader : 0.3;
    lxw_header_footer_options fOpt{};
    fOpt.margin = p.marginFooter > 0 ? p.marginFooter : 0.3;
    const QByteArray header = xmlText(headerFooterText(p.header, sheet));
    const QByteArray footer = xmlText(headerFooterText(p.footer, sheet));
    if (!header.isEmpty() || p.marginHeader > 0)
        check(worksheet_set_header_opt(ws, header.constData(), &hOpt), what);
    if (!footer.isEmpty() || p.marginFooter > 0)
        check(worksheet_set_footer_opt(ws, footer.constData(), &fOpt), what);

    const QString print = QStringLiteral("параметры печати листа \"%1\"").arg(sheet.name());
    if (p.titleFirstRow > 0 && p.titleLastRow >= p.titleFirstRow)
        check(worksheet_repeat_rows(ws, static_cast<lxw_row_t>(p.titleFirstRow - 1),
                                    static_cast<lxw_row_t>(p.titleLastRow - 1)),
              print);
    if (p.titleFirstCol > 0 && p.titleLastCol >= p.titleFirstCol)
        check(worksheet_repeat_columns(ws, static_cast<lxw_col_t>(p.titleFirstCol - 1),
                                       static_cast<lxw_col_t>(p.titleLastCol - 1)),
              print);
    // A print area of several parts is a name of the workbook (writeDefinedNames).
    if (const std::vector<CellRange> parts = PrintAreaParts(sheet); parts.size() == 1)
        check(worksheet_print_area(ws, static_cast<lxw_row_t>(parts.front().top - 1),
                                   static_cast<lxw_col_t>(parts.front().left - 1),
                                   static_cast<lxw_row_t>(parts.front().bottom - 1),
                                   static_cast<lxw_col_t>(parts.front().right - 1)),
              print);
    // Each break is the first line of a new page; the file counts the line before it.
    std::vector<lxw_row_t> rows;
    for (int row : p.rowBreaks) {
        if (row > 1 && rows.size() < LXW_BREAKS_MAX)
            rows.push_back(static_cast<lxw_row_t>(row - 1));
    }
    if (!rows.empty()) {
        rows.push_back(0);
        check(worksheet_set_h_pagebreaks(ws, rows.data()), print);
    }
    std::vector<lxw_col_t> cols;
    for (int col : p.columnBreaks) {
        if (col > 1 && cols.size() < LXW_BREAKS_MAX)
            cols.push_back(static_cast<lxw_col_t>(col - 1));
    }
    if (!cols.empty()) {
        cols.push_back(0);
        check(worksheet_set_v_pagebreaks(ws, cols.data()), print);
    }
}

void writeView(const Sheet& sheet, lxw_worksheet* ws) {
    const SheetView& v = sheet.view();
    if (v.frozenRow > 1 || v.frozenCol > 1)
        worksheet_freeze_panes(ws, static_cast<lxw_row_t>(v.frozenRow - 1),
                               static_cast<lxw_col_t>(v.frozenCol - 1));
    if (v.activeRow > 1 || v.activeCol > 1) {
        const auto row = static_cast<lxw_row_t>(std::clamp(v.activeRow, 1, kMaxRows) - 1);
        const auto col = static_cast<lxw_col_t>(std::clamp(v.activeCol, 1, kMaxColumns) - 1);
        worksheet_set_selection(ws, row, col, row, col);
    }
    if (v.zoom != 100)
        worksheet_set_zoom(ws, static_cast<std::uint16_t>(std::clamp(v.zoom, 10, 400)));
    // libxlsxwriter only ever turns the screen's lines off together with the printed ones.
    if (!v.showGridLines)
        worksheet_gridlines(ws, LXW_HIDE_ALL_GRIDLINES);
    if (sheet.pageSetup().printGridLines)
        worksheet_gridlines(ws, LXW_SHOW_PRINT_GRIDLINES);
    if (!v.showZeros)
        worksheet_hide_zero(ws);
    if (v.rightToLeft)
        worksheet_right_to_left(ws);
    if (v.tabColor)
        worksheet_set_tab_color(ws, colour(*v.tabColor));
    if (!v.outlineSymbols || !v.summaryBelow || !v.summaryRight)
        worksheet_outline_settings(ws, v.outlineSymbols, v.summaryBelow, v.summaryRight, 0);
}

void writeValidations(const Sheet& sheet, lxw_worksheet* ws) {
    using V = DataValidation;
    for (const V& v : sheet.validations()) {
        lxw_data_validation dv{};
        switch (v.type) {
        case V::Type::Whole:
            dv.validate = LXW_VALIDATION_TYPE_INTEGER_FORMULA;
            break;
        case V::Type::Decimal:
            dv.validate = LXW_VALIDATION_TYPE_DECIMAL_FORMULA;
            break;
        case V::Type::List:
            dv.validate = LXW_VALIDATION_TYPE_LIST_FORMULA;
            break;
        case V::Type::Date:
            dv.validate = LXW_VALIDATION_TYPE_DATE_FORMULA;
            break;
        case V::Type::Time:
            dv.validate = LXW_VALIDATION_TYPE_TIME_FORMULA;
            break;
        case V::Type::TextLength:
            dv.validate = LXW_VALIDATION_TYPE_LENGTH_FORMULA;
            break;
        case V::Type::Custom:
            dv.validate = LXW_VALIDATION_TYPE_CUSTOM_FORMULA;
            break;
        case V::Type::Any:
            continue;
        }
        static const std::uint8_t criteria[] = {LXW_VALIDATION_CRITERIA_BETWEEN,
                                                LXW_VALIDATION_CRITERIA_NOT_BETWEEN,
                                                LXW_VALIDATION_CRITERIA_EQUAL_TO,
                                                LXW_VALIDATION_CRITERIA_NOT_EQUAL_TO,
                                                LXW_VALIDATION_CRITERIA_GREATER_THAN,
                                                LXW_VALIDATION_CRITERIA_LESS_THAN,
                                                LXW_VALIDATION_CRITERIA_GREATER_THAN_OR_EQUAL_TO,
                                                LXW_VALIDATION_CRITERIA_LESS_THAN_OR_EQUAL_TO};
        const bool range = v.op == V::Operator::Between || v.op == V::Operator::NotBetween;
        const bool ranged = v.type != V::Type::List && v.type != V::Type::Custom;
        if (ranged)
            dv.criteria = criteria[static_cast<int>(v.op)];
        const QByteArray f1 = xmlText(u'=' + v.formula1);
        const QByteArray f2 = xmlText(u'=' + v.formula2);
        // A list typed out ("кг,л,шт") is handed over as its items: libxlsxwriter 1.1.4
        // loses the copy it makes of a list given as a formula.
        std::vector<QByteArray> items;
        std::vector<char*> itemPointers;
        const QString& list = v.formula1;
        if (v.type == V::Type::List && list.size() >= 2 && list.startsWith(u'"') &&
            list.endsWith(u'"')) {
            dv.validate = LXW_VALIDATION_TYPE_LIST;
            for (const QString& item : list.mid(1, list.size() - 2).split(u','))
                items.push_back(
                    xmlText(QString(item).replace(QStringLiteral("\"\""), QStringLiteral("\""))));
            for (QByteArray& item : items)
                itemPointers.push_back(item.data());
            itemPointers.push_back(nullptr);
            dv.value_list = itemPointers.data();
        } else if (ranged && range) {
            dv.minimum_formula = const_cast<char*>(f1.constData());
            dv.maximum_formula = const_cast<char*>(f2.constData());
        } else {
            dv.value_formula = const_cast<char*>(f1.constData());
        }
        auto onOff = [](bool on) {
            return static_cast<std::uint8_t>(on ? LXW_VALIDATION_ON : LXW_VALIDATION_OFF);
        };
        dv.ignore_blank = onOff(v.allowBlank);
        dv.show_input = onOff(v.showInput);
        dv.show_error = onOff(v.showError);
        dv.dropdown = onOff(v.dropDown);
        dv.error_type = v.errorStyle == V::ErrorStyle::Warning ? LXW_VALIDATION_ERROR_TYPE_WARNING
                        : v.errorStyle == V::ErrorStyle::Information
                            ? LXW_VALIDATION_ERROR_TYPE_INFORMATION
                            : LXW_VALIDATION_ERROR_TYPE_STOP;
        // The spreadsheet's own limits: 32 characters for a title, 255 for a message.
        const QByteArray inputTitle = xmlText(v.inputTitle.left(32));
        const QByteArray inputMessage = xmlText(v.inputMessage.left(255));
        const QByteArray errorTitle = xmlText(v.errorTitle.left(32));
        const QByteArray errorMessage = xmlText(v.errorMessage.left(255));
        auto text = [](const QByteArray& s) {
            return s.isEmpty() ? nullptr : const_cast<char*>(s.constData());
        };
        dv.input_title = text(inputTitle);
        dv.input_message = text(inputMessage);
        dv.error_title = text(errorTitle);
        dv.error_message = text(errorMessage);
        for (const CellRange& r : v.ranges) {
            check(worksheet_data_validation_range(ws, static_cast<lxw_row_t>(r.top - 1),
                                                  static_cast<lxw_col_t>(r.left - 1),
                                                  static_cast<lxw_row_t>(r.bottom - 1),
                                                  static_cast<lxw_col_t>(r.right - 1), &dv),
                  QStringLiteral("проверка данных в %1 листа \"%2\"")
                      .arg(rangeName(r), sheet.name()));
        }
    }
}

void writeNotesAndLinks(const Sheet& sheet, lxw_worksheet* ws) {
    for (const CellComment& n : sheet.comments()) {
        if (n.text.isEmpty())
            continue;
        const QByteArray text = xmlText(n.text.left(32767));
        const QByteArray author = xmlText(n.author);
        lxw_comment_options opt{};
        opt.author = author.isEmpty() ? nullptr : const_cast<char*>(author.constData());
        check(worksheet_write_comment_opt(ws, static_cast<lxw_row_t>(n.row - 1),
                                          static_cast<lxw_col_t>(n.col - 1), text.constData(),
                                          &opt),
              QStringLiteral("примечание в ячейке %1 листа \"%2\"")
                  .arg(cellName(n.row, n.col), sheet.name()));
    }
    for (const CellLink& l : sheet.links()) {
        QString url = l.url.isEmpty() ? QStringLiteral("internal:") + l.location : l.url;
        if (!l.url.isEmpty() && !l.location.isEmpty())
            url += u'#' + l.location;
        const QByteArray target = xmlText(url);
        const QByteArray tooltip = xmlText(l.tooltip.left(255));
        const QString shown = sheet.text(l.row, l.col);
        const QByteArray display = xmlText(shown.left(32767));
        check(worksheet_write_url_opt(ws, static_cast<lxw_row_t>(l.row - 1),
                                      static_cast<lxw_col_t>(l.col - 1), target.constData(),
                                      nullptr, display.isEmpty() ? nullptr : display.constData(),
                                      tooltip.isEmpty() ? nullptr : tooltip.constData()),
              QStringLiteral("ссылка в ячейке %1 листа \"%2\"")
                  .arg(cellName(l.row, l.col), sheet.name()));
    }
    if (const auto& f = sheet.autoFilter())
        check(worksheet_autofilter(
                  ws, static_cast<lxw_row_t>(f->top - 1), static_cast<lxw_col_t>(f->left - 1),
                  static_cast<lxw_row_t>(f->bottom - 1), static_cast<lxw_col_t>(f->right - 1)),
              QStringLiteral("автофильтр листа \"%1\"").arg(sheet.name()));
}

} // namespace

QByteArray xmlText(const QString& text, bool escapeControls) {
    QString out;
    out.reserve(text.size());
    for (QChar ch : text) {
        const char16_t u = ch.unicode();
        const bool allowed = u >= 0x20 || u == u'\t' || u == u'\n' || u == u'\r';
        if (allowed && u != 0xFFFE && u != 0xFFFF)
            out += ch;
        else if (escapeControls)
            out += QStringLiteral("_x%1_").arg(
                QString::number(static_cast<int>(u), 16).toUpper().rightJustified(4, u'0'));
    }
    return out.toUtf8();
}

QString unescapeXmlText(const QString& text) {
    if (!text.contains(QLatin1String("_x")))
        return text;
    static const QRegularExpression escaped(QStringLiteral("_x([0-9A-Fa-f]{4})_"));
    QString out;
    qsizetype pos = 0;
    for (auto it = escaped.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        out += QStringView(text).mid(pos, m.capturedStart() - pos);
        out += QChar(static_cast<char16_t>(m.captured(1).toUInt(nullptr, 16)));
        pos = m.capturedEnd();
    }
    out += QStringView(text).mid(pos);
    return out;
}

void check(lxw_error e, const QString& what) {
    if (e != LXW_NO_ERROR)
        throw OfficeError(
            QStringLiteral("Не записано: %1 (%2).").arg(what, QString::fromUtf8(lxw_strerror(e))));
}

QString headerFooterText(const QString& text, const Sheet& sheet) {
    QString out;
    out.reserve(text.size());
    for (int i = 0; i < text.size(); ++i) {
        if (text[i] == u'&' && i + 1 < text.size()) {
            if (text[i + 1] == u'G') {
                ++i; // a picture: the program has none to put there
                continue;
            }
            if (text.mid(i, 10).compare(QLatin1String("&[Picture]"), Qt::CaseInsensitive) == 0) {
                i += 9;
                continue;
            }
            out += text[i];
            out += text[++i]; // "&&" and other codes pass as they are
            continue;
        }
        out += text[i];
    }
    // libxlsxwriter counts "&G" and "&[Picture]" wherever they stand, also after "&&" (a
    // printed ampersand): an invisible space keeps such a text from reading as a picture.
    out.replace(QStringLiteral("&G"), QStringLiteral("&\u200BG"));
    out.replace(QStringLiteral("&[Picture]"), QStringLiteral("&\u200B[Picture]"),
                Qt::CaseInsensitive);
    if (out.toUcs4().size() > LXW_HEADER_FOOTER_MAX)
        throw OfficeError(QStringLiteral("Колонтитул листа \"%1\" длиннее %2 знаков.")
                              .arg(sheet.name())
                              .arg(LXW_HEADER_FOOTER_MAX));
    return out;
}

bool isValidDefinedName(const QString& name) {
    if (name.isEmpty() || name.size() > 255)
        return false;
    if (!(name[0].isLetter() || name[0] == u'_' || name[0] == u'\\'))
        return false;
    for (QChar ch : name) {
        if (!(ch.isLetterOrNumber() || ch == u'_' || ch == u'.' || ch == u'\\'))
            return false;
    }
    // A name must not read as a cell: "A1", "XFD100", "R1C1", "R", "C".
    static const QRegularExpression cell(
        QStringLiteral("^([A-Za-z]{1,3}\\d+|[Rr]\\d*([Cc]\\d*)?|[Cc]\\d*)$"));
    return !cell.match(name).hasMatch();
}

void writeSheetFeatures(const Sheet& sheet, lxw_worksheet* ws) {
    writePage(sheet, ws);
    writeView(sheet, ws);
    writeValidations(sheet, ws);
    writeNotesAndLinks(sheet, ws);
}

void writeDefinedNames(const Workbook& book, lxw_workbook* wb) {
    for (const DefinedName& n : book.definedNames()) {
        if (!isValidDefinedName(n.name))
            throw OfficeError(QStringLiteral("Недопустимое имя \"%1\" в книге.").arg(n.name));
        QString name = n.name;
        if (n.sheet != 0) {
            const QString sheet = book.sheetName(n.sheet);
            if (sheet.isEmpty())
                continue;
            name = u'\'' + QString(sheet).replace(u'\'', QStringLiteral("''")) +
                   QStringLiteral("'!") + name;
        }
        const QByteArray text = xmlText(name);
        const QByteArray formula = xmlText(u'=' + n.refersTo.toA1(&book));
        check(workbook_define_name(wb, text.constData(), formula.constData()),
              QStringLiteral("имя \"%1\"").arg(n.name));
    }
    // A print area of several parts is a name of its sheet listing them.
    for (int i = 0; i < book.sheetCount(); ++i) {
        const Sheet& sheet = book.sheet(i);
        const std::vector<CellRange> parts = PrintAreaParts(sheet);
        if (parts.size() < 2)
            continue;
        const QString quoted = u'\'' + QString(sheet.name()).replace(u'\'', QStringLiteral("''")) +
                               QStringLiteral("'!");
        const QByteArray text = xmlText(quoted + QStringLiteral("_xlnm.Print_Area"));
        const QByteArray formula = PrintAreaFormula(sheet, parts);
        check(workbook_define_name(wb, text.constData(), formula.constData()),
              QStringLiteral("область печати листа \"%1\"").arg(sheet.name()));
    }
}

} // namespace office::xlsx
