#include "expectedrows.h"

#include <map>

namespace benchwindows {

namespace {

// The first entries of the filters the windows open on.
const char* const FirstCategory = "(SELECT id FROM type_meal ORDER BY tname LIMIT 1)";
const char* const FirstProductGroup = "(SELECT id FROM product_group ORDER BY pname LIMIT 1)";
const char* const FirstEaterType =
    "(SELECT id FROM type_eating WHERE NOT status=0 ORDER BY shname LIMIT 1)";
// The product the seasonal-losses window is left on.
const char* const SeasonalProduct =
    "(SELECT p.id FROM products AS p WHERE EXISTS (SELECT 1 FROM sezon AS s WHERE "
    "s.id_product=p.id) ORDER BY p.pname LIMIT 1)";

// Counts per mode. A journal's week runs from w.first (a week before today) to w.last (the
// day after today); ?1 is today.
const std::map<int, QString>& Counts() {
    static const std::map<int, QString> counts = [] {
        const QString cards = QStringLiteral("SELECT count(*) FROM card_recipes WHERE "
                                             "id_type_meal=") +
                              QLatin1String(FirstCategory);
        const QString products = QStringLiteral("SELECT count(*) FROM products WHERE "
                                                "id_product_group=") +
                                 QLatin1String(FirstProductGroup);
        const QString mealShares = QStringLiteral(
            "SELECT count(*) FROM rasps_call AS r JOIN eating AS e ON e.id=r.id_eating");
        const auto week = [](const char* table, const char* date) {
            return QStringLiteral("SELECT count(*) FROM %1, w WHERE %2>=w.first AND %2<w.last")
                .arg(QLatin1String(table), QLatin1String(date));
        };
        return std::map<int, QString>{
            {0, QStringLiteral("SELECT count(*) FROM type_meal")},
            {1, QStringLiteral("SELECT count(*) FROM type_culinary")},
            {2, cards},
            {3, QStringLiteral("SELECT count(*) FROM type_eating AS t JOIN type_menu AS m ON "
                               "m.id=t.id_type_menu")},
            {4, cards},
            {5, cards},
            // The days of the plan-menu it opens on, whichever that is.
            {6, QStringLiteral("SELECT min(n) FROM (SELECT count(d.id) AS n FROM type_menu AS "
                               "t LEFT JOIN days AS d ON d.id_type_menu=t.id GROUP BY t.id)")},
            {7, QStringLiteral("SELECT count(*) FROM eating")},
            // Each norm, and a total under each group of norms: at least one per group and norm.
            {8, QStringLiteral("SELECT count(*)+(SELECT count(*) FROM (SELECT DISTINCT gname, "
                               "norm FROM norms WHERE id_type_eating=%1)) FROM norms WHERE "
                               "id_type_eating=%1")
                    .arg(QLatin1String(FirstEaterType))},
            {10, QStringLiteral("SELECT count(*) FROM product_group")},
            {11, week("day_menu", "ddate")},
            {12, products},
            {13, QStringLiteral("SELECT count(*) FROM vitamin")},
            {14, products},
            {15, products},
            {16, week("vitamin_report", "vdate")},
            // A row per product and unit of the first storage with a batch that counts today.
            {19,
             QStringLiteral("SELECT count(*) FROM (SELECT DISTINCT s.id_product, "
                            "s.id_ed_izmer FROM storage AS s LEFT JOIN receipt AS r ON "
                            "r.id=s.id_receipt, w WHERE s.IDSS=(SELECT min(IDSS) FROM "
                            "storages) AND (s.status=-1 OR (r.status=-1 AND r.rdate<w.last)))")},
            {22, week("expence_docum", "ddate")},
            {24, week("receipt", "rdate")},
            {25, week("spisanie", "wdate")},
            {28, week("orders", "odate")},
            {29, QStringLiteral("SELECT count(*) FROM supplier")},
            {30, QStringLiteral("SELECT count(*) FROM ed_izmer")},
            {31, QStringLiteral("SELECT count(*) FROM days WHERE id_type_menu=(SELECT id FROM "
                                "type_menu ORDER BY tname LIMIT 1)")},
            {32, cards},
            {35, QStringLiteral("SELECT count(*) FROM type_menu")},
            {36, QStringLiteral("SELECT count(*) FROM USERS")},
            {37, QStringLiteral("SELECT count(*) FROM storages")},
            {38, QStringLiteral("SELECT count(*) FROM fnorms AS f JOIN type_eating AS t ON "
                                "t.id=f.id_type_eating WHERE NOT t.status=0")},
            {42, QStringLiteral("SELECT count(*) FROM valuta")},
            {43, QStringLiteral("SELECT count(*) FROM receptur")},
            {44, week("MENUTR", "date")},
            {52, QStringLiteral("SELECT count(*) FROM PLSTOIM WHERE id_type_eating=") +
                     QLatin1String(FirstEaterType)},
            {55, QStringLiteral("SELECT count(*) FROM sobblud AS s JOIN eating AS e ON "
                                "e.id=s.id_eating WHERE s.id_type_eating=") +
                     QLatin1String(FirstEaterType)},
            {57, QStringLiteral("SELECT count(*) FROM sezon WHERE id_product=") +
                     QLatin1String(SeasonalProduct)},
            {59, mealShares},
            // The analysis of the meals' shares lists them over its period.
            {60, mealShares},
            {64, QStringLiteral("SELECT count(*) FROM ROOM")},
            {65, QStringLiteral("SELECT count(*) FROM ROOM_JUR AS j JOIN OBORUDOV AS o ON "
                                "o.idObor=j.idObor JOIN ROOM AS r ON r.idRoom=j.idRoom")},
            {66, QStringLiteral("SELECT count(*) FROM OBORUDOV")},
        };
    }();
    return counts;
}

} // namespace

int ExpectedListRows(db::Database& database, int mode, const QDate& today) {
    const auto count = Counts().find(mode);
    if (count == Counts().end())
        return 0;
    return static_cast<int>(
        database
            .scalar(QStringLiteral("WITH w(first, last) AS (SELECT date(?1,'-7 days'), "
                                   "date(?1,'+1 day')) ") +
                        count->second,
                    {db::Value::fromDate(today)})
            .toInt64());
}

std::int64_t ProductWithSeasonalLosses(db::Database& database) {
    return database.scalar(QStringLiteral("SELECT ") + QLatin1String(SeasonalProduct)).toInt64();
}

} // namespace benchwindows
