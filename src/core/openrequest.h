#pragma once

#include "windowmodes.h"

#include <QDate>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace core {

// What a caller hands to the window it opens. Each value has one name here, whatever the
// windows that set and read it once called it. The globals of the same names hold the values
// of the last opening, for code that is described as reading them there; the dispatcher is
// their one writer, and a window reads its own request, so that a window opened from inside
// another cannot change what the first one was opened for.
struct OpenWindowValues {
    // The record: the row to edit or show (0 asks for a new row), -1 in CopyFlag for a new row
    // copying it, the row that owns the rows edited, the document of a document editor.
    std::int64_t RecordId = 0;
    int CopyFlag = 0;
    std::int64_t ParentId = 0;
    std::int64_t DocumentId = 0;
    // The technological card of the card editor and its dish category; the product of the
    // product card and its group.
    std::int64_t CurrentCardId = 0;
    std::int64_t CardCategoryId = 0;
    std::int64_t CurrentProductId = 0;
    std::int64_t ProductGroupId = 0;
    // -1 when the dish picker opens the card editor for a new card, and the type of eaters
    // the picker shows: the card, once saved, gets an output row of that type (0: none).
    int CardEditorFromPicker = 0;
    std::int64_t PickerEaterTypeId = 0;
    // The row a copy is made from, and the menu type whose planned days a new type copies.
    std::int64_t CopySourceId = 0;
    std::int64_t CopySourceMenuTypeId = 0;

    // -1: a window brought forward again is refreshed, and a list of products or dishes
    // goes to FocusProductId in the group FocusProductGroupId.
    int RefreshOnActivate = 0;
    std::int64_t FocusProductId = 0;
    std::int64_t FocusProductGroupId = 0;

    // Presets of the record editor's choice fields: the first list's entry, a second id (the
    // card of a recipe line, the product of a batch, the day, the replacement product), the
    // calling list's filter entry, and the type a copied or new row takes.
    std::int64_t PresetItemId = 0;
    std::int64_t SecondPresetId = 0;
    std::int64_t FilterItemId = 0;
    std::int64_t ChosenTypeId = 0;
    // -1 while one of the built-in vitamins is edited: only its use in calculations changes.
    int ProtectedVitamin = 0;
    // -1 when a batch is edited from the stock remainders: the remainder fields are shown.
    int RemaindersListFlag = 0;
    // The product-group name of the line selected in the caller, preset for a new norm, and
    // that of the norm edited.
    QString SelectedRowGroupName;
    QString NormGroupName;
    // The dish category and type of eater preset in the outputs dialog.
    std::int64_t OutputsCategoryId = 0;
    std::int64_t OutputsEaterTypeId = 0;
    // The meal or dish category of the plan-menu cell a dish is added to, -1 for none.
    std::int64_t PlanCellGroupId = 0;
    // What the open command opens for a composition line: 0 a dish, 1 nothing, 2 a product.
    int OpenTargetKind = 0;
    // -1 while the card editor opens a recipe line or an output row of its own card.
    int FromCardWindow = 0;
    // The print option ticked in advance, 0 for none.
    int PrintChoicePreset = 0;
    // How the menu type in work groups its dishes: 1 by dish categories, 2 by meals.
    int MenuTypeStatus = 0;
    // The store chosen in the stock remainders, by its position in that list.
    int StoreChoice = 0;
    // Dates of the calling document: an expense line's, a write-off's.
    QDate SelectedDate;
    QDate WriteOffDate;

    // The stock document editor: the day menu's plan-menu keys and the selected line's dish
    // category and batch; -1 in RecalcSumOnOpen for a document made by code.
    QString DayMenuTypeKeys;
    QString DayMenuLineCategory;
    std::int64_t SelectedLineRefId = 0;
    int RecalcSumOnOpen = 0;
    // The day menu whose dish lines the record editor edits (mode 11).
    std::int64_t DayMenuId = 0;
    // The mode whose caption the menu-requirement editor takes, and the day menu of the
    // requirement it opens.
    int RequirementWindowMode = 0;
    std::int64_t RequirementDayMenuId = 0;

    // A line of a menu-requirement: its working copy, type of eater (0 all), dish, meal,
    // product and number of eaters.
    std::int64_t WorkingRequirementId = 0;
    std::int64_t RequirementEaterTypeId = 0;
    std::int64_t RequirementCardId = 0;
    std::int64_t RequirementMealId = 0;
    std::int64_t RequirementProductId = 0;
    int RequirementEaterCount = 0;
};

struct OpenRequest : OpenWindowValues {
    OpenRequest() = default;
    explicit OpenRequest(WindowMode windowMode) : mode(windowMode) {}

    WindowMode mode = WindowMode::DishCategories;
    // Loads the window without showing it, where the mode allows it.
    bool hidden = false;
};

// What a window hands back to its opener when it has closed: only what it sets. The
// dispatcher writes it into the shared values of the same names, for code that reads them
// there, and answers it to the caller.
struct WindowResult {
    std::optional<int> ChangedFlag;
    std::optional<std::int64_t> RecordId;
    std::optional<std::int64_t> CurrentCardId;
    std::optional<std::int64_t> CardCategoryId;
    std::optional<std::int64_t> CurrentProductId;
    std::optional<std::int64_t> ProductGroupId;
    // A card's composition recalculated meanwhile, for the card editor of that card: the
    // four nutrients, then each card vitamin, in the card's weight, rounded to 2 decimals.
    std::int64_t ComputedCompositionCardId = 0;
    std::vector<double> ComputedComposition;
    // A window the opener opens once this one has closed (the food norms after a product).
    std::optional<WindowMode> OpenAfterClose;
    // Set by the dispatcher when the opening made a window: an opener that prepared data for
    // a new window (a working copy) takes it back when none was made.
    bool NewWindowMade = false;
};

// A window that keeps the request it was opened with, and the result it hands back.
class OpenedWindow {
public:
    explicit OpenedWindow(const OpenRequest& request) : m_request(request) {}
    virtual ~OpenedWindow() = default;
    const OpenRequest& request() const { return m_request; }
    const WindowResult& result() const { return m_result; }

protected:
    // What the window is to hand back; it fills this as it works.
    WindowResult& handBack() { return m_result; }

private:
    OpenRequest m_request;
    WindowResult m_result;
};

} // namespace core
