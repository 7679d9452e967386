#include "productinfo.h"

#include <algorithm>

namespace calc {

ProductInfoMap ReadProductInfo(db::Database& database, const std::vector<std::int64_t>& ids) {
    QString sql = QStringLiteral("SELECT p.id, p.pname, p.rule_okr, p.plpris, e.koef "
                                 "FROM products AS p LEFT JOIN ed_izmer AS e "
                                 "ON e.id=p.id_ed_izmer");
    db::Params params;
    if (!ids.empty()) {
        std::vector<std::int64_t> unique = ids;
        std::sort(unique.begin(), unique.end());
        unique.erase(std::unique(unique.begin(), unique.end()), unique.end());
        QStringList marks;
        for (const auto id : unique) {
            marks << QStringLiteral("?");
            params.emplace_back(static_cast<long long>(id));
        }
        sql += QStringLiteral(" WHERE p.id IN (") + marks.join(QLatin1Char(',')) + QLatin1Char(')');
    }
    ProductInfoMap map;
    for (const auto& row : database.query(sql, params)) {
        ProductInfo info;
        info.name = row.at(1).toString();
        info.ruleOkr = row.at(2);
        info.plannedPrice = row.at(3);
        if (!row.at(4).isNull())
            info.unitFactor = row.at(4).toDouble();
        map.emplace(row.at(0).toInt64(), std::move(info));
    }
    return map;
}

std::optional<double> PlannedPricePerGram(const ProductInfo& product, bool emptyPriceAsZero) {
    if (!product.unitFactor || *product.unitFactor == 0)
        return std::nullopt;
    if (product.plannedPrice.isNull() && !emptyPriceAsZero)
        return std::nullopt;
    return product.plannedPrice.toDouble() / *product.unitFactor;
}

} // namespace calc
