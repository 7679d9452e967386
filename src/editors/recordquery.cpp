/*
 * Builds the parameterized SELECT that the record editor uses to load the row for a window mode.
 * Most modes map to a table index in WindowModeTables and read by key. The settings modes read a
 * fixed row. The menu-requirement modes build their WHERE clause from the line's identifiers, with
 * condition order and parameter order kept in step.
 */
#include "recordquery.h"

#include "db/jettypes.h"

namespace editors {

namespace {

// The row of the table and key of a mode.
RecordQuery keyedRow(const core::WindowModeTables& modes, int tableMode, std::int64_t recordId,
                     const QString& key = QString()) {
    // The mode indexes TableNames and KeyFields through at(), so a mode outside those lists throws
    // std::out_of_range.
    const auto at = static_cast<std::size_t>(tableMode);
    const QString table = db::quoteIdentifier(modes.TableNames.at(at));
    const QString keyField = db::quoteIdentifier(key.isEmpty() ? modes.KeyFields.at(at) : key);
    return {QStringLiteral("SELECT * FROM %1 WHERE %1.%2=?").arg(table, keyField),
            {db::Value(recordId)}};
}

// The working-copy rows of a menu-requirement line; the meal counts only for a menu type
// grouped by meal, the eater type only when the line has one.
RecordQuery requirementRows(const RecordQueryInputs& in, const QString& select, bool withProduct) {
    RecordQuery q;
    q.sql = select + QStringLiteral(" FROM menutr_point1 WHERE ");
    QStringList conditions;
    // The eater-type condition is dropped only for mode 46 with eater type 0, so that mode reads
    // (and sums) the rows of every type. Mode 45 always filters by eater type.
    if (!(in.mode == 46 && in.RequirementEaterTypeId == 0)) {
        conditions << QStringLiteral("id_type_eating=?");
        q.params.push_back(db::Value(in.RequirementEaterTypeId));
    }
    conditions << QStringLiteral("id_card=?");
    q.params.push_back(db::Value(in.RequirementCardId));
    // A menu type grouped by dish category (status 1) has no meal in its lines, so no meal
    // condition is added.
    if (in.MenuTypeStatus != 1) {
        conditions << QStringLiteral("id_eating=?");
        q.params.push_back(db::Value(in.RequirementMealId));
    }
    if (withProduct) {
        conditions << QStringLiteral("id_product=?");
        q.params.push_back(db::Value(in.RequirementProductId));
    }
    conditions << QStringLiteral("idm1=?");
    q.params.push_back(db::Value(in.WorkingRequirementId));
    // For example, mode 46 with eater type 0 and status 1 yields "id_card=? AND id_product=? AND
    // idm1=?", bound to card, product and working copy in that order.
    q.sql += conditions.join(QStringLiteral(" AND "));
    return q;
}

} // namespace

RecordQuery BuildRecordQuery(const RecordQueryInputs& in, const core::WindowModeTables& modes) {
    switch (in.mode) {
    case 24:
        // Line modes read the table of another mode: 24 reads mode 19's table, 25 reads 21's, 28
        // reads 20's, and 11 reads 17's.
        return keyedRow(modes, 19, in.RecordId);
    case 25:
        return keyedRow(modes, 21, in.RecordId);
    case 28:
        return keyedRow(modes, 20, in.RecordId);
    case 11:
        return keyedRow(modes, 17, in.RecordId);
    case 39:
    case 58:
        return {QStringLiteral("SELECT * FROM INF WHERE idlu=1"), {}};
    case 45:
        return requirementRows(in, QStringLiteral("SELECT *"), false);
    case 46:
        return requirementRows(
            in,
            in.RequirementEaterTypeId != 0
                ? QStringLiteral("SELECT kol AS k,kolv AS kv,kolN AS n,kolNv AS nv")
                : QStringLiteral("SELECT sum(kol) AS k,sum(kolv) AS kv,"
                                 "sum(kolN) AS n,sum(kolNv) AS nv"),
            true);
    case 8:
        // Mode 8 reads by the column "id" instead of its KeyFields entry.
        return keyedRow(modes, 8, in.RecordId, QStringLiteral("id"));
    default:
        // Any other mode is itself the index into the table and key lists.
        return keyedRow(modes, in.mode, in.RecordId);
    }
}

} // namespace editors
