#pragma once

#include "documentsave.h"

#include <QDate>

#include <cstdint>
#include <functional>
#include <optional>

// The OK command of the stock document editor without its window: the save, then the
// document's status with the rows that depend on it.
namespace stock {

// What only the program around the editor can do, handed in by the window.
struct ApprovalHooks {
    // The automatic write-off of expired stock; answers the new write-off's key, 0 for
    // none. Runs only while the automatic write-off is not switched off.
    std::function<std::int64_t()> writeOffExpired;
    // Shows a write-off in a second editor, modally.
    std::function<void(std::int64_t writeOffId)> showWriteOff;
    // The chooser of a day menu's menu-requirements: nothing on Cancel, 0 when confirmed
    // with nothing chosen.
    std::function<std::optional<std::int64_t>(std::int64_t dayMenuId)> chooseRequirement;
    // Opens the menu-requirement editor on a new requirement of the day menu (0) or on a
    // saved one.
    std::function<void(std::int64_t dayMenuId, std::int64_t requirementId)> openRequirement;
    // Re-posts the menu-requirements from the date on.
    std::function<void(const QDate& from)> repostLater;
    // Opens the journal of menu-requirements.
    std::function<void()> openRequirementJournal;
    // Closes the editor's window; the command may go on without it.
    std::function<void()> closeEditor;
};

enum class ApprovalOutcome {
    Closed,   // done; the editor is closed
    StayOpen, // stopped; the editor stays open (what was saved stays saved)
};

// Field positions the command reads: the date picker (1) and a receipt's time picker (2).
ApprovalOutcome RunOkCommand(DocumentSession& session, editors::EditorFields& fields,
                             db::Database& database, const ApprovalHooks& hooks);

} // namespace stock
