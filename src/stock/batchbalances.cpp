#include "batchbalances.h"

#include "core/boundset.h"
#include "core/stockbatchcounts.h"
#include "vb/clock.h"

#include <algorithm>
#include <unordered_set>
#include <utility>

namespace stock {

namespace {

// Dates are kept as ISO text, a moment with its time after the day: everything before the
// next day's start belongs to the day.
db::Value dayEnd(const QDate& day) {
    return db::Value::fromDate(day.addDays(1));
}

// The posted expense and write-off lines up to the day that a remainder takes off: ?1 the
// next day's start, ?2 and ?3 the left-out lines, ?4 the left-out expense document. Each
// batch sums its own lines through the indexes on the batch, a few lookups a batch: on the
// ten-year kitchen as cheap as summing all lines per batch once and joining them back.
const QString PostedExpenseLines = QStringLiteral(
    "FROM expense AS e JOIN expence_docum AS d ON d.id=e.id_expence_docum WHERE d.status=-1 "
    "AND d.ddate<?1 AND e.id<>?2 AND e.id_expence_docum<>?4");
const QString PostedWriteOffLines = QStringLiteral(
    "FROM spisanie_point AS p JOIN spisanie AS w ON w.id=p.id_spisanie WHERE w.status=-1 "
    "AND w.wdate<?1 AND p.id<>?3");

// A batch counts from its date (an opening balance's own, 1 January 1990 without one, else its
// receipt's) when it stands by itself or its receipt is posted: ?1 the next day's start.
const QString CountedBatch = core::stockbatches::CountedCondition();

// The batches that may hold something at the day (BatchFilter::liveOnly): ?1 the next day's
// start, ?2 and ?3 the left-out lines, ?4 the left-out expense document.
const QString LiveBatches = QStringLiteral(
    " AND s.id IN (SELECT k.id FROM batch_left AS k UNION SELECT e.id_storage FROM expense AS e "
    "JOIN expence_docum AS d ON d.id=e.id_expence_docum WHERE d.status=-1 AND d.ddate>=?1 "
    "UNION SELECT p.id_storage FROM spisanie_point AS p JOIN spisanie AS w ON "
    "w.id=p.id_spisanie WHERE w.status=-1 AND w.wdate>=?1 UNION SELECT e.id_storage FROM "
    "expense AS e WHERE e.id=?2 OR e.id_expence_docum=?4 UNION SELECT p.id_storage FROM "
    "spisanie_point AS p WHERE p.id=?3)");

} // namespace

QString CountedBatchCondition() {
    return CountedBatch;
}

BatchFilter LiveOnlyWhereKept(db::Database& database, const QDate& day, BatchFilter filter) {
    filter.liveOnly =
        day >= vb::Clock::today() &&
        database.scalar(QStringLiteral("SELECT count(*) AS n FROM sqlite_master WHERE type='table' "
                                       "AND name='batch_left'"))
                .toInt64() != 0;
    return filter;
}

std::vector<std::pair<std::int64_t, std::int64_t>>
CountedProductUnits(db::Database& database, std::int64_t storageId, const QDate& day) {
    std::vector<std::pair<std::int64_t, std::int64_t>> out;
    // Each next product, and each next unit of a product, is the least key past the last.
    database.forEachNumberRow(
        QStringLiteral(
            "WITH RECURSIVE product(p) AS (SELECT (SELECT min(id_product) FROM storage WHERE "
            "IDSS=?2) UNION ALL SELECT (SELECT min(id_product) FROM storage WHERE IDSS=?2 AND "
            "id_product>product.p) FROM product WHERE product.p IS NOT NULL), unit(p, u) AS "
            "(SELECT product.p, (SELECT min(id_ed_izmer) FROM storage WHERE IDSS=?2 AND "
            "id_product=product.p) FROM product WHERE product.p IS NOT NULL UNION ALL SELECT "
            "unit.p, (SELECT min(id_ed_izmer) FROM storage WHERE IDSS=?2 AND id_product=unit.p "
            "AND id_ed_izmer>unit.u) FROM unit WHERE unit.u IS NOT NULL) SELECT g.p AS p, g.u "
            "AS u FROM unit AS g WHERE g.u IS NOT NULL AND EXISTS (SELECT 1 FROM storage AS s "
            "LEFT JOIN receipt AS r ON r.id=s.id_receipt WHERE s.IDSS=?2 AND s.id_product=g.p "
            "AND s.id_ed_izmer=g.u AND %1) ORDER BY g.p, g.u")
            .arg(CountedBatch),
        {dayEnd(day), db::Value(storageId)},
        [&out](const db::NumberRow& row) { out.emplace_back(row.integer(0), row.integer(1)); });
    return out;
}

// Past a few products the batches are many: they are read in the order they are stored, and
// their lines summed in one pass.
bool ReadsEveryBatch(const BatchFilter& filter) {
    return filter.productIds && filter.productIds->size() > 20;
}

BatchRemaindersSql BatchRemaindersCte(std::int64_t storageId, const QDate& day,
                                      const BatchFilter& filter) {
    BatchRemaindersSql out;
    out.params = {dayEnd(day), db::Value(filter.leaveOutExpenseLine),
                  db::Value(filter.leaveOutWriteOffLine),
                  db::Value(filter.leaveOutExpenseDocument)};
    QString narrowing;
    const auto narrow = [&](const QString& test, std::int64_t value) {
        out.params.push_back(db::Value(value));
        narrowing += QStringLiteral(" AND %1?%2").arg(test).arg(out.params.size());
    };
    // A storage holds a large share of the batches: unless something narrower picks an index,
    // its batches are read in the order they are stored, not sought one by one.
    if (storageId != AnyStorage)
        narrow(QStringLiteral("+s.IDSS="), storageId);
    else if (!filter.withoutStorage)
        narrowing +=
            QStringLiteral(" AND EXISTS (SELECT 1 FROM storages AS ss WHERE ss.IDSS=s.IDSS)");
    if (filter.productId)
        narrow(QStringLiteral("s.id_product="), *filter.productId);
    if (filter.productIds) {
        // Past a few products the batches are read in the order they are stored: seeking
        // each product's batches through its index reads the pages of the table at random,
        // several times slower on a file of years.
        out.params.push_back(core::IdSet(*filter.productIds));
        narrowing += QStringLiteral(" AND %1s.id_product IN (SELECT value FROM json_each(?%2))")
                         .arg(ReadsEveryBatch(filter) ? QStringLiteral("+") : QString())
                         .arg(out.params.size());
    }
    if (filter.unitId)
        narrow(QStringLiteral("s.id_ed_izmer="), *filter.unitId);
    if (filter.batchId)
        narrow(QStringLiteral("s.id="), *filter.batchId);
    if (filter.batchIds) {
        out.params.push_back(core::IdSet(*filter.batchIds));
        narrowing += QStringLiteral(" AND s.id IN (SELECT value FROM json_each(?%1))")
                         .arg(out.params.size());
    }
    if (filter.liveOnly)
        narrowing += LiveBatches;
    out.cte = QStringLiteral("batch_counted AS (SELECT s.id AS id, s.quantity AS quantity, "
                             "s.id_product AS id_product, s.id_ed_izmer AS id_ed_izmer, "
                             "s.date_realization AS sell_by, %3 AS dated FROM storage AS s "
                             "LEFT JOIN receipt AS r ON r.id=s.id_receipt WHERE %1%2), ")
                  .arg(CountedBatch, narrowing, core::stockbatches::BatchDate()) +
              QStringLiteral(
                  "batch_remainder AS MATERIALIZED (SELECT b.id AS id, b.id_product AS id_product, "
                  "b.id_ed_izmer AS id_ed_izmer, b.quantity AS quantity, ifnull(b.quantity,0)"
                  "-max(ifnull((SELECT sum(e.quantity) %1 AND e.id_storage=b.id),0),0)"
                  "-max(ifnull((SELECT sum(p.quantity) %2 AND p.id_storage=b.id),0),0) AS ostatok, "
                  "b.sell_by AS sell_by, b.dated AS dated FROM batch_counted AS b)")
                  .arg(PostedExpenseLines, PostedWriteOffLines);
    return out;
}

namespace {

// The sums of the posted lines of each batch, in the order of the batches' keys.
using BatchSums = std::vector<std::pair<std::int64_t, double>>;

// The posted documents, asked once for every line: keys up to a few million in a bit each,
// any other in a set.
class DocumentSet {
public:
    void insert(std::int64_t id) {
        if (id >= 0 && id < DenseLimit) {
            if (static_cast<std::size_t>(id) >= m_dense.size())
                m_dense.resize(static_cast<std::size_t>(id) + 1);
            m_dense[static_cast<std::size_t>(id)] = true;
        } else {
            m_sparse.insert(id);
        }
    }
    bool contains(std::int64_t id) const {
        if (id >= 0 && id < DenseLimit)
            return static_cast<std::size_t>(id) < m_dense.size() &&
                   m_dense[static_cast<std::size_t>(id)];
        return m_sparse.contains(id);
    }

private:
    static constexpr std::int64_t DenseLimit = std::int64_t{1} << 24;
    std::vector<bool> m_dense;
    std::unordered_set<std::int64_t> m_sparse;
};

// One kind of stock line, as SumsPerBatch reads it: the statement of its posted documents,
// the statement of its lines (batch, document, quantity, ordered by batch) with "%1" where the
// condition leaving out an edited line goes, that condition, and the document whose lines are
// left out.
struct LineKind {
    QString documents;
    QString lines;
    QString leaveOutLine;
    std::optional<std::int64_t> leftOutDocument;
};

// Sums the lines of the posted documents per batch. The lines are read whole and their
// documents met in a set here: a lookup per line inside the statement costs more than reading
// the lines. Conditions that leave nothing out are not written: on every one of hundreds of
// thousands of lines they cost a third of the pass.
BatchSums SumsPerBatch(db::Database& database, const BatchRemaindersSql& remainders,
                       const LineKind& kind, bool leavesOutLine) {
    DocumentSet posted;
    database.forEachRow(QStringLiteral("WITH %1 %2").arg(remainders.cte, kind.documents),
                        remainders.params,
                        [&posted](const db::Row& row) { posted.insert(row.at(0).toInt64()); });
    const QString lines =
        kind.lines.arg(leavesOutLine ? QStringLiteral(" WHERE ") + kind.leaveOutLine : QString());
    BatchSums out;
    // Zero is read for a missing value, so a key is asked whether it is missing only when it
    // reads zero; a missing quantity adds nothing, as in a sum.
    database.forEachNumberRow(QStringLiteral("WITH %1 %2").arg(remainders.cte, lines),
                              remainders.params, [&](const db::NumberRow& row) {
                                  const std::int64_t document = row.integer(1);
                                  if (!posted.contains(document) ||
                                      (document == 0 && row.isNull(1)) ||
                                      document == kind.leftOutDocument)
                                      return;
                                  const std::int64_t batch = row.integer(0);
                                  if (batch == 0 && row.isNull(0))
                                      return;
                                  if (out.empty() || out.back().first != batch)
                                      out.emplace_back(batch, 0.0);
                                  out.back().second += row.real(2);
                              });
    return out;
}

// Walks sums along batches met in the order of their keys.
class SumCursor {
public:
    explicit SumCursor(const BatchSums& sums) : m_sums(sums) {}

    // What the batch takes off for its sum: nothing for a missing or negative one.
    double takenOff(std::int64_t batchId) {
        while (m_at < m_sums.size() && m_sums[m_at].first < batchId)
            ++m_at;
        if (m_at == m_sums.size() || m_sums[m_at].first != batchId)
            return 0;
        return std::max(m_sums[m_at].second, 0.0);
    }

private:
    const BatchSums& m_sums;
    std::size_t m_at = 0;
};

// The posted documents and the lines as SumsPerBatch reads them: ?1 the next day's start,
// ?2 and ?3 the left-out lines. The expense lines come in the order of their index on the
// batch, document and quantity, the order in which a single batch's own sum adds them.
LineKind ExpenseLines(const BatchFilter& filter) {
    return {QStringLiteral(
                "SELECT d.id AS id FROM expence_docum AS d WHERE d.status=-1 AND d.ddate<?1"),
            QStringLiteral("SELECT e.id_storage AS id, e.id_expence_docum AS doc, e.quantity AS q "
                           "FROM expense AS e%1 ORDER BY e.id_storage, e.id_expence_docum, "
                           "e.quantity"),
            QStringLiteral("e.id<>?2"), filter.leaveOutExpenseDocument};
}
LineKind WriteOffLines() {
    return {QStringLiteral("SELECT w.id AS id FROM spisanie AS w WHERE w.status=-1 AND w.wdate<?1"),
            QStringLiteral("SELECT p.id_storage AS id, p.id_spisanie AS doc, p.quantity AS q "
                           "FROM spisanie_point AS p%1 ORDER BY p.id_storage, p.id"),
            QStringLiteral("p.id<>?3"), std::nullopt};
}

// One record filled in place for every batch: the dates, when asked for, are read into it
// without building a record per batch.
void VisitCounted(db::Database& database, std::int64_t storageId, const QDate& day,
                  const BatchFilter& filter, bool withDates,
                  const std::function<void(const DatedBatchRemainder&)>& visit) {
    const BatchRemaindersSql remainders = BatchRemaindersCte(storageId, day, filter);
    const QString dateColumns =
        withDates ? QStringLiteral(", o.sell_by AS sell_by, o.dated AS dated") : QString();
    DatedBatchRemainder b;
    if (filter.productId || (filter.productIds && !ReadsEveryBatch(filter)) || filter.batchId ||
        filter.batchIds || filter.liveOnly) {
        database.forEachRow(QStringLiteral("WITH ") + remainders.cte +
                                QStringLiteral(" SELECT o.id AS id, o.id_product AS id_product, "
                                               "o.id_ed_izmer AS id_ed_izmer, o.quantity AS "
                                               "quantity, o.ostatok AS ostatok%1 FROM "
                                               "batch_remainder AS o ORDER BY o.id")
                                    .arg(dateColumns),
                            remainders.params, [&](const db::Row& row) {
                                b.batchId = row.at(0).toInt64();
                                b.productId = row.at(1).toInt64();
                                b.unitId = row.at(2).toInt64();
                                b.quantity = row.at(3).toDouble();
                                b.remainder = row.at(4).toDouble();
                                b.unitNamed = !row.at(2).isNull();
                                if (withDates) {
                                    b.sellBy = db::OrderValue::of(row.at(5));
                                    b.dated = db::OrderValue::of(row.at(6));
                                }
                                visit(b);
                            });
        return;
    }
    // Many batches: each kind of line is summed per batch in one pass and met with the
    // batches, instead of a lookup per batch.
    const BatchSums expenses =
        SumsPerBatch(database, remainders, ExpenseLines(filter), filter.leaveOutExpenseLine != 0);
    const BatchSums writeOffs =
        SumsPerBatch(database, remainders, WriteOffLines(), filter.leaveOutWriteOffLine != 0);
    SumCursor expense(expenses);
    SumCursor writeOff(writeOffs);
    database.forEachNumberRow(
        QStringLiteral("WITH ") + remainders.cte +
            QStringLiteral(" SELECT o.id AS id, o.id_product AS id_product, o.id_ed_izmer AS "
                           "id_ed_izmer, o.quantity AS quantity%1 FROM batch_counted AS o "
                           "ORDER BY o.id")
                .arg(dateColumns),
        remainders.params, [&](const db::NumberRow& row) {
            b.batchId = row.integer(0);
            b.productId = row.integer(1);
            b.unitId = row.integer(2);
            b.quantity = row.real(3);
            b.remainder = b.quantity - expense.takenOff(b.batchId) - writeOff.takenOff(b.batchId);
            b.unitNamed = !row.isNull(2);
            if (withDates) {
                b.sellBy = row.orderValue(4);
                b.dated = row.orderValue(5);
            }
            visit(b);
        });
}

} // namespace

void ForEachCountedBatchRemainder(db::Database& database, std::int64_t storageId, const QDate& day,
                                  const BatchFilter& filter,
                                  const std::function<void(const BatchRemainder&)>& visit) {
    VisitCounted(database, storageId, day, filter, false, visit);
}

void ForEachCountedDatedBatchRemainder(
    db::Database& database, std::int64_t storageId, const QDate& day, const BatchFilter& filter,
    const std::function<void(const DatedBatchRemainder&)>& visit) {
    VisitCounted(database, storageId, day, filter, true, visit);
}

std::vector<BatchRemainder> CountedBatchRemainders(db::Database& database, std::int64_t storageId,
                                                   const QDate& day, const BatchFilter& filter) {
    std::vector<BatchRemainder> out;
    ForEachCountedBatchRemainder(database, storageId, day, filter,
                                 [&out](const BatchRemainder& b) { out.push_back(b); });
    return out;
}

std::vector<ProductRemainder> ProductRemainders(db::Database& database, std::int64_t storageId,
                                                const QDate& day, const BatchFilter& filter) {
    const BatchRemaindersSql remainders = BatchRemaindersCte(storageId, day, filter);
    std::vector<ProductRemainder> out;
    database.forEachRow(
        QStringLiteral("WITH ") + remainders.cte +
            QStringLiteral(" SELECT b.id_product AS id, sum(b.ostatok*ifnull(e.koef,0)) AS grams, "
                           "ifnull(pe.koef,0) AS koef FROM batch_remainder AS b LEFT JOIN "
                           "ed_izmer AS e ON e.id=b.id_ed_izmer LEFT JOIN products AS p ON "
                           "p.id=b.id_product LEFT JOIN ed_izmer AS pe ON pe.id=p.id_ed_izmer "
                           "GROUP BY b.id_product ORDER BY b.id_product"),
        remainders.params, [&out](const db::Row& row) {
            const double grams = row.at(1).toDouble();
            const double factor = row.at(2).toDouble();
            out.push_back({row.at(0).toInt64(), grams, factor != 0 ? grams / factor : 0});
        });
    return out;
}

} // namespace stock
