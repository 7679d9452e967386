#include "detailrows.h"

#include "dishcomposition.h"
#include "sqltexts.h"

#include "calc/kitchensettings.h"
#include "stock/batchbalances.h"
#include "vb/vb.h"

#include <algorithm>

namespace refbooks {

namespace {

using sql::Id;

// One row per record: each column from its field, one blank for a missing or empty field.
FilledRows FieldRows(db::Database& database, const ListLayout& detail, const QString& sqlText,
                     const db::Params& params) {
    FilledRows rows(static_cast<int>(detail.columns.size()));
    const int last = detail.last();
    std::vector<int> at;
    bool first = true;
    database.forEachRow(sqlText, params, [&](const db::Row& record) {
        if (first) {
            for (int j = 0; j <= last; ++j)
                at.push_back(j == 0 ? -1
                                    : record.columns().indexOf(
                                          detail.columns[static_cast<std::size_t>(j)].field));
            first = false;
        }
        const int row = rows.add();
        for (int j = 1; j <= last; ++j) {
            const int field = at[static_cast<std::size_t>(j)];
            rows.cell(row, j) = field < 0 || record.at(field).isNull() ? QStringLiteral(" ")
                                                                       : CellText(record.at(field));
        }
        rows.setKey(row, rows.cell(row, last));
    });
    return rows;
}

struct RecipeLine {
    db::Row row;
    double order = 0;
};

double LineOrder(const db::Row& row) {
    const std::int64_t main = row.value(QStringLiteral("id_maincard")).toInt64();
    const std::int64_t id = row.value(QStringLiteral("r.id")).toInt64();
    return vb::Val(main != 0 ? QStringLiteral("%1.%1%2").arg(main).arg(id)
                             : QStringLiteral("%1.00").arg(id));
}

QString FieldText(const db::Row& row, const QString& field, const QString& forNull) {
    const int at = row.columns().indexOf(field);
    if (at < 0)
        return forNull;
    return row.at(at).isNull() ? forNull : CellText(row.at(at));
}

class RecipeFill {
public:
    RecipeFill(db::Database& database, const ListLayout& detail)
        : m_db(database), m_detail(detail), m_rows(static_cast<int>(detail.columns.size())) {}

    FilledRows run(std::int64_t dishId) {
        m_firstProduct =
            m_db.scalar(QStringLiteral("SELECT id FROM products ORDER BY id LIMIT 1")).toInt64();
        const QString half = QStringLiteral(
            "SELECT r.isCard AS iscard, CASE WHEN r.isComment=-1 THEN 'Комментарий' "
            "WHEN r.isVariant=-1 THEN 'или' ELSE ' ' END AS vot, "
            "iif(r.isComment=-1, r.comment, %1) AS prname, r.isComment AS iscomment, "
            "r.isVariant AS isvariant, r.id_MainCard AS id_maincard, p.id AS [p.id], "
            "r.id AS [r.id], r.netto AS nettto, r.brutto AS bruttto, %2 AS ename "
            "FROM recipes AS r, %3, card_recipes AS c WHERE %4 AND r.id_card_recipes=c.id "
            "AND r.id_card_recipes=?");
        std::vector<RecipeLine> lines;
        m_db.forEachRow(
            half.arg(QStringLiteral("p.pname"), QStringLiteral("r.netto"),
                     QStringLiteral("products AS p"),
                     QStringLiteral("p.id=iif(r.id_product<>0,r.id_product,?) AND r.isCard<>-1")) +
                QStringLiteral(" UNION ALL ") +
                half.arg(QStringLiteral("p.cname"),
                         QStringLiteral("ifnull(p.number,'') || iif(p.numrec IS NULL,'',"
                                        "' (' || p.numrec || ')')"),
                         QStringLiteral("card_recipes AS p"),
                         QStringLiteral("p.id=r.id_product AND r.isCard=-1")),
            {Id(m_firstProduct), Id(dishId), Id(dishId)}, [&lines](const db::Row& row) {
                lines.push_back({row, LineOrder(row)});
            });
        std::stable_sort(lines.begin(), lines.end(), [](const RecipeLine& a, const RecipeLine& b) {
            return a.order < b.order;
        });
        for (const RecipeLine& line : lines)
            fill(line.row);
        return std::move(m_rows);
    }

private:
    void fill(const db::Row& record) {
        const bool card = record.value(QStringLiteral("iscard")).toInt64() == -1;
        const bool variant = record.value(QStringLiteral("isvariant")).toInt64() == -1;
        const bool comment = record.value(QStringLiteral("iscomment")).toInt64() == -1;
        const int row = m_rows.add();
        for (int j = 1; j <= m_detail.last(); ++j) {
            const QString& field = m_detail.columns[static_cast<std::size_t>(j)].field;
            QString& cell = m_rows.cell(row, j);
            if (card && j == 2) {
                cell = OneLine(CardWord(FieldText(record, QStringLiteral("prname"), QString())) +
                               QStringLiteral("№") +
                               FieldText(record, QStringLiteral("ename"), QString()) +
                               (variant ? QString() : QStringLiteral(":")));
                m_rows.setBold(row, 1, true);
                m_rows.setBold(row, 2, true);
            } else if (card && j == 3) {
            } else {
                cell = FieldText(record, field, QStringLiteral(" "));
            }
        }
        m_rows.setKey(row, m_rows.cell(row, m_detail.last()));
        m_rows.setKind(row, card ? OpenDish : comment ? OpenNothing : OpenProduct);
        if (card && !variant)
            expand(record);
    }

    // The nested card's product lines and nested cards, neither variants nor comments,
    // weighed for the net weight it is used with.
    void expand(const db::Row& line) {
        const db::Value netto = line.value(QStringLiteral("nettto"));
        if (netto.isNull())
            return;
        const std::int64_t card = line.value(QStringLiteral("p.id")).toInt64();
        const QString half = QStringLiteral(
            "SELECT %1 AS part, '   ' AS vot, r.id AS [r.id], p.id AS [p.id], r.isCard AS iscard, "
            "r.brutto*?/100 AS bruttto, r.netto*?/100 AS nettto, %2 AS prname, %3 AS ename "
            "FROM recipes AS r, %4 WHERE r.id_card_recipes=? AND %5 AND r.isVariant=0 "
            "AND r.isComment=0");
        const db::Value n(netto.toDouble());
        db::Params params = {n, n, Id(card), Id(m_firstProduct), n, n, Id(card)};
        m_db.forEachRow(
            half.arg(QStringLiteral("0"), QStringLiteral("p.pname"), QStringLiteral("r.netto"),
                     QStringLiteral("products AS p"),
                     QStringLiteral("r.isCard=0 AND p.id=iif(r.id_product<>0,r.id_product,?)")) +
                QStringLiteral(" UNION ALL ") +
                half.arg(QStringLiteral("1"), QStringLiteral("p.cname"), QStringLiteral("p.number"),
                         QStringLiteral("card_recipes AS p"),
                         QStringLiteral("r.isCard<>0 AND r.id_product=p.id")) +
                QStringLiteral(" ORDER BY 1, 3"),
            params, [this](const db::Row& record) { fillNested(record); });
    }

    void fillNested(const db::Row& record) {
        const bool card = record.value(QStringLiteral("iscard")).toInt64() != 0;
        const int row = m_rows.add();
        for (int j = 1; j <= m_detail.last(); ++j) {
            const QString& field = m_detail.columns[static_cast<std::size_t>(j)].field;
            QString& cell = m_rows.cell(row, j);
            if (j == 2) {
                const QString name = FieldText(record, QStringLiteral("prname"), QString());
                cell =
                    OneLine(card ? QStringLiteral("    >") + CardWord(name) + QStringLiteral("№") +
                                       FieldText(record, QStringLiteral("ename"), QString())
                                 : QStringLiteral("      >") + name);
                if (card)
                    m_rows.setBold(row, 2, true);
            } else if (j == 3) {
                if (!card)
                    cell = rounded(record, QStringLiteral("bruttto"));
            } else if (field.compare(QLatin1String("nettto"), Qt::CaseInsensitive) == 0) {
                cell = rounded(record, field);
            } else {
                cell = FieldText(record, field, QString());
            }
        }
        m_rows.setKey(row, m_rows.cell(row, m_detail.last()));
        m_rows.setKind(row, card ? OpenDish : OpenProduct);
    }

    static QString rounded(const db::Row& record, const QString& field) {
        const db::Value v = record.value(field);
        return v.isNull() ? QString() : NumberText(calc::RoundHalfEven(v.toDouble(), 2));
    }

    db::Database& m_db;
    const ListLayout& m_detail;
    FilledRows m_rows;
    std::int64_t m_firstProduct = 0;
};

} // namespace

FilledRows RecipeLines(db::Database& database, const ListLayout& detail, std::int64_t dishId) {
    return RecipeFill(database, detail).run(dishId);
}

FilledRows DishOutputs(db::Database& database, const ListLayout& detail, std::int64_t dishId) {
    const QString weights = QStringLiteral(
        "CASE WHEN o.output3>0 THEN ifnull(cstr(o.output1),'') || '%1' || "
        "ifnull(cstr(o.output2),'') || '%1' || cstr(o.output3) WHEN o.output2>0 THEN "
        "ifnull(cstr(o.output1),'') || '%1' || cstr(o.output2) WHEN o.output1>0 THEN %2 END");
    const QString sqlText =
        QStringLiteral(
            "SELECT o.id AS id, t.shname AS s, ifnull(%1, 0) AS output, tp.tname AS tname "
            "FROM ((output AS o LEFT JOIN type_eating AS t ON o.id_type_eating=t.id) "
            "LEFT JOIN card_recipes AS c ON o.id_card_recipe=c.id) "
            "LEFT JOIN type_menu AS tp ON tp.id=t.id_type_menu "
            "WHERE NOT t.status=0 AND c.id=? ORDER BY tp.tname, t.ename, %2")
            .arg(weights.arg(QStringLiteral("/"), QStringLiteral("cstr(o.output1)")),
                 weights.arg(QStringLiteral(" / "), QStringLiteral("o.output1")));
    FilledRows rows(static_cast<int>(detail.columns.size()));
    const int last = detail.last();
    QString heading;
    database.forEachRow(sqlText, {Id(dishId)}, [&](const db::Row& record) {
        const db::Value menuType = record.value(QStringLiteral("tname"));
        const QString name = CellText(menuType);
        if (!menuType.isNull() && name != heading) {
            const int row = rows.add();
            rows.cell(row, 1) = name;
            rows.setLook(row, 1, HeadingColour(), true);
            rows.setKind(row, OpenNothing);
            heading = name;
        }
        const int row = rows.add();
        for (int j = 1; j <= last; ++j) {
            const int at =
                record.columns().indexOf(detail.columns[static_cast<std::size_t>(j)].field);
            rows.cell(row, j) = at < 0 ? QStringLiteral(" ") : CellText(record.at(at));
        }
        rows.setKey(row, rows.cell(row, last));
    });
    return rows;
}

FilledRows VitaminContents(db::Database& database, const ListLayout& detail,
                           std::int64_t productId) {
    return FieldRows(
        database, detail,
        QStringLiteral("SELECT vq.*, p.pname AS pname, ifnull(v.vname,'') || ' (' || "
                       "ifnull(v.shname,'') || ')' AS vna, vq.id AS [vq.id] "
                       "FROM vitamin_quantity AS vq, products AS p, vitamin AS v "
                       "WHERE p.id=vq.id_product AND v.id=vq.id_vitamin AND vq.id_product=? "
                       "ORDER BY vna"),
        {Id(productId)});
}

FilledRows Replacements(db::Database& database, const ListLayout& detail, std::int64_t productId) {
    return FieldRows(database, detail,
                     QStringLiteral("SELECT r.*, p.pname AS pname, r.id AS [r.id] "
                                    "FROM replace AS r, products AS p "
                                    "WHERE p.id=r.id_product_replace AND r.id_product=? "
                                    "ORDER BY p.pname"),
                     {Id(productId)});
}

FilledRows StockBatches(db::Database& database, const ListLayout& detail, std::int64_t storageId,
                        const QDate& day, std::int64_t productId, std::int64_t unitId) {
    const stock::BatchRemaindersSql remainders =
        stock::BatchRemaindersCte(storageId, day, stock::BatchFilter::ofProduct(productId, unitId));
    const QString sqlText =
        QStringLiteral("WITH ") + remainders.cte +
        QStringLiteral(
            " SELECT p.pname AS pname, s.rddate AS rddate, e.ename AS ename, "
            "round(iif(o.ostatok<>0, o.ostatok, 0), 3) AS ost, s.quantity AS quantity, "
            "s.tempHr AS temphr, s.cost AS cost, "
            "format(s.date_realization,'dd.mm.yyyy') AS date_realization1, "
            "CASE WHEN s.status=0 THEN %1 WHEN s.rddate IS NOT NULL THEN %2 "
            "ELSE '1990-01-01' END AS rdate22, r.[№docum] AS [№docum], "
            "s.id_receipt AS id_receipt, s.id AS id, s.date_izg AS date_izg, s.izg AS izg, "
            "s.nom_sert AS nom_sert FROM batch_remainder AS o "
            "LEFT JOIN storage AS s ON o.id=s.id LEFT JOIN products AS p ON p.id=s.id_product "
            "LEFT JOIN ed_izmer AS e ON s.id_ed_izmer=e.id "
            "LEFT JOIN receipt AS r ON s.id_receipt=r.id")
            .arg(sql::DateAndTime(QStringLiteral("r.rdate"), QStringLiteral("r.rtime")),
                 sql::DateAndTime(QStringLiteral("s.rddate"), QStringLiteral("s.rdtime")));
    return FieldRows(database, detail, sqlText, remainders.params);
}

} // namespace refbooks
