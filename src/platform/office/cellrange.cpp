#include "office/cellrange.h"

namespace office {

QString columnLetters(int col) {
    QString letters;
    while (col > 0) {
        const int rem = (col - 1) % 26;
        letters.prepend(QChar(u'A' + rem));
        col = (col - 1) / 26;
    }
    return letters;
}

QString cellName(int row, int col) {
    return columnLetters(col) + QString::number(row);
}

QString rangeName(const CellRange& range) {
    const QString first = cellName(range.top, range.left);
    if (range.isSingleCell())
        return first;
    return first + u':' + cellName(range.bottom, range.right);
}

namespace {

// The same reading for UTF-16 text and for the bytes of a file.
template <typename Text> bool parseCell(const Text& text, int& row, int& col) {
    auto at = [&](qsizetype i) { return static_cast<char32_t>(text[i]); };
    qsizetype i = 0;
    const auto n = static_cast<qsizetype>(text.size());
    if (i < n && at(i) == U'$')
        ++i;
    int c = 0;
    int letters = 0;
    while (i < n && at(i) >= U'A' && at(i) <= U'Z' && letters < 3) {
        c = c * 26 + static_cast<int>(at(i) - U'A' + 1);
        ++i;
        ++letters;
    }
    if (letters == 0)
        return false;
    if (i < n && at(i) == U'$')
        ++i;
    int r = 0;
    int digits = 0;
    while (i < n && at(i) >= U'0' && at(i) <= U'9' && digits < 8) {
        r = r * 10 + static_cast<int>(at(i) - U'0');
        ++i;
        ++digits;
    }
    if (digits == 0 || i != n || r < 1 || r > kMaxRows || c > kMaxColumns)
        return false;
    row = r;
    col = c;
    return true;
}

} // namespace

bool parseCellName(QStringView text, int& row, int& col) {
    struct Units {
        QStringView s;
        qsizetype size() const { return s.size(); }
        char16_t operator[](qsizetype i) const { return s[i].unicode(); }
    };
    return parseCell(Units{text}, row, col);
}

bool parseCellName(std::string_view text, int& row, int& col) {
    struct Bytes {
        std::string_view s;
        qsizetype size() const { return static_cast<qsizetype>(s.size()); }
        unsigned char operator[](qsizetype i) const {
            return static_cast<unsigned char>(s[static_cast<std::size_t>(i)]);
        }
    };
    return parseCell(Bytes{text}, row, col);
}

bool moveSpan(int& lo, int& hi, int at, int count, bool insert) {
    if (insert) {
        if (lo >= at)
            lo += count;
        if (hi >= at)
            hi += count;
        return true;
    }
    const int last = at + count - 1;
    if (lo >= at && hi <= last)
        return false;
    lo = lo < at ? lo : (lo > last ? lo - count : at);
    hi = hi < at ? hi : (hi > last ? hi - count : at - 1);
    return true;
}

} // namespace office
