#include "commandregistry.h"

#include <QHash>

namespace core {

namespace {

QHash<QString, std::function<void()>>& commands() {
    static QHash<QString, std::function<void()>> map;
    return map;
}

} // namespace

void RegisterCommand(const QString& name, std::function<void()> command) {
    commands().insert(name, std::move(command));
}

bool RunCommand(const QString& name) {
    const auto it = commands().constFind(name);
    if (it == commands().constEnd() || !*it)
        return false;
    (*it)();
    return true;
}

} // namespace core
