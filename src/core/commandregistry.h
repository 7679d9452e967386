#pragma once

#include <QString>

#include <functional>

namespace core {

// Named operations that other subsystems provide (an analysis, a report); the main window
// runs them by name. Answers false when nothing is registered under the name.
void RegisterCommand(const QString& name, std::function<void()> command);
bool RunCommand(const QString& name);

} // namespace core
