#include "batchdraw.h"

#include "calc/kitchensettings.h"
#include "stock/batchbalances.h"

#include <algorithm>
#include <unordered_map>

namespace planmenu::analysis {

namespace {

double UnitOfFirst(const std::vector<DrawBatch>& batches) {
    return batches.front().koef != 0 ? batches.front().koef : 1;
}

double InUnit(const DrawBatch& b, double unit) {
    return b.koef != 0 ? *b.balance * b.koef / unit : *b.balance;
}

double InBatch(const DrawBatch& b, double unit, double quantity) {
    return b.koef != 0 ? quantity * unit / b.koef : quantity;
}

// The lines a draw of the need takes, or nothing when it reaches a batch whose remainder is
// not read yet.
std::optional<std::vector<DrawnLine>> Walk(const std::vector<DrawBatch>& batches, double need) {
    const double unit = UnitOfFirst(batches);
    std::vector<DrawnLine> lines;
    double rest = need;
    std::optional<std::size_t> lastWhole;
    for (std::size_t i = 0; i < batches.size(); ++i) {
        const DrawBatch& b = batches[i];
        if (i > 0 && rest == 0)
            break;
        if (!b.balance)
            return std::nullopt;
        const double balance = InUnit(b, unit);
        if (rest <= balance) {
            lines.push_back({b.id, InBatch(b, unit, rest)});
            rest = 0;
        } else if (balance > 0) {
            lastWhole = i;
            lines.push_back({b.id, *b.balance});
            rest -= balance;
        } else if (i + 1 == batches.size()) {
            // No batch with stock is left: the last one takes the rest.
            lines.push_back({b.id, InBatch(b, unit, rest)});
            rest = 0;
        }
    }
    if (rest != 0 && lastWhole) {
        const DrawBatch& whole = batches[*lastWhole];
        const auto line = std::find_if(lines.rbegin(), lines.rend(), [&whole](const DrawnLine& l) {
            return l.batchId == whole.id;
        });
        line->quantity += InBatch(whole, unit, rest);
    }
    return lines;
}

} // namespace

BatchDraw::BatchDraw(db::Database& database, const QDate& date,
                     const std::vector<std::int64_t>& products)
    : m_db(database), m_date(date) {
    stock::BatchFilter filter;
    filter.withoutStorage = true;
    filter.productIds = products;
    const stock::BatchRemaindersSql counted =
        stock::BatchRemaindersCte(stock::AnyStorage, date, filter);
    std::unordered_map<std::int64_t, double> factors;
    m_db.forEachRow(QStringLiteral("SELECT id AS id, koef AS koef FROM ed_izmer"), {},
                    [&factors](const db::Row& row) {
                        factors.emplace(row.at(0).toInt64(), row.at(1).toDouble());
                    });
    m_db.forEachRow(QStringLiteral("WITH ") + counted.cte +
                        QStringLiteral(" SELECT b.id AS id, b.id_product AS pid, b.id_ed_izmer AS "
                                       "unit, b.sell_by AS sell_by, b.dated AS dated FROM "
                                       "batch_counted AS b ORDER BY b.id"),
                    counted.params, [this, &factors](const db::Row& row) {
                        DrawBatch b;
                        b.id = row.at(0).toInt64();
                        if (const auto unit = factors.find(row.at(2).toInt64());
                            !row.at(2).isNull() && unit != factors.end())
                            b.koef = unit->second;
                        b.hasSellBy = !row.at(3).isNull();
                        b.sellBy = row.at(3).toString();
                        b.dated = row.at(4).toString();
                        m_batches[row.at(1).toInt64()].push_back(std::move(b));
                    });
    // Read in the order of their keys, so that batches alike in both dates keep it.
    for (auto& [product, batches] : m_batches)
        std::stable_sort(batches.begin(), batches.end(),
                         [](const DrawBatch& a, const DrawBatch& b) {
                             if (a.hasSellBy != b.hasSellBy)
                                 return !a.hasSellBy;
                             if (a.sellBy != b.sellBy)
                                 return a.sellBy < b.sellBy;
                             return a.dated < b.dated;
                         });
}

double BatchDraw::unitOf(std::int64_t productId) const {
    const auto found = m_batches.find(productId);
    return found == m_batches.end() ? 1 : UnitOfFirst(found->second);
}

void BatchDraw::prepare(const std::map<std::int64_t, double>& largestNeeds) {
    // Each round reads, for every draw not yet settled, twice as many batches as the last.
    struct Pending {
        std::vector<DrawBatch>* batches;
        double need;
        std::size_t read = 0;
        std::size_t step = 2;
    };
    std::vector<Pending> pending;
    for (const auto& [product, need] : largestNeeds) {
        const auto found = m_batches.find(product);
        if (found != m_batches.end())
            pending.push_back({&found->second, need});
    }
    while (!pending.empty()) {
        std::vector<DrawBatch*> toRead;
        for (Pending& p : pending) {
            const std::size_t until = std::min(p.batches->size(), p.read + p.step);
            for (std::size_t i = p.read; i < until; ++i)
                toRead.push_back(&(*p.batches)[i]);
            p.read = until;
            p.step *= 2;
        }
        readBalances(toRead);
        std::erase_if(pending,
                      [](const Pending& p) { return Walk(*p.batches, p.need).has_value(); });
    }
}

void BatchDraw::readBalances(const std::vector<DrawBatch*>& batches) {
    std::unordered_map<std::int64_t, DrawBatch*> byId;
    std::vector<std::int64_t> ids;
    for (DrawBatch* b : batches) {
        byId.emplace(b->id, b);
        ids.push_back(b->id);
    }
    stock::BatchFilter filter;
    filter.withoutStorage = true;
    filter.batchIds = std::move(ids);
    for (const stock::BatchRemainder& r :
         stock::CountedBatchRemainders(m_db, stock::AnyStorage, m_date, filter))
        if (const auto found = byId.find(r.batchId); found != byId.end())
            found->second->balance = calc::RoundHalfEven(r.remainder, 3);
    // A batch counted when the list was read is counted still; should one not be, it has
    // nothing to give.
    for (DrawBatch* b : batches)
        if (!b->balance)
            b->balance = 0;
}

std::vector<DrawnLine> BatchDraw::draw(std::int64_t productId, double need) {
    const auto found = m_batches.find(productId);
    if (found == m_batches.end())
        return {};
    auto lines = Walk(found->second, need);
    if (!lines) {
        prepare({{productId, need}});
        lines = Walk(found->second, need);
    }
    return *lines;
}

} // namespace planmenu::analysis
