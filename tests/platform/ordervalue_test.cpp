/*
 * Checks that db::OrderValue sorts values in the order SQLite's ORDER BY gives a column of mixed
 * storage classes. The column holds NULLs, integers, reals, texts and blobs, with cases such as
 * equal integer and real values, a large integer and a real close to it, date-like texts, empty
 * text and an empty blob. The engine's ORDER BY v, k is the reference order. The rows are then
 * sorted in memory by OrderValue::compare with k as tie-break, once with values taken from
 * NumberRow::orderValue and once with OrderValue::of applied to a generic Row.
 */
#include "db/database.h"
#include "db/ordervalue.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <vector>

namespace {

// Values of every kind, sorted in memory, come out in the order SQLite's own ORDER BY gives
// them, whether read from a statement's column or from a value.
TEST(OrderValue, SortsAsTheEngineOrdersAColumn) {
    QTemporaryDir dir;
    auto database = db::Database::open(QDir(dir.path()).filePath(QStringLiteral("o.mdb")),
                                       db::OpenMode::CreateNew);
    // v has no declared type, so each value keeps the storage class it was inserted with.
    database->execute(QStringLiteral("CREATE TABLE t (k INTEGER PRIMARY KEY, v)"));
    const char* values[] = {"'2020-01-02'",
                            "NULL",
                            "2",
                            "1.5",
                            "2.0",
                            "-3",
                            "''",
                            "'a'",
                            "'ab'",
                            "'A'",
                            "'2020-01-02 10:00:00'",
                            "'2020-01-02 10:00:00x'",
                            "'2020-01-01 23:59:59'",
                            "x'00'",
                            "x''",
                            "x'0001'",
                            "'Б'",
                            "'Бв'",
                            "'a longer text than any date is written'",
                            "'a longer text than any date is written!'",
                            "9007199254740993",
                            "9007199254740992.0",
                            "NULL",
                            "'1'"};
    // Inserted in list order into an empty table, so k numbers the values from 1 in the order
    // listed.
    for (const char* v : values)
        database->execute(QStringLiteral("INSERT INTO t (v) VALUES (%1)").arg(QLatin1String(v)));
    std::vector<std::int64_t> expected;
    // k breaks ties, so equal values such as the two NULLs, or 2 and 2.0, get a fixed order that
    // the in-memory sort can match.
    database->forEachNumberRow(
        QStringLiteral("SELECT k AS k FROM t ORDER BY v, k"), {},
        [&](const db::NumberRow& row) { expected.push_back(row.integer(0)); });

    std::vector<std::int64_t> keys;
    std::vector<db::OrderValue> fromColumns;
    // Read in descending k, so the input to the in-memory sort starts out reversed.
    database->forEachNumberRow(QStringLiteral("SELECT k AS k, v AS v FROM t ORDER BY k DESC"), {},
                               [&](const db::NumberRow& row) {
                                   keys.push_back(row.integer(0));
                                   fromColumns.push_back(row.orderValue(1));
                               });
    std::vector<db::OrderValue> fromValues;
    database->forEachRow(
        QStringLiteral("SELECT v AS v FROM t ORDER BY k DESC"), {},
        [&](const db::Row& row) { fromValues.push_back(db::OrderValue::of(row.at(0))); });

    for (const auto* sorted : {&fromColumns, &fromValues}) {
        std::vector<std::size_t> order(keys.size());
        std::iota(order.begin(), order.end(), std::size_t{0});
        std::sort(order.begin(), order.end(), [&](std::size_t i, std::size_t j) {
            const int c = (*sorted)[i].compare((*sorted)[j]);
            // On equal compare the key decides, mirroring ORDER BY v, k.
            return c != 0 ? c < 0 : keys[i] < keys[j];
        });
        std::vector<std::int64_t> got;
        // Sorted positions are mapped back to keys to compare with the engine's list.
        for (const std::size_t i : order)
            got.push_back(keys[i]);
        EXPECT_EQ(got, expected);
    }
}

} // namespace
