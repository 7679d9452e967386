#include "planfixture.h"

std::int64_t PlanTest::planMenu(const QString& name, int status) {
    const auto id = menuType(name);
    db().update(QStringLiteral("type_menu"), QStringLiteral("id"), Id(id),
                {{QStringLiteral("status"), status}});
    return id;
}

std::vector<std::int64_t> PlanTest::planDays(std::int64_t menu, int count) {
    std::vector<std::int64_t> ids;
    for (int i = 1; i <= count; ++i)
        ids.push_back(add(QStringLiteral("days"),
                          {{QStringLiteral("dname"), QStringLiteral("День %1").arg(i)},
                           {QStringLiteral("id_type_menu"), Id(menu)}}));
    return ids;
}

std::int64_t PlanTest::meal(const QString& name) {
    return add(QStringLiteral("eating"), {{QStringLiteral("ename"), name}});
}

std::int64_t PlanTest::place(std::int64_t day, std::int64_t card, std::int64_t mealId,
                             std::int64_t category) {
    return add(QStringLiteral("plan_menu"), {{QStringLiteral("id_day"), Id(day)},
                                             {QStringLiteral("id_card_recipes"), Id(card)},
                                             {QStringLiteral("id_eating"), Id(mealId)},
                                             {QStringLiteral("id_type_meal"), Id(category)}});
}

QStringList PlanTest::dishesOf(std::int64_t day) {
    QStringList dishes;
    for (const auto& row : db().query(QStringLiteral("SELECT id_card_recipes AS c, id_eating AS m "
                                                     "FROM plan_menu WHERE id_day=? ORDER BY id"),
                                      {Id(day)}))
        dishes << row.at(0).toString() + QStringLiteral(":") + row.at(1).toString();
    return dishes;
}
