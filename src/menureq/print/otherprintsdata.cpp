#include "otherprintsdata.h"

#include "printframe.h"
#include "signatures.h"

namespace menureq::other {

std::vector<MenuDish> LoadMenuDishes(db::Database& db, std::int64_t dayMenuId, int grouping) {
    const bool byCategory = grouping == 1;
    const QString group = byCategory ? QStringLiteral("tm.id") : QStringLiteral("ifnull(e.id,0)");
    const QString groupName =
        byCategory ? QStringLiteral("tm.tname") : QStringLiteral("ifnull(e.ename,'')");
    std::vector<MenuDish> dishes;
    db.forEachRow(
        QStringLiteral(
            "SELECT %1 AS g, min(%2) AS gname, cr.id AS card, min(cr.cname) AS cname, "
            "ifnull(min(cr.protein),0) AS p, ifnull(min(cr.fat),0) AS f, "
            "ifnull(min(cr.carbohyd),0) AS c, ifnull(min(cr.calories),0) AS k, "
            "ifnull(min(cr.cost),0) AS cost, t.id AS type, max(ifnull(o.output1,0)) AS output "
            "FROM day_menu_point AS dmp JOIN card_recipes AS cr ON cr.id=dmp.id_card_recipe "
            "LEFT JOIN type_meal AS tm ON tm.id=cr.id_type_meal "
            "LEFT JOIN eating AS e ON e.id=dmp.id_eating "
            "JOIN quantity_eating AS qe ON qe.id_day_menu_point=dmp.id AND qe.quantity>0 "
            "JOIN type_eating AS t ON t.id=qe.id_type_eating "
            "LEFT JOIN output AS o ON o.id_card_recipe=cr.id AND o.id_type_eating=t.id "
            "WHERE dmp.id_day_menu=? GROUP BY %1, cr.id, t.id ORDER BY %1, min(dmp.id), t.id")
            .arg(group, groupName),
        {db::Value(dayMenuId)}, [&dishes](const db::Row& r) {
            const std::int64_t meal = r.at(0).toInt64();
            const std::int64_t card = r.at(2).toInt64();
            if (dishes.empty() || dishes.back().meal != meal || dishes.back().card != card) {
                MenuDish d;
                d.meal = meal;
                d.mealName = r.at(1).toString();
                d.card = card;
                d.dishName = r.at(3).toString();
                d.protein = r.at(4).toDouble();
                d.fat = r.at(5).toDouble();
                d.carbohydrates = r.at(6).toDouble();
                d.calories = r.at(7).toDouble();
                d.costPer100g = r.at(8).toDouble();
                dishes.push_back(d);
            }
            dishes.back().outputs[r.at(9).toInt64()] = r.at(10).toDouble();
        });
    return dishes;
}

std::vector<PostedLine> ShownLines(db::Database& db, std::int64_t requirementId,
                                   std::int64_t draftId) {
    auto lines = LoadPostedLines(db, requirementId);
    if (!lines.empty() || draftId <= 0)
        return lines;
    db.forEachRow(
        QStringLiteral("SELECT IDMP AS idmp, id_product AS p, id_card AS c, "
                       "ifnull(id_eating,0) AS e, id_type_eating AS t, ifnull(output,0) AS o, "
                       "ifnull(kol,0) AS k, ifnull(kolN,0) AS kn, ifnull(kolv,0) AS kv, "
                       "ifnull(kolNv,0) AS knv FROM MENUTR_POINT1 WHERE IDM1=? ORDER BY IDMP"),
        {db::Value(draftId)}, [&lines](const db::Row& r) {
            lines.push_back({r.at(0).toInt64(), r.at(1).toInt64(), r.at(2).toInt64(),
                             r.at(3).toInt64(), r.at(4).toInt64(), r.at(5).toDouble(),
                             r.at(6).toDouble(), r.at(7).toDouble(), r.at(8).toDouble(),
                             r.at(9).toDouble()});
        });
    return lines;
}

void WriteSignatureLines(db::Database& db, office::Sheet& sheet, int firstRow,
                         const std::vector<std::pair<QString, QString>>& roles) {
    int row = firstRow;
    for (const auto& [caption, person] : roles) {
        QString name;
        if (!person.isEmpty()) {
            // The person's three columns: surname, first name, patronymic ("dir": famdir,
            // imdir, otchdir).
            const QString sql =
                QStringLiteral("SELECT fam%1 AS f, im%1 AS i, otch%1 AS o FROM INF LIMIT 1")
                    .arg(person);
            if (const auto inf = db.queryFirst(sql))
                name = print::SignatureName(inf->at(0), inf->at(1), inf->at(2));
        }
        sheet.setValue(row, 2, caption);
        sheet.setEdge(office::CellRange::of(row, 4, row, 5), office::Sheet::Edge::Bottom,
                      office::BorderLine::Thin);
        sheet.setValue(row, 6, name);
        ApplyFont(sheet, office::CellRange::of(row, 2, row, 6));
        row += 2;
    }
}

} // namespace menureq::other
