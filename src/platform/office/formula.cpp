#include "office/formula.h"

#include "office/formulaeval.h"
#include "office/officeerror.h"

#include <QDate>
#include <QHash>

namespace office {

namespace {

// The Russian names a print may type, with the English names the file stores.
const QHash<QString, QString>& localFunctionNames() {
    static const QHash<QString, QString> names = {
        {QStringLiteral("СУММ"), QStringLiteral("SUM")},
        {QStringLiteral("МИН"), QStringLiteral("MIN")},
        {QStringLiteral("МАКС"), QStringLiteral("MAX")},
        {QStringLiteral("СРЗНАЧ"), QStringLiteral("AVERAGE")},
        {QStringLiteral("СЧЁТ"), QStringLiteral("COUNT")},
        {QStringLiteral("СЧЕТ"), QStringLiteral("COUNT")},
        {QStringLiteral("ОКРУГЛ"), QStringLiteral("ROUND")},
        {QStringLiteral("ОКРУГЛВВЕРХ"), QStringLiteral("ROUNDUP")},
        {QStringLiteral("ОКРУГЛВНИЗ"), QStringLiteral("ROUNDDOWN")},
        {QStringLiteral("ЦЕЛОЕ"), QStringLiteral("INT")},
        {QStringLiteral("ЕСЛИ"), QStringLiteral("IF")},
        {QStringLiteral("ABS"), QStringLiteral("ABS")},
    };
    return names;
}

class Lexer {
public:
    Lexer(const QString& text, Formula::Syntax syntax, int row, int col)
        : s_(text), syntax_(syntax), row_(row), col_(col) {}

    std::vector<Formula::Token> run() {
        std::vector<Formula::Token> out;
        skipSpaces();
        if (pos_ < s_.size() && s_[pos_] == u'=')
            ++pos_;
        while (true) {
            skipSpaces();
            if (pos_ >= s_.size())
                break;
            out.push_back(next());
        }
        if (out.empty())
            fail();
        return out;
    }

private:
    [[noreturn]] void fail() const {
        throw OfficeError(QStringLiteral("Не удалось разобрать формулу \"%1\".").arg(s_));
    }
    void skipSpaces() {
        while (pos_ < s_.size() && s_[pos_].isSpace())
            ++pos_;
    }
    QChar separator() const { return syntax_ == Formula::Syntax::Local ? u';' : u','; }
    QChar decimalPoint() const { return syntax_ == Formula::Syntax::Local ? u',' : u'.'; }

    Formula::Token next() {
        using T = Formula::Token;
        const QChar ch = s_[pos_];
        T t;
        if (ch.isDigit() ||
            (ch == decimalPoint() && pos_ + 1 < s_.size() && s_[pos_ + 1].isDigit())) {
            return number();
        }
        if (ch == u'"')
            return string();
        if (ch == u'(') {
            ++pos_;
            t.kind = T::Open;
            return t;
        }
        if (ch == u')') {
            ++pos_;
            t.kind = T::Close;
            return t;
        }
        if (ch == separator()) {
            ++pos_;
            t.kind = T::Separator;
            return t;
        }
        if (ch == u'#')
            return error();
        static const QString twoChar[] = {QStringLiteral("<="), QStringLiteral(">="),
                                          QStringLiteral("<>")};
        for (const QString& op : twoChar) {
            if (QStringView(s_).mid(pos_, 2) == op) {
                pos_ += 2;
                t.kind = T::Operator;
                t.text = op;
                return t;
            }
        }
        if (QStringLiteral("+-*/^&=<>%").contains(ch)) {
            ++pos_;
            t.kind = T::Operator;
            t.text = ch;
            return t;
        }
        if (ch.isLetter() || ch == u'$' || ch == u'_')
            return word();
        fail();
    }

    Formula::Token number() {
        const int start = pos_;
        while (pos_ < s_.size() && (s_[pos_].isDigit() || s_[pos_] == decimalPoint()))
            ++pos_;
        if (pos_ < s_.size() && (s_[pos_] == u'E' || s_[pos_] == u'e')) {
            int p = pos_ + 1;
            if (p < s_.size() && (s_[p] == u'+' || s_[p] == u'-'))
                ++p;
            if (p < s_.size() && s_[p].isDigit()) {
                pos_ = p;
                while (pos_ < s_.size() && s_[pos_].isDigit())
                    ++pos_;
            }
        }
        QString text = s_.mid(start, pos_ - start);
        text.replace(decimalPoint(), u'.');
        bool ok = false;
        Formula::Token t;
        t.kind = Formula::Token::Number;
        t.number = text.toDouble(&ok);
        if (!ok)
            fail();
        return t;
    }

    Formula::Token string() {
        ++pos_;
        QString text;
        while (true) {
            if (pos_ >= s_.size())
                fail();
            if (s_[pos_] == u'"') {
                if (pos_ + 1 < s_.size() && s_[pos_ + 1] == u'"') {
                    text += u'"';
                    pos_ += 2;
                    continue;
                }
                ++pos_;
                break;
            }
            text += s_[pos_++];
        }
        Formula::Token t;
        t.kind = Formula::Token::String;
        t.text = text;
        return t;
    }

    Formula::Token error() {
        static const QString codes[] = {QStringLiteral("#REF!"),   QStringLiteral("#DIV/0!"),
                                        QStringLiteral("#VALUE!"), QStringLiteral("#NAME?"),
                                        QStringLiteral("#N/A"),    QStringLiteral("#NUM!"),
                                        QStringLiteral("#NULL!")};
        for (const QString& code : codes) {
            if (QStringView(s_).mid(pos_, code.size()).compare(code, Qt::CaseInsensitive) == 0) {
                pos_ += code.size();
                Formula::Token t;
                t.kind = Formula::Token::Error;
                t.text = code;
                return t;
            }
        }
        fail();
    }

    // One R1C1 coordinate after its letter: "8", "[-1]" or nothing (the own row or column).
    bool r1c1Part(int& p, int base, int& value, bool& fixed) const {
        if (p < s_.size() && s_[p] == u'[') {
            int q = p + 1;
            int sign = 1;
            if (q < s_.size() && (s_[q] == u'-' || s_[q] == u'+'))
                sign = s_[q++] == u'-' ? -1 : 1;
            int n = 0;
            const int digitsStart = q;
            while (q < s_.size() && s_[q].isDigit())
                n = n * 10 + s_[q++].digitValue();
            if (q == digitsStart || q >= s_.size() || s_[q] != u']')
                return false;
            value = base + sign * n;
            fixed = false;
            p = q + 1;
            return true;
        }
        int n = 0;
        const int digitsStart = p;
        while (p < s_.size() && s_[p].isDigit() && p - digitsStart < 8)
            n = n * 10 + s_[p++].digitValue();
        if (p == digitsStart) {
            value = base;
            fixed = false;
        } else {
            value = n;
            fixed = true;
        }
        return true;
    }

    // An R1C1 reference at pos_, such as R8C7, R[1]C or RC[-2].
    bool r1c1(int& p, Formula::Ref& ref) const {
        if (p >= s_.size() || s_[p].toUpper() != u'R')
            return false;
        int q = p + 1;
        if (!r1c1Part(q, row_, ref.row, ref.rowFixed))
            return false;
        if (q >= s_.size() || s_[q].toUpper() != u'C')
            return false;
        ++q;
        if (!r1c1Part(q, col_, ref.col, ref.colFixed))
            return false;
        if (q < s_.size() && (s_[q].isLetterOrNumber() || s_[q] == u'(' || s_[q] == u'_'))
            return false;
        p = q;
        return true;
    }

    bool a1(int& p, Formula::Ref& ref) const {
        int q = p;
        ref.colDollar = q < s_.size() && s_[q] == u'$';
        if (ref.colDollar)
            ++q;
        const int lettersStart = q;
        while (q < s_.size() && s_[q].toUpper() >= u'A' && s_[q].toUpper() <= u'Z')
            ++q;
        if (q == lettersStart || q - lettersStart > 3)
            return false;
        ref.rowDollar = q < s_.size() && s_[q] == u'$';
        if (ref.rowDollar)
            ++q;
        const int digitsStart = q;
        while (q < s_.size() && s_[q].isDigit())
            ++q;
        if (q == digitsStart)
            return false;
        if (q < s_.size() &&
            (s_[q].isLetterOrNumber() || s_[q] == u'(' || s_[q] == u'_' || s_[q] == u'!'))
            return false;
        QString name = s_.mid(lettersStart, q - lettersStart).toUpper();
        name.remove(u'$');
        if (!parseCellName(name, ref.row, ref.col))
            return false;
        ref.rowFixed = ref.rowDollar;
        ref.colFixed = ref.colDollar;
        p = q;
        return true;
    }

    bool reference(int& p, Formula::Ref& ref) const { return r1c1(p, ref) || a1(p, ref); }

    Formula::Token word() {
        Formula::Token t;
        int p = pos_;
        if (reference(p, t.a)) {
            int q = p;
            while (q < s_.size() && s_[q].isSpace())
                ++q;
            if (q < s_.size() && s_[q] == u':') {
                ++q;
                while (q < s_.size() && s_[q].isSpace())
                    ++q;
                if (!reference(q, t.b))
                    fail();
                t.kind = Formula::Token::RangeRef;
                pos_ = q;
                return t;
            }
            t.kind = Formula::Token::CellRef;
            pos_ = p;
            return t;
        }
        const int start = pos_;
        while (pos_ < s_.size() &&
               (s_[pos_].isLetterOrNumber() || s_[pos_] == u'.' || s_[pos_] == u'_'))
            ++pos_;
        const QString name = s_.mid(start, pos_ - start).toUpper();
        skipSpaces();
        if (pos_ < s_.size() && s_[pos_] == u'(') {
            t.kind = Formula::Token::Function;
            t.text = localFunctionNames().value(name, name);
            return t;
        }
        if (name == QStringLiteral("TRUE") || name == QStringLiteral("ИСТИНА") ||
            name == QStringLiteral("FALSE") || name == QStringLiteral("ЛОЖЬ")) {
            t.kind = Formula::Token::Bool;
            t.number = name == QStringLiteral("TRUE") || name == QStringLiteral("ИСТИНА");
            return t;
        }
        fail();
    }

    const QString& s_;
    Formula::Syntax syntax_;
    int row_;
    int col_;
    int pos_ = 0;
};

QString refText(const Formula::Ref& r) {
    return (r.colDollar ? QStringLiteral("$") : QString()) + columnLetters(r.col) +
           (r.rowDollar ? QStringLiteral("$") : QString()) + QString::number(r.row);
}

void markDeleted(Formula::Token& t) {
    t.kind = Formula::Token::Error;
    t.text = QStringLiteral("#REF!");
}

} // namespace

Formula Formula::parse(const QString& text, Syntax syntax, int row, int col) {
    Formula f;
    f.tokens_ = Lexer(text, syntax, row, col).run();
    for (const Token& t : f.tokens_) {
        if ((t.kind == Token::CellRef || t.kind == Token::RangeRef) &&
            (t.a.row < 1 || t.a.col < 1 || t.a.row > kMaxRows || t.a.col > kMaxColumns))
            throw OfficeError(
                QStringLiteral("Ссылка за пределами листа в формуле \"%1\".").arg(text));
    }
    const CellLookup none = [](int, int) { return CellValue(); };
    FormulaEvaluator check(f.tokens_, none);
    check.run();
    if (check.failedSyntax())
        throw OfficeError(QStringLiteral("Не удалось разобрать формулу \"%1\".").arg(text));
    for (Token& t : f.tokens_) {
        if (t.kind == Token::RangeRef) {
            // Keep ranges top-left to bottom-right.
            if (t.a.row > t.b.row)
                std::swap(t.a.row, t.b.row);
            if (t.a.col > t.b.col)
                std::swap(t.a.col, t.b.col);
        }
    }
    return f;
}

Formula Formula::opaque(const QString& a1Text) {
    Formula f;
    f.opaque_ = true;
    f.opaqueText_ = a1Text;
    return f;
}

QString Formula::toA1() const {
    if (opaque_)
        return opaqueText_;
    QString out;
    for (const Token& t : tokens_) {
        switch (t.kind) {
        case Token::Number:
            out += QString::number(t.number, 'g', 15);
            break;
        case Token::String:
            out +=
                u'"' + QString(t.text).replace(QStringLiteral("\""), QStringLiteral("\"\"")) + u'"';
            break;
        case Token::Bool:
            out += t.number != 0 ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
            break;
        case Token::CellRef:
            out += refText(t.a);
            break;
        case Token::RangeRef:
            out += refText(t.a) + u':' + refText(t.b);
            break;
        case Token::Function:
            out += t.text;
            break;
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

// Applies a row or column move to every reference; single cells and ranges alike.
void Formula::moveAxis(bool rows, int at, int count, bool insert) {
    for (Token& t : tokens_) {
        if (t.kind != Token::CellRef && t.kind != Token::RangeRef)
            continue;
        int& lo = rows ? t.a.row : t.a.col;
        int single = lo;
        int& hi = t.kind == Token::RangeRef ? (rows ? t.b.row : t.b.col) : single;
        if (!moveSpan(lo, hi, at, count, insert))
            markDeleted(t);
    }
}

void Formula::insertRows(int at, int count) {
    moveAxis(true, at, count, true);
}
void Formula::deleteRows(int at, int count) {
    moveAxis(true, at, count, false);
}
void Formula::insertColumns(int at, int count) {
    moveAxis(false, at, count, true);
}
void Formula::deleteColumns(int at, int count) {
    moveAxis(false, at, count, false);
}

void Formula::shiftCellsRight(const CellRange& band, int count) {
    for (Token& t : tokens_) {
        if (t.kind == Token::CellRef) {
            if (t.a.row >= band.top && t.a.row <= band.bottom && t.a.col >= band.left)
                t.a.col += count;
        } else if (t.kind == Token::RangeRef) {
            if (t.a.row >= band.top && t.b.row <= band.bottom && t.b.col >= band.left) {
                if (t.a.col >= band.left)
                    t.a.col += count;
                t.b.col += count;
            }
        }
    }
}

void Formula::translate(int dRow, int dCol) {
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
            const bool a = move(t.a);
            const bool b = move(t.b);
            if (!a || !b)
                markDeleted(t);
        }
    }
}

CellValue Formula::evaluate(const CellLookup& lookup) const {
    if (opaque_)
        return ErrorValue{QStringLiteral("#NAME?")};
    return FormulaEvaluator(tokens_, lookup).run();
}

double dateToSerial(int year, int month, int day) {
    return static_cast<double>(QDate(1899, 12, 30).daysTo(QDate(year, month, day)));
}

} // namespace office
