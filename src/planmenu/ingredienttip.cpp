/*
 * Builds the ingredient tip of a card, one line per product and per nested card, and counts the
 * lines its height needs.
 */
#include "ingredienttip.h"

#include <cmath>

namespace planmenu {

namespace {

// The weight in its ordinary decimal form, with the decimal comma; empty for none.
QString weightText(const db::Value& value) {
    if (value.isNull())
        return {};
    const double number = value.toDouble();
    // The 'g' format with 15 digits drops trailing zeros, so 12.5 becomes "12,5" and 100.0 becomes
    // "100".
    return QString::number(number, 'g', 15).replace(QLatin1Char('.'), QLatin1Char(','));
}

} // namespace

int TipLineCount(const QString& line) {
    if (line.size() <= 27)
        return 1;
    // A line of 60 characters gives 60/27 ≈ 2.22, which rounds to 2, plus 1 makes 3 lines. A line
    // of 28 characters gives 2.
    return static_cast<int>(std::nearbyint(static_cast<double>(line.size()) / 27.0)) + 1;
}

IngredientTip BuildIngredientTip(db::Database& database, std::int64_t cardId,
                                 std::int64_t eaterTypeId) {
    IngredientTip tip{QStringLiteral("Ингредиенты:"), 1};
    // With an eater type, a net weight of 150 and an output1 of 80 give round(150*80/100,2) = 120.
    const QString weight = eaterTypeId != 0 ? QStringLiteral("round(r.netto*o.output1/100,2)")
                                            : QStringLiteral("r.netto");
    const QString output = eaterTypeId != 0 ? QStringLiteral(", output AS o") : QString();
    const QString outputJoin = eaterTypeId != 0
                                   ? QStringLiteral(" AND o.id_card_recipe=r.id_card_recipes "
                                                    "AND o.id_type_eating=?")
                                   : QString();
    // The first branch lists products. The second lists nested cards (isCard=-1) by name, number
    // and numrec in brackets. Both leave out variant and comment rows.
    const QString sql =
        QStringLiteral("SELECT p.pname AS pname, %1 AS net FROM recipes AS r, products AS p%2 "
                       "WHERE r.id_product=p.id AND r.id_card_recipes=?%3 AND "
                       "coalesce(r.isCard,0)=0 AND coalesce(r.isVariant,0)=0 AND "
                       "coalesce(r.isComment,0)=0 "
                       "UNION ALL SELECT c.cname || ' №' || ifnull(c.number,'') || "
                       "iif(c.numrec IS NULL,'',' (' || c.numrec || ')') AS pname, %1 AS net "
                       "FROM recipes AS r, card_recipes AS c%2 WHERE r.id_product=c.id AND "
                       "r.id_card_recipes=?%3 AND r.isCard=-1 AND coalesce(r.isVariant,0)=0 "
                       "AND coalesce(r.isComment,0)=0")
            .arg(weight, output, outputJoin);
    // The parameters follow the placeholders in order: the card, then the eater type when it is
    // joined, once for each branch of the UNION.
    db::Params params{db::Value(cardId)};
    if (eaterTypeId != 0)
        params.push_back(db::Value(eaterTypeId));
    params.push_back(db::Value(cardId));
    if (eaterTypeId != 0)
        params.push_back(db::Value(eaterTypeId));
    try {
        for (const db::Row& row : database.query(sql, params)) {
            const QString line = row.at(0).toString() + QStringLiteral(" - ") +
                                 weightText(row.at(1)) + QStringLiteral(" г");
            // CRLF separates the lines, and each line adds its wrapped count to the heading's 1.
            tip.text += QStringLiteral("\r\n") + line;
            tip.lines += TipLineCount(line);
        }
    } catch (const db::Error&) {
        // The heading alone.
    }
    return tip;
}

} // namespace planmenu
