#pragma once

#include "schema.h"

#include "db/database.h"
#include "db/transaction.h"

#include <QString>

// The steps that bring an opened file up to date, run in this order on every open:
// missing tables of the second list, missing columns with their data moves, column types,
// index pass and version stamp. Each step that changes a table does so in a transaction,
// so an interrupted step leaves the file as it was and the next open simply does it again.
namespace database::detail {

// Thrown once a failure's message has been shown: the open ends and answers false.
struct OpenAborted {};

void CreateMissingTables(db::Database& db);
// First rows of a second-list table just made; part of that table's transaction.
void WriteFirstRows(db::Database& db, const TableDefinition& def);
void AddMissingColumns(db::Database& db);
void FixPlanMenuEnergyShares(db::Database& db);
void EnsureColumnTypes(db::Database& db);
void IndexIdColumns(db::Database& db);
void CreateAddedIndexes(db::Database& db);
// Answers whether the file took this build's version, i.e. it was made or upgraded by another.
bool StampVersion(db::Database& db, bool databaseIsNewer);

// Shared pieces of the steps.

// "Обнаружены ошибки ... Отсутствует таблица: <table>. ..."
QString MissingTableText(const QString& table);
// "Не удалось обновить структуру таблицы <table>. ..."
QString StructureFailureText(const QString& table);

// The column as stored, found without regard to case; empty when the table lacks it.
QString FindColumn(db::Database& db, const QString& table, const QString& column);
// The key of the table's first row (table order), or Null when it has none.
db::Value FirstRowId(db::Database& db, const QString& table);

// Runs a step whose failure is passed over: what it wrote is undone and the caller goes on.
// A full disk or a failing file is never passed over: it ends the open with its message.
template <class F> bool Attempt(db::Database& db, F&& step) {
    try {
        db::Transaction t(db);
        step();
        t.commit();
        return true;
    } catch (const db::Error& e) {
        if (e.isStorageFailure())
            throw;
        return false;
    }
}

} // namespace database::detail
