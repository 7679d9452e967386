#pragma once

#include <QString>

#include <functional>

namespace core {

// Where long work reports its progress: the first panel of the main window's
// status bar once the main window installs itself; nowhere until then.
using StatusTextSink = std::function<void(const QString&)>;

// Installs a sink and answers the previous one.
StatusTextSink SetStatusTextSink(StatusTextSink sink);
void ShowStatusText(const QString& text);

// The status line of a command whose work this version does not do.
inline const QString UnavailableCommandText =
    QStringLiteral("Команда недоступна в этой версии программы.");

} // namespace core
