#include "core/actionlog.h"
#include "core/dbhelpers.h"
#include "core/settingsrow.h"
#include "support/tempdatafolder.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

class DbHelpersTest : public ::testing::Test {
protected:
    void SetUp() override {
        core::SetCurrentDatabase(
            db::Database::open(data.file(QStringLiteral("vexa.mdb")), db::OpenMode::CreateNew));
        core::CurrentDatabase()->executeScript(QStringLiteral(
            "CREATE TABLE card_recipes (id INTEGER PRIMARY KEY AUTOINCREMENT, "
            "cname VARCHAR(50) COLLATE NOCASE, nom VARCHAR(10) COLLATE NOCASE);"
            "INSERT INTO card_recipes (cname, nom) VALUES ('Борщ', NULL), ('Каша', '2');"));
    }
    void TearDown() override { core::CloseDatabase(); }

    TempDataFolder data;
};

TEST_F(DbHelpersTest, LookupValueAnswersTheFirstRowOrEmptyText) {
    using db::Value;
    const QString byId = QStringLiteral("SELECT * FROM card_recipes WHERE id = ?");
    EXPECT_EQ(core::LookupValue(byId, QStringLiteral("CNAME"), {Value(1)}),
              Value(QStringLiteral("Борщ")));
    EXPECT_TRUE(core::LookupValue(byId, QStringLiteral("nom"), {Value(1)}).isNull());
    EXPECT_EQ(core::LookupValue(QStringLiteral("SELECT * FROM card_recipes ORDER BY id DESC"),
                                QStringLiteral("cname")),
              Value(QStringLiteral("Каша")));
    const Value empty(QString{});
    EXPECT_EQ(core::LookupValue(byId, QStringLiteral("cname"), {Value(99)}), empty);
    EXPECT_EQ(core::LookupValue(byId, QStringLiteral("missing"), {Value(1)}), empty);
    EXPECT_EQ(core::LookupValue(QStringLiteral("SELEC broken"), QStringLiteral("x")), empty);
    EXPECT_EQ(core::LookupValue(QStringLiteral("SELECT * FROM none"), QStringLiteral("x")), empty);

    EXPECT_EQ(core::CountRows(QStringLiteral("SELECT * FROM card_recipes")), 2);
    EXPECT_EQ(core::CountRows(QStringLiteral("SELECT * FROM card_recipes WHERE id > 5")), 0);
    EXPECT_EQ(core::CountRows(QStringLiteral("not sql")), 0);
}

TEST_F(DbHelpersTest, AFailureAnsweredWithANeutralValueIsWrittenToTheActionLog) {
    EXPECT_EQ(core::LookupValue(QStringLiteral("SELECT * FROM none"), QStringLiteral("x")),
              db::Value(QString{}));
    EXPECT_EQ(core::CountRows(QStringLiteral("SELECT * FROM gone")), 0);
    // A row that is simply not there is no failure.
    EXPECT_EQ(core::CountRows(QStringLiteral("SELECT * FROM card_recipes WHERE id > 5")), 0);
    QFile log(core::ActionLogPath());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QStringList lines =
        QString::fromUtf8(log.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QStringList failures;
    for (const QString& l : lines)
        if (l.contains(QStringLiteral("Ошибка базы данных")))
            failures << l;
    ASSERT_EQ(failures.size(), 2);
    EXPECT_TRUE(failures[0].contains(QStringLiteral("в LookupValue: ")));
    EXPECT_TRUE(failures[0].contains(QStringLiteral("none")));
    EXPECT_TRUE(failures[1].contains(QStringLiteral("в CountRows: ")));
}

TEST(SettingsRow, OneRuleForYesNoColumnsWhereverTheyAreRead) {
    const struct {
        db::Value stored;
        bool yes;
    } cases[] = {
        {db::Value(-1), true},     {db::Value(1), true},    {db::Value(0), false},
        {db::Value(), false},      {db::Value(-1.0), true}, {db::Value("True"), true},
        {db::Value("-1"), true},   {db::Value("0"), false}, {db::Value(""), false},
        {db::Value("нет"), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(core::JetBool(c.stored), c.yes) << c.stored.toString().toStdString();
}

TEST_F(DbHelpersTest, TheSettingsRowIsReadInOnePlace) {
    EXPECT_FALSE(core::SettingsRow::read().found); // no INF table: everything off
    core::CurrentDatabase()->executeScript(QStringLiteral(
        "CREATE TABLE INF (IDLU INTEGER PRIMARY KEY AUTOINCREMENT, VestSkl BOOLEAN NOT NULL "
        "DEFAULT 0, norms BOOLEAN NOT NULL DEFAULT 0, \"5week\" INTEGER, NACEN_PR FLOAT, "
        "NewSanpin INTEGER);"
        "INSERT INTO INF (VestSkl, norms, \"5week\", NACEN_PR, NewSanpin) "
        "VALUES (1, 0, 2, '12,5', NULL);"));
    const core::SettingsRow row = core::SettingsRow::read();
    EXPECT_TRUE(row.found);
    EXPECT_EQ(row.IDLU, 1);
    EXPECT_TRUE(row.VestSkl); // 1, written by another program, is yes as -1 is
    EXPECT_FALSE(row.norms);
    EXPECT_FALSE(row.eatings); // no such column
    EXPECT_EQ(row.workingWeek, 2);
    EXPECT_DOUBLE_EQ(row.NACEN_PR, 12.5);
    EXPECT_FALSE(row.NewSanpin.has_value());
}

TEST_F(DbHelpersTest, HelpersAnswerNeutralValuesWithoutADatabase) {
    core::CloseDatabase();
    core::CloseDatabase();
    EXPECT_EQ(core::CurrentDatabase(), nullptr);
    EXPECT_EQ(core::LookupValue(QStringLiteral("SELECT 1 AS x"), QStringLiteral("x")),
              db::Value(QString{}));
    EXPECT_EQ(core::CountRows(QStringLiteral("SELECT 1")), 0);
    auto rows = std::make_unique<db::RowSet>();
    core::CloseRecordset(rows);
    core::CloseRecordset(rows);
    EXPECT_EQ(rows, nullptr);
}

TEST(QuoteSql, DoublesQuotesAndCutsBeforeTheNumberSign) {
    const struct {
        const char* text;
        bool cut;
        const char* expected;
    } cases[] = {
        {"Сок \"Добрый\"", false, "Сок \"\"Добрый\"\""},
        {"a\"\"b", false, "a\"\"\"\"b"},
        {"it's", false, "it's"},
        {"Борщ №5", true, "Борщ"},
        {"Щи №5", true, "Щи"},
        {"№5 суп", true, "№5 суп"},
        {"а№5", true, ""},
        {"без \"номера\"", true, "без \"\"номера\"\""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(core::QuoteSql(QString::fromUtf8(c.text), c.cut), QString::fromUtf8(c.expected))
            << c.text;
}

TEST(SafeUBound, AnswersMinusOneForArraysNeverSized) {
    EXPECT_EQ(core::SafeUBound(std::vector<int>{}), -1);
    EXPECT_EQ(core::SafeUBound(std::vector<int>{7}), 0);
    const std::vector<std::vector<double>> grid{{1, 2, 3}, {4, 5, 6}};
    EXPECT_EQ(core::SafeUBoundOfDim(grid, 1), 1);
    EXPECT_EQ(core::SafeUBoundOfDim(grid, 2), 2);
    EXPECT_EQ(core::SafeUBoundOfDim(grid, 3), -1);
    EXPECT_EQ(core::SafeUBoundOfDim(std::vector<std::vector<double>>{}, 2), -1);
}

} // namespace
