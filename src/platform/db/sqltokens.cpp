/*
 * Splits SQL text into tokens and, from those tokens, finds which column each positional "?" of an
 * INSERT, REPLACE or UPDATE stores directly. tokenizeSql scans the text once, skipping whitespace
 * and comments and keeping literals and quoted names whole. Each token keeps its start and length
 * in the source, so callers can edit the text in place. findWriteTargets hands the tokens to
 * WriteReader, which moves a cursor through them and records, by token index, the column of each
 * lone "?". Afterwards it lists every "?" in order; a statement it cannot read gives no answer.
 */
#include "sqltokens.h"

#include <QHash>

namespace db {

namespace {

// Any code unit at 0x80 or above starts a name, so non-Latin names and surrogate halves stay
// within one word.
bool isNameStart(QChar c) {
    return c.isLetter() || c == QLatin1Char('_') || c.unicode() >= 0x80;
}

bool isNamePart(QChar c) {
    // Digits and "$" may follow the first character of a name, as in a$1.
    return isNameStart(c) || c.isDigit() || c == QLatin1Char('$');
}

// The end of a quoted token that starts at i with the quote q and closes with close; a
// doubled closing character stands for itself. Unclosed: the end of the text.
qsizetype quotedEnd(const QString& s, qsizetype i, QChar close) {
    // For 'a''b' x starting at 0, the doubled quote at 2 is skipped, and the quote at 5 is
    // followed by a space, so the answer is 6. A "]" is never doubled: [a]] ends at the first "]".
    qsizetype j = i + 1;
    while (j < s.size()) {
        if (s[j] == close) {
            if (close != QLatin1Char(']') && j + 1 < s.size() && s[j + 1] == close) {
                j += 2;
                continue;
            }
            return j + 1;
        }
        ++j;
    }
    return s.size();
}

QString unquoted(const QString& s, qsizetype start, qsizetype end, QChar close) {
    // One character is dropped at each side: [a b] gives "a b", and "a""b" gives a"b.
    QString inner = s.mid(start + 1, end - start - 2);
    if (close != QLatin1Char(']'))
        inner.replace(QString(2, close), QString(close));
    return inner;
}

} // namespace

bool SqlToken::isWord(QLatin1String word) const {
    return kind == Kind::Word && text.compare(word, Qt::CaseInsensitive) == 0;
}

std::vector<SqlToken> tokenizeSql(const QString& s) {
    std::vector<SqlToken> tokens;
    qsizetype i = 0;
    const qsizetype n = s.size();
    // Every branch except whitespace and comments goes through add, and each passes an end beyond
    // i, so the scan always advances.
    auto add = [&](SqlToken::Kind kind, qsizetype end, QString text) {
        tokens.push_back({kind, i, end - i, std::move(text)});
        i = end;
    };
    while (i < n) {
        const QChar c = s[i];
        const QChar next = i + 1 < n ? s[i + 1] : QChar();
        if (c.isSpace()) {
            ++i;
        } else if (c == QLatin1Char('-') && next == QLatin1Char('-')) {
            // A line comment runs through its newline, or to the end of the text.
            const qsizetype eol = s.indexOf(QLatin1Char('\n'), i);
            i = eol < 0 ? n : eol + 1;
        } else if (c == QLatin1Char('/') && next == QLatin1Char('*')) {
            // An unclosed block comment swallows the rest of the text.
            const qsizetype close = s.indexOf(QLatin1String("*/"), i + 2);
            i = close < 0 ? n : close + 2;
        } else if (c == QLatin1Char('\'')) {
            const qsizetype end = quotedEnd(s, i, c);
            add(SqlToken::Kind::Literal, end, s.mid(i, end - i));
        } else if ((c == QLatin1Char('x') || c == QLatin1Char('X')) && next == QLatin1Char('\'')) {
            const qsizetype end = quotedEnd(s, i + 1, next);
            add(SqlToken::Kind::Literal, end, s.mid(i, end - i));
        } else if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('[')) {
            const QChar close = c == QLatin1Char('[') ? QLatin1Char(']') : c;
            const qsizetype end = quotedEnd(s, i, close);
            // The text holds the name without quotes, while start and length still cover the
            // quotes.
            add(SqlToken::Kind::QuotedName, end, unquoted(s, i, end, close));
        } else if (c == QLatin1Char('?')) {
            // A bare "?" has the text "?" of size 1; "?12" has size 3, which WriteReader refuses.
            qsizetype end = i + 1;
            while (end < n && s[end].isDigit())
                ++end;
            add(SqlToken::Kind::Parameter, end, s.mid(i, end - i));
        } else if ((c == QLatin1Char(':') || c == QLatin1Char('@') || c == QLatin1Char('$')) &&
                   !next.isNull() && isNamePart(next)) {
            qsizetype end = i + 1;
            while (end < n && isNamePart(s[end]))
                ++end;
            add(SqlToken::Kind::Named, end, s.mid(i, end - i));
        } else if (c.isDigit() || (c == QLatin1Char('.') && next.isDigit())) {
            qsizetype end = i + 1;
            while (end < n &&
                   (isNamePart(s[end]) || s[end] == QLatin1Char('.') ||
                    ((s[end] == QLatin1Char('+') || s[end] == QLatin1Char('-')) &&
                     (s[end - 1] == QLatin1Char('e') || s[end - 1] == QLatin1Char('E')))))
                ++end;
            add(SqlToken::Kind::Literal, end, s.mid(i, end - i));
        } else if (isNameStart(c)) {
            qsizetype end = i + 1;
            while (end < n && isNamePart(s[end]))
                ++end;
            add(SqlToken::Kind::Word, end, s.mid(i, end - i));
        } else {
            // Operators are never joined: "<=" gives "<" and "=".
            add(SqlToken::Kind::Symbol, i + 1, QString(c));
        }
    }
    return tokens;
}

namespace {

// Reads the statement's structure where values go straight into columns; every "?" it
// passes that stores a value as it is gets its column.
class WriteReader {
public:
    // Only a reference is kept; findWriteTargets holds the tokens for the whole call.
    explicit WriteReader(const std::vector<SqlToken>& tokens) : t(tokens) {}

    std::optional<WriteTargets> read() {
        // A named or numbered parameter cannot be matched to a value by its order, so the
        // statement is refused.
        for (const SqlToken& tok : t)
            if (tok.kind == SqlToken::Kind::Named ||
                (tok.kind == SqlToken::Kind::Parameter && tok.text.size() > 1))
                return std::nullopt;
        bool known = false;
        if (word("INSERT") || word("REPLACE"))
            known = readInsert();
        else if (word("UPDATE"))
            known = readUpdate();
        if (!known)
            return std::nullopt;
        // Every "?" is listed in token order, and one without a recorded column gets an empty
        // name. "UPDATE t SET a = ?, b = ? + 1 WHERE id = ?" gives {"a", "", ""}.
        WriteTargets targets{table, {}};
        for (size_t k = 0; k < t.size(); ++k)
            if (t[k].kind == SqlToken::Kind::Parameter)
                targets.columns.push_back(direct.value(k));
        return targets;
    }

private:
    bool atEnd() const { return i >= t.size(); }
    bool word(const char* w) const { return !atEnd() && t[i].isWord(QLatin1String(w)); }
    bool symbol(char c) const { return !atEnd() && t[i].is(QLatin1Char(c)); }
    bool take(const char* w) {
        if (!word(w))
            return false;
        ++i;
        return true;
    }
    bool takeSymbol(char c) {
        if (!symbol(c))
            return false;
        ++i;
        return true;
    }

    // "OR <conflict rule>" after INSERT or UPDATE.
    void skipConflictRule() {
        // The word after OR is skipped without being checked.
        if (take("OR"))
            ++i;
    }

    // [schema.]table: the table's own name.
    bool readTable() {
        // "main.t" gives "t"; a "." without a name after it keeps the first name.
        if (atEnd() || !t[i].isName())
            return false;
        table = t[i++].text;
        if (symbol('.') && i + 1 < t.size() && t[i + 1].isName()) {
            table = t[i + 1].text;
            i += 2;
        }
        return true;
    }

    // One item of a list at the current depth: its tokens up to "," or the closing ")" (or
    // one of the stop words at depth 0); answers the index of its only token when that
    // token is a "?".
    std::optional<size_t> readItem(std::initializer_list<const char*> stopWords = {}) {
        // Depth counts parentheses, so commas inside calls or sub-selects do not end the item. A
        // ",", ")" or ";" at depth 0 ends the item and is left unread for the caller.
        int depth = 0;
        const size_t first = i;
        while (!atEnd()) {
            const SqlToken& tok = t[i];
            if (depth == 0 &&
                (tok.is(QLatin1Char(',')) || tok.is(QLatin1Char(')')) || tok.is(QLatin1Char(';'))))
                break;
            if (depth == 0)
                for (const char* w : stopWords)
                    if (tok.isWord(QLatin1String(w)))
                        return single(first);
            if (tok.is(QLatin1Char('(')))
                ++depth;
            else if (tok.is(QLatin1Char(')')))
                --depth;
            ++i;
        }
        return single(first);
    }

    std::optional<size_t> single(size_t first) const {
        // Only an item of exactly one token that is a "?" counts: neither "(?)" nor "? || ''"
        // does.
        if (i == first + 1 && t[first].kind == SqlToken::Kind::Parameter)
            return first;
        return std::nullopt;
    }

    bool readInsert() {
        ++i;
        skipConflictRule();
        if (!take("INTO") || !readTable())
            return false;
        // The alias word after AS is skipped. A column list is required, so INSERT without one
        // gives no answer.
        if (take("AS"))
            ++i;
        if (!takeSymbol('('))
            return false;
        std::vector<QString> columns;
        while (!atEnd() && t[i].isName()) {
            columns.push_back(t[i++].text);
            if (!takeSymbol(','))
                break;
        }
        if (!takeSymbol(')'))
            return false;
        if (take("VALUES")) {
            do {
                if (!takeSymbol('('))
                    return false;
                // Each VALUES row maps its values to the column list by position again, so "VALUES
                // (?, ?), (?, ?)" maps all four; values beyond the list get no column.
                for (size_t column = 0;; ++column) {
                    const auto p = readItem();
                    if (p && column < columns.size())
                        direct.insert(*p, columns[column]);
                    if (!takeSymbol(','))
                        break;
                }
                if (!takeSymbol(')'))
                    return false;
            } while (takeSymbol(','));
            return true;
        }
        // Each select item maps to the column at its position, a stop word ends the last item, and
        // the "AS alias" after an item is skipped.
        if (take("SELECT")) {
            if (!take("DISTINCT"))
                take("ALL");
            for (size_t column = 0;; ++column) {
                const auto p = readItem({"FROM", "AS", "WHERE", "UNION", "ORDER", "LIMIT"});
                if (p && column < columns.size())
                    direct.insert(*p, columns[column]);
                if (take("AS"))
                    ++i;
                if (!takeSymbol(','))
                    break;
            }
            return true;
        }
        // Other forms, such as DEFAULT VALUES, give no answer.
        return false;
    }

    bool readUpdate() {
        ++i;
        skipConflictRule();
        if (!readTable())
            return false;
        // "UPDATE t AS x" and "UPDATE t x" both skip the alias; the check for SET keeps "UPDATE t
        // SET" from reading SET as an alias.
        if (take("AS"))
            ++i;
        else if (!atEnd() && t[i].isName() && !word("SET"))
            ++i; // an alias
        if (!take("SET"))
            return false;
        do {
            if (atEnd() || !t[i].isName())
                return false; // (a, b) = ...: not read
            const QString column = t[i++].text;
            if (!takeSymbol('='))
                return false;
            // Only "column = ?" records the column; the stop words end the last assignment at
            // depth 0.
            const auto p = readItem({"FROM", "WHERE", "RETURNING", "ORDER", "LIMIT"});
            if (p)
                direct.insert(*p, column);
        } while (takeSymbol(','));
        return true;
    }

    const std::vector<SqlToken>& t;
    size_t i = 0;
    QString table;
    // Maps the token index of each lone "?" to the column it stores.
    QHash<size_t, QString> direct;
};

} // namespace

std::optional<WriteTargets> findWriteTargets(const QString& sql) {
    const std::vector<SqlToken> tokens = tokenizeSql(sql);
    return WriteReader(tokens).read();
}

} // namespace db
