#include "stockbatchlist.h"

#include "dbhelpers.h"

#include "db/sqlfunctions.h"
#include "vb/vb.h"

#include <QSet>

#include <algorithm>
#include <cmath>
#include <limits>

namespace core {

namespace {

constexpr double NoValue = std::numeric_limits<double>::quiet_NaN();
// Entries whose balances one statement reads: about what a box shows at once.
constexpr int BalanceBlock = 64;

// The date a batch counts from: an opening balance's own date (1 January 1990 without one),
// else its receipt's.
const QString BatchDate =
    QStringLiteral("iif(s.status=-1,ifnull(nullif(s.rddate,''),'1990-01-01'),r.rdate)");

// Every batch that counts before ?1, in no order: numbers only. Whether its store, unit and
// product exist is asked of the lists read before, not of a lookup per batch.
QString CountedBatchesSql() {
    return QStringLiteral(
               "SELECT s.id AS id, s.id_product AS product, s.id_ed_izmer AS unit, s.cost AS "
               "cost, s.status=-1 AS opening, ifnull(s.id_receipt,0) AS receipt, julianday(%1) "
               "AS day, s.IDSS AS store FROM storage AS s LEFT JOIN receipt AS r ON "
               "r.id=s.id_receipt WHERE iif(s.status=-1,s.status,r.status)=-1 AND %1<?1")
        .arg(BatchDate);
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

db::Value DayEnd(const QDate& day) {
    return db::Value(day.addDays(1).toString(Qt::ISODate));
}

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
    QHash<std::int64_t, int> productPosition;
    for (auto& [id, name] : ProductsByName(database)) {
        productPosition.insert(id, static_cast<int>(list.m_products.size()));
        list.m_products.push_back(std::move(name));
    }
    database.forEachRow(QStringLiteral("SELECT id AS id, ename AS ename FROM ed_izmer"), {},
                        [&list](const db::Row& row) {
                            list.m_units.insert(row.at(0).toInt64(), row.at(1).toString());
                        });
    database.forEachRow(QStringLiteral("SELECT id AS id, [№docum] AS number FROM receipt"), {},
                        [&list](const db::Row& row) {
                            list.m_receiptNumbers.insert(row.at(0).toInt64(), row.at(1).toString());
                        });
    list.m_currency =
        database.scalar(QStringLiteral("SELECT shnamev FROM valuta WHERE status=-1")).toString();

    QSet<std::int64_t> stores;
    database.forEachRow(QStringLiteral("SELECT IDSS AS store FROM storages"), {},
                        [&stores](const db::Row& row) { stores.insert(row.at(0).toInt64()); });

    // Room for every batch the file holds, so that the list is not moved as it grows: each end
    // of the key read apart is one step of the index, both at once a walk through it.
    list.m_entries.reserve(static_cast<std::size_t>(std::clamp<std::int64_t>(
        database
            .scalar(QStringLiteral("SELECT (SELECT max(id) FROM storage)-(SELECT min(id) FROM "
                                   "storage)+1 AS n"))
            .toInt64(),
        0, 1 << 20)));
    database.forEachRow(CountedBatchesSql(), {DayEnd(day)}, [&](const db::Row& row) {
        const auto product = productPosition.constFind(row.at(1).toInt64());
        if (product == productPosition.cend() || row.at(2).isNull() ||
            !list.m_units.contains(row.at(2).toInt64()) || row.at(7).isNull() ||
            !stores.contains(row.at(7).toInt64()))
            return;
        Entry e;
        e.batch = row.at(0).toInt64();
        e.product = *product;
        e.unit = row.at(2).toInt64();
        e.cost = NumberOrNone(row.at(3));
        e.opening = row.at(4).toInt64() != 0;
        e.receipt = row.at(5).toInt64();
        int dateKey = -1;
        if (!row.at(6).isNull()) {
            e.day = static_cast<qint64>(std::floor(row.at(6).toDouble() + 0.5));
            dateKey = DateTextKey(QDate::fromJulianDay(e.day));
        }
        e.hasDate = dateKey >= 0;
        // Product, then the date's text, then "  №" before "-": one number to compare.
        e.order = (static_cast<std::uint64_t>(e.product) << 27) |
                  (static_cast<std::uint64_t>(dateKey + 1) << 1) | (e.opening ? 1U : 0U);
        list.m_entries.push_back(e);
    });
    std::sort(list.m_entries.begin(), list.m_entries.end(),
              [&list](const Entry& a, const Entry& b) { return list.before(a, b); });

    const int n = list.size();
    list.m_rowOfBatch.reserve(n);
    for (int row = 0; row < n; ++row) {
        const Entry& e = list.m_entries[static_cast<std::size_t>(row)];
        list.m_rowOfBatch.insert(e.batch, row);
        if (list.m_runs.empty() ||
            list.m_entries[static_cast<std::size_t>(list.m_runs.back().first)].product != e.product)
            list.m_runs.push_back({row, row});
        list.m_runs.back().end = row + 1;
    }
    list.m_balances.assign(static_cast<std::size_t>(n), NoValue);
    list.m_blocksRead.assign(static_cast<std::size_t>((n + BalanceBlock - 1) / BalanceBlock),
                             false);
    return list;
}

QString StockBatchList::numberText(const Entry& e) const {
    const QString number = m_receiptNumbers.value(e.receipt);
    return number.isEmpty() ? QStringLiteral("б/н (%1)").arg(e.batch) : number;
}

// Entries of one product, date and kind follow the receipt's number.
bool StockBatchList::before(const Entry& a, const Entry& b) const {
    if (a.order != b.order)
        return a.order < b.order;
    if (!a.opening) {
        const int c = numberText(a).compare(numberText(b));
        if (c != 0)
            return c < 0;
    }
    return a.batch < b.batch;
}

void StockBatchList::fetchBalances(int row) const {
    const auto block = static_cast<std::size_t>(row / BalanceBlock);
    if (m_blocksRead[block])
        return;
    m_blocksRead[block] = true;
    db::Database* database = CurrentDatabase();
    if (!database)
        return;
    const int first = static_cast<int>(block) * BalanceBlock;
    const int end = std::min(size(), first + BalanceBlock);
    QString ids = QStringLiteral("[");
    for (int r = first; r < end; ++r) {
        if (r > first)
            ids += QLatin1Char(',');
        ids += QString::number(batchId(r));
    }
    ids += QLatin1Char(']');
    try {
        database->forEachRow(
            BalancesSql, {DayEnd(m_day), db::Value(ids)}, [this](const db::Row& r) {
                const int at = rowOfBatch(r.at(0).toInt64());
                if (at >= 0 && !r.at(1).isNull())
                    m_balances[static_cast<std::size_t>(at)] = vb::Round(r.at(1).toDouble(), 3);
            });
    } catch (const std::exception& e) {
        LogSwallowedError(QStringLiteral("StockBatchList"), e);
    }
}

QString StockBatchList::text(int row) const {
    fetchBalances(row);
    const Entry& e = m_entries[static_cast<std::size_t>(row)];
    QString t = m_products[static_cast<std::size_t>(e.product)] + QLatin1Char(' ');
    if (e.hasDate)
        t += QDate::fromJulianDay(e.day).toString(QStringLiteral("dd.MM.yyyy"));
    t += e.opening ? QStringLiteral("-") : QStringLiteral("  №") + numberText(e);
    t += QStringLiteral(" количество = ") + NumberText(m_balances[static_cast<std::size_t>(row)]) +
         QLatin1Char(' ') + m_units.value(e.unit) + QStringLiteral(" по цене ") +
         NumberText(e.cost) + QLatin1Char(' ') + m_currency;
    return t;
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
        const QString& name = m_products[static_cast<std::size_t>(
            m_entries[static_cast<std::size_t>(run.first)].product)];
        if (n <= name.size()) {
            if (Fold(name.left(n), cs) == wanted)
                return start;
            continue;
        }
        if (Fold(name, cs) != Fold(typed.left(name.size()), cs))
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
        const QString& name = m_products[static_cast<std::size_t>(
            m_entries[static_cast<std::size_t>(run.first)].product)];
        if (wanted.size() <= name.size() || Fold(wanted.left(name.size()), cs) != Fold(name, cs))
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
        if (!text)
            return m_list.rowOfBatch(value.toLongLong()) >= from
                       ? m_list.rowOfBatch(value.toLongLong())
                       : -1;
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
