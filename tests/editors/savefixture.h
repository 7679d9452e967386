#pragma once

#include "editorfixture.h"

#include "editors/editorfields.h"
#include "editors/editorstate.h"
#include "editors/saverun.h"

#include <deque>
#include <optional>
#include <vector>

// The OK command run without its window: the layout and stored row of a mode as the
// editor loads them, the fields as FieldTable values, and the dialogs answered from queues.
class SaveTest : public EditorTest {
protected:
    struct Editor {
        editors::RecordEditorState state;
        core::OpenRequest request;
        editors::FieldTable fields;
    };

    // The editor of the mode for the row (0 a new row), changed unless said otherwise.
    Editor editor(int mode, std::int64_t recordId = 0, int copyFlag = 0);
    // Runs the OK command on it.
    editors::OkResult ok(Editor& e);

    // Rows most cases need.
    std::int64_t eaterType(const QString& shortName, int status = -1, std::int64_t menuType = 0);
    std::int64_t menuType(const QString& name, int status);
    std::int64_t meal(const QString& name);
    std::int64_t category(const QString& name);
    std::int64_t vitamin(const QString& shortName);
    std::int64_t receipt(const QDate& date, int status);
    std::int64_t batch(std::int64_t productId, double quantity, std::int64_t receiptId,
                       db::Fields more = {});
    std::int64_t expenseDocument(const QDate& date, int status);
    std::int64_t writeOff(const QDate& date, int status);

    // A list field with the one entry chosen.
    static void pick(Editor& e, int field, const QString& text, std::int64_t id);
    static long long count(db::Database& database, const QString& sql,
                           const db::Params& params = {});
    long long count(const QString& sql, const db::Params& params = {}) {
        return count(db(), sql, params);
    }

    // Dialog answers: the type of eaters and the plan-menu chosen (nothing: cancelled).
    std::deque<std::optional<std::int64_t>> eaterChoices;
    std::deque<std::optional<std::int64_t>> planMenuChoices;
    std::vector<int> openedBooks;
};
