/*
 * Expands the dishes of a plan-menu into the products they use, following nested cards to any
 * depth. It produces either weighed lines per type of eater, day and meal, handed to a visitor, or
 * a deduplicated list of the places each product is used. Both paths read recipe lines through a
 * CardLines cache, which loads each card's lines once, a level at a time, in recipe id order.
 * VisitPlanProducts first reads the active types of eater, the planned servings and each card's
 * portion per type of eater. It then walks every serving for each type of eater, scaling product
 * lines by the portion and nested cards by their weight in it. The visitor is given one
 * PlanProductLine that is overwritten between calls, so anything kept past a call has to be
 * copied.
 */
#include "planproducts.h"

#include "analysisrows.h"
#include "calc/kitchensettings.h"
#include "core/boundset.h"
#include "core/progressbar.h"

#include <map>
#include <set>
#include <tuple>

namespace planmenu::analysis {

namespace {

// A line of a card's recipe as the expansion reads it.
struct CardLine {
    std::int64_t itemId = 0;
    double netto = 0;
    bool product = false;          // an ingredient whose product exists
    bool nested = false;           // a nested card, as a nested card's own lines name it
    bool nestedAsDishLine = false; // a nested card, as a planned dish's lines name it
    bool nestedCardExists = false;
    QString productName;
    db::Value ruleOkr;
};

// The lines of every card whose id is in the JSON array, in recipe id order. The last column names
// the card a line belongs to, and nid is set only for a nested-card line whose card exists.
const QString kCardLines =
    QStringLiteral("SELECT r.id_product AS item, r.netto AS netto, r.iscard AS iscard, "
                   "r.iscomment AS iscomment, r.isvariant AS isvariant, p.pname AS pname, "
                   "p.rule_okr AS rule_okr, p.id AS pid, n.id AS nid, r.id_card_recipes AS card "
                   "FROM recipes AS r LEFT JOIN products AS p ON p.id=r.id_product "
                   "LEFT JOIN card_recipes AS n ON n.id=r.id_product AND r.iscard=-1 "
                   "WHERE r.id_card_recipes IN (SELECT value FROM json_each(?)) ORDER BY r.id");

// A line is a product only when iscard is 0, neither its comment nor its variant flag is null or
// -1, and its product row was joined. A nested line read inside a nested card needs both flags to
// be exactly 0. A nested line of a planned dish only needs them to be neither null nor -1, so a
// dish accepts more flag values than a nested card does.
CardLine cardLine(const db::Row& row) {
    CardLine line;
    line.itemId = row.at(0).toInt64();
    line.netto = row.at(1).toDouble();
    const db::Value& isCard = row.at(2);
    const db::Value& isComment = row.at(3);
    const db::Value& isVariant = row.at(4);
    line.product = !isCard.isNull() && isCard.toInt64() == 0 && !isComment.isNull() &&
                   isComment.toInt64() != -1 && !isVariant.isNull() && isVariant.toInt64() != -1 &&
                   !row.at(7).isNull();
    line.nested = isCard.toInt64() == -1 && !isComment.isNull() && isComment.toInt64() == 0 &&
                  !isVariant.isNull() && isVariant.toInt64() == 0;
    line.nestedAsDishLine = isCard.toInt64() == -1 && !isComment.isNull() &&
                            isComment.toInt64() != -1 && !isVariant.isNull() &&
                            isVariant.toInt64() != -1;
    line.nestedCardExists = !row.at(8).isNull();
    line.productName = row.at(5).toString();
    line.ruleOkr = row.at(6);
    return line;
}

// The recipes of the cards reached, each read once: the planned dishes' at once, then their
// nested cards a level at a time.
class CardLines {
public:
    explicit CardLines(db::Database& database) : m_db(database) {}

    // Reads the cards breadth first: each round queries the ids not yet cached and queues the
    // nested cards its lines name for the next round. try_emplace records an id before its query,
    // so a card with no lines is cached as empty, and a card met again, even in a cycle, is never
    // queried twice. The loop ends when a round brings nothing new.
    void preload(std::vector<std::int64_t> cardIds) {
        while (!cardIds.empty()) {
            std::vector<std::int64_t> wanted;
            for (const std::int64_t id : core::Distinct(std::move(cardIds)))
                if (m_lines.try_emplace(id).second)
                    wanted.push_back(id);
            cardIds.clear();
            if (wanted.empty())
                return;
            m_db.forEachRow(kCardLines, {core::IdSet(wanted)}, [&](const db::Row& row) {
                const CardLine line = cardLine(row);
                if (line.nested || line.nestedAsDishLine)
                    cardIds.push_back(line.itemId);
                // Lines are filed under the card column of the row, because one query covers many
                // cards.
                m_lines[row.at(9).toInt64()].push_back(line);
            });
        }
    }

    // A card missed by preload is loaded here together with its nested cards. preload always
    // inserts the id, so found is valid afterwards. The reference survives later insertions into
    // the std::map, which the recursion relies on while it iterates one card's lines and loads
    // others.
    const std::vector<CardLine>& of(std::int64_t cardId) {
        auto found = m_lines.find(cardId);
        if (found == m_lines.end()) {
            preload({cardId});
            found = m_lines.find(cardId);
        }
        return found->second;
    }

private:
    db::Database& m_db;
    std::map<std::int64_t, std::vector<CardLine>> m_lines;
};

// The product's rounding digits: its rule less one, 3 without a rule.
int productDigits(const db::Value& ruleOkr) {
    // Example: a rule of 3 gives 2 digits; a rule of 0, a negative rule or a null rule gives 3.
    const std::int64_t rule = ruleOkr.toInt64();
    return rule > 0 ? static_cast<int>(rule - 1) : 3;
}

// Appends the day ids after the parameters already in params and returns the matching IN clause.
// With no ids it adds nothing, and every day of the menu type is taken.
QString dayFilter(const std::vector<std::int64_t>& dayIds, db::Params& params) {
    if (dayIds.empty())
        return {};
    for (const std::int64_t id : dayIds)
        params.push_back(IdValue(id));
    return QStringLiteral(" AND pm.id_day IN ") + IdPlaceholders(dayIds.size());
}

// Starts with "FROM " so that a query can drop those five characters and put its own tables in
// front, as PlanProductUses does. It keeps only lines that are neither comments nor variants, of
// active types of eater that have an output row for the dish.
const QString kPlannedJoins = QStringLiteral(
    "FROM recipes AS r, plan_menu AS pm, type_eating AS t, card_recipes AS c, days AS d, "
    "output AS o, type_menu AS tm WHERE r.iscomment<>-1 AND r.isvariant<>-1 AND t.status=-1 "
    "AND r.id_card_recipes=pm.id_card_recipes AND pm.id_card_recipes=c.id AND pm.id_day=d.id "
    "AND o.id_card_recipe=c.id AND tm.id=t.id_type_menu AND d.id_type_menu=tm.id "
    "AND o.id_type_eating=t.id ");

// Visits the products of nested card N, weighing w grams in one portion, and of its own
// nested cards; the path holds the cards being expanded. The line keeps its day, meal and
// type of eater; only its product and quantity change.
void expandNested(CardLines& cards, std::int64_t cardId, double weight, PlanProductLine& line,
                  std::set<std::int64_t>& path, const PlanProductVisitor& visit) {
    // A card already on the path has been reached from inside itself, and returning stops the
    // recursion. Erasing the card on exit lets it be expanded again in a separate branch.
    if (!path.insert(cardId).second)
        return;
    for (const CardLine& recipe : cards.of(cardId)) {
        if (recipe.product) {
            const int digits = productDigits(recipe.ruleOkr);
            line.productId = recipe.itemId;
            line.productName = recipe.productName;
            // Example: netto 250 in a card weighing 40 grams, for a product with 2 digits: 250/100
            // = 2.5, and 2.5 × 40 = 100.
            line.plano = calc::RoundHalfEven(
                calc::RoundHalfEven(recipe.netto / 100, digits) * weight, digits);
            visit(line);
        } else if (recipe.nested) {
            // The inner card's weight is rounded to 4 digits and passed through float, so it
            // carries single precision into its own lines. Example: netto 50 in a 40-gram card
            // gives 0.5 × 40 = 20.
            const double inner = static_cast<float>(
                calc::RoundHalfEven(calc::RoundHalfEven(recipe.netto / 100, 4) * weight, 4));
            expandNested(cards, recipe.itemId, inner, line, path, visit);
        }
    }
    path.erase(cardId);
}

// Records each product of the nested card and of its deeper nested cards, with the card that holds
// the product and the planned dish it was reached from. The path stops cycles as it does in
// expandNested.
void expandUses(CardLines& cards, std::int64_t cardId, std::int64_t dayId, std::int64_t dish,
                std::set<std::int64_t>& path, std::vector<PlanProductUse>& out) {
    if (!path.insert(cardId).second)
        return;
    for (const CardLine& line : cards.of(cardId)) {
        if (line.product)
            out.push_back({line.itemId, line.productName, dayId, cardId, dish});
        else if (line.nested)
            expandUses(cards, line.itemId, dayId, dish, path, out);
    }
    path.erase(cardId);
}

} // namespace

void VisitPlanProducts(db::Database& database, std::int64_t menuTypeId,
                       const std::vector<std::int64_t>& dayIds, const PlanProductVisitor& visit,
                       std::int64_t onlyEaterTypeId) {
    const QString menuName =
        database
            .scalar(QStringLiteral("SELECT tname AS t FROM type_menu WHERE id=?"),
                    {IdValue(menuTypeId)})
            .toString();
    // The active types of eater of the menu type.
    std::map<std::int64_t, QString> eaters;
    // The std::map keeps the types of eater ordered by id; an onlyEaterTypeId of 0 takes them all.
    for (const db::Row& row :
         database.query(QStringLiteral("SELECT id AS id, shname AS shname FROM type_eating "
                                       "WHERE status=-1 AND id_type_menu=? ORDER BY id"),
                        {IdValue(menuTypeId)}))
        if (onlyEaterTypeId == 0 || row.at(0).toInt64() == onlyEaterTypeId)
            eaters.emplace(row.at(0).toInt64(), row.at(1).toString());
    // Without an active type of eater, the visitor is never called.
    if (eaters.empty())
        return;

    // The planned dishes whose card exists, in the order of their days and meals.
    struct Serving {
        std::int64_t dayId;
        QString dayName;
        std::int64_t mealId;
        std::int64_t cardId;
    };
    std::vector<Serving> servings;
    db::Params params{IdValue(menuTypeId)};
    const QString days = dayFilter(dayIds, params);
    for (const db::Row& row : database.query(
             QStringLiteral("SELECT d.id AS did, d.dname AS dname, pm.id_eating AS meal, "
                            "pm.id_card_recipes AS card FROM plan_menu AS pm "
                            "JOIN days AS d ON d.id=pm.id_day "
                            "JOIN card_recipes AS c ON c.id=pm.id_card_recipes "
                            "WHERE d.id_type_menu=?") +
                 days + QStringLiteral(" ORDER BY d.id, pm.id_eating, pm.id"),
             params))
        servings.push_back(
            {row.at(0).toInt64(), row.at(1).toString(), row.at(2).toInt64(), row.at(3).toInt64()});

    // Each card's portion for each type of eater, its first output row.
    std::map<std::pair<std::int64_t, std::int64_t>, double> portions; // card, eater type
    // Rows come with the newest id first and each overwrites the one before, so the portion that
    // remains is the one with the lowest output id.
    for (const db::Row& row : database.query(
             QStringLiteral("SELECT o.id_card_recipe AS card, o.id_type_eating AS tid, "
                            "o.output1 AS output1 FROM output AS o JOIN type_eating AS t "
                            "ON t.id=o.id_type_eating WHERE t.id_type_menu=? AND t.status=-1 "
                            "ORDER BY o.id DESC"),
             {IdValue(menuTypeId)}))
        portions[{row.at(0).toInt64(), row.at(1).toInt64()}] = row.at(2).toDouble();

    CardLines cards(database);
    std::vector<std::int64_t> planned;
    for (const Serving& serving : servings)
        planned.push_back(serving.cardId);
    // Loading every planned card here turns the lookups in the loop below into cache hits.
    cards.preload(std::move(planned));
    // Each type of eater expands every serving: the work shows its progress.
    const core::ProgressShown progress(0, static_cast<int>(eaters.size()));
    int done = 0;
    PlanProductLine line;
    line.menuTypeName = menuName;
    // Lines reach the visitor one type of eater at a time, and within it in the servings' day and
    // meal order. The line keeps fields from earlier calls, and only the fields set below change.
    for (const auto& [eaterTypeId, shortName] : eaters) {
        core::SetProgressValue(done++);
        line.eaterTypeId = eaterTypeId;
        line.eaterShortName = shortName;
        for (const Serving& serving : servings) {
            const auto portion = portions.find({serving.cardId, eaterTypeId});
            // A card with no portion for this type of eater is not served to it.
            if (portion == portions.end())
                continue;
            line.dayName = serving.dayName;
            line.mealId = serving.mealId;
            line.dayId = serving.dayId;
            for (const CardLine& recipe : cards.of(serving.cardId)) {
                if (recipe.product) {
                    line.productId = recipe.itemId;
                    line.productName = recipe.productName;
                    // Example: netto 120 with a portion of 250 gives 120 × 250 / 100 = 300,
                    // rounded to the product's digits.
                    line.plano = calc::RoundHalfEven(recipe.netto * portion->second / 100,
                                                     productDigits(recipe.ruleOkr));
                    visit(line);
                } else if (recipe.nestedCardExists && recipe.nestedAsDishLine) {
                    // The nested card's weight in the portion, rounded to 4 digits and passed
                    // through float, scales all of its lines.
                    const double weight = static_cast<float>(
                        calc::RoundHalfEven(recipe.netto * portion->second / 100, 4));
                    // The path starts with the dish's own card, so a nested card that names the
                    // dish stops there.
                    std::set<std::int64_t> path{serving.cardId};
                    expandNested(cards, recipe.itemId, weight, line, path, visit);
                }
            }
        }
    }
}

std::vector<PlanProductUse> PlanProductUses(db::Database& database, std::int64_t menuTypeId) {
    std::vector<PlanProductUse> found;
    // Products named directly in the recipe of a planned dish, ordered by name. A nestedVia of 0
    // marks them as direct uses.
    for (const db::Row& row : database.query(
             QStringLiteral("SELECT DISTINCT p.id AS pid, p.pname AS pname, d.id AS did, "
                            "c.id AS cid FROM products AS p, recipes AS r, plan_menu AS pm, "
                            "card_recipes AS c, days AS d WHERE r.iscomment<>-1 AND r.iscard=0 "
                            "AND r.isvariant<>-1 AND r.id_product=p.id "
                            "AND r.id_card_recipes=pm.id_card_recipes AND pm.id_card_recipes=c.id "
                            "AND pm.id_day=d.id AND d.id_type_menu=? ORDER BY p.pname"),
             {IdValue(menuTypeId)}))
        found.push_back({row.at(0).toInt64(), row.at(1).toString(), row.at(2).toInt64(),
                         row.at(3).toInt64(), 0});
    CardLines cards(database);
    // Each distinct nested card of a planned dish, with its day and dish, taken from lines that
    // pass the filters of kPlannedJoins. These cards are not preloaded; of() loads each on first
    // use.
    for (const db::Row& row : database.query(
             QStringLiteral("SELECT DISTINCT n.id AS nid, d.id AS did, pm.id_card_recipes AS dish "
                            "FROM card_recipes AS n, ") +
                 kPlannedJoins.mid(5) +
                 QStringLiteral("AND r.iscard=-1 AND r.id_product=n.id AND tm.id=? "
                                "ORDER BY d.id, pm.id_card_recipes"),
             {IdValue(menuTypeId)})) {
        // Seeding the path with the dish stops a nested card from expanding back into it.
        std::set<std::int64_t> path{row.at(2).toInt64()};
        expandUses(cards, row.at(0).toInt64(), row.at(1).toInt64(), row.at(2).toInt64(), path,
                   found);
    }
    // A product reached by several types of eater, or twice through one dish, is one use.
    std::vector<PlanProductUse> uses;
    // The first of each use is kept, so the direct uses stay first in name order and the nested
    // ones follow in day and dish order.
    std::set<std::tuple<std::int64_t, std::int64_t, std::int64_t, std::int64_t>> seen;
    for (const PlanProductUse& use : found)
        if (seen.insert({use.productId, use.dayId, use.cardId, use.nestedVia}).second)
            uses.push_back(use);
    return uses;
}

} // namespace planmenu::analysis
