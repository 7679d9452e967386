#pragma once

#include "db/database.h"

#include <QDate>
#include <QString>

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

// Drawing a product's need from its stock batches: the batches counted at a date, of every
// storage (one that is gone or none too), taken by sell-by date (a batch without one first),
// then by their own date and key. A batch's remainder is read only when a draw reaches it:
// most needs are met by the first batch or two of a product.
namespace planmenu::analysis {

struct DrawBatch {
    std::int64_t id = 0;
    double koef = 0; // grams per unit of the batch
    bool hasSellBy = false;
    QString sellBy;
    QString dated;                 // the batch's own date, or its receipt's
    std::optional<double> balance; // in the batch's unit, once read
};

// One expense line: the quantity taken from a batch, in the batch's unit.
struct DrawnLine {
    std::int64_t batchId = 0;
    double quantity = 0;
};

class BatchDraw {
public:
    // The batches of the products at the end of the date, their remainders not yet read.
    BatchDraw(db::Database& database, const QDate& date, const std::vector<std::int64_t>& products);

    bool hasBatches(std::int64_t productId) const { return m_batches.count(productId) != 0; }
    // The factor of the product's first batch to draw, 1 when it has none: needs are given in
    // that batch's unit.
    double unitOf(std::int64_t productId) const;

    // Reads the remainders each draw of at most these needs will reach, many at a time.
    void prepare(const std::map<std::int64_t, double>& largestNeeds);

    // Draws the need, in the unit of the product's first batch, from its prepared batches.
    // Every remainder is converted into that unit by its own batch's factor. When the batches
    // with stock do not cover the need, the rest goes to the last batch taken whole, or, when
    // none had stock, to the last batch.
    std::vector<DrawnLine> draw(std::int64_t productId, double need);

private:
    void readBalances(const std::vector<DrawBatch*>& batches);

    db::Database& m_db;
    QDate m_date;
    std::map<std::int64_t, std::vector<DrawBatch>> m_batches; // by product, in drawing order
};

} // namespace planmenu::analysis
