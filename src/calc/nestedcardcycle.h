#pragma once

#include "db/database.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <stdexcept>
#include <vector>

namespace calc {

// A card that contains itself through other cards (possible in imported data). The
// engine itself never throws it: its computations note the loop in their report, leave
// the line that closes it out and go on. It serves callers that walk nested cards on
// their own through NestingPath::enter.
class NestedCardCycle : public std::runtime_error {
public:
    // chain: the cards on the way, the repeated card first and last.
    NestedCardCycle(std::vector<std::int64_t> chain, QString text);
    // The cycle of the chain, its cards named from the database (the open one when null).
    NestedCardCycle(std::vector<std::int64_t> chain, db::Database* database);

    const std::vector<std::int64_t>& chain() const { return m_chain; }
    // The message shown to the user, naming the cards of the cycle.
    const QString& text() const { return m_text; }

private:
    std::vector<std::int64_t> m_chain;
    QString m_text;
};

// What a calculation could not count and the user must hear of: cycles of nested cards,
// each loop named once whichever of its cards the work started from, and products left
// out because their unit's factor is 0. Computations fill it and go on; whoever shows
// results shows it too (showNew).
class CalcReport {
public:
    explicit CalcReport(db::Database* database = nullptr) : m_db(database) {}

    void add(const NestedCardCycle& cycle);
    void addCycle(const std::vector<std::int64_t>& chain);
    void addZeroFactor(const QString& productName, const QString& unitName);

    // Loops met so far, each meeting counted (also a loop already named): a computation
    // compares it before and after to learn whether its result is whole.
    int cyclesMet() const { return m_cyclesMet; }
    const QStringList& texts() const { return m_texts; }
    bool isEmpty() const { return m_texts.isEmpty(); }
    // Shows as one warning, through the prompt interface, what was noted since the last
    // call; nothing when there is nothing new.
    void showNew();

private:
    void addText(const QString& text);

    db::Database* m_db;
    std::vector<std::vector<std::int64_t>> m_loops; // sorted members of each loop
    QStringList m_texts;
    int m_shown = 0;
    int m_cyclesMet = 0;
};

// The engine's cycle report.
using CycleReport = CalcReport;

// The cards being expanded, outermost first.
class NestingPath {
public:
    // Enters the card; throws NestedCardCycle when it is already on the way.
    void enter(std::int64_t cardId);
    // Enters the card and answers true; when it is already on the way, notes the loop in
    // the report and answers false.
    bool tryEnter(std::int64_t cardId, CalcReport& report);
    void leave() { m_cards.pop_back(); }
    bool empty() const { return m_cards.empty(); }

private:
    // The chain from the card's first visit to this one, when it is on the way.
    std::vector<std::int64_t> loopTo(std::int64_t cardId) const;

    std::vector<std::int64_t> m_cards;
};

// Enters a card on construction, when it is not on the way yet, and leaves it on
// destruction. A step that could not enter reads as false; the loop is in the report.
class NestingStep {
public:
    NestingStep(NestingPath& path, std::int64_t cardId, CalcReport& report)
        : m_path(path), m_entered(path.tryEnter(cardId, report)) {}
    ~NestingStep() {
        if (m_entered)
            m_path.leave();
    }
    NestingStep(const NestingStep&) = delete;
    NestingStep& operator=(const NestingStep&) = delete;
    explicit operator bool() const { return m_entered; }

private:
    NestingPath& m_path;
    bool m_entered;
};

} // namespace calc
