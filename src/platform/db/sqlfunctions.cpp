#include "sqlfunctions.h"

#include "sqltokens.h"

#include "vb/vb.h"
#include "vb/wildcard.h"

#include <QCollator>
#include <QDateTime>
#include <QString>

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace db {

namespace {

QString textArg(sqlite3_value* v) {
    const auto* t = reinterpret_cast<const char*>(sqlite3_value_text(v));
    return t ? QString::fromUtf8(t, sqlite3_value_bytes(v)) : QString();
}

void resultText(sqlite3_context* ctx, const QString& s) {
    const QByteArray utf8 = s.toUtf8();
    sqlite3_result_text(ctx, utf8.constData(), static_cast<int>(utf8.size()), SQLITE_TRANSIENT);
}

bool isNumber(sqlite3_value* v) {
    const int t = sqlite3_value_type(v);
    return t == SQLITE_INTEGER || t == SQLITE_FLOAT;
}

// Numeric value of an argument: a number as it is, null as 0, a text converted whole
// when it is a number, else read by its leading digits.
double numberArg(sqlite3_value* v) {
    if (isNumber(v))
        return sqlite3_value_double(v);
    if (sqlite3_value_type(v) == SQLITE_NULL)
        return 0.0;
    const QString t = textArg(v);
    const auto n = vb::CDbl(t);
    return n ? *n : vb::Val(t);
}

void resultNumber(sqlite3_context* ctx, double d) {
    if (std::floor(d) == d && std::fabs(d) < 9.0e15)
        sqlite3_result_int64(ctx, static_cast<sqlite3_int64>(d));
    else
        sqlite3_result_double(ctx, d);
}

int collateNoCase(void*, int n1, const void* s1, int n2, const void* s2) {
    // The same bytes are the same text: a grouping or a sort by name meets it often.
    if (n1 == n2 && (n1 == 0 || std::memcmp(s1, s2, static_cast<std::size_t>(n1)) == 0))
        return 0;
    return compareUtf8NoCase(std::string_view(static_cast<const char*>(s1), n1),
                             std::string_view(static_cast<const char*>(s2), n2));
}

// "%" any run, "_" any one character, the escape character makes the next one literal.
vb::WildcardPattern compileSqlPattern(const QString& pattern, QChar escape) {
    vb::WildcardPattern steps;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        vb::WildcardStep step;
        const QChar p = pattern[i];
        if (!escape.isNull() && p == escape && i + 1 < pattern.size())
            step.literal = pattern[++i];
        else if (p == QLatin1Char('%'))
            step.kind = vb::WildcardStep::Kind::AnyRun;
        else if (p == QLatin1Char('_'))
            step.kind = vb::WildcardStep::Kind::AnyChar;
        else
            step.literal = p;
        steps.push_back(step);
    }
    return steps;
}

// like(pattern, text[, escape]): the operator "text LIKE pattern", any alphabet, no case.
void fnLike(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    QChar escape;
    if (argc == 3) {
        const QString e = textArg(argv[2]);
        if (e.size() != 1) {
            sqlite3_result_error(ctx, "ESCAPE expression must be a single character", -1);
            return;
        }
        escape = e[0];
    }
    // A pattern that stays the same over a statement's rows is compiled once; the engine may
    // drop what it keeps at any time, so it is handed over only after its last use here.
    if (const auto* kept =
            argc == 2 ? static_cast<const vb::WildcardPattern*>(sqlite3_get_auxdata(ctx, 0))
                      : nullptr) {
        sqlite3_result_int(ctx, vb::MatchWildcard(textArg(argv[1]), *kept, Qt::CaseInsensitive));
        return;
    }
    auto steps = std::make_unique<vb::WildcardPattern>(compileSqlPattern(textArg(argv[0]), escape));
    sqlite3_result_int(ctx, vb::MatchWildcard(textArg(argv[1]), *steps, Qt::CaseInsensitive));
    if (argc == 2)
        sqlite3_set_auxdata(ctx, 0, steps.release(),
                            [](void* p) { delete static_cast<vb::WildcardPattern*>(p); });
}

void fnLower(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
        sqlite3_result_null(ctx);
    else
        resultText(ctx, textArg(argv[0]).toLower());
}

void fnUpper(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
        sqlite3_result_null(ctx);
    else
        resultText(ctx, textArg(argv[0]).toUpper());
}

void fnRound(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const int digits = argc > 1 ? static_cast<int>(numberArg(argv[1])) : 0;
    sqlite3_result_double(ctx, vb::Round(numberArg(argv[0]), digits));
}

void fnIsNull(sqlite3_context* ctx, int, sqlite3_value** argv) {
    sqlite3_result_int(ctx, sqlite3_value_type(argv[0]) == SQLITE_NULL ? -1 : 0);
}

void fnNz(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) != SQLITE_NULL)
        sqlite3_result_value(ctx, argv[0]);
    else if (argc > 1)
        sqlite3_result_value(ctx, argv[1]);
    else
        sqlite3_result_int(ctx, 0);
}

void fnVal(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (isNumber(argv[0])) {
        sqlite3_result_value(ctx, argv[0]);
        return;
    }
    resultNumber(ctx, vb::Val(textArg(argv[0])));
}

void fnInt(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
        sqlite3_result_null(ctx);
    else
        resultNumber(ctx, std::floor(numberArg(argv[0])));
}

void fnFix(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
        sqlite3_result_null(ctx);
    else
        resultNumber(ctx, std::trunc(numberArg(argv[0])));
}

int Digits(const QString& t, int from, int count) {
    int n = 0;
    for (int i = from; i < from + count; ++i) {
        const char16_t c = t[i].unicode();
        if (c < u'0' || c > u'9')
            return -1;
        n = n * 10 + (c - u'0');
    }
    return n;
}

// A stored date, "yyyy-MM-dd HH:mm:ss" or a text beginning "yyyy-MM-dd" (then at midnight), as
// written: a stored date is no moment of a time zone, and asking the zone for every row of a
// list cost more than the rest of the formatting.
QDateTime PlainDateTime(const QString& t) {
    if (t.size() == 19 && t[4] == u'-' && t[7] == u'-' && t[10] == u' ' && t[13] == u':' &&
        t[16] == u':') {
        const int year = Digits(t, 0, 4), month = Digits(t, 5, 2), day = Digits(t, 8, 2);
        const int hour = Digits(t, 11, 2), minute = Digits(t, 14, 2), second = Digits(t, 17, 2);
        if (std::min({year, month, day, hour, minute, second}) >= 0) {
            const QDate date(year, month, day);
            const QTime time(hour, minute, second);
            if (date.isValid() && time.isValid())
                return QDateTime(date, time, Qt::UTC);
        }
    }
    const QDate date = QDate::fromString(t.left(10), Qt::ISODate);
    return date.isValid() ? QDateTime(date, QTime(0, 0), Qt::UTC) : QDateTime();
}

// format(value, mask): dates (ISO text) by a date mask, numbers by a number mask.
void fnFormat(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const QString mask = textArg(argv[1]);
    if (!isNumber(argv[0])) {
        const QString t = textArg(argv[0]);
        const QDateTime dt = PlainDateTime(t);
        if (dt.isValid()) {
            resultText(ctx, vb::FormatDate(dt, mask));
            return;
        }
        if (!vb::IsNumeric(t)) {
            resultText(ctx, t);
            return;
        }
    }
    resultText(ctx, vb::FormatNumber(numberArg(argv[0]), mask));
}

void fnLen(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
        sqlite3_result_null(ctx);
    else
        sqlite3_result_int64(ctx, textArg(argv[0]).size());
}

void fnCStr(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_FLOAT)
        resultText(ctx, vb::NumberToText(sqlite3_value_double(argv[0])));
    else
        resultText(ctx, textArg(argv[0]));
}

void fnCDbl(sqlite3_context* ctx, int, sqlite3_value** argv) {
    sqlite3_result_double(ctx, numberArg(argv[0]));
}

void fnCLng(sqlite3_context* ctx, int, sqlite3_value** argv) {
    sqlite3_result_int64(ctx, static_cast<sqlite3_int64>(vb::Round(numberArg(argv[0]), 0)));
}

struct Function {
    const char* name;
    int argc;
    void (*fn)(sqlite3_context*, int, sqlite3_value**);
};

} // namespace

QString quoteKeywordFunctions(const QString& sql) {
    static const QLatin1String keyword("isnull");
    if (!sql.contains(keyword, Qt::CaseInsensitive))
        return sql;
    const std::vector<SqlToken> tokens = tokenizeSql(sql);
    QString out = sql;
    // From the end, so that the positions of the tokens before stay right.
    for (size_t k = tokens.size(); k-- > 0;)
        if (tokens[k].isWord(keyword) && k + 1 < tokens.size() &&
            tokens[k + 1].is(QLatin1Char('(')))
            out.replace(tokens[k].start, tokens[k].length, QStringLiteral("\"isnull\""));
    return out;
}

namespace {

QCollator NoCaseCollator() {
    QCollator c{QLocale(QLocale::Russian, QLocale::Russia)};
    c.setCaseSensitivity(Qt::CaseInsensitive);
    return c;
}

// Empty text sorts first, as the collator sorts it, whatever a key of it would say.
std::optional<int> CompareEmpty(bool aEmpty, bool bEmpty) {
    if (!aEmpty && !bEmpty)
        return std::nullopt;
    return aEmpty ? (bEmpty ? 0 : -1) : 1;
}

int Sign(int r) {
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

struct Utf8Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

// The collation keys of the texts the engine compared lately. A sort or a grouping by name
// compares each name many times; its key, made once, compares as the collator would at the
// cost of comparing bytes, and the engine's UTF-8 need not be turned into text each time. The
// cache is emptied when it grows large, before a comparison takes keys from it.
class SortKeys {
public:
    const QCollatorSortKey& of(std::string_view text) {
        const auto known = m_keys.find(text);
        if (known != m_keys.end())
            return known->second;
        const QString asText = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
        return m_keys.emplace(std::string(text), m_collator.sortKey(asText)).first->second;
    }
    void makeRoom() {
        if (m_keys.size() > kMostKeys)
            m_keys.clear();
    }

private:
    static constexpr std::size_t kMostKeys = 20000;
    QCollator m_collator = NoCaseCollator();
    std::unordered_map<std::string, QCollatorSortKey, Utf8Hash, std::equal_to<>> m_keys;
};

} // namespace

int compareUtf8NoCase(std::string_view a, std::string_view b) {
    if (const auto empty = CompareEmpty(a.empty(), b.empty()))
        return *empty;
    thread_local SortKeys keys;
    keys.makeRoom();
    const QCollatorSortKey& first = keys.of(a);
    return Sign(first.compare(keys.of(b)));
}

int compareNoCase(const QString& a, const QString& b) {
    // Texts in hand compare faster through the collator itself than through kept keys: it
    // passes over a common beginning at once, and a key must first be found by the whole text.
    thread_local QCollator collator = NoCaseCollator();
    return Sign(collator.compare(a, b));
}

void registerSqlFunctions(sqlite3* handle) {
    sqlite3_create_collation(handle, "NOCASE", SQLITE_UTF8, nullptr, collateNoCase);
    static const Function functions[] = {
        {"like", 2, fnLike},   {"like", 3, fnLike},   {"lower", 1, fnLower},
        {"upper", 1, fnUpper}, {"lcase", 1, fnLower}, {"ucase", 1, fnUpper},
        {"round", 1, fnRound}, {"round", 2, fnRound}, {"isnull", 1, fnIsNull},
        {"nz", 1, fnNz},       {"nz", 2, fnNz},       {"val", 1, fnVal},
        {"int", 1, fnInt},     {"fix", 1, fnFix},     {"format", 2, fnFormat},
        {"len", 1, fnLen},     {"cstr", 1, fnCStr},   {"cdbl", 1, fnCDbl},
        {"clng", 1, fnCLng},   {"cint", 1, fnCLng},
    };
    for (const Function& f : functions)
        sqlite3_create_function(handle, f.name, f.argc, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                                f.fn, nullptr, nullptr);
}

} // namespace db
