#pragma once

#include <QtGlobal>

// What a reference-data package, and any package file loaded on its own, may hold. A
// kitchen's package is a few megabytes of XML (the example package not one, a package the
// size of a kitchen that has worked for ten years seven, with 290,000 elements); these bounds
// keep the import of any file, however it was made, within a quarter of a gigabyte of memory
// and a few seconds, the readers taking some microseconds for each element.
namespace exchange::bounds {

constexpr int kMaxEntries = 1000;
constexpr qint64 kMaxUnpacked = 64LL * 1024 * 1024;  // every entry together, or one file
constexpr qint64 kMaxLoadCost = 128LL * 1024 * 1024; // the files loaded together
constexpr qint64 kMaxNodes = 9400'000;               // their elements, comments and the like
// The longest value (an element's text, an attribute) a package file may hold: what a
// spreadsheet cell holds. The longest name or cooking text of a kitchen is some hundred
// characters; a value of millions would be stored and then stall every list and print
// that shows it.
constexpr qsizetype kMaxValueChars = 32767;

// The characters of UTF-8 text, as a value's length is measured.
inline qsizetype utf8Chars(const char* text) {
    qsizetype chars = 0;
    for (const char* c = text; *c; ++c)
        chars += (static_cast<unsigned char>(*c) & 0xC0) != 0x80;
    return chars;
}

// What loading package files costs, told from their bytes: the nodes they make, and the
// memory at the loading's peak (the file read whole, with its text checked and converted,
// the parser's UTF-8 copy, a node for every tag that opens and for every text between tags,
// an attribute for every "="). It never counts less than the parser makes: a "<" or ">"
// inside a comment or a value only counts more.
class LoadCost {
public:
    void startFile() {
        m_inText = true;
        m_textHasContent = false;
        m_afterOpen = false;
    }
    void feed(const char* data, qint64 size) {
        m_bytes += size;
        for (qint64 i = 0; i < size; ++i) {
            const auto b = static_cast<unsigned char>(data[i]);
            if (m_afterOpen && b != '/')
                ++m_nodes;
            m_afterOpen = false;
            if (b == '<') {
                endText();
                m_afterOpen = true;
            } else if (b == '>') {
                if (!m_inText) {
                    m_inText = true;
                    m_textHasContent = false;
                }
            } else if (m_inText && b != ' ' && b != '\t' && b != '\r' && b != '\n') {
                m_textHasContent = true;
            }
            m_attributes += b == '=';
            m_high += b >= 0x80;
        }
    }
    void finishFile() {
        if (m_afterOpen)
            ++m_nodes;
        m_afterOpen = false;
        endText();
    }
    qint64 nodes() const { return m_nodes; }
    qint64 bytes() const {
        constexpr qint64 node = 64, attribute = 40; // the parser's sizes on a 64-bit machine
        const qint64 utf8 = m_bytes + 2 * m_high;   // windows-1251 text grows so in UTF-8
        return 3 * m_bytes + utf8 + node * (m_nodes + m_texts) + attribute * m_attributes;
    }
    bool beyondBounds() const { return bytes() > kMaxLoadCost || nodes() > kMaxNodes; }

private:
    void endText() {
        if (m_inText && m_textHasContent)
            ++m_texts;
        m_inText = false;
    }

    qint64 m_bytes = 0;
    qint64 m_nodes = 0;
    qint64 m_texts = 0;
    qint64 m_attributes = 0;
    qint64 m_high = 0;
    bool m_inText = true;
    bool m_textHasContent = false;
    bool m_afterOpen = false;
};

} // namespace exchange::bounds
