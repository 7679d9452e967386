#include "office/docxtemplate.h"

#include "office/officeerror.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <pugixml.hpp>

#include <cstring>
#include <functional>
#include <sstream>

namespace office {

namespace {

const char* kDocument = "word/document.xml";

bool isName(pugi::xml_node n, const char* name) {
    return std::strcmp(n.name(), name) == 0;
}

// The w:t nodes of one paragraph in reading order, not those of paragraphs nested in it
// (a text box anchored in the paragraph has paragraphs of its own).
void collectTexts(pugi::xml_node node, std::vector<pugi::xml_node>& out) {
    for (pugi::xml_node c : node.children()) {
        if (c.type() != pugi::node_element)
            continue;
        if (isName(c, "w:t"))
            out.push_back(c);
        else if (!isName(c, "w:p") && !isName(c, "w:txbxContent"))
            collectTexts(c, out);
    }
}

void collectParagraphs(pugi::xml_node node, std::vector<pugi::xml_node>& out) {
    for (pugi::xml_node c : node.children()) {
        if (c.type() != pugi::node_element)
            continue;
        if (isName(c, "w:p"))
            out.push_back(c);
        collectParagraphs(c, out);
    }
}

// Writes text into a w:t, turning its line breaks into w:br elements of the same run.
void setRunText(pugi::xml_node t, const QString& text) {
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
        pugi::xml_node next = t.parent().insert_child_after("w:t", br);
        put(next, lines[i]);
        after = next;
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
        if (marker.isEmpty())
            continue;
        int from = 0;
        while (true) {
            QString full;
            std::vector<int> starts;
            for (const QString& t : texts) {
                starts.push_back(static_cast<int>(full.size()));
                full += t;
            }
            const int at = static_cast<int>(full.indexOf(marker, from));
            if (at < 0)
                break;
            const int end = at + static_cast<int>(marker.size()); // one past the marker
            auto nodeOf = [&](int pos) {
                std::size_t i = 0;
                while (i + 1 < starts.size() && starts[i + 1] <= pos)
                    ++i;
                return i;
            };
            const std::size_t first = nodeOf(at);
            const std::size_t last = nodeOf(end - 1);
            const QString tail = texts[last].mid(end - starts[last]);
            texts[first] =
                texts[first].left(at - starts[first]) + value + (first == last ? tail : QString());
            for (std::size_t k = first + 1; k < last; ++k)
                texts[k].clear();
            if (last != first)
                texts[last] = tail;
            from = at + static_cast<int>(value.size());
            ++replaced;
        }
    }
    if (replaced > 0) {
        for (std::size_t i = 0; i < nodes.size(); ++i)
            setRunText(nodes[i], texts[i]);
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
    doc.package_ = ZipPackage::read(path);
    if (!doc.package_.contains(QString::fromLatin1(kDocument)))
        throw OfficeError(QStringLiteral("Файл \"%1\" не является документом Word.").arg(file));
    static const QRegularExpression textPart(
        QStringLiteral("^word/(document|header\\d*|footer\\d*|footnotes|endnotes)\\.xml$"));
    for (const QString& name : doc.package_.names()) {
        if (!textPart.match(name).hasMatch())
            continue;
        auto xml = std::make_unique<pugi::xml_document>();
        const QByteArray data = doc.package_.entry(name);
        if (!xml->load_buffer(data.constData(), static_cast<size_t>(data.size()),
                              pugi::parse_default | pugi::parse_declaration |
                                  pugi::parse_ws_pcdata))
            throw OfficeError(QStringLiteral("Документ \"%1\" повреждён.").arg(file));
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
    // Text of one paragraph with its line breaks, without nested paragraphs.
    std::function<void(pugi::xml_node, QString&)> collect = [&](pugi::xml_node node, QString& out) {
        for (pugi::xml_node c : node.children()) {
            if (c.type() != pugi::node_element || isName(c, "w:p") || isName(c, "w:txbxContent"))
                continue;
            if (isName(c, "w:t"))
                out += QString::fromUtf8(c.text().get());
            else if (isName(c, "w:br"))
                out += u'\n';
            else
                collect(c, out);
        }
    };
    QStringList lines;
    std::vector<pugi::xml_node> paragraphs;
    collectParagraphs(*parts_.at(QString::fromLatin1(kDocument)), paragraphs);
    for (pugi::xml_node p : paragraphs) {
        QString line;
        collect(p, line);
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
