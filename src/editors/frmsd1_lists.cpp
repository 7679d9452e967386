// List fields: their controls, their numbered lists and the entry that stands for the
// stored value or the caller's preset; the plan-menu lists rebuilt for another grouping;
// the product, nested-dish and comment forms of a recipe line.
#include "editorlists.h"
#include "editorvalues.h"
#include "fieldwidgets.h"
#include "frmsd1.h"
#include "frmsd1_internal.h"
#include "layouttables.h"
#include "recipelines.h"

#include "core/dbhelpers.h"
#include "core/filllist.h"
#include "core/globals.h"
#include "core/listdialogstate.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>

namespace editors {

using namespace detail;

// Returns false without a change when the list is missing or the position is outside 0..count-1.
// With setTag, the tag stores the position as text.
bool frmSD1::selectPosition(int field, int position, bool setTag) {
    FieldCombo* box = Cm1(field);
    if (!box || position < 0 || position >= box->count())
        return false;
    // A selection made by code is a click; Qt says nothing when the entry was chosen already.
    if (box->currentIndex() == position)
        Cm1_Click(field);
    else
        box->setCurrentIndex(position);
    if (setTag)
        SetTag(box, QString::number(position));
    return true;
}

bool frmSD1::selectItemData(int field, std::int64_t id, bool setTag) {
    // An id that is not in the list selects nothing and returns false.
    const int at = core::FindItemData(Cm1(field), id);
    return at >= 0 && selectPosition(field, at, setTag);
}

bool frmSD1::selectText(int field, const QString& wanted, bool setTag) {
    const FieldCombo* box = Cm1(field);
    if (!box)
        return false;
    // The first entry whose text matches exactly and case-sensitively is chosen.
    for (int p = 0; p < box->count(); ++p)
        if (box->itemText(p) == wanted)
            return selectPosition(field, p, setTag);
    return false;
}

void frmSD1::loadListField(int i) {
    const auto at = static_cast<std::size_t>(i);
    auto* box = static_cast<FieldCombo*>(makeControl(i, KindList));
    const core::OpenRequest& r = request();
    const int m = EditorMode;
    // The card of a line or an output opened from its own card stays that card.
    const bool ownCard = r.FromCardWindow != 0 && ((m == 4 && i == 1) || (m == 5 && i == 0));
    // The list is locked for its own card when opened from the card window, or when FieldLocked is
    // 1.
    box->setLocked(ownCard || FieldLocked[at] == 1);
    fillListField(i, box);

    // In mode 32, FilterItemId is used as a position in the list, not as an id.
    if (m == 32 && i == 1)
        selectPosition(i, static_cast<int>(r.FilterItemId), false);
    if (m == 32 && i == 6)
        selectPosition(i, 0, false);
    if (m == 52 || (m == 55 && i == 0))
        selectItemData(i, r.FilterItemId);
    if (m == 4 && i == 8)
        mainLineNumbering();
    // The stored value is selected after the mode presets, so an existing row's own value wins.
    if (r.RecordId > 0 && hasRow())
        selectStoredValue(i, box);
    afterListSelection(i, box);
}

void frmSD1::fillListField(int i, FieldCombo* box) {
    const auto at = static_cast<std::size_t>(i);
    const core::OpenRequest& r = request();
    // FieldLengths holds the list's number here. Mode 6 field 1 is filtered by the preset item,
    // with negative ids raised to 0. Numbers outside 0..255 leave the box unfilled.
    const int list = FieldLengths[at];
    if (EditorMode == 6 && i == 1)
        core::FillList(box, list, false, std::max<std::int64_t>(r.PresetItemId, 0));
    else if (EditorMode == 11 &&
             FieldNames[at].compare(QLatin1String("id_type_eating"), Qt::CaseInsensitive) == 0)
        FillEaterTypes(box, DayMenuTypesCondition(r.DayMenuTypeKeys));
    else if (list >= 0 && list <= 255)
        core::FillList(box, list);
    if (EditorMode == 40 && (i == 2 || i == 3))
        selectPosition(i, 0, false);
}

void frmSD1::selectStoredValue(int i, FieldCombo* box) {
    const auto at = static_cast<std::size_t>(i);
    const core::OpenRequest& r = request();
    const int m = EditorMode;
    // The tag starts at -1, so a list that selects nothing stays tagged -1.
    SetTag(box, QStringLiteral("-1"));
    std::optional<std::int64_t> v;
    if (rowHolds(FieldNames[at]))
        Guarded([&] { v = WholeNumberAfterZero(rowValue(FieldNames[at])); });
    const bool byCategory = m == 11 && i == 0 && MenuTypeStatus == 1;
    // Nothing is selected only when a stored value exists and is 0 or less, outside modes 36 and
    // 57 and the category case. For example, stored 0 leaves the list empty, while a missing value
    // picks the first entry.
    if ((v && *v > 0) || !v || m == 36 || m == 57 || byCategory) {
        if (m == 6 && i == 0)
            selectItemData(i, r.PresetItemId);
        else if (m == 8 && i == 1)
            selectText(i, r.NormGroupName);
        else if (byCategory)
            selectItemData(i, core::listState().EditorCategoryId);
        else if (m == 22 && i == 0)
            selectItemData(i, r.SelectedLineRefId);
        else if (!v)
            selectPosition(i, 0);
        else
            selectItemData(i, *v);
        // The product choice is remembered as the id cut to 32 bits.
        if (m == 19 && i == 0 && v) {
            LastProductChoice = QString::number(static_cast<std::int32_t>(*v));
            SetTag(box, LastProductChoice);
        }
    }
    if (m == 11 && i == 2) {
        SetTag(box, QStringLiteral("-1"));
        if (r.PresetItemId > 0)
            selectItemData(i, r.PresetItemId);
    }
    // The category list of a day-menu line is chosen by the line's category name, looked up in
    // type_meal.
    if (byCategory) {
        SetTag(box, QStringLiteral("-1"));
        if (!r.DayMenuLineCategory.isEmpty())
            selectItemData(
                i, core::LookupValue(QStringLiteral("SELECT * FROM type_meal WHERE tname=?"),
                                     QStringLiteral("id"), {db::Value(r.DayMenuLineCategory)})
                       .toInt64());
    }
}

void frmSD1::afterListSelection(int i, FieldCombo* box) {
    const core::OpenRequest& r = request();
    const int m = EditorMode;
    core::ListDialogState& lists = core::listState();
    // Mode 6 field 2 and mode 11 field 0 publish their chosen category. Every other list field
    // resets it to -1, so whichever call runs last decides the value.
    if (m == 6 && i == 2) {
        if (box->currentIndex() < 0)
            selectPosition(i, 0, false);
        if (const auto category = chosenId(i))
            lists.EditorCategoryId = *category;
    } else if (m == 11 && i == 0) {
        if (const auto category = chosenId(i))
            lists.EditorCategoryId = *category;
    } else {
        lists.EditorCategoryId = -1;
    }
    if (m == 57 && i == 0)
        selectItemData(i, r.FilterItemId);
    if (m == 51) {
        if (i == 0)
            selectItemData(0, r.OutputsCategoryId);
        else
            selectItemData(1, r.OutputsEaterTypeId);
    }
    if (m == 5 && i == 0)
        selectItemData(i, r.ParentId);
    if (core::globals().Modes.ModeColumns.at(static_cast<std::size_t>(m)) == i)
        RecordTitle = box->currentText();
}

// A free list keeps the stored text as its edit text and tag rather than choosing an entry, so
// values not in the list survive.
void frmSD1::loadFreeListField(int i) {
    const auto at = static_cast<std::size_t>(i);
    auto* box = static_cast<FieldCombo*>(makeControl(i, KindFreeList));
    box->setLocked(FieldLocked[at] == 1);
    core::FillList(box, FieldLengths[at]);
    if (request().RecordId > 0 && hasRow())
        Guarded([&] {
            const QString v = FieldText(rowValue(FieldNames[at]));
            SetTag(box, v);
            box->setEditText(v);
        });
    if (core::globals().Modes.ModeColumns.at(static_cast<std::size_t>(EditorMode)) == i)
        RecordTitle = box->currentText();
}

void frmSD1::RebuildPlanDishLists() {
    // With no menu type chosen in field 0, the status falls back to 0 and neither grouping is
    // rebuilt.
    if (chosenId(0) == std::nullopt)
        MenuTypeStatus = 0;
    if (const auto dish = chosenId(3))
        ChosenDishId = *dish;
    const auto relabel = [this](const QString& caption, const QString& column, int list) {
        if (QLabel* label = Label1(2))
            label->setText(caption);
        FieldCaptions[2] = caption;
        FieldNames[2] = column;
        FieldLengths[2] = list;
        core::FillList(Cm1(2), list);
    };
    // Field 2 becomes the dish-category list, set from the chosen dish's id_type_meal, or 0 when
    // the dish has none. Field 3 is then refilled as list 21 with the dish chosen again. Loading
    // stays true while these selections are made.
    if (MenuTypeStatus == 1) {
        relabel(QStringLiteral("Категория блюда"), QStringLiteral("id_type_meal"), 0);
        core::ListDialogState& lists = core::listState();
        lists.EditorCategoryId =
            WholeNumberAfterZero(
                core::LookupValue(QStringLiteral("SELECT * FROM card_recipes WHERE id=?"),
                                  QStringLiteral("id_type_meal"), {Id(ChosenDishId)}))
                .value_or(0);
        Loading = true;
        selectItemData(2, lists.EditorCategoryId);
        core::FillList(Cm1(3), 21);
        FieldLengths[3] = 21;
        selectItemData(3, ChosenDishId);
    } else if (MenuTypeStatus == 2) {
        relabel(QStringLiteral("Прием пищи"), QStringLiteral("id_eating"), 9);
    }
    Loading = false;
    // Field 1 is always refilled as list 13, filtered by field 0's id or 0.
    core::FillList(Cm1(1), 13, false, chosenId(0).value_or(0));
}

void frmSD1::mainLineNumbering() {
    FieldCombo* box = Cm1(8);
    if (!box)
        return;
    QStringList names;
    for (int p = 0; p < box->count(); ++p)
        names << box->itemText(p);
    NumberRepeatedNames(names);
    // Blocking signals keeps the renaming from firing the list's handlers.
    const QSignalBlocker block(box);
    for (int p = 0; p < box->count(); ++p)
        box->setItemText(p, names[p]);
}

void frmSD1::Коммент() {
    namespace lt = layouttables;
    FieldCombo* item = Cm1(3);
    if (!item)
        return;
    // Field 3 takes one of three forms from the layout tables. Its caption, column, list, the
    // gross field's type and the required marks all follow that form.
    const lt::RecipeLineCells& cells = IsCommentLine ? lt::CommentLine
                                       : IsCardLine  ? lt::NestedCardLine
                                                     : lt::ProductLine;
    const QString caption = QString::fromUtf8(cells.caption);
    if (QLabel* label = Label1(3))
        label->setText(caption);
    if (QLabel* label = Label1(8))
        label->setText(IsCommentLine ? QStringLiteral("Комментарий к")
                                     : QStringLiteral("Основной продукт/блюдо"));
    // For a comment, the list is emptied and keeps the shown name as editable text. Signals are
    // blocked so this raises no click.
    if (IsCommentLine) {
        // The comment starts from the name the line showed.
        const QString shown =
            item->currentIndex() >= 0 ? item->itemText(item->currentIndex()) : QString();
        const QSignalBlocker block(item);
        item->clear();
        item->setEditText(shown);
    } else {
        // A product chosen stays chosen; a nested dish's id names no product.
        const std::optional<std::int64_t> product =
            !IsCardLine && FieldLengths[3] == lt::ProductLine.list ? chosenId(3)
                                                                   : std::optional<std::int64_t>();
        core::FillList(item, cells.list);
        if (product)
            selectItemData(3, *product);
    }
    FieldNames[3] = QString::fromUtf8(cells.column);
    FieldCaptions[3] = caption;
    FieldLengths[3] = cells.list;
    FieldTypes[4] = cells.grossType;
    // A comment line makes fields 4 and 5 optional. A nested-dish line makes only field 4
    // optional, and a product line requires both.
    FieldMarks[4] = IsCommentLine || IsCardLine ? MarkOptional : MarkRequired;
    FieldMarks[5] = IsCommentLine ? MarkOptional : MarkRequired;
}

void frmSD1::ОснПродукт(bool) {
    FieldCombo* mainLine = Cm1(8);
    if (!mainLine)
        return;
    const QCheckBox* variant = Ch1(6);
    const QCheckBox* comment = Ch1(7);
    // The main line is open only for a variant or a comment. Closing it clears its choice without
    // signals and makes it optional.
    const bool enabled = (variant && variant->isChecked()) || (comment && comment->isChecked());
    mainLine->setEnabled(enabled);
    if (!enabled) {
        const QSignalBlocker block(mainLine);
        mainLine->setCurrentIndex(-1);
        mainLine->setEditText(QString());
        FieldMarks[8] = MarkOptional;
        return;
    }
    // The card chosen in field 1 is stored globally before the main line is filled.
    if (const auto card = chosenId(1))
        core::globals().SecondPresetId = *card;
    // A main line once chosen survives the refill.
    if (mainLine->currentIndex() < 0)
        core::FillList(mainLine, 23);
    // Names are renumbered after each possible refill, and the chosen main line becomes required.
    mainLineNumbering();
    FieldMarks[8] = MarkRequired;
}

} // namespace editors
