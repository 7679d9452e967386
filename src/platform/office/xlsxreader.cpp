// Reading .xlsx/.xltx packages into the workbook model: the package, the workbook part,
// its names and the shared strings. Sheets and styles have files of their own.
#include "office/xlsxreader.h"

#include "files/safefiles.h"
#include "office/calcengine.h"
#include "office/officeerror.h"
#include "office/workbookreader.h"
#include "office/xlsxwriting.h"
#include "office/xmlpart.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace office {

namespace {

// Bounds handed to the zip reader for one package: the number of entries, the size of the largest
// single entry, and the sum of all unpacked entries. Together they refuse both one huge part and
// many moderate ones.
ZipPackage::Limits packageLimits() {
    ZipPackage::Limits limits;
    limits.maxEntries = 10000;
    limits.maxEntrySize = XlsxLimits::kLargePart;
    limits.maxTotalSize = XlsxLimits::kTotal;
    return limits;
}

// "worksheets/sheet1.xml" seen from "xl/workbook.xml" is "xl/worksheets/sheet1.xml".
QString resolveTarget(const QString& part, const QString& target) {
    // A target that starts with "/" is taken from the package root with the slash dropped, so
    // "/xl/styles.xml" gives "xl/styles.xml". cleanPath folds "." and ".." segments.
    if (target.startsWith(u'/'))
        return QDir::cleanPath(target.mid(1));
    // This is the source part's folder, slash included. For a part at the root, lastIndexOf gives
    // -1, so the base is empty and the target stands as written.
    const QString base = part.left(part.lastIndexOf(u'/') + 1);
    return QDir::cleanPath(base + target);
}

} // namespace

// Only the bare file name is kept. It is used both in every error message and as the workbook's
// own file name.
XlsxContext::XlsxContext(const QString& path)
    : zip(path, packageLimits()), file(QFileInfo(path).fileName()) {
    book.setFileName(file);
}

// Checking contains first turns a missing part into an empty array, which callers such as
// relations treat as "nothing there". A present part is read with kSmallPart as its bound.
QByteArray XlsxContext::smallPart(const QString& part) {
    if (!zip.contains(part))
        return QByteArray();
    return zip.read(part, XlsxLimits::kSmallPart);
}

// A missing part gives a null stream, which is returned unchanged.
std::unique_ptr<ZipReader::Stream> XlsxContext::largePart(const QString& part) {
    auto stream = zip.open(part, XlsxLimits::kLargePart);
    if (stream) {
        // The checker is held by a shared pointer, so every call of the lambda works on one
        // checker across all chunks of the part.
        auto utf8 = std::make_shared<xml::Utf8Check>();
        bool first = true;
        // first is captured by value in a mutable lambda, so it is true only on the first call.
        stream->setCheck([utf8, first](const char* data, qint64 size) mutable {
            // A UTF-16 part (with its mark) is left to the XML reader.
            if (first && size >= 2 &&
                ((data[0] == '\xFF' && data[1] == '\xFE') ||
                 (data[0] == '\xFE' && data[1] == '\xFF')))
                utf8.reset();
            // Only the opening bytes of a part can carry a byte-order mark, so later chunks skip
            // that test.
            first = false;
            // Once the checker is reset for a UTF-16 part, every chunk passes; otherwise each
            // chunk goes through the shared UTF-8 checker.
            return !utf8 || utf8->feed(data, size);
        });
    }
    return stream;
}

void XlsxContext::finishStream(const XmlStream& xml, const ZipReader::Stream& stream,
                               const QString& part) {
    // A size failure or an XML bound is tested first and reported as too large. Otherwise a
    // cut-off stream would also look like broken XML and be reported as damage.
    if (stream.failure() == QLatin1String("size") || xml.overBound())
        tooLarge();
    // checkEncoding is given a byte that cannot start UTF-8, so it raises its own encoding message
    // for this file and part instead of a damage message.
    if (stream.failure() == QLatin1String("content"))
        xml::checkEncoding(QByteArray("\xFF"), file, part); // throws the encoding message
    // The part is called damaged only when neither the stream nor a bound explains the failure. A
    // normal return means none of the three conditions held.
    if (xml.failed())
        damaged(part);
}

XmlStream::Source XlsxContext::source(ZipReader::Stream& stream) {
    // The returned reader holds a reference to the stream, so the stream must outlive any
    // XmlStream built on it.
    return [&stream](char* buffer, int size) {
        const qint64 got = stream.read(buffer, size);
        // A negative count from the stream becomes -1 for the XML reader.
        return got < 0 ? -1 : static_cast<int>(got);
    };
}

bool flagValue(const char* value, bool otherwise) {
    // Only "1" and "true" count as set. Null or empty gives otherwise, and any other text, "0",
    // "false" or "yes" among them, gives false.
    if (!value || !*value)
        return otherwise;
    return std::strcmp(value, "1") == 0 || std::strcmp(value, "true") == 0;
}

int intValue(const char* value, int otherwise) {
    bool ok = false;
    // Surrounding blanks are trimmed before parsing. Null, non-numeric text or a value outside int
    // gives otherwise; for example, " 12 " gives 12 and "12px" gives otherwise.
    const int v = value ? QByteArrayView(value).trimmed().toInt(&ok) : 0;
    return ok ? v : otherwise;
}

double realValue(const char* value, double otherwise) {
    bool ok = false;
    const double v = value ? QByteArrayView(value).trimmed().toDouble(&ok) : 0;
    // Besides unreadable text, an infinite or NaN result also gives otherwise.
    return ok && std::isfinite(v) ? v : otherwise;
}

QHash<QString, XlsxRelation> XlsxContext::relations(const QString& part) {
    const int slash = part.lastIndexOf(u'/');
    // For "xl/workbook.xml" this is "xl/_rels/workbook.xml.rels"; for "xl/worksheets/sheet1.xml"
    // it is "xl/worksheets/_rels/sheet1.xml.rels".
    const QString relsPath = part.left(slash + 1) + QStringLiteral("_rels/") + part.mid(slash + 1) +
                             QStringLiteral(".rels");
    QHash<QString, XlsxRelation> out;
    const QByteArray data = smallPart(relsPath);
    // A part with no rels file yields an empty table, not an error.
    if (data.isEmpty())
        return out;
    pugi::xml_document doc;
    xml::load(doc, data, file, relsPath);
    xml::eachChild(doc.document_element(), "Relationship", [&](pugi::xml_node r) {
        XlsxRelation rel;
        // Only the last path segment of the type URI is kept, so types in different namespaces
        // match by their final word.
        rel.type = xml::qs(r.attribute("Type").value()).section(u'/', -1);
        rel.external = std::strcmp(r.attribute("TargetMode").value(), "External") == 0;
        const QString target = xml::qs(r.attribute("Target").value());
        // External targets such as web links stay as written; internal ones are resolved against
        // the source part's folder.
        rel.target = rel.external ? target : resolveTarget(part, target);
        // A repeated Id overwrites the earlier entry.
        out.insert(xml::qs(r.attribute("Id").value()), rel);
    });
    return out;
}

void XlsxContext::countCell() {
    // Counters are cumulative over the whole workbook, every sheet included. With kCells at
    // 500000, the 500000th cell passes and the next one throws.
    if (++cells_ > XlsxLimits::kCells)
        tooLarge();
}

void XlsxContext::countFormula() {
    if (++formulas_ > XlsxLimits::kFormulas)
        tooLarge();
}

void XlsxContext::countFormulaText(qsizetype chars) {
    // The sum is taken before the check, so a single text longer than the bound is refused on its
    // own.
    formulaChars_ += chars;
    if (formulaChars_ > XlsxLimits::kFormulaChars)
        tooLarge();
}

void XlsxContext::countText(qsizetype chars) {
    textChars_ += chars;
    if (textChars_ > XlsxLimits::kTextChars)
        tooLarge();
}

void XlsxContext::tooLarge() const {
    throw OfficeError(QStringLiteral("Книга \"%1\" слишком велика: в ней больше данных, чем "
                                     "программа может прочитать.")
                          .arg(file));
}

void XlsxContext::damaged(const QString& part) const {
    throw OfficeError(QStringLiteral("Книга \"%1\" повреждена (часть \"%2\").").arg(file, part));
}

void XlsxContext::notWorkbook() const {
    throw OfficeError(QStringLiteral("Файл \"%1\" не является книгой Excel.").arg(file));
}

// Lost features are noted on the workbook rather than thrown, so reading goes on. With a sheet,
// the note carries the sheet's name.
void XlsxContext::lost(const Sheet* sheet, const QString& what) {
    book.noteLost(sheet ? QStringLiteral("лист \"%1\": %2").arg(sheet->name(), what) : what);
}

namespace {

// Holds the one context for a file. run performs the whole read in order and hands the finished
// workbook out.
class XlsxParser {
public:
    explicit XlsxParser(const QString& path) : ctx_(path) {}

    Workbook run() {
        // Shared strings and styles are read before any sheet, since the sheet reader works with
        // what they leave in ctx_.
        const QString workbookPart = mainPart();
        // A package with no main document, or whose main target is absent, is refused as not a
        // workbook.
        if (workbookPart.isEmpty() || !ctx_.zip.contains(workbookPart))
            ctx_.notWorkbook();
        pugi::xml_document wb;
        xml::load(wb, ctx_.smallPart(workbookPart), ctx_.file, workbookPart);
        const QHash<QString, XlsxRelation> rels = ctx_.relations(workbookPart);
        QString stringsPart;
        QString stylesPart;
        QString themePart;
        // If a type occurs more than once, whichever is visited last in hash order wins.
        for (const XlsxRelation& r : rels) {
            if (r.type == QLatin1String("sharedStrings"))
                stringsPart = r.target;
            else if (r.type == QLatin1String("styles"))
                stylesPart = r.target;
            else if (r.type == QLatin1String("theme"))
                themePart = r.target;
        }
        readSharedStrings(stringsPart);
        readXlsxStyles(ctx_, stylesPart, themePart);

        pugi::xml_node root = wb.document_element();
        // The date system is set before any sheet is read.
        ctx_.date1904 = xml::attr(xml::child(root, "workbookPr"), "date1904").as_bool();
        Workbook& book = ctx_.book;
        // The starting sheet of a new workbook is renamed so that no sheet in the file clashes
        // with it while the file's sheets are added. It is removed afterwards.
        book.sheet(0).setName(QStringLiteral("__пусто__"));
        // Every sheet first, so that formulas can refer to sheets further on.
        std::vector<std::pair<Sheet*, QString>> sheets;
        xml::eachChild(xml::child(root, "sheets"), "sheet", [&](pugi::xml_node s) {
            const QString name = xml::qs(s.attribute("name").value());
            // An unknown id gives a default relation whose empty type fails the worksheet test
            // below.
            const auto rel = rels.value(xml::qs(xml::attr(s, "id").value()));
            // Chart or macro sheets, and sheets whose part is absent, are noted as lost but keep a
            // null slot. Positions in sheets then still follow the file's order, which
            // localSheetId and activeTab index.
            if (rel.type != QLatin1String("worksheet") || !ctx_.zip.contains(rel.target)) {
                ctx_.lost(nullptr, QStringLiteral("лист диаграммы или макросов \"%1\"").arg(name));
                sheets.emplace_back(nullptr, QString());
                return;
            }
            // The bound counts slots, lost sheets included.
            if (static_cast<int>(sheets.size()) >= XlsxLimits::kSheets)
                ctx_.tooLarge();
            Sheet* sheet = nullptr;
            try {
                // addSheet throws for a name that is invalid or already taken; that is reported as
                // damage to the workbook part.
                sheet = &book.addSheet(name);
            } catch (const OfficeError&) {
                ctx_.damaged(workbookPart); // a name no sheet may have, or one taken twice
            }
            const QString state = xml::qs(s.attribute("state").value());
            if (state == QLatin1String("hidden"))
                sheet->view().visibility = SheetView::Visibility::Hidden;
            else if (state == QLatin1String("veryHidden"))
                sheet->view().visibility = SheetView::Visibility::VeryHidden;
            sheets.emplace_back(sheet, rel.target);
        });
        // A count of one means only the starting sheet exists, so the file listed no readable
        // worksheet.
        if (book.sheetCount() == 1)
            ctx_.notWorkbook();
        book.removeSheet(0); // the blank sheet a new workbook starts with
        // Sheets are read only after all of them exist, as the existing comment above requires.
        for (const auto& [sheet, part] : sheets) {
            if (sheet)
                readXlsxSheet(ctx_, *sheet, part);
        }
        // Names come after the sheets, because print areas and titles write into each sheet's page
        // setup.
        readDefinedNames(root, sheets);
        const int active = xml::child(xml::child(root, "bookViews"), "workbookView")
                               .attribute("activeTab")
                               .as_int(0);
        // activeTab follows the file's order. It is mapped through the slot to a name because
        // removing sheets shifts workbook indices. A lost or out-of-range tab keeps the default.
        if (active >= 0 && active < static_cast<int>(sheets.size()) && sheets[active].first)
            book.setActiveSheet(book.indexOf(sheets[active].first->name()));
        // Some writers put an empty element there: only a lock or a password protects.
        for (pugi::xml_attribute a : xml::child(root, "workbookProtection").attributes()) {
            const QString name = xml::qs(xml::localName(a.name()));
            // For example, lockStructure="1", workbookPassword or workbookHashValue each add a
            // note, while lockStructure="0" alone adds none.
            if ((name.startsWith(QLatin1String("lock")) && a.as_bool()) ||
                name.contains(QLatin1String("assword")) || name.contains(QLatin1String("Hash")))
                ctx_.lost(nullptr, QStringLiteral("защита книги"));
        }
        if (xml::child(root, "pivotCaches"))
            ctx_.lost(nullptr, QStringLiteral("сводные таблицы"));
        // An entry ending this way, in any folder, adds a note.
        for (const QString& name : ctx_.zip.names()) {
            if (name.endsWith(QLatin1String("vbaProject.bin")))
                ctx_.lost(nullptr, QStringLiteral("макросы"));
        }
        book.calc().acceptStoredValues();
        // The workbook is moved out of the context, which is left behind with the parser.
        return std::move(book);
    }

private:
    QString mainPart() {
        // With no root rels, only the usual location of the workbook part is tried.
        if (!ctx_.zip.contains(QStringLiteral("_rels/.rels")))
            return ctx_.zip.contains(QStringLiteral("xl/workbook.xml"))
                       ? QStringLiteral("xl/workbook.xml")
                       : QString();
        const QByteArray data = ctx_.smallPart(QStringLiteral("_rels/.rels"));
        pugi::xml_document doc;
        xml::load(doc, data, ctx_.file, QStringLiteral("_rels/.rels"));
        QString main;
        xml::eachChild(doc.document_element(), "Relationship", [&](pugi::xml_node r) {
            // If several relations have this type, the last one wins.
            if (xml::qs(r.attribute("Type").value()).endsWith(QLatin1String("/officeDocument"))) {
                const QString target = xml::qs(r.attribute("Target").value());
                // A leading slash is dropped; a relative target is taken from the package root.
                main = QDir::cleanPath(target.startsWith(u'/') ? target.mid(1) : target);
            }
        });
        return main;
    }

    // <sst><si><t>..</t></si><si><r><rPr/><t>..</t></r></si>...; read as a stream.
    void readSharedStrings(const QString& part) {
        // A missing relation and a missing part both end quietly, leaving no shared strings.
        auto stream = part.isEmpty() ? nullptr : ctx_.largePart(part);
        if (!stream)
            return;
        XmlStream xml(XlsxContext::source(*stream));
        QString current;
        // Depth of rPh elements: t text inside phonetic runs is skipped while the depth is above
        // zero.
        int phonetic = 0;
        bool inItem = false;
        for (auto token = xml.next(); token != XmlStream::Finished && token != XmlStream::Failed;
             token = xml.next()) {
            if (token == XmlStream::Start) {
                // Each si starts a new item, and the text of every t within it is joined. For
                // example, <si><r><t>Ab</t></r><r><t>c</t></r></si> gives "Abc".
                if (xml.is("si")) {
                    inItem = true;
                    current.clear();
                } else if (xml.is("rPh")) {
                    ++phonetic;
                } else if (xml.is("t") && inItem && phonetic == 0) {
                    current += xml.text();
                } else if (xml.is("rPr")) {
                    // Run formatting is not kept; each rPr only adds a note.
                    ctx_.lost(nullptr, QStringLiteral("оформление части текста в ячейке"));
                }
            } else if (token == XmlStream::End) {
                if (xml.is("rPh")) {
                    --phonetic;
                } else if (xml.is("si")) {
                    inItem = false;
                    // Items are appended in file order, so the n-th si is strings[n].
                    if (ctx_.strings.size() >= XlsxLimits::kStrings)
                        ctx_.tooLarge();
                    // Text is counted before unescaping.
                    ctx_.countText(current.size());
                    ctx_.strings.append(xlsx::unescapeXmlText(current));
                }
            }
        }
        // The loop also stops on Failed; finishStream then chooses the message.
        ctx_.finishStream(xml, *stream, part);
    }

    void readDefinedNames(pugi::xml_node root,
                          const std::vector<std::pair<Sheet*, QString>>& sheets) {
        Workbook& book = ctx_.book;
        int count = 0;
        xml::eachChild(xml::child(root, "definedNames"), "definedName", [&](pugi::xml_node d) {
            // Every definedName element counts toward the bound, skipped ones included.
            if (++count > XlsxLimits::kItems)
                ctx_.tooLarge();
            const QString name = xml::qs(d.attribute("name").value());
            const QString text = xml::qs(d.text().get());
            // localSheetId indexes the file's sheet list, that is sheets, not the workbook.
            const int local = d.attribute("localSheetId").as_int(-1);
            Sheet* sheet = local >= 0 && local < static_cast<int>(sheets.size())
                               ? sheets[local].first
                               : nullptr;
            // Names scoped to a lost sheet are dropped without a note.
            if (local >= 0 && !sheet)
                return; // a name of a sheet that was not read
            if (name == QLatin1String("_xlnm.Print_Titles")) {
                readPrintTitles(*sheet, text);
                return;
            }
            if (name == QLatin1String("_xlnm.Print_Area")) {
                // "Лист1!$A$1:$H$20", perhaps more parts after a comma: the part after the
                // last "!" of each.
                PageSetup& page = sheet->pageSetup();
                for (const QString& each : text.split(u',')) {
                    // For example, "Лист1!$A$1:$H$20" becomes "A1:H20" and then "A1" and "H20".
                    // Taking the text after the last "!" discards the sheet name.
                    const QStringList ends = each.section(u'!', -1).remove(u'$').split(u':');
                    int r1 = 0, c1 = 0, r2 = 0, c2 = 0;
                    if (ends.size() != 2 || !parseCellName(ends[0], r1, c1) ||
                        !parseCellName(ends[1], r2, c2))
                        continue;
                    // The first range becomes printArea and later ones go to morePrintAreas. Parts
                    // that do not parse are skipped.
                    if (page.printArea)
                        page.morePrintAreas.push_back(CellRange::of(r1, c1, r2, c2));
                    else
                        page.printArea = CellRange::of(r1, c1, r2, c2);
                }
                return;
            }
            // Other built-in names are noted as lost, except the filter-database name, which is
            // dropped silently.
            if (name.startsWith(QLatin1String("_xlnm."))) {
                if (name != QLatin1String("_xlnm._FilterDatabase"))
                    ctx_.lost(sheet, QStringLiteral("служебное имя %1").arg(name));
                return;
            }
            if (!xlsx::isValidDefinedName(name)) {
                ctx_.lost(sheet, QStringLiteral("имя \"%1\", недопустимое для книги").arg(name));
                return;
            }
            DefinedName n;
            n.name = name;
            // Id 0 marks a name of the whole workbook.
            n.sheet = sheet ? sheet->id() : 0;
            n.hidden = d.attribute("hidden").as_bool();
            try {
                // Text that does not parse is kept as opaque text instead of failing the read.
                n.refersTo = Formula::parse(text, Formula::Syntax::English, 1, 1, &book);
            } catch (const OfficeError&) {
                n.refersTo = Formula::opaque(text);
            }
            // Hidden names are kept and also noted.
            if (n.hidden)
                ctx_.lost(sheet, QStringLiteral("скрытое имя %1").arg(name));
            book.definedNames().push_back(std::move(n));
        });
    }

    static void readPrintTitles(Sheet& sheet, const QString& text) {
        // "Лист1!$5:$6", perhaps with columns before it: "Лист1!$A:$B,Лист1!$5:$6".
        for (const QString& part : text.split(u',')) {
            // "$5:$6" gives "5" and "6", both whole numbers, so rows 5 to 6 are set. "$A:$B" fails
            // that test and is then read as cells "A1" and "B1" to get its columns.
            const QStringList ends = part.section(u'!', -1).remove(u'$').split(u':');
            bool ok1 = false, ok2 = false;
            const int first = ends.value(0).toInt(&ok1);
            const int last = ends.value(1).toInt(&ok2);
            // Rows must satisfy 1 <= first <= last <= kMaxRows.
            if (ok1 && ok2 && first >= 1 && last >= first && last <= kMaxRows) {
                sheet.pageSetup().titleFirstRow = first;
                sheet.pageSetup().titleLastRow = last;
                continue;
            }
            int row = 0, firstCol = 0, lastCol = 0;
            if (ends.size() == 2 && parseCellName(ends[0] + u'1', row, firstCol) &&
                parseCellName(ends[1] + u'1', row, lastCol) && lastCol >= firstCol) {
                sheet.pageSetup().titleFirstCol = firstCol;
                sheet.pageSetup().titleLastCol = lastCol;
            }
        }
    }

    // Owns the zip, the workbook being built, the shared strings and the counters for one file.
    XlsxContext ctx_;
};

} // namespace

Workbook WorkbookReader::readXlsx(const QString& path) {
    try {
        // Running out of memory anywhere in the read becomes the same kind of user error as other
        // failures; other exceptions pass through unchanged.
        return XlsxParser(path).run();
    } catch (const std::bad_alloc&) {
        throw OfficeError(QStringLiteral("Книга \"%1\" слишком велика для чтения.")
                              .arg(QFileInfo(path).fileName()));
    }
}

Workbook WorkbookReader::read(const QString& path) {
    // Only a regular file is read: a FIFO or a device named as a workbook is refused at once.
    QFile file;
    if (!files::openRegular(file, path))
        throw OfficeError(QStringLiteral("Файл \"%1\" не найден или недоступен.")
                              .arg(QFileInfo(path).fileName()));
    // Only the first bytes decide the reader: "PK" for a zip package, or the fixed signature of
    // the older binary format. readXlsx then opens the file again by its path.
    const QByteArray head = file.read(8);
    if (head.startsWith("PK"))
        return readXlsx(path);
    if (head.startsWith(QByteArray::fromHex("D0CF11E0A1B11AE1")))
        return readXls(path);
    throw OfficeError(
        QStringLiteral("Файл \"%1\" не является книгой Excel.").arg(QFileInfo(path).fileName()));
}

} // namespace office
