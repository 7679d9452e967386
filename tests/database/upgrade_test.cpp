// Bringing files of older versions up to date: missing tables with their first rows, added
// columns with their data, re-made columns, and what a failing step leaves behind.
#include "dbfixture.h"

#include <QFile>

namespace {

// Builds a file in the old layout, adds the columns the oldest versions held, and fills rows for
// the upgrade steps to read. After one reopen it checks the tables, columns, first rows and moved
// data the current layout expects.
TEST_F(DatabaseFileTest, OldFileGainsTablesColumnsAndItsDataMoves) {
    makeOldFile();
    edit([](db::Database& db) {
        // What files of the oldest versions held beyond the creation list.
        db.execute("ALTER TABLE products ADD COLUMN pname VARCHAR(255)");
        db.execute("ALTER TABLE order_point ADD COLUMN quantity INTEGER");
        db.execute("ALTER TABLE card_recipes ADD COLUMN number INTEGER");
        db.execute("ALTER TABLE receipt ADD COLUMN SUM FLOAT");
        // These get product ids 1 to 4 in this order. The first name has spaces at both ends for
        // the trim check. The fourth holds both a potato word and a carrot word, so its SEZON rows
        // show which match wins.
        for (const char* name :
             {" Картофель молодой ", "Морковь столовая", "Свёкла", "Картофельное пюре с морковью"})
            db.insert("products", {{"pname", name}});
        // A product with no name: its PNAME must stay null through the re-make, not turn into an
        // empty string.
        db.insert("products", {});
        // The card's ca and fe values become CARD_VITAMIN rows 10 and 1.5. Its integer number 12
        // must come back as the text "12" once the column changes type.
        db.insert("card_recipes", {{"cname", "Щи"}, {"ca", 10}, {"fe", 1.5}, {"number", 12}});
        db.insert("card_recipes", {{"cname", "Каша"}, {"c", 2}});
        db.insert("card_recipes", {{"cname", "Кисель"}});
        // The existing "ca" row keeps id 1 and is reused for the cards. "D" gets id 2 and is tied
        // to no card column, so the new vitamins start at id 3.
        db.insert("vitamin", {{"vname", "Кальций"}, {"shname", "ca"}});
        db.insert("vitamin", {{"vname", "Витамин D"}, {"shname", "D"}});
        // Integer quantities that must reappear in the FLOAT column made in place of this one.
        db.insert("order_point", {{"quantity", 3}});
        db.insert("order_point", {{"quantity", 7}});
        // Neither batch names a store, so both are expected to end up in store 1.
        db.insert("storage", {{"quantity", 1}});
        db.insert("storage", {{"quantity", 2}});
        // Only the first of these two rows is expected to receive the first value 100 in vih_kol.
        db.insert("recipes", {{"brutto", 10}});
        db.insert("recipes", {{"brutto", 20}});
        db.insert("vitamin_report", {{"quantity_eatings", 5}, {"quantity_vita", 0.0125}});
        // With no quantity_vita there is nothing to multiply, so qv is expected to stay null.
        db.insert("vitamin_report", {{"quantity_eatings", 5}});
        // The FLOAT SUM is re-made as DOUBLE, and 12.5 must survive the copy through the temporary
        // column.
        db.insert("receipt", {{"SUM", 12.5}});
        // With no RASPS_CALL rows, sumdolpotr is expected to become 100, the same as the empty
        // case in EnergyShareOfPlanMenuTypes.
        db.insert("type_menu", {{"tname", "Основное"}, {"status", 1}});
        // The stored version decides which steps the reopen runs. After it, the row is checked to
        // hold 12 and revision 4.
        db.execute("UPDATE INF SET appMajor = 5, appMinor = 0, appRevision = 20");
    });

    ASSERT_TRUE(reopen());
    // On failure, the joined texts show which prompts appeared.
    EXPECT_TRUE(prompts->texts().isEmpty()) << prompts->texts().join('\n').toStdString();

    // db is a reference into the object file holds, so file must stay alive for every use of db
    // below.
    auto file = openFile();
    db::Database& db = *file;
    // Five rows per dish; the existing "ca" serves, the other four vitamins are made once.
    EXPECT_EQ(
        column(db, "CARD_VITAMIN", "id_card_recipes"),
        QStringList({"1", "1", "1", "1", "1", "2", "2", "2", "2", "2", "3", "3", "3", "3", "3"}));
    // The first card's rows: ca as id 1, then Fe, B1, B2 and C as ids 3 to 6. D (id 2) gets none.
    EXPECT_EQ(column(db, "CARD_VITAMIN", "id_vitamin").mid(0, 5),
              QStringList({"1", "3", "4", "5", "6"}));
    // Only ca and fe had values on the card; the other three rows carry null.
    EXPECT_EQ(column(db, "CARD_VITAMIN", "kol").mid(0, 5),
              QStringList({"10", "1.5", "<null>", "<null>", "<null>"}));
    EXPECT_EQ(column(db, "vitamin", "shname"), QStringList({"ca", "D", "Fe", "B1", "B2", "C"}));
    EXPECT_EQ(column(db, "vitamin", "vname").at(2), QStringLiteral("Железо"));
    // Vitamins tied to card rows read -1. "D", which no card column names, reads 0.
    EXPECT_EQ(column(db, "vitamin", "ispCard"), QStringList({"-1", "0", "-1", "-1", "-1", "-1"}));

    // Seasonal losses: potatoes are tried first; "Свёкла" is not "свекла".
    EXPECT_EQ(column(db, "SEZON", "id_PRODUCT"),
              QStringList({"1", "1", "1", "1", "2", "2", "4", "4", "4", "4"}));
    // The first four rows belong to product 1.
    EXPECT_EQ(column(db, "SEZON", "MES_N").mid(0, 4), QStringList({"8", "10", "0", "2"}));
    // Product 1 takes 25, 30, 35 and 40; product 2 starts with 20 and 25. Product 3 has no rows at
    // all.
    EXPECT_EQ(column(db, "SEZON", "PROZ").mid(0, 6),
              QStringList({"25", "30", "35", "40", "20", "25"}));

    // The collection every card now points at exists as row 1.
    EXPECT_EQ(column(db, "card_recipes", "id_receptur"), QStringList({"1", "1", "1"}));
    EXPECT_EQ(column(db, "RECEPTUR", "ID"), QStringList{"1"});

    // Columns that changed type: old values under the new name, copied into the new type.
    EXPECT_EQ(declaredType(db, "order_point", "quantity1"), QStringLiteral("INTEGER"));
    // The old INTEGER column is kept as quantity1, and the new FLOAT quantity holds the copied 3
    // and 7.
    EXPECT_EQ(declaredType(db, "order_point", "quantity"), QStringLiteral("FLOAT"));
    EXPECT_EQ(column(db, "order_point", "quantity"), QStringList({"3", "7"}));
    EXPECT_EQ(declaredType(db, "card_recipes", "number"), QStringLiteral("VARCHAR(10)"));
    EXPECT_EQ(column(db, "card_recipes", "number"), QStringList({"12", "<null>", "<null>"}));
    // This checks the stored value, not only the declared type: 12 has become text.
    EXPECT_TRUE(db.scalar("SELECT number FROM card_recipes WHERE id = 1").isText());

    // Re-made columns keep their values, trimmed where text.
    EXPECT_EQ(declaredType(db, "products", "PNAME"), QStringLiteral("LONGTEXT"));
    // " Картофель молодой " has lost the spaces at both ends.
    EXPECT_EQ(column(db, "products", "PNAME").first(), QStringLiteral("Картофель молодой"));
    EXPECT_EQ(column(db, "products", "PNAME").last(), QStringLiteral("<null>"));
    EXPECT_EQ(declaredType(db, "receipt", "SUM"), QStringLiteral("DOUBLE"));
    EXPECT_EQ(column(db, "receipt", "SUM"), QStringList{"12.5"});
    // The temporary column used during the re-make is gone once it succeeds.
    EXPECT_FALSE(columnNames(db, "receipt").contains("SUM2", Qt::CaseInsensitive));

    // First values go to the first row only.
    EXPECT_EQ(column(db, "recipes", "vih_kol"), QStringList({"100", "<null>"}));
    // Stores: batches without one go to store 1.
    EXPECT_EQ(column(db, "storage", "IDSS"), QStringList({"1", "1"}));
    EXPECT_EQ(column(db, "order_point", "IDSS"), QStringList({"1", "1"}));
    // Half to even at three digits: 5 x 0.0125 = 0.0625.
    EXPECT_EQ(column(db, "vitamin_report", "qv"), QStringList({"0.062", "<null>"}));
    // Each column has one row, so joining the three gives sezon, allDays, sumdolpotr in that
    // order.
    EXPECT_EQ(column(db, "type_menu", "sezon") + column(db, "type_menu", "allDays") +
                  column(db, "type_menu", "sumdolpotr"),
              QStringList({"1", "-1", "100"}));

    // Pairs a settings column with the text its single row is expected to show after the upgrade.
    struct Option {
        const char* name;
        const char* value;
    };
    const Option options[] = {
        {"allPrint", "1"},      {"out", "1"},          {"vloj", "0"},
        {"VestSkl", "-1"},      {"vidsbornik", "-1"},  {"NewSanpin", "0"},
        {"TaimOut", "150"},     {"5week", "1"},        {"wordAll", "0"},
        {"allrazd", "-1"},      {"Galka", "-1"},       {"ImPP", "<null>"},
        {"vidsbornikSCH", "0"}, {"NewSanpinSCH", "1"}, {"nazvSbornik", "<null>"},
        {"appMajor", "12"},     {"appRevision", "4"},
    };
    // Each option is streamed by name so a failure shows which column differs.
    for (const Option& o : options)
        EXPECT_EQ(column(db, "INF", o.name), QStringList{o.value}) << o.name;
}

// Drops from a current file the columns later versions added and checks what the upgrade puts
// back. Stored store numbers are kept, NewSanpin is derived from sanPin, nomerNaklText is filled
// from nomerNakl, and a missing collection is made.
TEST_F(DatabaseFileTest, ColumnAddedLaterKeepsStoresAndFollowsSanPin) {
    makeCurrentFile();
    edit([](db::Database& db) {
        // SQLite refuses to drop a column that an index uses, so each index goes first.
        db.execute("DROP INDEX storage_rddate");
        db.execute("ALTER TABLE storage DROP COLUMN rddate");
        // One batch already in store 2, which must be kept; the other has none and is expected to
        // get store 1.
        db.insert("storage", {{"IDSS", 2}});
        db.insert("storage", {});
        // The edition of the rules follows the older flag when only it was there.
        db.execute("ALTER TABLE INF DROP COLUMN NewSanpin");
        db.execute("UPDATE INF SET sanPin = -1");
        db.execute("ALTER TABLE receipt DROP COLUMN nomerNaklText");
        // 41 must reappear as "41" in the rebuilt text column. The second row's null stays null.
        db.insert("receipt", {{"nomerNakl", 41}});
        db.insert("receipt", {});
        // Cards from before collections, in a file whose collection book is empty.
        db.execute("DROP INDEX card_recipes_id_receptur");
        db.execute("ALTER TABLE card_recipes DROP COLUMN id_receptur");
        // The collection table is emptied, so the upgrade must create row 1 ("Сборник") itself
        // before pointing the card at it.
        db.execute("DELETE FROM RECEPTUR");
        db.insert("card_recipes", {{"cname", "Щи"}});
    });
    ASSERT_TRUE(reopen());
    EXPECT_TRUE(prompts->texts().isEmpty());
    auto file = openFile();
    EXPECT_EQ(column(*file, "card_recipes", "id_receptur"), QStringList{"1"});
    EXPECT_EQ(column(*file, "RECEPTUR", "ID") + column(*file, "RECEPTUR", "namev"),
              QStringList({"1", "Сборник"}));
    EXPECT_EQ(column(*file, "storage", "IDSS"), QStringList({"2", "1"}));
    EXPECT_EQ(column(*file, "INF", "NewSanpin"), QStringList{"1"});
    EXPECT_EQ(column(*file, "receipt", "nomerNaklText"), QStringList({"41", "<null>"}));
}

// sumdolpotr left empty or 0 is filled from the RASPS_CALL rows, while 80 is kept. Status 0 rows
// count proz1 and status -1 rows count proz2. Case two gives 25 + 35 + 15 = 75. Case three gives
// 60 + 40 = 100, ignoring the 5. With no rows the share is 100.
TEST_F(DatabaseFileTest, EnergyShareOfPlanMenuTypes) {
    struct Share {
        int status, proz1, proz2;
    };
    struct Case {
        std::vector<Share> meals;
        const char* share;
    };
    const Case cases[] = {
        {{}, "100"},
        {{{0, 25, 0}, {0, 35, 0}, {-1, 0, 15}}, "75"},
        {{{0, 60, 0}, {-1, 5, 40}}, "100"},
    };
    for (const Case& c : cases) {
        // Failures are labelled with the expected share so the case is identifiable.
        SCOPED_TRACE(c.share);
        // Each case starts from a fresh current file, not the one the previous case upgraded.
        QFile::remove(path);
        makeCurrentFile();
        edit([&](db::Database& db) {
            for (const Share& s : c.meals)
                db.insert("RASPS_CALL",
                          {{"status", s.status}, {"proz1", s.proz1}, {"proz2", s.proz2}});
            db.insert("type_menu", {{"tname", "a"}, {"sumdolpotr", 80}});
            db.insert("type_menu", {{"tname", "b"}, {"sumdolpotr", 0}});
            db.insert("type_menu", {{"tname", "c"}});
        });
        ASSERT_TRUE(reopen());
        // The check runs after the reopen so it sees the upgraded values.
        edit([&](db::Database& db) {
            EXPECT_EQ(column(db, "type_menu", "sumdolpotr"), QStringList({"80", c.share, c.share}));
        });
    }
}

// A column re-make blocked half-way must leave the column, its values and no temporary column
// behind. Once the blocker is removed, the next open completes it, trimming text and keeping an
// empty string empty.
TEST_F(DatabaseFileTest, ReMakeCompletesOrLeavesTheFileAsItWas) {
    makeCurrentFile();
    edit([](db::Database& db) {
        // The name's own index goes with the column it indexes.
        db.execute("DROP INDEX products_pname");
        db.execute("ALTER TABLE products DROP COLUMN PNAME");
        db.execute("ALTER TABLE products ADD COLUMN pname VARCHAR(255)");
        db.insert("products", {{"pname", " Молоко "}});
        db.insert("products", {{"pname", ""}});
        // An index on the column stops the re-make half-way.
        db.execute("CREATE INDEX products_by_name ON products (pname)");
    });
    // The open fails and exactly one message is shown.
    EXPECT_FALSE(reopen());
    ASSERT_EQ(prompts->messages().size(), 1u);
    // This message carries no icon, unlike the Critical one when a table cannot be made.
    EXPECT_EQ(prompts->messages()[0].icon, prompt::Icon::None);
    const QString text = prompts->texts()[0];
    EXPECT_TRUE(text.startsWith(
        QStringLiteral("Не удалось изменить размер текстового поля в таблице PRODUCTS. Ошибка: ")));
    EXPECT_TRUE(text.endsWith(QStringLiteral(" Закройте другие программы, использующие базу "
                                             "данных и отройте программу в монопольном режиме.")));
    // The file is untouched: old type, untrimmed values, no PNAME2. The blocking index is then
    // dropped so the next open can succeed.
    edit([](db::Database& db) {
        EXPECT_EQ(declaredType(db, "products", "pname"), QStringLiteral("VARCHAR(255)"));
        EXPECT_EQ(column(db, "products", "pname"), QStringList({" Молоко ", ""}));
        EXPECT_FALSE(columnNames(db, "products").contains("PNAME2", Qt::CaseInsensitive));
        db.execute("DROP INDEX products_by_name");
    });

    // Cleared so the next check sees only prompts from the second open.
    prompts->clear();
    ASSERT_TRUE(reopen());
    EXPECT_TRUE(prompts->texts().isEmpty());
    edit([](db::Database& db) {
        EXPECT_EQ(declaredType(db, "products", "PNAME"), QStringLiteral("LONGTEXT"));
        // The spaces are trimmed, while "" stays empty rather than becoming null.
        EXPECT_EQ(column(db, "products", "PNAME"), QStringList({"Молоко", ""}));
    });
}

// A receipt holding SUM2 but no SUM gets its values back under SUM and loses SUM2. In day_menu,
// where SUM exists, SUM2 must stay.
TEST_F(DatabaseFileTest, ValuesStrandedInATemporaryColumnAreRecovered) {
    makeCurrentFile();
    edit([](db::Database& db) {
        // An older program stopped between dropping SUM and making it again.
        db.execute("ALTER TABLE receipt DROP COLUMN SUM");
        db.execute("ALTER TABLE receipt ADD COLUMN SUM2 DOUBLE");
        db.insert("receipt", {{"SUM2", 42.5}});
        // Beside a column of the right type the temporary one is not touched.
        db.execute("ALTER TABLE day_menu ADD COLUMN SUM2 DOUBLE");
    });
    ASSERT_TRUE(reopen());
    auto file = openFile();
    EXPECT_EQ(column(*file, "receipt", "SUM"), QStringList{"42.5"});
    EXPECT_FALSE(columnNames(*file, "receipt").contains("SUM2"));
    EXPECT_TRUE(columnNames(*file, "day_menu").contains("SUM2"));
}

TEST_F(DatabaseFileTest, FailingStepEndsTheOpenAndLeavesItsTableAsItWas) {
    makeCurrentFile();
    // A table that cannot be made: its name is taken by a view.
    edit([](db::Database& db) {
        // SORT is dropped too. The failed open must not make it, and the later good open must.
        db.execute("DROP TABLE STORAGES");
        db.execute("DROP TABLE SORT");
        // A view now holds the name, so creating the table STORAGES fails.
        db.execute("CREATE VIEW STORAGES AS SELECT 1 AS IDSS");
        // Marks the file as old enough for the steps that create these tables to run.
        db.execute("UPDATE INF SET appMajor = 11");
    });
    EXPECT_FALSE(reopen());
    EXPECT_EQ(prompts->texts(), QStringList(QStringLiteral(
                                    "Не удалось создать таблицу STORAGES. Продолжение работы с "
                                    "базой данных невозможно!")));
    EXPECT_EQ(prompts->messages()[0].icon, prompt::Icon::Critical);
    edit([](db::Database& db) {
        EXPECT_TRUE(db::findTable(db, "SORT").isEmpty());
        // The version is not advanced when a step fails.
        EXPECT_EQ(column(db, "INF", "appMajor"), QStringList{"11"});
        db.execute("DROP VIEW STORAGES");
    });

    // A column whose data move fails: the entry is undone whole and redone next time.
    prompts->clear();
    edit([](db::Database& db) {
        db.execute("ALTER TABLE receipt DROP COLUMN nomerNaklText");
        db.execute("ALTER TABLE receipt DROP COLUMN rtime");
        db.insert("receipt", {{"nomerNakl", 7}});
        // The trigger aborts every UPDATE on receipt, which the test expects to make the RECEIPT
        // step fail.
        db.execute("CREATE TRIGGER receipt_locked BEFORE UPDATE ON receipt "
                   "BEGIN SELECT RAISE(ABORT, 'locked'); END");
    });
    EXPECT_FALSE(reopen());
    EXPECT_EQ(prompts->texts(), QStringList(QStringLiteral(
                                    "Не удалось обновить структуру таблицы RECEIPT. Продолжение "
                                    "работы с базой данных невозможно!")));
    edit([](db::Database& db) {
        // Both columns the step had added are gone again, so the step is undone as a whole.
        EXPECT_FALSE(columnNames(db, "receipt").contains("nomerNaklText"));
        EXPECT_FALSE(columnNames(db, "receipt").contains("rtime"));
        EXPECT_EQ(column(db, "INF", "appMajor"), QStringList{"11"});
        // With the trigger gone, the next open can redo the step.
        db.execute("DROP TRIGGER receipt_locked");
    });
    prompts->clear();
    ASSERT_TRUE(reopen());
    EXPECT_TRUE(prompts->texts().isEmpty());
    edit([](db::Database& db) {
        EXPECT_EQ(column(db, "receipt", "nomerNaklText"), QStringList{"7"});
        EXPECT_FALSE(db::findTable(db, "SORT").isEmpty());
        // STORAGES is a table again and has its first row.
        EXPECT_EQ(column(db, "STORAGES", "name"), QStringList{"Склад №1"});
        EXPECT_EQ(column(db, "INF", "appMajor"), QStringList{"12"});
    });
}

} // namespace
