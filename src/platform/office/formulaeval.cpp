/*
 * Runs a compiled formula on a stack: each postfix step pushes a token as an operand, combines the
 * top operands, or calls a function on the top argc of them. A reference operand stays unread
 * until an operator or function needs it, and then it is read through CellSource. Arithmetic,
 * comparison and text joining coerce values in the spreadsheet's way and return error values such
 * as #VALUE!, #DIV/0! or #NUM! instead of throwing. The parser uses the function table and the
 * Russian-name map to resolve a call to an index and check its argument count, and that index is
 * what the machine later switches on.
 */
#include "office/formulaeval.h"

#include <QHash>

#include <cmath>
#include <optional>

namespace office {

namespace {

// The order must match kFunctions row for row. The compiler stores a kFunctions index in each Call
// step, and apply switches on that index as a FunctionId, so a name added to one list only would
// call the wrong function.
enum FunctionId {
    Sum,
    Min,
    Max,
    Average,
    Count,
    CountA,
    Product,
    If,
    IfError,
    And,
    Or,
    Not,
    Round,
    RoundUp,
    RoundDown,
    Int,
    Abs,
    Trunc,
    Mod,
    Concatenate
};

// The upper bound for functions that take any number of arguments. Separately, the compiler
// refuses any call with more than 255 arguments.
constexpr int kManyArgs = 255;

// Each row gives the English name and the least and most argument counts. The compiler throws when
// a call falls outside them, so IF with one argument is refused, while TRUNC accepts one or two
// arguments.
const FormulaFunction kFunctions[] = {{"SUM", 1, kManyArgs},
                                      {"MIN", 1, kManyArgs},
                                      {"MAX", 1, kManyArgs},
                                      {"AVERAGE", 1, kManyArgs},
                                      {"COUNT", 1, kManyArgs},
                                      {"COUNTA", 1, kManyArgs},
                                      {"PRODUCT", 1, kManyArgs},
                                      {"IF", 2, 3},
                                      {"IFERROR", 2, 2},
                                      {"AND", 1, kManyArgs},
                                      {"OR", 1, kManyArgs},
                                      {"NOT", 1, 1},
                                      {"ROUND", 2, 2},
                                      {"ROUNDUP", 2, 2},
                                      {"ROUNDDOWN", 2, 2},
                                      {"INT", 1, 1},
                                      {"ABS", 1, 1},
                                      {"TRUNC", 1, 2},
                                      {"MOD", 2, 2},
                                      {"CONCATENATE", 1, kManyArgs}};

ErrorValue error(const char* code) {
    return ErrorValue{QString::fromLatin1(code)};
}

// Returns null for any non-error value. Callers use the result both as a test and as the error to
// pass on.
const ErrorValue* asError(const CellValue& v) {
    return std::get_if<ErrorValue>(&v);
}

// A value used as a number: empty is 0, a truth value 1 or 0, a text only when it reads as
// a number (with the decimal comma or point).
std::optional<double> toNumber(const CellValue& v) {
    if (std::holds_alternative<std::monostate>(v))
        return 0.0;
    if (const double* d = std::get_if<double>(&v))
        return *d;
    if (const bool* b = std::get_if<bool>(&v))
        return *b ? 1.0 : 0.0;
    if (const QString* s = std::get_if<QString>(&v)) {
        bool ok = false;
        // Swapping the comma for a point makes "1,5" and "1.5" both read as 1.5, and spaces around
        // the text are ignored. An empty text does not parse, so it gives no number. A result that
        // is not finite is refused, so a text can never become an infinity.
        const double d = QString(*s).replace(u',', u'.').trimmed().toDouble(&ok);
        if (ok && std::isfinite(d))
            return d;
    }
    return std::nullopt;
}

// Numbers keep 15 significant digits with a decimal comma, so 0.1+0.2 prints as "0,3". Truth
// values become the Russian words the lexer also accepts. An empty value gives an empty text;
// callers drop errors before calling this.
QString toText(const CellValue& v) {
    if (const double* d = std::get_if<double>(&v))
        return QString::number(*d, 'g', 15).replace(u'.', u',');
    if (const QString* s = std::get_if<QString>(&v))
        return *s;
    if (const bool* b = std::get_if<bool>(&v))
        return *b ? QStringLiteral("ИСТИНА") : QStringLiteral("ЛОЖЬ");
    return QString();
}

// The spreadsheet's order of values: numbers, then texts (without regard to case), then
// truth values; an empty cell counts as 0, "" or FALSE beside the other side. Numbers equal
// to 15 significant digits are equal, so 0,1+0,2 equals 0,3.
int compareValues(CellValue a, CellValue b) {
    // An empty side takes the blank form of the other side's kind, so empty = "" and empty = FALSE
    // are both true. When both sides are empty, both become 0 and compare equal.
    auto blankLike = [](const CellValue& other) -> CellValue {
        if (std::holds_alternative<QString>(other))
            return QString();
        if (std::holds_alternative<bool>(other))
            return false;
        return 0.0;
    };
    if (isEmpty(a))
        a = blankLike(b);
    if (isEmpty(b))
        b = blankLike(a);
    // A number ranks 0, a text 1 and a truth value 2, so any number is below any text: 5 < "a" is
    // TRUE. Callers remove errors before comparing.
    auto rank = [](const CellValue& v) {
        return std::holds_alternative<double>(v) ? 0 : (std::holds_alternative<QString>(v) ? 1 : 2);
    };
    if (rank(a) != rank(b))
        return rank(a) < rank(b) ? -1 : 1;
    if (const double* x = std::get_if<double>(&a)) {
        const double y = std::get<double>(b);
        // The tolerance is relative. For 0.1+0.2 against 0.3 the gap is about 5.6e-17, below 1e-15
        // × 0.3 = 3e-16, so the two compare equal. A value is equal to zero only when it is
        // exactly zero.
        if (std::fabs(*x - y) <= 1e-15 * std::max(std::fabs(*x), std::fabs(y)))
            return 0;
        return *x < y ? -1 : 1;
    }
    if (const QString* s = std::get_if<QString>(&a)) {
        // Case is ignored, so "abc" = "ABC" is TRUE. The result is narrowed to -1, 0 or 1.
        const int c = s->compare(std::get<QString>(b), Qt::CaseInsensitive);
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    const bool x = std::get<bool>(a);
    const bool y = std::get<bool>(b);
    // FALSE sorts below TRUE.
    return x == y ? 0 : (x ? 1 : -1);
}

double roundDigits(double value, int digits, int mode) {
    // Mode 0 rounds half away from zero, a positive mode rounds away from zero and a negative mode
    // rounds toward zero. Digits are clamped to ±15. Negative digits round to tens and above:
    // ROUND(1234;-2) gives scale 0.01, so x = 12.34, which rounds to 12, giving 1200.
    const double scale = std::pow(10.0, std::clamp(digits, -15, 15));
    const double x = value * scale;
    // The spreadsheet rounds the decimal value it shows; 1e-9 absorbs the binary error of x.
    double r = 0;
    // For example, 2.675 × 100 lands just under 267.5 in binary. Adding 1e-9 carries it past the
    // half, so ROUND(2,675;2) gives 2,68.
    if (mode == 0)
        r = std::round(x + (x >= 0 ? 1e-9 : -1e-9));
    else if (mode > 0)
        r = x >= 0 ? std::ceil(x - 1e-9) : std::floor(x + 1e-9);
    else
        r = x >= 0 ? std::floor(x + 1e-9) : std::ceil(x - 1e-9);
    return r / scale;
}

// Overflow such as 10^400 gives infinity, and an odd root of a negative number gives NaN. Both
// become #NUM!, so no cell ever holds a non-finite number.
CellValue finite(double d) {
    if (!std::isfinite(d))
        return error("#NUM!");
    return d;
}

// An operand: a single value or a reference to cells of a sheet.
struct Operand {
    Operand() = default;
    Operand(CellValue v) : value(std::move(v)) {} // NOLINT: a value stands for an operand
    CellValue value;
    // When isRef is true, value is unused and sheet and range name the cells.
    bool isRef = false;
    // Always a real sheet id after push: a token without a sheet prefix (sheet 0) takes the
    // formula's own sheet.
    int sheet = 0;
    CellRange range;
};

// Made afresh for each run by runFormula. It refers to the caller's token list and CellSource,
// which must outlive it, and it keeps only the operand stack.
class Machine {
public:
    Machine(const std::vector<Formula::Token>& tokens, CellSource& source, int ownSheet)
        : tokens_(tokens), source_(source), own_(ownSheet) {}

    // Relies on the program being balanced, as the compiler builds it: Negate and Percent replace
    // the top operand, a binary step takes two operands and leaves one, and Call takes argc
    // operands and leaves one.
    CellValue run(const std::vector<Formula::Step>& program) {
        for (const Formula::Step& step : program) {
            switch (step.op) {
            case Formula::Step::Push:
                push(tokens_[step.token]);
                break;
            case Formula::Step::Negate:
                // Negation is computed as 0 minus the value, so -"5" gives -5, -"a" gives #VALUE!,
                // and an error passes through unchanged.
                stack_.back() = Operand(arithmetic(0.0, scalar(stack_.back()), u'-'));
                break;
            case Formula::Step::Percent:
                // Percent divides by 100, so 50% gives 0,5.
                stack_.back() = Operand(arithmetic(scalar(stack_.back()), 100.0, u'/'));
                break;
            case Formula::Step::Call:
                call(step.function, step.argc);
                break;
            default:
                binary(step.op);
                break;
            }
        }
        // A formula that ends in a whole range, such as =A1:B2, gives #VALUE! through scalar.
        CellValue result = stack_.empty() ? CellValue(error("#VALUE!")) : scalar(stack_.back());
        if (isEmpty(result))
            return 0.0; // a formula showing an empty cell shows 0
        return result;
    }

private:
    // References become operands without reading any cell. A range is read later only by the
    // function that takes it, one cell at a time through CellSource::values.
    void push(const Formula::Token& t) {
        using T = Formula::Token;
        Operand o;
        switch (t.kind) {
        case T::Number:
            o.value = t.number;
            break;
        case T::String:
            o.value = t.text;
            break;
        case T::Bool:
            // The lexer stores a truth value as 1 or 0 in number.
            o.value = t.number != 0;
            break;
        case T::CellRef:
        case T::RangeRef:
            o.isRef = true;
            o.sheet = t.sheet != 0 ? t.sheet : own_;
            // The parser has already ordered each range from top-left to bottom-right.
            o.range = t.kind == T::CellRef ? CellRange::cell(t.a.row, t.a.col)
                                           : CellRange::of(t.a.row, t.a.col, t.b.row, t.b.col);
            break;
        default:
            // Only Error tokens reach this branch, because the compiler pushes operand tokens
            // only. The error code text becomes the value, so #N/A in the text pushes a #N/A
            // error.
            o.value = ErrorValue{t.text};
            break;
        }
        stack_.push_back(std::move(o));
    }

    // A single cell is read here. A range of several cells cannot be one value, so =A1:A3+1 gives
    // #VALUE!.
    CellValue scalar(const Operand& o) {
        if (!o.isRef)
            return o.value;
        if (o.range.isSingleCell())
            return source_.value(o.sheet, o.range.top, o.range.left);
        return error("#VALUE!");
    }

    // The left error wins over the right one, so #DIV/0! + #N/A gives #DIV/0!. An empty cell
    // counts as 0, so A1+1 gives 1 when A1 is empty.
    static CellValue arithmetic(const CellValue& a, const CellValue& b, QChar op) {
        if (const ErrorValue* e = asError(a))
            return *e;
        if (const ErrorValue* e = asError(b))
            return *e;
        const auto x = toNumber(a);
        const auto y = toNumber(b);
        if (!x || !y)
            return error("#VALUE!");
        switch (op.unicode()) {
        case u'+':
            return finite(*x + *y);
        case u'-':
            return finite(*x - *y);
        case u'*':
            return finite(*x * *y);
        case u'/':
            if (*y == 0)
                return error("#DIV/0!");
            return finite(*x / *y);
        default:
            // Any other operator is power. 0^-1 overflows to infinity and (-8)^(1/3) gives NaN,
            // and finite turns both into #NUM!.
            return finite(std::pow(*x, *y));
        }
    }

    void binary(Formula::Step::Op op) {
        using S = Formula::Step;
        // The right operand is on top. The left one is replaced in place by the result.
        const CellValue b = scalar(stack_.back());
        stack_.pop_back();
        const CellValue a = scalar(stack_.back());
        CellValue r;
        if (op == S::Add || op == S::Subtract || op == S::Multiply || op == S::Divide ||
            op == S::Power) {
            static const char16_t symbols[] = {u'+', u'-', u'*', u'/', u'^'};
            // The index is op - Add, so the Op enum must list Add, Subtract, Multiply, Divide and
            // Power together and in this order.
            r = arithmetic(a, b, QChar(symbols[op - S::Add]));
        } else if (asError(a) || asError(b)) {
            r = asError(a) ? a : b;
        } else if (op == S::Concat) {
            // Numbers join as toText prints them, so 1&2 gives "12" and 0,5&"" gives "0,5".
            r = toText(a) + toText(b);
        } else {
            const int c = compareValues(a, b);
            r = op == S::Equal       ? c == 0
                : op == S::NotEqual  ? c != 0
                : op == S::Less      ? c < 0
                : op == S::Greater   ? c > 0
                : op == S::LessEqual ? c <= 0
                                     : c >= 0;
        }
        stack_.back() = Operand(std::move(r));
    }

    // Walks the arguments of a function that takes many: each non-empty cell of a
    // reference goes to fromCell, each value given directly to direct as a number (a text
    // that is no number is #VALUE!). The first error met is the result.
    std::optional<ErrorValue> walk(const Operand* args, int argc,
                                   const std::function<void(const CellValue&)>& fromCell,
                                   const std::function<void(double)>& direct) {
        for (int i = 0; i < argc; ++i) {
            const Operand& a = args[i];
            if (a.isRef) {
                std::optional<ErrorValue> failed;
                // The callback returns false to stop reading cells at the first error.
                source_.values(a.sheet, a.range, [&](const CellValue& v) {
                    if (const ErrorValue* e = asError(v)) {
                        failed = *e;
                        return false;
                    }
                    fromCell(v);
                    return true;
                });
                if (failed)
                    return failed;
                continue;
            }
            if (const ErrorValue* e = asError(a.value))
                return *e;
            // A value given directly is coerced, so SUM("3";TRUE) is 4. The same "3" or TRUE held
            // in a cell of a range is skipped by eachNumber.
            const auto n = toNumber(a.value);
            if (!n)
                return error("#VALUE!");
            direct(*n);
        }
        return std::nullopt;
    }

    // Numbers of the arguments as the aggregate functions take them: cells of a reference
    // count only when they hold numbers, values given directly when they read as numbers.
    std::optional<ErrorValue> eachNumber(const Operand* args, int argc,
                                         const std::function<void(double)>& f) {
        return walk(
            args, argc,
            [&](const CellValue& v) {
                // Texts and truth values in cells are skipped, not coerced.
                if (const double* d = std::get_if<double>(&v))
                    f(*d);
            },
            f);
    }

    // The arguments of a function of fixed arity, each one number.
    bool numbers(const Operand* args, int argc, double* out, CellValue& failure) {
        for (int i = 0; i < argc; ++i) {
            // A range argument gives #VALUE! here, as in ABS(A1:A2). out must hold argc values;
            // apply passes two, which covers every fixed-arity function in kFunctions.
            const CellValue v = scalar(args[i]);
            if (const ErrorValue* e = asError(v)) {
                failure = *e;
                return false;
            }
            const auto n = toNumber(v);
            if (!n) {
                failure = error("#VALUE!");
                return false;
            }
            out[i] = *n;
        }
        return true;
    }

    CellValue aggregate(int fn, const Operand* args, int argc) {
        // The running value starts at 1 for PRODUCT and at 0 otherwise.
        double acc = fn == Product ? 1 : 0;
        std::size_t count = 0;
        const auto e = eachNumber(args, argc, [&](double x) {
            if (fn == Sum || fn == Average)
                acc += x;
            else if (fn == Product)
                acc *= x;
            else if (fn == Min)
                acc = count == 0 ? x : std::min(acc, x);
            else if (fn == Max)
                acc = count == 0 ? x : std::max(acc, x);
            // Every function counts its numbers. COUNT and AVERAGE use the count.
            ++count;
        });
        if (e)
            return *e;
        // A direct text that is not a number stops COUNT with #VALUE!, because walk fails before
        // COUNT can count it.
        if (fn == Count)
            return static_cast<double>(count);
        // PRODUCT with no numbers gives 0, not the starting 1. MIN and MAX with no numbers give 0
        // through acc.
        if (fn == Product && count == 0)
            return 0.0;
        if (fn == Average) {
            if (count == 0)
                return error("#DIV/0!");
            acc /= static_cast<double>(count);
        }
        // finite catches sums or products that exceed the range of a double.
        return finite(acc);
    }

    CellValue logical(int fn, const Operand* args, int argc) {
        bool any = false;
        // AND starts from TRUE and OR from FALSE. Cells add their numbers and truth values, texts
        // in cells are ignored, and direct values are coerced to numbers.
        bool result = fn == And;
        auto take = [&](bool x) {
            any = true;
            result = fn == And ? (result && x) : (result || x);
        };
        const auto failed = walk(
            args, argc,
            [&](const CellValue& v) {
                if (const double* d = std::get_if<double>(&v))
                    take(*d != 0);
                else if (const bool* b = std::get_if<bool>(&v))
                    take(*b);
            },
            [&](double x) { take(x != 0); });
        if (failed)
            return *failed;
        // With no truth value at all, for example AND over a range of texts, the result is
        // #VALUE!.
        if (!any)
            return error("#VALUE!");
        return result;
    }

    CellValue countNonEmpty(const Operand* args, int argc) {
        double count = 0;
        for (int i = 0; i < argc; ++i) {
            if (args[i].isRef) {
                // Counts every cell that values reports, errors included, since the callback never
                // inspects the cell.
                source_.values(args[i].sheet, args[i].range, [&](const CellValue&) {
                    ++count;
                    return true;
                });
            } else if (!isEmpty(args[i].value)) {
                ++count;
            }
        }
        return count;
    }

    CellValue apply(int fn, const Operand* args, int argc) {
        // Holds the up to two numeric arguments of a fixed-arity function. The second stays 0 when
        // only one argument is given.
        double x[2] = {0, 0};
        CellValue failure;
        switch (fn) {
        case Sum:
        case Min:
        case Max:
        case Average:
        case Count:
        case Product:
            return aggregate(fn, args, argc);
        case CountA:
            return countNonEmpty(args, argc);
        case And:
        case Or:
            return logical(fn, args, argc);
        case If: {
            // All arguments were evaluated before the call, but only the chosen branch is
            // returned. So IF(TRUE;1;1/0) gives 1, because the #DIV/0! of the other branch is
            // dropped.
            const CellValue cond = scalar(args[0]);
            if (const ErrorValue* e = asError(cond))
                return *e;
            const auto n = toNumber(cond);
            if (!n)
                return error("#VALUE!");
            if (*n != 0)
                return scalar(args[1]);
            // IF with two arguments and a false condition gives FALSE.
            return argc == 3 ? scalar(args[2]) : CellValue(false);
        }
        case IfError: {
            const CellValue v = scalar(args[0]);
            // Any error of the first argument, including #NAME?, selects the second argument.
            return asError(v) ? scalar(args[1]) : v;
        }
        case Concatenate: {
            QString out;
            for (int i = 0; i < argc; ++i) {
                const CellValue v = scalar(args[i]);
                if (asError(v))
                    return v;
                out += toText(v);
            }
            return out;
        }
        default:
            break;
        }
        // The remaining functions (NOT, the rounding functions, INT, ABS, TRUNC, MOD) take plain
        // numbers.
        if (!numbers(args, argc, x, failure))
            return failure;
        switch (fn) {
        case Not:
            return x[0] == 0;
        case Round:
            // The digit count is truncated, so ROUND(2,25;1,9) rounds to one digit.
            return finite(roundDigits(x[0], static_cast<int>(std::trunc(x[1])), 0));
        case RoundUp:
            return finite(roundDigits(x[0], static_cast<int>(std::trunc(x[1])), 1));
        case RoundDown:
            return finite(roundDigits(x[0], static_cast<int>(std::trunc(x[1])), -1));
        case Trunc:
            // With one argument the digit count stays 0, so TRUNC(-2,7) gives -2.
            return finite(roundDigits(x[0], static_cast<int>(std::trunc(x[1])), -1));
        case Int:
            // INT floors, so INT(-2,5) is -3 while TRUNC gives -2.
            return std::floor(x[0]);
        case Abs:
            return std::fabs(x[0]);
        case Mod:
            if (x[1] == 0)
                return error("#DIV/0!");
            // The result takes the divisor's sign: MOD(-7;3) = -7 - 3 × floor(-2.33) = -7 + 9 = 2.
            return finite(x[0] - x[1] * std::floor(x[0] / x[1]));
        default:
            return error("#NAME?");
        }
    }

    void call(int fn, int argc) {
        const auto first = stack_.size() - static_cast<std::size_t>(argc);
        // A negative index is a function the table does not know. apply reads its arguments in
        // place through a pointer into stack_, so the stack is cut only after apply returns.
        CellValue r = fn < 0 ? CellValue(error("#NAME?")) : apply(fn, stack_.data() + first, argc);
        stack_.resize(first);
        stack_.push_back(Operand(std::move(r)));
    }

    // A reference to the formula's token list, not a copy.
    const std::vector<Formula::Token>& tokens_;
    CellSource& source_;
    int own_;
    std::vector<Operand> stack_;
};

} // namespace

int formulaFunctionIndex(const QString& english) {
    for (int i = 0; i < static_cast<int>(std::size(kFunctions)); ++i) {
        // Matches exactly and with case. The parser passes upper-cased names.
        if (english == QLatin1String(kFunctions[i].english))
            return i;
    }
    return -1;
}

// Does no range check; index must come from formulaFunctionIndex.
const FormulaFunction& formulaFunction(int index) {
    return kFunctions[index];
}

// The keys are upper case, and both the Ё and Е spellings map to the same function.
QString englishFunctionName(const QString& upperName) {
    static const QHash<QString, QString> names = {
        {QStringLiteral("СУММ"), QStringLiteral("SUM")},
        {QStringLiteral("МИН"), QStringLiteral("MIN")},
        {QStringLiteral("МАКС"), QStringLiteral("MAX")},
        {QStringLiteral("СРЗНАЧ"), QStringLiteral("AVERAGE")},
        {QStringLiteral("СЧЁТ"), QStringLiteral("COUNT")},
        {QStringLiteral("СЧЕТ"), QStringLiteral("COUNT")},
        {QStringLiteral("СЧЁТЗ"), QStringLiteral("COUNTA")},
        {QStringLiteral("СЧЕТЗ"), QStringLiteral("COUNTA")},
        {QStringLiteral("ПРОИЗВЕД"), QStringLiteral("PRODUCT")},
        {QStringLiteral("ЕСЛИ"), QStringLiteral("IF")},
        {QStringLiteral("ЕСЛИОШИБКА"), QStringLiteral("IFERROR")},
        {QStringLiteral("И"), QStringLiteral("AND")},
        {QStringLiteral("ИЛИ"), QStringLiteral("OR")},
        {QStringLiteral("НЕ"), QStringLiteral("NOT")},
        {QStringLiteral("ОКРУГЛ"), QStringLiteral("ROUND")},
        {QStringLiteral("ОКРУГЛВВЕРХ"), QStringLiteral("ROUNDUP")},
        {QStringLiteral("ОКРУГЛВНИЗ"), QStringLiteral("ROUNDDOWN")},
        {QStringLiteral("ЦЕЛОЕ"), QStringLiteral("INT")},
        {QStringLiteral("ОТБР"), QStringLiteral("TRUNC")},
        {QStringLiteral("ОСТАТ"), QStringLiteral("MOD")},
        {QStringLiteral("СЦЕПИТЬ"), QStringLiteral("CONCATENATE")},
    };
    // English names and unknown names come back unchanged, so formulaFunctionIndex decides whether
    // a name is known.
    return names.value(upperName, upperName);
}

CellValue runFormula(const std::vector<Formula::Token>& tokens,
                     const std::vector<Formula::Step>& program, CellSource& source, int ownSheet) {
    return Machine(tokens, source, ownSheet).run(program);
}

} // namespace office
