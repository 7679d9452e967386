/*
 * Hashes cell styles and pools them, so that equal looks share one index. It also tells whether a
 * number format code shows a date or a time. StylePool keeps the styles in a vector addressed by
 * id, plus a multimap from hash to ids. intern finds the candidates by hash and compares each one
 * whole, because different styles can share a hash. The constructor interns the default style
 * first, so it always gets id 0; setDefault later overwrites that slot in place.
 */
#include "office/cellstyle.h"

#include <QHash>

namespace office {

std::size_t CellStyle::hash() const {
    std::size_t h = qHash(fontName) ^ (qHash(numberFormat) << 1);
    // Folds each value into h in turn, so the same fields in a different order give a different
    // hash.
    auto mix = [&h](std::size_t v) { h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2); };
    mix(qHash(fontSize));
    // Each flag gets its own bit, so bold alone (1) and italic alone (2) mix different values.
    mix((bold ? 1 : 0) | (italic ? 2 : 0) | (underline ? 4 : 0) | (wrap ? 8 : 0) |
        (diagonalUp ? 16 : 0) | (diagonalDown ? 32 : 0) | (shrinkToFit ? 64 : 0));
    mix(static_cast<std::size_t>(indent));
    mix(fontColor);
    mix(fillColor);
    mix(static_cast<std::size_t>(rotation) + 1000);
    mix(static_cast<std::size_t>(hAlign) | static_cast<std::size_t>(vAlign) << 4);
    mix(static_cast<std::size_t>(left) | static_cast<std::size_t>(right) << 4 |
        static_cast<std::size_t>(top) << 8 | static_cast<std::size_t>(bottom) << 12 |
        static_cast<std::size_t>(diagonal) << 16);
    return h;
}

bool CellStyle::isDateFormat() const {
    return isDateFormatCode(numberFormat);
}

bool isDateFormatCode(const QString& code) {
    bool inQuote = false;
    bool inBracket = false;
    for (int i = 0; i < code.size(); ++i) {
        const QChar ch = code[i];
        if (ch == u'"') {
            inQuote = !inQuote;
        } else if (inQuote) {
            continue;
        } else if (ch == u'\\') {
            // A backslash escapes the next character, so "\d" is literal text and is skipped.
            ++i;
        } else if (ch == u'[') {
            inBracket = true;
        } else if (ch == u']') {
            inBracket = false;
        } else if (!inBracket) {
            const QChar c = ch.toLower();
            // The first date letter found outside quotes and brackets decides; "[Red]0" has none
            // outside its bracket and stays a number.
            if (c == u'd' || c == u'm' || c == u'y' || c == u'h' || c == u's')
                return code.compare(QStringLiteral("General"), Qt::CaseInsensitive) != 0;
        }
    }
    return false;
}

StylePool::StylePool() {
    intern(CellStyle{});
}

std::uint32_t StylePool::intern(const CellStyle& style) {
    const std::size_t h = style.hash();
    auto [first, last] = index_.equal_range(h);
    for (auto it = first; it != last; ++it) {
        // Equal hashes do not prove equal styles, so the full comparison decides.
        if (styles_[it->second] == style)
            return it->second;
    }
    const auto id = static_cast<std::uint32_t>(styles_.size());
    styles_.push_back(style);
    index_.emplace(h, id);
    return id;
}

} // namespace office

namespace office {

void StylePool::setDefault(const CellStyle& style) {
    styles_[0] = style;
    // Slot 0's hash changed with its contents, so every entry is indexed again from the vector.
    index_.clear();
    for (std::uint32_t i = 0; i < styles_.size(); ++i)
        index_.emplace(styles_[i].hash(), i);
}

} // namespace office
