#include "recipebook.h"

namespace calc {

namespace {

const QString kLinesSql = QStringLiteral(
    "SELECT r.id, r.id_card_recipes, r.id_product, r.brutto, r.netto, "
    "ifnull(r.isCard,0)=-1 AS nested, "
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

} // namespace

void RecipeBook::preloadAll() {
    m_lines.clear();
    const auto rows = m_db.query(kLinesSql + QStringLiteral(" ORDER BY r.id"));
    for (const auto& row : rows) {
        RecipeLine line = lineOf(row);
        m_lines[line.cardId].push_back(line);
    }
    m_all = true;
}

const std::vector<RecipeLine>& RecipeBook::lines(std::int64_t cardId) {
    auto found = m_lines.find(cardId);
    if (found != m_lines.end())
        return found->second;
    auto& lines = m_lines[cardId];
    if (!m_all) {
        const auto rows =
            m_db.query(kLinesSql + QStringLiteral(" AND r.id_card_recipes=? ORDER BY r.id"),
                       {db::Value(static_cast<long long>(cardId))});
        for (const auto& row : rows)
            lines.push_back(lineOf(row));
    }
    return lines;
}

} // namespace calc
