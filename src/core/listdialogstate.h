#pragma once

#include <QDate>
#include <QString>

#include <cstdint>
#include <functional>

namespace core {

// The choices of the last confirmed stock-statement dialog since the program started.
struct StatementChoice {
    QDate start;
    QDate end;
    int storePosition = -1;  // list position of the chosen store, -1 when none
    int includeSum = 0;      // -1 or 0
    int includeQuantity = 0; // -1 or 0
};

// The state that list fills and the report-parameter dialog share with the windows (the
// search mode and the count of statement requests stay with the main window's globals): a
// window sets what a list kind reads just before it fills a box, and reads what the
// dialog hands back after it closes. A key that is handed back holds -1 while nothing
// is chosen.
struct ListDialogState {
    // Read by the reference-list queries.
    std::int64_t ChosenId = -1;
    std::int64_t TargetPlanMenuId = 0;
    std::int64_t PlanMenuStatus = 0;
    std::int64_t SelectedPlanMenuId = 0;
    std::int64_t EditorCategoryId = -1;
    std::int64_t InputCategoryId = 0;
    std::int64_t ExcludedCardId = 0;
    std::int64_t ReplacedProductId = 0;
    std::int64_t RequirementDayMenuId = 0;
    // While set, the storage list begins with "Все склады" (item data 0).
    bool AddAllStorages = false;

    // Handed back by the report-parameter dialog.
    std::int64_t ChosenDishId = -1;
    std::int64_t ChosenProductId = 0;
    QString ChosenYearText;
    int WithPriceFlag = 0;
    StatementChoice LastStatementChoice;
    // The shared period of the whole program.
    QDate PeriodStart;
    QDate PeriodEnd;

    // While non-zero the dialog's category box does not refill its dish box.
    int SuppressCategoryRefill = 0;
    // Opens the user manual; the main window installs it.
    std::function<void()> OpenHelpManual;
};

ListDialogState& listState();

} // namespace core
