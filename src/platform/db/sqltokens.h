#pragma once

#include <QString>

#include <optional>
#include <vector>

namespace db {

// One token of SQL text. Literals, quoted names and comments are whole tokens, so nothing
// inside them is ever read as SQL.
struct SqlToken {
    enum class Kind {
        Word,       // a bare name or keyword
        QuotedName, // "name", [name] or `name`
        Literal,    // 'text', or a number
        Parameter,  // a "?" (number -1) or "?NNN"; any other kind of parameter as Named
        Named,      // :name, @name, $name
        Symbol,     // one character of punctuation or an operator
    };
    Kind kind;
    qsizetype start;
    qsizetype length;
    QString text; // a name without its quotes; the character of a symbol

    bool is(QChar symbol) const { return kind == Kind::Symbol && text == symbol; }
    // A bare word compared without regard to case (keywords).
    bool isWord(QLatin1String word) const;
    bool isName() const { return kind == Kind::Word || kind == Kind::QuotedName; }
};

// The tokens of a statement; comments are left out.
std::vector<SqlToken> tokenizeSql(const QString& sql);

// Where the values bound to a statement that writes rows go: the table written and, for
// each "?" in order, the column that stores that value as it is (empty where the "?" stands
// in a condition, an expression or a sub-select). Known: INSERT (or REPLACE) INTO t (columns)
// VALUES (...) or SELECT ..., and UPDATE t SET column = ?, ... . Nothing for other statements
// or for numbered and named parameters.
struct WriteTargets {
    QString table;
    std::vector<QString> columns;
};
std::optional<WriteTargets> findWriteTargets(const QString& sql);

} // namespace db
