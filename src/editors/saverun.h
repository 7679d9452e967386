#pragma once

#include "editorfields.h"
#include "editorstate.h"
#include "pendingrow.h"

#include "core/openrequest.h"
#include "db/database.h"
#include "prompt/prompt.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

// One run of the record editor's OK command, without its window: the editor's state and
// fields, the database, and the values its stages hand on to one another.
namespace editors {

// How one run of the OK command ends.
enum class OkResult {
    Saved,         // the row and what follows it are written; the window closes
    Refused,       // a check refused or the store failed: nothing is written, it stays open
    ClosedUnsaved, // the user chose to close without saving: nothing is written
    Search,        // mode 40: the window runs the search
};

// What a stage leaves for the command.
enum class Step { Next, Stop, CloseUnsaved };

// What only a window can show, handed to the command by the window that runs it.
struct SaveHooks {
    // The type of eaters a new type copies from (the common parameter dialog with the
    // active types, leaveOut not among them): nothing when the dialog was cancelled, -1
    // when it was confirmed without a choice.
    std::function<std::optional<std::int64_t>(std::int64_t leaveOut)> chooseEaterType;
    // Opens the reference book of a window mode (the outputs and recipes of a new card).
    std::function<void(int mode)> openBook;
    // Marks the row changed, as typing into a field does (the caption shows it).
    std::function<void()> markModified;
};

class SaveRun {
public:
    SaveRun(RecordEditorState& state, const core::OpenRequest& request, EditorFields& fields,
            db::Database& database);

    RecordEditorState& state;
    const core::OpenRequest& request;
    EditorFields& fields;
    db::Database& db;
    SaveHooks hooks;

    int mode() const { return state.EditorMode; }
    // The window mode the editor was opened in (32 from the list of technological cards).
    int windowMode() const;
    // A new row (no record, or a copy) and an edited stored row.
    bool isNewOrCopy() const { return request.RecordId <= 0 || request.CopyFlag == -1; }
    bool isEdited() const { return !isNewOrCopy(); }
    // The row a duplicate search leaves out: the edited row, none (0) for a new row or copy.
    std::int64_t otherRowsId() const { return isEdited() ? request.RecordId : 0; }

    // The table and key of the rows of a mode, and of the row this mode writes.
    static QString tableOf(int mode);
    static QString keyOf(int mode);
    static int rowTableMode(int mode);

    // Values handed from stage to stage.
    std::int64_t recordId = 0; // the request's row; once stored, the saved row's key
    bool statusChanged = false;
    int oldStatus = 0;
    bool newCardAdded = false;
    int autoAddedCount = 0;
    PendingRow row;
    // Work that starts its own command once the save is committed.
    std::vector<std::function<void()>> afterCommit;
    // A recipe line's card recalculated for the card editor that opened the line: the card
    // and its composition in its weight (empty when not recalculated).
    std::int64_t recalculatedCardId = 0;
    std::vector<double> recalculatedComposition;

    // The item data of a list field's chosen entry, 0 when none is chosen.
    std::int64_t chosen(int field) const { return fields.chosenId(field).value_or(0); }
    // Whether the query finds a row.
    bool exists(const QString& sql, const db::Params& params);

    // A refusal: the warning, then the focus on the field, when one is named.
    Step refuse(const QString& message, std::optional<int> focusField = std::nullopt,
                bool selectAll = false);
    // A Yes/No question (Yes and No buttons, the icon given): true for Yes.
    bool askYes(const QString& text, prompt::Icon icon = prompt::Icon::Question,
                std::optional<prompt::Answer> defaultButton = std::nullopt);
};

// A name between double quotes, as the messages show names.
inline QString Quoted(const QString& text) {
    return QLatin1Char('"') + text + QLatin1Char('"');
}

// An id as a bound value.
inline db::Value IdValue(std::int64_t v) {
    return db::Value(static_cast<long long>(v));
}

} // namespace editors
