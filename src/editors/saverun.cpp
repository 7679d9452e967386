/*
 * Gives the OK command's stages their shared context. The constructor binds the editor's state,
 * request, fields and database by reference and takes recordId from the request. Static lookups
 * turn a mode into its table, key and row-table mode. A few helpers wrap a LIMIT 1 existence query
 * and the warning and Yes/No prompts.
 */
#include "saverun.h"

#include "core/globals.h"

namespace editors {

SaveRun::SaveRun(RecordEditorState& editorState, const core::OpenRequest& openRequest,
                 EditorFields& editorFields, db::Database& database)
    : state(editorState), request(openRequest), fields(editorFields), db(database),
      recordId(openRequest.RecordId) {}

int SaveRun::windowMode() const {
    return core::ModeNumber(request.mode);
}

// A mode outside the global table list gives an empty name. keyOf does the same for keys.
QString SaveRun::tableOf(int mode) {
    const auto& tables = core::globals().Modes.TableNames;
    return mode >= 0 && mode < static_cast<int>(tables.size())
               ? tables[static_cast<std::size_t>(mode)]
               : QString();
}

QString SaveRun::keyOf(int mode) {
    const auto& keys = core::globals().Modes.KeyFields;
    return mode >= 0 && mode < static_cast<int>(keys.size()) ? keys[static_cast<std::size_t>(mode)]
                                                             : QString();
}

// Maps a mode to the mode whose table receives the row. For example, 24 maps to 19 and 11 maps to
// 17, and any unlisted mode maps to itself.
int SaveRun::rowTableMode(int mode) {
    switch (mode) {
    case 32:
        return 2;
    case 24:
    case 19:
        return 19;
    case 25:
        return 21;
    case 28:
        return 20;
    case 11:
        return 17;
    default:
        return mode;
    }
}

bool SaveRun::exists(const QString& sql, const db::Params& params) {
    // " LIMIT 1" is appended, so sql must not end with its own LIMIT or a semicolon.
    return db.queryFirst(sql + QStringLiteral(" LIMIT 1"), params).has_value();
}

// Returns Stop so that a check can end with return run.refuse(...).
Step SaveRun::refuse(const QString& message, std::optional<int> focusField, bool selectAll) {
    prompt::warning(message);
    if (focusField)
        fields.focus(*focusField, selectAll);
    return Step::Stop;
}

bool SaveRun::askYes(const QString& text, prompt::Icon icon,
                     std::optional<prompt::Answer> defaultButton) {
    return prompt::question(text, prompt::Buttons::YesNo, defaultButton, icon) ==
           prompt::Answer::Yes;
}

} // namespace editors
