#include "planmenu/editlock.h"

#include "settings/appsettings.h"
#include "vb/vb.h"

namespace planmenu {

namespace {

const QString Key = QStringLiteral("zapretPlM");

} // namespace

bool PlanMenuEditLocked() {
    const auto number =
        vb::CDbl(settings::GetSetting(settings::SectionUser, Key, QStringLiteral("0")));
    return !number || *number == 1;
}

void SetPlanMenuEditLock(bool locked) {
    settings::SaveSetting(settings::SectionUser, Key,
                          locked ? QStringLiteral("1") : QStringLiteral("0"));
}

} // namespace planmenu
