#pragma once

#include "documentkinds.h"

#include "db/database.h"
#include "editors/editorfields.h"

#include <QDate>
#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

// The stock document editor's state that its commands share, and the saving of a
// document's header, without the window: the window answers the header fields from its
// controls, tests from a field table.
namespace stock {

struct DocumentSession {
    explicit DocumentSession(int documentKind = kind::Receipt);

    int kind;
    std::vector<HeaderField> layout;
    // The header row's key, 0 while a new document has none (a day menu's too).
    std::int64_t documentId = 0;
    int copyFlag = 0;
    std::int64_t copySourceId = 0;
    int modifiedFlag = 0;
    int savedFlag = 0;
    // -1 while an expense is written without showing the editor: a taken number is
    // replaced without asking.
    int autoExpense = 0;
    // A day menu's menu type and its menu types with planned days.
    std::int64_t menuTypeId = 0;
    QString dayMenuTypeKeys;
    // The comment box.
    QString comment;
    // -1 while a copy written as the editor opened has not been saved since.
    int copyCreatedFlag = 0;
    // -1 when the expense is the issue of a menu-requirement opened from its editor.
    int requirementExpense = 0;
    // The user's Cancel of a food norm's question closes the editor without saving.
    std::function<void()> closeEditor;

    bool isNewOrCopy() const { return documentId == 0 || copyFlag == -1; }
    KindTables tables() const { return TablesOf(kind); }
    int fieldByCaption(const QString& caption) const;
};

enum class SaveOutcome {
    Saved,   // written, or nothing to write
    Refused, // a check refused, the user cancelled or the write failed: nothing written
};

// Checks the header fields, settles the number and writes the header row in one
// transaction. A failed write is reported and leaves the file and the window as they were.
SaveOutcome SaveDocumentHeader(DocumentSession& session, editors::EditorFields& fields,
                               db::Database& database);

// The next free document number after the given one in the whole table, letter case
// ignored.
QString FreeNumberAfter(db::Database& database, const QString& table, const QString& column,
                        const QString& taken);

// Whether the number is used by another row of the table, letter case ignored.
bool NumberTaken(db::Database& database, const QString& table, const QString& column,
                 const QString& number, std::int64_t ownId);

} // namespace stock
