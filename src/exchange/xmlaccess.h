#pragma once

#include <QString>

#include <pugixml.hpp>

#include <memory>
#include <optional>
#include <stdexcept>

// Loaded package files and the ways the readers find their elements. Element names are
// compared exactly (letter case counts). Comments are kept as nodes, so they count where
// the readers take a child by its position; text that is only white space is dropped.
namespace exchange {

class XmlDocument {
public:
    XmlDocument();
    ~XmlDocument();
    XmlDocument(const XmlDocument&) = delete;
    XmlDocument& operator=(const XmlDocument&) = delete;

    // The root element: the document element, whatever stands before it.
    pugi::xml_node root() const { return m_doc.document_element(); }
    const pugi::xml_document& document() const { return m_doc; }
    pugi::xml_document& document() { return m_doc; }
    const QString& path() const { return m_path; }
    void setPath(const QString& path) { m_path = path; }
    // The loaded text and the file's name, kept to tell the place of a refused value.
    const QByteArray& text() const { return m_text; }
    const QString& fileName() const { return m_fileName; }
    void keepText(const QByteArray& utf8, const QString& fileName) {
        m_text = utf8;
        m_fileName = fileName;
    }

private:
    pugi::xml_document m_doc;
    QString m_path;
    QByteArray m_text;
    QString m_fileName;
};

// Why a file could not be loaded: its number and a reason in Russian that names the file
// and, for a format error, the line and position.
struct XmlLoadError {
    int number = 0;
    QString reason;
};

// Loads a package file: UTF-8, UTF-16 with a byte-order mark, or "windows-1251" as its
// declaration states. A file that declares an unknown encoding, holds bytes its encoding
// does not allow or the character 0, carries a document type declaration or is not well
// formed is refused; no entity beyond the five of XML itself is ever expanded. A file larger
// than a package file may be, or holding a value longer than a value may be, is refused as
// such (packagebounds.h).
std::optional<XmlLoadError> LoadXmlFile(const QString& path, XmlDocument& document);
std::optional<XmlLoadError> LoadXmlBytes(const QByteArray& bytes, const QString& fileName,
                                         XmlDocument& document);

// A value longer than a value may be (packagebounds.h) that only its reading finds: an
// element whose text is spread over child elements, which could as well be a record of
// short values. Thrown by NodeText; the error is refusal 106, naming the element, the file
// and the place.
class ValueTooLong : public std::runtime_error {
public:
    explicit ValueTooLong(XmlLoadError error);
    const XmlLoadError& error() const { return m_error; }

private:
    XmlLoadError m_error;
};

// "Обнаружены ошибки в формате файла. <number> <reason> Файл не был открыт."
QString FormatErrorText(const XmlLoadError& error);

// The name without a namespace prefix.
QString LocalName(const pugi::xml_node& node);
QString NodeName(const pugi::xml_node& node);
// The text of a node: for an element the text of all its descendants, for text and
// comments their own value. An element's text longer than a value may be throws
// ValueTooLong.
QString NodeText(const pugi::xml_node& node);
bool IsElement(const pugi::xml_node& node);

// The names of the elements from the root element down to the node joined by "/"; ""
// beyond 2000 levels.
QString XmlNodePath(const pugi::xml_node& node);
// The first element, in document order within the subtree that starts at the node (the
// node itself first), whose element path equals the path; for a path whose last step is
// "@name", the first such element carrying that attribute. A null node when there is none.
pugi::xml_node XmlFindElement(const pugi::xml_node& node, const QString& path);
bool XmlHasAttributes(const pugi::xml_node& node);

// The first element named so among all descendants of the node, in document order.
pugi::xml_node FirstDescendant(const pugi::xml_node& node, const QString& name);
// The text of that element; nothing when there is none.
std::optional<QString> DescendantText(const pugi::xml_node& node, const QString& name);
// The first element named `name` whose parent is an element named `parent`, anywhere in
// the document ("//parent/name").
pugi::xml_node SelectFirst(const XmlDocument& document, const QString& parent, const QString& name);
// The child node at a position (0 first), elements, comments and text alike.
pugi::xml_node ChildAt(const pugi::xml_node& node, int position);
// The child element at a position among the elements (0 first).
pugi::xml_node ChildElementAt(const pugi::xml_node& node, int position);

} // namespace exchange
