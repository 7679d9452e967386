/*
 * Runs the plan-menu analyses through one path: each public function hands run an Analysis with
 * its log lines, window mode and optional extra check. run asks for the plan-menu unless the
 * analysis was started from a window, then logs the start. It then checks that the plan-menu has
 * rows and that the analysis's own precondition holds. Only then does it open the analyses window
 * in that mode and log the end. The chosen plan-menu and the mode travel through the shared
 * globals and the list-dialog state.
 */
#include "analyses.h"

#include "core/actionlog.h"
#include "core/dbhelpers.h"
#include "core/dispatcher.h"
#include "core/filllist.h"
#include "core/frminput.h"
#include "core/globals.h"
#include "core/listdialogstate.h"
#include "prompt/prompt.h"
#include "settings/appsettings.h"
#include "vb/vb.h"

#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>

#include <functional>

namespace planmenu {

namespace {

// User-settings key under which the id of the last chosen plan-menu is kept.
const QString LastChoiceKey = QStringLiteral("an");

// Lets the user choose the plan-menu to analyse; false when the command is to stop.
bool choosePlanMenu(bool byMealsOnly) {
    core::Globals& g = core::globals();
    core::ListDialogState& st = core::listState();
    g.WindowMode = 1;
    core::FrmInput dialog(1);
    // The nutrient analysis sets PlanMenuStatus 2 and fills the list another way.
    if (byMealsOnly) {
        st.PlanMenuStatus = 2;
        core::FillList(dialog.Cm1, 27);
    } else {
        core::FillList(dialog.Cm1, 19);
    }
    if (dialog.Cm1->count() == 0) {
        prompt::warning(QStringLiteral("Не заполнен справочник \"Типы меню\". Анализ меню "
                                       "невозможен."));
        return false;
    }
    // The stored id preselects the last choice; with none stored, the first entry is selected.
    const QString last = settings::GetSetting(settings::SectionUser, LastChoiceKey, QString());
    if (last.isEmpty())
        dialog.Cm1->setCurrentIndex(0);
    else
        core::SelectItemData(dialog.Cm1, static_cast<std::int64_t>(vb::Val(last)));
    // The input dialog is reused: only its second frame shows, and its print button reads OK.
    dialog.setWindowTitle(QStringLiteral("Анализ плана-меню"));
    dialog.Frame2->setTitle(QStringLiteral("Выберите план-меню"));
    dialog.Frame2->show();
    dialog.Frame1->hide();
    dialog.bPrint->setText(QStringLiteral("OK"));
    // Both are reset before exec so values left from an earlier dialog cannot pass for a choice
    // made now; a ChangedFlag still 0 afterwards stops the command.
    st.ChosenId = -1;
    g.ChangedFlag = 0;
    dialog.exec();
    if (g.ChangedFlag == 0)
        return false;
    // Confirmed without a plan-menu: nothing to analyse.
    if (st.ChosenId <= 0)
        return false;
    g.PlanMenuTypeId = st.ChosenId;
    settings::SaveSetting(settings::SectionUser, LastChoiceKey, QString::number(st.ChosenId));
    return true;
}

bool hasRow(const QString& sql, const db::Params& params) {
    db::Database* database = core::CurrentDatabase();
    // With no database, or when the query fails, the check counts as passed and the analysis goes
    // on.
    if (!database)
        return true;
    try {
        return database->queryFirst(sql, params).has_value();
    } catch (const db::Error&) {
        return true; // a check that cannot be made counts as passed
    }
}

// startLine is logged once the plan-menu is known and endLine after the window opens. ownCheck,
// when set, runs after the fill check and can stop the run with its own warning.
struct Analysis {
    QString startLine;
    core::WindowMode mode;
    QString endLine;
    bool byMealsOnly = false;
    std::function<bool()> ownCheck;
};

void run(const Analysis& analysis) {
    core::Globals& g = core::globals();
    // A nonzero AnalysisFromWindow means PlanMenuTypeId is already set. It is reset below so the
    // next call asks again.
    if (g.AnalysisFromWindow == 0 && !choosePlanMenu(analysis.byMealsOnly))
        return;
    core::WriteLog(analysis.startLine);
    g.AnalysisFromWindow = 0;
    g.WindowMode = static_cast<int>(analysis.mode);
    // The plan-menu counts as filled when any plan-menu row sits on a day of the chosen menu type.
    // A failed check returns after the start line was logged, so no end line is written.
    if (!hasRow(QStringLiteral("SELECT p.id FROM plan_menu AS p, days AS d WHERE p.id_day=d.id "
                               "AND d.id_type_menu=?"),
                {db::Value(g.PlanMenuTypeId)})) {
        prompt::warning(QStringLiteral("Невозможно выполнить анализ, так как выбранное Вами "
                                       "план-меню не заполнено."));
        return;
    }
    if (analysis.ownCheck && !analysis.ownCheck())
        return;
    core::OpenWindowByMode(core::OpenRequest(analysis.mode));
    core::WriteLog(analysis.endLine);
}

} // namespace

void AnalyzeNormsFulfilment() {
    run({QStringLiteral("Формирование анализа ПМ"), core::WindowMode::NormsAnalysis,
         QStringLiteral("Окончание анализа ПМ"), false, [] {
             // Passes when some type of eaters of the menu type, with status other than 0, has a
             // norm for a product id other than 0.
             if (hasRow(QStringLiteral("SELECT n.id FROM type_eating AS t, norms AS n WHERE NOT "
                                       "t.status=0 AND t.id=n.id_type_eating AND "
                                       "t.id_type_menu=? AND n.id_product<>0"),
                        {db::Value(core::globals().PlanMenuTypeId)}))
                 return true;
             prompt::warning(QStringLiteral("Невозможно выполнить анализ плана-меню, так как на "
                                            "выбранный Вами тип меню не введены нормы питания."));
             return false;
         }});
}

void AnalyzeDishRepeats() {
    run({QStringLiteral("Формирование анализа ПМ на повтор блюд"),
         core::WindowMode::DishRepeatsAnalysis,
         QStringLiteral("Окончание анализа ПМ на повтор блюд"),
         false,
         {}});
}

void AnalyzeNutrientDistribution() {
    run({QStringLiteral("Формирование анализа ПМ распределения пищевых веществ и энергии"),
         core::WindowMode::DistributionAnalysis,
         QStringLiteral("Окончание анализа ПМ на колорийности"), true, [] {
             // Passes when any meal has a distribution row; the menu type is not consulted.
             if (hasRow(QStringLiteral("SELECT e.id FROM eating AS e, rasps_call AS r WHERE "
                                       "e.id=r.id_eating"),
                        {}))
                 return true;
             prompt::warning(QStringLiteral(
                 "Невозможно выполнить анализ распределения пищевых веществ и энергии "
                 "плана-меню, так как справочник \"Распределение пищевых веществ и энергии\" не "
                 "заполнен."));
             return false;
         }});
}

void AnalyzeProductsInDishes() {
    run({QStringLiteral("Формирование анализа ПМ продукты в блюдах"),
         core::WindowMode::ProductsInDishesAnalysis,
         QStringLiteral("Окончание анализа ПМ"),
         false,
         {}});
}

} // namespace planmenu
