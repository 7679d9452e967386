#include "productinfo.h"

#include "idcache.h"

namespace calc {

void ReadProductInfoInto(db::Database& database, const std::optional<db::Value>& idSet,
                         ProductInfoMap& into) {
    db::Params params;
    const QString sql = QStringLiteral("SELECT p.id AS id, p.pname AS pname, p.rule_okr AS rule, "
                                       "p.plpris AS price, e.koef AS koef, e.ename AS unit "
                                       "FROM products AS p LEFT JOIN ed_izmer AS e "
                                       "ON e.id=p.id_ed_izmer WHERE 1=1") +
                        IdFilter(QStringLiteral("p.id"), idSet, params);
    for (const auto& row : database.query(sql, params)) {
        ProductInfo info;
        info.name = row.at(1).toString();
        info.ruleOkr = row.at(2);
        info.plannedPrice = row.at(3);
        if (!row.at(4).isNull())
            info.unitFactor = row.at(4).toDouble();
        info.unitName = row.at(5).toString();
        into.insert_or_assign(row.at(0).toInt64(), std::move(info));
    }
}

std::optional<double> PlannedPricePerGram(const ProductInfo& product, bool emptyPriceAsZero) {
    if (!product.unitFactor || *product.unitFactor == 0)
        return std::nullopt;
    if (product.plannedPrice.isNull() && !emptyPriceAsZero)
        return std::nullopt;
    return product.plannedPrice.toDouble() / *product.unitFactor;
}

} // namespace calc
