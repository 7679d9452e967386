/*
 * Sets up a fixed kitchen for the dialog and print tests: one day menu, its eater types, a dish
 * with eater counts, a storage, and a clock frozen five days after the menu's day. SetUp builds
 * the records in dependency order, since dish() reads dayMenu and must run after it is assigned.
 * TearDown unfreezes the clock before the base teardown runs. posted() and draft() create
 * requirement headers tied to the same day menu, the first in MENUTR with status −1 and the second
 * in MENUTR1. line() then writes a product line into whichever of the two tables matches.
 */
#pragma once

// A small kitchen for the requirement dialogs, costs and the print by form 299: a day menu
// of 10 March 2026 with borsch for the young (10 eaters) and the staff (2), kilograms and
// grams, beet and milk, and builders of requirement lines, posted or in a working copy.
#include "refbooks/bookfixture.h"

#include "core/globals.h"

#include "vb/clock.h"

class MtTest : public BookTest {
protected:
    void SetUp() override {
        BookTest::SetUp();
        // Freezing "now" keeps date-dependent results stable across runs.
        vb::Clock::setFixed(QDateTime(QDate(2026, 3, 15), QTime(9, 0)));
        kg = unit(QStringLiteral("кг"), 1000);
        gram = unit(QStringLiteral("г"), 1);
        beet = product(QStringLiteral("Свекла"), 0, kg);
        milk = product(QStringLiteral("Молоко"), 0, kg);
        menu = menuType(QStringLiteral("Основное"));
        young = eaterType(QStringLiteral("1-4"), menu);
        staff = eaterType(QStringLiteral("Сотр"), menu);
        db().execute(QStringLiteral("UPDATE type_eating SET pes=-1 WHERE id=?"), {Id(staff)});
        db().execute(QStringLiteral("UPDATE type_eating SET pes=0 WHERE id=?"), {Id(young)});
        soups = category(QStringLiteral("Супы"));
        borsch = card(QStringLiteral("Борщ"), soups);
        lunch = add(QStringLiteral("eating"), {{QStringLiteral("ename"), QStringLiteral("Обед")}});
        dayMenu =
            add(QStringLiteral("day_menu"), {{QStringLiteral("ddate"), db::Value::fromDate(day)},
                                             {QStringLiteral("nom"), QStringLiteral("7")},
                                             {QStringLiteral("filtr"), 0},
                                             {QStringLiteral("id_type_menu"), Id(menu)}});
        point = dish(borsch, lunch);
        eaters(point, young, 10);
        eaters(point, staff, 2);
        store = storage(QStringLiteral("Овощной"));
    }
    // Clearing the fixed time keeps it from leaking into later tests. The order mirrors SetUp.
    void TearDown() override {
        vb::Clock::clearFixed();
        BookTest::TearDown();
    }

    // Each dish point belongs to this fixture's dayMenu, so the day menu must already exist.
    std::int64_t dish(std::int64_t cardId, std::int64_t mealId) {
        return add(QStringLiteral("day_menu_point"),
                   {{QStringLiteral("id_day_menu"), Id(dayMenu)},
                    {QStringLiteral("id_card_recipe"), Id(cardId)},
                    {QStringLiteral("id_eating"), Id(mealId)}});
    }
    void eaters(std::int64_t pointId, std::int64_t typeId, int count) {
        add(QStringLiteral("quantity_eating"), {{QStringLiteral("id_day_menu_point"), Id(pointId)},
                                                {QStringLiteral("id_type_eating"), Id(typeId)},
                                                {QStringLiteral("quantity"), count}});
    }
    // The assignments are appended after SET with no WHERE clause, so every INF row is updated.
    void settingsRow(const QString& assignments) {
        db().execute(QStringLiteral("UPDATE INF SET ") + assignments);
    }
    // A posted requirement of the day menu, and a working copy of it.
    std::int64_t posted() {
        const auto id =
            add(QStringLiteral("MENUTR"), {{QStringLiteral("date"), db::Value::fromDate(day)},
                                           {QStringLiteral("status"), -1}});
        add(QStringLiteral("MENUTM"),
            {{QStringLiteral("IDM"), Id(id)}, {QStringLiteral("ID_day_menu"), Id(dayMenu)}});
        return id;
    }
    // The working copy is linked to the day menu through MENUTM1, as the posted requirement is
    // through MENUTM.
    std::int64_t draft() {
        const auto id =
            add(QStringLiteral("MENUTR1"),
                {{QStringLiteral("date"), db::Value::fromDate(day)}, {QStringLiteral("nk"), 1}});
        add(QStringLiteral("MENUTM1"),
            {{QStringLiteral("IDM1"), Id(id)}, {QStringLiteral("ID_day_menu"), Id(dayMenu)}});
        return id;
    }
    // Each field is written to the column of the same name.
    struct Line {
        std::int64_t product, type, cardId, meal;
        double kol, kolN, kolv, kolNv, output;
    };
    // workingCopy chooses both the table and the key column, IDM1 or IDM. The requirement id must
    // therefore come from draft() or posted() to match. The using-declaration that follows keeps
    // BookTest's own line overloads callable, since declaring line here would hide them.
    std::int64_t line(std::int64_t requirement, const Line& l, bool workingCopy = false) {
        return add(
            workingCopy ? QStringLiteral("MENUTR_POINT1") : QStringLiteral("MENUTR_POINT"),
            {{QStringLiteral("id_product"), Id(l.product)},
             {QStringLiteral("id_type_eating"), Id(l.type)},
             {QStringLiteral("id_card"), Id(l.cardId)},
             {QStringLiteral("id_eating"), Id(l.meal)},
             {QStringLiteral("kol"), l.kol},
             {QStringLiteral("kolN"), l.kolN},
             {QStringLiteral("kolv"), l.kolv},
             {QStringLiteral("kolNv"), l.kolNv},
             {QStringLiteral("output"), l.output},
             {workingCopy ? QStringLiteral("IDM1") : QStringLiteral("IDM"), Id(requirement)}});
    }
    using BookTest::line;

    // The day menu and both requirement headers are dated this day.
    const QDate day{2026, 3, 10};
    std::int64_t kg = 0, gram = 0, beet = 0, milk = 0, menu = 0, young = 0, staff = 0, soups = 0,
                 borsch = 0, lunch = 0, dayMenu = 0, point = 0, store = 0;
};
