#include "office/formulaeval.h"

#include <cmath>
#include <optional>

namespace office {

namespace {

struct SyntaxError {};

ErrorValue error(const char* code) {
    return ErrorValue{QString::fromLatin1(code)};
}

const ErrorValue* asError(const CellValue& v) {
    return std::get_if<ErrorValue>(&v);
}

// A value used as a number: empty is 0, a truth value 1 or 0, a text only when it is a number.
std::optional<double> toNumber(const CellValue& v) {
    if (std::holds_alternative<std::monostate>(v))
        return 0.0;
    if (const double* d = std::get_if<double>(&v))
        return *d;
    if (const bool* b = std::get_if<bool>(&v))
        return *b ? 1.0 : 0.0;
    if (const QString* s = std::get_if<QString>(&v)) {
        bool ok = false;
        const double d = QString(*s).replace(u',', u'.').trimmed().toDouble(&ok);
        if (ok)
            return d;
    }
    return std::nullopt;
}

QString toText(const CellValue& v) {
    if (const double* d = std::get_if<double>(&v))
        return QString::number(*d, 'g', 15).replace(u'.', u',');
    if (const QString* s = std::get_if<QString>(&v))
        return *s;
    if (const bool* b = std::get_if<bool>(&v))
        return *b ? QStringLiteral("ИСТИНА") : QStringLiteral("ЛОЖЬ");
    return QString();
}

double roundHalfAway(double value, int digits, int mode) {
    const double scale = std::pow(10.0, digits);
    const double x = value * scale;
    // Excel rounds the decimal value it shows; 1e-9 absorbs the binary error of x.
    double r = 0;
    if (mode == 0)
        r = std::round(x + (x >= 0 ? 1e-9 : -1e-9));
    else if (mode > 0)
        r = x >= 0 ? std::ceil(x - 1e-9) : std::floor(x + 1e-9);
    else
        r = x >= 0 ? std::floor(x + 1e-9) : std::ceil(x - 1e-9);
    return r / scale;
}

} // namespace

CellValue FormulaEvaluator::run() {
    try {
        Operand o = comparison();
        if (pos_ != t_.size())
            syntaxError();
        return scalar(o);
    } catch (const SyntaxError&) {
        failedSyntax_ = true;
        return error("#NAME?");
    }
}

void FormulaEvaluator::syntaxError() const {
    throw SyntaxError{};
}

bool FormulaEvaluator::atOperator(const char* op) const {
    return pos_ < t_.size() && t_[pos_].kind == Formula::Token::Operator &&
           t_[pos_].text == QLatin1String(op);
}

CellValue FormulaEvaluator::scalar(const Operand& o) {
    if (!o.isRange)
        return o.value;
    if (o.range.isSingleCell())
        return lookup_(o.range.top, o.range.left);
    return error("#VALUE!");
}

FormulaEvaluator::Operand FormulaEvaluator::comparison() {
    Operand left = concatenation();
    static const char* ops[] = {"=", "<>", "<", ">", "<=", ">="};
    while (true) {
        const char* found = nullptr;
        for (const char* op : ops) {
            if (atOperator(op))
                found = op;
        }
        if (!found)
            return left;
        ++pos_;
        const CellValue a = scalar(left);
        const CellValue b = scalar(concatenation());
        if (asError(a) || asError(b)) {
            left = {asError(a) ? a : b};
            continue;
        }
        int cmp = 0;
        const auto na = toNumber(a);
        const auto nb = toNumber(b);
        if (!std::holds_alternative<QString>(a) && !std::holds_alternative<QString>(b) && na && nb)
            cmp = *na < *nb ? -1 : (*na > *nb ? 1 : 0);
        else
            cmp = toText(a).compare(toText(b), Qt::CaseInsensitive);
        const QLatin1String op(found);
        const bool r = op == QLatin1String("=")    ? cmp == 0
                       : op == QLatin1String("<>") ? cmp != 0
                       : op == QLatin1String("<")  ? cmp < 0
                       : op == QLatin1String(">")  ? cmp > 0
                       : op == QLatin1String("<=") ? cmp <= 0
                                                   : cmp >= 0;
        left = {r};
    }
}

FormulaEvaluator::Operand FormulaEvaluator::concatenation() {
    Operand left = additive();
    while (atOperator("&")) {
        ++pos_;
        const CellValue a = scalar(left);
        const CellValue b = scalar(additive());
        if (asError(a) || asError(b))
            left = {asError(a) ? a : b};
        else
            left = {toText(a) + toText(b)};
    }
    return left;
}

namespace {

CellValue arithmetic(const CellValue& a, const CellValue& b, QChar op) {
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
        return *x + *y;
    case u'-':
        return *x - *y;
    case u'*':
        return *x * *y;
    case u'/':
        if (*y == 0)
            return error("#DIV/0!");
        return *x / *y;
    default:
        return std::pow(*x, *y);
    }
}

} // namespace

FormulaEvaluator::Operand FormulaEvaluator::additive() {
    Operand left = term();
    while (atOperator("+") || atOperator("-")) {
        const QChar op = t_[pos_++].text[0];
        const CellValue b = scalar(term());
        left = {arithmetic(scalar(left), b, op)};
    }
    return left;
}

FormulaEvaluator::Operand FormulaEvaluator::term() {
    Operand left = power();
    while (atOperator("*") || atOperator("/")) {
        const QChar op = t_[pos_++].text[0];
        const CellValue b = scalar(power());
        left = {arithmetic(scalar(left), b, op)};
    }
    return left;
}

FormulaEvaluator::Operand FormulaEvaluator::power() {
    Operand left = unary();
    while (atOperator("^")) {
        ++pos_;
        const CellValue b = scalar(unary());
        left = {arithmetic(scalar(left), b, u'^')};
    }
    return left;
}

FormulaEvaluator::Operand FormulaEvaluator::unary() {
    if (atOperator("-")) {
        ++pos_;
        return {arithmetic(0.0, scalar(unary()), u'-')};
    }
    if (atOperator("+")) {
        ++pos_;
        return unary();
    }
    return percent();
}

FormulaEvaluator::Operand FormulaEvaluator::percent() {
    Operand o = primary();
    while (atOperator("%")) {
        ++pos_;
        o = {arithmetic(scalar(o), 100.0, u'/')};
    }
    return o;
}

FormulaEvaluator::Operand FormulaEvaluator::primary() {
    using T = Formula::Token;
    if (pos_ >= t_.size())
        syntaxError();
    const T& t = t_[pos_++];
    switch (t.kind) {
    case T::Number:
        return {t.number};
    case T::String:
        return {t.text};
    case T::Bool:
        return {t.number != 0};
    case T::Error:
        return {ErrorValue{t.text}};
    case T::CellRef: {
        Operand o;
        o.isRange = true;
        o.range = CellRange::cell(t.a.row, t.a.col);
        return o;
    }
    case T::RangeRef: {
        Operand o;
        o.isRange = true;
        o.range = CellRange::of(t.a.row, t.a.col, t.b.row, t.b.col);
        return o;
    }
    case T::Open: {
        Operand o = comparison();
        if (pos_ >= t_.size() || t_[pos_].kind != T::Close)
            syntaxError();
        ++pos_;
        return o;
    }
    case T::Function:
        return call(t.text);
    default:
        syntaxError();
    }
}

FormulaEvaluator::Operand FormulaEvaluator::call(const QString& name) {
    using T = Formula::Token;
    if (pos_ >= t_.size() || t_[pos_].kind != T::Open)
        syntaxError();
    ++pos_;
    std::vector<Operand> args;
    if (pos_ < t_.size() && t_[pos_].kind == T::Close) {
        ++pos_;
    } else {
        while (true) {
            args.push_back(comparison());
            if (pos_ >= t_.size())
                syntaxError();
            if (t_[pos_].kind == T::Separator) {
                ++pos_;
                continue;
            }
            if (t_[pos_].kind != T::Close)
                syntaxError();
            ++pos_;
            break;
        }
    }

    // The numbers of the arguments: cells of a range count only when they hold numbers,
    // single values count when they read as numbers.
    auto numbers = [&](std::vector<double>& out) -> std::optional<ErrorValue> {
        for (const Operand& a : args) {
            if (a.isRange && !a.range.isSingleCell()) {
                for (int r = a.range.top; r <= a.range.bottom; ++r) {
                    for (int c = a.range.left; c <= a.range.right; ++c) {
                        const CellValue v = lookup_(r, c);
                        if (const ErrorValue* e = asError(v))
                            return *e;
                        if (const double* d = std::get_if<double>(&v))
                            out.push_back(*d);
                    }
                }
                continue;
            }
            const CellValue v = scalar(a);
            if (const ErrorValue* e = asError(v))
                return *e;
            if (a.isRange) {
                if (const double* d = std::get_if<double>(&v))
                    out.push_back(*d);
                continue;
            }
            const auto n = toNumber(v);
            if (!n)
                return error("#VALUE!");
            out.push_back(*n);
        }
        return std::nullopt;
    };

    std::vector<double> xs;
    if (name == QLatin1String("SUM") || name == QLatin1String("MIN") ||
        name == QLatin1String("MAX") || name == QLatin1String("AVERAGE") ||
        name == QLatin1String("COUNT")) {
        if (auto e = numbers(xs))
            return {*e};
        if (name == QLatin1String("COUNT"))
            return {static_cast<double>(xs.size())};
        double acc = 0;
        for (std::size_t i = 0; i < xs.size(); ++i) {
            if (name == QLatin1String("SUM") || name == QLatin1String("AVERAGE"))
                acc += xs[i];
            else if (i == 0)
                acc = xs[i];
            else
                acc = name == QLatin1String("MIN") ? std::min(acc, xs[i]) : std::max(acc, xs[i]);
        }
        if (name == QLatin1String("AVERAGE")) {
            if (xs.empty())
                return {error("#DIV/0!")};
            acc /= static_cast<double>(xs.size());
        }
        return {acc};
    }
    if (name == QLatin1String("IF")) {
        if (args.size() < 2 || args.size() > 3)
            return {error("#VALUE!")};
        const CellValue cond = scalar(args[0]);
        if (const ErrorValue* e = asError(cond))
            return {*e};
        const auto n = toNumber(cond);
        if (!n)
            return {error("#VALUE!")};
        if (*n != 0)
            return {scalar(args[1])};
        return {args.size() == 3 ? scalar(args[2]) : CellValue(false)};
    }
    if (name == QLatin1String("ROUND") || name == QLatin1String("ROUNDUP") ||
        name == QLatin1String("ROUNDDOWN") || name == QLatin1String("INT") ||
        name == QLatin1String("ABS")) {
        const bool oneArg = name == QLatin1String("INT") || name == QLatin1String("ABS");
        if (args.size() != (oneArg ? 1u : 2u))
            return {error("#VALUE!")};
        // Each argument is one number, counted before use: a blank cell is 0, a text that
        // reads as a number is that number, any other text is #VALUE!.
        for (const Operand& a : args) {
            const CellValue v = scalar(a);
            if (const ErrorValue* e = asError(v))
                return {*e};
            const auto n = toNumber(v);
            if (!n)
                return {error("#VALUE!")};
            xs.push_back(*n);
        }
        if (name == QLatin1String("INT"))
            return {std::floor(xs[0])};
        if (name == QLatin1String("ABS"))
            return {std::fabs(xs[0])};
        const int mode =
            name == QLatin1String("ROUND") ? 0 : (name == QLatin1String("ROUNDUP") ? 1 : -1);
        return {roundHalfAway(xs[0], static_cast<int>(std::trunc(xs[1])), mode)};
    }
    return {error("#NAME?")};
}

} // namespace office
