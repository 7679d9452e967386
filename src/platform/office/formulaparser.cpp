// Reading formula text: the lexer that makes tokens of it and the compiler that orders them
// into a postfix program (operator precedence by an explicit stack, never by recursion).
#include "office/formula.h"
#include "office/formulaeval.h"
#include "office/officeerror.h"

#include <cmath>
#include <iterator>

namespace office {

namespace {

using Token = Formula::Token;
using Step = Formula::Step;

// Every syntax failure in the lexer and compiler ends here, with the whole formula text quoted in
// the message.
[[noreturn]] void unreadable(const QString& text) {
    throw OfficeError(QStringLiteral("Не удалось разобрать формулу \"%1\".").arg(text));
}

[[noreturn]] void outsideSheet(const QString& text) {
    throw OfficeError(QStringLiteral("Ссылка за пределами листа в формуле \"%1\".").arg(text));
}

// Used to find the end of names and unquoted sheet names, and to refuse a reference followed by
// more name characters. For example, "A1B" is not A1.
bool nameChar(QChar ch) {
    return ch.isLetterOrNumber() || ch == u'_' || ch == u'.';
}

// Keeps a reference to the text, which must outlive the lexer. It also keeps the syntax that picks
// the separator and decimal point, the formula's own row and column for relative R1C1 references,
// and a sheet lookup that may be null. pos_ only moves forward.
class Lexer {
public:
    Lexer(const QString& text, Formula::Syntax syntax, int row, int col, const SheetNames* sheets)
        : s_(text), syntax_(syntax), row_(row), col_(col), sheets_(sheets) {}

    // The tokens go into out (cleared first), which the caller keeps between formulas:
    // growing a fresh list token by token for each of many formulas costs more than
    // reading them.
    void run(std::vector<Token>& out) {
        out.clear();
        skipSpaces();
        // One leading "=" is skipped, so "=1+2" and "1+2" read the same.
        if (pos_ < s_.size() && s_[pos_] == u'=')
            ++pos_;
        while (true) {
            skipSpaces();
            if (pos_ >= s_.size())
                break;
            out.push_back(next());
        }
        // Text that is empty or only "=" is unreadable.
        if (out.empty())
            fail();
    }

private:
    [[noreturn]] void fail() const { unreadable(s_); }
    void skipSpaces() {
        while (pos_ < s_.size() && s_[pos_].isSpace())
            ++pos_;
    }
    // Local syntax uses ";" between arguments and "," as the decimal point, so (1,5;2) holds 1.5
    // and 2. The other syntax uses "," and ".".
    QChar separator() const { return syntax_ == Formula::Syntax::Local ? u';' : u','; }
    QChar decimalPoint() const { return syntax_ == Formula::Syntax::Local ? u',' : u'.'; }

    Token next() {
        const QChar ch = s_[pos_];
        Token t;
        // A number may start with the decimal point when a digit follows, as in ".5".
        if (ch.isDigit() ||
            (ch == decimalPoint() && pos_ + 1 < s_.size() && s_[pos_ + 1].isDigit())) {
            return number();
        }
        if (ch == u'"')
            return string();
        if (ch == u'(' || ch == u')' || ch == separator()) {
            ++pos_;
            t.kind = ch == u'(' ? Token::Open : (ch == u')' ? Token::Close : Token::Separator);
            return t;
        }
        if (ch == u'#')
            return error();
        // Two-character operators are tried first, so "<=" is not read as "<" followed by "=".
        static const QString twoChar[] = {QStringLiteral("<="), QStringLiteral(">="),
                                          QStringLiteral("<>")};
        for (const QString& op : twoChar) {
            if (QStringView(s_).mid(pos_, 2) == op) {
                pos_ += 2;
                t.kind = Token::Operator;
                t.text = op;
                return t;
            }
        }
        if (QStringLiteral("+-*/^&=<>%").contains(ch)) {
            ++pos_;
            t.kind = Token::Operator;
            t.text = ch;
            return t;
        }
        // "$" starts an absolute A1 reference, and a quote starts a quoted sheet name.
        if (ch.isLetter() || ch == u'$' || ch == u'_' || ch == u'\'')
            return word();
        fail();
    }

    Token number() {
        const int start = pos_;
        // Digits and decimal points are taken greedily, so "1.2.3" is gathered whole and then
        // fails to convert.
        while (pos_ < s_.size() && (s_[pos_].isDigit() || s_[pos_] == decimalPoint()))
            ++pos_;
        // An exponent is taken only when digits follow, after an optional sign. In "1E" the E is
        // left for the next token.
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
        Token t;
        t.kind = Token::Number;
        t.number = text.toDouble(&ok);
        // A text that does not convert, or converts to a non-finite value, makes the formula
        // unreadable.
        if (!ok || !std::isfinite(t.number))
            fail();
        return t;
    }

    Token string() {
        ++pos_;
        QString text;
        while (true) {
            if (pos_ >= s_.size())
                fail();
            if (s_[pos_] == u'"') {
                // A doubled quote inside a string stands for one quote: "say ""hi""" reads as say
                // "hi". A string without its closing quote fails.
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
        Token t;
        t.kind = Token::String;
        t.text = text;
        return t;
    }

    Token error() {
        static const QString codes[] = {QStringLiteral("#REF!"),   QStringLiteral("#DIV/0!"),
                                        QStringLiteral("#VALUE!"), QStringLiteral("#NAME?"),
                                        QStringLiteral("#N/A"),    QStringLiteral("#NUM!"),
                                        QStringLiteral("#NULL!")};
        for (const QString& code : codes) {
            // Codes match in any case and are stored in the spelling of the table, so "#n/a"
            // becomes "#N/A".
            if (QStringView(s_).mid(pos_, code.size()).compare(code, Qt::CaseInsensitive) == 0) {
                pos_ += code.size();
                Token t;
                t.kind = Token::Error;
                t.text = code;
                return t;
            }
        }
        fail();
    }

    // One R1C1 coordinate after its letter: "8", "[-1]" or nothing (the own row or column).
    // False when it is none; a coordinate outside the sheet is refused outright.
    bool r1c1Part(int& p, int base, int limit, int& value, bool& fixed) const {
        if (p < s_.size() && s_[p] == u'[') {
            int q = p + 1;
            int sign = 1;
            if (q < s_.size() && (s_[q] == u'-' || s_[q] == u'+'))
                sign = s_[q++] == u'-' ? -1 : 1;
            int n = 0;
            const int digitsStart = q;
            // At most 8 digits are read, so n cannot overflow an int.
            while (q < s_.size() && s_[q].isDigit() && q - digitsStart < 8)
                n = n * 10 + s_[q++].digitValue();
            // A bracket without digits, or without its closing "]", is not a reference.
            if (q == digitsStart || q >= s_.size() || s_[q] != u']')
                return false;
            value = base + sign * n;
            fixed = false;
            p = q + 1;
        } else {
            int n = 0;
            const int digitsStart = p;
            while (p < s_.size() && s_[p].isDigit() && p - digitsStart < 8)
                n = n * 10 + s_[p++].digitValue();
            // With no digits the coordinate is the formula's own row or column and stays relative:
            // RC in R5C3 means R5C3.
            fixed = p != digitsStart;
            value = fixed ? n : base;
        }
        // A value out of range throws instead of returning false: R[-10] in row 3 gives -7.
        if (value < 1 || value > limit)
            outsideSheet(s_);
        return true;
    }

    // An R1C1 reference at p, such as R8C7, R[1]C or RC[-2].
    bool r1c1(int& p, Formula::Ref& ref) const {
        if (p >= s_.size() || s_[p].toUpper() != u'R')
            return false;
        int q = p + 1;
        // "RC" alone or "ROUND(" must not be taken for a reference before it is checked.
        if (q >= s_.size() || !(s_[q].isDigit() || s_[q] == u'[' || s_[q].toUpper() == u'C'))
            return false;
        Formula::Ref r;
        int probe = q;
        // probe skips the row part and requires a C right after it. So "R2D2" is not taken as an
        // R1C1 reference.
        while (probe < s_.size() && (s_[probe].isDigit() || s_[probe] == u'[' ||
                                     s_[probe] == u']' || s_[probe] == u'-' || s_[probe] == u'+'))
            ++probe;
        if (probe >= s_.size() || s_[probe].toUpper() != u'C')
            return false;
        if (!r1c1Part(q, row_, kMaxRows, r.row, r.rowFixed))
            return false;
        if (q >= s_.size() || s_[q].toUpper() != u'C')
            return false;
        ++q;
        if (!r1c1Part(q, col_, kMaxColumns, r.col, r.colFixed))
            return false;
        // A reference followed by a name character, "(" or "!" is really a name, a function or a
        // sheet prefix.
        if (q < s_.size() && (nameChar(s_[q]) || s_[q] == u'(' || s_[q] == u'!'))
            return false;
        ref = r;
        p = q;
        return true;
    }

    bool a1(int& p, Formula::Ref& ref) const {
        int q = p;
        Formula::Ref r;
        // "$" before the letters fixes the column.
        r.colDollar = q < s_.size() && s_[q] == u'$';
        if (r.colDollar)
            ++q;
        const int lettersStart = q;
        while (q < s_.size() && s_[q].toUpper() >= u'A' && s_[q].toUpper() <= u'Z')
            ++q;
        // The column takes one to three letters.
        if (q == lettersStart || q - lettersStart > 3)
            return false;
        // "$" before the digits fixes the row.
        r.rowDollar = q < s_.size() && s_[q] == u'$';
        if (r.rowDollar)
            ++q;
        const int digitsStart = q;
        while (q < s_.size() && s_[q].isDigit())
            ++q;
        if (q == digitsStart)
            return false;
        if (q < s_.size() && (nameChar(s_[q]) || s_[q] == u'(' || s_[q] == u'!'))
            return false;
        QString name = s_.mid(lettersStart, q - lettersStart).toUpper();
        name.remove(u'$');
        // When parseCellName refuses the name, the reference is reported as outside the sheet
        // instead of as unreadable.
        if (!parseCellName(name, r.row, r.col))
            outsideSheet(s_);
        r.rowFixed = r.rowDollar;
        r.colFixed = r.colDollar;
        ref = r;
        p = q;
        return true;
    }

    // Both R1C1 and A1 forms are accepted in either syntax.
    bool reference(int& p, Formula::Ref& ref) const { return r1c1(p, ref) || a1(p, ref); }

    // "'Лист 2'!" or "Лист2!" at p: the sheet's id, p moved past the "!"; 0 when there is
    // no sheet name here. A sheet the workbook does not have makes the text unreadable.
    int sheetPrefix(int& p) const {
        QString name;
        int q = p;
        // word is only called with pos_ inside the text, so s_[q] is valid here. In a quoted name
        // a doubled quote stands for one quote, and spaces are allowed.
        if (s_[q] == u'\'') {
            ++q;
            while (true) {
                if (q >= s_.size())
                    fail();
                if (s_[q] == u'\'') {
                    if (q + 1 < s_.size() && s_[q + 1] == u'\'') {
                        name += u'\'';
                        q += 2;
                        continue;
                    }
                    ++q;
                    break;
                }
                name += s_[q++];
            }
            if (q >= s_.size() || s_[q] != u'!')
                fail();
        } else {
            while (q < s_.size() && nameChar(s_[q]))
                name += s_[q++];
            // An unquoted word not followed by "!" is no sheet name. It returns 0 and leaves p
            // unchanged, so the same text is read again as a reference or a name.
            if (q >= s_.size() || s_[q] != u'!' || name.isEmpty())
                return 0;
        }
        // Without a sheet lookup, or for a name the lookup does not know, the formula is
        // unreadable.
        const int id = sheets_ ? sheets_->sheetId(name) : 0;
        if (id <= 0)
            fail();
        p = q + 1;
        return id;
    }

    Token word() {
        Token t;
        int p = pos_;
        t.sheet = sheetPrefix(p);
        if (reference(p, t.a)) {
            int q = p;
            while (q < s_.size() && s_[q].isSpace())
                ++q;
            // Spaces are allowed around ":". The second end takes no sheet prefix, so the first
            // end's sheet covers the whole range and "Лист2!A1:Лист2!B2" fails.
            if (q < s_.size() && s_[q] == u':') {
                ++q;
                while (q < s_.size() && s_[q].isSpace())
                    ++q;
                if (!reference(q, t.b))
                    fail();
                t.kind = Token::RangeRef;
                pos_ = q;
                return t;
            }
            t.kind = Token::CellRef;
            pos_ = p;
            return t;
        }
        // A sheet prefix must be followed by a reference.
        if (t.sheet != 0)
            fail();
        const int start = pos_;
        while (pos_ < s_.size() && nameChar(s_[pos_]))
            ++pos_;
        const QString name = s_.mid(start, pos_ - start).toUpper();
        // Spaces may come before "(". The bracket itself is left to become the Open token the
        // compiler expects after a Function token.
        skipSpaces();
        if (pos_ < s_.size() && s_[pos_] == u'(') {
            t.kind = Token::Function;
            // Storing the English name lets Russian and English spellings reach the same
            // kFunctions entry.
            t.text = englishFunctionName(name);
            return t;
        }
        // Truth words are recognised in both languages and in any case, because the name was
        // upper-cased.
        if (name == QStringLiteral("TRUE") || name == QStringLiteral("ИСТИНА") ||
            name == QStringLiteral("FALSE") || name == QStringLiteral("ЛОЖЬ")) {
            t.kind = Token::Bool;
            t.number = name == QStringLiteral("TRUE") || name == QStringLiteral("ИСТИНА");
            return t;
        }
        fail();
    }

    const QString& s_;
    Formula::Syntax syntax_;
    int row_;
    int col_;
    const SheetNames* sheets_;
    int pos_ = 0;
};

} // namespace

// Orders the tokens into postfix steps by the spreadsheet's precedence: negation, percent,
// power, multiplication, addition, joining text, comparison; all binary operators group
// from the left, as in the spreadsheet (2^3^2 is 64).
class FormulaCompiler {
public:
    FormulaCompiler(Formula& f, const QString& text) : f_(f), text_(text) {}

    // expectOperand says whether the next token must begin an operand. Operand tokens go straight
    // to the output as Push steps. Operators wait on stack_ until one of no higher binding
    // arrives, and brackets and calls wait as markers until their ")".
    void run() {
        const auto& tokens = f_.tokens_;
        bool expectOperand = true;
        for (std::uint32_t i = 0; i < tokens.size(); ++i) {
            const Token& t = tokens[i];
            if (expectOperand) {
                switch (t.kind) {
                case Token::Number:
                case Token::String:
                case Token::Bool:
                case Token::Error:
                case Token::CellRef:
                case Token::RangeRef:
                    // A Push step refers to its token by index, and the machine reads the token
                    // from the formula's token list.
                    output({Step::Push, 0, -1, i});
                    expectOperand = false;
                    break;
                case Token::Operator:
                    if (t.text != QLatin1String("-") && t.text != QLatin1String("+"))
                        fail();
                    // A unary plus changes nothing; a minus negates what follows.
                    if (t.text == QLatin1String("-"))
                        stack_.push_back({Pending::Operator, kNegation, Step::Negate, 0, 0});
                    break;
                case Token::Open:
                    // A Bracket marker stops popWhile, which only moves Operator entries.
                    stack_.push_back({Pending::Bracket, 0, Step::Push, 0, 0});
                    break;
                case Token::Function:
                    // The lexer leaves "(" as the next token after a function name, so a missing
                    // bracket is unreadable.
                    if (i + 1 >= tokens.size() || tokens[i + 1].kind != Token::Open)
                        fail();
                    ++i;
                    // An empty call is emitted at once with no arguments. Every known function
                    // needs at least one, so SUM() throws the argument-count error.
                    if (i + 1 < tokens.size() && tokens[i + 1].kind == Token::Close) {
                        ++i;
                        call(tokens[i - 2], i - 2, 0);
                        expectOperand = false;
                    } else {
                        // The marker starts at one argument and remembers the name token at i - 1,
                        // because i now points at "(".
                        stack_.push_back({Pending::Function, 0, Step::Call, 1, i - 1});
                    }
                    break;
                default:
                    fail();
                }
                continue;
            }
            switch (t.kind) {
            case Token::Operator: {
                if (t.text == QLatin1String("%")) {
                    // Percent pops only a waiting negation and applies straight to the operand, so
                    // 2^50% is 2^0,5.
                    popWhile(kPercent + 1);
                    output({Step::Percent, 0, -1, i});
                    break;
                }
                const auto [op, precedence] = binary(t.text);
                // Popping equal precedence makes operators group from the left: 10-4-3 is 3.
                popWhile(precedence);
                stack_.push_back({Pending::Operator, precedence, op, 0, i});
                expectOperand = true;
                break;
            }
            case Token::Separator:
                // A separator closes the current argument. Outside a call, or inside plain
                // brackets, it is unreadable.
                popWhile(0);
                if (stack_.empty() || stack_.back().kind != Pending::Function)
                    fail();
                ++stack_.back().argc;
                expectOperand = true;
                break;
            case Token::Close: {
                // After popWhile(0) the top is a bracket or a call marker. A call emits its Call
                // step, and a plain bracket is dropped.
                popWhile(0);
                if (stack_.empty())
                    fail();
                const Pending p = stack_.back();
                stack_.pop_back();
                if (p.kind == Pending::Function)
                    call(tokens[p.token], p.token, p.argc);
                break;
            }
            default:
                fail();
            }
        }
        // A formula ending in an operator, such as "1+", is unreadable.
        if (expectOperand)
            fail();
        popWhile(0);
        // A bracket or call left open is unreadable.
        if (!stack_.empty())
            fail();
    }

private:
    // The full order, from loosest to tightest: comparison 1, "&" 2, "+" and "-" 3, "*" and "/" 4,
    // "^" 5, percent 6, negation 7.
    static constexpr int kComparison = 1;
    static constexpr int kPercent = 6;
    static constexpr int kNegation = 7;

    // A waiting operator with its step, a plain bracket, or a call with its argument count and the
    // index of its name token.
    struct Pending {
        enum Kind { Operator, Bracket, Function };
        Kind kind;
        int precedence;
        Step::Op op;
        int argc;
        std::uint32_t token;
    };

    [[noreturn]] void fail() const { unreadable(text_); }

    std::pair<Step::Op, int> binary(const QString& op) const {
        static const std::pair<const char*, std::pair<Step::Op, int>> table[] = {
            {"=", {Step::Equal, kComparison}},
            {"<>", {Step::NotEqual, kComparison}},
            {"<", {Step::Less, kComparison}},
            {">", {Step::Greater, kComparison}},
            {"<=", {Step::LessEqual, kComparison}},
            {">=", {Step::GreaterEqual, kComparison}},
            {"&", {Step::Concat, 2}},
            {"+", {Step::Add, 3}},
            {"-", {Step::Subtract, 3}},
            {"*", {Step::Multiply, 4}},
            {"/", {Step::Divide, 4}},
            {"^", {Step::Power, 5}}};
        for (const auto& [text, opAndPrecedence] : table) {
            if (op == QLatin1String(text))
                return opAndPrecedence;
        }
        fail();
    }

    void output(const Step& s) { f_.program_.push_back(s); }

    // Moves the operators waiting on the stack that bind at least as tightly to the output.
    void popWhile(int precedence) {
        // Stops at a bracket or call marker, so operators inside brackets never pop past them.
        while (!stack_.empty() && stack_.back().kind == Pending::Operator &&
               stack_.back().precedence >= precedence) {
            output({stack_.back().op, 0, -1, stack_.back().token});
            stack_.pop_back();
        }
    }

    void call(const Token& name, std::uint32_t token, int argc) {
        const int index = formulaFunctionIndex(name.text);
        // An unknown function does not fail the parse. The formula is marked not computable, and
        // the Call step keeps index -1, which the machine turns into #NAME?.
        if (index < 0) {
            f_.computable_ = false;
        } else {
            const FormulaFunction& fn = formulaFunction(index);
            if (argc < fn.minArgs || argc > fn.maxArgs)
                throw OfficeError(
                    QStringLiteral("Неверное число аргументов функции %1 в формуле \"%2\".")
                        .arg(name.text, text_));
        }
        // The 255 limit holds for unknown functions too, since argc is stored in a 16-bit field.
        if (argc > 255)
            fail();
        output({Step::Call, static_cast<std::uint16_t>(argc), index, token});
    }

    Formula& f_;
    const QString& text_;
    std::vector<Pending> stack_;
};

Formula Formula::parse(const QString& text, Syntax syntax, int row, int col,
                       const SheetNames* sheets) {
    if (text.size() > kMaxLength)
        throw OfficeError(QStringLiteral("Формула длиннее %1 знаков.").arg(kMaxLength));
    // The formula's own cell must lie on the sheet, because relative R1C1 references are measured
    // from it.
    if (row < 1 || col < 1 || row > kMaxRows || col > kMaxColumns)
        outsideSheet(text);
    // The scratch list is reused by every parse on the same thread. Its tokens are then moved into
    // a list reserved to the exact size.
    thread_local std::vector<Token> scratch;
    Lexer(text, syntax, row, col, sheets).run(scratch);
    Formula f;
    f.tokens_.reserve(scratch.size());
    std::move(scratch.begin(), scratch.end(), std::back_inserter(f.tokens_));
    // Each pair of coordinates swaps together with its fixed and dollar flags, so "$C1:A$5"
    // becomes "A1:$C$5".
    for (Token& t : f.tokens_) {
        if (t.kind == Token::RangeRef) {
            // Keep ranges top-left to bottom-right.
            if (t.a.row > t.b.row) {
                std::swap(t.a.row, t.b.row);
                std::swap(t.a.rowFixed, t.b.rowFixed);
                std::swap(t.a.rowDollar, t.b.rowDollar);
            }
            if (t.a.col > t.b.col) {
                std::swap(t.a.col, t.b.col);
                std::swap(t.a.colFixed, t.b.colFixed);
                std::swap(t.a.colDollar, t.b.colDollar);
            }
        }
    }
    // Compiling runs after ranges are ordered, and it adds the steps to f.program_.
    FormulaCompiler(f, text).run();
    f.program_.shrink_to_fit();
    return f;
}

} // namespace office
