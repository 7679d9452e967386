#pragma once

#include <QString>

// Resources installed with the program (example packages, later templates and assistant
// pages) are copied into the data folder when they are missing there, so that a user may
// change them and a new start never overwrites the change.
namespace settings {

// The folder the program's resources were installed into: "share/snedara" beside the
// executable's "bin", or the build's "resources" beside "app". "" when neither exists.
QString installedResourcesFolder();

// Copies every file of installedRoot/folderName, its subfolders' too, that the data folder's
// folderName lacks; answers how many were copied. Files already there stay as they are.
int copyMissingResources(const QString& installedRoot, const QString& folderName);

// Copies one file of installedRoot into the data folder when it is missing there; answers
// whether it was copied.
bool copyMissingResourceFile(const QString& installedRoot, const QString& fileName);

// The example reference-data packages of "Примеры".
int installExamplePackages();
// The templates of printed documents, "Шаблоны" with its subfolders.
int installTemplates();
// The assistant's pages of "Помощник" and the user manual "Руководство пользователя.pdf".
int installHelpFiles();

} // namespace settings
