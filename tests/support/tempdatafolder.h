#pragma once

#include <QString>
#include <QTemporaryDir>

// A fresh data folder and settings file for one test, with a fixed "today"; everything
// is put back when the test ends.
class TempDataFolder {
public:
    TempDataFolder();
    ~TempDataFolder();
    QString path() const { return m_dir.path(); }
    QString file(const QString& name) const;

private:
    QTemporaryDir m_dir;
};
