#include "createorupgrade.h"

#include "core/globals.h"
#include "db/database.h"
#include "prompt/prompt.h"

#include <memory>

namespace database {

QString ExclusiveAccessMessage(const QString& path) {
    return QStringLiteral("Для открытия базы данных: ") + path +
           QStringLiteral(" требуется монопольный доступ. Закройте все программы, использующие "
                          "эту базу данных, после чего запустите программу ") +
           QLatin1Char('"') + core::ApplicationTitle() + QLatin1Char('"') +
           QStringLiteral(" заново.");
}

bool CreateOrUpgradeDatabase(const QString& path, bool create) {
    if (create) {
        try {
            auto file = db::Database::open(path, db::OpenMode::CreateNew);
            return true;
        } catch (const db::Error& e) {
            prompt::critical(
                QStringLiteral("Произошла непредвиденная ошибка при создании файла базы данных: ") +
                QString::number(e.number()) + QLatin1Char(' ') + e.description());
            return false;
        }
    }
    std::unique_ptr<db::Database> file;
    try {
        file = db::Database::open(path, db::OpenMode::OpenExisting);
    } catch (const db::Error&) {
        prompt::warning(ExclusiveAccessMessage(path));
        return false;
    }
    return true;
}

} // namespace database
