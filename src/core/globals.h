#pragma once

#include "openrequest.h"
#include "windowmodes.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <cstdint>

namespace core {

// The values the whole program shares: those set once at start-up, the values of the last
// window opening (written by the dispatcher only), and the results and states that windows
// leave for one another.
struct Globals : OpenWindowValues {
    // Set at start-up.
    int RoundDigits = 0;
    QString DishVolumeCaption;
    bool ExclusiveSwitch = false;
    bool MultiUserMode = false;
    bool AutoCompleteOn = false;
    QString AssistantPath;
    QString DatabasePath;
    QString MainCaption;
    bool DatabaseOpen = false;
    bool MainWindowLoaded = false;
    WindowModeTables Modes;

    // The mode of the last opening; the report-parameter dialog's callers also set it to the
    // dialog's own numbering.
    int WindowMode = 0;
    // -1 when an editor or dialog saved or was confirmed, so that its caller refreshes.
    int ChangedFlag = 0;
    // -1 while the day-menu expense waits for stock: balances and receipts open modally.
    int ModalStock = 0;
    int RequirementExpenseDone = 0;
    // The menu-requirement editor the dispatcher loaded hidden.
    QPointer<QObject> HiddenRequirementForm;
    // Left by the record editor: -1 in NewMenuTypeAdded from the reference-book window's Add
    // of a menu type until the editor it opened closes; -1 in RequirementModified when the
    // editor changed a line of the menu-requirement that opened it.
    int NewMenuTypeAdded = 0;
    int RequirementModified = 0;

    // Set by the main window's commands for the windows and analyses they start.
    int SearchMode = -1;
    std::int64_t PlanMenuTypeId = 0;
    int AnalysisFromWindow = 0;
    int PasswordSetMode = 0;
    int SanpinEdition = 0;
    // The transition parameters dialog: the types of eaters to ask ("id||name" entries
    // separated by "/*/") and the options of every row; after its OK, the answers.
    QString TransitionRows;
    QString TransitionOptions;
    // Left by the login window (the user name and the password as typed) and the drive
    // chooser (the drive chosen; set before it opens, it preselects that drive).
    QString CurrentLogin;
    QString EnteredPassword;
    QString SelectedDrive;
    int StatementRequestCount = 0;

    // Left by the windows for one another: -1 while a list window's activation handles its
    // list's click; -1 in SelectNewCardCategory, then in SelectNewCardRow, while the record
    // editor opens the outputs and recipes of the new card NewCardId; -1 when planned days
    // were just made.
    int ActivationInProgress = 0;
    int SelectNewCardCategory = 0;
    int SelectNewCardRow = 0;
    std::int64_t NewCardId = 0;
    int PlanDaysCreated = 0;
    // The store chosen in the stock remainders, whose batches a spreadsheet import fills.
    std::int64_t ImportStoreId = 0;

    // The plan-menu's remembered dish: the cell a move, a paste or the dish picker works on
    // (0 for none), the type of eaters whose outputs the picker shows and writes, and -1 in
    // RepeatCheckOn while dishes are checked for repeats in neighbouring days.
    std::int64_t PlanCardId = 0;
    std::int64_t PlanDayId = 0;
    std::int64_t PlanMealId = 0;
    std::int64_t PlanRowId = 0;
    std::int64_t PlanEaterTypeId = 0;
    int RepeatCheckOn = 0;
};

Globals& globals();

// The title of the program, of its message boxes and of its main window.
QString ApplicationTitle();
// The default database file of the data folder.
QString DefaultDatabasePath();

} // namespace core
