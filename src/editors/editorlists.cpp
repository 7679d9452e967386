/*
 * Builds the menu-type condition for eater-type lists from a day menu's plan keys, and fills
 * eater-type boxes through the shared list fill with a fixed list number.
 */
#include "editorlists.h"

#include "core/filllist.h"
#include "core/reflistqueries.h"


namespace editors {

namespace {
constexpr int EaterTypesOnAllowanceList = 60;
}

core::ListCondition DayMenuTypesCondition(const QString& dayMenuTypeKeys) {
    std::vector<db::Value> menuTypes;
    for (const QString& part : dayMenuTypeKeys.split(QLatin1Char('/'))) {
        // Example: "12*3/x/ 7 *1" yields ids 12 and 7; "x" has no "*", and the text before "*" is
        // trimmed.
        const qsizetype star = part.indexOf(QLatin1Char('*'));
        if (star < 0)
            continue;
        bool whole = false;
        const qlonglong menuType = part.left(star).trimmed().toLongLong(&whole);
        if (whole)
            menuTypes.emplace_back(menuType);
    }
    return core::ListCondition::anyOf(QStringLiteral("id_type_menu"), menuTypes);
}

void FillEaterTypes(QComboBox* box, const core::ListCondition& condition) {
    core::FillList(box, EaterTypesOnAllowanceList, false, 0, true, 0, condition);
}

} // namespace editors
