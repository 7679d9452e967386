#pragma once

#include <QString>

#include <vector>

namespace vb {

// One step of a wildcard pattern: a run of any characters, or one character that the step
// accepts. Patterns of the Like operator and of SQL's LIKE both compile to these steps.
struct WildcardStep {
    enum class Kind {
        AnyRun,  // "*" or "%": any number of characters, none included
        AnyChar, // "?" or "_"
        Digit,   // "#"
        Literal, // one character
        Set,     // "[...]" or "[!...]"
        Never,   // a set without its closing "]": nothing matches
    };
    Kind kind = Kind::Literal;
    QChar literal;
    QString set; // the characters and ranges between the brackets, "!" removed
    bool negated = false;
};

using WildcardPattern = std::vector<WildcardStep>;

// Whether the text matches the steps. Greedy with one resumption point, so any pattern runs
// in time proportional to text length times pattern length, never exponentially.
bool MatchWildcard(const QString& text, const WildcardPattern& pattern, Qt::CaseSensitivity cs);

} // namespace vb
