#include "autoordersetup.h"

#include "db/transaction.h"
#include "vb/vb.h"

namespace stock {

std::vector<AutoOrderMenuType> AutoOrderMenuTypes(db::Database& database) {
    std::vector<AutoOrderMenuType> types;
    for (const db::Row& row :
         database.query(QStringLiteral("SELECT m.id AS id, m.tname AS tname FROM type_menu AS m "
                                       "WHERE EXISTS (SELECT 1 FROM type_eating AS t "
                                       "WHERE t.id_type_menu=m.id AND t.status=-1) ORDER BY m.id")))
        types.push_back({row.at(0).toInt64(), row.at(1).toString()});
    return types;
}

void RepairAutoOrderSetups(db::Database& database) {
    db::Transaction transaction(database);
    const QString orphan = QStringLiteral(
        "NOT EXISTS (SELECT 1 FROM type_eating AS t WHERE t.id_type_menu=a.id_type_menu)");
    database.execute(QStringLiteral("DELETE FROM AvtZak_Point WHERE IDAvt IN "
                                    "(SELECT a.IDAvt FROM AvtZak AS a WHERE ") +
                     orphan + QStringLiteral(")"));
    database.execute(QStringLiteral("DELETE FROM AvtZak WHERE IDAvt IN "
                                    "(SELECT a.IDAvt FROM AvtZak AS a WHERE ") +
                     orphan + QStringLiteral(")"));
    // A type of eaters that no line names at all gets one in every set-up of its menu.
    database.execute(QStringLiteral(
        "INSERT INTO AvtZak_Point (IDAvt, id_type_eating, kol) "
        "SELECT a.IDAvt, t.id, 0 FROM AvtZak AS a JOIN type_eating AS t "
        "ON t.id_type_menu=a.id_type_menu WHERE NOT EXISTS (SELECT 1 FROM AvtZak_Point AS p "
        "WHERE p.id_type_eating=t.id) ORDER BY a.IDAvt, t.id"));
    transaction.commit();
}

std::optional<std::int64_t> LoadWorkingRows(db::Database& database) {
    db::Transaction transaction(database);
    database.execute(QStringLiteral("DELETE FROM AvtZak1"));
    database.execute(QStringLiteral(
        "INSERT INTO AvtZak1 (id_storge, id_type_menu, day, id_type_eating, kol, status) "
        "SELECT a.id_storge, a.id_type_menu, a.day, p.id_type_eating, p.kol, -1 "
        "FROM AvtZak AS a JOIN AvtZak_Point AS p ON p.IDAvt=a.IDAvt ORDER BY a.IDAvt, p.IDAP"));
    transaction.commit();
    const auto first =
        database.queryFirst(QStringLiteral("SELECT day AS day FROM AvtZak1 ORDER BY IDAv LIMIT 1"));
    if (!first)
        return std::nullopt;
    return first->at(0).toInt64();
}

void ClearWorkingRows(db::Database& database) {
    database.execute(QStringLiteral("DELETE FROM AvtZak1"));
}

std::vector<WorkingRow> WorkingRowsOf(db::Database& database, std::int64_t menuTypeId) {
    std::vector<WorkingRow> rows;
    for (const db::Row& row : database.query(
             QStringLiteral("SELECT w.IDAv AS id, w.id_type_eating AS tid, t.shname AS shname, "
                            "w.kol AS kol, w.status AS status, w.id_storge AS storage "
                            "FROM AvtZak1 AS w JOIN type_eating AS t ON t.id=w.id_type_eating "
                            "WHERE w.id_type_menu=? AND t.status=-1 ORDER BY w.IDAv"),
             {db::Value(menuTypeId)}))
        rows.push_back({row.at(0).toInt64(), row.at(1).toInt64(), row.at(2).toString(),
                        row.at(3).toInt64(), row.at(4).toBool(), row.at(5).toInt64()});
    return rows;
}

std::vector<WorkingRow> AddWorkingRows(db::Database& database, std::int64_t menuTypeId,
                                       std::int64_t storageId, std::int64_t days, bool inUse) {
    std::vector<WorkingRow> rows;
    db::Transaction transaction(database);
    for (const db::Row& type :
         database.query(QStringLiteral("SELECT id AS id, shname AS shname FROM type_eating "
                                       "WHERE id_type_menu=? AND status=-1 ORDER BY id"),
                        {db::Value(menuTypeId)})) {
        database.insert(QStringLiteral("AvtZak1"),
                        {{QStringLiteral("id_storge"), db::Value(storageId)},
                         {QStringLiteral("id_type_menu"), db::Value(menuTypeId)},
                         {QStringLiteral("day"), db::Value(days)},
                         {QStringLiteral("id_type_eating"), type.at(0)},
                         {QStringLiteral("kol"), 0},
                         {QStringLiteral("status"), db::Value::fromBool(inUse)}});
        // The list shows no IDAv for these rows until a count is entered.
        rows.push_back({0, type.at(0).toInt64(), type.at(1).toString(), 0, inUse, storageId});
    }
    transaction.commit();
    return rows;
}

void SetWorkingUse(db::Database& database, std::int64_t menuTypeId, bool inUse) {
    database.execute(QStringLiteral("UPDATE AvtZak1 SET status=? WHERE id_type_menu=?"),
                     {db::Value::fromBool(inUse), db::Value(menuTypeId)});
}

void SetWorkingStorage(db::Database& database, std::int64_t menuTypeId, std::int64_t storageId) {
    database.execute(QStringLiteral("UPDATE AvtZak1 SET id_storge=? WHERE id_type_menu=?"),
                     {db::Value(storageId), db::Value(menuTypeId)});
}

std::int64_t SetWorkingCount(db::Database& database, std::int64_t menuTypeId,
                             std::int64_t eaterTypeId, std::int64_t count) {
    const db::Value key =
        database.scalar(QStringLiteral("SELECT min(IDAv) AS id FROM AvtZak1 WHERE id_type_menu=? "
                                       "AND id_type_eating=?"),
                        {db::Value(menuTypeId), db::Value(eaterTypeId)});
    if (key.isNull())
        return 0;
    database.execute(QStringLiteral("UPDATE AvtZak1 SET kol=? WHERE IDAv=?"),
                     {db::Value(count), key});
    return key.toInt64();
}

void SaveAutoOrderSetups(db::Database& database, bool used, std::int64_t days) {
    db::Transaction transaction(database);
    database.execute(QStringLiteral("DELETE FROM AvtZak_Point"));
    database.execute(QStringLiteral("DELETE FROM AvtZak"));
    if (used) {
        std::int64_t previousType = 0, setUp = 0;
        for (const db::Row& row : database.query(QStringLiteral(
                 "SELECT id_storge AS s, id_type_menu AS m, id_type_eating AS t, kol AS kol "
                 "FROM AvtZak1 WHERE status=-1 ORDER BY IDAv"))) {
            if (row.at(1).toInt64() != previousType) {
                setUp = database.insert(QStringLiteral("AvtZak"),
                                        {{QStringLiteral("id_storge"), row.at(0)},
                                         {QStringLiteral("id_type_menu"), row.at(1)},
                                         {QStringLiteral("day"), db::Value(days)}});
                previousType = row.at(1).toInt64();
            }
            database.insert(QStringLiteral("AvtZak_Point"),
                            {{QStringLiteral("IDAvt"), db::Value(setUp)},
                             {QStringLiteral("id_type_eating"), row.at(2)},
                             {QStringLiteral("kol"), row.at(3)}});
        }
    }
    transaction.commit();
}

std::int64_t DaysFromText(const QString& text) {
    return static_cast<std::int64_t>(vb::Round(vb::Val(text), 0));
}

std::optional<int> EaterCountFromText(const QString& text) {
    QString whole = QStringLiteral("0") + QString(text).replace(QLatin1Char('.'), QLatin1Char(','));
    whole = whole.left(whole.indexOf(QLatin1Char(',')) < 0 ? whole.size()
                                                           : whole.indexOf(QLatin1Char(',')));
    for (const QChar c : whole)
        if (!c.isDigit() || c.unicode() > 127)
            return std::nullopt;
    bool ok = false;
    const long long value = whole.toLongLong(&ok);
    if (!ok || value < 1 || value > 32767)
        return std::nullopt;
    return static_cast<int>(value);
}

} // namespace stock
