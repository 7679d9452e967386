#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <stdexcept>
#include <vector>

namespace calc {

// A card that contains itself through other cards (possible in imported data). Every
// expansion stops with this instead of descending without end or dropping products.
class NestedCardCycle : public std::runtime_error {
public:
    // chain: the cards on the way, the repeated card first and last.
    NestedCardCycle(std::vector<std::int64_t> chain, QString text);

    const std::vector<std::int64_t>& chain() const { return m_chain; }
    // The message shown to the user, naming the cards of the cycle.
    const QString& text() const { return m_text; }

private:
    std::vector<std::int64_t> m_chain;
    QString m_text;
};

// The cycles met while working on many cards, each loop named once whichever of its
// cards the work started from.
class CycleReport {
public:
    void add(const NestedCardCycle& cycle);
    const QStringList& texts() const { return m_texts; }
    bool isEmpty() const { return m_texts.isEmpty(); }

private:
    std::vector<std::vector<std::int64_t>> m_loops; // sorted members of each loop
    QStringList m_texts;
};

// The cards being expanded, outermost first. Entering a card already on the way throws.
class NestingPath {
public:
    void enter(std::int64_t cardId);
    void leave() { m_cards.pop_back(); }
    bool empty() const { return m_cards.empty(); }

private:
    std::vector<std::int64_t> m_cards;
};

// Enters a card on construction and leaves it on destruction.
class NestingStep {
public:
    NestingStep(NestingPath& path, std::int64_t cardId) : m_path(path) { path.enter(cardId); }
    ~NestingStep() { m_path.leave(); }
    NestingStep(const NestingStep&) = delete;
    NestingStep& operator=(const NestingStep&) = delete;

private:
    NestingPath& m_path;
};

} // namespace calc
