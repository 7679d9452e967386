#pragma once

#include "database/createorupgrade.h"
#include "prompt/scriptedprompt.h"

#include <QDir>
#include <QString>
#include <QTemporaryDir>

// A new database made once per test program, for each test to copy; "" when it could not be
// made.
inline QString TemplateDatabase() {
    static QTemporaryDir folder;
    static const QString path = [] {
        const QString file = QDir(folder.path()).filePath(QStringLiteral("template.mdb"));
        prompt::ScopedScriptedPrompt quiet;
        const bool made = database::CreateOrUpgradeDatabase(file, true) &&
                          database::CreateOrUpgradeDatabase(file, false);
        return made ? file : QString();
    }();
    return path;
}
