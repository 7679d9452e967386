#pragma once

#include "deletion.h"

#include "prompt/prompt.h"

// The rules of each window mode for deleting one row: what refuses it, what is asked and
// what goes with it. A rule runs inside its row's transaction; it shows its own questions
// and leaves refusals to the frame. A statement that fails throws, and the frame puts the
// row back whole.
namespace refbooks::deleting {

enum class Outcome {
    Deleted,    // the row and its cascade were deleted
    Refused,    // the standard refusal with the message
    Passed,     // a question was answered so that nothing is deleted
    Untouched,  // the mode has no rule: the row is neither deleted nor counted
    StopLoop,   // the loop ends, the closing steps run
    EndCommand, // the command ends at once, without the closing steps
};

struct RuleResult {
    Outcome outcome = Outcome::Untouched;
    QString message;

    static RuleResult deleted() { return {Outcome::Deleted, {}}; }
    static RuleResult refused(const QString& text) { return {Outcome::Refused, text}; }
    static RuleResult passed() { return {Outcome::Passed, {}}; }
};

// What lasts for one run of the command.
struct RunState {
    int selectionCounter = 0;
    int deleted = 0;
    bool normQuestionAnswered = false;
    QString recipeCardName;
    std::int64_t recipeCardId = 0;
};

// What a rule has at hand for its row.
class RuleRun {
public:
    RuleRun(db::Database& database, const DeletionInput& input, const RowToDelete& selected,
            RunState& runState)
        : db(database), in(input), row(selected), state(runState) {}

    db::Database& db;
    const DeletionInput& in;
    const RowToDelete& row;
    RunState& state;

    // The row's text at a model column, "" beyond its cells.
    QString text(int column) const;
    // Rows of a count query ("SELECT count(*) ..."), with the row key bound as the one value.
    std::int64_t count(const QString& sql) const;
    std::int64_t count(const QString& sql, const db::Params& params) const;
    // One statement with the row key bound as its one value.
    void run(const QString& sql) const;
    void run(const QString& sql, const db::Params& params) const;
    db::Value key() const { return db::Value(static_cast<long long>(row.key)); }
    // A question asked by the rule; "the selection counter falls" is the caller's to say.
    prompt::Answer ask(const QString& text, prompt::Buttons buttons, prompt::Answer preset,
                       prompt::Icon icon) const;
    void lowerCounter() const { --state.selectionCounter; }
};

RuleResult DishRule(RuleRun& r);    // modes 0 to 5 and 32
RuleResult BookRule(RuleRun& r);    // modes 7 to 16
RuleResult StockRule(RuleRun& r);   // modes 19, 22 and 24
RuleResult JournalRule(RuleRun& r); // modes 25 to 68

// "\"name\"" in the message texts.
inline QString Quoted(const QString& text) {
    return QLatin1Char('"') + text + QLatin1Char('"');
}

} // namespace refbooks::deleting
