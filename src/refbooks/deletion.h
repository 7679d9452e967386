#pragma once

#include "db/database.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

// Deleting the selected rows of a reference book or journal, without a window: the
// confirmation, the progress text, the loop over the rows with each mode's rule (its checks,
// questions and cascade) and the refusals. Each row's checks and deletes are one
// transaction: a row goes whole or stays whole. The window refreshes its lists afterwards.
namespace refbooks {

// One selected row of the working list.
struct RowToDelete {
    int position = 0;      // from 1, in the list's order
    std::int64_t key = 0;  // the hidden key column read as a number, an empty cell as 0
    bool keyEmpty = false; // the key cell holds no text
    QStringList texts;     // the row's cells by model column (0 is the row's own text)
};

struct DeletionInput {
    int mode = 0;
    bool masterList = true; // the working list is the master list "Спр"
    int rowCount = 0;       // rows of the working list
    std::vector<RowToDelete> selected;
    // Food norms: the eaters' type of the filter, and the master list's current row, by which
    // the rule chooses between a whole group and one product; the group name is the one of
    // the current row's group.
    std::int64_t normEaterType = 0;
    QString normGroup;
    bool normTotalRow = false;
};

struct DeletionResult {
    bool asked = false;       // the list had rows and the command got past its first checks
    bool confirmed = false;   // the loop ran
    bool endedAtOnce = false; // a rule's answer ended the command: no refresh, no result
    int deleted = 0;
    int firstPosition = 0; // the first selected row that reached its rule, 0 for none
    // The recipe lines deleted belong to this card (recalculation is offered for it).
    QString recipeCardName;
    std::int64_t recipeCardId = 0;
};

// Runs the command on the open database through the prompt interface, showing the
// progress text in the status bar. An empty list does nothing at all.
DeletionResult DeleteRows(db::Database& database, const DeletionInput& input);

// "Удалено строк: 3", "Удалено меню: 1", ...
QString DeletionResultText(int mode, bool masterList, int deleted);

// Deletes every food norm of an eaters' type with its quantities per meal, in one
// transaction; answers how many norms went.
int DeleteNormsOfType(db::Database& database, std::int64_t eaterTypeId);

} // namespace refbooks
