#include "recipebook.h"

#include <unordered_set>

namespace calc {

namespace {

const QString kLinesSql = QStringLiteral(
    "SELECT r.id AS id, r.id_card_recipes AS card, r.id_product AS item, r.brutto AS brutto, "
    "r.netto AS netto, ifnull(r.isCard,0)=-1 AS nested, "
    "CASE WHEN ifnull(r.isCard,0)=-1 THEN c.id IS NOT NULL ELSE p.id IS NOT NULL END AS present "
    "FROM recipes AS r LEFT JOIN products AS p ON p.id=r.id_product "
    "LEFT JOIN card_recipes AS c ON c.id=r.id_product "
    "WHERE ifnull(r.isComment,0)<>-1 AND ifnull(r.isVariant,0)<>-1");

RecipeLine lineOf(const db::Row& row) {
    RecipeLine line;
    line.id = row.at(0).toInt64();
    line.cardId = row.at(1).toInt64();
    line.itemId = row.at(2).toInt64();
    line.brutto = row.at(3).toDouble();
    line.netto = row.at(4).toDouble();
    line.isCard = row.at(5).toInt64() != 0;
    line.itemExists = row.at(6).toInt64() != 0;
    return line;
}

// Every line at once: whether its product or nested card exists is looked up in the
// sets of all ids rather than by a search per line.
void readAllLines(db::Database& database,
                  std::unordered_map<std::int64_t, std::vector<RecipeLine>>& into) {
    auto ids = [&](const QString& sql) {
        std::unordered_set<std::int64_t> set;
        for (const auto& row : database.query(sql))
            set.insert(row.at(0).toInt64());
        return set;
    };
    const auto products = ids(QStringLiteral("SELECT id FROM products"));
    const auto cards = ids(QStringLiteral("SELECT id FROM card_recipes"));
    for (const auto& row : database.query(QStringLiteral(
             "SELECT r.id AS id, r.id_card_recipes AS card, r.id_product AS item, "
             "r.brutto AS brutto, r.netto AS netto, ifnull(r.isCard,0)=-1 AS nested "
             "FROM recipes AS r WHERE ifnull(r.isComment,0)<>-1 AND ifnull(r.isVariant,0)<>-1 "
             "ORDER BY r.id"))) {
        RecipeLine line;
        line.id = row.at(0).toInt64();
        line.cardId = row.at(1).toInt64();
        line.itemId = row.at(2).toInt64();
        line.brutto = row.at(3).toDouble();
        line.netto = row.at(4).toDouble();
        line.isCard = row.at(5).toInt64() != 0;
        line.itemExists = (line.isCard ? cards : products).contains(line.itemId);
        into[line.cardId].push_back(line);
    }
}

} // namespace

RecipeBook::RecipeBook(db::Database& database)
    : m_db(database),
      m_lines([&database](const std::optional<db::Value>& idSet,
                          std::unordered_map<std::int64_t, std::vector<RecipeLine>>& into) {
          if (!idSet) {
              readAllLines(database, into);
              return;
          }
          db::Params params;
          const QString sql = kLinesSql +
                              IdFilter(QStringLiteral("r.id_card_recipes"), idSet, params) +
                              QStringLiteral(" ORDER BY r.id");
          database.forEachRow(sql, params, [&into](const db::Row& row) {
              RecipeLine line = lineOf(row);
              into[line.cardId].push_back(line);
          });
      }) {}

std::vector<std::int64_t> RecipeBook::loadTrees(const std::vector<std::int64_t>& cardIds) {
    std::unordered_set<std::int64_t> seen;
    std::vector<std::int64_t> trees;
    std::vector<std::int64_t> level;
    for (const auto id : cardIds)
        if (seen.insert(id).second)
            level.push_back(id);
    while (!level.empty()) {
        m_lines.load(level);
        std::vector<std::int64_t> below;
        for (const auto card : level) {
            trees.push_back(card);
            for (const auto& line : lines(card))
                if (line.isCard && line.itemExists && seen.insert(line.itemId).second)
                    below.push_back(line.itemId);
        }
        level = std::move(below);
    }
    return trees;
}

const std::vector<RecipeLine>& RecipeBook::lines(std::int64_t cardId) {
    static const std::vector<RecipeLine> none;
    const auto* found = m_lines.find(cardId);
    return found ? *found : none;
}

} // namespace calc
