#pragma once

#include <QString>

// The imports the reference-book window starts by name (core::RunCommand); the subsystem that
// imports registers them. Each reads what it needs from the shared values: WindowMode (the
// window's mode) and ImportStoreId. The window's prints run through the print registry
// (core/printregistry.h) with their arguments.
namespace refbooks::commands {

inline QString ImportTechCardsXml() {
    return QStringLiteral("ImportTechCardsXml");
}
inline QString ImportReferenceRows() {
    return QStringLiteral("ImportReferenceRows");
}

} // namespace refbooks::commands
