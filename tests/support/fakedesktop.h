#pragma once

// A desktop whose type query (xdg-mime) and opener (xdg-open) are small scripts, so that a
// test decides whether the desktop names a program for a type and what its opener answers,
// as on a machine with no viewer installed. PATH leads to them while it lives.
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

class FakeDesktop {
public:
    // defaultProgram: the desktop file the type query names ("" for none); opener: what the
    // opener does after noting its argument, e.g. "exit 3" when it finds no program.
    FakeDesktop(const QString& defaultProgram, const QString& opener) : m_path(qgetenv("PATH")) {
        write(QStringLiteral("xdg-mime"),
              QStringLiteral("printf '%s\\n' '") + defaultProgram + QStringLiteral("'\n"));
        write(QStringLiteral("xdg-open"), QStringLiteral("printf '%s\\n' \"$1\" >> '") +
                                              m_dir.filePath(QStringLiteral("opened")) +
                                              QStringLiteral("'\n") + opener + QLatin1Char('\n'));
        qputenv("PATH", (m_dir.path() + QStringLiteral(":/usr/bin:/bin")).toLocal8Bit());
    }
    ~FakeDesktop() { qputenv("PATH", m_path); }
    FakeDesktop(const FakeDesktop&) = delete;
    FakeDesktop& operator=(const FakeDesktop&) = delete;

    // What the opener was given, waiting a little for one started on its own.
    QStringList opened(int waitMs = 0) const {
        QFile f(m_dir.filePath(QStringLiteral("opened")));
        for (QDeadlineTimer deadline(waitMs); !f.exists() && !deadline.hasExpired();)
            QThread::msleep(20);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QString::fromLocal8Bit(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

private:
    void write(const QString& name, const QString& body) {
        QFile f(m_dir.filePath(name));
        if (f.open(QIODevice::WriteOnly))
            f.write((QStringLiteral("#!/bin/sh\n") + body).toLocal8Bit());
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    QTemporaryDir m_dir;
    QByteArray m_path;
};
