// The food norms, the vitamin journal and the chemical composition of dishes.
#include "kitchenprints.h"

#include "printcells.h"
#include "referenceinput.h"

#include "calc/nutrition.h"
#include "core/dbhelpers.h"
#include "core/statustext.h"
#include "prompt/prompt.h"
#include "vb/vb.h"

#include <QHash>
#include <QSet>

#include <algorithm>

namespace reports {

namespace {

using office::CellRange;

// A row of 0 means no group heading has been written yet, so the first type change has nothing to
// close. The total goes into column 4 of the group's heading row, rounded to three places.
void GroupTotal(office::Sheet& sheet, int row, double total) {
    if (row > 0)
        sheet.setValue(row, 4, vb::Round(total, 3));
}

} // namespace

void PrintFoodNorms(std::int64_t eaterTypeId) {
    db::Database* database = core::CurrentDatabase();
    if (!database)
        return;
    const QString select = QStringLiteral(
        "SELECT t.id AS tid, t.ename AS tname, ifnull(n.gname, '') AS gname, p.pname AS pname, "
        "n.norm AS norm FROM norms AS n JOIN type_eating AS t ON t.id = n.id_type_eating "
        "LEFT JOIN products AS p ON p.id = n.id_product ");
    // With 0, every type is printed, ordered by type name and then id so the rows of one type stay
    // together even when two types share a name. A single type is filtered by id and needs only
    // the group order.
    const db::RowSet rows =
        eaterTypeId == 0
            ? database->query(select + QStringLiteral("ORDER BY t.ename, t.id, gname, p.pname"))
            : database->query(select + QStringLiteral("WHERE t.id = ? ORDER BY gname, p.pname"),
                              {db::Value(static_cast<long long>(eaterTypeId))});
    if (rows.isEmpty()) {
        prompt::warning(QStringLiteral("Нет данных в справочнике. Печать невозможна."));
        return;
    }
    core::ShowStatusText(QStringLiteral("Идет создание печатной формы норм питания."));
    office::Workbook book = DocumentBook(QStringLiteral("Нормы питания (шаблон).xlsx"));
    office::Sheet& sheet = book.activeSheet();
    int r = 3;
    qint64 type = -1;
    QString group;
    int groupRow = 0;
    int number = 0;
    double groupTotal = 0;
    for (const db::Row& row : rows) {
        // A new type first closes the previous type's last group. It then writes a bold heading
        // merged over columns 1 to 4 and restarts the group numbering.
        if (row.at(0).toInt64() != type) {
            GroupTotal(sheet, groupRow, groupTotal);
            groupRow = 0;
            type = row.at(0).toInt64();
            ++r;
            sheet.setValue(r, 1, QStringLiteral("Тип довольствующихся: ") + row.at(1).toString());
            sheet.merge(CellRange::of(r, 1, r, 4));
            sheet.setBold(CellRange::cell(r, 1), true);
            group = QString();
            number = 0;
        }
        // groupRow is 0 right after a type heading. That forces a group heading even when the
        // type's first group name is empty and so equals the cleared group. Example: norms of 50
        // and 30 in group "Мясо" give its heading row the total 80 once the next group or type
        // closes it.
        if (groupRow == 0 || row.at(2).toString() != group) {
            GroupTotal(sheet, groupRow, groupTotal);
            group = row.at(2).toString();
            groupTotal = 0;
            ++r;
            groupRow = r;
            // Groups are numbered 1, 2, … within each type; product rows carry no number.
            sheet.setValue(r, 1, static_cast<double>(++number));
            sheet.setValue(r, 2, group);
            sheet.setValue(r, 3, QStringLiteral("Норма по группе продуктов, г"));
            sheet.setBold(CellRange::of(r, 1, r, 4), true);
        }
        ++r;
        WriteStored(sheet, r, 3, row.at(3));
        WriteStored(sheet, r, 4, row.at(4));
        groupTotal += row.at(4).toDouble();
    }
    // The last group is closed after the loop because no later row triggers it. The frame starts
    // at row 4, the first row written.
    GroupTotal(sheet, groupRow, groupTotal);
    Frame(sheet, 4, 1, r, 4);
    FinishPrint(book, QStringLiteral("Нормы питания"), EndTextsOf(QStringLiteral("норм питания")));
}

void PrintVitaminJournal(const core::PrintArgs& listArgs) {
    const ReferencePrintInput in = ReferencePrintInput::fromArgs(listArgs);
    const ListSnapshot& list = in.master;
    office::Workbook book = DocumentBook(QStringLiteral("Журнал витаминизации (шаблон).xlsx"));
    office::Sheet& sheet = book.activeSheet();
    sheet.setValue(2, 1,
                   in.periodStart.toString(QStringLiteral("dd.MM.yyyy")) + QStringLiteral(" - ") +
                       in.periodEnd.toString(QStringLiteral("dd.MM.yyyy")));
    int r = 3;
    // Column 0 of a list row is not printed, and at most nine list columns follow the running
    // number, matching the frame's last column 10. With 12 captions, nine values go into sheet
    // columns 2 to 10. With 6 captions, list columns 1 to 4 go into sheet columns 2 to 5.
    const int columns = std::min<int>(9, static_cast<int>(list.captions.size()) - 2);
    for (int row = 0; row < static_cast<int>(list.rows.size()); ++row) {
        // With zero or one selected row every row is printed; only a selection of two or more rows
        // limits the print to those rows.
        if (list.selected.size() > 1 && !list.isSelected(row))
            continue;
        ++r;
        // The running number is r - 3, so the first printed row, sheet row 4, is number 1, and
        // skipped rows leave no gaps.
        sheet.setValue(r, 1, static_cast<double>(r - 3));
        for (int c = 1; c <= columns; ++c)
            WriteListCell(sheet, r, c + 1, list.rows.at(static_cast<std::size_t>(row)).value(c));
    }
    Frame(sheet, 4, 1, r, 10);
    FinishPrint(book, QStringLiteral("Журнал витаминизации"),
                EndTextsOf(QStringLiteral("журнала витаминизации")));
}

void PrintDishComposition(const std::vector<std::int64_t>& cardIds) {
    db::Database* database = core::CurrentDatabase();
    if (!database)
        return;
    // An empty id list stops before any query. Ids that match no card still produce a sheet with
    // only its headings.
    if (cardIds.empty()) {
        prompt::warning(QStringLiteral("Справочник пуст. Печать невозможна."));
        return;
    }
    const std::vector<calc::CardVitamin> vitamins = calc::ReadCardVitamins(*database);
    QHash<QPair<qint64, qint64>, double> contents;
    // All vitamin amounts are loaded once, keyed by card and vitamin. In IDcv order, a later row
    // for the same pair replaces an earlier one. A pair with no row reads as 0 when the cells are
    // filled.
    database->forEachRow(
        QStringLiteral("SELECT id_card_recipes AS cid, id_vitamin AS vid, kol AS q "
                       "FROM card_vitamin ORDER BY IDcv"),
        {}, [&contents](const db::Row& row) {
            contents.insert({row.at(0).toInt64(), row.at(1).toInt64()}, row.at(2).toDouble());
        });
    QSet<qint64> wanted;
    for (std::int64_t id : cardIds)
        wanted.insert(id);
    // Every card is read and then filtered by the wanted set, so the sheet follows the query's
    // category-and-name order, not the order of cardIds.
    const db::RowSet cards = database->query(QStringLiteral(
        "SELECT c.id AS id, ifnull(m.tname, '') AS category, c.cname AS cname, c.protein AS "
        "protein, "
        "c.fat AS fat, c.carbohyd AS carbohyd, c.calories AS calories FROM card_recipes AS c "
        "LEFT JOIN type_meal AS m ON m.id = c.id_type_meal ORDER BY category, c.cname"));
    core::ShowStatusText(QStringLiteral("Идет создание печатной формы химического состава блюд."));
    office::Workbook book = DocumentBook(QStringLiteral("Химический состав блюд (шаблон).xlsx"));
    office::Sheet& sheet = book.activeSheet();
    // Vitamin headings start at column 7. Columns 1 to 6 hold the number, name, protein, fat,
    // carbohydrates and calories, so with three vitamins lastCol is 9.
    int col = 6;
    for (const calc::CardVitamin& v : vitamins)
        HeadingCell(sheet, 3, ++col, v.shortName + QStringLiteral(", мг"));
    const int lastCol = col;
    int r = 3;
    int number = 0;
    QString category;
    bool first = true;
    for (const db::Row& card : cards) {
        if (!wanted.contains(card.at(0).toInt64()))
            continue;
        // first forces a heading for the first card even when its category is empty and so equals
        // the initial empty category.
        if (first || card.at(1).toString() != category) {
            category = card.at(1).toString();
            first = false;
            ++r;
            sheet.setValue(r, 1, category);
            sheet.merge(CellRange::of(r, 1, r, lastCol));
            sheet.setBold(CellRange::cell(r, 1), true);
        }
        ++r;
        sheet.setValue(r, 1, static_cast<double>(++number));
        WriteStored(sheet, r, 2, card.at(2));
        for (int f = 3; f <= 6; ++f)
            WriteStored(sheet, r, f, card.at(f));
        // col is reset so each card's vitamin values land under the same headings, in the same
        // vitamin order.
        col = 6;
        for (const calc::CardVitamin& v : vitamins)
            sheet.setValue(r, ++col, contents.value({card.at(0).toInt64(), v.id}));
    }
    Frame(sheet, 3, 1, r, lastCol);
    FinishPrint(book, QStringLiteral("Химический состав блюд"),
                EndTextsOf(QStringLiteral("химического состава блюд")));
}

} // namespace reports

namespace reports {

void PrintDayMenu(std::int64_t dayMenuId) {
    db::Database* database = core::CurrentDatabase();
    if (!database)
        return;
    const db::Value day =
        core::LookupValue(QStringLiteral("SELECT ddate FROM day_menu WHERE id = ?"),
                          QStringLiteral("ddate"), {db::Value(static_cast<long long>(dayMenuId))});
    const db::Params menu = {db::Value(static_cast<long long>(dayMenuId))};
    // The types of eaters with portions in the menu, each a pair of columns.
    std::vector<std::pair<qint64, QString>> types;
    // Only types that have portions in this menu get columns: two each, in id order, from column
    // 3. Two types fill columns 3 to 6.
    database->forEachRow(
        QStringLiteral("SELECT DISTINCT t.id AS id, t.shname AS shname FROM quantity_eating AS q "
                       "JOIN day_menu_point AS d ON d.id = q.id_day_menu_point JOIN type_eating "
                       "AS t ON t.id = q.id_type_eating WHERE d.id_day_menu = ? ORDER BY t.id"),
        menu, [&types](const db::Row& row) {
            types.emplace_back(row.at(0).toInt64(), row.at(1).toString());
        });
    // A menu of a type formed by dish categories keeps the category where others keep the meal.
    const bool byCategory =
        database
            ->scalar(QStringLiteral("SELECT t.status AS status FROM day_menu AS m JOIN type_menu "
                                    "AS t ON t.id = m.id_type_menu WHERE m.id = ?"),
                     menu)
            .toInt64() == 1;
    // Both queries order by the grouping (category id, or meal time and id) and then by point id.
    // That keeps each group's dishes together under one heading.
    const db::RowSet dishes = database->query(
        byCategory
            ? QStringLiteral("SELECT d.id AS pid, ifnull(g.tname, '') AS meal, c.cname AS cname, "
                             "c.id AS cid FROM day_menu_point AS d JOIN card_recipes AS c ON c.id "
                             "= d.id_card_recipe LEFT JOIN type_meal AS g ON g.id = d.id_eating "
                             "WHERE d.id_day_menu = ? ORDER BY g.id, d.id")
            : QStringLiteral("SELECT d.id AS pid, ifnull(e.ename, '') AS meal, c.cname AS cname, "
                             "c.id AS cid FROM day_menu_point AS d JOIN card_recipes AS c ON c.id "
                             "= d.id_card_recipe LEFT JOIN eating AS e ON e.id = d.id_eating "
                             "WHERE d.id_day_menu = ? ORDER BY e.TIME, e.id, d.id"),
        menu);
    if (dishes.isEmpty()) {
        prompt::warning(QStringLiteral("Сначала заполните меню на день!"));
        return;
    }
    core::ShowStatusText(QStringLiteral("Идет создание печатной формы меню на день."));
    office::Workbook book = DocumentBook(QStringLiteral("Меню на день (шаблон).xlsx"));
    office::Sheet& sheet = book.activeSheet();
    // Only the stored value's first ten characters are parsed, as an ISO year-month-day date.
    const QDate date = QDate::fromString(day.toString().left(10), Qt::ISODate);
    sheet.setValue(2, 1, QStringLiteral("на ") + date.toString(QStringLiteral("dd.MM.yyyy")));
    int col = 2;
    for (const auto& type : types) {
        HeadingCell(sheet, 3, ++col, type.second + QStringLiteral(": выход, г"));
        HeadingCell(sheet, 3, ++col, type.second + QStringLiteral(": порций"));
    }
    // With no types col stays 2; max keeps each group heading merged over at least the number and
    // dish columns.
    const int lastCol = std::max(2, col);
    int r = 3;
    int number = 0;
    QString meal;
    bool first = true;
    for (const db::Row& dish : dishes) {
        if (first || dish.at(1).toString() != meal) {
            first = false;
            meal = dish.at(1).toString();
            ++r;
            sheet.setValue(r, 1, meal);
            sheet.merge(CellRange::of(r, 1, r, lastCol));
            sheet.setBold(CellRange::cell(r, 1), true);
        }
        ++r;
        sheet.setValue(r, 1, static_cast<double>(++number));
        sheet.setValue(r, 2, dish.at(2).toString());
        col = 2;
        // Each dish costs two queries per type. The output sums the three output columns with
        // NULLs as 0, and the portions sum every quantity row of this menu point and type.
        for (const auto& type : types) {
            const db::Value output = database->scalar(
                QStringLiteral("SELECT ifnull(output1, 0) + ifnull(output2, 0) + "
                               "ifnull(output3, 0) FROM output WHERE id_card_recipe = ? AND "
                               "id_type_eating = ?"),
                {dish.at(3), db::Value(static_cast<long long>(type.first))});
            const db::Value portions =
                database->scalar(QStringLiteral("SELECT sum(quantity) FROM quantity_eating WHERE "
                                                "id_day_menu_point = ? AND id_type_eating = ?"),
                                 {dish.at(0), db::Value(static_cast<long long>(type.first))});
            WriteStored(sheet, r, ++col, output);
            WriteStored(sheet, r, ++col, portions);
        }
    }
    Frame(sheet, 3, 1, r, lastCol);
    FinishPrint(book, QStringLiteral("Меню на ") + date.toString(QStringLiteral("dd.MM.yyyy")),
                EndTextsOf(QStringLiteral("меню на день")));
}

} // namespace reports
