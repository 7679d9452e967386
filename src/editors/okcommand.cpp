/*
 * Runs the record editor's OK command inside one database transaction. First the preliminaries
 * adjust the state and validate. Then checkAndWrite runs the mode's checks in a fixed order and
 * writes the fields into the opened row. After that storeRow stores the row with its follow-ups,
 * and the transaction commits after AfterSaving. Every step answers a Step, and anything but Next
 * ends the command before the commit. Side steps that throw are logged and passed over through
 * skipFailing and stepOrNext, while a db::Error from storing refuses the save. Queued afterCommit
 * work, a new card's outputs and the hand-back to the globals run only after the commit.
 */
#include "okcommand.h"

#include "aftersave.h"
#include "categoryoutputs.h"
#include "duplicaterules.h"
#include "fieldchecks.h"
#include "fieldlayout.h"
#include "followups.h"
#include "moderules.h"
#include "neweatertype.h"
#include "normgroups.h"
#include "recipevariants.h"
#include "requirementsave.h"
#include "rowopening.h"
#include "rowwriting.h"
#include "seasonperiods.h"
#include "stockavailability.h"
#include "validaterecord.h"

#include "core/dbhelpers.h"
#include "core/globals.h"
#include "db/transaction.h"
#include "vb/vb.h"

namespace editors {

namespace {

// A step that fails on the database is passed over and the command goes on.
template <class Work> void skipFailing(Work&& work) {
    // Any std::exception is caught, not only database ones, and logged under the form's name.
    try {
        work();
    } catch (const std::exception& e) {
        core::LogSwallowedError(QStringLiteral("frmSD1"), e);
    }
}

// A step that throws counts as Next, so a failing check never stops the command.
template <class Work> Step stepOrNext(Work&& work) {
    try {
        return work();
    } catch (const std::exception& e) {
        core::LogSwallowedError(QStringLiteral("frmSD1"), e);
        return Step::Next;
    }
}

// Every stopping step other than CloseUnsaved, Stop included, reports Refused.
OkResult resultOf(Step step) {
    return step == Step::CloseUnsaved ? OkResult::ClosedUnsaved : OkResult::Refused;
}

// Returns false with stop set when the command must end; when it goes on, stop is left as it was
// passed in.
bool preliminaries(SaveRun& run, Step& stop) {
    RecordEditorState& s = run.state;
    // An opening balance without its date is saved like a changed row.
    if (s.EditorMode == 19 && !s.Modified && run.request.RecordId > 0)
        skipFailing([&] {
            const auto batch =
                run.db.queryFirst(QStringLiteral("SELECT status,rddate FROM storage WHERE id=?"),
                                  {IdValue(run.request.RecordId)});
            // Nothing changes unless the batch row exists, has status -1 and has a null rddate.
            if (!batch || batch->at(0).toInt64() != -1 || !batch->at(1).isNull())
                return;
            // A hook given by the window takes over the marking; without one the state's flag is
            // set directly.
            if (run.hooks.markModified)
                run.hooks.markModified();
            else
                s.Modified = true;
        });
    // List fields holding typed text that matches no item are passed to completeTyped before
    // validation, so the checks run on what it leaves.
    for (int i = 0; i < s.count(); ++i)
        if (s.FieldKinds[static_cast<std::size_t>(i)] == KindList && run.fields.listIndex(i) < 0 &&
            !run.fields.text(i).isEmpty())
            run.fields.completeTyped(i);
    // Mode 39 skips ValidateRecord.
    if (s.EditorMode != 39)
        if ((stop = ValidateRecord(run)) != Step::Next)
            return false;
    if (s.EditorMode == 35 && run.isNewOrCopy()) {
        const int days = s.FieldIndexByCaption(QStringLiteral("Количество дней"));
        // An empty entry, a non-number or 0 days is refused through run.refuse with the days
        // field.
        const auto count = vb::CDbl(run.fields.text(days).trimmed());
        if (!count || *count == 0) {
            stop = run.refuse(QStringLiteral("Введите количество дней план-меню."), days);
            return false;
        }
    }
    if (s.EditorMode == 35 && run.isEdited())
        skipFailing([&] {
            // The status stored before this edit is kept in run.oldStatus. Field 2 with no chosen
            // id compares as changed, because an empty optional never equals a filled one.
            run.oldStatus = static_cast<int>(
                run.db
                    .scalar(QStringLiteral("SELECT status FROM type_menu WHERE id=?"),
                            {IdValue(run.request.RecordId)})
                    .toInt64());
            run.statusChanged =
                run.fields.chosenId(2) != std::optional<std::int64_t>(run.oldStatus);
        });
    return true;
}

// The checks of a changed row, the special paths and the writing of the row (stages 3 to
// 10a). Answers Next to go on to the steps after writing.
Step checkAndWrite(SaveRun& run) {
    const int m = run.mode();
    // The checks run in this order; those whose flag is false are skipped, and the first result
    // other than Next ends the command.
    const std::pair<bool, std::function<Step()>> checks[] = {
        {true, [&] { return CheckLayoutFields(run); }},
        {m == 22, [&] { return CheckStockAvailability(run); }},
        {m == 30, [&] { return CheckUnitFactor(run); }},
        {m == 11,
         [&] {
             // Mode 11 only offers the copy and never stops.
             OfferEaterCountCopy(run);
             return Step::Next;
         }},
        {m == 58, [&] { return CheckPrintChoices(run); }},
        {m == 8, [&] { return ApplyNormGroupRules(run); }},
        {true, [&] { return ApplyDuplicateRules(run); }},
        {m == 57, [&] { return CheckSeasonalPeriod(run); }},
    };
    for (const auto& [applies, check] : checks)
        if (applies)
            if (const Step step = stepOrNext(check); step != Step::Next)
                return step;
    // These store no row of their own.
    if (m == 40 || m == 39 || m == 58 || m == 45 || m == 46)
        return Step::Next;
    // OpenRow may stop the command before any field is written.
    if (const Step step = OpenRow(run); step != Step::Next)
        return step;
    WriteFields(run);
    return Step::Next;
}

// A vb runtime error contributes its own number and description; any other error shows number 0
// and its what() text.
QString saveErrorText(const std::exception& error) {
    QString text = QStringLiteral("Возникла ошибка при сохранении данных. Проверьте, изменились ли "
                                  "данные в справочнике. Ошибка: ");
    if (const auto* vbError = dynamic_cast<const vb::RuntimeError*>(&error))
        return text + QString::number(vbError->number()) + QLatin1Char(' ') +
               vbError->description();
    return text + QStringLiteral("0 ") + QString::fromLocal8Bit(error.what());
}

// Stages 11 to 15: the row's own values, a new type's copies, the key and the store, and the
// rows that follow the stored row. A failed store is reported and refuses the save.
bool storeRow(SaveRun& run, HandBack& handBack) {
    const int m = run.mode();
    try {
        // Modes 59 and 55 write their exact or interval values only into an open row.
        if ((m == 59 || m == 55) && run.row.isOpen())
            WriteExactOrInterval(run);
        // A mode 3 copy that does not answer Next ends the store before anything is stored, and
        // the caller reports Refused.
        if (m == 3 && CopyForNewEaterType(run) != Step::Next)
            return false;
        FollowUpsBeforeStore(run, handBack);
        // Only a modified, open row is stored; the follow-ups before it run either way.
        if (run.state.Modified && run.row.isOpen())
            run.row.store();
    } catch (const db::Error& e) {
        // Only db::Error is caught here; it marks the save as failed and shows the error text.
        run.state.SaveFailed = true;
        prompt::warning(saveErrorText(e));
        return false;
    }
    // A failure in the follow-ups after the store does not undo the stored row.
    skipFailing([&] { FollowUpsAfterStore(run); });
    return true;
}

void handBackToCaller(SaveRun& run, const HandBack& handBack) {
    core::Globals& g = core::globals();
    const int m = run.mode();
    const EditorFields& f = run.fields;
    // ChangedFlag -1 and the record id are always handed back; the preset ids only when the
    // follow-ups set them.
    g.ChangedFlag = -1;
    g.RecordId = run.recordId;
    if (handBack.PresetItemId)
        g.PresetItemId = *handBack.PresetItemId;
    if (handBack.SecondPresetId)
        g.SecondPresetId = *handBack.SecondPresetId;
    // These modes replace the preset item with field 0's chosen id, or 0 when nothing is chosen,
    // and mode 6 also hands back field 1's chosen id as ParentId.
    if (m == 8 || m == 6 || m == 12 || m == 5 || m == 31)
        g.PresetItemId = f.chosenId(0).value_or(0);
    if (m == 6)
        g.ParentId = f.chosenId(1).value_or(0);
}

} // namespace

OkResult RunOkCommand(SaveRun& run, const planmenu::PlanCopyHooks& planHooks) {
    // Opened first, so every write up to the commit belongs to this one transaction.
    db::Transaction transaction(run.db);
    Step stop = Step::Next;
    if (!preliminaries(run, stop))
        return resultOf(stop);
    RecordEditorState& s = run.state;
    HandBack handBack;
    // Mode 51 saves its category outputs and stores no row of its own.
    if (s.EditorMode == 51) {
        if ((stop = stepOrNext([&] { return SaveCategoryOutputs(run); })) != Step::Next)
            return resultOf(stop);
    } else {
        bool written = true;
        if (s.EditorMode == 39 && s.Modified) {
            if ((stop = CheckPrintChoices(run)) != Step::Next)
                return resultOf(stop);
        } else if (s.Modified) {
            if ((stop = checkAndWrite(run)) != Step::Next)
                return resultOf(stop);
            // Modes 45 and 46 write through the requirement saves, and written is cleared so that
            // no row store follows.
            if (s.EditorMode == 45 || s.EditorMode == 46) {
                skipFailing([&] {
                    if (s.EditorMode == 45)
                        SaveRequirementOutput(run);
                    else
                        SaveRequirementQuantities(run);
                });
                written = false;
            }
        }
        // Mode 40 returns before the steps after saving and before the commit; the window runs the
        // search itself.
        if (s.EditorMode == 40) {
            RememberSearchText(run.fields);
            return OkResult::Search;
        }
        // An unmodified row still reaches storeRow, where the follow-ups run though the store
        // itself is skipped.
        if (written && s.EditorMode != 45 && s.EditorMode != 46) {
            if (!storeRow(run, handBack))
                return OkResult::Refused;
            if (s.EditorMode == 5)
                skipFailing([&] { OutputsForEveryType(run); });
            if (s.EditorMode == 4)
                skipFailing([&] { FollowRecipeVariants(run); });
        }
    }
    skipFailing([&] { AfterSaving(run, planHooks); });
    // The commit comes only after AfterSaving, so its writes share the whole.
    transaction.commit();

    s.Modified = false;
    core::Globals& g = core::globals();
    // The new-card selections are reset before the afterCommit work runs.
    g.SelectNewCardCategory = 0;
    g.SelectNewCardRow = 0;
    for (const auto& work : run.afterCommit)
        skipFailing(work);
    // Only a new card added in window mode 32 is offered its outputs, which run in a transaction
    // of their own.
    if (run.windowMode() == 32 && run.newCardAdded)
        skipFailing([&] { NewCardOutputs(run); });
    // Windows opened meanwhile must not hide the saved row from the caller.
    handBackToCaller(run, handBack);
    return OkResult::Saved;
}

void NewCardOutputs(SaveRun& run) {
    prompt::information(QStringLiteral("Вы добавили технологическую карту. Необходимо добавить "
                                       "выходы для каждого типа довольствующихся."));
    const auto answer = prompt::input(QStringLiteral("Введите выход блюда"),
                                      QStringLiteral("Выход блюда"), QStringLiteral("0"));
    // Cancel, an empty answer or a non-number all give an output of 0.
    const double output = answer ? vb::CDbl(answer->trimmed()).value_or(0) : 0;
    {
        db::Transaction transaction(run.db);
        // One output row is inserted per type_eating row, with output1 set to the answer and
        // output2 and output3 set to 0; three types give three rows.
        run.db.execute(QStringLiteral("INSERT INTO output (id_card_recipe,id_type_eating,output1,"
                                      "output2,output3) SELECT ?,id,?,0,0 FROM type_eating "
                                      "ORDER BY id"),
                       {IdValue(run.recordId), db::Value(output)});
        transaction.commit();
    }
    core::Globals& g = core::globals();
    // These values stay set while books 5 and 4 open and are reset once both have been shown.
    g.SelectNewCardCategory = -1;
    g.NewCardId = run.recordId;
    if (run.hooks.openBook)
        run.hooks.openBook(5);
    prompt::information(QStringLiteral("Для корректной работы программы необходимо добавить "
                                       "ингредиенты в справочник \"Рецептуры\"."));
    if (run.hooks.openBook)
        run.hooks.openBook(4);
    g.SelectNewCardCategory = 0;
    g.SelectNewCardRow = -1;
}

void RememberSearchText(EditorFields& fields) {
    const QString text = fields.text(0);
    // The comparison is exact and case-sensitive; a new text is appended at the end of the list.
    for (int p = 0; p < fields.listCount(0); ++p)
        if (fields.itemText(0, p) == text)
            return;
    fields.insertItem(0, fields.listCount(0), text, 0);
}

} // namespace editors
