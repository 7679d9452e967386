#include "editorlists.h"

#include "core/filllist.h"
#include "core/reflistqueries.h"

#include <QStringList>

namespace editors {

namespace {
constexpr int EaterTypesOnAllowanceList = 60;
}

BoundCondition DayMenuTypesCondition(const QString& dayMenuTypeKeys) {
    QStringList alternatives;
    BoundCondition c;
    for (const QString& part : dayMenuTypeKeys.split(QLatin1Char('/'))) {
        const qsizetype star = part.indexOf(QLatin1Char('*'));
        if (star < 0)
            continue;
        bool whole = false;
        const qlonglong menuType = part.left(star).trimmed().toLongLong(&whole);
        if (!whole)
            continue;
        alternatives << QStringLiteral(" id_type_menu=?");
        c.params.emplace_back(menuType);
    }
    if (!alternatives.isEmpty())
        c.sql = QStringLiteral(" and (") + alternatives.join(QStringLiteral(" or ")) +
                QStringLiteral(")");
    return c;
}

void FillEaterTypes(QComboBox* box, const BoundCondition& condition) {
    auto query = core::ReferenceListSql(EaterTypesOnAllowanceList, 0, 0, condition.sql);
    if (!query)
        return;
    query->params.insert(query->params.end(), condition.params.begin(), condition.params.end());
    core::FillListFromQuery(box, *query);
}

} // namespace editors
