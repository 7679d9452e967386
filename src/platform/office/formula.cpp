/*
 * Writes formula tokens back as English A1 text, re-points their references under structural edits
 * and copies, and evaluates them through runFormula. Every edit works on tokens_ directly. A
 * reference that can no longer point anywhere becomes an Error token "#REF!" with its sheet
 * cleared, so later edits pass it by. Sheet ids turn into names through SheetNames. Opaque
 * formulas have no tokens and give their stored text back unchanged.
 */
#include "office/formula.h"

#include "office/formulaeval.h"

#include <QDate>

namespace office {

namespace {

QString refText(const Formula::Ref& r) {
    return (r.colDollar ? QStringLiteral("$") : QString()) + columnLetters(r.col) +
           (r.rowDollar ? QStringLiteral("$") : QString()) + QString::number(r.row);
}

// A sheet name as a formula writes it: bare when it is a plain word that cannot be taken
// for a cell, in apostrophes otherwise ('Лист 2', 'A1', '2024').
QString sheetPrefix(const QString& name) {
    // A name starting with a digit needs apostrophes, as does any name holding a character other
    // than a letter, digit or underscore: "Лист2" stays bare, "Лист 2" does not.
    bool plain = !name.isEmpty() && !name[0].isDigit();
    for (QChar ch : name)
        plain = plain && (ch.isLetterOrNumber() || ch == u'_');
    int row = 0;
    int col = 0;
    const QString upper = name.toUpper();
    // A name such as "A1", or one like "RC5" that starts with R and holds a C, could be read as a
    // cell reference, so it is quoted.
    if (parseCellName(upper, row, col) || (upper.startsWith(u'R') && upper.contains(u'C')))
        plain = false;
    if (plain)
        return name + u'!';
    // Apostrophes inside the name are doubled: "It's" becomes 'It''s'!.
    return u'\'' + QString(name).replace(u'\'', QStringLiteral("''")) + QStringLiteral("'!");
}

void markDeleted(Formula::Token& t) {
    t.kind = Formula::Token::Error;
    t.text = QStringLiteral("#REF!");
    // With the sheet cleared, toA1 writes the bare error, and no sheet-bound edit matches the
    // token again.
    t.sheet = 0;
}

bool touchesSheet(const Formula::Token& t, int sheet, int owner) {
    // Sheet 0 means the owner's sheet, so it is resolved to owner before it is compared with the
    // edited sheet.
    return (t.kind == Formula::Token::CellRef || t.kind == Formula::Token::RangeRef) &&
           (t.sheet == 0 ? owner : t.sheet) == sheet;
}

} // namespace

Formula Formula::opaque(const QString& a1Text) {
    Formula f;
    f.opaque_ = true;
    f.opaqueText_ = a1Text;
    return f;
}

QString Formula::toA1(const SheetNames* sheets) const {
    if (opaque_)
        return opaqueText_;
    QString out;
    for (const Token& t : tokens_) {
        QString prefix;
        // A reference to a sheet that SheetNames no longer names, or any sheet reference written
        // without SheetNames, comes out as #REF!.
        if (t.sheet != 0) {
            const QString name = sheets ? sheets->sheetName(t.sheet) : QString();
            if (name.isEmpty()) {
                out += QStringLiteral("#REF!");
                continue;
            }
            prefix = sheetPrefix(name);
        }
        switch (t.kind) {
        case Token::Number:
            // Fifteen significant digits, so 0.1+0.2 is written as 0.3 rather than with trailing
            // noise.
            out += QString::number(t.number, 'g', 15);
            break;
        case Token::String:
            out +=
                u'"' + QString(t.text).replace(QStringLiteral("\""), QStringLiteral("\"\"")) + u'"';
            break;
        case Token::Bool:
            // A Bool keeps its truth in number.
            out += t.number != 0 ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
            break;
        case Token::CellRef:
            out += prefix + refText(t.a);
            break;
        case Token::RangeRef:
            out += prefix + refText(t.a) + u':' + refText(t.b);
            break;
        case Token::Function:
        case Token::Operator:
        case Token::Error:
            out += t.text;
            break;
        case Token::Open:
            out += u'(';
            break;
        case Token::Close:
            out += u')';
            break;
        case Token::Separator:
            out += u',';
            break;
        }
    }
    return out;
}

// Applies a row or column move to every reference into the edited sheet.
void Formula::moveAxis(bool rows, int at, int count, bool insert, int sheet, int owner) {
    for (Token& t : tokens_) {
        if (!touchesSheet(t, sheet, owner))
            continue;
        int& lo = rows ? t.a.row : t.a.col;
        int single = lo;
        // For a single cell, hi binds to a local copy, so moveSpan shifts only lo and the copy is
        // dropped.
        int& hi = t.kind == Token::RangeRef ? (rows ? t.b.row : t.b.col) : single;
        // A range whose end passes the sheet's last row or column is clipped to it; one whose
        // start passes it is deleted.
        const int limit = rows ? kMaxRows : kMaxColumns;
        // Cells pushed past the sheet's end are gone, as the spreadsheet refuses to lose them.
        if (!moveSpan(lo, hi, at, count, insert) || lo > limit)
            markDeleted(t);
        else
            hi = std::min(hi, limit);
    }
}

void Formula::insertRows(int at, int count, int sheet, int owner) {
    moveAxis(true, at, count, true, sheet, owner);
}
void Formula::deleteRows(int at, int count, int sheet, int owner) {
    moveAxis(true, at, count, false, sheet, owner);
}
void Formula::insertColumns(int at, int count, int sheet, int owner) {
    moveAxis(false, at, count, true, sheet, owner);
}
void Formula::deleteColumns(int at, int count, int sheet, int owner) {
    moveAxis(false, at, count, false, sheet, owner);
}

void Formula::shiftCellsRight(const CellRange& band, int count, int sheet, int owner) {
    for (Token& t : tokens_) {
        if (!touchesSheet(t, sheet, owner))
            continue;
        // A cell moves only inside the band's rows, at or right of band.left.
        if (t.kind == Token::CellRef) {
            if (t.a.row >= band.top && t.a.row <= band.bottom && t.a.col >= band.left)
                t.a.col += count;
            if (t.a.col > kMaxColumns)
                markDeleted(t);
        } else if (t.a.row >= band.top && t.b.row <= band.bottom && t.b.col >= band.left) {
            if (t.a.col >= band.left)
                t.a.col += count;
            t.b.col = std::min(t.b.col + count, kMaxColumns);
            if (t.a.col > kMaxColumns)
                markDeleted(t);
        }
    }
}

void Formula::translate(int dRow, int dCol) {
    // Fixed parts stay put: A$1 moved by (2,1) becomes B$1.
    auto move = [&](Ref& r) {
        if (!r.rowFixed)
            r.row += dRow;
        if (!r.colFixed)
            r.col += dCol;
        return r.row >= 1 && r.col >= 1 && r.row <= kMaxRows && r.col <= kMaxColumns;
    };
    for (Token& t : tokens_) {
        if (t.kind == Token::CellRef) {
            if (!move(t.a))
                markDeleted(t);
        } else if (t.kind == Token::RangeRef) {
            // Both ends are moved before the check, so a range stays consistent even when one end
            // falls off the sheet.
            const bool a = move(t.a);
            const bool b = move(t.b);
            if (!a || !b)
                markDeleted(t);
        }
    }
}

void Formula::sheetRemoved(int sheet) {
    for (Token& t : tokens_) {
        // Only references naming the sheet explicitly are lost; sheet 0 ones belong to the owner.
        if (t.sheet == sheet && (t.kind == Token::CellRef || t.kind == Token::RangeRef))
            markDeleted(t);
    }
}

void Formula::remapSheets(const std::function<int(int)>& map) {
    for (Token& t : tokens_) {
        // References to the own sheet keep their meaning in the other workbook.
        if (t.sheet == 0)
            continue;
        t.sheet = map(t.sheet);
        if (t.sheet == 0)
            markDeleted(t);
    }
}

CellValue Formula::evaluate(CellSource& source, int ownSheet) const {
    // An opaque formula, or one with an unknown function, yields #NAME? here.
    if (!isComputable())
        return ErrorValue{QStringLiteral("#NAME?")};
    return runFormula(tokens_, program_, source, ownSheet);
}

double dateToSerial(int year, int month, int day) {
    // Counts days from 30.12.1899, so 1.1.1900 gives 2.
    return static_cast<double>(QDate(1899, 12, 30).daysTo(QDate(year, month, day)));
}

} // namespace office
