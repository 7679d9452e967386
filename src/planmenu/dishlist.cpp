#include "dishlist.h"

#include "plancell.h"

#include "core/settingsrow.h"

#include <map>

namespace planmenu {

namespace {

// A null or empty value shows as one blank.
QString cellText(const db::Value& value, bool oneLine) {
    QString text = value.toString();
    if (oneLine)
        text.replace(QStringLiteral("\r\n"), QStringLiteral(" "))
            .replace(QLatin1Char('\r'), QLatin1Char(' '))
            .replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text.isEmpty() ? QStringLiteral(" ") : text;
}

QString groupCaption(bool byCategories) {
    return byCategories ? QStringLiteral("Категория блюда") : QStringLiteral("Прием пищи");
}

// The dishes of a day with their group name, in the order of the groups and of placing.
db::RowSet dishRows(db::Database& database, std::int64_t dayId, int grouping) {
    const bool byCategories = grouping == 1;
    const QString sql =
        byCategories
            ? QStringLiteral("SELECT p.id AS pid, c.id AS cid, c.cname AS cname, c.number AS "
                             "number, c.numrec AS numrec, t.tname AS grp FROM card_recipes AS c, "
                             "plan_menu AS p, type_meal AS t WHERE p.id_card_recipes=c.id AND "
                             "p.id_day=? AND c.id_type_meal=t.id ORDER BY t.id, p.id")
            : QStringLiteral("SELECT p.id AS pid, c.id AS cid, c.cname AS cname, c.number AS "
                             "number, c.numrec AS numrec, e.ename AS grp FROM card_recipes AS c, "
                             "plan_menu AS p, eating AS e WHERE p.id_card_recipes=c.id AND "
                             "p.id_day=? AND p.id_eating=e.id ORDER BY e.id, p.id, c.id");
    return database.query(sql, {db::Value(dayId)});
}

QString recipeNumber(const db::Row& row) {
    const QString collection = row.value(QStringLiteral("numrec")).toString();
    QString text = row.value(QStringLiteral("number")).toString();
    if (!row.value(QStringLiteral("numrec")).isNull())
        text += QStringLiteral(" (") + collection + QStringLiteral(")");
    return text;
}

} // namespace

PlanList PlanDaysList(db::Database& database, std::int64_t menuTypeId) {
    PlanList list;
    list.columns = {{QString(), QString(), 0, 0, 0},
                    {QStringLiteral("День"), QStringLiteral("dname"), 2, 1000, 0},
                    {QStringLiteral("id"), QStringLiteral("id"), 0, 0, 1}};
    for (const db::Row& row : database.query(
             QStringLiteral("SELECT dname AS dname, id AS id FROM days WHERE id_type_menu=? "
                            "ORDER BY id"),
             {db::Value(menuTypeId)}))
        list.rows.push_back(
            {QString(),
             cellText(row.at(0), true).trimmed().isEmpty() ? QString() : cellText(row.at(0), true),
             row.at(1).toString()});
    return list;
}

int MenuGrouping(db::Database& database, std::int64_t menuTypeId) {
    return database
        .scalar(QStringLiteral("SELECT status AS status FROM type_menu WHERE id=?"),
                {db::Value(menuTypeId)})
        .toInt();
}

bool DishListShowsOutputs(db::Database& database) {
    try {
        return database.scalar(QStringLiteral("SELECT Galka AS g FROM INF")).toInt() == -1;
    } catch (const db::Error&) {
        return false;
    }
}

PlanList DayDishes(db::Database& database, std::int64_t menuTypeId, std::int64_t dayId) {
    const int grouping = menuTypeId != 0 ? MenuGrouping(database, menuTypeId) : GroupedByMeals;
    const bool byCategories = grouping == 1;
    PlanList list;
    list.columns = {{QString(), QString(), 0, 0, 0},
                    {groupCaption(byCategories),
                     byCategories ? QStringLiteral("tname") : QStringLiteral("ename"), 6, 2000, 0},
                    {QStringLiteral("Блюдо"), QStringLiteral("cname"), 2, 5000, 0},
                    {QStringLiteral("Номер рецептуры"), QStringLiteral("nom"), 6, 1000, 0},
                    {QStringLiteral("cid"), QStringLiteral("c.id"), 0, 0, 1},
                    {QStringLiteral("pid"), QStringLiteral("p.id"), 0, 0, 1}};
    if (dayId == 0 || menuTypeId == 0)
        return list;
    for (const db::Row& row : dishRows(database, dayId, grouping))
        list.rows.push_back({QString(), cellText(row.value(QStringLiteral("grp")), true),
                             cellText(row.value(QStringLiteral("cname")), true),
                             cellText(recipeNumber(row), true),
                             row.value(QStringLiteral("cid")).toString(),
                             row.value(QStringLiteral("pid")).toString()});
    return list;
}

PlanList DayDishesByOutputs(db::Database& database, std::int64_t menuTypeId, std::int64_t dayId) {
    const int grouping = MenuGrouping(database, menuTypeId);
    std::vector<std::pair<std::int64_t, QString>> eaterTypes;
    for (const db::Row& row :
         database.query(QStringLiteral("SELECT id AS id, shname AS shname FROM type_eating "
                                       "WHERE id_type_menu=? AND status=-1 ORDER BY id"),
                        {db::Value(menuTypeId)}))
        eaterTypes.emplace_back(row.at(0).toInt64(), row.at(1).toString());
    const int count = static_cast<int>(eaterTypes.size());
    PlanList list;
    list.columns = {{QString(), QString(), 0, 0, 0},
                    {groupCaption(grouping != 2),
                     grouping == 1 ? QStringLiteral("tname") : QStringLiteral("ename"), 6, 2000, 0},
                    {QStringLiteral("Блюдо"), QStringLiteral("cname"), 4, 5000, 0},
                    {QStringLiteral("Номер рецептуры"), QStringLiteral("nom"), 8, 1000, 0}};
    for (const auto& type : eaterTypes)
        list.columns.push_back({QString(type.second).replace(QLatin1Char('.'), QLatin1Char('_')),
                                QStringLiteral("out"), 14 * count, 1000, 0});
    list.columns.push_back({QStringLiteral("cid"), QStringLiteral("cid"), 0, 0, 1});
    list.columns.push_back({QStringLiteral("p.id"), QStringLiteral("p.id"), 0, 0, 1});
    if (dayId == 0 || menuTypeId == 0)
        return list;
    // The first output of each dish of the day per type of eaters of the menu.
    std::map<std::pair<std::int64_t, std::int64_t>, db::Value> outputs;
    for (const db::Row& row :
         database.query(QStringLiteral("SELECT o.id_card_recipe AS card, o.id_type_eating AS type, "
                                       "o.output1 AS out FROM output AS o, type_eating AS t "
                                       "WHERE o.id_type_eating=t.id AND t.id_type_menu=? AND "
                                       "o.id_card_recipe IN (SELECT id_card_recipes FROM plan_menu "
                                       "WHERE id_day=?) ORDER BY o.id DESC"),
                        {db::Value(menuTypeId), db::Value(dayId)}))
        outputs[{row.at(0).toInt64(), row.at(1).toInt64()}] = row.at(2);
    for (const db::Row& row : dishRows(database, dayId, grouping)) {
        const std::int64_t card = row.value(QStringLiteral("cid")).toInt64();
        QStringList cells{QString(), cellText(row.value(QStringLiteral("grp")), false),
                          cellText(row.value(QStringLiteral("cname")), false),
                          cellText(recipeNumber(row), false)};
        for (const auto& type : eaterTypes) {
            const auto found = outputs.find({card, type.first});
            cells << (found == outputs.end() ? QStringLiteral(" ")
                                             : cellText(found->second, false));
        }
        cells << QString::number(card) << row.value(QStringLiteral("pid")).toString();
        list.rows.push_back(cells);
    }
    return list;
}

} // namespace planmenu
