// Form 299: the children's dish columns and the heads of the issue blocks to their right.
#include "form299parts.h"

#include "vb/vb.h"

namespace menureq::print::form299 {

using office::CellRange;

namespace {

struct DishRecord {
    DishColumn key;
    QString groupName, dishName, typeName;
};

// One column per eater line of a dish line of the day menu (dishes by category), or per
// distinct dish, output, type and meal of the posted lines (dishes by meal), children only.
std::vector<DishRecord> dishRecords(Fill& f) {
    std::vector<DishRecord> records;
    if (f.in.menuTypeKind == 1) {
        for (const db::Row& r :
             f.db.query(QStringLiteral(
                            "SELECT e.id AS gid, c.id AS cid, t.id AS tid, o.output1 AS output, "
                            "e.tname AS gname, c.cname AS cname, t.shname AS tname "
                            "FROM day_menu_point AS dmp "
                            "JOIN card_recipes AS c ON c.id=dmp.id_card_recipe "
                            "JOIN type_meal AS e ON e.id=c.id_type_meal "
                            "JOIN quantity_eating AS qe ON qe.id_day_menu_point=dmp.id "
                            "JOIN type_eating AS t ON t.id=qe.id_type_eating "
                            "JOIN output AS o ON o.id_card_recipe=c.id AND o.id_type_eating=t.id "
                            "WHERE qe.quantity<>0 AND dmp.id_day_menu=? AND t.pes=0 "
                            "ORDER BY c.id_type_meal, e.id, dmp.id_card_recipe, t.id, dmp.id"),
                        {db::Value(f.in.dayMenuId)}))
            records.push_back(
                {{r.at(1).toInt64(), r.at(2).toInt64(), r.at(0).toInt64(), r.at(3).toDouble()},
                 r.at(4).toString(),
                 r.at(5).toString(),
                 r.at(6).toString()});
        return records;
    }
    for (const db::Row& r :
         f.db.query(QStringLiteral(
                        "WITH lines AS (SELECT m.IDMP AS idmp, c.id AS cid, c.cname AS cname, "
                        "m.output AS output, t.id AS tid, e.id AS gid, e.ename AS gname, "
                        "t.shname AS tname "
                        "FROM menutr_point AS m JOIN card_recipes AS c ON m.id_card=c.id "
                        "JOIN eating AS e ON m.id_eating=e.id "
                        "JOIN type_eating AS t ON m.id_type_eating=t.id WHERE m.IDM=? "
                        "AND t.pes=0) "
                        "SELECT gid AS gid, cid AS cid, tid AS tid, output AS output, "
                        "gname AS gname, cname AS cname, tname AS tname FROM lines WHERE idmp IN "
                        "(SELECT max(idmp) FROM lines GROUP BY cname, cid, output, tid, gid, "
                        "gname) ORDER BY idmp"),
                    {db::Value(f.in.requirementId)}))
        records.push_back(
            {{r.at(1).toInt64(), r.at(2).toInt64(), r.at(0).toInt64(), r.at(3).toDouble()},
             r.at(4).toString(),
             r.at(5).toString(),
             r.at(6).toString()});
    return records;
}

// The eater lines of the day menu's dishes, read once: the eaters of a column are found among
// them rather than by a query per column.
struct EaterLine {
    std::int64_t id = 0, card = 0, meal = 0, type = 0;
    db::Value quantity;
};

std::vector<EaterLine> eaterLines(Fill& f) {
    std::vector<EaterLine> lines;
    f.db.forEachRow(QStringLiteral("SELECT q.id AS id, d.id_card_recipe AS card, "
                                   "d.id_eating AS meal, q.id_type_eating AS type, "
                                   "q.quantity AS quantity FROM day_menu_point AS d "
                                   "CROSS JOIN quantity_eating AS q ON q.id_day_menu_point=d.id "
                                   "WHERE d.id_day_menu=? ORDER BY q.id"),
                    {db::Value(f.in.dayMenuId)}, [&lines](const db::Row& r) {
                        lines.push_back({r.at(0).toInt64(), r.at(1).toInt64(),
                                         r.at(2).isNull() ? -1 : r.at(2).toInt64(),
                                         r.at(3).toInt64(), r.at(4)});
                    });
    return lines;
}

// The number of a column: the one to its left plus 1.
void number(Fill& f, int col, bool bold) {
    const int r = f.row(20);
    f.sheet.setValue(r, col, f.sheet.number(r, col - 1) + 1);
    f.sheet.setHAlign(CellRange::cell(r, col), office::HAlign::Center);
    if (bold)
        f.sheet.setBold(CellRange::cell(r, col), true);
    f.font(r, col);
}

void closeGroup(Fill& f, int first, int last, const QString& name) {
    const CellRange area = CellRange::of(f.row(12), first, f.row(12), last);
    f.sheet.merge(area);
    f.font(area);
    f.sheet.setRotation(area, 0);
    f.sheet.setHAlign(area, office::HAlign::Center);
    f.sheet.setValue(area.top, first, name);
}

void closeDish(Fill& f, int first, int last, const QString& name) {
    const CellRange area = CellRange::of(f.row(13), first, f.row(16), last);
    f.sheet.merge(area);
    f.sheet.setBold(area, true);
    f.font(area);
    f.sheet.setHAlign(area, office::HAlign::Center);
    // A long name wraps over the four rows rather than being cut at the dish's columns.
    f.sheet.setWrap(area, true);
    f.sheet.setVAlign(area, office::VAlign::Center);
    f.sheet.setRotation(area, 0);
    f.sheet.setValue(area.top, first, name);
}

} // namespace

void WriteDishColumns(Fill& f) {
    office::Sheet& s = f.sheet;
    const std::vector<DishRecord> records = dishRecords(f);
    const std::vector<EaterLine> lines = eaterLines(f);
    f.say(10);
    const bool byMeal = f.in.menuTypeKind != 1;
    int groupFirst = 9, dishFirst = 9;
    for (std::size_t k = 0; k < records.size(); ++k) {
        const DishRecord& rec = records[k];
        const int col = 9 + static_cast<int>(k);
        if (k > 0) {
            const DishRecord& before = records[k - 1];
            if (rec.key.groupId != before.key.groupId) {
                closeGroup(f, groupFirst, col - 1, before.groupName);
                closeDish(f, dishFirst, col - 1, before.dishName);
                groupFirst = dishFirst = col;
            } else if (rec.key.cardId != before.key.cardId) {
                closeDish(f, dishFirst, col - 1, before.dishName);
                dishFirst = col;
            }
        }
        const CellRange typeCell = CellRange::of(f.row(17), col, f.row(19), col);
        s.merge(typeCell);
        s.setNumberFormat(typeCell, QStringLiteral("@"));
        s.setRotation(typeCell, 90);
        s.setHAlign(typeCell, office::HAlign::Center);
        s.setBold(typeCell, false);
        f.font(typeCell);
        s.setValue(typeCell.top, col, rec.typeName);
        number(f, col, false);
        // The most eaters of the type on the dish's lines (at the record's meal, by meal), and
        // those of its first line.
        std::optional<double> most;
        const EaterLine* first = nullptr;
        for (const EaterLine& line : lines) {
            if (line.type != rec.key.typeId || line.card != rec.key.cardId ||
                (byMeal && line.meal != rec.key.groupId))
                continue;
            if (!first)
                first = &line;
            if (!line.quantity.isNull())
                most = std::max(most.value_or(line.quantity.toDouble()), line.quantity.toDouble());
        }
        s.setValue(f.row(23), col, static_cast<double>(rec.key.cardId));
        s.setValue(f.row(21), col, rec.key.output);
        s.setValue(f.row(22), col, vb::Round(most.value_or(0) * rec.key.output, 2));
        if (first && !first->quantity.isNull())
            s.setValue(f.row(24), col, first->quantity.toDouble());
        s.setValue(f.row(25), col, static_cast<double>(rec.key.typeId));
        for (int t : {21, 22, 23, 24, 25})
            s.setHAlign(CellRange::cell(f.row(t), col), office::HAlign::Center);
        for (int t : {21, 22, 23, 25})
            f.font(f.row(t), col);
        f.columns.push_back(rec.key);
    }
    const int count = static_cast<int>(records.size());
    if (count > 0) {
        closeGroup(f, groupFirst, 8 + count, records.back().groupName);
        closeDish(f, dishFirst, 8 + count, records.back().dishName);
    }
    f.totalsColumn = 9 + count;
    if (count > 0) {
        s.setTableBorders(CellRange::of(f.row(12), 9, f.row(22), f.totalsColumn - 1));
        s.setTableBorders(CellRange::of(f.row(20), 3, f.row(20), f.totalsColumn - 1));
    }
    const int titleRow = f.row(12);
    f.font(titleRow, f.totalsColumn);
    s.setHAlign(CellRange::cell(titleRow, f.totalsColumn), office::HAlign::Center);
    s.setValue(titleRow, f.totalsColumn, QStringLiteral("Выход на день (дети)"));
}

namespace {

enum class Bold { Off, On, Keep };

// One merged head: its text, format, rotation, centring and boldness.
void head(Fill& f, const CellRange& area, const QString& text, bool textFormat,
          std::optional<int> rotation, bool centre, Bold bold) {
    f.sheet.merge(area);
    if (textFormat)
        f.sheet.setNumberFormat(area, QStringLiteral("@"));
    if (rotation)
        f.sheet.setRotation(area, *rotation);
    if (centre)
        f.sheet.setHAlign(area, office::HAlign::Center);
    if (bold != Bold::Keep)
        f.sheet.setBold(area, bold == Bold::On);
    f.font(area);
    // The long titles wrap within their columns.
    f.sheet.setWrap(area, true);
    f.sheet.setVAlign(area, office::VAlign::Center);
    f.sheet.setValue(area.top, area.left, text);
}

} // namespace

// The heads right of the dish columns: the children's output per day per type, their issue
// from stock, their corrections per type with a total, the actual issue, its price and sum,
// then the six columns of the staff; every column numbered in row 20.
void WriteIssueHeads(Fill& f) {
    f.say(15);
    f.childTypes.clear();
    for (const db::Row& r :
         f.db.query(QStringLiteral(
                        "SELECT DISTINCT t.shname AS shname, t.id AS id FROM quantity_eating AS q "
                        "JOIN day_menu_point AS dm ON dm.id=q.id_day_menu_point "
                        "JOIN type_eating AS t ON t.id=q.id_type_eating WHERE t.pes=0 "
                        "AND dm.id_day_menu=? AND q.quantity>0 ORDER BY t.id"),
                    {db::Value(f.in.dayMenuId)}))
        f.childTypes.push_back({r.at(1).toInt64(), r.at(0).toString()});
    const int x = f.totalsColumn;
    const int top = f.row(12), typesTop = f.row(17), bottom = f.row(19);
    int col = x;
    for (const EaterType& t : f.childTypes) {
        head(f, CellRange::of(typesTop, col, bottom, col), t.shortName, true, 90, true, Bold::Off);
        number(f, col, true);
        ++col;
    }
    if (col > x) {
        const CellRange title = CellRange::of(top, x, f.row(16), col - 1);
        f.sheet.merge(title);
        f.sheet.setWrap(title, true);
        f.sheet.setVAlign(title, office::VAlign::Center);
    }
    // The one narrow column of the issue reads upward, as the type columns beside it.
    head(f, CellRange::of(top, col, bottom, col),
         QStringLiteral("Отпуск продуктов питания со склада (дети)"), false, 90, true, Bold::On);
    number(f, col, true);
    ++col;
    f.correctionColumn = col;
    f.sheet.setValue(top, col, QStringLiteral("Снятие (-) добавление (+)"));
    f.sheet.setHAlign(CellRange::cell(top, col), office::HAlign::Center);
    f.sheet.setBold(CellRange::cell(top, col), true);
    f.font(top, col);
    for (const EaterType& t : f.childTypes) {
        head(f, CellRange::of(typesTop, col, bottom, col), t.shortName, true, 90, true, Bold::On);
        number(f, col, true);
        ++col;
    }
    head(f, CellRange::of(typesTop, col, bottom, col), QStringLiteral("Всего"), true, 90, true,
         Bold::On);
    number(f, col, true);
    const CellRange correctionTitle = CellRange::of(top, f.correctionColumn, f.row(16), col);
    f.sheet.merge(correctionTitle);
    f.sheet.setWrap(correctionTitle, true);
    f.sheet.setVAlign(correctionTitle, office::VAlign::Center);
    ++col;
    const QString issued[] = {
        QStringLiteral("Фактически выдано продуктов питания на детей с учетом снятия и добавления"),
        QStringLiteral("Цена"), QStringLiteral("Сумма")};
    for (const QString& text : issued) {
        head(f, CellRange::of(top, col, bottom, col), text, false, 0, true, Bold::On);
        number(f, col, true);
        ++col;
    }
    const int staff = col;
    head(f, CellRange::of(top, staff, top, staff + 5), QStringLiteral("Меню сотрудников"), false,
         std::nullopt, false, Bold::On);
    for (int band = 13; band <= 16; ++band)
        f.sheet.merge(CellRange::of(f.row(band), staff, f.row(band), staff + 5));
    head(f, CellRange::of(typesTop, staff, bottom, staff + 1),
         QStringLiteral("выдано продуктов питания на сотрудников"), false, std::nullopt, false,
         Bold::On);
    number(f, staff, true);
    number(f, staff + 1, true);
    head(f, CellRange::of(typesTop, staff + 2, typesTop, staff + 3),
         QStringLiteral("снятие (-) добавление (+)"), false, std::nullopt, true, Bold::On);
    head(f, CellRange::of(f.row(18), staff + 2, bottom, staff + 2), QStringLiteral("на 1-го чел."),
         false, std::nullopt, true, Bold::On);
    number(f, staff + 2, true);
    head(f, CellRange::of(f.row(18), staff + 3, bottom, staff + 3), QStringLiteral("всего"), false,
         std::nullopt, true, Bold::On);
    number(f, staff + 3, true);
    head(f, CellRange::of(typesTop, staff + 4, bottom, staff + 4),
         QStringLiteral("фактически выдано продуктов питания на сотрудников с учетом снятия и "
                        "добавления"),
         false, std::nullopt, true, Bold::On);
    number(f, staff + 4, true);
    head(f, CellRange::of(typesTop, staff + 5, bottom, staff + 5), QStringLiteral("сумма"), false,
         std::nullopt, true, Bold::On);
    number(f, staff + 5, true);
    f.lastColumn = staff + 5;
    // Wide enough for the staff's titles to wrap in the head's rows.
    const double staffWidths[] = {6, 6, 7, 7, 11.5, 7};
    for (int c = 0; c < 6; ++c)
        f.sheet.setColumnWidth(staff + c, staffWidths[c]);
    f.sheet.setTableBorders(CellRange::of(top, x, f.row(20), f.lastColumn));
    f.sheet.setTableBorders(CellRange::of(f.row(20), x, f.row(20), f.lastColumn));
}

} // namespace menureq::print::form299
