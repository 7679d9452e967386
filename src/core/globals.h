#pragma once

#include "windowmodes.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <cstdint>

namespace core {

// The values the whole program shares: those set once at start-up, and the open-window
// globals a caller sets before it opens a window for the window to read.
struct Globals {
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

    // Open-window globals.
    int WindowMode = 0;
    std::int64_t RecordId = 0;
    int CopyFlag = 0;
    std::int64_t ParentId = 0;
    std::int64_t DocumentId = 0;
    int ChangedFlag = 0;
    std::int64_t CurrentCardId = 0;
    int RefreshOnActivate = 0;
    int ModalStock = 0;
    int RequirementExpenseDone = 0;
    QPointer<QWidget> HiddenRequirementForm;

    // Set by the main window's commands for the windows and analyses they start.
    int SearchMode = -1;
    std::int64_t NewCardCategoryId = 0;
    std::int64_t PlanMenuTypeId = 0;
    int AnalysisFromWindow = 0;
    int PasswordSetMode = 0;
    int SanpinEdition = 0;
    int StatementRequestCount = 0;
};

Globals& globals();

// The title of the program, of its message boxes and of its main window.
QString ApplicationTitle();
// The default database file of the data folder.
QString DefaultDatabasePath();

} // namespace core
