// The frame every deletion rule shares: which rows are taken, the confirmation, the progress
// text, the loop with its refusals and counters.
#include "deleterules.h"

#include "core/actionlog.h"
#include "core/statustext.h"
#include "db/transaction.h"

namespace refbooks {

using namespace deleting;

namespace {

// Completes "Удалить выделенн" into the confirmation question. Mode 2 asks about dishes; mode 11
// asks about menus in the master list and about menu lines otherwise; every other mode asks about
// lines. The several flag picks the plural, so mode 2 with two rows gives "Удалить выделенные
// блюда?".
QString QuestionEnding(int mode, bool masterList, bool several) {
    if (mode == 2)
        return several ? QStringLiteral("ые блюда?") : QStringLiteral("ое блюдо?");
    if (mode == 11 && masterList)
        return several ? QStringLiteral("ые меню?") : QStringLiteral("ое меню?");
    if (mode == 11)
        return several ? QStringLiteral("ые строки меню?") : QStringLiteral("ую строку меню?");
    return several ? QStringLiteral("ые строки?") : QStringLiteral("ую строку?");
}

QString ProgressText(int mode, bool masterList) {
    if (mode == 2)
        return QStringLiteral("Идет удаление блюд...");
    if (mode == 11)
        return masterList ? QStringLiteral("Идет удаление меню...")
                          : QStringLiteral("Идет удаление строк меню...");
    return QStringLiteral("Идет удаление строк...");
}

RuleResult RunRule(RuleRun& r) {
    const int mode = r.in.mode;
    // Routes by mode: 0–5 and 32 go to dishes, 7–16 to BookRule, and 19, 22 and 24 to stock.
    // Everything else, including 6, 17 and 18, goes to journals.
    if ((mode >= 0 && mode <= 5) || mode == 32)
        return DishRule(r);
    if (mode >= 7 && mode <= 16)
        return BookRule(r);
    if (mode == 19 || mode == 22 || mode == 24)
        return StockRule(r);
    return JournalRule(r);
}

// The standard refusal: answers false when the user stops the loop.
bool Refuse(const QString& text, RunState& state) {
    // While more than one selected row is still counted, the refusal asks Yes/No with No preset;
    // with one row left, it shows only Ok.
    const bool several = state.selectionCounter > 1;
    const QString message =
        several ? text + QStringLiteral("\n\nУдалить остальные выделенные строки?") : text;
    const prompt::Answer answer = prompt::question(
        message, several ? prompt::Buttons::YesNo : prompt::Buttons::Ok,
        several ? std::optional(prompt::Answer::No) : std::nullopt, prompt::Icon::Warning);
    if (answer == prompt::Answer::No)
        return false;
    // A refusal that does not stop uses up one selected row, so a counter of 3 becomes 2. The
    // refusal for the last remaining row therefore gets no "delete the rest?" question.
    --state.selectionCounter;
    return true;
}

QString FailureText(const std::exception& error) {
    // A db::Error contributes its description; any other exception contributes its what() text.
    const auto* dbError = dynamic_cast<const db::Error*>(&error);
    const QString detail = dbError ? dbError->description() : QString::fromUtf8(error.what());
    return QStringLiteral("Строку не удалось удалить: ") + detail +
           QStringLiteral(". Ничего из нее не удалено.");
}

} // namespace

QString RuleRun::text(int column) const {
    // A column outside the row's texts gives an empty string rather than an error.
    return column >= 0 && column < row.texts.size() ? row.texts.at(column) : QString();
}

std::int64_t RuleRun::count(const QString& sql) const {
    // The forms without params bind the row key as their only value.
    return count(sql, {key()});
}

std::int64_t RuleRun::count(const QString& sql, const db::Params& params) const {
    return db.scalar(sql, params).toInt64();
}

void RuleRun::run(const QString& sql) const {
    run(sql, {key()});
}

void RuleRun::run(const QString& sql, const db::Params& params) const {
    db.execute(sql, params);
}

prompt::Answer RuleRun::ask(const QString& text, prompt::Buttons buttons, prompt::Answer preset,
                            prompt::Icon icon) const {
    return prompt::question(text, buttons, preset, icon);
}

DeletionResult DeleteRows(db::Database& database, const DeletionInput& input) {
    DeletionResult result;
    const int mode = input.mode;
    // An empty row list returns with asked and confirmed both false.
    if (input.rowCount == 0)
        return result;
    result.asked = true;
    RunState state;
    state.selectionCounter = static_cast<int>(input.selected.size());
    // Modes 4 and 5 treat key 0 as no row. When every selected row has key 0, the user is told so
    // and no confirmation is asked.
    if (mode == 4 || mode == 5) {
        bool any = false;
        for (const RowToDelete& row : input.selected)
            any = any || row.key != 0;
        if (!any) {
            prompt::information(QStringLiteral("Нет строк для удаления."));
            return result;
        }
    }
    // Mode 8 deletes without the confirmation question.
    if (mode != 8) {
        const QString question =
            QStringLiteral("Удалить выделенн") +
            QuestionEnding(mode, input.masterList, state.selectionCounter >= 2);
        if (prompt::question(question, prompt::Buttons::YesNo, prompt::Answer::No,
                             prompt::Icon::Warning) != prompt::Answer::Yes)
            return result;
    }
    result.confirmed = true;
    core::ShowStatusText(ProgressText(mode, input.masterList));

    for (const RowToDelete& row : input.selected) {
        // In mode 5, rows with key 0 are skipped and do not set firstPosition.
        if (mode == 5 && row.key == 0)
            continue;
        // firstPosition keeps the position of the first row a rule ran for.
        if (result.firstPosition == 0)
            result.firstPosition = row.position;
        RuleResult outcome;
        try {
            // Each row gets its own transaction, committed only when the rule reports Deleted. A
            // refusal, pass or stop leaves it uncommitted.
            db::Transaction transaction(database);
            RuleRun run(database, input, row, state);
            outcome = RunRule(run);
            if (outcome.outcome == Outcome::Deleted)
                transaction.commit();
        } catch (const std::exception& error) {
            // The transaction has put the row and its cascade back as they were.
            core::WriteLog(QStringLiteral("Удаление строки не выполнено: ") +
                           QString::fromUtf8(error.what()));
            outcome = RuleResult::refused(FailureText(error));
        }
        bool stop = false;
        switch (outcome.outcome) {
        case Outcome::Deleted:
            ++state.deleted;
            break;
        case Outcome::Refused:
            // A refused row asks whether to go on, a passed row only lowers the counter, and an
            // untouched row changes nothing.
            stop = !Refuse(outcome.message, state);
            break;
        case Outcome::Passed:
            --state.selectionCounter;
            break;
        case Outcome::Untouched:
            break;
        case Outcome::StopLoop:
            stop = true;
            break;
        // EndCommand returns at once with the count so far. On this path the recorded card name
        // and id are not copied into the result.
        case Outcome::EndCommand:
            result.endedAtOnce = true;
            result.deleted = state.deleted;
            return result;
        }
        if (stop)
            break;
    }
    result.deleted = state.deleted;
    result.recipeCardName = state.recipeCardName;
    result.recipeCardId = state.recipeCardId;
    return result;
}

QString DeletionResultText(int mode, bool masterList, int deleted) {
    QString head = QStringLiteral("Удалено строк: ");
    // In mode 11 the count is labelled as menus in the master list and as menu lines otherwise, so
    // 3 deleted menus give "Удалено меню: 3".
    if (mode == 11)
        head =
            masterList ? QStringLiteral("Удалено меню: ") : QStringLiteral("Удалено строк меню: ");
    return head + QString::number(deleted);
}

// Deletes an eater type's norms and their norms_point rows in one transaction. The points go first
// because their subquery reads norms. Returns how many norms rows execute reported as deleted, not
// counting the points.
int DeleteNormsOfType(db::Database& database, std::int64_t eaterTypeId) {
    const db::Value type(static_cast<long long>(eaterTypeId));
    db::Transaction transaction(database);
    database.execute(QStringLiteral("DELETE FROM norms_point WHERE id_norms IN "
                                    "(SELECT id FROM norms WHERE id_type_eating=?)"),
                     {type});
    const int norms =
        database.execute(QStringLiteral("DELETE FROM norms WHERE id_type_eating=?"), {type});
    transaction.commit();
    return norms;
}

} // namespace refbooks
