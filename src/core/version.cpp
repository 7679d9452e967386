#include "version.h"

namespace core {

QString VersionText() {
    return QStringLiteral("Версия %1.%2.%3")
        .arg(VersionMajor)
        .arg(VersionMinor)
        .arg(VersionRevision);
}

QString ProgramDescription() {
    return QStringLiteral("Программа для организации питания и учета продуктов в организациях "
                          "начального и среднего профессионального образования");
}

} // namespace core
