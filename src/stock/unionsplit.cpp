/*
 * Cuts the text in rounds: while what is left is over the limit, the leading statements form one
 * part and the remaining statements are rejoined and cut again.
 */
#include "unionsplit.h"

namespace stock {

QStringList SplitUnionQuery(const QString& text, long& counter) {
    static const QString joint = QStringLiteral("union all");
    static const QString separator = QStringLiteral(" union all ");
    QStringList parts;
    QString rest = text;
    while (!rest.isEmpty()) {
        if (rest.size() <= UnionPartLimit) {
            ++counter;
            parts << rest;
            break;
        }
        QString part;
        QString remainder;
        bool remainderStarted = false;
        for (const QString& piece : rest.split(joint, Qt::KeepEmptyParts, Qt::CaseSensitive)) {
            // The size is checked before a piece is added, so a part can pass the limit by one
            // statement: pieces of 3000, 3000 and 3000 characters make a single part of about
            // 9000.
            if (part.size() <= UnionPartLimit) {
                part += (part.isEmpty() ? QStringLiteral(" ") : separator) + piece;
            } else {
                remainder += (remainderStarted ? separator : QString()) + piece;
                remainderStarted = true;
            }
        }
        ++counter;
        parts << part;
        rest = remainder;
    }
    return parts;
}

} // namespace stock
