// The dialogs through which the reference-book actions ask for a choice.
#include "choices.h"

#include "core/dbhelpers.h"
#include "core/filllist.h"
#include "core/frminput.h"
#include "core/globals.h"
#include "core/heapdialog.h"
#include "core/listdialogstate.h"
#include "core/reflistqueries.h"
#include "core/twips.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>

namespace refbooks {

namespace {

int Twips(const QWidget* w, int value) {
    return core::TwipsToPixels(value, w);
}

std::optional<std::int64_t> ChooseFromList(const ListChoice& choice) {
    core::HeapDialog<core::FrmInput> dialog(choice.dialogMode, QApplication::activeWindow());
    dialog->setWindowTitle(choice.caption);
    for (const ChoiceEntry& e : choice.entries)
        dialog->Cm1->addItem(e.text, QVariant::fromValue<qlonglong>(e.id));
    dialog->Cm1->setCurrentIndex(choice.entries.empty() ? -1 : choice.preselected);
    dialog->Frame2->setTitle(choice.frameCaption);
    dialog->Frame2->show();
    dialog->Frame1->hide();
    dialog->bPrint->setText(QStringLiteral("OK"));
    if (choice.wide)
        dialog->Cm1->resize(Twips(dialog.get(), 4200), dialog->Cm1->height());
    core::listState().ChosenId = NothingChosen;
    core::globals().ChangedFlag = 0;
    dialog.exec();
    if (core::globals().ChangedFlag == 0)
        return std::nullopt;
    return core::listState().ChosenId;
}

// The categories with the one asked for chosen, and its dishes without the source dish; a
// category chosen in the dialog lists all its dishes.
std::optional<DishChoice> ChooseDish(std::int64_t categoryId, std::int64_t sourceDishId) {
    core::ListDialogState& st = core::listState();
    core::HeapDialog<core::FrmInput> dialog(16, QApplication::activeWindow());
    st.SuppressCategoryRefill = -1;
    core::FillList(dialog->Combo1, 0);
    if (dialog->Combo1->count() > 0)
        dialog->Combo1->setCurrentIndex(0);
    st.SuppressCategoryRefill = 0;
    st.InputCategoryId = categoryId;
    st.ExcludedCardId = sourceDishId;
    core::FillList(dialog->Combo2, 45);
    if (dialog->Combo2->count() > 0)
        dialog->Combo2->setCurrentIndex(0);
    core::SelectItemData(dialog->Combo1, categoryId);
    dialog->setWindowTitle(QStringLiteral("Копирование рецептуры"));
    dialog->Frame2->hide();
    dialog->Frame5->show();
    dialog->bPrint->setText(QStringLiteral("OK"));
    st.ChosenDishId = NothingChosen;
    core::globals().ChangedFlag = 0;
    dialog.exec();
    if (core::globals().ChangedFlag == 0)
        return std::nullopt;
    return DishChoice{st.InputCategoryId, st.ChosenDishId};
}

std::optional<std::vector<menureq::PlanDayPair>> ChoosePlanDays() {
    core::HeapDialog<menureq::FrmDayMenu> dialog(QApplication::activeWindow());
    core::globals().ChangedFlag = 0;
    dialog.exec();
    if (!dialog || core::globals().ChangedFlag == 0)
        return std::nullopt;
    return dialog->chosen();
}

} // namespace

ChoiceDialogs StandardChoiceDialogs() {
    return {ChooseFromList, ChooseDish, ChoosePlanDays};
}

ChoiceDialogs& choiceDialogs() {
    static ChoiceDialogs dialogs = StandardChoiceDialogs();
    return dialogs;
}

std::vector<ChoiceEntry> QueryEntries(db::Database& database, const QString& sql,
                                      const db::Params& params, const QString& idField,
                                      const QString& textField) {
    std::vector<ChoiceEntry> out;
    try {
        for (const db::Row& row : database.query(sql, params))
            out.push_back({row.value(textField).toString(), row.value(idField).toInt64()});
    } catch (const std::exception& e) {
        core::LogSwallowedError(QStringLiteral("QueryEntries"), e);
        out.clear();
    }
    return out;
}

std::vector<ChoiceEntry> ReferenceEntries(int kind, std::int64_t firstId) {
    db::Database* database = core::CurrentDatabase();
    const auto query = core::ReferenceListSql(kind, firstId);
    if (!database || !query || query->sql.isEmpty())
        return {};
    return QueryEntries(*database, query->sql, query->params, query->idField, query->textField);
}

} // namespace refbooks
