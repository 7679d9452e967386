#pragma once

// A small kitchen for the menu-requirement tests: one day menu of 10 March 2026 (number 7)
// grouped by meals, with borsch for two types of eaters and a potato garnish for the young
// ones, both at lunch; beets and potatoes kept in kilograms in one store.
#include "refbooks/bookfixture.h"

#include "core/globals.h"

class RequirementKitchen : public BookTest {
protected:
    void SetUp() override {
        BookTest::SetUp();
        kg = unit(QStringLiteral("кг"), 1000);
        gram = unit(QStringLiteral("г"), 1);
        beet = product(QStringLiteral("Свекла"), 0, kg);
        potato = product(QStringLiteral("Картофель"), 0, kg);
        for (const auto p : {beet, potato})
            db().update(QStringLiteral("products"), QStringLiteral("id"), Id(p),
                        {{QStringLiteral("rule_okr"), 3}, {QStringLiteral("plpris"), 50}});
        menu = menuType(QStringLiteral("Основное"));
        young = eaterType(QStringLiteral("1-4"), menu);
        older = eaterType(QStringLiteral("5-11"), menu);
        lunch = add(QStringLiteral("eating"), {{QStringLiteral("ename"), QStringLiteral("Обед")}});
        borsch = card(QStringLiteral("Борщ"), category(QStringLiteral("Супы")));
        line(borsch, beet, 40, 30);
        line(borsch, potato, 20, 15);
        output(borsch, young, 200);
        output(borsch, older, 250);
        garnish = card(QStringLiteral("Пюре"), category(QStringLiteral("Гарниры")));
        line(garnish, potato, 100, 80);
        output(garnish, young, 150);
        dayMenu = newDayMenu(day, QStringLiteral("7"));
        serve(dayMenu, borsch, lunch, {{young, 10}, {older, 5}});
        serve(dayMenu, garnish, lunch, {{young, 10}});
        store = storage(QStringLiteral("Овощной"));
    }

    std::int64_t newDayMenu(const QDate& date, const QString& number) {
        return add(QStringLiteral("day_menu"),
                   {{QStringLiteral("ddate"), db::Value::fromDate(date)},
                    {QStringLiteral("nom"), number},
                    {QStringLiteral("SUM"), 512.5},
                    {QStringLiteral("id_type_menu"), Id(menu)}});
    }
    std::int64_t serve(std::int64_t dayMenuId, std::int64_t cardId, std::int64_t mealId,
                       const std::vector<std::pair<std::int64_t, int>>& eaters) {
        const auto point =
            add(QStringLiteral("day_menu_point"), {{QStringLiteral("id_day_menu"), Id(dayMenuId)},
                                                   {QStringLiteral("id_card_recipe"), Id(cardId)},
                                                   {QStringLiteral("id_eating"), Id(mealId)}});
        for (const auto& [type, count] : eaters)
            add(QStringLiteral("quantity_eating"),
                {{QStringLiteral("id_day_menu_point"), Id(point)},
                 {QStringLiteral("id_type_eating"), Id(type)},
                 {QStringLiteral("quantity"), count}});
        return point;
    }
    // A batch received (posted) on the day, with its sell-by date.
    std::int64_t stocked(std::int64_t productId, double quantity, const QDate& received,
                         std::optional<QDate> sellBy = std::nullopt, std::int64_t unitId = 0,
                         std::int64_t storeId = 0) {
        const auto b = batch(productId, receipt(received, true), storeId ? storeId : store,
                             unitId ? unitId : kg, quantity, 40);
        if (sellBy)
            db().update(QStringLiteral("storage"), QStringLiteral("id"), Id(b),
                        {{QStringLiteral("date_realization"), db::Value::fromDate(*sellBy)}});
        return b;
    }
    double value(const QString& sql, const db::Params& params = {}) {
        return db().scalar(sql, params).toDouble();
    }

    const QDate day{2026, 3, 10};
    std::int64_t kg = 0, gram = 0, beet = 0, potato = 0, menu = 0, young = 0, older = 0, lunch = 0;
    std::int64_t borsch = 0, garnish = 0, dayMenu = 0, store = 0;
};
