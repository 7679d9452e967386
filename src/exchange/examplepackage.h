#pragma once

#include <QString>

namespace exchange {

// The example package of the data folder's "Примеры": the first ".zip" archive, in name
// order, whose collection file carries one of the reference collection titles. "" after
// its message when the folder is missing or holds no archive, and "" when no archive
// carries such a title. After a successful search "Tempp" holds that archive's files.
QString FindExamplePackage();
// The title of an archive's collection file (the text of its root's first child node);
// "" when the archive has no collection file that loads.
QString ReadPackageTitle(const QString& archivePath);

// Whether the archive's collection file holds plan rows ("entities/plans/planStr"). An
// empty or missing path, or a collection file that does not load, is told and gives false.
bool ImportPlanStrings(const QString& archivePath);

inline const QString ReferenceTitleShort = QStringLiteral("178 блюд, мет. указания, Москва");
inline const QString ReferenceTitle = QStringLiteral("178 блюд, мет. указания, Москва, 2007 г.");

} // namespace exchange
