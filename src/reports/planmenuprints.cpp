/*
 * Reads the plan's days with their dishes and the plan's eater types, then fills the sheet from
 * row 3 down in one of three layouts, each returning its last column. Tablet puts groups in rows
 * and days in columns. ByDishes lists each dish's output per type and optionally its cost.
 * ByProducts expands the cards into products with gross and net weights and optionally prices and
 * sums. PrintPlanMenu then writes the title, inserts visas above it when the setting asks, and
 * finishes the book.
 */
#include "planmenuprints.h"

#include "printcells.h"

#include "calc/calculation.h"
#include "calc/productinfo.h"
#include "calc/quantities.h"
#include "core/dbhelpers.h"
#include "core/statustext.h"
#include "prompt/prompt.h"
#include "settings/appsettings.h"
#include "vb/vb.h"

#include <map>

#include <algorithm>

namespace reports {

namespace {

using office::CellRange;

struct Dish {
    std::int64_t cardId = 0;
    QString name;
    QString group; // the meal or the category
    // The cost of 100 units of the dish's output: a cost cell is costPer100 × output / 100.
    double costPer100 = 0;
};

struct Day {
    std::int64_t id = 0;
    QString name;
    std::vector<Dish> dishes;
};

struct EaterType {
    std::int64_t id = 0;
    QString name;
};

std::vector<Day> ReadDays(db::Database& database, const PlanMenuPrint& print) {
    std::vector<Day> days;
    database.forEachRow(
        QStringLiteral("SELECT id, dname FROM days WHERE id_type_menu = ? ORDER BY id"),
        {DbId(print.planMenuId)}, [&](const db::Row& row) {
            const std::int64_t id = row.at(0).toInt64();
            // An empty dayIds keeps every day of the plan; otherwise only the listed days are
            // kept, still in id order.
            if (print.dayIds.empty() ||
                std::find(print.dayIds.begin(), print.dayIds.end(), id) != print.dayIds.end())
                days.push_back({id, row.at(1).toString(), {}});
        });
    // In the category layout, the category comes from the plan row's own meal type, falling back
    // to the card's. Ordering by the group first keeps each group's dishes together, which the
    // group headings of ByDishes rely on.
    const QString group = print.byCategory ? QStringLiteral("ifnull(m.tname, '')")
                                           : QStringLiteral("ifnull(e.ename, '')");
    for (Day& day : days)
        database.forEachRow(
            QStringLiteral(
                "SELECT c.id AS cid, c.cname AS cname, %1 AS grp, ifnull(c.cost, 0) "
                "AS cost FROM plan_menu AS p JOIN card_recipes AS c "
                "ON c.id = p.id_card_recipes LEFT JOIN eating AS e ON e.id = p.id_eating "
                "LEFT JOIN type_meal AS m ON m.id = ifnull(p.id_type_meal, "
                "c.id_type_meal) WHERE p.id_day = ? ORDER BY %2, p.id")
                .arg(group, print.byCategory ? QStringLiteral("m.tname, m.id")
                                             : QStringLiteral("e.TIME, e.id")),
            {DbId(day.id)}, [&day](const db::Row& row) {
                day.dishes.push_back({row.at(0).toInt64(), row.at(1).toString(),
                                      row.at(2).toString(), row.at(3).toDouble()});
            });
    return days;
}

std::vector<EaterType> ReadTypes(db::Database& database, std::int64_t planMenuId) {
    std::vector<EaterType> types;
    // Only this plan's types with status -1 get columns, in id order; ByDishes and ByProducts
    // index their per-type data by this order.
    database.forEachRow(QStringLiteral("SELECT id, shname FROM type_eating WHERE id_type_menu = ? "
                                       "AND status = -1 ORDER BY id"),
                        {DbId(planMenuId)}, [&types](const db::Row& row) {
                            types.push_back({row.at(0).toInt64(), row.at(1).toString()});
                        });
    return types;
}

double Output(db::Database& database, std::int64_t cardId, std::int64_t typeId) {
    return database
        .scalar(QStringLiteral("SELECT ifnull(output1, 0) + ifnull(output2, 0) + "
                               "ifnull(output3, 0) FROM output WHERE id_card_recipe = ? AND "
                               "id_type_eating = ?"),
                {DbId(cardId), DbId(typeId)})
        .toDouble();
}

int DayHeading(office::Sheet& sheet, int r, const QString& name, int lastCol) {
    ++r;
    sheet.setValue(r, 1, name);
    sheet.merge(CellRange::of(r, 1, r, lastCol));
    sheet.setBold(CellRange::cell(r, 1), true);
    return r;
}

// The day's total of each type of eaters, in its sum column (first + i * per).
int DayTotals(office::Sheet& sheet, int r, const std::vector<double>& totals, int first, int per,
              int lastCol) {
    ++r;
    sheet.setValue(r, 2, QStringLiteral("Итого за день"));
    // Example: ByDishes with costs passes first 4 and per 2, so two types put their totals in
    // columns 4 and 6, the cost columns. ByProducts passes 6 and 4, which gives the sum columns 6
    // and 10.
    for (std::size_t i = 0; i < totals.size(); ++i)
        sheet.setValue(r, first + static_cast<int>(i) * per, vb::Round(totals.at(i), 2));
    sheet.setBold(CellRange::of(r, 1, r, lastCol), true);
    return r;
}

void Visas(office::Sheet& sheet, int lastCol) {
    // Only the exact setting value "1" adds the visas.
    if (settings::GetSetting(settings::SectionUser, QStringLiteral("PrintPMSogls")) !=
        QLatin1String("1"))
        return;
    // Three rows go in above row 1, pushing the title, the kind line and the table down by three.
    // That is why this runs after the title is written.
    sheet.insertRows(1, 3);
    sheet.setValue(1, 1, QStringLiteral("СОГЛАСОВАНО"));
    sheet.setValue(2, 1, QStringLiteral("Руководитель ________________"));
    sheet.setValue(1, lastCol, QStringLiteral("УТВЕРЖДАЮ"));
    sheet.setValue(2, lastCol, QStringLiteral("Заведующий ________________"));
    sheet.setHAlign(CellRange::of(1, lastCol, 2, lastCol), office::HAlign::Right);
}

int ByDishes(office::Sheet& sheet, db::Database& database, const std::vector<Day>& days,
             const std::vector<EaterType>& types, bool costs, bool dayTotals) {
    // Each type takes one column, or two with costs, starting at column 3: column c holds the
    // output and c + 1 the cost.
    const int per = costs ? 2 : 1;
    int col = 2;
    for (const EaterType& t : types) {
        HeadingCell(sheet, 3, ++col, t.name + QStringLiteral(": выход, г"));
        if (costs)
            HeadingCell(sheet, 3, ++col, t.name + QStringLiteral(": стоимость, руб."));
    }
    const int lastCol = std::max(2, col);
    int r = 3;
    for (const Day& day : days) {
        r = DayHeading(sheet, r, day.name, lastCol);
        QString group;
        bool first = true;
        int n = 0;
        std::vector<double> totals(types.size());
        for (const Dish& dish : day.dishes) {
            if (first || dish.group != group) {
                first = false;
                group = dish.group;
                ++r;
                sheet.setValue(r, 2, group);
                sheet.setItalic(CellRange::cell(r, 2), true);
            }
            ++r;
            sheet.setValue(r, 1, static_cast<double>(++n));
            sheet.setValue(r, 2, dish.name);
            for (std::size_t i = 0; i < types.size(); ++i) {
                const double output = Output(database, dish.cardId, types.at(i).id);
                const int c = 3 + static_cast<int>(i) * per;
                // A zero output leaves its cell blank, but with costs the cost cell is still
                // written, as 0.
                if (output > 0)
                    sheet.setValue(r, c, output);
                if (costs) {
                    // Rounded per dish before it is added, so the day total is the sum of the
                    // printed figures. Example: costPer100 45.5 and output 200 give 91.
                    const double cost = vb::Round(dish.costPer100 * output / 100, 2);
                    totals.at(i) += cost;
                    sheet.setValue(r, c + 1, cost);
                }
            }
        }
        // PrintPlanMenu passes costed both here and inside costs, so day totals only appear when
        // per is 2 and column 4 is a cost column.
        if (dayTotals)
            r = DayTotals(sheet, r, totals, 4, per, lastCol);
    }
    Frame(sheet, 3, 1, r, lastCol);
    return lastCol;
}

int ByProducts(office::Sheet& sheet, db::Database& database, const std::vector<Day>& days,
               const std::vector<EaterType>& types, bool costs) {
    // Each type takes two columns, gross and net, or four when the price per kg and the sum are
    // added.
    const int per = costs ? 4 : 2;
    int col = 2;
    for (const EaterType& t : types) {
        HeadingCell(sheet, 3, ++col, t.name + QStringLiteral(": брутто, г"));
        HeadingCell(sheet, 3, ++col, t.name + QStringLiteral(": нетто, г"));
        if (costs) {
            HeadingCell(sheet, 3, ++col, t.name + QStringLiteral(": цена, руб./кг"));
            HeadingCell(sheet, 3, ++col, t.name + QStringLiteral(": сумма, руб."));
        }
    }
    const int lastCol = std::max(2, col);
    calc::Calculation calc(database);
    int r = 3;
    for (const Day& day : days) {
        r = DayHeading(sheet, r, day.name, lastCol);
        std::vector<std::int64_t> cards;
        for (const Dish& dish : day.dishes)
            cards.push_back(dish.cardId);
        calc.prepareCards(cards);
        // product -> per type: gross, net
        std::map<QString, std::pair<std::int64_t, std::vector<std::pair<double, double>>>> products;
        for (std::size_t i = 0; i < types.size(); ++i)
            for (const Dish& dish : day.dishes) {
                const double output = Output(database, dish.cardId, types.at(i).id);
                // Only types with a positive output for the dish contribute, and the card is
                // expanded at that output.
                if (output <= 0)
                    continue;
                for (const calc::ExpandedLine& line :
                     calc::ExpandCard(calc, dish.cardId, output, dish.cardId)) {
                    const calc::ProductInfo* p = calc.product(line.productId);
                    auto& entry = products[p ? p->name : QString()];
                    entry.first = line.productId;
                    // resize keeps the sums already gathered; it only sizes an entry the first
                    // time its product appears.
                    entry.second.resize(types.size());
                    entry.second.at(i).first += line.brutto;
                    entry.second.at(i).second += line.netto;
                }
            }
        int n = 0;
        std::vector<double> totals(types.size());
        for (const auto& [name, entry] : products) {
            ++r;
            sheet.setValue(r, 1, static_cast<double>(++n));
            sheet.setValue(r, 2, name);
            const calc::ProductInfo* p = calc.product(entry.first);
            // Without product info, or with a missing or non-positive factor, the price is 0, and
            // so is every sum. Example: a planned price of 80 and a factor of 1000 give 80 per kg,
            // so 250 gross costs 250 × 80 / 1000 = 20.
            const double factor = p ? p->unitFactor.value_or(0) : 0;
            const double pricePerKg =
                p && factor > 0 ? p->plannedPrice.toDouble() / factor * 1000 : 0;
            for (std::size_t i = 0; i < types.size(); ++i) {
                const int c = 3 + static_cast<int>(i) * per;
                sheet.setValue(r, c, vb::Round(entry.second.at(i).first, 2));
                sheet.setValue(r, c + 1, vb::Round(entry.second.at(i).second, 2));
                if (costs) {
                    // The sum is priced on the gross weight and rounded before it enters the day
                    // total.
                    const double sum = vb::Round(entry.second.at(i).first * pricePerKg / 1000, 2);
                    totals.at(i) += sum;
                    sheet.setValue(r, c + 2, vb::Round(pricePerKg, 2));
                    sheet.setValue(r, c + 3, sum);
                }
            }
        }
        if (costs)
            r = DayTotals(sheet, r, totals, 6, per, lastCol);
    }
    Frame(sheet, 3, 1, r, lastCol);
    return lastCol;
}

int Tablet(office::Sheet& sheet, const std::vector<Day>& days) {
    std::vector<QString> groups;
    for (const Day& day : days)
        for (const Dish& dish : day.dishes)
            if (std::find(groups.begin(), groups.end(), dish.group) == groups.end())
                groups.push_back(dish.group);
    sheet.setValue(3, 1, QStringLiteral("Прием пищи"));
    int col = 1;
    for (const Day& day : days) {
        HeadingCell(sheet, 3, ++col, day.name);
        // Column 1 holds the group names, and each day takes one column from 2. A cell lists that
        // day's dishes of the group, one per line, wrapped and top-aligned; it is empty when the
        // day has none.
        sheet.setColumnWidth(col, 28);
    }
    int r = 3;
    for (const QString& group : groups) {
        ++r;
        sheet.setValue(r, 1, group);
        col = 1;
        for (const Day& day : days) {
            QStringList names;
            for (const Dish& dish : day.dishes)
                if (dish.group == group)
                    names << dish.name;
            sheet.setValue(r, ++col, names.join(QLatin1Char('\n')));
        }
        sheet.setWrap(CellRange::of(r, 1, r, col), true);
        sheet.setVAlign(CellRange::of(r, 1, r, col), office::VAlign::Top);
    }
    // max keeps the frame and the returned column at 1 or more even if days is empty.
    Frame(sheet, 3, 1, r, std::max(1, col));
    return std::max(1, col);
}

} // namespace

void PrintPlanMenu(const PlanMenuPrint& print) {
    db::Database* database = core::CurrentDatabase();
    if (!database)
        return;
    const std::vector<Day> days = ReadDays(*database, print);
    // No days stops the print before any workbook is made; this happens for an empty plan or for a
    // dayIds list that matches none of its days.
    if (days.empty()) {
        prompt::warning(QStringLiteral("Справочник пуст. Сначала заполните справочник, после чего "
                                       "можно будет распечатать документ."));
        return;
    }
    const QString planName =
        core::LookupValue(QStringLiteral("SELECT tname FROM type_menu WHERE id = ?"),
                          QStringLiteral("tname"), {DbId(print.planMenuId)})
            .toString();
    core::ShowStatusText(QStringLiteral("Идет создание печатной формы плана-меню."));
    office::Workbook book = DocumentBook(QStringLiteral("План-меню (шаблон).xlsx"));
    office::Sheet& sheet = book.activeSheet();
    const std::vector<EaterType> types = ReadTypes(*database, print.planMenuId);
    QString kind;
    int lastCol = 0;
    // tablet takes precedence over byProducts, which takes precedence over the dishes layout. Cost
    // columns appear with either withCosting or costed.
    if (print.tablet) {
        kind = QStringLiteral(" (табличный вид)");
        lastCol = Tablet(sheet, days);
    } else if (print.byProducts) {
        kind = QStringLiteral(" по продуктам");
        lastCol = ByProducts(sheet, *database, days, types, print.withCosting || print.costed);
    } else {
        kind = QStringLiteral(" по блюдам");
        lastCol = ByDishes(sheet, *database, days, types, print.withCosting || print.costed,
                           print.costed);
    }
    if (print.byCategory)
        kind += QStringLiteral(" по категориям блюд");
    sheet.setValue(1, 1, QStringLiteral("План-меню ") + planName);
    sheet.merge(CellRange::of(1, 1, 1, lastCol));
    // trimmed drops the kind's leading space. The file name keeps the untrimmed text after the
    // plan name, e.g. "План-меню Осень по блюдам по категориям блюд".
    sheet.setValue(2, 1, kind.trimmed());
    Visas(sheet, lastCol);
    FinishPrint(book, QStringLiteral("План-меню ") + planName + kind,
                EndTextsOf(QStringLiteral("плана-меню")));
}

} // namespace reports
