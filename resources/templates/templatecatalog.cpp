#include "templatecatalog.h"

#include <QDir>
#include <QFileInfo>

namespace templates {

std::vector<TemplateFile> AllTemplates() {
    std::vector<TemplateFile> all;
    for (auto group :
         {StockDocumentTemplates, MenuRequirementTemplates, ReportTemplates, Form299Templates})
        for (TemplateFile& file : group())
            all.push_back(std::move(file));
    return all;
}

namespace {

void Write(const QString& folder, const TemplateFile& file) {
    const QString path = QDir(folder).filePath(file.relativePath);
    QDir().mkpath(QFileInfo(path).path());
    file.write(path);
}

} // namespace

int WriteTemplates(const QString& folder) {
    int written = 0;
    for (const TemplateFile& file : AllTemplates()) {
        Write(folder, file);
        ++written;
    }
    return written;
}

bool WriteTemplate(const QString& folder, const QString& relativePath) {
    for (const TemplateFile& file : AllTemplates()) {
        if (file.relativePath == relativePath) {
            Write(folder, file);
            return true;
        }
    }
    return false;
}

} // namespace templates
