#include "dishproducts.h"

#include "calc/nestedcardcycle.h"

namespace planmenu {

namespace {

void collect(db::Database& database, std::int64_t cardId, double weight, calc::NestingPath& path,
             std::vector<DishProduct>& out) {
    path.enter(cardId);
    for (const db::Row& row : database.query(
             QStringLiteral("SELECT p.pname AS pname, e.ename AS ename, "
                            "r.netto*?/100/e.koef AS neto1, r.brutto*?/100/e.koef AS bruto1, "
                            "p.id AS pid FROM recipes AS r, products AS p, ed_izmer AS e "
                            "WHERE e.id=p.id_ed_izmer AND p.id=r.id_product "
                            "AND coalesce(r.isCard,0)<>-1 AND r.id_card_recipes=? "
                            "AND coalesce(r.isComment,0)=0 AND coalesce(r.isVariant,0)=0 "
                            "ORDER BY r.id"),
             {weight, weight, db::Value(cardId)}))
        out.push_back({row.at(0).toString(), row.at(1).toString(), row.at(2).toDouble(),
                       row.at(3).toDouble(), row.at(4).toInt64(), cardId});
    const db::RowSet nested = database.query(
        QStringLiteral("SELECT id_product AS card, netto*?/100 AS weight FROM recipes "
                       "WHERE id_card_recipes=? AND isCard=-1 AND coalesce(isComment,0)=0 "
                       "AND coalesce(isVariant,0)=0 ORDER BY id"),
        {weight, db::Value(cardId)});
    for (const db::Row& row : nested) {
        const std::int64_t inner = row.at(0).toInt64();
        if (inner != cardId)
            collect(database, inner, row.at(1).toDouble(), path, out);
    }
    path.leave();
}

} // namespace

std::vector<DishProduct> ProductsOfDish(db::Database& database, std::int64_t cardId,
                                        double weight) {
    std::vector<DishProduct> products;
    calc::NestingPath path;
    collect(database, cardId, weight, path, products);
    return products;
}

} // namespace planmenu
