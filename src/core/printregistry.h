#pragma once

#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>

// The prints of the program, run by name. A window hands a print what it needs as one set of
// named values (the day menu, the working copy, the gross choice, the plan-menu, …); the
// subsystem that writes the document registers it here, so that windows and prints need not
// link each other.
namespace core {

using PrintArgs = QVariantMap;
using PrintCommand = std::function<void(const PrintArgs&)>;

void RegisterPrint(const QString& name, PrintCommand command);
// Answers false, and runs nothing, when no print is registered under the name.
bool RunPrint(const QString& name, const PrintArgs& args = {});
bool HasPrint(const QString& name);
// The names of every registered print, sorted.
QStringList RegisteredPrints();

// The names the prints are registered under, and the values their argument sets hold.
namespace prints {

// Plan-menu window. Arguments: PlanMenuId, DayId (-1 when the day list is empty), TabletView,
// WithCosting, ByProducts, the selected cell (CardId, MealId, RowId) and, for the list view,
// SelectedDayIds and SelectedRowIds.
inline const QString PlanMenuByDishes = QStringLiteral("PrintPlanMenuByDishes");
inline const QString PlanMenuByProducts = QStringLiteral("PrintPlanMenuByProducts");
inline const QString PlanMenuByDishesCosted = QStringLiteral("PrintPlanMenuByDishesCosted");
inline const QString PlanMenuByProductsCosted = QStringLiteral("PrintPlanMenuByProductsCosted");
inline const QString CategoryPlanMenu = QStringLiteral("PrintCategoryPlanMenu");
inline const QString PlanMenuTablet = QStringLiteral("PrintPlanMenuTablet");
// Cards. Arguments: CardIds (a list), CardId, and for the plan-menu the cell's MealId, DayId,
// RowId; PrintOptionPreset for the print parameters.
inline const QString TechCards = QStringLiteral("PrintTechCards");
inline const QString CalcCardPer100g = QStringLiteral("PrintCalcCardPer100g");
inline const QString CalcCardByOutputs = QStringLiteral("PrintCalcCardByOutputs");

// Menu-requirement editor. Arguments: DayMenuId, DraftId (the working copy), RequirementId
// (the posted one), Quiet, Brutto, ParentsMenuNoCalc, WithDishCosts, MenuTypeGrouping.
inline const QString RequirementForm299 = QStringLiteral("ПечатьМТНовыйШаблон");
inline const QString RequirementCook = QStringLiteral("ПечатьМТПовар");
inline const QString RequirementOkud = QStringLiteral("ПечатьМТОКУД");
inline const QString RequirementProducts = QStringLiteral("ПечатьМТПродукты");
inline const QString RequirementIssue = QStringLiteral("PrintRequirementIssue");
inline const QString DayMenuForm3Opit = QStringLiteral("PrintDayMenuForm3Opit");
inline const QString ParentsMenu = QStringLiteral("PrintParentsMenu");

// Reference-book window. Arguments: Mode, the master list (Captions, Rows, SelectedRows), the
// detail list (DetailCaptions, DetailRows, DetailSelectedRows), the filter (FilterIndex,
// FilterText, FilterId) and the period (PeriodStart, PeriodEnd); see reports/referenceinput.h.
inline const QString ReferenceBook = QStringLiteral("PrintReferenceBook");
// Arguments: CardIds (the cards of the second form).
inline const QString TechCardsSecondForm = QStringLiteral("PrintTechCardsSecondForm");
// Arguments: none.
inline const QString EquipmentList = QStringLiteral("PrintEquipmentList");
// Arguments: Rows and Captions of the listed journal rows.
inline const QString VitaminJournal = QStringLiteral("PrintVitaminJournal");
// Arguments: DayMenuId.
inline const QString DayMenu = QStringLiteral("PrintDayMenu");
// Arguments: EaterTypeId (0 for every type of eaters).
inline const QString FoodNorms = QStringLiteral("PrintFoodNorms");
// Arguments: CardIds (the dishes of the window).
inline const QString DishComposition = QStringLiteral("ПечатьХимическогоСоставаБлюд");
// Arguments: StorageId, ProductIds (with UnitIds of the same length), PeriodStart, PeriodEnd.
inline const QString GoodsMovementJournal = QStringLiteral("ЖурналУчетаВыд");
// Arguments: StorageId, Date.
inline const QString StockRemainders = QStringLiteral("PrintStockRemainders");

// Menu analyses window, modes 51 and 60. Arguments: Caption, Sentence (the analysed period),
// Stem (the document's name) and Lists, each a map of Captions (every column, 0 the row's own)
// and Rows (each a map of Texts, Bold and Colours, one entry per cell).
inline const QString MenuAnalysis = QStringLiteral("PrintMenuAnalysis");

// Stock document editor. Arguments: WindowMode (the kind), DocumentId.
inline const QString StockDocument = QStringLiteral("PrintStockDocument");

} // namespace prints

} // namespace core
