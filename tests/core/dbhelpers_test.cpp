#include "core/dbhelpers.h"
#include "support/tempdatafolder.h"

#include <gtest/gtest.h>

namespace {

class DbHelpersTest : public ::testing::Test {
protected:
    void SetUp() override {
        core::SetCurrentDatabase(db::Database::open(data.file(QStringLiteral("vexa.mdb")),
                                                    db::OpenMode::CreateNew));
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
