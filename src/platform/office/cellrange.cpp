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

bool parseCellName(const QString& text, int& row, int& col) {
    int i = 0;
    const int n = text.size();
    if (i < n && text[i] == u'$')
        ++i;
    int c = 0;
    int letters = 0;
    while (i < n && text[i] >= u'A' && text[i] <= u'Z' && letters < 3) {
        c = c * 26 + (text[i].unicode() - u'A' + 1);
        ++i;
        ++letters;
    }
    if (letters == 0)
        return false;
    if (i < n && text[i] == u'$')
        ++i;
    int r = 0;
    int digits = 0;
    while (i < n && text[i].isDigit() && digits < 8) {
        r = r * 10 + text[i].digitValue();
        ++i;
        ++digits;
    }
    if (digits == 0 || i != n || r < 1 || r > kMaxRows || c > kMaxColumns)
        return false;
    row = r;
    col = c;
    return true;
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
