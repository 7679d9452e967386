#pragma once

#include "db/database.h"

#include <QString>

namespace database {

// The check of the database run at start-up and from the service menu: menu-requirements
// of vanished day menus and menu-requirements of which only some parts were written are
// deleted, the working copies of menu-requirements emptied, recipe lines entered over and
// over (only when skipRecipes is false) and dishes placed twice on one day and meal of a
// plan-menu removed. Progress goes to the main window's status text (unless silent) and
// progress bar; nothing is asked and a failing statement is passed over.
//
// A menu-requirement that its journal would refuse to delete (approved, or naming an
// expense document that exists) is kept whole, and the action log names it.
//
// Does nothing at all until the main window has loaded: at both calls of a normal start it
// returns at once, and it never loads the main window for its own sake.
void CheckAndRepairDatabase(bool& silent, bool& skipRecipes);

// The steps of the check on the given database, whatever the state of the main window;
// answers how many rows it repaired.
int RunDatabaseCheck(db::Database& database, bool silent, bool skipRecipes);

// The texts of the check.
namespace checktexts {
inline const QString Checking = QStringLiteral("Выполняется проверка базы данных...");
inline const QString Repairing = QStringLiteral("Выполняется устранение ошибок в базе данных...");
} // namespace checktexts

} // namespace database
