/*
 * Reads the stored composition of a card or product into the texts their boxes show, and rescales
 * a card's per-100 g values to another weight. An ordinary entry is the column of the card_recipes
 * or products row with the entry's name. A vitamin entry is matched by short name to a vitamin id
 * and read from card_vitamin or vitamin_quantity. Each reader builds the short-name table and the
 * per-vitamin map once, then walks the entries by index, so its results line up with
 * entries.FieldNames. An empty value shows as "0".
 */
#include "cardcomposition.h"

#include "cardtables.h"
#include "editorvalues.h"

#include "calc/kitchensettings.h"
#include "vb/vb.h"

#include <map>

namespace editors {

namespace {

// A null value shows as "0"; anything else goes through FieldText.
QString shown(const db::Value& value) {
    return value.isNull() ? QStringLiteral("0") : FieldText(value);
}

// A column the row lacks (a file of an older version) reads as no value.
db::Value valueOf(const db::Row& row, const QString& column) {
    return row.has(column) ? row.value(column) : db::Value();
}

// The first row of each vitamin among a card's or a product's vitamin rows.
template <class Row> using RowsByVitamin = std::map<std::int64_t, Row>;

std::optional<db::Row> cardRow(db::Database& database, std::int64_t cardId) {
    return database.queryFirst(QStringLiteral("SELECT * FROM card_recipes WHERE id=?"),
                               {db::Value(static_cast<long long>(cardId))});
}

// Rows are read in IDcv order and try_emplace keeps the first one, so a vitamin entered twice is
// represented by its lowest IDcv row. The vitamin id is read by position, so id_vitamin has to
// stay the first column selected.
RowsByVitamin<db::Row> cardVitaminRows(db::Database& database, std::int64_t cardId) {
    RowsByVitamin<db::Row> rows;
    for (const db::Row& row :
         database.query(QStringLiteral("SELECT id_vitamin AS id_vitamin, kol AS kol, kol_vih AS "
                                       "kol_vih, kolpr AS kolpr, vih AS vih FROM card_vitamin "
                                       "WHERE id_card_recipes=? ORDER BY IDcv"),
                        {db::Value(static_cast<long long>(cardId))}))
        rows.try_emplace(row.at(0).toInt64(), row);
    return rows;
}

// Gives nullptr when the entry's short name matches no vitamin, or when the card has no row for
// that vitamin.
const db::Row* vitaminRow(const RowsByVitamin<db::Row>& rows,
                          const std::vector<std::pair<QString, std::int64_t>>& ids,
                          const QString& column) {
    const auto id = VitaminIdOf(ids, VitaminOfEntry(column));
    if (!id)
        return nullptr;
    const auto it = rows.find(*id);
    return it == rows.end() ? nullptr : &it->second;
}

} // namespace

// Ordered by id, so any search through this list meets lower ids first.
std::vector<std::pair<QString, std::int64_t>> VitaminIdsByShortName(db::Database& database) {
    std::vector<std::pair<QString, std::int64_t>> ids;
    for (const db::Row& row : database.query(
             QStringLiteral("SELECT shname AS shname, id AS id FROM vitamin ORDER BY id")))
        ids.emplace_back(row.at(0).toString(), row.at(1).toInt64());
    return ids;
}

// Comparison ignores letter case. When two vitamins share a short name, the lower id wins.
std::optional<std::int64_t> VitaminIdOf(const std::vector<std::pair<QString, std::int64_t>>& ids,
                                        const QString& shortName) {
    for (const auto& [name, id] : ids)
        if (vb::UCase(name) == vb::UCase(shortName))
            return id;
    return std::nullopt;
}

// Each pair holds the entry's index in entries and the vitamin id. Entries that are not vitamins,
// and vitamin entries whose short name matches nothing, are left out, so the result can be shorter
// than the list of vitamin entries.
std::vector<std::pair<int, std::int64_t>> VitaminEntries(db::Database& database,
                                                         const FieldLayout& entries) {
    std::vector<std::pair<int, std::int64_t>> found;
    const auto ids = VitaminIdsByShortName(database);
    for (int j = 0; j < entries.count(); ++j) {
        const QString& column = entries.FieldNames[static_cast<std::size_t>(j)];
        if (!IsVitaminEntry(column))
            continue;
        if (const auto vitamin = VitaminIdOf(ids, VitaminOfEntry(column)))
            found.emplace_back(j, *vitamin);
    }
    return found;
}

CardCompositionTexts ReadCardComposition(db::Database& database, std::int64_t cardId,
                                         const FieldLayout& entries) {
    CardCompositionTexts t;
    const auto n = static_cast<std::size_t>(entries.count());
    // Every box starts at "0", so an entry with no stored value keeps that default.
    t.amounts.assign(n, QStringLiteral("0"));
    t.losses.assign(n, QStringLiteral("0"));
    // A new card shows 100 g. A card whose row is gone returns before the weight is set, leaving
    // it empty.
    if (cardId <= 0) {
        t.weight = QStringLiteral("100");
        return t;
    }
    const std::optional<db::Row> card = cardRow(database, cardId);
    if (!card)
        return t;
    const db::Value weight = valueOf(*card, QStringLiteral("vih"));
    // The card's vih column decides which columns are read. With vih null the weight is 100 and
    // the plain entry column is used. With vih set, an entry X reads X_vih and its loss reads
    // pr_X.
    t.weight = weight.isNull() ? QStringLiteral("100") : FieldText(weight);
    const auto ids = VitaminIdsByShortName(database);
    const auto vitamins = cardVitaminRows(database, cardId);
    for (std::size_t i = 0; i < n; ++i) {
        const QString& column = entries.FieldNames[i];
        if (IsVitaminEntry(column)) {
            const db::Row* row = vitaminRow(vitamins, ids, column);
            if (!row)
                continue;
            // A vitamin row uses its own vih the same way: kol when vih is null, kol_vih
            // otherwise. The loss comes from kolpr.
            t.amounts[i] = shown(row->value(QStringLiteral("vih")).isNull()
                                     ? row->value(QStringLiteral("kol"))
                                     : row->value(QStringLiteral("kol_vih")));
            t.losses[i] = shown(row->value(QStringLiteral("kolpr")));
            continue;
        }
        t.amounts[i] =
            shown(valueOf(*card, weight.isNull() ? column : column + QStringLiteral("_vih")));
        t.losses[i] = shown(valueOf(*card, QStringLiteral("pr_") + column));
    }
    return t;
}

std::vector<QString> ReadProductComposition(db::Database& database, std::int64_t productId,
                                            const FieldLayout& entries) {
    const auto n = static_cast<std::size_t>(entries.count());
    std::vector<QString> amounts(n, QStringLiteral("0"));
    if (productId <= 0)
        return amounts;
    const db::Value id(static_cast<long long>(productId));
    // A product whose row is gone keeps all zeros.
    const auto product =
        database.queryFirst(QStringLiteral("SELECT * FROM products WHERE id=?"), {id});
    if (!product)
        return amounts;
    const auto ids = VitaminIdsByShortName(database);
    std::map<std::int64_t, db::Value> quantities;
    // As with cards, the first quantity row per vitamin in id order wins.
    for (const db::Row& row :
         database.query(QStringLiteral("SELECT id_vitamin AS id_vitamin, quantity AS quantity FROM "
                                       "vitamin_quantity WHERE id_product=? ORDER BY id"),
                        {id}))
        quantities.try_emplace(row.at(0).toInt64(), row.at(1));
    for (std::size_t i = 0; i < n; ++i) {
        const QString& column = entries.FieldNames[i];
        if (!IsVitaminEntry(column)) {
            amounts[i] = shown(valueOf(*product, column));
            continue;
        }
        const auto vitamin = VitaminIdOf(ids, VitaminOfEntry(column));
        // A vitamin with an unknown short name, or with no quantity row, keeps "0".
        const auto it = vitamin ? quantities.find(*vitamin) : quantities.end();
        if (it != quantities.end())
            amounts[i] = shown(it->second);
    }
    return amounts;
}

std::vector<std::optional<QString>> RecalculatedComposition(db::Database& database,
                                                            std::int64_t cardId,
                                                            const FieldLayout& entries, int grams) {
    const auto n = static_cast<std::size_t>(entries.count());
    std::vector<std::optional<QString>> values(n);
    if (cardId <= 0)
        return values;
    const std::optional<db::Row> card = cardRow(database, cardId);
    if (!card)
        return values;
    // Scales a per-100 g value by grams/100 and rounds half to even to 2 places. For example 1.25
    // at 50 g gives 0.625, which rounds to 0.62. A null or empty stored value gives nothing, so
    // that entry's box keeps its text.
    const auto forWeight = [grams](const db::Value& perHundred) -> std::optional<QString> {
        if (perHundred.isNull() || perHundred.toString().isEmpty())
            return std::nullopt;
        return vb::NumberToText(calc::RoundHalfEven(perHundred.toDouble() * grams / 100, 2));
    };
    const auto ids = VitaminIdsByShortName(database);
    const auto vitamins = cardVitaminRows(database, cardId);
    for (std::size_t i = 0; i < n; ++i) {
        const QString& column = entries.FieldNames[i];
        if (IsVitaminEntry(column)) {
            if (const db::Row* row = vitaminRow(vitamins, ids, column))
                values[i] = forWeight(row->value(QStringLiteral("kol")));
            continue;
        }
        values[i] = forWeight(valueOf(*card, column));
    }
    return values;
}

} // namespace editors
