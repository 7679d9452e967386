#pragma once

#include "database.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace db {

// Writes the rows of one owner anew over the rows it has, in the order of their keys: the
// k-th row held takes the k-th new row's values where they differ, new rows beyond those held
// are added, and rows held beyond the new ones are deleted. The result reads as if the old
// rows had been deleted and the new ones inserted in their order, except that the keys are
// kept. A row that stays the same is not written again, so writing a document's lines anew
// after a small change costs only the change. The fields name the new rows' values in order;
// the rows held are those whose ownerField equals owner.
void OverwriteRows(Database& database, const QString& table, const QString& keyField,
                   const QString& ownerField, const Value& owner, const QStringList& fields,
                   const std::vector<Params>& rows);

} // namespace db
