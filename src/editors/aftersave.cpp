/*
 * Runs the steps that follow a save of an editor record, chosen by the run's mode. Writes that
 * belong to the save go straight through run.db. Steps that prompt the user, show status text or
 * create plan days are pushed onto run.afterCommit as closures. Those closures capture ids,
 * counts, texts and hooks by value rather than reading run later. For a menu type, the plan-menu
 * conversion comes before the days step, so its message is queued first.
 */
#include "aftersave.h"

#include "core/globals.h"
#include "core/statustext.h"
#include "planmenu/plandays.h"
#include "vb/vb.h"

namespace editors {

namespace {

// Turns the editor's check boxes into the settings row. A box counts as checked only when its
// value is exactly 1. allPrint is 1 when box 1 is checked, else 2 when box 2 is, else 3. With
// boxes 1 and 2 both checked it is 1, because box 1 is tested first. Mode 39 also writes vloj,
// genVloj and out; mode 58 writes allPrint alone.
void printOptions(SaveRun& run) {
    const EditorFields& f = run.fields;
    const auto checked = [&f](int field) { return f.checkValue(field) == 1; };
    db::Fields options{{QStringLiteral("allPrint"), checked(1) ? 1 : checked(2) ? 2 : 3}};
    if (run.mode() == 39) {
        options.emplace_back(QStringLiteral("vloj"), db::Value::fromBool(checked(8)));
        options.emplace_back(QStringLiteral("genVloj"), db::Value::fromBool(checked(9)));
        options.emplace_back(QStringLiteral("out"), checked(5) ? 1 : 2);
    }
    // The options go to the single inf row whose idlu is 1; no row is added when it is missing.
    run.db.update(QStringLiteral("inf"), QStringLiteral("idlu"), db::Value(1), options);
}

// The dishes of a plan-menu follow its new grouping: all into the first meal, or each into
// its card's dish category.
void convertPlanMenu(SaveRun& run) {
    const db::Value menuType = IdValue(run.recordId);
    // Every query here binds the same menu-type id to this condition, so they touch only the
    // plan_menu rows of days belonging to this menu type.
    const QString ofMenu = QStringLiteral("id_day IN (SELECT id FROM days WHERE id_type_menu=?)");
    // A menu type with no plan-menu rows has nothing to convert, so neither message is shown.
    if (!run.db.queryFirst(QStringLiteral("SELECT id FROM plan_menu WHERE ") + ofMenu +
                               QStringLiteral(" LIMIT 1"),
                           {menuType}))
        return;
    prompt::information(QStringLiteral("Вы изменили статус типа меню. Для корректной работы "
                                       "программа автоматически выполнит преобразование "
                                       "плана-меню."));
    // From status 1, every dish goes into the eating with the lowest id, or 0 when there is none,
    // and its meal type is cleared.
    if (run.oldStatus == 1) {
        prompt::warning(QStringLiteral("При данном преобразовании Вам необходимо отредактировать "
                                       "информацию в справочнике \"План-меню\", так как все блюда "
                                       "будут внесены в один прием пищи."));
        run.db.execute(
            QStringLiteral("UPDATE plan_menu SET id_eating=ifnull((SELECT id FROM eating "
                           "ORDER BY id LIMIT 1),0),id_type_meal=0 WHERE ") +
                ofMenu,
            {menuType});
    } else if (run.oldStatus == 2) {
        // From status 2, the eating is cleared and each dish takes the meal type of its card. When
        // the card row is gone, the dish keeps its current meal type. Any other old status changes
        // nothing but still shows the notice and queues the success text.
        run.db.execute(QStringLiteral("UPDATE plan_menu SET id_eating=0,id_type_meal=ifnull("
                                      "(SELECT c.id_type_meal FROM card_recipes AS c WHERE "
                                      "c.id=plan_menu.id_card_recipes),id_type_meal) WHERE ") +
                           ofMenu,
                       {menuType});
    }
    // The success text waits until the save is committed.
    run.afterCommit.push_back([] {
        core::ShowStatusText(QStringLiteral("Преобразование плана-меню успешно выполненно."));
    });
}

// The number of days typed for a new or copied menu type; 0 asks for it.
int dayCount(const SaveRun& run) {
    // The count comes from the field captioned "Количество дней". A missing field, "0", "-3" or
    // "40000" all give 0; "7" gives 7. The bounds keep the value inside the range vb::CInt is
    // asked to convert.
    const auto field = run.state.FieldWithCaption(QStringLiteral("Количество дней"));
    const double days = field ? vb::Val(run.fields.text(*field)) : 0;
    return days > 0 && days < 32768 ? vb::CInt(days) : 0;
}

// A copied menu type takes its source's days and dishes when both are grouped alike, else
// empty days; a new one is filled from another plan-menu on request, else gets empty days;
// an edited one gets days when it has none.
void planDays(SaveRun& run, const planmenu::PlanCopyHooks& hooks) {
    // Without a saved id there is nothing to attach days to, so nothing is queued.
    const std::int64_t target = run.recordId;
    if (target <= 0)
        return;
    const int days = dayCount(run);
    const auto statusOf = [&run](std::int64_t id) {
        return run.db
            .scalar(QStringLiteral("SELECT status FROM type_menu WHERE id=?"), {IdValue(id)})
            .toInt64();
    };
    // A copy takes its source from CopySourceMenuTypeId when that is set; otherwise it uses the
    // request's RecordId, the row the copy was made from.
    if (run.request.CopyFlag == -1) {
        const std::int64_t source = run.request.CopySourceMenuTypeId != 0
                                        ? run.request.CopySourceMenuTypeId
                                        : run.request.RecordId;
        const std::int64_t sourceStatus = statusOf(source);
        // The copy question is offered only when source and copy share a status. Otherwise the
        // copy gets empty days of the typed count.
        const bool alike = sourceStatus == statusOf(target);
        const QString name =
            run.db
                .scalar(QStringLiteral("SELECT tname FROM type_menu WHERE id=?"), {IdValue(source)})
                .toString();
        // The question names dish categories for a source of status 1, and meals for any other
        // status.
        const QString question =
            QStringLiteral("Скопировать содержимое ") + name + QStringLiteral(" (блюда, ") +
            (sourceStatus == 1 ? QStringLiteral("категории блюд") : QStringLiteral("приемы пищи")) +
            QStringLiteral(",дни) в новое план-меню?");
        run.afterCommit.push_back([source, target, days, alike, question, hooks] {
            // The question is asked only when the statuses match, and the copy is tried only on a
            // yes. A mismatch, a no, or a copy that returns false all fall through to empty days.
            if (alike && prompt::ask(question) && planmenu::CopyPlanMenuDays(source, target, hooks))
                return;
            planmenu::CreatePlanDays(target, days);
        });
        return;
    }
    core::Globals& g = core::globals();
    // Newness is judged from the request's RecordId, while target is the id the save produced.
    const bool newMenuType = run.request.RecordId <= 0;
    // A new type that was not modified gets nothing queued, since the last branch below requires
    // an existing type.
    if (newMenuType && run.state.Modified) {
        const QString name =
            run.db
                .scalar(QStringLiteral("SELECT tname FROM type_menu WHERE id=?"), {IdValue(target)})
                .toString();
        // The fill question needs at least one other menu type to copy from.
        const bool others = run.db
                                .queryFirst(QStringLiteral("SELECT id FROM type_menu WHERE id<>? "
                                                           "LIMIT 1"),
                                            {IdValue(target)})
                                .has_value();
        g.NewMenuTypeAdded = 0;
        run.afterCommit.push_back([target, days, others, name, hooks] {
            if (others &&
                prompt::ask(QStringLiteral("Заполнить новый план-меню \"") + name +
                            QStringLiteral("\" содержимым другого плана-меню?")) &&
                planmenu::CopyPlanMenuFrom(target, hooks))
                return;
            planmenu::CreatePlanDays(target, days);
        });
        return;
    }
    // An edited menu type queues CreatePlanDays with the typed count on every save.
    if (!newMenuType)
        run.afterCommit.push_back([target, days] { planmenu::CreatePlanDays(target, days); });
}

// Makes the currency with IDVAL 1 the main one (status -1) only when no currency has that status
// yet. If there is no such row, the update changes nothing.
void mainCurrency(SaveRun& run) {
    if (run.db.queryFirst(QStringLiteral("SELECT IDVAL FROM valuta WHERE status=-1 LIMIT 1")))
        return;
    run.db.execute(QStringLiteral("UPDATE valuta SET status=-1 WHERE IDVAL=1"));
}

} // namespace

// Modes not listed here do nothing. In modes 45 and 46, RequirementModified gets -1 for a modified
// record and 0 otherwise. Mode 35 converts the plan-menu only when the status changed, but always
// handles the planned days.
void AfterSaving(SaveRun& run, const planmenu::PlanCopyHooks& planHooks) {
    switch (run.mode()) {
    case 45:
    case 46:
        core::globals().RequirementModified = run.state.Modified ? -1 : 0;
        break;
    case 39:
    case 58:
        printOptions(run);
        break;
    case 35:
        if (run.statusChanged)
            convertPlanMenu(run);
        planDays(run, planHooks);
        break;
    case 42:
        mainCurrency(run);
        break;
    default:
        break;
    }
}

} // namespace editors
