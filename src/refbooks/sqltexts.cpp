#include "sqltexts.h"

#include "core/dbhelpers.h"

namespace refbooks::sql {

QString MenuTypeName(const QString& alias) {
    const QString p = alias.isEmpty() ? QString() : alias + QLatin1Char('.');
    return QStringLiteral(
               "(ifnull(%1tname,'') || CASE WHEN %1sezon IS NULL OR %1sezon=0 THEN '' "
               "WHEN %1sezon=1 THEN ' (осенне-зимний)' WHEN %1sezon=2 THEN ' (весенне-летний)' "
               "WHEN %1sezon=3 THEN ' (весенний)' WHEN %1sezon=4 THEN ' (летний)' "
               "WHEN %1sezon=5 THEN ' (зимний)' WHEN %1sezon=6 THEN ' (осенний)' "
               "WHEN %1sezon=7 THEN ' (зимне-весенний)' ELSE ' (летне-осенний)' END)")
        .arg(p);
}

QString ShortTime(const QString& expression) {
    return QStringLiteral("ifnull(CAST(strftime('%H',%1) AS INTEGER) || ':' || "
                          "strftime('%M',%1),'')")
        .arg(expression);
}

QString DateAndTime(const QString& dateExpression, const QString& timeExpression) {
    return QStringLiteral("ifnull(format(%1,'dd.mm.yyyy'),'') || ' ' || "
                          "ifnull(CAST(strftime('%H',%2) AS INTEGER) || strftime(':%M:%S',%2),'')")
        .arg(dateExpression, timeExpression);
}

db::Value QuietValue(const QString& sqlText, const db::Params& params) {
    db::Database* database = core::CurrentDatabase();
    if (!database)
        return {};
    try {
        return database->scalar(sqlText, params);
    } catch (const std::exception&) {
        return {};
    }
}

} // namespace refbooks::sql
