#pragma once

#include "core/dbhelpers.h"
#include "core/globals.h"
#include "core/listdialogstate.h"
#include "support/tempdatafolder.h"

#include <gtest/gtest.h>

// A fresh data folder with a database holding the tables the core services read, in
// the column types the program's schema uses. Shared state starts afresh in each test.
class CoreDbTest : public ::testing::Test {
protected:
    void SetUp() override {
        core::listState() = core::ListDialogState{};
        core::globals().WindowMode = 0;
        static_cast<core::OpenWindowValues&>(core::globals()) = {};
        core::globals().ChangedFlag = 0;
        core::globals().SearchMode = -1;
        core::globals().StatementRequestCount = 0;
        core::globals().AutoCompleteOn = true;
        auto database =
            db::Database::open(m_folder.file(QStringLiteral("test.db")), db::OpenMode::CreateNew);
        database->executeScript(QString::fromUtf8(Schema));
        core::SetCurrentDatabase(std::move(database));
    }
    void TearDown() override { core::CloseDatabase(); }

    db::Database& db() { return *core::CurrentDatabase(); }
    void exec(const QString& sql, const db::Params& params = {}) { db().execute(sql, params); }

    static constexpr const char* Schema = R"SQL(
BEGIN;
CREATE TABLE type_meal (id INTEGER PRIMARY KEY AUTOINCREMENT, tname VARCHAR(255));
CREATE TABLE type_culinary (id INTEGER PRIMARY KEY AUTOINCREMENT, cname VARCHAR(255));
CREATE TABLE card_recipes (id INTEGER PRIMARY KEY AUTOINCREMENT, cname VARCHAR(255),
  id_type_meal INTEGER, number VARCHAR(10), numRec VARCHAR(50));
CREATE TABLE type_eating (id INTEGER PRIMARY KEY AUTOINCREMENT, ename VARCHAR(255),
  shname VARCHAR(50), status BOOLEAN NOT NULL DEFAULT 0, id_type_menu INTEGER);
CREATE TABLE recipes (id INTEGER PRIMARY KEY AUTOINCREMENT, id_card_recipes INTEGER,
  id_product INTEGER, isComment BOOLEAN NOT NULL DEFAULT 0,
  isVariant BOOLEAN NOT NULL DEFAULT 0, comment VARCHAR(255), isCard BOOLEAN NOT NULL DEFAULT 0);
CREATE TABLE output (id INTEGER PRIMARY KEY AUTOINCREMENT, id_card_recipe INTEGER,
  id_type_eating INTEGER, output1 INTEGER);
CREATE TABLE eating (id INTEGER PRIMARY KEY AUTOINCREMENT, ename VARCHAR(100));
CREATE TABLE norms (id INTEGER PRIMARY KEY AUTOINCREMENT, id_type_eating INTEGER, norm FLOAT,
  id_product INTEGER, gname VARCHAR(255));
CREATE TABLE product_group (id INTEGER PRIMARY KEY AUTOINCREMENT, pname VARCHAR(255));
CREATE TABLE day_menu (id INTEGER PRIMARY KEY AUTOINCREMENT, ddate DATETIME,
  status BOOLEAN NOT NULL DEFAULT 0, id_type_menu INTEGER, nom VARCHAR(10));
CREATE TABLE products (id INTEGER PRIMARY KEY AUTOINCREMENT, id_ed_izmer INTEGER,
  id_product_group INTEGER, pname LONGTEXT);
CREATE TABLE vitamin (id INTEGER PRIMARY KEY AUTOINCREMENT, vname VARCHAR(255), shname VARCHAR(10));
CREATE TABLE replace (id INTEGER PRIMARY KEY AUTOINCREMENT, id_product INTEGER,
  id_product_replace INTEGER, pr_weight FLOAT, repl_weight FLOAT);
CREATE TABLE storage (id INTEGER PRIMARY KEY AUTOINCREMENT, id_product INTEGER, quantity FLOAT,
  id_receipt INTEGER, cost FLOAT, id_ed_izmer INTEGER, status BOOLEAN NOT NULL DEFAULT 0,
  IDSS INTEGER, rddate DATETIME);
CREATE TABLE spisanie_point (id INTEGER PRIMARY KEY AUTOINCREMENT, id_spisanie INTEGER,
  id_storage INTEGER, quantity FLOAT, why VARCHAR(255));
CREATE TABLE expense (id INTEGER PRIMARY KEY AUTOINCREMENT, id_storage INTEGER, quantity FLOAT,
  id_expence_docum INTEGER, id_type_eating INTEGER);
CREATE TABLE receipt (id INTEGER PRIMARY KEY AUTOINCREMENT, "№docum" VARCHAR(20),
  id_supplier INTEGER, rdate DATETIME, status BOOLEAN NOT NULL DEFAULT 0);
CREATE TABLE spisanie (id INTEGER PRIMARY KEY AUTOINCREMENT, "№docum" VARCHAR(20),
  wdate DATETIME, status BOOLEAN NOT NULL DEFAULT 0);
CREATE TABLE expence_docum (id INTEGER PRIMARY KEY AUTOINCREMENT, "№docum" VARCHAR(20),
  ddate DATETIME, status BOOLEAN NOT NULL DEFAULT 0);
CREATE TABLE orders (id INTEGER PRIMARY KEY AUTOINCREMENT, odate DATETIME, "№docum" VARCHAR(20),
  id_supplier INTEGER, status BOOLEAN NOT NULL DEFAULT 0, status1 BOOLEAN NOT NULL DEFAULT 0);
CREATE TABLE supplier (id INTEGER PRIMARY KEY AUTOINCREMENT, sname VARCHAR(255));
CREATE TABLE ed_izmer (id INTEGER PRIMARY KEY AUTOINCREMENT, ename VARCHAR(50), koef FLOAT);
CREATE TABLE days (id INTEGER PRIMARY KEY AUTOINCREMENT, dname VARCHAR(255), id_type_menu INTEGER);
CREATE TABLE INF (IDLU INTEGER PRIMARY KEY AUTOINCREMENT, eatings BOOLEAN NOT NULL DEFAULT 0,
  VestSkl BOOLEAN NOT NULL DEFAULT 0, "5week" INTEGER);
CREATE TABLE type_menu (id INTEGER PRIMARY KEY AUTOINCREMENT, tname VARCHAR(255), status INTEGER,
  sezon INTEGER);
CREATE TABLE STORAGES (IDSS INTEGER PRIMARY KEY AUTOINCREMENT, name VARCHAR(255));
CREATE TABLE NAMETABLE (IDNT INTEGER PRIMARY KEY AUTOINCREMENT, namePole VARCHAR(255),
  nomTable INTEGER, xpole INTEGER);
CREATE TABLE VALUTA (IDVAL INTEGER PRIMARY KEY AUTOINCREMENT, namev VARCHAR(255),
  shnamev VARCHAR(50), status BOOLEAN NOT NULL DEFAULT 0);
CREATE TABLE MENUTR (IDM INTEGER PRIMARY KEY AUTOINCREMENT, date DATETIME,
  status BOOLEAN NOT NULL DEFAULT 0);
CREATE TABLE MENUTM (IDTM INTEGER PRIMARY KEY AUTOINCREMENT, IDM INTEGER, ID_day_menu INTEGER);
CREATE TABLE MENUTR_POINT1 (IDMP1 INTEGER PRIMARY KEY AUTOINCREMENT, idm1 INTEGER,
  id_type_eating INTEGER);
CREATE TABLE RECEPTUR (ID INTEGER PRIMARY KEY AUTOINCREMENT, namev VARCHAR(255), namesh VARCHAR(100));
CREATE TABLE ROOM (idRoom INTEGER PRIMARY KEY AUTOINCREMENT, Name VARCHAR(255));
CREATE TABLE OBORUDOV (idObor INTEGER PRIMARY KEY AUTOINCREMENT, Naim VARCHAR(255));
CREATE TABLE VIDZHIR (IDzhir INTEGER PRIMARY KEY AUTOINCREMENT, naim VARCHAR(255));
CREATE TABLE TIPZHAR (IDzhar INTEGER PRIMARY KEY AUTOINCREMENT, naim VARCHAR(255));
COMMIT;
)SQL";

private:
    TempDataFolder m_folder;
};
