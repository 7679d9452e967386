/*
 * Two window-free helpers for technological-card lines. One numbers duplicate names in a list. The
 * other walks the recipes table recursively to tell whether nesting one card would make the owner
 * contain itself. The walk records the cards on the current path in a calc::NestingPath, entered
 * and left by a scoped Visit. A loop among stored cards and any failed query both end the walk and
 * count as nested.
 */
#include "recipelines.h"

#include "calc/nestedcardcycle.h"
#include "core/dbhelpers.h"

namespace editors {

// Each name is compared with the unnumbered copy taken at p. For example, {"Salt","Salt","Salt"}
// gives q=1 " [2]" (and p gets " [1]"), then q=2 " [3]". Later passes skip those entries because
// they now hold brackets.
void NumberRepeatedNames(QStringList& names) {
    for (qsizetype p = 0; p < names.size(); ++p) {
        const QString name = names[p];
        if (name.contains(QLatin1Char('[')) || name.contains(QLatin1Char(']')))
            continue;
        int count = 1;
        for (qsizetype q = p + 1; q < names.size(); ++q) {
            if (names[q] != name)
                continue;
            ++count;
            names[q] += QStringLiteral(" [%1]").arg(count);
            if (count == 2)
                names[p] += QStringLiteral(" [1]");
        }
    }
}

namespace {

// Leaves the card on the way when its lines are done.
class Visit {
public:
    Visit(calc::NestingPath& path, std::int64_t card) : m_path(path) { path.enter(card); }
    // Leaves the card even when a query or the recursion throws, so the path always matches the
    // current depth of the walk.
    ~Visit() { m_path.leave(); }
    Visit(const Visit&) = delete;
    Visit& operator=(const Visit&) = delete;

private:
    calc::NestingPath& m_path;
};

bool contains(db::Database& database, calc::NestingPath& path, std::int64_t card,
              std::int64_t owner) {
    const Visit visit(path, card);
    const db::Value direct = database.scalar(
        QStringLiteral("SELECT count(id) AS c FROM recipes WHERE id_card_recipes=? AND "
                       "id_product=? AND iscard=-1"),
        {db::Value(card), db::Value(owner)});
    // A direct hit is a card line (iscard=-1) of this card whose id_product is the owner.
    if (direct.toDouble() > 0)
        return true;
    const db::RowSet nested = database.query(
        QStringLiteral("SELECT id_product FROM recipes WHERE id_card_recipes=? AND iscard=-1 "
                       "ORDER BY id"),
        {db::Value(card)});
    // Depth-first walk over the card's nested card lines in id order, stopping at the first branch
    // that reaches the owner.
    for (const db::Row& line : nested)
        if (contains(database, path, line.at(0).toInt64(), owner))
            return true;
    return false;
}

} // namespace

bool NestedCardCount(std::int64_t cardToNest, std::int64_t ownerCard) {
    db::Database* database = core::CurrentDatabase();
    // With no database open, the answer is "nested", so the caller refuses to nest the card.
    if (!database)
        return true;
    calc::NestingPath path;
    try {
        return contains(*database, path, cardToNest, ownerCard);
    } catch (const calc::NestedCardCycle&) {
        return true;
    } catch (const std::exception&) {
        return true;
    }
}

} // namespace editors
