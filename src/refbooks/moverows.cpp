#include "moverows.h"

#include "db/transaction.h"

namespace refbooks {

namespace {

// Exchanges the named fields of two rows of a table.
void SwapFields(db::Database& database, const QString& table, const QStringList& fields,
                std::int64_t first, std::int64_t second) {
    const auto a = database.queryFirst(
        QStringLiteral("SELECT %1 FROM %2 WHERE id=?").arg(fields.join(QLatin1Char(',')), table),
        {db::Value(first)});
    const auto b = database.queryFirst(
        QStringLiteral("SELECT %1 FROM %2 WHERE id=?").arg(fields.join(QLatin1Char(',')), table),
        {db::Value(second)});
    if (!a || !b)
        return;
    db::Fields toFirst, toSecond;
    for (int i = 0; i < fields.size(); ++i) {
        toFirst.emplace_back(fields.at(i), b->at(i));
        toSecond.emplace_back(fields.at(i), a->at(i));
    }
    database.update(table, QStringLiteral("id"), db::Value(first), toFirst);
    database.update(table, QStringLiteral("id"), db::Value(second), toSecond);
}

} // namespace

void SwapMeals(db::Database& database, std::int64_t first, std::int64_t second) {
    db::Transaction transaction(database);
    SwapFields(database, QStringLiteral("eating"),
               {QStringLiteral("ename"), QStringLiteral("time")}, first, second);
    for (const char* table : {"plan_menu", "menutr_point", "menutr_point1", "day_menu_point"})
        database.execute(QStringLiteral("UPDATE %1 SET id_eating=iif(id_eating=?1,?2,?1) "
                                        "WHERE id_eating IN (?1,?2)")
                             .arg(QLatin1String(table)),
                         {db::Value(first), db::Value(second)});
    transaction.commit();
}

void SwapPlanDayNames(db::Database& database, std::int64_t first, std::int64_t second) {
    db::Transaction transaction(database);
    SwapFields(database, QStringLiteral("days"), {QStringLiteral("dname")}, first, second);
    transaction.commit();
}

} // namespace refbooks
