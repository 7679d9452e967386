// Reading .xlsx/.xltx packages into the workbook model.
#include "office/officeerror.h"
#include "office/workbookreader.h"
#include "office/zippackage.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <pugixml.hpp>

#include <cmath>
#include <cstring>

namespace office {

namespace {

// Element and attribute names without their namespace prefix: producers differ in prefixes.
const char* localName(const char* name) {
    const char* colon = std::strrchr(name, ':');
    return colon ? colon + 1 : name;
}

pugi::xml_node child(pugi::xml_node node, const char* name) {
    for (pugi::xml_node c : node.children()) {
        if (std::strcmp(localName(c.name()), name) == 0)
            return c;
    }
    return {};
}

template <typename F> void eachChild(pugi::xml_node node, const char* name, F&& f) {
    for (pugi::xml_node c : node.children()) {
        if (std::strcmp(localName(c.name()), name) == 0)
            f(c);
    }
}

pugi::xml_attribute attr(pugi::xml_node node, const char* name) {
    for (pugi::xml_attribute a : node.attributes()) {
        if (std::strcmp(localName(a.name()), name) == 0)
            return a;
    }
    return {};
}

QString qs(const char* text) {
    return QString::fromUtf8(text);
}

// All text of an element's <t> descendants, leaving out phonetic runs.
QString textOf(pugi::xml_node node) {
    QString out;
    for (pugi::xml_node c : node.children()) {
        const char* n = localName(c.name());
        if (std::strcmp(n, "t") == 0)
            out += qs(c.text().get());
        else if (std::strcmp(n, "rPh") != 0 && c.type() == pugi::node_element)
            out += textOf(c);
    }
    return out;
}

class XlsxParser {
public:
    explicit XlsxParser(const QString& path) : path_(path) {}

    Workbook run() {
        package_ = ZipPackage::read(path_);
        const QString workbookPath = mainPart();
        if (workbookPath.isEmpty() || !package_.contains(workbookPath))
            throw notWorkbook();
        pugi::xml_document wb;
        load(wb, workbookPath);
        const QString base = workbookPath.left(workbookPath.lastIndexOf(u'/') + 1);
        const QHash<QString, QString> rels = relationships(workbookPath, base);
        readSharedStrings(rels);
        readStyles(rels);

        Workbook book;
        book.sheet(0).setName(QStringLiteral("__пусто__"));
        book.stylePool()->setDefault(styles_.empty() ? CellStyle{} : styles_[0]);
        xfIds_.clear();
        for (const CellStyle& s : styles_)
            xfIds_.push_back(book.stylePool()->intern(s));

        pugi::xml_node root = wb.document_element();
        QStringList names;
        eachChild(child(root, "sheets"), "sheet", [&](pugi::xml_node s) {
            const QString name = qs(s.attribute("name").value());
            const QString target = rels.value(qs(attr(s, "id").value()));
            if (target.isEmpty() || !package_.contains(target))
                return; // a chart sheet or a missing part: not a worksheet
            Sheet& sheet = book.addSheet(name);
            names.append(name);
            readSheet(sheet, target);
        });
        if (names.isEmpty())
            throw notWorkbook();
        book.removeSheet(0); // the blank sheet a new workbook starts with
        readDefinedNames(root, book, names);
        const int active =
            child(child(root, "bookViews"), "workbookView").attribute("activeTab").as_int(0);
        if (active >= 0 && active < book.sheetCount())
            book.setActiveSheet(active);
        return book;
    }

private:
    OfficeError notWorkbook() const {
        return OfficeError(QStringLiteral("Файл \"%1\" не является книгой Excel.")
                               .arg(QFileInfo(path_).fileName()));
    }

    void load(pugi::xml_document& doc, const QString& part) {
        const QByteArray data = package_.entry(part);
        const pugi::xml_parse_result ok =
            doc.load_buffer(data.constData(), static_cast<size_t>(data.size()),
                            pugi::parse_default | pugi::parse_ws_pcdata_single);
        if (!ok)
            throw OfficeError(QStringLiteral("Книга \"%1\" повреждена (%2).")
                                  .arg(QFileInfo(path_).fileName(), part));
    }

    QString mainPart() {
        if (!package_.contains(QStringLiteral("_rels/.rels")))
            return package_.contains(QStringLiteral("xl/workbook.xml"))
                       ? QStringLiteral("xl/workbook.xml")
                       : QString();
        const QHash<QString, QString> rels = relationships(QString(), QString(), true);
        return rels.value(QStringLiteral("officeDocument"));
    }

    // Relationship id -> part name; with byType, the type's last word -> part name.
    QHash<QString, QString> relationships(const QString& part, const QString& base,
                                          bool byType = false) {
        const QString relsPath =
            part.isEmpty()
                ? QStringLiteral("_rels/.rels")
                : base + QStringLiteral("_rels/") + part.mid(base.size()) + QStringLiteral(".rels");
        QHash<QString, QString> out;
        if (!package_.contains(relsPath))
            return out;
        pugi::xml_document doc;
        load(doc, relsPath);
        eachChild(doc.document_element(), "Relationship", [&](pugi::xml_node r) {
            QString target = qs(r.attribute("Target").value());
            if (target.startsWith(u'/'))
                target = target.mid(1);
            else
                target = base + target;
            const QString type = qs(r.attribute("Type").value());
            const QString k = byType ? type.section(u'/', -1) : qs(r.attribute("Id").value());
            out.insert(k, target);
            if (!byType)
                typeTargets_.insert(type.section(u'/', -1), target);
        });
        return out;
    }

    void readSharedStrings(const QHash<QString, QString>&) {
        const QString part = typeTargets_.value(QStringLiteral("sharedStrings"));
        if (part.isEmpty() || !package_.contains(part))
            return;
        pugi::xml_document doc;
        load(doc, part);
        eachChild(doc.document_element(), "si",
                  [&](pugi::xml_node si) { strings_.append(textOf(si)); });
    }

    static std::uint32_t color(pugi::xml_node c) {
        const QString rgb = qs(c.attribute("rgb").value());
        if (rgb.size() < 6)
            return 0;
        return rgb.right(6).toUInt(nullptr, 16);
    }

    static BorderLine borderLine(const QString& s) {
        static const QHash<QString, BorderLine> map = {
            {QStringLiteral("thin"), BorderLine::Thin},
            {QStringLiteral("medium"), BorderLine::Medium},
            {QStringLiteral("thick"), BorderLine::Thick},
            {QStringLiteral("dashed"), BorderLine::Dashed},
            {QStringLiteral("mediumDashed"), BorderLine::Dashed},
            {QStringLiteral("dotted"), BorderLine::Dotted},
            {QStringLiteral("double"), BorderLine::Double},
            {QStringLiteral("hair"), BorderLine::Hair}};
        return map.value(s, BorderLine::None);
    }

    static QString builtinFormat(int id) {
        static const QHash<int, QString> map = {{0, QStringLiteral("General")},
                                                {1, QStringLiteral("0")},
                                                {2, QStringLiteral("0.00")},
                                                {3, QStringLiteral("#,##0")},
                                                {4, QStringLiteral("#,##0.00")},
                                                {9, QStringLiteral("0%")},
                                                {10, QStringLiteral("0.00%")},
                                                {11, QStringLiteral("0.00E+00")},
                                                {12, QStringLiteral("# ?/?")},
                                                {13, QStringLiteral("# ?\?/?\?")},
                                                {14, QStringLiteral("dd.mm.yyyy")},
                                                {15, QStringLiteral("d-mmm-yy")},
                                                {16, QStringLiteral("d-mmm")},
                                                {17, QStringLiteral("mmm-yy")},
                                                {18, QStringLiteral("h:mm AM/PM")},
                                                {19, QStringLiteral("h:mm:ss AM/PM")},
                                                {20, QStringLiteral("h:mm")},
                                                {21, QStringLiteral("h:mm:ss")},
                                                {22, QStringLiteral("dd.mm.yyyy h:mm")},
                                                {45, QStringLiteral("mm:ss")},
                                                {46, QStringLiteral("[h]:mm:ss")},
                                                {47, QStringLiteral("mm:ss.0")},
                                                {48, QStringLiteral("##0.0E+0")},
                                                {49, QStringLiteral("@")}};
        return map.value(id, QStringLiteral("General"));
    }

    void readStyles(const QHash<QString, QString>&) {
        const QString part = typeTargets_.value(QStringLiteral("styles"));
        if (part.isEmpty() || !package_.contains(part))
            return;
        pugi::xml_document doc;
        load(doc, part);
        pugi::xml_node root = doc.document_element();
        QHash<int, QString> formats;
        eachChild(child(root, "numFmts"), "numFmt", [&](pugi::xml_node n) {
            formats.insert(n.attribute("numFmtId").as_int(), qs(n.attribute("formatCode").value()));
        });
        std::vector<CellStyle> fonts;
        eachChild(child(root, "fonts"), "font", [&](pugi::xml_node f) {
            CellStyle s;
            if (auto n = child(f, "name"))
                s.fontName = qs(n.attribute("val").value());
            if (auto n = child(f, "sz"))
                s.fontSize = n.attribute("val").as_double(10);
            auto flag = [&](const char* name) {
                pugi::xml_node n = child(f, name);
                return n && n.attribute("val").as_bool(true);
            };
            s.bold = flag("b");
            s.italic = flag("i");
            if (auto u = child(f, "u"))
                s.underline = std::strcmp(u.attribute("val").as_string("single"), "none") != 0;
            if (auto c = child(f, "color"))
                s.fontColor = color(c);
            fonts.push_back(s);
        });
        std::vector<std::uint32_t> fills;
        eachChild(child(root, "fills"), "fill", [&](pugi::xml_node f) {
            pugi::xml_node p = child(f, "patternFill");
            const bool solid = std::strcmp(p.attribute("patternType").value(), "solid") == 0;
            fills.push_back(solid ? color(child(p, "fgColor")) : 0xFFFFFFFF);
        });
        std::vector<CellStyle> borders;
        eachChild(child(root, "borders"), "border", [&](pugi::xml_node b) {
            CellStyle s;
            auto side = [&](const char* name) {
                return borderLine(qs(child(b, name).attribute("style").value()));
            };
            s.left = side("left");
            s.right = side("right");
            s.top = side("top");
            s.bottom = side("bottom");
            s.diagonal = side("diagonal");
            s.diagonalUp = b.attribute("diagonalUp").as_bool();
            s.diagonalDown = b.attribute("diagonalDown").as_bool();
            borders.push_back(s);
        });
        eachChild(child(root, "cellXfs"), "xf", [&](pugi::xml_node xf) {
            CellStyle s;
            const auto fontId = xf.attribute("fontId").as_uint();
            if (fontId < fonts.size())
                s = fonts[fontId];
            const auto borderId = xf.attribute("borderId").as_uint();
            if (borderId < borders.size()) {
                const CellStyle& b = borders[borderId];
                s.left = b.left;
                s.right = b.right;
                s.top = b.top;
                s.bottom = b.bottom;
                s.diagonal = b.diagonal;
                s.diagonalUp = b.diagonalUp;
                s.diagonalDown = b.diagonalDown;
            }
            const auto fillId = xf.attribute("fillId").as_uint();
            if (fillId < fills.size())
                s.fillColor = fills[fillId];
            const int numFmt = xf.attribute("numFmtId").as_int();
            s.numberFormat =
                formats.contains(numFmt) ? formats.value(numFmt) : builtinFormat(numFmt);
            if (pugi::xml_node a = child(xf, "alignment")) {
                static const QHash<QString, HAlign> h = {
                    {QStringLiteral("left"), HAlign::Left},
                    {QStringLiteral("center"), HAlign::Center},
                    {QStringLiteral("right"), HAlign::Right},
                    {QStringLiteral("fill"), HAlign::Fill},
                    {QStringLiteral("justify"), HAlign::Justify},
                    {QStringLiteral("centerContinuous"), HAlign::CenterAcross},
                    {QStringLiteral("distributed"), HAlign::Justify}};
                static const QHash<QString, VAlign> v = {
                    {QStringLiteral("top"), VAlign::Top},
                    {QStringLiteral("center"), VAlign::Center},
                    {QStringLiteral("justify"), VAlign::Justify},
                    {QStringLiteral("distributed"), VAlign::Justify}};
                s.hAlign = h.value(qs(a.attribute("horizontal").value()), HAlign::General);
                s.vAlign = v.value(qs(a.attribute("vertical").value()), VAlign::Bottom);
                const int rot = a.attribute("textRotation").as_int();
                // The file counts 91..180 as downward angles; the model uses -1..-90.
                s.rotation = rot > 90 && rot <= 180 ? 90 - rot : rot;
                s.wrap = a.attribute("wrapText").as_bool();
            }
            styles_.push_back(s);
        });
    }

    std::uint32_t styleOf(pugi::xml_attribute s) const {
        const auto i = s ? s.as_uint() : 0u;
        return i < xfIds_.size() ? xfIds_[i] : 0;
    }

    static bool parseRef(const char* text, int& row, int& col) {
        return parseCellName(qs(text), row, col);
    }

    // The file's widths include the cell padding; the model keeps the characters shown.
    static double shownWidth(double fileWidth) {
        const double pixels = std::trunc(fileWidth * 7 + 0.5);
        if (pixels <= 12)
            return pixels / 12;
        return std::trunc((pixels - 5) / 7 * 100 + 0.5) / 100;
    }

    static std::optional<CellRange> parseRange(const QString& text) {
        const QStringList parts = QString(text).remove(u'$').split(u':');
        int r1 = 0, c1 = 0, r2 = 0, c2 = 0;
        if (parts.isEmpty() || !parseCellName(parts[0], r1, c1))
            return std::nullopt;
        if (parts.size() == 1)
            return CellRange::cell(r1, c1);
        if (!parseCellName(parts[1], r2, c2))
            return std::nullopt;
        return CellRange::of(r1, c1, r2, c2);
    }

    void readSheet(Sheet& sheet, const QString& part) {
        pugi::xml_document doc;
        load(doc, part);
        pugi::xml_node root = doc.document_element();
        if (pugi::xml_node f = child(root, "sheetFormatPr")) {
            if (auto h = f.attribute("defaultRowHeight"))
                sheet.setDefaultRowHeight(h.as_double());
            if (auto w = f.attribute("defaultColWidth"))
                sheet.setDefaultColumnWidth(shownWidth(w.as_double()));
        }
        eachChild(child(root, "cols"), "col", [&](pugi::xml_node c) {
            const int lo = std::max(1, c.attribute("min").as_int(1));
            const int hi = std::min(kMaxColumns, c.attribute("max").as_int(lo));
            // A last <col> often spans to column 16384 only to set a style; keep it short.
            const int last = std::min(hi, lo + 1024);
            for (int i = lo; i <= last; ++i) {
                if (c.attribute("width") && c.attribute("customWidth").as_bool(true))
                    sheet.setColumnWidth(i, shownWidth(c.attribute("width").as_double()));
                if (c.attribute("hidden").as_bool())
                    sheet.setColumnHidden(i, true);
                if (c.attribute("style"))
                    sheet.setColumnStyle(i, styleOf(c.attribute("style")));
            }
        });
        struct Shared {
            Formula formula;
            int row;
            int col;
        };
        QHash<int, Shared> shared;
        int rowNo = 0;
        eachChild(child(root, "sheetData"), "row", [&](pugi::xml_node r) {
            rowNo = r.attribute("r").as_int(rowNo + 1);
            if (rowNo < 1 || rowNo > kMaxRows)
                throw notWorkbook();
            if (r.attribute("ht") && r.attribute("customHeight").as_bool())
                sheet.setRowHeight(rowNo, r.attribute("ht").as_double());
            if (r.attribute("hidden").as_bool())
                sheet.setRowHidden(rowNo, true);
            int colNo = 0;
            eachChild(r, "c", [&](pugi::xml_node c) {
                int row = rowNo;
                if (c.attribute("r")) {
                    if (!parseRef(c.attribute("r").value(), row, colNo))
                        throw notWorkbook();
                } else {
                    ++colNo;
                }
                readCell(sheet, c, rowNo, colNo, shared);
            });
        });
        eachChild(child(root, "mergeCells"), "mergeCell", [&](pugi::xml_node m) {
            if (const auto range = parseRange(qs(m.attribute("ref").value())))
                sheet.merge(*range);
        });
        readPage(sheet, root);
    }

    template <typename SharedMap>
    void readCell(Sheet& sheet, pugi::xml_node c, int row, int col, SharedMap& shared) {
        Sheet::Cell& cell = sheet.cellAt(row, col);
        cell.style = styleOf(c.attribute("s"));
        const std::string type = c.attribute("t").value();
        pugi::xml_node v = child(c, "v");
        const QString raw = qs(v.text().get());
        if (type == "s") {
            const int i = raw.toInt();
            if (i >= 0 && i < strings_.size() && !strings_[i].isEmpty())
                cell.value = strings_[i];
        } else if (type == "inlineStr") {
            const QString t = textOf(child(c, "is"));
            if (!t.isEmpty())
                cell.value = t;
        } else if (type == "str") {
            cell.value = raw;
        } else if (type == "b") {
            cell.value = raw == QStringLiteral("1");
        } else if (type == "e") {
            cell.value = ErrorValue{raw};
        } else if (v) {
            bool ok = false;
            const double d = raw.toDouble(&ok);
            if (ok)
                cell.value = d;
        }
        pugi::xml_node f = child(c, "f");
        if (!f)
            return;
        const QString text = qs(f.text().get());
        const bool isShared = std::strcmp(f.attribute("t").value(), "shared") == 0;
        const int si = f.attribute("si").as_int(-1);
        if (isShared && text.isEmpty()) {
            auto it = shared.find(si);
            if (it == shared.end())
                return;
            Formula copy = it->formula;
            copy.translate(row - it->row, col - it->col);
            cell.formula = std::move(copy);
            return;
        }
        if (text.isEmpty())
            return;
        try {
            cell.formula = Formula::parse(text, Formula::Syntax::English, row, col);
        } catch (const OfficeError&) {
            cell.formula = Formula::opaque(text);
        }
        if (isShared)
            shared.insert(si, {*cell.formula, row, col});
    }

    void readPage(Sheet& sheet, pugi::xml_node root) {
        PageSetup& p = sheet.pageSetup();
        if (pugi::xml_node o = child(root, "printOptions")) {
            p.centerHorizontally = o.attribute("horizontalCentered").as_bool();
            p.centerVertically = o.attribute("verticalCentered").as_bool();
        }
        if (pugi::xml_node m = child(root, "pageMargins")) {
            p.marginLeft = m.attribute("left").as_double(-1);
            p.marginRight = m.attribute("right").as_double(-1);
            p.marginTop = m.attribute("top").as_double(-1);
            p.marginBottom = m.attribute("bottom").as_double(-1);
            p.marginHeader = m.attribute("header").as_double(-1);
            p.marginFooter = m.attribute("footer").as_double(-1);
        }
        if (pugi::xml_node s = child(root, "pageSetup")) {
            p.paperSize = s.attribute("paperSize").as_int(0);
            p.scale = s.attribute("scale").as_int(100);
            p.fitToWidth = s.attribute("fitToWidth").as_int(1);
            p.fitToHeight = s.attribute("fitToHeight").as_int(1);
            const std::string o = s.attribute("orientation").value();
            p.orientation = o == "landscape"  ? PageSetup::Orientation::Landscape
                            : o == "portrait" ? PageSetup::Orientation::Portrait
                                              : PageSetup::Orientation::Default;
        }
        p.fitToPage = attr(child(child(root, "sheetPr"), "pageSetUpPr"), "fitToPage").as_bool();
        if (pugi::xml_node hf = child(root, "headerFooter")) {
            p.header = qs(child(hf, "oddHeader").text().get());
            p.footer = qs(child(hf, "oddFooter").text().get());
        }
        eachChild(child(root, "rowBreaks"), "brk", [&](pugi::xml_node b) {
            const int id = b.attribute("id").as_int();
            if (id > 0 && id < kMaxRows)
                p.rowBreaks.insert(id + 1);
        });
    }

    void readDefinedNames(pugi::xml_node root, Workbook& book, const QStringList& names) {
        eachChild(child(root, "definedNames"), "definedName", [&](pugi::xml_node d) {
            const QString name = qs(d.attribute("name").value());
            const int local = d.attribute("localSheetId").as_int(-1);
            if (local < 0 || local >= names.size())
                return;
            Sheet* sheet = book.findSheet(names[local]);
            // "Лист1!$5:$6" or "'Лист 1'!$A$1:$H$20": the part after the last "!".
            const QString ref = qs(d.text().get()).section(u',', 0, 0).section(u'!', -1);
            if (name == QStringLiteral("_xlnm.Print_Titles")) {
                const QStringList rows = QString(ref).remove(u'$').split(u':');
                bool ok1 = false, ok2 = false;
                const int first = rows.value(0).toInt(&ok1);
                const int last = rows.value(1).toInt(&ok2);
                if (ok1 && ok2) {
                    sheet->pageSetup().titleFirstRow = first;
                    sheet->pageSetup().titleLastRow = last;
                }
            } else if (name == QStringLiteral("_xlnm.Print_Area")) {
                sheet->pageSetup().printArea = parseRange(ref);
            }
        });
    }

    QString path_;
    ZipPackage package_;
    QStringList strings_;
    std::vector<CellStyle> styles_;
    std::vector<std::uint32_t> xfIds_;
    QHash<QString, QString> typeTargets_;
};

} // namespace

Workbook WorkbookReader::readXlsx(const QString& path) {
    return XlsxParser(path).run();
}

Workbook WorkbookReader::read(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw OfficeError(QStringLiteral("Файл \"%1\" не найден или недоступен.")
                              .arg(QFileInfo(path).fileName()));
    const QByteArray head = file.read(8);
    if (head.startsWith("PK"))
        return readXlsx(path);
    if (head.startsWith(QByteArray::fromHex("D0CF11E0A1B11AE1")))
        return readXls(path);
    throw OfficeError(
        QStringLiteral("Файл \"%1\" не является книгой Excel.").arg(QFileInfo(path).fileName()));
}

} // namespace office
