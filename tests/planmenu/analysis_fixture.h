/*
 * Extends BookTest with builders for plan-menu data: days of a menu type, meals, plan entries
 * tying a day, a meal and a card, dishes with nutrient values, and physiological and food norms
 * per type of eater. Every dish goes into one category, created on first need and kept in
 * m_category for the life of the fixture. Two static readers turn an AnalysisRow into what the
 * tests compare: its visible texts and whether a given column is marked red.
 */
#pragma once

// A small kitchen for the plan-menu analyses: a menu type planned by meals, its days and
// meals, dishes with their composition per 100 g, and the norms of the types of eater.
#include "bookfixture.h"

#include "planmenu/analysis/analysisrows.h"

class AnalysisTest : public BookTest {
protected:
    std::int64_t day(std::int64_t menu, const QString& name) {
        return add(QStringLiteral("days"),
                   {{QStringLiteral("dname"), name}, {QStringLiteral("id_type_menu"), Id(menu)}});
    }
    std::int64_t meal(const QString& name) {
        return add(QStringLiteral("eating"), {{QStringLiteral("ename"), name}});
    }
    std::int64_t plan(std::int64_t dayId, std::int64_t mealId, std::int64_t cardId) {
        return add(QStringLiteral("plan_menu"), {{QStringLiteral("id_day"), Id(dayId)},
                                                 {QStringLiteral("id_eating"), Id(mealId)},
                                                 {QStringLiteral("id_card_recipes"), Id(cardId)}});
    }
    // The card goes into the shared dish category; the four nutrient values are written by a
    // separate update because card() is called with only name, category and number.
    std::int64_t dish(const QString& name, double protein, double fat, double carbohyd,
                      double calories, const QString& number = QStringLiteral("1")) {
        const std::int64_t id = card(name, dishCategory(), number);
        db().execute(QStringLiteral("UPDATE card_recipes SET protein=?, fat=?, carbohyd=?, "
                                    "calories=? WHERE id=?"),
                     {protein, fat, carbohyd, calories, Id(id)});
        return id;
    }
    std::int64_t physiologicalNorm(std::int64_t eater, double protein, double fat, double carbohyd,
                                   double calories) {
        return add(QStringLiteral("FNORMS"), {{QStringLiteral("id_type_eating"), Id(eater)},
                                              {QStringLiteral("nprotein"), protein},
                                              {QStringLiteral("nfat"), fat},
                                              {QStringLiteral("ncarbohyd"), carbohyd},
                                              {QStringLiteral("ncalories"), calories}});
    }
    // Each row ties one product to one type of eater under a group name in gname, which the norms
    // analysis shows as the group heading.
    std::int64_t foodNorm(std::int64_t eater, std::int64_t productId, double norm,
                          const QString& groupName) {
        return add(QStringLiteral("norms"), {{QStringLiteral("id_type_eating"), Id(eater)},
                                             {QStringLiteral("id_product"), Id(productId)},
                                             {QStringLiteral("norm"), norm},
                                             {QStringLiteral("gname"), groupName}});
    }
    // The category is created on first use and then reused, so all dishes of one test share it; 0
    // means it is not created yet.
    std::int64_t dishCategory() {
        if (m_category == 0)
            m_category = category(QStringLiteral("Горячие блюда"));
        return m_category;
    }
    // Trailing empty cells are dropped so an expectation lists only up to the last filled cell;
    // empty cells in between stay.
    static QStringList texts(const planmenu::analysis::AnalysisRow& row) {
        QStringList t;
        for (const auto& c : row.cells)
            t << c.text;
        while (!t.isEmpty() && t.last().isEmpty())
            t.removeLast();
        return t;
    }
    // A column past the row's cells reads as not red instead of indexing out of range.
    static bool red(const planmenu::analysis::AnalysisRow& row, int column) {
        return column < static_cast<int>(row.cells.size()) &&
               row.cells[static_cast<std::size_t>(column)].colour ==
                   planmenu::analysis::RedColour();
    }

private:
    std::int64_t m_category = 0;
};
