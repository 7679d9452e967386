#include "printregistry.h"

#include <QHash>

namespace core {

namespace {

QHash<QString, PrintCommand>& registry() {
    static QHash<QString, PrintCommand> map;
    return map;
}

} // namespace

void RegisterPrint(const QString& name, PrintCommand command) {
    registry().insert(name, std::move(command));
}

bool RunPrint(const QString& name, const PrintArgs& args) {
    const auto it = registry().constFind(name);
    if (it == registry().constEnd() || !*it)
        return false;
    (*it)(args);
    return true;
}

bool HasPrint(const QString& name) {
    const auto it = registry().constFind(name);
    return it != registry().constEnd() && *it;
}

QStringList RegisteredPrints() {
    QStringList names = registry().keys();
    names.sort();
    return names;
}

} // namespace core
