/*
 * Creates a day menu of 40 dishes, each served to 25 eaters of every eater type, and caches its id
 * per kitchen path.
 */
#include "kitchen.h"

#include "core/dbhelpers.h"
#include "db/transaction.h"

namespace benchkitchen {

std::int64_t BigDayMenu(const Kitchen& kitchen) {
    // Made once in each kitchen opened, a private copy of its own.
    static QString madeIn;
    static std::int64_t made = 0;
    // A zero id means nothing has been made yet. Opening a kitchen at another path makes a new
    // menu.
    if (made != 0 && madeIn == kitchen.path)
        return made;
    madeIn = kitchen.path;
    db::Database& database = *core::CurrentDatabase();
    // All inserts of the menu, its dishes and its quantities run in one transaction, committed at
    // the end.
    db::Transaction transaction(database);
    made = database.insert(QStringLiteral("day_menu"),
                           {{QStringLiteral("ddate"), db::Value::fromDate(kitchen.today)},
                            {QStringLiteral("nom"), QStringLiteral("Б-40")},
                            {QStringLiteral("id_type_menu"), db::Value(kitchen.menuTypeByMeals)}});
    const std::int64_t meal =
        database.scalar(QStringLiteral("SELECT id FROM eating ORDER BY id LIMIT 1")).toInt64();
    for (int dish = 0; dish < 40; ++dish) {
        // Dishes 0, 4, …, 36 (10 of the 40) take a card from the first nesting level; the rest
        // take plain cards.
        const auto& cards = dish % 4 == 0 ? kitchen.nestingLevels.front() : kitchen.plainCards;
        // Stepping by 7 spreads the picks across the list, e.g. dish 3 with 2000 plain cards takes
        // index 21.
        const std::int64_t card = cards[static_cast<std::size_t>(dish * 7) % cards.size()];
        const std::int64_t point = database.insert(
            QStringLiteral("day_menu_point"), {{QStringLiteral("id_day_menu"), db::Value(made)},
                                               {QStringLiteral("id_card_recipe"), db::Value(card)},
                                               {QStringLiteral("id_eating"), db::Value(meal)}});
        for (const std::int64_t type : kitchen.eaterTypes)
            database.insert(QStringLiteral("quantity_eating"),
                            {{QStringLiteral("id_day_menu_point"), db::Value(point)},
                             {QStringLiteral("id_type_eating"), db::Value(type)},
                             {QStringLiteral("quantity"), 25}});
    }
    transaction.commit();
    return made;
}

} // namespace benchkitchen
