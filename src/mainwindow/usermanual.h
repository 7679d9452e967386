#pragma once

#include <QString>

#include <functional>

namespace mainwindow {

// Opens the user manual: the online documentation when our update service answers the
// version request, otherwise the file "Руководство пользователя.pdf" of the data folder
// in the desktop's viewer, or a message that names where the file is or should be.
void OpenUserManual();

// The version request made before the manual opens: the service address, the parameter
// names and their values (each list separated by a carriage return); it answers the
// service's text, "" when there is none. The program has no such service of its own yet,
// so the request installed answers ""; tests and a later service replace it.
using VersionRequest =
    std::function<QString(const QString& address, const QString& names, const QString& values)>;
VersionRequest SetVersionRequest(VersionRequest request);

// The manual's file name in the data folder.
inline const QString ManualFileName = QStringLiteral("Руководство пользователя.pdf");

} // namespace mainwindow
