#include "office/xmlscan.h"

#include <cctype>
#include <string_view>
#include <utility>

namespace office::xml {

qsizetype nullCharacterReference(const char* data, qsizetype size) {
    const std::string_view text(data, static_cast<std::size_t>(size));
    // Where the reference cannot stand: its characters there are only text.
    static const std::pair<std::string_view, std::string_view> literal[] = {
        {"<!--", "-->"}, {"<![CDATA[", "]]>"}, {"<?", "?>"}};
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t at = text.find_first_of("<&", i);
        if (at == std::string_view::npos)
            return -1;
        i = at + 1;
        if (text[at] == '<') {
            for (const auto& [open, close] : literal) {
                if (text.compare(at, open.size(), open) == 0) {
                    const std::size_t end = text.find(close, at + open.size());
                    if (end == std::string_view::npos)
                        return -1;
                    i = end + close.size();
                    break;
                }
            }
            continue;
        }
        if (text.compare(at, 2, "&#") != 0)
            continue;
        std::size_t j = at + 2;
        const bool hex = j < text.size() && text[j] == 'x';
        j += hex ? 1 : 0;
        const std::size_t digits = j;
        bool zero = true;
        while (j < text.size() && (hex ? std::isxdigit(static_cast<unsigned char>(text[j]))
                                       : std::isdigit(static_cast<unsigned char>(text[j])))) {
            zero = zero && text[j] == '0';
            ++j;
        }
        if (j > digits && j < text.size() && text[j] == ';' && zero)
            return static_cast<qsizetype>(at);
    }
    return -1;
}

bool hasLoneSurrogate(const QString& text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        else if (text[i].isSurrogate())
            return true;
    }
    return false;
}

} // namespace office::xml
