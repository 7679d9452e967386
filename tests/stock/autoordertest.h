/*
 * Builds a shared fixture for automatic-order tests on top of BookTest: grams and kilograms with
 * factors 1 and 1000, two storages, one menu type with ten plan days, two eater types of that
 * menu, a hot-dishes category and, when INF is empty, one INF row. The helpers write straight to
 * the tables: products with rule_okr and plpris, one-line cards with a portion, plan_menu entries,
 * AvtZak heads with their AvtZak_Point eater counts, and an INF flag. ScriptedAutoOrderDialogs
 * stands in for the interactive dialogs: it answers plan-day choices from a queue filled before
 * the call, and it records every choice and every order or write-off shown.
 */
#pragma once

// A small kitchen for the automatic order: grams and kilograms, two storages, one type of
// menu with ten plan days and two types of eaters, and dialogs answered by script.
#include "bookfixture.h"

#include "stock/autoorder.h"

#include <deque>

// Lets a test fix the answers beforehand and inspect afterwards what the code under test asked for
// and showed.
class ScriptedAutoOrderDialogs : public stock::AutoOrderDialogs {
public:
    // The choice is recorded before the queue is looked at, so choices grows on every call even
    // after the answers run out; an empty queue answers nullopt, as a cancelled dialog does.
    std::optional<std::int64_t> ChoosePlanDay(const stock::PlanDayChoice& choice) override {
        choices.push_back(choice);
        if (days.empty())
            return std::nullopt;
        const auto day = days.front();
        days.pop_front();
        return day;
    }
    void ShowOrder(std::int64_t orderId) override { shownOrders.push_back(orderId); }
    void ShowWriteOff(std::int64_t writeOffId) override { shownWriteOffs.push_back(writeOffId); }

    std::deque<std::optional<std::int64_t>> days; // nothing: the dialog is cancelled
    std::vector<stock::PlanDayChoice> choices;
    std::vector<std::int64_t> shownOrders;
    std::vector<std::int64_t> shownWriteOffs;
};

class AutoOrderTest : public BookTest {
protected:
    void SetUp() override {
        BookTest::SetUp();
        g = unit(QStringLiteral("г"), 1);
        kg = unit(QStringLiteral("кг"), 1000);
        storeA = storage(QStringLiteral("Основной склад"));
        storeB = storage(QStringLiteral("Овощной склад"));
        menu = menuType(QStringLiteral("Школьное меню"));
        pupils = eaterType(QStringLiteral("7-11 лет"), menu);
        seniors = eaterType(QStringLiteral("12-18 лет"), menu);
        // days[i] holds the key of plan day i+1, named День i+1, and all ten belong to the one
        // menu type.
        for (int i = 1; i <= 10; ++i)
            days.push_back(add(QStringLiteral("days"),
                               {{QStringLiteral("dname"), QStringLiteral("День %1").arg(i)},
                                {QStringLiteral("id_type_menu"), Id(menu)}}));
        dishes = category(QStringLiteral("Горячие блюда"));
        // INF gets a row only when it has none, so setInf, which updates every row, has one to
        // change.
        if (rows(QStringLiteral("INF")) == 0)
            add(QStringLiteral("INF"), {{QStringLiteral("Naim"), QStringLiteral("Школа")}});
    }

    // Creates the product in unitId and then writes its rule_okr and plpris; planned defaults to a
    // default-constructed db::Value.
    std::int64_t productWithRule(const QString& name, std::int64_t unitId, const db::Value& rule,
                                 const db::Value& planned = {}) {
        const auto id = product(name, 0, unitId);
        db().update(QStringLiteral("products"), QStringLiteral("id"), Id(id),
                    {{QStringLiteral("rule_okr"), rule}, {QStringLiteral("plpris"), planned}});
        return id;
    }
    // A dish of one product line, with a portion for the type of eaters.
    std::int64_t dish(const QString& name, std::int64_t productId, double brutto,
                      std::int64_t eaterTypeId, int grams) {
        const auto c = card(name, dishes);
        line(c, productId, brutto, brutto);
        output(c, eaterTypeId, grams);
        return c;
    }
    void place(std::int64_t dayId, std::int64_t cardId) {
        add(QStringLiteral("plan_menu"), {{QStringLiteral("id_day"), Id(dayId)},
                                          {QStringLiteral("id_card_recipes"), Id(cardId)}});
    }
    // Writes one AvtZak head for the storage, menu type and day count, then one AvtZak_Point for
    // each pair of eater type and count, and returns the head key.
    std::int64_t setUp(std::int64_t menuTypeId, std::int64_t storageId, int dayCount,
                       const std::vector<std::pair<std::int64_t, int>>& eaters) {
        const auto id =
            add(QStringLiteral("AvtZak"), {{QStringLiteral("id_storge"), Id(storageId)},
                                           {QStringLiteral("id_type_menu"), Id(menuTypeId)},
                                           {QStringLiteral("day"), dayCount}});
        for (const auto& [type, count] : eaters)
            add(QStringLiteral("AvtZak_Point"), {{QStringLiteral("IDAvt"), Id(id)},
                                                 {QStringLiteral("id_type_eating"), Id(type)},
                                                 {QStringLiteral("kol"), count}});
        return id;
    }
    void setInf(const QString& field, bool on) {
        db().execute(QStringLiteral("UPDATE INF SET %1=?").arg(field), {db::Value::fromBool(on)});
    }
    // The lines of an order: product, unit and storage to quantity and price.
    struct Line {
        double quantity;
        double cost;
    };
    // Keys the order_point rows of the order by product, unit and storage, so a second row with
    // the same key would overwrite the first in the map.
    std::map<std::tuple<std::int64_t, std::int64_t, std::int64_t>, Line>
    orderLines(std::int64_t order) {
        std::map<std::tuple<std::int64_t, std::int64_t, std::int64_t>, Line> out;
        for (const auto& r : db().query(
                 QStringLiteral("SELECT id_product, id_ed_izmer, idss, quantity, cost, quantity1 "
                                "FROM order_point WHERE id_orders=?"),
                 {Id(order)})) {
            // Every line is expected to carry the same value in quantity and in quantity1.
            EXPECT_EQ(r.at(3).toDouble(), r.at(5).toDouble());
            out[{r.at(0).toInt64(), r.at(1).toInt64(), r.at(2).toInt64()}] = {r.at(3).toDouble(),
                                                                              r.at(4).toDouble()};
        }
        return out;
    }

    std::int64_t g = 0, kg = 0, storeA = 0, storeB = 0, menu = 0, pupils = 0, seniors = 0,
                 dishes = 0;
    std::vector<std::int64_t> days;
    ScriptedAutoOrderDialogs dialogs;
};
