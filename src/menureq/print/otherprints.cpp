// The requisition for the issue of products, the day's menu by form N 3-ОПит and the menu for
// the parents, each on its template from row 6 down.
#include "otherprints.h"

#include "otherprintsdata.h"

#include "core/excelborders.h"
#include "core/globals.h"
#include "office/cellfit.h"
#include "office/pagefit.h"
#include "office/pageflow.h"
#include "vb/vb.h"

#include <algorithm>
#include <map>

namespace menureq {

namespace {

using office::CellRange;
using office::HAlign;
using other::MenuDish;

// Every template carries its column heads on this row. Data starts one or two rows below,
// depending on the print.
constexpr int kHeadRow = 6;

void Head(office::Sheet& s, int col, const QString& text) {
    s.setValue(kHeadRow, col, text);
    const auto cell = CellRange::cell(kHeadRow, col);
    ApplyFont(s, cell);
    s.setBold(cell, true);
    s.setWrap(cell, true);
    s.setHAlign(cell, HAlign::Center);
    s.setVAlign(cell, office::VAlign::Center);
}

void Cell(office::Sheet& s, int row, int col, double value) {
    s.setValue(row, col, value);
    ApplyFont(s, CellRange::cell(row, col));
}

// Writes the text and, only when asked, sets bold on the same single cell.
void Cell(office::Sheet& s, int row, int col, const QString& text, bool bold = false) {
    s.setValue(row, col, text);
    ApplyFont(s, CellRange::cell(row, col));
    if (bold)
        s.setBold(CellRange::cell(row, col), true);
}

// Row 1 gets the organisation name with line breaks flattened. Row 4 gets "№ <menu number> на
// dd.MM.yyyy" followed by the suffix, for example " (нетто)".
void Title(PrintContext& c, office::Sheet& s, const QString& suffix = {}) {
    const db::Value name = c.db.scalar(QStringLiteral("SELECT naim AS n FROM INF LIMIT 1"));
    if (!name.isNull())
        Cell(s, 1, 2, name.toString().replace(QStringLiteral("\r\n"), QStringLiteral(" ")));
    const QString nom = c.db.scalar(QStringLiteral("SELECT nom AS n FROM day_menu WHERE id=?"),
                                    {db::Value(c.args.dayMenuId)})
                            .toString();
    Cell(s, 4, 2,
         QStringLiteral("№ %1 на %2%3")
             .arg(nom, c.day.toString(QStringLiteral("dd.MM.yyyy")), suffix),
         true);
}

// Rounds to the digit count set in the globals.
double Rounded(double v) {
    return vb::Round(v, core::globals().RoundDigits);
}

// The sum of the cells of a row, as the formula the sheet keeps.
QString RowSum(int row, int first, int last) {
    // For example, RowSum(8, 5, 7) gives "=СУММ(R8C5+R8C6+R8C7)". The last "+" is chopped off.
    QString terms;
    for (int col = first; col <= last; ++col)
        terms += QStringLiteral("R%1C%2+").arg(row).arg(col);
    terms.chop(1);
    return QStringLiteral("=СУММ(%1)").arg(terms);
}

// Answers an empty string when there are no rows. The bold lambda in Form3OpitBody takes that as
// "write nothing".
QString ColumnSum(int col, const std::vector<int>& rows) {
    QString terms;
    for (int row : rows)
        terms += QStringLiteral("R%1C%2+").arg(row).arg(col);
    terms.chop(1);
    return terms.isEmpty() ? QString() : QStringLiteral("=СУММ(%1)").arg(terms);
}

// Keyed by type id, so the sections and columns built from this map come in ascending id order.
std::map<std::int64_t, QString> TypeNames(const PrintContext& c) {
    std::map<std::int64_t, QString> names;
    for (const EaterTypeRow& t : DayMenuEaterTypes(c.db, c.args.dayMenuId))
        names[t.id] = t.shortName;
    return names;
}

// The grams of a portion of the dish's products for one type, gross or net.
double PortionMass(const std::vector<PostedLine>& lines, const MenuDish& d, std::int64_t type,
                   bool byMeal, bool brutto) {
    double grams = 0;
    for (const PostedLine& l : lines)
        if (l.card == d.card && l.type == type && (!byMeal || l.meal == d.meal))
            grams += l.portion(brutto);
    return grams;
}

// Columns 1 to 4 hold the number, name, code and unit. Each type takes a column from 5 on, and
// "Всего" follows the last type.
void IssueBody(PrintContext& c, office::Workbook& book) {
    office::Sheet& s = book.activeSheet();
    Title(c, s);
    const auto types = DayMenuEaterTypes(c.db, c.args.dayMenuId);
    const auto lines = other::ShownLines(c.db, c.args.requirementId, c.args.draftId);
    std::map<std::int64_t, int> typeColumn;
    int col = 5;
    for (const EaterTypeRow& t : types) {
        typeColumn[t.id] = col;
        Head(s, col, t.shortName);
        // The cell is formatted as text and the name written again, so a short name that looks
        // like a number stays text.
        s.setNumberFormat(CellRange::cell(kHeadRow, col), QStringLiteral("@"));
        s.setValue(kHeadRow, col, t.shortName);
        ++col;
    }
    const int total = col;
    Head(s, total, QStringLiteral("Всего"));
    // The row under the heads numbers each column with its own index, 5, 6, … up to the total
    // column.
    for (int k = 5; k <= total; ++k)
        Cell(s, kHeadRow + 1, k, static_cast<double>(k));
    s.setHAlign(CellRange::of(kHeadRow + 1, 5, kHeadRow + 1, total), HAlign::Center);
    c.progress(15);

    // Keyed by product and type. Several lines of one product for one type add up.
    std::map<std::pair<std::int64_t, std::int64_t>, double> quantity; // product, type
    for (const PostedLine& l : lines)
        quantity[{l.product, l.type}] += l.kolv;
    // An id appears once per type it has a quantity for. Only whether an id is present matters
    // below.
    std::vector<std::int64_t> productIds;
    for (const auto& [key, q] : quantity)
        productIds.push_back(key.first);
    std::vector<ProductRow> products;
    // The whole product table is read in name order and only products with a quantity are kept.
    // That order gives the numbering in column 1.
    c.db.forEachRow(QStringLiteral("SELECT p.id AS id, trim(p.pname) AS n, "
                                   "trim(ifnull(e.ename,'')) AS u, trim(ifnull(p.schif,'')) AS k "
                                   "FROM products AS p LEFT JOIN ed_izmer AS e "
                                   "ON e.id=p.id_ed_izmer ORDER BY trim(p.pname), p.id"),
                    {}, [&](const db::Row& r) {
                        const std::int64_t id = r.at(0).toInt64();
                        if (std::find(productIds.begin(), productIds.end(), id) != productIds.end())
                            products.push_back(
                                {id, r.at(1).toString(), r.at(2).toString(), r.at(3).toString()});
                    });
    int row = kHeadRow + 2;
    for (std::size_t i = 0; i < products.size(); ++i, ++row) {
        const ProductRow& p = products[i];
        Cell(s, row, 1, static_cast<double>(i + 1));
        Cell(s, row, 2, p.name);
        Cell(s, row, 3, p.code);
        Cell(s, row, 4, p.unit);
        s.setHAlign(CellRange::of(row, 3, row, 4), HAlign::Center);
        for (const auto& [type, column] : typeColumn)
            if (const auto q = quantity.find({p.id, type}); q != quantity.end())
                Cell(s, row, column, q->second);
        // The total sums the type columns 5 through total-1 of the row.
        s.setFormulaLocal(row, total, RowSum(row, 5, total - 1));
        ApplyFont(s, CellRange::cell(row, total));
        s.setBold(CellRange::cell(row, total), true);
    }
    // The max keeps the heads and the numbering row framed when there are no products.
    core::SetExcelBorders(s, CellRange::of(kHeadRow, 1, std::max(row - 1, kHeadRow + 1), total),
                          false);
    const std::vector<std::pair<QString, QString>> signatures{
        {QStringLiteral("Затребовал (повар)"), QStringLiteral("P")},
        {QStringLiteral("Разрешил (руководитель)"), QStringLiteral("dir")},
        {QStringLiteral("Отпустил (кладовщик)"), QStringLiteral("k")},
        {QStringLiteral("Получил"), QString()}};
    other::WriteSignatureLines(c.db, s, row + 2, signatures);
    // A table of a few columns fills an upright page (a landscape one only where it is too
    // wide), and the four signatures stand together on the page of the table's last rows.
    s.pageSetup().orientation = office::PageSetup::Orientation::Portrait;
    office::WidenToPage(s, 2, total);
    office::MakeRoomForValues(s);
    office::MakeRoomForTexts(s);
    office::SpreadAcrossPages(s);
    // Each signature takes two rows starting at row+2. With four signatures the last one is on
    // row+8.
    const int lastSignature = row + 2 + 2 * (static_cast<int>(signatures.size()) - 1);
    // The block kept on one page runs from the second-to-last product row, clamped to the first
    // data row, through the last signature. This keeps the table's end with the signatures.
    office::BreakPagesDown(s, false, {{std::max(row - 2, kHeadRow + 2), lastSignature, {}}});
}

// One section per type of eater, each on a page of its own under the repeated heads: the
// type's dishes by meal with its output, the mass of its portion and the nutrients and energy
// of that output, the totals per meal and for the day.
void Form3OpitBody(PrintContext& c, office::Workbook& book) {
    office::Sheet& s = book.activeSheet();
    // The suffix tells whether the portion masses below are gross or net.
    Title(c, s, c.args.brutto ? QStringLiteral(" (брутто)") : QStringLiteral(" (нетто)"));
    const auto names = TypeNames(c);
    const auto dishes = other::LoadMenuDishes(c.db, c.args.dayMenuId, c.args.menuTypeGrouping);
    const auto lines = other::ShownLines(c.db, c.args.requirementId, c.args.draftId);
    // When grouping is 1, dishes are grouped by category. A line then matches a dish by card
    // alone, and column 1 is headed as a category.
    const bool byMeal = c.args.menuTypeGrouping != 1;
    Head(s, 1,
         c.args.menuTypeGrouping == 1 ? QStringLiteral("Категория блюд")
                                      : QStringLiteral("Прием пищи"));
    Head(s, 2, QStringLiteral("Наименование блюда"));
    constexpr int output = 3, mass = 4;
    Head(s, output, QStringLiteral("Выход, г"));
    Head(s, mass,
         c.args.brutto ? QStringLiteral("Масса продуктов брутто на 1 порцию, г")
                       : QStringLiteral("Масса продуктов нетто на 1 порцию, г"));
    const QStringList nutrients{QStringLiteral("Белки, г"), QStringLiteral("Жиры, г"),
                                QStringLiteral("Углеводы, г"),
                                QStringLiteral("Энергетическая ценность, ккал")};
    for (int i = 0; i < nutrients.size(); ++i)
        Head(s, mass + 1 + i, nutrients[i]);
    // Four nutrient columns follow the mass column, so with mass at 4, last is 8.
    const int last = mass + nutrients.size();
    c.progress(15);

    // Writes a bold formula, skipping an empty one so that no empty formula is set.
    const auto bold = [&s](int row, int col, const QString& formula) {
        if (formula.isEmpty())
            return;
        s.setFormulaLocal(row, col, formula);
        ApplyFont(s, CellRange::cell(row, col));
        s.setBold(CellRange::cell(row, col), true);
    };
    int row = kHeadRow + 1;
    // A type with no dish in the menu gets no section and no page break.
    for (const auto& [type, typeName] : names) {
        std::vector<const MenuDish*> eaten;
        for (const MenuDish& d : dishes)
            if (d.outputs.count(type))
                eaten.push_back(&d);
        if (eaten.empty())
            continue;
        // True only while nothing has been written under the heads, because every section moves
        // row on.
        const bool firstSection = row == kHeadRow + 1;
        // A blank row, then a page break, starts each later section on a new page.
        if (!firstSection) {
            ++row;
            s.addPageBreakBefore(row);
        }
        MergeCells(s, row, 1, row, last);
        Cell(s, row, 1, QStringLiteral("Тип довольствующихся: %1").arg(typeName), true);
        s.setHAlign(CellRange::cell(row, 1), HAlign::Center);
        const int sectionTop = row++;
        std::vector<int> mealTotals, dishRows;
        for (std::size_t i = 0; i < eaten.size(); ++i) {
            const MenuDish& d = *eaten[i];
            // A meal heading is written whenever the meal changes from the previous dish. The
            // dishes of one meal therefore have to come next to each other, or the meal is headed
            // twice.
            if (i == 0 || eaten[i - 1]->meal != d.meal) {
                MergeCells(s, row, 1, row, last);
                Cell(s, row++, 1, d.mealName, true);
            }
            const double grams = d.outputs.at(type);
            Cell(s, row, 2, d.dishName);
            Cell(s, row, output, grams);
            Cell(s, row, mass, Rounded(PortionMass(lines, d, type, byMeal, c.args.brutto)));
            // Nutrients are kept per 100 g and scaled by the output. For example, 150 g of a dish
            // with 4 g of protein per 100 g gives a share of 1.5 and 6 g.
            const double share = grams / 100.0;
            Cell(s, row, mass + 1, Rounded(d.protein * share));
            Cell(s, row, mass + 2, Rounded(d.fat * share));
            Cell(s, row, mass + 3, Rounded(d.carbohydrates * share));
            Cell(s, row, mass + 4, Rounded(d.calories * share));
            dishRows.push_back(row++);
            // After a meal's last dish, a total row sums only the nutrient columns of that meal's
            // dish rows. Its row is kept for the day total.
            if (i + 1 == eaten.size() || eaten[i + 1]->meal != d.meal) {
                Cell(s, row, 2, QStringLiteral("Итого за %1").arg(d.mealName.toLower()), true);
                for (int k = mass + 1; k <= last; ++k)
                    bold(row, k, ColumnSum(k, dishRows));
                mealTotals.push_back(row++);
                dishRows.clear();
            }
        }
        Cell(s, row, 2, QStringLiteral("Итого за день"), true);
        for (int k = mass + 1; k <= last; ++k)
            bold(row, k, ColumnSum(k, mealTotals));
        // The first section is framed from the head row, so the heads share its grid. Later
        // sections start at their own type row.
        core::SetExcelBorders(s, CellRange::of(firstSection ? kHeadRow : sectionTop, 1, row, last),
                              false);
        ++row;
    }
    other::WriteSignatureLines(
        c.db, s, row + 2,
        {{QStringLiteral("Медицинская сестра (диетолог)"), QStringLiteral("ms")},
         {QStringLiteral("Повар"), QStringLiteral("P")}});
}

void ParentsMenuBody(PrintContext& c, office::Workbook& book) {
    office::Sheet& s = book.activeSheet();
    Title(c, s);
    // The calculation adds product rows under each dish. Prices are shown with the calculation or
    // when dish costs are asked for.
    const bool withCalculation = !c.args.parentsMenuNoCalc;
    const bool withCosts = withCalculation || c.args.withDishCosts;
    const auto names = TypeNames(c);
    const auto dishes = other::LoadMenuDishes(c.db, c.args.dayMenuId, c.args.menuTypeGrouping);
    const auto lines = other::ShownLines(c.db, c.args.requirementId, c.args.draftId);
    const bool byMeal = c.args.menuTypeGrouping != 1;
    Head(s, 2, QStringLiteral("Наименование блюда"));
    std::map<std::int64_t, int> typeColumn;
    int col = 3;
    // Each type takes an output column and, with costs, a price column after it. For example, two
    // types with costs fill columns 3 to 6 and last is 6.
    for (const auto& [id, name] : names) {
        typeColumn[id] = col;
        Head(s, col, QStringLiteral("Выход, г (%1)").arg(name));
        if (withCosts)
            Head(s, col + 1, QStringLiteral("Цена, руб. (%1)").arg(name));
        col += withCosts ? 2 : 1;
    }
    const int last = col - 1;
    std::map<std::int64_t, QString> productNames;
    // Product names are loaded only when product rows will be written.
    if (withCalculation)
        c.db.forEachRow(QStringLiteral("SELECT id AS id, trim(pname) AS n FROM products"), {},
                        [&productNames](const db::Row& r) {
                            productNames[r.at(0).toInt64()] = r.at(1).toString();
                        });
    c.progress(15);
    int row = kHeadRow + 1;
    // Pages break between dishes: a dish stays on one page with its products (one taller than
    // a page repeats its name), a meal's name with its first dish.
    std::vector<office::KeptRows> kept;
    int meal = 0;
    for (std::size_t i = 0; i < dishes.size(); ++i) {
        const MenuDish& d = dishes[i];
        if (i == 0 || dishes[i - 1].meal != d.meal) {
            MergeCells(s, row, 2, row, last);
            meal = row;
            Cell(s, row++, 2, d.mealName.toUpper(), true);
        }
        // The dish's own row. The kept ranges below all start from it or from its meal row.
        const int dish = row;
        // The dish's rows stay together, repeating the meal and dish rows if they run over a page.
        // A first dish also binds its meal heading to the whole dish and to at most its first
        // three rows. The meal's last dish keeps the whole meal, repeating its heading.
        const auto keep = [&](int bottom) {
            kept.push_back({dish, bottom, {meal, dish}});
            if (dish == meal + 1) {
                kept.push_back({meal, bottom, {}});
                kept.push_back({meal, std::min(bottom, dish + 2), {}});
            }
            // The meal names every page its dishes run on.
            if (i + 1 == dishes.size() || dishes[i + 1].meal != d.meal)
                kept.push_back({meal, bottom, {meal}});
        };
        Cell(s, row, 2, d.dishName, true);
        for (const auto& [type, grams] : d.outputs) {
            const auto column = typeColumn.find(type);
            // An output for a type missing from the type list gets no cell.
            if (column == typeColumn.end())
                continue;
            Cell(s, row, column->second, grams);
            if (withCosts)
                Cell(s, row, column->second + 1, vb::Round(d.costPer100g * grams / 100.0, 2));
        }
        ++row;
        if (!withCalculation) {
            keep(row - 1);
            continue;
        }
        // The calculation: the gross grams of each product in a portion of each type.
        std::map<std::int64_t, std::map<std::int64_t, double>> grams; // product, type
        // Lines of the same product for the same type add up. Like PortionMass, a meal must match
        // only when grouping by meal.
        for (const PostedLine& l : lines)
            if (l.card == d.card && (!byMeal || l.meal == d.meal))
                grams[l.product][l.type] += l.kol;
        // Sorted by name, then by id. A product missing from the product table gets an empty name
        // through operator[] and sorts first.
        std::vector<std::pair<QString, std::int64_t>> byName;
        for (const auto& [product, perType] : grams)
            byName.push_back({productNames[product], product});
        std::sort(byName.begin(), byName.end());
        for (const auto& [productName, product] : byName) {
            const auto& perType = grams[product];
            Cell(s, row, 2, QStringLiteral("   ") + productName);
            s.setItalic(CellRange::cell(row, 2), true);
            for (const auto& [type, g] : perType)
                if (const auto column = typeColumn.find(type); column != typeColumn.end())
                    Cell(s, row, column->second, g);
            ++row;
        }
        keep(row - 1);
    }
    // The max keeps the frame range valid when no dish row was written.
    core::SetExcelBorders(s, CellRange::of(kHeadRow, 2, std::max(row - 1, kHeadRow), last), false);
    // The table fills its landscape page.
    office::WidenToPage(s, 2, last);
    office::MakeRoomForValues(s);
    office::MakeRoomForTexts(s);
    office::SpreadAcrossPages(s);
    office::BreakPagesDown(s, false, std::move(kept));
}

// Shares one collect step among the three prints: there is something to print only when the day
// menu has at least one dish under the chosen grouping.
RequirementPrintResult RunDayMenuPrint(const RequirementPrintKind& kind,
                                       const RequirementPrintArgs& args,
                                       std::function<void(PrintContext&, office::Workbook&)> fill) {
    RequirementPrintBody body;
    body.collect = [](PrintContext& c) {
        return !other::LoadMenuDishes(c.db, c.args.dayMenuId, c.args.menuTypeGrouping).empty();
    };
    body.fill = std::move(fill);
    return RunRequirementPrint(kind, args, body);
}

} // namespace

// Each public print pairs its print kind with its body through RunDayMenuPrint.
RequirementPrintResult PrintRequirementIssue(const RequirementPrintArgs& args) {
    return RunDayMenuPrint(printkinds::Issue(), args, IssueBody);
}

RequirementPrintResult PrintDayMenuForm3Opit(const RequirementPrintArgs& args) {
    return RunDayMenuPrint(printkinds::DayMenuForm3Opit(), args, Form3OpitBody);
}

RequirementPrintResult PrintParentsMenu(const RequirementPrintArgs& args) {
    return RunDayMenuPrint(printkinds::ParentsMenu(), args, ParentsMenuBody);
}

} // namespace menureq
