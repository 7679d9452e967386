#include "stockbatchlist.h"

#include "boundset.h"
#include "dbhelpers.h"
#include "stockbatchcounts.h"

#include "db/sqlfunctions.h"
#include "vb/vb.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace core {

namespace {

using stockbatches::DayEnd;

constexpr double NoValue = std::numeric_limits<double>::quiet_NaN();
// Entries whose balances one statement reads: about what a box shows at once.
constexpr int BalanceBlock = 64;

// The batches of product ?2 that count before ?1, in no order, in a store and a unit the
// file holds.
QString ProductBatchesSql() {
    return QStringLiteral(
               "SELECT s.id AS id, s.id_ed_izmer AS unit, s.cost AS cost, s.status=-1 AS "
               "opening, julianday(%1) AS day, r.[№docum] AS number FROM storage AS s LEFT JOIN "
               "receipt AS r ON r.id=s.id_receipt WHERE s.id_product=?2 AND %2 AND s.IDSS IN "
               "(SELECT IDSS FROM storages) AND s.id_ed_izmer IN (SELECT id FROM ed_izmer)")
        .arg(stockbatches::BatchDate(), stockbatches::CountedCondition());
}

// The balance before ?1 of each batch of the id set ?2: its quantity less its posted expense
// and write-offs, a negative sum taking nothing off; each batch through its own indexes.
const QString BalancesSql = QStringLiteral(
    "SELECT s.id AS id, s.quantity-max(ifnull((SELECT sum(e.quantity) FROM expense AS e JOIN "
    "expence_docum AS x ON x.id=e.id_expence_docum WHERE e.id_storage=s.id AND x.status=-1 AND "
    "x.ddate<?1),0),0)-max(ifnull((SELECT sum(w.quantity) FROM spisanie_point AS w JOIN "
    "spisanie AS x ON x.id=w.id_spisanie WHERE w.id_storage=s.id AND x.status=-1 AND "
    "x.wdate<?1),0),0) AS ost FROM storage AS s WHERE s.id IN (SELECT value FROM "
    "json_each(?2))");

double NumberOrNone(const db::Value& v) {
    return v.isNull() ? NoValue : v.toDouble();
}

// A number as the runtime writes it into a text; nothing for no value.
QString NumberText(double v) {
    return std::isnan(v) ? QString() : vb::NumberToText(v);
}

// The blanks that trim() takes off a name's ends.
QString TrimBlanks(const QString& s) {
    qsizetype first = 0;
    qsizetype last = s.size();
    while (first < last && s[first] == QLatin1Char(' '))
        ++first;
    while (last > first && s[last - 1] == QLatin1Char(' '))
        --last;
    return s.mid(first, last - first);
}

// The products in the order of their trimmed names: the name index gives the order, and
// only a name with blanks at an end has to find its place anew.
std::vector<std::pair<std::int64_t, QString>> ProductsByName(db::Database& database) {
    std::vector<std::pair<std::int64_t, QString>> products;
    database.forEachRow(
        QStringLiteral(
            "SELECT id AS id, pname AS pname FROM products ORDER BY pname COLLATE NOCASE"),
        {}, [&products](const db::Row& row) {
            products.emplace_back(row.at(0).toInt64(), row.at(1).toString());
        });
    const bool blanks = std::any_of(products.begin(), products.end(), [](const auto& p) {
        return p.second.startsWith(QLatin1Char(' ')) || p.second.endsWith(QLatin1Char(' '));
    });
    if (blanks)
        std::stable_sort(products.begin(), products.end(), [](const auto& a, const auto& b) {
            return db::compareNoCase(TrimBlanks(a.second), TrimBlanks(b.second)) < 0;
        });
    return products;
}

// The keys of a table's column, ascending and distinct.
std::vector<std::int64_t> KeysOf(db::Database& database, const QString& sql) {
    std::vector<std::int64_t> keys;
    database.forEachNumberRow(sql, {}, [&keys](const db::NumberRow& row) {
        if (!row.isNull(0))
            keys.push_back(row.integer(0));
    });
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    return keys;
}

// The date as its text "dd.mm.yyyy" sorts: by day, then month, then year.
int DateTextKey(const QDate& d) {
    return d.isValid() && d.year() > 0 && d.year() < 10000
               ? d.day() * 1000000 + d.month() * 10000 + d.year()
               : -1;
}

QString Fold(const QString& s, Qt::CaseSensitivity cs) {
    return cs == Qt::CaseSensitive ? s : vb::UCase(s);
}

} // namespace

StockBatchList StockBatchList::read(db::Database& database, const QDate& day) {
    StockBatchList list;
    list.m_day = day;
    database.forEachRow(QStringLiteral("SELECT id AS id, ename AS ename FROM ed_izmer"), {},
                        [&list](const db::Row& row) {
                            list.m_units.insert(row.at(0).toInt64(), row.at(1).toString());
                        });
    list.m_currency =
        database.scalar(QStringLiteral("SELECT shnamev FROM valuta WHERE status=-1")).toString();

    const QHash<std::int64_t, int> counts = stockbatches::CountedPerProduct(
        database, day, KeysOf(database, QStringLiteral("SELECT IDSS AS store FROM storages")),
        KeysOf(database, QStringLiteral("SELECT id AS unit FROM ed_izmer")));
    for (auto& [id, name] : ProductsByName(database)) {
        const int n = counts.value(id, 0);
        if (n <= 0)
            continue;
        Run run;
        run.product = id;
        run.name = std::move(name);
        run.first = list.m_size;
        run.end = list.m_size + n;
        list.m_size = run.end;
        list.m_runOfProduct.insert(id, static_cast<int>(list.m_runs.size()));
        list.m_runs.push_back(std::move(run));
    }
    return list;
}

// Entries of one product, date and kind follow the receipt's number.
bool StockBatchList::before(const Entry& a, const Entry& b) {
    if (a.order != b.order)
        return a.order < b.order;
    if (!a.opening) {
        const int c = a.number.compare(b.number);
        if (c != 0)
            return c < 0;
    }
    return a.batch < b.batch;
}

int StockBatchList::runOf(int row) const {
    const auto after = std::upper_bound(m_runs.begin(), m_runs.end(), row,
                                        [](int r, const Run& run) { return r < run.first; });
    return static_cast<int>(after - m_runs.begin()) - 1;
}

const std::vector<StockBatchList::Entry>& StockBatchList::entriesOf(const Run& run) const {
    if (run.read)
        return run.entries;
    run.read = true;
    if (db::Database* database = CurrentDatabase()) {
        try {
            database->forEachRow(
                ProductBatchesSql(),
                {DayEnd(m_day), db::Value(static_cast<long long>(run.product))},
                [&run](const db::Row& row) {
                    Entry e;
                    e.batch = row.at(0).toInt64();
                    e.unit = row.at(1).toInt64();
                    e.cost = NumberOrNone(row.at(2));
                    e.balance = NoValue;
                    e.opening = row.at(3).toInt64() != 0;
                    int dateKey = -1;
                    if (!row.at(4).isNull()) {
                        e.day = static_cast<qint64>(std::floor(row.at(4).toDouble() + 0.5));
                        dateKey = DateTextKey(QDate::fromJulianDay(e.day));
                    }
                    e.hasDate = dateKey >= 0;
                    // The date's text, then "  №" before "-": one number to compare.
                    e.order =
                        (static_cast<std::uint32_t>(dateKey + 1) << 1) | (e.opening ? 1U : 0U);
                    if (!e.opening) {
                        e.number = row.at(5).toString();
                        if (e.number.isEmpty())
                            e.number = QStringLiteral("б/н (%1)").arg(e.batch);
                    }
                    run.entries.push_back(std::move(e));
                });
        } catch (const std::exception& e) {
            LogSwallowedError(QStringLiteral("StockBatchList"), e);
        }
    }
    std::sort(run.entries.begin(), run.entries.end(), before);
    const int n = run.end - run.first;
    run.entries.resize(static_cast<std::size_t>(n));
    run.blocksRead.assign(static_cast<std::size_t>((n + BalanceBlock - 1) / BalanceBlock), false);
    return run.entries;
}

const StockBatchList::Entry& StockBatchList::entryWithBalance(int row) const {
    const Run& run = m_runs[static_cast<std::size_t>(runOf(row))];
    const std::vector<Entry>& entries = entriesOf(run);
    const int at = row - run.first;
    const auto block = static_cast<std::size_t>(at / BalanceBlock);
    db::Database* database = CurrentDatabase();
    if (!run.blocksRead[block] && database) {
        run.blocksRead[block] = true;
        const int first = static_cast<int>(block) * BalanceBlock;
        const int end = std::min(static_cast<int>(entries.size()), first + BalanceBlock);
        std::vector<std::int64_t> ids;
        QHash<std::int64_t, int> entryOf;
        for (int i = first; i < end; ++i) {
            ids.push_back(entries[static_cast<std::size_t>(i)].batch);
            entryOf.insert(ids.back(), i);
        }
        try {
            database->forEachRow(BalancesSql, {DayEnd(m_day), IdSet(ids)}, [&](const db::Row& r) {
                const int i = entryOf.value(r.at(0).toInt64(), -1);
                if (i >= 0 && !r.at(1).isNull())
                    run.entries[static_cast<std::size_t>(i)].balance =
                        vb::Round(r.at(1).toDouble(), 3);
            });
        } catch (const std::exception& e) {
            LogSwallowedError(QStringLiteral("StockBatchList"), e);
        }
    }
    return entries[static_cast<std::size_t>(at)];
}

std::int64_t StockBatchList::batchId(int row) const {
    const Run& run = m_runs[static_cast<std::size_t>(runOf(row))];
    return entriesOf(run)[static_cast<std::size_t>(row - run.first)].batch;
}

QString StockBatchList::text(int row) const {
    const Entry& e = entryWithBalance(row);
    if (e.batch == 0)
        return {};
    QString t = m_runs[static_cast<std::size_t>(runOf(row))].name + QLatin1Char(' ');
    if (e.hasDate)
        t += QDate::fromJulianDay(e.day).toString(QStringLiteral("dd.MM.yyyy"));
    t += e.opening ? QStringLiteral("-") : QStringLiteral("  №") + e.number;
    t += QStringLiteral(" количество = ") + NumberText(e.balance) + QLatin1Char(' ') +
         m_units.value(e.unit) + QStringLiteral(" по цене ") + NumberText(e.cost) +
         QLatin1Char(' ') + m_currency;
    return t;
}

int StockBatchList::rowOfBatch(std::int64_t batch) const {
    db::Database* database = CurrentDatabase();
    if (!database || batch == 0)
        return -1;
    try {
        const db::Value product =
            database->scalar(QStringLiteral("SELECT id_product AS product FROM storage WHERE id=?"),
                             {db::Value(static_cast<long long>(batch))});
        const auto run = m_runOfProduct.constFind(product.toInt64());
        if (product.isNull() || run == m_runOfProduct.cend())
            return -1;
        const Run& r = m_runs[static_cast<std::size_t>(*run)];
        const std::vector<Entry>& entries = entriesOf(r);
        for (std::size_t i = 0; i < entries.size(); ++i)
            if (entries[i].batch == batch)
                return r.first + static_cast<int>(i);
    } catch (const std::exception& e) {
        LogSwallowedError(QStringLiteral("StockBatchList"), e);
    }
    return -1;
}

// An entry's text begins with its product's name and a blank, so a name settles at once
// whether a text can be an entry of that product; only then are the entries read.
int StockBatchList::firstBeginningWith(const QString& typed, Qt::CaseSensitivity cs,
                                       int from) const {
    const qsizetype n = typed.size();
    const QString wanted = Fold(typed, cs);
    for (const Run& run : m_runs) {
        if (run.end <= from)
            continue;
        const int start = std::max(run.first, from);
        if (n <= run.name.size()) {
            if (Fold(run.name.left(n), cs) == wanted)
                return start;
            continue;
        }
        if (Fold(run.name, cs) != Fold(typed.left(run.name.size()), cs))
            continue;
        for (int row = start; row < run.end; ++row)
            if (Fold(text(row).left(n), cs) == wanted)
                return row;
    }
    return -1;
}

int StockBatchList::firstEqualTo(const QString& wanted, Qt::CaseSensitivity cs, int from) const {
    const QString folded = Fold(wanted, cs);
    for (const Run& run : m_runs) {
        if (run.end <= from)
            continue;
        if (wanted.size() <= run.name.size() ||
            Fold(wanted.left(run.name.size()), cs) != Fold(run.name, cs))
            continue;
        for (int row = std::max(run.first, from); row < run.end; ++row)
            if (Fold(text(row), cs) == folded)
                return row;
    }
    return -1;
}

StockBatchModel::StockBatchModel(StockBatchList list, QObject* parent)
    : QAbstractListModel(parent), m_list(std::move(list)) {}

int StockBatchModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_list.size();
}

QVariant StockBatchModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_list.size())
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return m_list.text(index.row());
    case Qt::UserRole:
        return QVariant::fromValue<qlonglong>(m_list.batchId(index.row()));
    default:
        return {};
    }
}

Qt::ItemFlags StockBatchModel::flags(const QModelIndex& index) const {
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

QModelIndexList StockBatchModel::match(const QModelIndex& start, int role, const QVariant& value,
                                       int hits, Qt::MatchFlags flags) const {
    const int how = static_cast<int>(flags & Qt::MatchTypeMask);
    const bool text = role == Qt::DisplayRole || role == Qt::EditRole;
    const bool known = (text && (how == Qt::MatchExactly || how == Qt::MatchFixedString ||
                                 how == Qt::MatchStartsWith)) ||
                       (role == Qt::UserRole && how == Qt::MatchExactly);
    if (hits != 1 || !start.isValid() || !known)
        return QAbstractListModel::match(start, role, value, hits, flags);
    const Qt::CaseSensitivity cs = how == Qt::MatchExactly || (flags & Qt::MatchCaseSensitive)
                                       ? Qt::CaseSensitive
                                       : Qt::CaseInsensitive;
    const auto findFrom = [&](int from) {
        if (!text) {
            const int row = m_list.rowOfBatch(value.toLongLong());
            return row >= from ? row : -1;
        }
        return how == Qt::MatchStartsWith ? m_list.firstBeginningWith(value.toString(), cs, from)
                                          : m_list.firstEqualTo(value.toString(), cs, from);
    };
    int row = findFrom(start.row());
    if (row < 0 && (flags & Qt::MatchWrap) && start.row() > 0) {
        row = findFrom(0);
        if (row >= start.row())
            row = -1;
    }
    return row < 0 ? QModelIndexList{} : QModelIndexList{index(row)};
}

int StockBatchModel::firstBeginningWith(const QString& typed) const {
    return m_list.firstBeginningWith(typed, Qt::CaseInsensitive);
}

int StockBatchModel::firstEqualTo(const QString& text) const {
    return m_list.firstEqualTo(text, Qt::CaseSensitive);
}

int StockBatchModel::firstWithKey(std::int64_t key) const {
    return m_list.rowOfBatch(key);
}

} // namespace core
