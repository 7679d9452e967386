#include "wildcard.h"

namespace vb {

namespace {

QChar fold(QChar c, Qt::CaseSensitivity cs) {
    return cs == Qt::CaseSensitive ? c : c.toCaseFolded();
}

// A set holds single characters and ranges "a-z"; a "-" first or last stands for itself.
bool inSet(QChar c, const QString& set, Qt::CaseSensitivity cs) {
    const QChar fc = fold(c, cs);
    for (qsizetype k = 0; k < set.size(); ++k) {
        const QChar lo = fold(set[k], cs);
        if (k + 2 < set.size() && set[k + 1] == QLatin1Char('-')) {
            const QChar hi = fold(set[k + 2], cs);
            if (fc >= lo && fc <= hi)
                return true;
            k += 2;
        } else if (fc == lo) {
            return true;
        }
    }
    return false;
}

bool stepAccepts(const WildcardStep& step, QChar c, Qt::CaseSensitivity cs) {
    switch (step.kind) {
    case WildcardStep::Kind::AnyChar:
        return true;
    case WildcardStep::Kind::Digit:
        return c.isDigit();
    case WildcardStep::Kind::Literal:
        return fold(c, cs) == fold(step.literal, cs);
    case WildcardStep::Kind::Set:
        return inSet(c, step.set, cs) != step.negated;
    case WildcardStep::Kind::AnyRun:
    case WildcardStep::Kind::Never:
        break;
    }
    return false;
}

} // namespace

bool MatchWildcard(const QString& text, const WildcardPattern& pattern, Qt::CaseSensitivity cs) {
    const auto isRun = [&](size_t i) {
        return i < pattern.size() && pattern[i].kind == WildcardStep::Kind::AnyRun;
    };
    size_t ti = 0;
    size_t pi = 0;
    // The last run met and the text position it has swallowed up to: on a mismatch the run
    // takes one more character and matching resumes after it. Earlier runs never need to
    // take more, since every other step takes exactly one character.
    size_t runAt = pattern.size();
    size_t runTextEnd = 0;
    const size_t n = static_cast<size_t>(text.size());
    while (ti < n) {
        if (isRun(pi)) {
            runAt = pi++;
            runTextEnd = ti;
        } else if (pi < pattern.size() && stepAccepts(pattern[pi], text[ti], cs)) {
            ++pi;
            ++ti;
        } else if (runAt < pattern.size()) {
            pi = runAt + 1;
            ti = ++runTextEnd;
        } else {
            return false;
        }
    }
    while (isRun(pi))
        ++pi;
    return pi == pattern.size();
}

} // namespace vb
