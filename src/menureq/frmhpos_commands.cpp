// The menu-requirement editor's commands: toolbar, prints, saving, the issue, closing,
// product replacement and the editing of a line in the record editor.
#include "frmhpos.h"
#include "frmhpos_grid.h"
#include "requirementids.h"

#include "requirementbalances.h"
#include "requirementdraft.h"
#include "requirementissue.h"
#include "requirementposting.h"

#include "core/actionlog.h"
#include "core/dbhelpers.h"
#include "core/dispatcher.h"
#include "core/filllist.h"
#include "core/globals.h"
#include "core/listview.h"
#include "core/printregistry.h"
#include "core/settingsrow.h"
#include "core/unexpectederror.h"
#include "core/windowregistry.h"
#include "prompt/prompt.h"
#include "settings/appsettings.h"
#include "vb/vb.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTimer>

namespace menureq {

namespace {

// Answers the id of the first row that the given one-parameter query finds for the name. Every
// query passed here orders by id with LIMIT 1, so among rows sharing a name the lowest id wins.
std::int64_t IdByName(const QString& sql, const QString& name) {
    return Db().scalar(sql, {name}).toInt64();
}

// Shared by the toolbar's save and Command1_Click, so both ask the same thing in the stock-keeping
// and approval cases.
const QString IssueQuestion = QStringLiteral("Выполнить расход?");
const QString ApproveQuestion = QStringLiteral("Утвердить меню-требование?");

// Only an explicit Yes counts; any other answer reads as false.
bool Yes(const QString& text) {
    return prompt::question(text, prompt::Buttons::YesNo) == prompt::Answer::Yes;
}

} // namespace

// Builds the posting from the window's state: the day menu, the working copy, the saved record
// (PostedId, 0 while never saved), the cost parsed from the total box and the global store. Only
// on success is the id PostRequirement leaves in the request taken as PostedId, so later posts,
// prints and the issue address that same record. On an exception the error is reported, PostedId
// and the unsaved flag stay as they were, and false is answered.
bool frmHPos::post(bool approve, bool updateDayMenu) {
    PostingRequest r;
    r.dayMenuId = DayMenuId;
    r.draftId = DraftId;
    r.requirementId = PostedId;
    r.cost = CostFromText(SummText->text());
    r.approve = approve;
    r.updateDayMenu = updateDayMenu;
    r.storeId = core::globals().RequirementStoreId;
    try {
        PostRequirement(Db(), r);
    } catch (const std::exception& error) {
        core::ReportUnexpectedError(QStringLiteral("PostRequirement"), error);
        return false;
    }
    PostedId = r.requirementId;
    core::globals().DraftUnsavedFlag = 0;
    return true;
}

// RequirementExpenseDone is cleared before anything else, so it is -1 only after an issue that
// went ahead, and 0 after a decline or an error.
bool frmHPos::ВыполнитьРасход(bool silent, bool fromSharedIds, bool keepStatuses) {
    core::Globals& g = core::globals();
    g.RequirementExpenseDone = 0;
    IssueRequest r;
    r.dayMenuId = DayMenuId;
    r.draftId = DraftId;
    r.requirementId = PostedId;
    r.storeId = g.RequirementStoreId;
    r.cost = CostFromText(SummText->text());
    r.silent = silent;
    r.fromSharedIds = fromSharedIds;
    r.keepStatuses = keepStatuses;
    IssueResult result;
    try {
        result = PerformIssue(Db(), r);
    } catch (const std::exception& error) {
        core::ReportUnexpectedError(QStringLiteral("ВыполнитьРасход"), error);
        return false;
    }
    // A declined issue changes nothing in the window: PostedId, the unsaved flag and the expense
    // flag all stay as they were.
    if (!result.done)
        return false;
    g.RequirementExpenseDone = -1;
    PostedId = r.requirementId;
    g.DraftUnsavedFlag = 0;
    // Unless silent, the expense document just made opens modeless, with the result's document id
    // as both its record and its document.
    if (!silent) {
        core::OpenRequest document(core::WindowMode::Expenses);
        document.RecordId = result.expenseDocument;
        document.DocumentId = result.expenseDocument;
        if (QWidget* editor = core::CreateWindowFor(QStringLiteral("frmPFSch"), document))
            core::ShowModeless(editor);
    }
    return true;
}

// The confirmation and the quiet close are set before the issue because closeLater's unload runs
// Form_Unload, which would otherwise ask again. Both are taken back when the issue does not go
// ahead.
bool frmHPos::confirmedIssue() {
    core::Globals& g = core::globals();
    g.PostingConfirmedFlag = -1;
    m_quietClose = true;
    if (ВыполнитьРасход(false, false, false)) {
        closeLater();
        openJournal();
        return true;
    }
    g.PostingConfirmedFlag = 0;
    m_quietClose = false;
    return false;
}

void frmHPos::openJournal() {
    // The journal takes the front once this window has gone, so that its going hands the
    // front to no other window and the journal shows its menus as any activation does.
    QTimer::singleShot(0, QCoreApplication::instance(), [] {
        // The timer's context is the application rather than this window, so the call still runs
        // after this window has been destroyed.
        core::RunGuarded(QStringLiteral("openJournal"), [] {
            core::OpenWindowByMode(core::OpenRequest(core::WindowMode::RequirementJournal));
            core::globals().WindowMode = 22;
        });
    });
}

// An empty CmPar answers -1; std::max turns it into 0 before it is stored.
void frmHPos::saveQuantityKind() {
    settings::SaveSetting(settings::SectionUser, QStringLiteral("ParamMT_BN"),
                          QString::number(std::max(0, CmPar->currentIndex())));
}

void frmHPos::closeLater() {
    // The window closes once the command has returned, as closed by its own save: nothing
    // is asked then.
    QTimer::singleShot(0, this, [this] {
        // ClosingBySave is set inside the deferred call because Command1_Click puts it back to 0
        // before returning. At -1 it makes Form_Unload skip the not-approved question. Since the
        // context is this, the call is dropped when the window has already gone.
        ClosingBySave = -1;
        core::UnloadWindow(this);
    });
}

// Dispatches on the action's objectName: keyOtm rebuilds the copy, Den prints, keySav saves. Any
// other key is only logged.
void frmHPos::Toolbar1_ButtonClick(QAction* button) {
    if (!button)
        return;
    core::WriteLog(QStringLiteral("Кнопка тулбара ") + button->text() + QStringLiteral(" (") +
                   windowTitle() + QStringLiteral(")"));
    const QString key = button->objectName();
    core::Globals& g = core::globals();
    if (key == QLatin1String("keyOtm")) {
        if (!Yes(QStringLiteral("Создать заново меню-требование по меню на день?")))
            return;
        // The old copy is cleared before a new one is built from the day menu, and DraftId then
        // points at the new copy. Cm2_Click redraws it, and the rebuilt copy counts as unsaved.
        ClearRequirementDraft(Db(), DraftId);
        DraftId = BuildRequirementFromDayMenu(Db(), DayMenuId);
        Cm2_Click();
        if (!windowTitle().contains(QLatin1Char('*')))
            markChanged();
        return;
    }
    if (key == QLatin1String("Den")) {
        bPrint(0, false, false);
        return;
    }
    if (key != QLatin1String("keySav"))
        return;
    saveQuantityKind();
    // The mark is read before anything is saved so that a failed post can restore it.
    const bool wasMarked = captionMarked();
    // With stock-keeping the question is asked first, and the copy is posted unapproved with the
    // day menu updated. The issue follows only after a Yes and a successful post. After a failed
    // post nothing was unmarked, so the caption keeps its mark.
    if (stockKeeping()) {
        const bool issue = Yes(IssueQuestion);
        if (!post(false, true))
            return;
        unmark();
        if (issue)
            confirmedIssue();
        return;
    }
    const bool approve = Yes(ApproveQuestion);
    if (!post(approve, true)) {
        if (wasMarked)
            markChanged();
        return;
    }
    unmark();
    // An approved save lets the window close later without questions. Unlike Command1_Click, the
    // window stays open here.
    if (approve) {
        g.PostingConfirmedFlag = -1;
        m_quietClose = true;
    }
}

void frmHPos::Toolbar1_ButtonMenuClick(QAction* entry) {
    if (!entry)
        return;
    core::WriteLog(QStringLiteral("Кнопка тулбара ") + entry->text() + QStringLiteral(" (") +
                   windowTitle() + QStringLiteral(")"));
    const QString key = entry->objectName();
    // RequirementId is PostedId, so a copy that was never saved is printed with 0. The *Brut keys
    // are the same prints with Brutto set.
    QVariantMap args{{QStringLiteral("DayMenuId"), QVariant::fromValue<qlonglong>(DayMenuId)},
                     {QStringLiteral("DraftId"), QVariant::fromValue<qlonglong>(DraftId)},
                     {QStringLiteral("RequirementId"), QVariant::fromValue<qlonglong>(PostedId)},
                     {QStringLiteral("Quiet"), 0},
                     {QStringLiteral("MenuTypeGrouping"), core::globals().MenuTypeKind}};
    if (key == QLatin1String("keyTreb")) {
        runPrint(core::prints::RequirementIssue, args);
    } else if (key == QLatin1String("keyDen") || key == QLatin1String("keyDenBrut")) {
        bPrint(0, false, key == QLatin1String("keyDenBrut"));
    } else if (key == QLatin1String("keyPrintPovar") || key == QLatin1String("keyPrintPovarBrut")) {
        bPrint(1, false, key == QLatin1String("keyPrintPovarBrut"));
    } else if (key == QLatin1String("keyMTopit") || key == QLatin1String("keyMTopitBrut")) {
        args.insert(QStringLiteral("Brutto"), key == QLatin1String("keyMTopitBrut"));
        runPrint(core::prints::DayMenuForm3Opit, args);
    } else if (key == QLatin1String("keyRodM") || key == QLatin1String("keyRodM1")) {
        // keyRodM prints with calculation and always with dish costs. keyRodM1 sets
        // ParentsMenuNoCalc to -1, and only then does the short-circuit reach the question about
        // costs.
        const bool withCalculation = key == QLatin1String("keyRodM");
        args.insert(QStringLiteral("ParentsMenuNoCalc"), withCalculation ? 0 : -1);
        args.insert(QStringLiteral("WithDishCosts"),
                    withCalculation || Yes(QStringLiteral("Печатать меню со стоимостью блюд?")));
        runPrint(core::prints::ParentsMenu, args);
    }
}

// A print that core::RunPrint cannot run is reported to the user and answers false.
bool frmHPos::runPrint(const QString& name, const QVariantMap& args) {
    if (core::RunPrint(name, args))
        return true;
    prompt::information(QStringLiteral("Эта печатная форма пока недоступна."));
    return false;
}

void frmHPos::bPrint_Click() {
    bPrint(0, false, false);
}

void frmHPos::bPrint(int kind, bool quiet, bool brutto) {
    const QVariantMap args{
        {QStringLiteral("DayMenuId"), QVariant::fromValue<qlonglong>(DayMenuId)},
        {QStringLiteral("DraftId"), QVariant::fromValue<qlonglong>(DraftId)},
        {QStringLiteral("RequirementId"), QVariant::fromValue<qlonglong>(PostedId)},
        {QStringLiteral("Quiet"), quiet ? -1 : 0},
        {QStringLiteral("Brutto"), brutto},
        {QStringLiteral("MenuTypeGrouping"), core::globals().MenuTypeKind}};
    // Kind 1 is the cook's print. Any other kind prints the requirement in the form chosen by
    // schab in INF's first row.
    if (kind == 1) {
        runPrint(core::prints::RequirementCook, args);
        return;
    }
    const db::Value form = Db().scalar(QStringLiteral("SELECT schab AS schab FROM INF LIMIT 1"));
    // The text is converted through vb::Val. For example, "2" gives 2 and prints RequirementOkud,
    // and 1 and 0 choose the other two forms. Any other value prints nothing.
    switch (static_cast<int>(vb::Val(form.toString()))) {
    case 1:
        runPrint(core::prints::RequirementForm299, args);
        break;
    case 2:
        runPrint(core::prints::RequirementOkud, args);
        break;
    case 0:
        runPrint(core::prints::RequirementProducts, args);
        break;
    default:
        break;
    }
}

// Save and close. ClosingBySave is -1 only while the command runs and is reset on every path. The
// actual close comes afterwards through closeLater. The caption is unmarked before the questions,
// and the mark is restored whenever nothing ended up saved.
void frmHPos::Command1_Click() {
    core::Globals& g = core::globals();
    g.DraftUnsavedFlag = 0;
    ClosingBySave = -1;
    const bool wasMarked = captionMarked();
    unmark();
    if (stockKeeping()) {
        // Yes issues the products, and a successful issue closes the window. No posts the copy
        // unapproved and closes it.
        if (Yes(IssueQuestion)) {
            // Nothing was saved when the issue did not go ahead: the changes stay marked,
            // and closing asks again.
            if (!confirmedIssue() && wasMarked)
                markChanged();
        } else if (post(false, true)) {
            closeLater();
        } else if (wasMarked) {
            markChanged();
        }
        ClosingBySave = 0;
        return;
    }
    const bool approve = Yes(ApproveQuestion);
    // The quiet close is set before posting and taken back if the post fails.
    if (approve) {
        g.PostingConfirmedFlag = -1;
        m_quietClose = true;
    }
    if (post(approve, true)) {
        saveQuantityKind();
        closeLater();
    } else {
        m_quietClose = false;
        if (wasMarked)
            markChanged();
    }
    ClosingBySave = 0;
}

// m_unloaded makes a second close answer true at once, without asking again or clearing the copy
// twice. Questions are skipped after a quiet close or when core says the window closes without
// questions.
bool frmHPos::Form_Unload() {
    if (m_unloaded)
        return true;
    bool stays = false;
    if (!m_quietClose && !core::ClosingWithoutQuestions(this)) {
        const bool stock = stockKeeping();
        // A copy that was never saved counts as not approved without a query. A saved record whose
        // status is null reads as -1 and counts as approved.
        const bool approved =
            PostedId != 0 && Db().scalar(QStringLiteral("SELECT ifnull(status,-1) AS status "
                                                        "FROM MENUTR WHERE IDM=?"),
                                         {Id(PostedId)})
                                     .toInt() == -1;
        if (captionMarked()) {
            core::globals().DraftUnsavedFlag = 0;
            unmark();
            const prompt::Answer answer = prompt::question(
                stock ? QStringLiteral("Были внесены изменения в меню-требование. Выполнить расход "
                                       "и сохранить меню-требование? \"Да\" - сохранить "
                                       "меню-требование и выполнить расход, \"Нет\" - сохранить "
                                       "изменения в меню-требовании, \"Отмена\" - не сохранять "
                                       "изменения.")
                      : QStringLiteral("Были внесены изменения в меню-требование. Cохранить и "
                                       "утвердить меню-требование? \"Да\" - сохранить "
                                       "меню-требование и утвердить, \"Нет\" - сохранить изменения "
                                       "в меню-требовании, \"Отмена\" - не сохранять изменения."),
                prompt::Buttons::YesNoCancel);
            // Yes with stock-keeping issues the products and opens the journal. Yes without it
            // posts approved. No posts unapproved, updating the day menu only without
            // stock-keeping. Cancel saves nothing, and the window closes.
            if (answer == prompt::Answer::Yes && stock) {
                if (ВыполнитьРасход(false, false, false))
                    openJournal();
                else
                    // The issue declined: the changes are kept as a draft before the copy goes.
                    stays = !post(false, false);
            } else if (answer == prompt::Answer::Yes) {
                stays = !post(true, true);
            } else if (answer == prompt::Answer::No) {
                stays = !post(false, !stock);
            }
            // Only a failed post keeps the window open, and it then marks the changes again so the
            // next close asks again.
            if (stays)
                markChanged();
        } else if (ClosingBySave != -1 && !approved) {
            if (stock) {
                if (Yes(QStringLiteral("Данное меню-требование не утверждено. Утвердить "
                                       "меню-требование и выполнить расход?")) &&
                    ВыполнитьРасход(false, false, false))
                    openJournal();
            } else if (Yes(QStringLiteral("Данное меню-требование не утверждено. Утвердить "
                                          "меню-требование?"))) {
                stays = !post(true, true);
            }
        }
    }
    if (stays)
        return false;
    // The working copy is removed only once the window is really going.
    m_unloaded = true;
    ClearRequirementDraft(Db(), DraftId);
    return true;
}

// A false answer from Form_Unload ignores the event, so the window stays open with its working
// copy.
void frmHPos::closeEvent(QCloseEvent* event) {
    bool closes = true;
    core::RunGuarded(QStringLiteral("Form_Unload"), [&] { closes = Form_Unload(); });
    if (closes)
        event->accept();
    else
        event->ignore();
}

// Opens the replacement dialog for the line shown in the panel. Ids are looked up from the labels'
// names: the product, and the meal in type_meal when MenuTypeKind is 1, otherwise in eating. The
// dish comes from the grid's current column.
void frmHPos::Command2_Click() {
    if (Label1->text() == QLatin1String("-"))
        return;
    core::Globals& g = core::globals();
    core::OpenRequest dialog(core::WindowMode::RequirementEditor);
    dialog.RequirementProductId =
        IdByName(QStringLiteral("SELECT id AS id FROM products WHERE pname=? ORDER BY id LIMIT 1"),
                 Label2->text());
    dialog.RequirementMealId = IdByName(
        g.MenuTypeKind == 1
            ? QStringLiteral("SELECT id AS id FROM type_meal WHERE tname=? ORDER BY id LIMIT 1")
            : QStringLiteral("SELECT id AS id FROM eating WHERE ename=? ORDER BY id LIMIT 1"),
        Label11->text());
    dialog.RequirementCardId = m_table->dishOf(HF1->currentIndex().column());
    dialog.RequirementEaterTypeId = IdByName(
        QStringLiteral("SELECT id AS id FROM type_eating WHERE shname=? ORDER BY id LIMIT 1"),
        Label12->text());
    // The eater count is rounded from the label's text, so for example "12.6" gives 13.
    dialog.RequirementEaterCount = static_cast<int>(vb::Round(vb::Val(Label13->text()), 0));
    dialog.WorkingRequirementId = DraftId;
    dialog.RequirementDayMenuId = DayMenuId;
    // The stock and need texts, the day menu's date and the approved expense reach the dialog
    // through globals.
    g.ReplacedStockText = Label9->text();
    g.ReplacedNeedText = Label10->text();
    g.ReplacedDayMenuDate =
        Db().scalar(QStringLiteral("SELECT ddate AS ddate FROM day_menu WHERE id=?"),
                    {Id(DayMenuId)})
            .toDate();
    g.RequirementExpenseId = ApprovedExpenseOfDayMenu(Db(), DayMenuId);
    if (QWidget* replacement = core::CreateWindowFor(QStringLiteral("Form1"), dialog)) {
        core::ShowModal(replacement);
        if (replacement)
            replacement->deleteLater();
    } else {
        prompt::information(QStringLiteral("Замена продуктов пока недоступна."));
    }
    // After a changed line, the product named by PendingProductId becomes the selected one, so the
    // redraw below shows it. Cm2_Click runs whether or not anything changed.
    if (g.LineChangedFlag() == -1) {
        markChanged();
        g.CurrentProductName =
            Db().scalar(QStringLiteral("SELECT pname AS pname FROM products WHERE id=?"),
                        {Id(g.PendingProductId)})
                .toString();
        SelectedProductName = g.CurrentProductName;
    }
    Cm2_Click();
}

// Opens an editor for the double-clicked cell, never for the first or last column. Row 2 opens the
// dish editor, and only when Cm1 has chosen a view other than 0. Rows from 3 up to the third-last
// open the line editor, and only for a non-empty cell. For example, in a grid of 10 rows, rows 3
// to 7 qualify. The meal is looked up from row 1 of the column.
void frmHPos::HF1_DblClick() {
    core::Globals& g = core::globals();
    const int row = HF1->currentIndex().row();
    const int col = HF1->currentIndex().column();
    const int last = m_grid->columnCount() - 1;
    const auto cellText = [this](int r, int c) { return m_grid->text(r, c); };
    core::OpenRequest line(core::WindowMode::RequirementDishes);
    line.WorkingRequirementId = DraftId;
    line.RequirementCardId = m_table->dishOf(col);
    line.RequirementMealId =
        IdByName(QStringLiteral("SELECT id AS id FROM eating WHERE ename=? ORDER BY id LIMIT 1"),
                 cellText(1, col));
    const std::int64_t view = core::ChosenItemData(Cm1, -1);
    bool shown = false;
    if (row == 2 && col != 0 && col != last && view != 0) {
        line.RequirementEaterTypeId = view;
        line.RequirementEaterCount = static_cast<int>(vb::Val(Label13->text()));
        shown = true;
    } else if (row > 2 && row < m_grid->rowCount() - 2 && col != 0 && col != last &&
               !cellText(row, col).isEmpty()) {
        line = core::OpenRequest(core::WindowMode::RequirementLines);
        line.WorkingRequirementId = DraftId;
        line.RequirementCardId = m_table->dishOf(col);
        line.RequirementMealId = IdByName(
            QStringLiteral("SELECT id AS id FROM eating WHERE ename=? ORDER BY id LIMIT 1"),
            cellText(1, col));
        // Cm1 at index 1 takes the eater type from the row's own name. A higher index takes the
        // chosen view's id.
        if (Cm1->currentIndex() == 1)
            line.RequirementEaterTypeId =
                IdByName(QStringLiteral(
                             "SELECT id AS id FROM type_eating WHERE shname=? ORDER BY id LIMIT 1"),
                         cellText(row, 0));
        else if (Cm1->currentIndex() > 1)
            line.RequirementEaterTypeId = view;
        // While Label12 shows the all-eaters entry, the row's first cell names the product.
        // Otherwise the selected product is used.
        line.RequirementProductId = IdByName(
            QStringLiteral("SELECT id AS id FROM products WHERE pname=? ORDER BY id LIMIT 1"),
            Label12->text() == AllEatersEntry ? cellText(row, 0) : SelectedProductName);
        shown = true;
    }
    if (shown) {
        if (QWidget* editor = core::CreateWindowFor(QStringLiteral("frmSD1"), line)) {
            core::ShowModal(editor);
            if (editor)
                editor->deleteLater();
        }
    }
    // The caption is marked only if it is not marked already.
    if (g.LineChangedFlag() == -1 && !captionMarked())
        markChanged();
    g.PendingProductId = line.RequirementProductId;
    // The grid is redrawn and refreshed only after an editor was shown.
    if (shown) {
        Cm2_Click();
        ref();
    }
}

} // namespace menureq
