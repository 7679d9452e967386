#pragma once

#include "db/database.h"
#include "support/tempdatafolder.h"

#include <gtest/gtest.h>

#include <QDate>

#include <cstdint>
#include <optional>

// A fresh database with the engine's tables as the current database, costs rounded to 3
// decimals, and small builders for the rows the tests need.
class KitchenTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    db::Database& database();

    std::int64_t unit(double gramsPerUnit);
    std::int64_t product(const QString& name, std::optional<std::int64_t> unitId,
                         db::Value plannedPrice = db::Value());
    void composition(std::int64_t productId, db::Value fat, db::Value protein, db::Value carbohyd,
                     db::Value calories, db::Value inedible);
    std::int64_t card(const QString& name, std::int64_t category = 0,
                      db::Value markup = db::Value());
    std::int64_t line(std::int64_t cardId, std::int64_t productId, double brutto, double netto);
    std::int64_t nested(std::int64_t cardId, std::int64_t nestedCardId, double netto,
                        double brutto = 0);
    void comment(std::int64_t cardId, std::int64_t productId, double brutto, double netto);
    void variant(std::int64_t cardId, std::int64_t productId, double brutto, double netto);
    void output(std::int64_t cardId, std::int64_t eaterTypeId, int grams);
    std::int64_t eaterType(bool inUse = true, std::int64_t menuType = 0);
    void settingsRow(bool seasonal, bool markup, db::Value generalMarkup = db::Value());
    std::int64_t receipt(const QDate& date, bool posted);
    std::int64_t batch(std::int64_t productId, std::int64_t receiptId, double cost,
                       std::int64_t unitId, double quantity = 1);
    std::int64_t openingBalance(std::int64_t productId, double cost, std::int64_t unitId,
                                std::optional<QDate> date);
    void season(std::int64_t productId, int firstMonth, int lastMonth, double percent);
    db::Value field(const QString& table, std::int64_t id, const QString& name);

    TempDataFolder m_folder;
};
