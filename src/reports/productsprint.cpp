// The products reference book printed by groups: one row per product with its unit, code,
// nutrients, shelf life, rounding rule, inedible share, planned price and the card vitamins.
#include "referenceprint.h"

#include "printcells.h"

#include "calc/nutrition.h"
#include "core/dbhelpers.h"
#include "core/statustext.h"
#include "vb/vb.h"

#include <QHash>

namespace reports {

namespace {

using office::CellRange;

QString ShelfLife(const db::Value& amount, const db::Value& period) {
    static const QStringList kUnits = {QStringLiteral("час."), QStringLiteral("сут."),
                                       QStringLiteral("нед."), QStringLiteral("мес."),
                                       QStringLiteral("г.")};
    const QString number = amount.isNull() ? QString() : vb::NumberToText(amount.toDouble());
    const int unit = period.isNull() ? 0 : static_cast<int>(period.toDouble());
    return number + QLatin1Char(' ') + (unit >= 1 && unit <= 5 ? kUnits.at(unit - 1) : QString());
}

QString RoundingRule(const db::Value& rule) {
    static const QStringList kRules = {QStringLiteral("целых (1)"), QStringLiteral("десятых (1,5)"),
                                       QStringLiteral("сотых (1,55)"),
                                       QStringLiteral("тысячных (1,555)")};
    const int n = rule.isNull() ? 0 : static_cast<int>(rule.toDouble());
    return n >= 1 && n <= 4 ? kRules.at(n - 1) : QString();
}

QString YesNo(const db::Value& flag) {
    return flag.toBool() ? QStringLiteral("Да") : QStringLiteral("Нет");
}

QString ProductsSql(bool allGroups) {
    const QString select = QStringLiteral(
        "SELECT p.id AS pid, pg.id AS gid, pg.pname AS gname, p.pname AS pname, e.ename AS ename, "
        "p.schif AS schif, p.protein AS protein, p.fat AS fat, p.carbohyd AS carbohyd, "
        "p.calories AS calories, p.time_storage AS time_storage, p.time_period AS time_period, "
        "p.rule_okr AS rule_okr, p.procNe AS procNe, p.plpris AS plpris, p.trueVit AS trueVit, "
        "p.trueLak AS trueLak FROM products AS p JOIN product_group AS pg "
        "ON pg.id = p.id_product_group JOIN ed_izmer AS e ON e.id = p.id_ed_izmer ");
    return allGroups ? select + QStringLiteral("ORDER BY pg.pname, pg.id, p.pname")
                     : select + QStringLiteral("WHERE p.id_product_group = ? ORDER BY pg.id, "
                                               "p.pname");
}

// The contents of the card vitamins of every product, read in one pass.
using Contents = QHash<QPair<qint64, qint64>, db::Value>;
Contents ReadContents(db::Database& database) {
    Contents contents;
    database.forEachRow(
        QStringLiteral("SELECT vq.id_product AS pid, vq.id_vitamin AS vid, vq.quantity AS q "
                       "FROM vitamin_quantity AS vq JOIN vitamin AS v ON v.id = vq.id_vitamin "
                       "WHERE v.ispCard = -1"),
        {}, [&](const db::Row& row) {
            const QPair<qint64, qint64> key(row.at(0).toInt64(), row.at(1).toInt64());
            if (!contents.contains(key))
                contents.insert(key, row.at(2));
        });
    return contents;
}

} // namespace

void WriteProducts(office::Sheet& sheet, bool allGroups, const ReferencePrintInput& in) {
    db::Database* database = core::CurrentDatabase();
    if (!database)
        return;
    if (allGroups)
        sheet.setValue(1, 1, QStringLiteral("Продукты"));
    const int first = allGroups ? 2 : 1; // the number column
    const int lastField = first + 13;
    int printRow = 0;
    int lastCol = lastField;
    if (allGroups || in.filterIndex >= 0) {
        db::Params params;
        if (!allGroups)
            params.push_back(db::Value(static_cast<long long>(in.filterId)));
        const db::RowSet products = database->query(ProductsSql(allGroups), params);
        const std::vector<calc::CardVitamin> vitamins = calc::ReadCardVitamins(*database);
        const Contents contents = vitamins.empty() ? Contents() : ReadContents(*database);
        const QString total = QString::number(products.size());
        qint64 group = -1;
        int groupRow = 0;
        for (const db::Row& p : products) {
            ++printRow;
            const int r = printRow + 3;
            if (allGroups) {
                if (p.at(1).toInt64() != group) {
                    sheet.setValue(r, 1, p.at(2).toString());
                    group = p.at(1).toInt64();
                    groupRow = r;
                } else {
                    sheet.merge(CellRange::of(groupRow, 1, r, 1));
                }
            }
            sheet.setValue(r, first, static_cast<double>(printRow));
            for (int f = 3; f <= 9; ++f) // name, unit, code, the four nutrients
                WriteStored(sheet, r, first + f - 2, p.at(f));
            sheet.setValue(r, first + 8, ShelfLife(p.at(10), p.at(11)));
            sheet.setValue(r, first + 9, RoundingRule(p.at(12)));
            WriteStored(sheet, r, first + 10, p.at(13));
            WriteStored(sheet, r, first + 11, p.at(14));
            sheet.setValue(r, first + 12, YesNo(p.at(15)));
            sheet.setValue(r, first + 13, YesNo(p.at(16)));
            int col = lastField;
            for (const calc::CardVitamin& v : vitamins) {
                ++col;
                if (printRow == 1) {
                    // Headed as the template heads its own columns: bold, centred, wrapped.
                    const office::CellStyle head = sheet.style(3, lastField);
                    sheet.setStyle(CellRange::cell(3, col), head);
                    sheet.setValue(3, col, v.shortName + QStringLiteral(", мг"));
                }
                const auto it = contents.constFind({p.at(0).toInt64(), v.id});
                if (it == contents.constEnd())
                    sheet.setValue(r, col, 0.0);
                else if (!it->isNull())
                    sheet.setValue(r, col, it->toDouble());
            }
            lastCol = col;
            core::ShowStatusText(QStringLiteral("Напечатан продукт ") + QString::number(printRow) +
                                 QStringLiteral(" из ") + total);
        }
    }
    const CellRange a1 = CellRange::cell(1, 1);
    if (printRow > 0) {
        Frame(sheet, 3, 1, 3, lastCol);
        Frame(sheet, 4, 1, printRow + 3, lastCol);
        sheet.autoFitColumns(1, allGroups ? 3 : lastCol);
        const CellRange row1 = CellRange::of(1, 1, 1, lastCol);
        sheet.merge(row1);
        sheet.setHAlign(row1, office::HAlign::Center);
        sheet.setVAlign(row1, office::VAlign::Center);
    }
    sheet.setBold(a1, true);
    sheet.setFontSize(a1, allGroups ? 14 : 12);
    // The two flag columns are not printed; the columns after them move left.
    sheet.deleteColumns(first + 12, 2);
}

} // namespace reports
