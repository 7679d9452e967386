#include "namelinebreaks.h"

#include "dbhelpers.h"

namespace core {

void RemoveNameLineBreaks(db::Database& database) {
    const std::pair<const char*, const char*> names[] = {{"products", "pname"},
                                                         {"card_recipes", "cname"},
                                                         {"type_eating", "ename"},
                                                         {"type_eating", "shname"}};
    const db::Value lineBreak(QStringLiteral("\r\n"));
    for (const auto& [table, column] : names) {
        try {
            database.execute(QStringLiteral("UPDATE %1 SET %2=replace(%2, ?, ' ') "
                                            "WHERE instr(%2, ?)>0")
                                 .arg(QLatin1String(table), QLatin1String(column)),
                             {lineBreak, lineBreak});
        } catch (const std::exception& e) {
            LogSwallowedError(QStringLiteral("RemoveNameLineBreaks"), e);
        }
    }
}

} // namespace core
