/*
 * Builds a grid model of a plan-menu for display. Column 0 holds slot numbers, followed by three
 * columns per day; rows form one block per meal that occurs anywhere in the menu. BuildTablet
 * reads the days and all dish rows in two queries and sizes each meal block by the most dishes any
 * day has in it. It fills flat row-major vectors with texts, meal keys and dish keys, and adds
 * volume and energy rows per meal from analysis::TabletFigures. The TabletLayout accessors read
 * these vectors back, answering empty or 0 outside the grid. cellAt rebuilds a PlanCell from the
 * key string of a dish cell.
 */
#include "tablet.h"

#include "analysis/analysisrows.h"
#include "analysis/tabletfigures.h"

#include <cmath>
#include <map>

namespace planmenu {

namespace {

// Size constants written into the layout. Each day's dish-text column is given width -1, and its
// third column keeps width 0.
constexpr int FixedColumnWidth = 450;
constexpr int OutputColumnWidth = 450;
constexpr int HeaderHeight = 240;
constexpr int DishHeight = 480;

// One placed dish: its plan row key, card key, display text, and the first output value for the
// eater type, which may be NULL.
struct DishEntry {
    std::int64_t rowId;
    std::int64_t cardId;
    QString text;
    db::Value output;
};

} // namespace

QString TabletLayout::text(int row, int column) const {
    if (row < 0 || column < 0 || row >= rowCount || column >= columnCount)
        return {};
    // Cells are stored row by row at row * columnCount + column. Example: with 7 columns, cell (2,
    // 3) is index 17.
    return texts[static_cast<std::size_t>(row * columnCount + column)];
}

bool TabletLayout::isRed(int row, int column) const {
    // redTexts stays empty when the menu has no days; the size test then makes every cell read as
    // not red.
    if (row < 0 || column < 0 || row >= rowCount || column >= columnCount ||
        redTexts.size() != static_cast<std::size_t>(rowCount * columnCount))
        return false;
    return redTexts[static_cast<std::size_t>(row * columnCount + column)];
}

std::int64_t TabletLayout::dayOf(int column) const {
    if (column < 0 || column >= columnCount)
        return 0;
    return columnDayIds[static_cast<std::size_t>(column)];
}

std::int64_t TabletLayout::mealAt(int row, int column) const {
    if (row < 0 || column < 0 || row >= rowCount || column >= columnCount)
        return 0;
    return cellMealIds[static_cast<std::size_t>(row * columnCount + column)];
}

QString TabletLayout::dishKeyAt(int row, int column) const {
    if (row < 0 || column < 0 || row >= rowCount || column >= columnCount)
        return {};
    return cellDishKeys[static_cast<std::size_t>(row * columnCount + column)];
}

// Linear search over the dish cells in the order they were added; the first match is answered.
std::optional<std::pair<int, int>> TabletLayout::cellOfRow(std::int64_t planRowId) const {
    for (const auto& [id, cell] : dishCells)
        if (id == planRowId)
            return cell;
    return std::nullopt;
}

// A dish key reads card*meal*day*row. Example: "12*3*40*501" gives card 12, meal 3, day 40 and row
// 501. A key with any other number of parts leaves these fields 0.
PlanCell TabletLayout::cellAt(int row, int column) const {
    PlanCell cell;
    const QString key = dishKeyAt(row, column);
    if (!key.isEmpty()) {
        const QStringList parts = key.split(QLatin1Char('*'));
        if (parts.size() == 4) {
            cell.cardId = parts[0].toLongLong();
            cell.mealId = parts[1].toLongLong();
            cell.dayId = parts[2].toLongLong();
            cell.rowId = parts[3].toLongLong();
        }
    }
    // A column's day replaces the day taken from the key; a column without a day keeps the key's
    // day.
    if (dayOf(column) != 0)
        cell.dayId = dayOf(column);
    // Header, volume and energy cells carry their meal key directly and answer at once.
    if (mealAt(row, column) != 0) {
        cell.mealId = mealAt(row, column);
        cell.dayId = dayOf(column);
        return cell;
    }
    // Other cells without a meal take it from the nearest row above, stopping before row 0, that
    // has a meal key in the same column.
    if (row >= 1 && cell.mealId == 0)
        for (int above = row - 1; above >= 1; --above)
            if (mealAt(above, column) != 0) {
                cell.mealId = mealAt(above, column);
                break;
            }
    return cell;
}

// Example: ("Soup", "12", "") gives "Soup - 12"; with recipe "7" it gives "Soup - 12 (7)".
QString TabletDishText(const QString& name, const QString& number, const QString& recipeNumber) {
    QString text = name + QStringLiteral(" - ") + number;
    if (!recipeNumber.isEmpty())
        text += QStringLiteral(" (") + recipeNumber + QStringLiteral(")");
    return text;
}

TabletLayout BuildTablet(db::Database& database, std::int64_t menuTypeId,
                         std::int64_t eaterTypeId) {
    std::vector<std::pair<std::int64_t, QString>> days;
    for (const db::Row& row : database.query(
             QStringLiteral("SELECT id AS id, dname AS dname FROM days WHERE id_type_menu=? "
                            "ORDER BY id"),
             {db::Value(menuTypeId)}))
        days.emplace_back(row.at(0).toInt64(), row.at(1).toString());

    // Every dish of the menu, by day and meal, in the order of placing, with its output.
    std::map<std::pair<std::int64_t, std::int64_t>, std::vector<DishEntry>> dishes;
    std::map<std::int64_t, QString> meals; // meals that occur, by key
    // The subquery takes the output with the lowest key for the card and eater type. The inner
    // join on eating drops rows whose meal has no eating row; the LEFT JOIN keeps rows whose card
    // is missing, with empty text. Ordering by p.id keeps the order in which dishes were placed
    // within each day and meal list.
    for (const db::Row& row : database.query(
             QStringLiteral(
                 "SELECT p.id AS pid, p.id_day AS day, p.id_eating AS meal, e.ename AS ename, "
                 "c.id AS cid, c.cname AS cname, c.number AS number, c.numRec AS numrec, "
                 "(SELECT o.output1 FROM output AS o WHERE o.id_card_recipe=c.id AND "
                 "o.id_type_eating=? ORDER BY o.id LIMIT 1) AS out "
                 "FROM plan_menu AS p JOIN days AS d ON d.id=p.id_day "
                 "JOIN eating AS e ON e.id=p.id_eating "
                 "LEFT JOIN card_recipes AS c ON c.id=p.id_card_recipes "
                 "WHERE d.id_type_menu=? ORDER BY p.id"),
             {db::Value(eaterTypeId), db::Value(menuTypeId)})) {
        const std::int64_t meal = row.at(2).toInt64();
        meals.emplace(meal, row.at(3).toString());
        dishes[{row.at(1).toInt64(), meal}].push_back(
            {row.at(0).toInt64(), row.at(4).toInt64(),
             TabletDishText(row.at(5).toString(), row.at(6).toString(), row.at(7).toString()),
             row.at(8)});
    }

    TabletLayout t;
    // For day k, column 1+3k holds the dish text and 2+3k the grams; 3+3k is never filled here.
    t.columnCount = 1 + 3 * static_cast<int>(days.size());
    // Rows: the header, each meal's block, one trailing row.
    std::vector<std::pair<std::int64_t, int>> blocks; // meal, slotCount
    // Each block has a header row, two rows per slot (dish and separator), and a volume row and an
    // energy row. Example: meals with 2 slots and 0 slots give 1 + 7 + 3, plus 1 trailing row,
    // which is 12.
    int rows = 1;
    for (const auto& [meal, name] : meals) {
        int slotCount = 0;
        for (const auto& day : days) {
            const auto found = dishes.find({day.first, meal});
            if (found != dishes.end())
                slotCount = std::max(slotCount, static_cast<int>(found->second.size()));
        }
        blocks.emplace_back(meal, slotCount);
        rows += 3 + 2 * slotCount;
    }
    // With no days the grid is one header row of width 1, and the function returns before redTexts
    // and the figures are set up.
    t.rowCount = days.empty() ? 1 : rows + 1;
    const auto cells = static_cast<std::size_t>(t.rowCount * t.columnCount);
    t.texts.assign(cells, QString());
    t.cellMealIds.assign(cells, 0);
    t.cellDishKeys.assign(cells, QString());
    t.columnDayIds.assign(static_cast<std::size_t>(t.columnCount), 0);
    t.rowHeights.assign(static_cast<std::size_t>(t.rowCount), HeaderHeight);
    t.rowKinds.assign(static_cast<std::size_t>(t.rowCount), TabletRowKind::Trailing);
    t.columnWidths.assign(static_cast<std::size_t>(t.columnCount), 0);
    t.columnWidths[0] = FixedColumnWidth;
    t.rowKinds[0] = TabletRowKind::Header;
    // Uses the same row-major index as the accessors.
    const auto at = [&t](int row, int column) {
        return static_cast<std::size_t>(row * t.columnCount + column);
    };
    if (days.empty())
        return t;

    t.redTexts.assign(cells, false);
    const analysis::TabletFigures figures(database, menuTypeId, eaterTypeId);

    for (std::size_t k = 0; k < days.size(); ++k) {
        const int c = 1 + 3 * static_cast<int>(k);
        const auto& [dayId, dayName] = days[k];
        t.columnWidths[static_cast<std::size_t>(c)] = -1;
        t.columnWidths[static_cast<std::size_t>(c + 1)] = OutputColumnWidth;
        t.columnDayIds[static_cast<std::size_t>(c)] = dayId;
        t.columnDayIds[static_cast<std::size_t>(c + 1)] = dayId;
        t.texts[at(0, c)] = dayName;
        t.texts[at(0, c + 1)] = dayName;
        // h is the first row of the current meal block. Every day walks the same blocks, so rows
        // line up across days.
        int h = 1;
        for (const auto& [meal, slotCount] : blocks) {
            t.rowKinds[static_cast<std::size_t>(h)] = TabletRowKind::MealHeader;
            t.texts[at(h, c)] = meals[meal];
            t.texts[at(h, c + 1)] = meals[meal];
            t.cellMealIds[at(h, c)] = meal;
            // Slot rows follow the fullest day, so a day with fewer dishes leaves its lower slots
            // numbered but empty.
            for (int s = 1; s <= slotCount; ++s) {
                const int row = h + 2 * s - 1;
                t.rowKinds[static_cast<std::size_t>(row)] = TabletRowKind::Dish;
                t.rowKinds[static_cast<std::size_t>(row + 1)] = TabletRowKind::Separator;
                t.rowHeights[static_cast<std::size_t>(row)] = DishHeight;
                t.rowHeights[static_cast<std::size_t>(row + 1)] = 0;
                t.texts[at(row, 0)] = QString::number(s);
            }
            const auto found = dishes.find({dayId, meal});
            long long volumeSum = 0;
            if (found != dishes.end()) {
                int s = 1;
                for (const DishEntry& dish : found->second) {
                    const int row = h + 2 * s - 1;
                    t.texts[at(row, c)] = dish.text;
                    // Output is rounded to a whole number with nearbyint (150.4 becomes 150),
                    // shown, and added to the meal's volume. A NULL or empty output shows nothing
                    // and adds nothing.
                    if (!dish.output.isNull() && !dish.output.toString().isEmpty()) {
                        const auto grams =
                            static_cast<long long>(std::nearbyint(dish.output.toDouble()));
                        t.texts[at(row, c + 1)] = QString::number(grams);
                        volumeSum += grams;
                    }
                    // The key cellAt parses is stored on both the text and grams cells, so either
                    // one selects the dish.
                    const QString key = QStringLiteral("%1*%2*%3*%4")
                                            .arg(dish.cardId)
                                            .arg(meal)
                                            .arg(dayId)
                                            .arg(dish.rowId);
                    t.cellDishKeys[at(row, c)] = key;
                    t.cellDishKeys[at(row, c + 1)] = key;
                    t.dishCells.push_back({dish.rowId, {row, c}});
                    ++s;
                }
            }
            // Example: h is 1 and slotCount is 2, so dishes sit in rows 2 and 4 with separators in
            // 3 and 5, volume is row 6, energy row 7, and the next block starts at 8.
            const int volume = h + 2 * slotCount + 1;
            const int energy = volume + 1;
            t.rowKinds[static_cast<std::size_t>(volume)] = TabletRowKind::Volume;
            t.rowKinds[static_cast<std::size_t>(energy)] = TabletRowKind::Energy;
            const analysis::MealCheck check =
                figures.check(dayId, meal, static_cast<double>(volumeSum));
            t.texts[at(volume, c)] = check.volumeText;
            t.texts[at(volume, c + 1)] = analysis::NumberText(check.volume);
            t.texts[at(energy, c)] = check.energyText;
            t.texts[at(energy, c + 1)] = analysis::NumberText(check.share);
            for (const int r : {volume, energy}) {
                t.cellMealIds[at(r, c)] = meal;
                t.cellMealIds[at(r, c + 1)] = meal;
            }
            // A value out of its limits is red, and so are its day's and its meal's names.
            for (const auto& [outside, r] :
                 {std::pair{check.volumeOutside, volume}, std::pair{check.energyOutside, energy}})
                if (outside)
                    for (const std::size_t cell : {at(r, c + 1), at(0, c), at(h, c)})
                        t.redTexts[cell] = true;
            // Moves h to the first row of the next meal block.
            h = energy + 1;
        }
    }
    return t;
}

} // namespace planmenu
