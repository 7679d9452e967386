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
        {QStringLiteral("keyCopy1"), QStringLiteral("edit-copy")},
        {QStringLiteral("keyDelAll"), QStringLiteral("edit-clear-all")},
        {QStringLiteral("keyImp"), QStringLiteral("document-import")},
        {QStringLiteral("keyExp"), QStringLiteral("document-export")},
        {QStringLiteral("PrintV"), QStringLiteral("document-print")},
        {QStringLiteral("PrintV1"), QStringLiteral("document-print")},
        {QStringLiteral("keyAn"), QStringLiteral("office-chart-bar")},
        {QStringLiteral("keyUp"), QStringLiteral("go-up")},
        {QStringLiteral("keyDown"), QStringLiteral("go-down")},
        {QStringLiteral("keyVich"), QStringLiteral("view-list-details")},
        {QStringLiteral("keyAvtoJ1"), QStringLiteral("tools-wizard")},
        {QStringLiteral("keyStoimBl"), QStringLiteral("accessories-calculator")},
        {QStringLiteral("keyper"), QStringLiteral("view-refresh")},
        {QStringLiteral("keyVvesti"), QStringLiteral("document-new")},
    };
    const auto it = names.constFind(key);
    return it == names.constEnd() ? QIcon() : QIcon::fromTheme(*it);
}

} // namespace core
