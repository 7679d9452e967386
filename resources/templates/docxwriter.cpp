/*
 * Builds a .docx by joining WordprocessingML strings. Each public method appends paragraphs,
 * tables or shapes to m_body in call order. save wraps the body with the page section chosen by
 * m_landscape and zips it with fixed content types, relationships and styles. landscape() changes
 * the width of tables added after it, since table reads m_landscape when called, and the page that
 * save writes. Text passes through Escape, and sizes in points become Word's half-points and
 * twentieths of a point.
 */
#include "docxwriter.h"

#include "office/zippackage.h"

namespace templates {

namespace {

// The ampersand goes first, so the & of the entities added next is not escaped again; quotes stay
// as they are, since text only lands inside w:t elements.
QString Escape(const QString& text) {
    QString out = text;
    out.replace(QLatin1Char('&'), QStringLiteral("&amp;"));
    out.replace(QLatin1Char('<'), QStringLiteral("&lt;"));
    out.replace(QLatin1Char('>'), QStringLiteral("&gt;"));
    return out;
}

// Both, and any value outside the enum, leave the switch and get "both".
QString AlignName(DocxWriter::Align align) {
    switch (align) {
    case DocxWriter::Align::Left:
        return QStringLiteral("left");
    case DocxWriter::Align::Center:
        return QStringLiteral("center");
    case DocxWriter::Align::Right:
        return QStringLiteral("right");
    case DocxWriter::Align::Both:
        break;
    }
    return QStringLiteral("both");
}

// Points become half-points with the fraction cut off (12 gives 24, 10.25 gives 20), and
// spaceAfter becomes twentieths (6 gives 120); the run properties fill %3 twice, once for the
// paragraph mark and once for the run.
QString Paragraph(const QString& text, const DocxWriter::Style& style) {
    const int halfPoints = static_cast<int>(style.size * 2);
    QString runProps = QStringLiteral("<w:rPr>%1<w:sz w:val=\"%2\"/><w:szCs w:val=\"%2\"/></w:rPr>")
                           .arg(style.bold ? QStringLiteral("<w:b/>") : QString())
                           .arg(halfPoints);
    // The three strings go in one multi-argument arg, so a "%1" typed inside the text is not
    // replaced by a later argument.
    return QStringLiteral("<w:p><w:pPr><w:spacing w:after=\"%1\"/><w:jc w:val=\"%2\"/>%3</w:pPr>"
                          "<w:r>%3<w:t xml:space=\"preserve\">%4</w:t></w:r></w:p>")
        .arg(style.spaceAfter * 20)
        .arg(AlignName(style.align), runProps, Escape(text));
}

// Names the same parts that save writes: the rels and xml defaults plus overrides for the main
// document and its styles.
const char* kContentTypes =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
    "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
    "<Default Extension=\"rels\" "
    "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
    "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
    "<Override PartName=\"/word/document.xml\" "
    "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+"
    "xml\"/>"
    "<Override PartName=\"/word/styles.xml\" "
    "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.styles+xml\"/>"
    "</Types>";

const char* kRels =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"rId1\" "
    "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
    "Target=\"word/document.xml\"/></Relationships>";

const char* kDocumentRels =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"rId1\" "
    "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles\" "
    "Target=\"styles.xml\"/></Relationships>";

// The document defaults are Times New Roman at 24 half-points (12 pt), Russian, single spacing
// with nothing after; Paragraph's own Style overrides the size, spacing and alignment of each
// paragraph.
const char* kStyles =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
    "<w:styles xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">"
    "<w:docDefaults><w:rPrDefault><w:rPr>"
    "<w:rFonts w:ascii=\"Times New Roman\" w:hAnsi=\"Times New Roman\" w:cs=\"Times New Roman\" "
    "w:eastAsia=\"Times New Roman\"/><w:sz w:val=\"24\"/><w:szCs w:val=\"24\"/>"
    "<w:lang w:val=\"ru-RU\"/></w:rPr></w:rPrDefault>"
    "<w:pPrDefault><w:pPr><w:spacing w:after=\"0\" w:line=\"240\" w:lineRule=\"auto\"/></w:pPr>"
    "</w:pPrDefault></w:docDefaults>"
    "<w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"Normal\"><w:name w:val=\"Normal\"/>"
    "</w:style>"
    "<w:style w:type=\"table\" w:default=\"1\" w:styleId=\"TableNormal\"><w:name w:val=\"Normal "
    "Table\"/><w:tblPr><w:tblCellMar><w:left w:w=\"108\" w:type=\"dxa\"/><w:right w:w=\"108\" "
    "w:type=\"dxa\"/></w:tblCellMar></w:tblPr></w:style>"
    "</w:styles>";

} // namespace

void DocxWriter::paragraph(const QString& text, const Style& style) {
    m_body += Paragraph(text, style);
}

void DocxWriter::approval() {
    // The markers stay in the text as written; Escape stores their angle brackets as entities, and
    // only the date line has space after it (18 pt, 360 twentieths).
    const Style right{false, 12, Align::Right, 0};
    paragraph(QStringLiteral("УТВЕРЖДАЮ"), {true, 12, Align::Right, 0});
    paragraph(QStringLiteral("Заведующий <ДОО>"), right);
    paragraph(QStringLiteral("__________________ <ФИОЗавДОО>"), right);
    paragraph(QStringLiteral("<ДатаТек>"), {false, 12, Align::Right, 18});
}

void DocxWriter::table(const std::vector<QStringList>& rows, const std::vector<int>& widths) {
    // The page width less save's margins: portrait 11906 − 1418 − 850 = 9638, landscape 16838 −
    // 1134 − 1134 = 14570.
    const int pageWidth = m_landscape ? 14570 : 9638; // text width in twentieths of a point
    QString xml = QStringLiteral(
        "<w:tbl><w:tblPr><w:tblW w:w=\"5000\" w:type=\"pct\"/><w:tblBorders>"
        "<w:top w:val=\"single\" w:sz=\"4\"/><w:left w:val=\"single\" w:sz=\"4\"/>"
        "<w:bottom w:val=\"single\" w:sz=\"4\"/><w:right w:val=\"single\" w:sz=\"4\"/>"
        "<w:insideH w:val=\"single\" w:sz=\"4\"/><w:insideV w:val=\"single\" w:sz=\"4\"/>"
        "</w:tblBorders><w:tblLayout w:type=\"fixed\"/></w:tblPr><w:tblGrid>");
    // Integer division: a 25% column on a portrait page gets 9638 * 25 / 100 = 2409.
    for (int w : widths)
        xml += QStringLiteral("<w:gridCol w:w=\"%1\"/>").arg(pageWidth * w / 100);
    xml += QStringLiteral("</w:tblGrid>");
    for (std::size_t r = 0; r < rows.size(); ++r) {
        // The first row repeats at the top of each page the table runs over.
        xml += r == 0 ? QStringLiteral("<w:tr><w:trPr><w:tblHeader/></w:trPr>")
                      : QStringLiteral("<w:tr>");
        // The number of cells follows widths, not the row: a missing cell becomes an empty string
        // through value(), and cells beyond widths are dropped.
        for (std::size_t c = 0; c < widths.size(); ++c) {
            const Style style{r == 0, 11, r == 0 ? Align::Center : Align::Left, 0};
            xml += QStringLiteral("<w:tc><w:tcPr><w:tcW w:w=\"%1\" w:type=\"dxa\"/></w:tcPr>")
                       .arg(pageWidth * widths.at(c) / 100);
            // Each line becomes its own paragraph, so an empty cell still gets the one paragraph a
            // table cell must contain.
            const QStringList lines =
                rows.at(r).value(static_cast<int>(c)).split(QLatin1Char('\n'));
            for (const QString& line : lines)
                xml += Paragraph(line, style);
            xml += QStringLiteral("</w:tc>");
        }
        xml += QStringLiteral("</w:tr>");
    }
    xml += QStringLiteral("</w:tbl>");
    // An empty default paragraph after the table keeps tables added one after another from
    // joining.
    m_body += xml + Paragraph(QString(), Style{});
}

void DocxWriter::box(const QStringList& lines, double widthPt, double heightPt) {
    QString content;
    for (const QString& line : lines)
        content += Paragraph(line, {false, 12, Align::Center, 0});
    // The content is inserted by the last arg, so no % sequence in the text is replaced
    // afterwards; the v prefix resolves through the namespaces declared in save.
    m_body +=
        QStringLiteral("<w:p><w:pPr><w:spacing w:after=\"0\"/><w:jc w:val=\"center\"/></w:pPr>"
                       "<w:r><w:pict><v:rect style=\"width:%1pt;height:%2pt\" "
                       "strokeweight=\"1pt\" filled=\"f\"><v:textbox "
                       "inset=\"4pt,4pt,4pt,4pt\"><w:txbxContent>%3</w:txbxContent>"
                       "</v:textbox></v:rect></w:pict></w:r></w:p>")
            .arg(widthPt)
            .arg(heightPt)
            .arg(content);
}

void DocxWriter::arrow() {
    m_body += QStringLiteral(
        "<w:p><w:pPr><w:spacing w:after=\"0\"/><w:jc w:val=\"center\"/></w:pPr><w:r><w:pict>"
        "<v:line from=\"0,0\" to=\"0,22pt\" style=\"width:1pt;height:22pt\" strokeweight=\"1.5pt\">"
        "<v:stroke endarrow=\"block\"/></v:line></w:pict></w:r></w:p>");
}

void DocxWriter::pageBreak() {
    m_body += QStringLiteral("<w:p><w:r><w:br w:type=\"page\"/></w:r></w:p>");
}

void DocxWriter::save(const QString& path) const {
    // The section must close the body. A4 is 11906 by 16838 twentieths, and landscape swaps the
    // two and marks the orientation; a margin of 1134 is 2 cm.
    const QString section =
        m_landscape
            ? QStringLiteral(
                  "<w:sectPr><w:pgSz w:w=\"16838\" w:h=\"11906\" w:orient=\"landscape\"/>"
                  "<w:pgMar w:top=\"1134\" w:right=\"1134\" w:bottom=\"850\" "
                  "w:left=\"1134\" w:header=\"708\" w:footer=\"708\" w:gutter=\"0\"/>"
                  "</w:sectPr>")
            : QStringLiteral("<w:sectPr><w:pgSz w:w=\"11906\" w:h=\"16838\"/>"
                             "<w:pgMar w:top=\"1134\" w:right=\"850\" w:bottom=\"1134\" "
                             "w:left=\"1418\" w:header=\"708\" w:footer=\"708\" w:gutter=\"0\"/>"
                             "</w:sectPr>");
    // The root declares v and o as well as w and r, which the shapes from box and arrow need.
    const QString document =
        QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
                       "<w:document "
                       "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" "
                       "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/"
                       "relationships\" xmlns:v=\"urn:schemas-microsoft-com:vml\" "
                       "xmlns:o=\"urn:schemas-microsoft-com:office:office\"><w:body>") +
        m_body + section + QStringLiteral("</w:body></w:document>");
    // save is const and builds a fresh package on each call; only the document goes through
    // toUtf8, the one part built from QString text.
    office::ZipPackage package;
    package.setEntry(QStringLiteral("[Content_Types].xml"), kContentTypes);
    package.setEntry(QStringLiteral("_rels/.rels"), kRels);
    package.setEntry(QStringLiteral("word/_rels/document.xml.rels"), kDocumentRels);
    package.setEntry(QStringLiteral("word/styles.xml"), kStyles);
    package.setEntry(QStringLiteral("word/document.xml"), document.toUtf8());
    package.write(path);
}

} // namespace templates
