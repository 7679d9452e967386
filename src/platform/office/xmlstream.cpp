#include "office/xmlstream.h"

#include <libxml/xmlreader.h>

#include <cstring>

namespace office {

namespace {

int readSource(void* context, char* buffer, int size) {
    return (*static_cast<XmlStream::Source*>(context))(buffer, size);
}

int closeSource(void*) {
    return 0;
}

// libxml2 would print its complaints; the reader's state tells the caller instead. Only
// whether a complaint was about one of its bounds is kept: it tells a part too large for it
// (its "huge text node" comes as a failed allocation) from a damaged one.
void noteError(void* overBound, xmlErrorPtr error) {
    const char* message = error && error->message ? error->message : "";
    if (error && (error->code == XML_ERR_NO_MEMORY || error->code == XML_ERR_NAME_TOO_LONG ||
                  std::strstr(message, "huge") || std::strstr(message, "too big") ||
                  std::strstr(message, "too long")))
        *static_cast<bool*>(overBound) = true;
}

const char* chars(const xmlChar* s) {
    return reinterpret_cast<const char*>(s);
}

} // namespace

XmlStream::XmlStream(Source source) : source_(std::move(source)) {
    reader_ = xmlReaderForIO(readSource, closeSource, &source_, nullptr, nullptr,
                             XML_PARSE_NONET | XML_PARSE_COMPACT | XML_PARSE_NOERROR |
                                 XML_PARSE_NOWARNING);
    if (reader_)
        xmlTextReaderSetStructuredErrorHandler(reader_, noteError, &overBound_);
    else
        failed_ = true;
}

XmlStream::~XmlStream() {
    if (reader_)
        xmlFreeTextReader(reader_);
}

XmlStream::Token XmlStream::next() {
    if (failed_)
        return Failed;
    if (pendingEnd_) {
        pendingEnd_ = false;
        return End;
    }
    while (true) {
        const int r = xmlTextReaderRead(reader_);
        if (r == 0)
            return Finished;
        if (r < 0) {
            failed_ = true;
            return Failed;
        }
        switch (xmlTextReaderNodeType(reader_)) {
        case XML_READER_TYPE_ELEMENT:
            pendingEnd_ = xmlTextReaderIsEmptyElement(reader_) == 1;
            return Start;
        case XML_READER_TYPE_END_ELEMENT:
            return End;
        case XML_READER_TYPE_TEXT:
        case XML_READER_TYPE_CDATA:
        case XML_READER_TYPE_SIGNIFICANT_WHITESPACE:
            return Text;
        case XML_READER_TYPE_DOCUMENT_TYPE:
        case XML_READER_TYPE_ENTITY:
        case XML_READER_TYPE_ENTITY_REFERENCE:
            // Office parts declare nothing: a DTD here is a file made to do harm.
            failed_ = true;
            return Failed;
        default:
            break; // blanks between elements, comments, instructions
        }
    }
}

bool XmlStream::is(const char* localName) const {
    return std::strcmp(name(), localName) == 0;
}

const char* XmlStream::name() const {
    const char* local = chars(xmlTextReaderConstLocalName(reader_));
    return local ? local : "";
}

const char* XmlStream::attribute(const char* localName) {
    const char* found = nullptr;
    if (xmlTextReaderMoveToFirstAttribute(reader_) != 1)
        return nullptr;
    do {
        const char* qualified = chars(xmlTextReaderConstName(reader_));
        if (qualified && std::strncmp(qualified, "xmlns", 5) == 0)
            continue; // a namespace declaration, not an attribute
        const char* name = chars(xmlTextReaderConstLocalName(reader_));
        if (name && std::strcmp(name, localName) == 0) {
            const char* v = chars(xmlTextReaderConstValue(reader_));
            value_ = v ? v : "";
            found = value_.c_str();
            break;
        }
    } while (xmlTextReaderMoveToNextAttribute(reader_) == 1);
    xmlTextReaderMoveToElement(reader_);
    return found;
}

QString XmlStream::text() {
    if (pendingEnd_) {
        pendingEnd_ = false;
        return QString();
    }
    QString out;
    int depth = 1;
    while (depth > 0) {
        const int r = xmlTextReaderRead(reader_);
        if (r != 1) {
            failed_ = true;
            break;
        }
        switch (xmlTextReaderNodeType(reader_)) {
        case XML_READER_TYPE_ELEMENT:
            if (xmlTextReaderIsEmptyElement(reader_) != 1)
                ++depth;
            break;
        case XML_READER_TYPE_END_ELEMENT:
            --depth;
            break;
        case XML_READER_TYPE_TEXT:
        case XML_READER_TYPE_CDATA:
        case XML_READER_TYPE_WHITESPACE:
        case XML_READER_TYPE_SIGNIFICANT_WHITESPACE:
            if (depth == 1)
                out += QString::fromUtf8(chars(xmlTextReaderConstValue(reader_)));
            break;
        case XML_READER_TYPE_DOCUMENT_TYPE:
        case XML_READER_TYPE_ENTITY:
        case XML_READER_TYPE_ENTITY_REFERENCE:
            failed_ = true;
            return out;
        default:
            break;
        }
    }
    return out;
}

} // namespace office
