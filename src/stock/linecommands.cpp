#include "linecommands.h"

#include "documentkinds.h"

#include "calc/documentsum.h"
#include "db/transaction.h"

namespace stock {

namespace {

const QString DrawnBatches = QStringLiteral(
    "SELECT p.pname AS pname FROM storage AS s LEFT JOIN products AS p ON p.id=s.id_product "
    "WHERE s.id IN (%1) AND (EXISTS (SELECT 1 FROM expense AS e WHERE e.id_storage=s.id) OR "
    "EXISTS (SELECT 1 FROM spisanie_point AS w WHERE w.id_storage=s.id)) ORDER BY s.id LIMIT 1");

std::optional<QString> Drawn(const std::optional<db::Row>& row) {
    if (!row)
        return std::nullopt;
    return QStringLiteral("Невозможно удалить партию продукта ") + row->at(0).toString() +
           QStringLiteral(", так как продукты этой партии уже есть в документах расхода или "
                          "списания. Сначала удалите эти строки из документов расхода и "
                          "списания.");
}

void RecomputeSum(int documentKind, std::int64_t documentId) {
    if (IsStockDocumentKind(documentKind))
        calc::UpdateDocumentSum(documentKind, documentId);
}

} // namespace

std::optional<QString> DeleteDocumentLines(db::Database& database, int documentKind,
                                           std::int64_t documentId,
                                           const std::vector<LineRef>& lines) {
    if (documentKind == kind::Receipt)
        for (const LineRef& line : lines)
            if (auto refusal = Drawn(database.queryFirst(DrawnBatches.arg(QStringLiteral("?")),
                                                         {db::Value(line.id)})))
                return refusal;
    db::Transaction transaction(database);
    const KindTables t = TablesOf(documentKind);
    for (const LineRef& line : lines) {
        if (documentKind == kind::DayMenu) {
            database.execute(QStringLiteral("DELETE FROM quantity_eating WHERE "
                                            "id_day_menu_point=? AND id_type_eating=?"),
                             {db::Value(line.id), db::Value(line.eaterType)});
            database.execute(QStringLiteral("DELETE FROM day_menu_point WHERE id=? AND NOT EXISTS "
                                            "(SELECT 1 FROM quantity_eating WHERE "
                                            "id_day_menu_point=?)"),
                             {db::Value(line.id), db::Value(line.id)});
        } else {
            database.execute(QStringLiteral("DELETE FROM %1 WHERE %2=?")
                                 .arg(t.lines, documentKind == kind::FoodNorm
                                                   ? QStringLiteral("IDNP")
                                                   : QStringLiteral("id")),
                             {db::Value(line.id)});
        }
    }
    transaction.commit();
    RecomputeSum(documentKind, documentId);
    return std::nullopt;
}

std::optional<QString> DeleteAllDocumentLines(db::Database& database, int documentKind,
                                              std::int64_t documentId) {
    if (documentKind == kind::Receipt)
        if (auto refusal = Drawn(database.queryFirst(
                DrawnBatches.arg(QStringLiteral("SELECT id FROM storage WHERE id_receipt=?")),
                {db::Value(documentId)})))
            return refusal;
    const KindTables t = TablesOf(documentKind);
    db::Transaction transaction(database);
    if (documentKind == kind::DayMenu)
        database.execute(QStringLiteral("DELETE FROM quantity_eating WHERE id_day_menu_point IN "
                                        "(SELECT id FROM day_menu_point WHERE id_day_menu=?)"),
                         {db::Value(documentId)});
    database.execute(QStringLiteral("DELETE FROM %1 WHERE %2=?").arg(t.lines, t.link),
                     {db::Value(documentId)});
    transaction.commit();
    RecomputeSum(documentKind, documentId);
    return std::nullopt;
}

void SwapDayMenuDishes(db::Database& database, std::int64_t first, std::int64_t second) {
    db::Transaction transaction(database);
    const auto a = database.queryFirst(
        QStringLiteral("SELECT id_eating, id_card_recipe, id_day_menu FROM day_menu_point WHERE "
                       "id=?"),
        {db::Value(first)});
    const auto b = database.queryFirst(
        QStringLiteral("SELECT id_eating, id_card_recipe, id_day_menu FROM day_menu_point WHERE "
                       "id=?"),
        {db::Value(second)});
    if (!a || !b)
        return;
    const auto write = [&](std::int64_t id, const db::Row& from) {
        database.update(QStringLiteral("day_menu_point"), QStringLiteral("id"), db::Value(id),
                        {{QStringLiteral("id_eating"), from.at(0)},
                         {QStringLiteral("id_card_recipe"), from.at(1)},
                         {QStringLiteral("id_day_menu"), from.at(2)}});
    };
    write(first, *b);
    write(second, *a);
    // The counts of eaters belong to the dish, not to the place in the list.
    database.execute(QStringLiteral("UPDATE quantity_eating SET id_day_menu_point=CASE "
                                    "id_day_menu_point WHEN ?1 THEN ?2 ELSE ?1 END WHERE "
                                    "id_day_menu_point IN (?1, ?2)"),
                     {db::Value(first), db::Value(second)});
    transaction.commit();
}

int DayMenuRowsPerDish(db::Database& database, std::int64_t dayMenuId) {
    return static_cast<int>(
        database
            .scalar(QStringLiteral("SELECT count(DISTINCT t.id) FROM type_eating AS t, day_menu AS "
                                   "d WHERE t.status=-1 AND d.id_type_menu=t.id_type_menu AND "
                                   "d.id=?"),
                    {db::Value(dayMenuId)})
            .toInt64());
}

} // namespace stock
