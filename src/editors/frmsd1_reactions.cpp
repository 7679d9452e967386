// Reactions to a chosen list item: the fields that follow the choice (unit, price, brand,
// norm, eaters, batch unit and store, sell-by date, dish lists), typing help in list
// fields, the change mark and the restart of a search.
#include "editorvalues.h"
#include "fieldwidgets.h"
#include "frmsd1.h"
#include "frmsd1_internal.h"

#include "core/comboautocomplete.h"
#include "core/dbhelpers.h"
#include "core/filllist.h"
#include "core/findinreference.h"
#include "core/globals.h"
#include "core/listdialogstate.h"
#include "prompt/prompt.h"
#include "vb/vb.h"

#include <QCheckBox>
#include <QDateTimeEdit>
#include <QLineEdit>

namespace editors {

using namespace detail;

namespace {
const QString ExpiryQuestion =
    QStringLiteral("Пересчитать дату реализации с учетом даты выработки и сроком хранения? "
                   "\"Да\" - пересчитать, \"Нет\" - оставить прежней.");
}

void frmSD1::react(int index, std::initializer_list<Reaction> reactions) {
    const int m = EditorMode;
    bool regrouped = false;
    for (const Reaction r : reactions)
        Guarded([&] {
            switch (r) {
            case Reaction::Brand:
                if (m == 65 && index == 1)
                    equipmentBrand();
                break;
            case Reaction::PlannedPrice:
                if ((m == 24 || m == 28) && index == 0)
                    plannedPrice();
                break;
            case Reaction::ProductUnit:
                if (m == 19 && index == 0)
                    unitOfProduct();
                break;
            case Reaction::ChangeMark:
                markIfMoved(index);
                break;
            case Reaction::BatchUnitAndStore:
            case Reaction::BatchUnit:
                if (m == 22 || m == 25)
                    batchUnitAndStore(r == Reaction::BatchUnitAndStore);
                break;
            case Reaction::RecipeCard:
                if (m == 4 && index == 1)
                    recipeLineCard();
                break;
            case Reaction::CategoryMemory:
                if (m == 6 || m == 11)
                    rememberCategory();
                break;
            case Reaction::GroupingAndDays:
            case Reaction::Grouping:
                if (m == 6)
                    regrouped = groupingOfMenuType(r == Reaction::GroupingAndDays, index);
                break;
            case Reaction::RebuildPlanLists:
                if (m == 6 && index == 0 && regrouped)
                    RebuildPlanDishLists();
                break;
            case Reaction::PlanDishes:
                if (m == 6 && index == 2 && core::listState().EditorCategoryId > 0 &&
                    MenuTypeStatus == 1)
                    RefillDishList();
                break;
            case Reaction::DayMenuDishes:
                if (m == 11 && index == 0 && MenuTypeStatus == 1)
                    RefillDishList();
                break;
            case Reaction::LastBatchUnit:
                if ((m == 24 || m == 28) && index == 0)
                    UnitOfLastBatch();
                break;
            case Reaction::Norm:
                if (m == 8 && (index == 0 || index == 1))
                    GroupNorm();
                break;
            case Reaction::Eaters:
                if (m == 11 && index == 2)
                    LoadEaterCount();
                break;
            case Reaction::Expiry:
                if ((m == 19 || m == 24) && index == 0)
                    RecalcExpiryDate();
                break;
            case Reaction::Complete:
                core::ComboAutoComplete(Cm1(index));
                break;
            case Reaction::Backspace:
                core::ComboBackspace(Cm1(index));
                break;
            case Reaction::TypedText:
                selectTypedText(index);
                break;
            }
        });
}

void frmSD1::Cm1_Click(int index) {
    using R = Reaction;
    react(index, {R::Brand, R::PlannedPrice, R::ProductUnit});
    if (EditorMode == 40) {
        restartSearch();
        return;
    }
    if (Loading)
        return;
    react(index, {R::ChangeMark, R::BatchUnitAndStore, R::RecipeCard, R::CategoryMemory,
                  R::GroupingAndDays, R::RebuildPlanLists, R::PlanDishes, R::DayMenuDishes,
                  R::LastBatchUnit, R::Norm, R::Eaters});
}

void frmSD1::Cm1_Change(int index) {
    using R = Reaction;
    if (EditorMode == 40) {
        restartSearch();
        return;
    }
    if (Loading)
        return;
    MarkModified();
    react(index, {R::Complete, R::RecipeCard, R::CategoryMemory, R::Grouping, R::RebuildPlanLists,
                  R::PlanDishes, R::DayMenuDishes, R::LastBatchUnit, R::Eaters, R::BatchUnit,
                  R::Norm, R::ProductUnit});
}

void frmSD1::Cm1_KeyDown(int index, int keyCode, int shift) {
    using R = Reaction;
    if (EditorMode == 40) {
        restartSearch();
        return;
    }
    if (keyCode == KeyBackspace && shift == 0)
        react(index, {R::Backspace});
    react(index, {R::CategoryMemory, R::Grouping, R::RebuildPlanLists, R::PlanDishes,
                  R::DayMenuDishes, R::LastBatchUnit, R::BatchUnit, R::Norm, R::Eaters});
}

void frmSD1::Cm1_LostFocus(int index) {
    using R = Reaction;
    if (EditorMode == 40)
        return;
    react(index, {R::TypedText});
    // A stored line's field left with the entry it was loaded or last left with changes
    // nothing: its followers (price, unit, dates, counts) keep what the line holds.
    if (request().RecordId > 0 && hasRow() && choiceSettled(index))
        return;
    react(index, {R::Brand, R::Grouping, R::RebuildPlanLists, R::PlanDishes, R::LastBatchUnit,
                  R::Expiry, R::BatchUnit, R::Eaters, R::Norm});
    settleChoice(index);
}

void frmSD1::settleChoice(int index) {
    if (const FieldCombo* box = Cm1(index))
        m_settledChoices[index] = {box->currentIndex(), box->currentText()};
}

bool frmSD1::choiceSettled(int index) const {
    const FieldCombo* box = Cm1(index);
    const auto settled = m_settledChoices.find(index);
    return box && settled != m_settledChoices.end() &&
           settled->second.position == box->currentIndex() &&
           settled->second.text == box->currentText();
}

void frmSD1::equipmentBrand() {
    const auto equipment = chosenId(1);
    if (!equipment)
        return;
    const db::Value brand =
        core::LookupValue(QStringLiteral("SELECT * FROM OBORUDOV WHERE idObor=?"),
                          QStringLiteral("Marka"), {Id(*equipment)});
    if (!brand.isNull())
        setText(2, brand.toString());
}

void frmSD1::plannedPrice() {
    setText(3, QStringLiteral("0"));
    const auto product = chosenId(0);
    if (!product)
        return;
    const db::Value price = core::LookupValue(QStringLiteral("SELECT * FROM products WHERE id=?"),
                                              QStringLiteral("plpris"), {Id(*product)});
    if (!price.isNull())
        setText(3, FieldText(price));
}

void frmSD1::unitOfProduct() {
    const auto product = chosenId(0);
    if (!product)
        return;
    SetTag(Cm1(0), QString::number(*product));
    if (Tag(Cm1(0)) == LastProductChoice)
        return;
    LastProductChoice = Tag(Cm1(0));
    const std::int64_t unit =
        WholeNumberAfterZero(core::LookupValue(QStringLiteral("SELECT * FROM products WHERE id=?"),
                                               QStringLiteral("id_ed_izmer"), {Id(*product)}))
            .value_or(0);
    selectItemData(1, unit);
}

void frmSD1::restartSearch() {
    core::RestartFindRoundFromPosition();
}

void frmSD1::markIfMoved(int index) {
    const FieldCombo* box = Cm1(index);
    if (box && static_cast<int>(NumericValue(Tag(box))) != box->currentIndex())
        MarkModified();
}

void frmSD1::batchUnitAndStore(bool withStore) {
    ShowBatchUnit();
    if (withStore)
        ShowBatchStore();
}

void frmSD1::recipeLineCard() {
    if (const auto card = chosenId(1))
        core::globals().SecondPresetId = *card;
    const QCheckBox* nested = Ch1(2);
    const QCheckBox* comment = Ch1(7);
    IsCardLine = nested && nested->isChecked();
    IsCommentLine = comment && comment->isChecked();
    ОснПродукт(false);
    Коммент();
}

void frmSD1::rememberCategory() {
    const auto category = chosenId(EditorMode == 6 ? 2 : 0);
    if (!category)
        return;
    core::ListDialogState& lists = core::listState();
    lists.EditorCategoryId = *category != lists.EditorCategoryId ? *category : -1;
}

bool frmSD1::groupingOfMenuType(bool refillDays, int index) {
    const auto menuType = chosenId(0);
    if (menuType)
        MenuTypeRow =
            QueryRows(QStringLiteral("SELECT * FROM type_menu WHERE id=?"), {Id(*menuType)});
    std::optional<int> status;
    if (menuType && !MenuTypeRow.isEmpty()) {
        const db::Value v = MenuTypeRow.first().value(QStringLiteral("status"));
        if (!v.isNull())
            status = static_cast<int>(v.toInt64());
    }
    if (!status || *status == MenuTypeStatus) {
        if (refillDays && index == 0 && menuType)
            core::FillList(Cm1(1), 13, false, *menuType);
        return false;
    }
    MenuTypeStatus = *status;
    MenuTypeRow = {};
    return true;
}

void frmSD1::UnitOfLastBatch() {
    const auto product = chosenId(0);
    if (!product || *product <= 0)
        return;
    ParentRow = QueryRows(
        QStringLiteral("SELECT id_ed_izmer FROM storage WHERE id_product=? ORDER BY id DESC"),
        {Id(*product)});
    if (ParentRow.isEmpty())
        ParentRow = QueryRows(QStringLiteral("SELECT id_ed_izmer FROM products WHERE id=?"),
                              {Id(*product)});
    if (ParentRow.isEmpty())
        return;
    if (!selectItemData(1, ParentRow.first().at(0).toInt64()))
        ParentRow = {};
}

void frmSD1::GroupNorm() {
    const FieldCombo* eaters = Cm1(0);
    const FieldCombo* group = Cm1(1);
    const bool groupGiven =
        group && (group->currentIndex() >= 0 || !group->currentText().isEmpty());
    if (!eaters || !group || eaters->count() == 0 || group->count() == 0 ||
        eaters->currentIndex() < 0 || !groupGiven) {
        setText(2, QString());
        return;
    }
    // A new group name is typed: it has no norm yet.
    if (group->currentIndex() < 0)
        return;
    ParentRow =
        QueryRows(QStringLiteral("SELECT norm FROM norms WHERE gname=? AND id_type_eating=?"),
                  {db::Value(group->itemText(group->currentIndex())), Id(*chosenId(0))});
    if (!ParentRow.isEmpty())
        setText(2, FieldText(ParentRow.first().at(0)));
}

void frmSD1::RecalcExpiryDate() {
    if (EditorMode != 19 && EditorMode != 24)
        return;
    if (!(windowTitle() + QLatin1Char(' ')).contains(QLatin1Char('*')) && !Modified)
        return;
    QDateTimeEdit* target = DT1(FieldIndexByCaption(QStringLiteral("Реализовать до")));
    const QDateTimeEdit* made = DT1(FieldIndexByCaption(QStringLiteral("Дата выработки")));
    if (!target || !made)
        return;
    const QDate d = made->date();
    if (!text(0).isEmpty() &&
        prompt::question(ExpiryQuestion, prompt::Buttons::YesNo) == prompt::Answer::No)
        return;
    const auto product = chosenId(0);
    if (!product) {
        target->setDate(d);
        return;
    }
    ParentRow = QueryRows(
        QStringLiteral("SELECT time_storage,time_period FROM products WHERE id=?"), {Id(*product)});
    if (ParentRow.isEmpty()) {
        target->setDate(d);
        return;
    }
    const db::Row& p = ParentRow.first();
    if (const auto expiry = ExpiryDate(d, p.at(0), p.at(1)))
        target->setDate(*expiry);
}

void frmSD1::LoadEaterCount() {
    const auto eaterType = chosenId(2);
    WorkRow = eaterType ? QueryRows(QStringLiteral("SELECT quantity FROM quantity_eating WHERE "
                                                   "id_type_eating=? AND id_day_menu_point=?"),
                                    {Id(*eaterType), Id(request().RecordId)})
                        : db::RowSet{};
    // Writing the count is no change of the user's.
    Loading = true;
    if (!WorkRow.isEmpty()) {
        const db::Value quantity = WorkRow.first().at(0);
        setText(3, FieldText(quantity));
        if (!InitialQuantityRead) {
            InitialQuantity = quantity.toInt64();
            InitialQuantityRead = true;
        }
    }
    WorkRow = {};
    Loading = false;
}

void frmSD1::RefillDishList() {
    const int c = EditorMode == 6 ? 2 : 0;
    const int d = EditorMode == 6 ? 3 : 1;
    FieldCombo* category = Cm1(c);
    if (!category)
        return;
    core::ListDialogState& lists = core::listState();
    if (category->currentIndex() < 0)
        lists.EditorCategoryId = 0;
    // A new row remembers no position yet: its first choice of category is a change.
    const QString tag = Tag(category);
    const auto remembered = tag.isEmpty() ? std::optional<double>(-1) : vb::CDbl(tag);
    if (!remembered)
        return;
    if (static_cast<int>(*remembered) != category->currentIndex()) {
        const auto id = chosenId(c);
        if (!id)
            return;
        lists.EditorCategoryId = *id;
        SetTag(category, QString::number(category->currentIndex()));
    } else {
        lists.EditorCategoryId = -1;
    }
    if (lists.EditorCategoryId == -1)
        return;
    core::FillList(Cm1(d), MenuTypeStatus == 1 ? 21 : 10);
}

void frmSD1::ShowBatchUnit() {
    const auto batch = chosenId(0);
    if (!batch)
        return;
    WorkRow = QueryRows(QStringLiteral("SELECT ename FROM ed_izmer AS ed,storage AS s WHERE "
                                       "s.id_ed_izmer=ed.id AND s.id=?"),
                        {Id(*batch)});
    if (!WorkRow.isEmpty())
        setText(1, WorkRow.first().at(0).toString());
    WorkRow = {};
}

void frmSD1::ShowBatchStore() {
    const auto batch = chosenId(0);
    if (!batch)
        return;
    WorkRow = QueryRows(QStringLiteral("SELECT ss.name AS name FROM storages AS ss,storage AS s "
                                       "WHERE s.IDSS=ss.IDSS AND s.id=?"),
                        {Id(*batch)});
    if (!WorkRow.isEmpty())
        setText(4, WorkRow.first().at(0).toString());
    WorkRow = {};
}

void frmSD1::selectTypedText(int index) {
    FieldCombo* box = Cm1(index);
    if (!box || IsCommentLine)
        return;
    // A new product-group name of a food norm stays as typed.
    if (EditorMode == 8 && index == 1 && box->currentIndex() < 0 && !box->currentText().isEmpty())
        return;
    // The entry the typed text names is chosen; the entry chosen already is no new choice.
    core::ComboSelectTyped(box, 0);
}

} // namespace editors
