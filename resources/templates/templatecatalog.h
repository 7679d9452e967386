#pragma once

#include <QString>

#include <functional>
#include <vector>

// The program's own templates of printed documents, written by code so that each one is made
// the same way on every build. The build writes them into the resources that are installed
// with the program ("Шаблоны"); the program copies what is missing into its data folder,
// where a user may change them. Tests write the ones they print from into their own folder.
namespace templates {

struct TemplateFile {
    QString relativePath; // under "Шаблоны": "Документ Приход.xlsx"
    std::function<void(const QString& path)> write;
};

// One list per group of prints, each in a file of its own.
std::vector<TemplateFile> StockDocumentTemplates();
std::vector<TemplateFile> MenuRequirementTemplates();
std::vector<TemplateFile> ReportTemplates();
std::vector<TemplateFile> Form299Templates();

std::vector<TemplateFile> AllTemplates();

// Writes every template under the folder, making subfolders as needed; answers how many were
// written. Throws office::OfficeError when one cannot be written.
int WriteTemplates(const QString& folder);
// Writes the one template of that relative path; false when there is none of that name.
bool WriteTemplate(const QString& folder, const QString& relativePath);

} // namespace templates
