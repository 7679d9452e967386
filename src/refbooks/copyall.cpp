/*
 * Copies sets of rows from one owner to another: replacement pairs between products, outputs and
 * food norms between eaters' types, seasonal loss periods between products, and recipe lines
 * between dishes. Each copying function reads the source rows and inserts new rows for the target
 * with the same values inside one db::Transaction, committing only at the end, so a statement that
 * throws leaves the commit unreached. Several copies first look for a matching target row and skip
 * the source row when one exists. The keys returned by inserts link copied child rows to their
 * copied parents. The two type lists feed the choice of source and target before CopyOutputs runs.
 */
#include "copyall.h"

#include "db/transaction.h"
#include "vb/vb.h"

#include <algorithm>
#include <map>

namespace refbooks {

namespace {

// A stored month as the messages show it: one more, with two digits.
QString MonthText(const db::Value& month) {
    // Example: a stored month of 0 shows as "01" and 11 as "12"; width 2 with fill '0' pads single
    // digits.
    return QStringLiteral("%1").arg(month.toInt64() + 1, 2, 10, QLatin1Char('0'));
}

} // namespace

// Uses the same join CopyReplacements reads with, so only rows whose replacing product still
// exists count; a true answer means there are candidates, though CopyReplacements may still skip
// some as already present in the target.
bool HasReplacementsToCopy(db::Database& database, std::int64_t sourceProductId) {
    return database
               .scalar(QStringLiteral("SELECT count(*) FROM [replace] AS r, products AS p "
                                      "WHERE r.id_product=? AND p.id=r.id_product_replace"),
                       {db::Value(sourceProductId)})
               .toInt64() > 0;
}

int CopyReplacements(db::Database& database, std::int64_t sourceProductId,
                     std::int64_t targetProductId) {
    db::Transaction transaction(database);
    int copied = 0;
    // Source rows are read in key order, so the copies are inserted in the order the source added
    // them.
    for (const db::Row& row :
         database.query(QStringLiteral("SELECT r.id_product_replace, r.pr_weight, r.repl_weight "
                                       "FROM [replace] AS r, products AS p WHERE r.id_product=? "
                                       "AND p.id=r.id_product_replace ORDER BY r.id"),
                        {db::Value(sourceProductId)})) {
        // A pair the target has, also one copied a moment ago, is not added twice.
        if (database
                .scalar(QStringLiteral("SELECT count(*) FROM [replace] WHERE id_product=? "
                                       "AND id_product_replace=?"),
                        {db::Value(targetProductId), row.at(0)})
                .toInt64() != 0)
            continue;
        // The new row keeps both weights of the source pair and changes only the owning product.
        database.insert(QStringLiteral("replace"),
                        {{QStringLiteral("id_product"), db::Value(targetProductId)},
                         {QStringLiteral("id_product_replace"), row.at(0)},
                         {QStringLiteral("pr_weight"), row.at(1)},
                         {QStringLiteral("repl_weight"), row.at(2)}});
        ++copied;
    }
    transaction.commit();
    // Counts inserted rows only: 0 means the source had no candidates or the target already had
    // every pair.
    return copied;
}

std::vector<ChoiceEntry> OutputSourceTypes(db::Database& database) {
    // DISTINCT over the join gives one entry per active type that has at least one output, sorted
    // by short name; the column aliases are the names handed to QueryEntries for the key and the
    // text.
    return QueryEntries(database,
                        QStringLiteral("SELECT DISTINCT o.id_type_eating AS id_type_eating, "
                                       "t.shname AS shname FROM output AS o, type_eating AS t "
                                       "WHERE NOT t.status=0 AND o.id_type_eating=t.id "
                                       "ORDER BY t.shname"),
                        {}, QStringLiteral("id_type_eating"), QStringLiteral("shname"));
}

std::vector<ChoiceEntry> OutputTargetTypes(db::Database& database, std::int64_t sourceTypeId) {
    // Every active type except the source may be a target, even one without outputs; entries come
    // in key order.
    return QueryEntries(database,
                        QStringLiteral("SELECT id, shname FROM type_eating WHERE NOT status=0 "
                                       "AND id<>? ORDER BY id"),
                        {db::Value(sourceTypeId)}, QStringLiteral("id"), QStringLiteral("shname"));
}

void CopyOutputs(db::Database& database, std::int64_t sourceTypeId, std::int64_t targetTypeId) {
    db::Transaction transaction(database);
    // Because the delete runs before the insert, the target ends with exactly the copied outputs,
    // each keeping the source's card and three output values under the target type.
    database.execute(QStringLiteral("DELETE FROM output WHERE id_type_eating=?"),
                     {db::Value(targetTypeId)});
    database.execute(QStringLiteral("INSERT INTO output (id_card_recipe, id_type_eating, output1, "
                                    "output2, output3) SELECT id_card_recipe, ?, output1, "
                                    "output2, output3 FROM output WHERE id_type_eating=? "
                                    "ORDER BY id"),
                     {db::Value(targetTypeId), db::Value(sourceTypeId)});
    transaction.commit();
}

int CopyNorms(db::Database& database, std::int64_t sourceTypeId, std::int64_t targetTypeId,
              bool replace) {
    db::Transaction transaction(database);
    if (replace) {
        // The quantities per meal go first, because their subquery finds them through the target's
        // norms, which the next statement removes.
        database.execute(QStringLiteral("DELETE FROM norms_point WHERE id_norms IN "
                                        "(SELECT id FROM norms WHERE id_type_eating=?)"),
                         {db::Value(targetTypeId)});
        database.execute(QStringLiteral("DELETE FROM norms WHERE id_type_eating=?"),
                         {db::Value(targetTypeId)});
    }
    int copied = 0;
    for (const db::Row& norm : database.query(
             QStringLiteral("SELECT id, norm, id_product, gname FROM norms WHERE id_type_eating=? "
                            "ORDER BY id"),
             {db::Value(sourceTypeId)})) {
        // Skips a product the target already has a norm for. Without replace this keeps the
        // target's own norm; with replace it skips only a product listed twice in the source,
        // whose first copy was just inserted.
        if (database
                .scalar(QStringLiteral("SELECT count(*) FROM norms WHERE id_product=? "
                                       "AND id_type_eating=?"),
                        {norm.at(2), db::Value(targetTypeId)})
                .toInt64() != 0)
            continue;
        const std::int64_t added = database.insert(
            QStringLiteral("norms"), {{QStringLiteral("id_type_eating"), db::Value(targetTypeId)},
                                      {QStringLiteral("norm"), norm.at(1)},
                                      {QStringLiteral("id_product"), norm.at(2)},
                                      {QStringLiteral("gname"), norm.at(3)}});
        // Copies the source norm's quantities per meal under the key of the new norm, in their own
        // key order.
        database.execute(QStringLiteral("INSERT INTO norms_point (id_norms, id_eating, kol) "
                                        "SELECT ?, id_eating, kol FROM norms_point "
                                        "WHERE id_norms=? ORDER BY IDNP"),
                         {db::Value(added), norm.at(0)});
        ++copied;
    }
    transaction.commit();
    // Counts the norms added, not their quantities per meal.
    return copied;
}

SeasonalCopy CopySeasonalLosses(db::Database& database, std::int64_t sourceProductId,
                                std::int64_t targetProductId) {
    SeasonalCopy result;
    // Reads the target's name once, before the transaction, for the skip messages.
    const QString target = database
                               .scalar(QStringLiteral("SELECT pname FROM products WHERE id=?"),
                                       {db::Value(targetProductId)})
                               .toString();
    db::Transaction transaction(database);
    for (const db::Row& period :
         database.query(QStringLiteral("SELECT DAY_N, MES_N, DAY_O, MES_O, PROZ FROM sezon "
                                       "WHERE id_product=? ORDER BY idsez"),
                        {db::Value(sourceProductId)})) {
        // A target period counts when it starts no earlier and ends no later than the source one,
        // comparing days with days and months with months separately. Example: source 1.03 to
        // 30.05 (stored months 2 and 4) encloses a target 10.04 to 20.05 (stored 3 and 4).
        const bool enclosed =
            database
                .scalar(QStringLiteral("SELECT count(*) FROM sezon WHERE id_product=? "
                                       "AND day_n>=? AND day_o<=? AND mes_n>=? AND mes_o<=?"),
                        {db::Value(targetProductId), period.at(0), period.at(2), period.at(1),
                         period.at(3)})
                .toInt64() > 0;
        if (enclosed) {
            // The message shows each end as day.month, with months through MonthText and the
            // percent through vb::NumberToText; each skipped period gets a text of its own.
            result.skippedTexts << QStringLiteral("Процент сезонных отходов ") +
                                       vb::NumberToText(period.at(4).toDouble()) +
                                       QStringLiteral("% на период с ") + period.at(0).toString() +
                                       QLatin1Char('.') + MonthText(period.at(1)) +
                                       QStringLiteral(" по ") + period.at(2).toString() +
                                       QLatin1Char('.') + MonthText(period.at(3)) +
                                       QStringLiteral(
                                           " не будет скопирован, так как в продукте \"") +
                                       target + QStringLiteral("\" уже добавлен процент.");
            continue;
        }
        // The period is copied as it stands: the same days, stored months and percent.
        database.insert(QStringLiteral("sezon"),
                        {{QStringLiteral("id_product"), db::Value(targetProductId)},
                         {QStringLiteral("DAY_N"), period.at(0)},
                         {QStringLiteral("MES_N"), period.at(1)},
                         {QStringLiteral("DAY_O"), period.at(2)},
                         {QStringLiteral("MES_O"), period.at(3)},
                         {QStringLiteral("PROZ"), period.at(4)}});
        ++result.copied;
    }
    transaction.commit();
    return result;
}

int CopyRecipe(db::Database& database, std::int64_t sourceDishId, std::int64_t targetDishId) {
    // Pairs a source row with its sort number; the row keeps every column needed for the insert.
    struct Line {
        double order;
        db::Row row;
    };
    std::vector<Line> lines;
    // ifnull turns missing flags and main-line links into 0, so every later test compares numbers.
    for (const db::Row& row : database.query(
             QStringLiteral("SELECT id, id_product, brutto, netto, ifnull(isComment,0), "
                            "ifnull(isVariant,0), ifnull(id_MainCard,0), comment, ifnull(isCard,0) "
                            "FROM recipes "
                            "WHERE id_card_recipes=? ORDER BY id"),
             {db::Value(sourceDishId)})) {
        // A main line sorts by its key, each variant and comment right after its main line.
        const std::int64_t main = row.at(6).toInt64();
        const QString key = main != 0 ? QStringLiteral("%1.%1%2").arg(main).arg(row.at(0).toInt64())
                                      : QString::number(row.at(0).toInt64());
        lines.push_back({vb::Val(key), row});
    }
    // stable_sort keeps the id order of rows whose sort numbers are equal.
    std::stable_sort(lines.begin(), lines.end(),
                     [](const Line& a, const Line& b) { return a.order < b.order; });
    db::Transaction transaction(database);
    std::map<std::int64_t, std::int64_t> copiedMain; // source main line -> its copy
    // Holds the copy of the last main line inserted. A variant or comment whose main line has no
    // copy points here, or at 0 if no main line has been inserted yet.
    std::int64_t currentMain = 0;
    for (const Line& line : lines) {
        const db::Row& r = line.row;
        // A row is attached when either its comment or its variant flag is nonzero; any other row
        // is a main line and is stored with id_MainCard 0.
        const bool attached = r.at(4).toInt64() != 0 || r.at(5).toInt64() != 0;
        std::int64_t main = 0;
        if (attached) {
            const auto found = copiedMain.find(r.at(6).toInt64());
            main = found != copiedMain.end() ? found->second : currentMain;
        }
        const std::int64_t added =
            database.insert(QStringLiteral("recipes"),
                            {{QStringLiteral("id_card_recipes"), db::Value(targetDishId)},
                             {QStringLiteral("id_product"), r.at(1)},
                             {QStringLiteral("brutto"), r.at(2)},
                             {QStringLiteral("netto"), r.at(3)},
                             {QStringLiteral("isComment"), r.at(4)},
                             {QStringLiteral("isVariant"), r.at(5)},
                             {QStringLiteral("id_MainCard"), db::Value(main)},
                             {QStringLiteral("comment"), r.at(7)},
                             {QStringLiteral("isCard"), r.at(8)}});
        // Only main lines are recorded, so the rows attached to them, which sort after them, find
        // the new key.
        if (!attached) {
            currentMain = added;
            copiedMain[r.at(0).toInt64()] = added;
        }
    }
    transaction.commit();
    // Every source row is inserted, so the count equals the rows read.
    return static_cast<int>(lines.size());
}

} // namespace refbooks
