#pragma once

#include "searchablechoices.h"

#include "db/database.h"

#include <QAbstractListModel>
#include <QDate>
#include <QHash>
#include <QString>

#include <cstdint>
#include <vector>

namespace core {

// The stock batches a record editor offers for an expense or write-off line (list 15): every
// batch in a store that counts at a day (an opening balance from its own date, else a line
// of a posted receipt), whatever its balance. An entry reads: product, the batch's date and
// "-" for an opening balance or "  №" and the receipt's number ("б/н (" batch ")" without
// one), " количество = " and the balance at the day to three decimals, the unit, " по цене ",
// the price and the main currency's short name; its key is the batch. Entries are ordered by
// product name (trimmed, as names compare), then by that date-and-number text.
//
// Tens of thousands of batches are read in one pass of numbers; an entry's text, with the
// balance of its batch, is made only when it is asked for, the balances a block at a time.
class StockBatchList {
public:
    // The batches counted at the end of the day. Throws db::Error when a statement fails.
    static StockBatchList read(db::Database& database, const QDate& day);

    int size() const { return static_cast<int>(m_entries.size()); }
    std::int64_t batchId(int row) const { return m_entries[static_cast<std::size_t>(row)].batch; }
    // The entry's text; its balance is read on first need, from the current database.
    QString text(int row) const;

    // The first entry from row `from` on whose text begins with the typed text, compared
    // as given or both upper-cased; -1 for none.
    int firstBeginningWith(const QString& typed, Qt::CaseSensitivity cs, int from = 0) const;
    // The first entry from row `from` on whose text equals the text; -1 for none.
    int firstEqualTo(const QString& text, Qt::CaseSensitivity cs, int from = 0) const;
    int rowOfBatch(std::int64_t batch) const { return m_rowOfBatch.value(batch, -1); }

private:
    struct Entry {
        std::int64_t batch = 0;
        std::int64_t receipt = 0;
        std::int64_t unit = 0;
        std::uint64_t order = 0; // product, the date as its text sorts, kind
        double cost = 0;         // NaN: none
        qint64 day = 0;          // Julian day
        int product = 0;         // position in m_products, which is name order
        bool hasDate = false;
        bool opening = false;
    };
    // The consecutive entries of one product.
    struct Run {
        int first = 0;
        int end = 0;
    };

    QString numberText(const Entry& e) const;
    bool before(const Entry& a, const Entry& b) const;
    // Reads the balances of the block of entries that holds the row, once.
    void fetchBalances(int row) const;

    QDate m_day;
    std::vector<Entry> m_entries;
    std::vector<Run> m_runs;
    std::vector<QString> m_products;
    QHash<std::int64_t, QString> m_units;
    QHash<std::int64_t, QString> m_receiptNumbers;
    QHash<std::int64_t, int> m_rowOfBatch;
    QString m_currency;
    mutable std::vector<double> m_balances; // NaN: no value
    mutable std::vector<bool> m_blocksRead;
};

// The batch list as a choice box reads it: on demand, searched without reading every text.
class StockBatchModel final : public QAbstractListModel, public SearchableChoices {
public:
    StockBatchModel(StockBatchList list, QObject* parent);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // The exact and the leading text of the shown entries, and the key, without reading
    // every entry; any other search as every model does it.
    QModelIndexList match(const QModelIndex& start, int role, const QVariant& value, int hits,
                          Qt::MatchFlags flags) const override;

    int firstBeginningWith(const QString& typed) const override;
    int firstEqualTo(const QString& text) const override;
    int firstWithKey(std::int64_t key) const override;

private:
    StockBatchList m_list;
};

} // namespace core
