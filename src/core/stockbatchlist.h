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
// A file of decades holds hundreds of thousands of batches, while a box shows a screenful:
// the list is read as how many batches of each product count, and a product's batches are
// read, from the current database, when an entry of that product is first asked for, their
// balances a block at a time. A product whose batches changed in between keeps the count it
// was read with: entries it no longer has are empty, with key 0, and batches it gained are
// left out.
class StockBatchList {
public:
    // The batches counted at the end of the day. Throws db::Error when a statement fails.
    static StockBatchList read(db::Database& database, const QDate& day);

    int size() const { return m_size; }
    std::int64_t batchId(int row) const;
    // The entry's text; its balance is read on first need.
    QString text(int row) const;

    // The first entry from row `from` on whose text begins with the typed text, compared
    // as given or both upper-cased; -1 for none.
    int firstBeginningWith(const QString& typed, Qt::CaseSensitivity cs, int from = 0) const;
    // The first entry from row `from` on whose text equals the text; -1 for none.
    int firstEqualTo(const QString& text, Qt::CaseSensitivity cs, int from = 0) const;
    // The entry of the batch; -1 when the batch is not listed.
    int rowOfBatch(std::int64_t batch) const;

private:
    struct Entry {
        std::int64_t batch = 0;
        std::int64_t unit = 0;
        QString number;          // the receipt's number as shown, for a receipt's line
        std::uint32_t order = 0; // the date as its text sorts, then the kind
        double cost = 0;         // NaN: none
        double balance = 0;      // NaN: no value
        qint64 day = 0;          // Julian day
        bool hasDate = false;
        bool opening = false;
    };
    // The consecutive entries of one product, read on first need.
    struct Run {
        std::int64_t product = 0;
        QString name;
        int first = 0;
        int end = 0;
        mutable bool read = false;
        mutable std::vector<Entry> entries;
        mutable std::vector<bool> blocksRead;
    };

    static bool before(const Entry& a, const Entry& b);
    int runOf(int row) const;
    // The run's entries, read once.
    const std::vector<Entry>& entriesOf(const Run& run) const;
    // The entry at the row, with the balances of its block read once.
    const Entry& entryWithBalance(int row) const;

    QDate m_day;
    int m_size = 0;
    std::vector<Run> m_runs;
    QHash<std::int64_t, int> m_runOfProduct;
    QHash<std::int64_t, QString> m_units;
    QString m_currency;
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
