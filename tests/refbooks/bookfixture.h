#pragma once

#include "db/database.h"
#include "support/qstringprint.h"
#include "prompt/scriptedprompt.h"
#include "support/tempdatafolder.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QStringList>

#include <cstdint>
#include <optional>

// A database of the program's own schema, as a new file has it, opened as the current
// database in a fresh data folder with a fixed "today" (15 March 2026), costs rounded to 3
// decimals, a scripted prompt, and builders for the rows the tests need.
class BookTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    db::Database& db();
    static db::Value Id(std::int64_t v) { return db::Value(static_cast<long long>(v)); }
    // The tables and views of the file, to check that nothing is left behind.
    QStringList schemaObjects();
    // Any row of any table, and the number of rows of a table meeting a condition.
    std::int64_t add(const QString& table, const db::Fields& fields);
    long long rows(const QString& table, const QString& where = QStringLiteral("1=1"),
                   const db::Params& params = {});

    std::int64_t unit(const QString& name, double grams);
    std::int64_t group(const QString& name);
    std::int64_t product(const QString& name, std::int64_t groupId, std::int64_t unitId);
    void nutrients(std::int64_t productId, double protein, double fat, double carbohyd,
                   double calories);
    std::int64_t vitamin(const QString& shortName, bool forCards, const QString& name = {});
    void vitaminContent(std::int64_t productId, std::int64_t vitaminId, double milligrams);
    std::int64_t category(const QString& name);
    std::int64_t card(const QString& name, std::int64_t categoryId, const QString& number = {},
                      const QString& recipeNumber = {});
    std::int64_t line(std::int64_t cardId, std::int64_t productId, double brutto, double netto);
    std::int64_t nested(std::int64_t cardId, std::int64_t nestedCardId, double brutto,
                        double netto);
    std::int64_t variantOf(std::int64_t mainLine, std::int64_t cardId, std::int64_t item,
                           double brutto, double netto, bool isCard = false);
    std::int64_t comment(std::int64_t cardId, const QString& text);
    std::int64_t menuType(const QString& name, std::optional<int> season = std::nullopt);
    std::int64_t eaterType(const QString& shortName, std::int64_t menuTypeId, bool inUse = true,
                           const QString& name = {});
    std::int64_t output(std::int64_t cardId, std::int64_t eaterTypeId, int g1, int g2 = 0,
                        int g3 = 0);
    std::int64_t storage(const QString& name);
    std::int64_t receipt(const QDate& date, bool posted, const QString& number = {});
    std::int64_t batch(std::int64_t productId, std::int64_t receiptId, std::int64_t storageId,
                       std::int64_t unitId, double quantity, double cost);
    std::int64_t opening(std::int64_t productId, std::int64_t storageId, std::int64_t unitId,
                         double quantity, double cost, std::optional<QDate> date);
    void expense(std::int64_t batchId, double quantity, const QDate& date, bool posted);
    void writeOff(std::int64_t batchId, double quantity, const QDate& date, bool posted);

    TempDataFolder m_folder;
    prompt::ScopedScriptedPrompt m_prompts;
};
