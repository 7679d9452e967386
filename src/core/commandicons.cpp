#include "commandicons.h"

#include <QHash>

namespace core {

QIcon ToolbarKeyIcon(const QString& key) {
    static const QHash<QString, QString> names = {
        {QStringLiteral("keyFind"), QStringLiteral("document-open")},
        {QStringLiteral("keyAdd"), QStringLiteral("list-add")},
        {QStringLiteral("keyEdit"), QStringLiteral("document-edit")},
        {QStringLiteral("keyCopy"), QStringLiteral("edit-copy")},
        {QStringLiteral("keyDel"), QStringLiteral("edit-delete")},
        {QStringLiteral("keyCut"), QStringLiteral("edit-cut")},
        {QStringLiteral("keyPaste"), QStringLiteral("edit-paste")},
    };
    const auto it = names.constFind(key);
    return it == names.constEnd() ? QIcon() : QIcon::fromTheme(*it);
}

} // namespace core
