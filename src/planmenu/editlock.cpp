#include "planmenu/editlock.h"

#include "prompt/prompt.h"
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

bool PlanMenuLockSettingNotZero() {
    return vb::Val(settings::GetSetting(settings::SectionUser, Key, QStringLiteral("0"))) != 0;
}

void SetPlanMenuEditLock(bool locked) {
    settings::SaveSetting(settings::SectionUser, Key,
                          locked ? QStringLiteral("1") : QStringLiteral("0"));
}

void ShowEditForbidden() {
    prompt::information(QStringLiteral(
        "Извините, но план-меню запрещено редактировать. Для того чтобы разрешить "
        "редактирование план-меню, выполните команду \"Сервис - Параметры\" и снимите "
        "галочку \"Запретить изменения в план-меню\"."));
}

} // namespace planmenu
