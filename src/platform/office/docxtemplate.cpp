#include "office/docxtemplate.h"

#include "office/officeerror.h"
#include "office/xmlpart.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <pugixml.hpp>

#include <cstring>
#include <sstream>

namespace office {

namespace {

const char* kDocument = "word/document.xml";
// A word template of ours is far smaller; a file beyond these is refused, not parsed.
constexpr qint64 kMaxPart = 48LL * 1024 * 1024;    // any entry, pictures included
constexpr qint64 kMaxPackage = 64LL * 1024 * 1024; // all entries unpacked
constexpr qint64 kMaxTextPart = 4LL * 1024 * 1024; // the XML of the text

bool isName(pugi::xml_node n, const char* name) {
    return std::strcmp(n.name(), name) == 0;
}

// The children of node in reading order, pushed so that the first is taken first.
void pushChildren(pugi::xml_node node, std::vector<pugi::xml_node>& stack) {
    for (pugi::xml_node c = node.last_child(); c; c = c.previous_sibling()) {
        if (c.type() == pugi::node_element)
            stack.push_back(c);
    }
}

// The w:t nodes of one paragraph in reading order, not those of paragraphs nested in it
// (a text box anchored in the paragraph has paragraphs of its own). Walked with a stack of
// our own, so no nesting of the file reaches the call stack.
void collectTexts(pugi::xml_node paragraph, std::vector<pugi::xml_node>& out) {
    std::vector<pugi::xml_node> stack;
    pushChildren(paragraph, stack);
    while (!stack.empty()) {
        const pugi::xml_node c = stack.back();
        stack.pop_back();
        if (isName(c, "w:t"))
            out.push_back(c);
        else if (!isName(c, "w:p") && !isName(c, "w:txbxContent"))
            pushChildren(c, stack);
    }
}

void collectParagraphs(pugi::xml_node root, std::vector<pugi::xml_node>& out) {
    std::vector<pugi::xml_node> stack;
    pushChildren(root, stack);
    while (!stack.empty()) {
        const pugi::xml_node c = stack.back();
        stack.pop_back();
        if (isName(c, "w:p"))
            out.push_back(c);
        pushChildren(c, stack);
    }
}

// Writes text into a w:t, turning its line breaks into w:br elements of the same run, which
// it adds to breaks.
void setRunText(pugi::xml_node t, const QString& text, std::vector<pugi::xml_node>& breaks) {
    QString normal = text;
    normal.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    const QStringList lines = normal.split(u'\n');
    auto put = [](pugi::xml_node node, const QString& s) {
        node.text().set(s.toUtf8().constData());
        if (!node.attribute("xml:space"))
            node.append_attribute("xml:space") = "preserve";
    };
    put(t, lines.first());
    pugi::xml_node after = t;
    for (int i = 1; i < lines.size(); ++i) {
        pugi::xml_node br = t.parent().insert_child_after("w:br", after);
        breaks.push_back(br);
        pugi::xml_node next = t.parent().insert_child_after("w:t", br);
        put(next, lines[i]);
        after = next;
    }
}

// Replaces every occurrence of marker in the runs' texts, left to right, in one pass over
// the paragraph: the value goes into the run where the marker begins, and the rest of a
// marker split over several runs leaves them. Returns how many were replaced.
int replaceInRuns(std::vector<QString>& texts, const QString& marker, const QString& value) {
    QString full;
    std::vector<qsizetype> starts;
    for (const QString& t : texts) {
        starts.push_back(full.size());
        full += t;
    }
    std::vector<qsizetype> found;
    for (qsizetype at = full.indexOf(marker); at >= 0;
         at = full.indexOf(marker, at + marker.size()))
        found.push_back(at);
    if (found.empty())
        return 0;
    std::size_t next = 0;
    qsizetype pos = 0;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const qsizetype end = starts[i] + texts[i].size();
        QString out;
        while (pos < end) {
            if (next < found.size() && found[next] < end) {
                out += QStringView(full).mid(pos, found[next] - pos);
                out += value;
                pos = found[next] + marker.size();
                ++next;
            } else {
                out += QStringView(full).mid(pos, end - pos);
                pos = end;
            }
        }
        texts[i] = std::move(out);
    }
    return static_cast<int>(found.size());
}

// Moves the siblings after node to the end of target.
void moveFollowing(pugi::xml_node node, pugi::xml_node target) {
    for (pugi::xml_node n = node.next_sibling(); n;) {
        const pugi::xml_node following = n.next_sibling();
        target.append_move(n);
        n = following;
    }
}

// A line break of a value starts a paragraph of its own with the same properties, as the
// value's carriage return meant: in a justified paragraph the line before a break would be
// stretched across the page. A break inside a nested element (a hyperlink, a field) stays.
void splitAtBreaks(const std::vector<pugi::xml_node>& breaks) {
    for (pugi::xml_node br : breaks) {
        pugi::xml_node run = br.parent();
        pugi::xml_node paragraph = run.parent();
        if (!isName(run, "w:r") || !isName(paragraph, "w:p"))
            continue;
        pugi::xml_node next = paragraph.parent().insert_child_after("w:p", paragraph);
        if (pugi::xml_node props = paragraph.child("w:pPr")) {
            next.append_copy(props);
            // A section ends at the last of the paragraphs.
            props.remove_child("w:sectPr");
        }
        pugi::xml_node rest = next.append_child("w:r");
        if (const pugi::xml_node props = run.child("w:rPr"))
            rest.append_copy(props);
        moveFollowing(br, rest);
        moveFollowing(run, next);
        run.remove_child(br);
    }
}

int fillParagraph(pugi::xml_node p, const DocxTemplate::Markers& markers) {
    std::vector<pugi::xml_node> nodes;
    collectTexts(p, nodes);
    if (nodes.empty())
        return 0;
    std::vector<QString> texts;
    for (pugi::xml_node n : nodes)
        texts.push_back(QString::fromUtf8(n.text().get()));
    int replaced = 0;
    for (const auto& [marker, value] : markers) {
        if (!marker.isEmpty())
            replaced += replaceInRuns(texts, marker, value);
    }
    if (replaced > 0) {
        std::vector<pugi::xml_node> breaks;
        for (std::size_t i = 0; i < nodes.size(); ++i)
            setRunText(nodes[i], texts[i], breaks);
        splitAtBreaks(breaks);
    }
    return replaced;
}

} // namespace

DocxTemplate::DocxTemplate(DocxTemplate&&) noexcept = default;
DocxTemplate& DocxTemplate::operator=(DocxTemplate&&) noexcept = default;
DocxTemplate::~DocxTemplate() = default;

DocxTemplate DocxTemplate::open(const QString& path) {
    const QString file = QFileInfo(path).fileName();
    DocxTemplate doc;
    ZipPackage::Limits limits;
    limits.maxEntrySize = kMaxPart;
    limits.maxTotalSize = kMaxPackage;
    doc.package_ = ZipPackage::read(path, limits);
    if (!doc.package_.contains(QString::fromLatin1(kDocument)))
        throw OfficeError(QStringLiteral("Файл \"%1\" не является документом Word.").arg(file));
    static const QRegularExpression textPart(
        QStringLiteral("^word/(document|header\\d*|footer\\d*|footnotes|endnotes)\\.xml$"));
    qint64 textBytes = 0;
    for (const QString& name : doc.package_.names()) {
        if (!textPart.match(name).hasMatch())
            continue;
        auto xml = std::make_unique<pugi::xml_document>();
        const QByteArray data = doc.package_.entry(name);
        // Text parts are parsed whole: their size bounds the memory the tree takes.
        textBytes += data.size();
        if (data.size() > kMaxTextPart || textBytes > 2 * kMaxTextPart)
            throw OfficeError(QStringLiteral("Документ \"%1\" слишком велик.").arg(file));
        try {
            xml::load(*xml, data, file, name,
                      pugi::parse_default | pugi::parse_declaration | pugi::parse_ws_pcdata);
        } catch (const OfficeError&) {
            xml::checkEncoding(data, file, name);
            throw OfficeError(QStringLiteral("Документ \"%1\" повреждён.").arg(file));
        }
        doc.parts_.emplace(name, std::move(xml));
    }
    return doc;
}

int DocxTemplate::fill(const Markers& markers) {
    int replaced = 0;
    for (auto& [name, xml] : parts_) {
        std::vector<pugi::xml_node> paragraphs;
        collectParagraphs(*xml, paragraphs);
        for (pugi::xml_node p : paragraphs)
            replaced += fillParagraph(p, markers);
    }
    return replaced;
}

QString DocxTemplate::text() const {
    QStringList lines;
    std::vector<pugi::xml_node> paragraphs;
    collectParagraphs(*parts_.at(QString::fromLatin1(kDocument)), paragraphs);
    for (pugi::xml_node p : paragraphs) {
        // The paragraph's own text with its line breaks, without nested paragraphs.
        QString line;
        std::vector<pugi::xml_node> stack;
        pushChildren(p, stack);
        while (!stack.empty()) {
            const pugi::xml_node c = stack.back();
            stack.pop_back();
            if (isName(c, "w:p") || isName(c, "w:txbxContent"))
                continue;
            if (isName(c, "w:t"))
                line += QString::fromUtf8(c.text().get());
            else if (isName(c, "w:br"))
                line += u'\n';
            else
                pushChildren(c, stack);
        }
        lines.append(line);
    }
    return lines.join(u'\n');
}

void DocxTemplate::save(const QString& path) const {
    ZipPackage out = package_;
    for (const auto& [name, xml] : parts_) {
        std::ostringstream stream;
        xml->save(stream, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
        const std::string s = stream.str();
        out.setEntry(name, QByteArray(s.data(), static_cast<qsizetype>(s.size())));
    }
    // A template's main part is typed as a template; the saved file is a document.
    const QString types = QStringLiteral("[Content_Types].xml");
    QByteArray contentTypes = out.entry(types);
    contentTypes.replace("wordprocessingml.template.main+xml",
                         "wordprocessingml.document.main+xml");
    out.setEntry(types, contentTypes);
    out.write(path);
}

} // namespace office
