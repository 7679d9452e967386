#pragma once

#include <QByteArray>
#include <QString>

#include <pugixml.hpp>

#include <cstring>

// Inside the layer only: reading the XML parts of office packages safely. A part must be
// UTF-8 (or UTF-16 with its byte-order mark): text in another encoding is refused with a
// message instead of being read as "������". No DTD is loaded and no entity expanded. A
// part parsed whole is held as UTF-8 whatever it was written in, its declaration saying so.
namespace office::xml {

// Checks UTF-8 piece by piece, for parts read as a stream.
class Utf8Check {
public:
    // False once the bytes so far are no UTF-8.
    bool feed(const char* data, qint64 size);
    // False when the text stops inside a character.
    bool finish() const { return ok_ && pending_ == 0; }

private:
    int pending_ = 0;          // continuation bytes still expected
    unsigned char min_ = 0x80; // the lowest allowed next byte (overlong and surrogate forms)
    unsigned char max_ = 0xBF;
    bool ok_ = true;
};

// Throws OfficeError naming the file and the part when the bytes are not UTF-8/UTF-16 or
// the part declares another encoding.
void checkEncoding(const QByteArray& data, const QString& fileName, const QString& part);
// Parses a part into doc after checkEncoding; throws OfficeError when it is no XML.
void load(pugi::xml_document& doc, const QByteArray& data, const QString& fileName,
          const QString& part, unsigned options = pugi::parse_default);

// Element and attribute names without their namespace prefix: producers differ in prefixes.
const char* localName(const char* name);
pugi::xml_node child(pugi::xml_node node, const char* name);
pugi::xml_attribute attr(pugi::xml_node node, const char* name);
template <typename F> void eachChild(pugi::xml_node node, const char* name, F&& f) {
    for (pugi::xml_node c : node.children()) {
        if (std::strcmp(localName(c.name()), name) == 0)
            f(c);
    }
}
inline QString qs(const char* text) {
    return QString::fromUtf8(text);
}
// The text of every <t> under node in document order, leaving out phonetic runs (<rPh>);
// walked without recursion, however deep the nesting.
QString textOf(pugi::xml_node node);

} // namespace office::xml
