#pragma once

#include <QObject>
#include <QString>

#include <exception>
#include <functional>

// The one place where an error that no procedure handled ends: it is written to the action
// log and shown in the program's words, and the program goes on.
namespace core {

// Logs the error with what was running and shows "Произошла непредвиденная ошибка. " with
// its number and description through the prompt interface.
void ReportUnexpectedError(const QString& what, const std::exception& error);
// The same for something thrown that is no std::exception.
void ReportUnknownError(const QString& what);

// Runs a command or event handler through the one central catch; answers whether it ran to
// its end. Every command of the menus, toolbars and windows runs through it.
bool RunGuarded(const QString& what, const std::function<void()>& command);

// Connects a signal (a click, a trigger) to a command that runs through RunGuarded under the
// given name; the signal's arguments are not passed on.
template <class Sender, class Signal, class Command>
QMetaObject::Connection ConnectCommand(Sender* sender, Signal signal, const QObject* context,
                                       const QString& what, Command command) {
    return QObject::connect(sender, signal, context,
                            [what, command = std::move(command)] { RunGuarded(what, command); });
}

} // namespace core
