#pragma once

#include <QString>

namespace core {

constexpr int VersionMajor = 12;
constexpr int VersionMinor = 0;
constexpr int VersionRevision = 4;

// "Версия 12.0.4"
QString VersionText();
// The one-sentence description of the program.
QString ProgramDescription();

} // namespace core
