#pragma once

#include "office/zippackage.h"

#include <QList>
#include <QPair>
#include <QString>

#include <map>
#include <memory>

namespace pugi {
class xml_document;
}

namespace office {

// A word-processor template (.docx or .dotx) whose markers ("<ДОО>") are replaced by values
// and saved as a .docx. Word splits typed text into runs as it likes (spelling marks, edits),
// so a marker is found in the text of a whole paragraph, whatever runs it spans; paragraphs
// inside text boxes, headers and footers are filled the same way.
class DocxTemplate {
public:
    using Markers = QList<QPair<QString, QString>>; // marker, value; filled in this order

    // Throws OfficeError when the file is missing, damaged or no word document.
    static DocxTemplate open(const QString& path);
    DocxTemplate(DocxTemplate&&) noexcept;
    DocxTemplate& operator=(DocxTemplate&&) noexcept;
    ~DocxTemplate();

    // Replaces every occurrence; a line break in a value becomes a line break in the text.
    // Returns how many markers were replaced.
    int fill(const Markers& markers);
    // The text of every paragraph of the body (text boxes included), one per line.
    QString text() const;
    // Writes a .docx, through a temporary file. Throws OfficeError.
    void save(const QString& path) const;

private:
    DocxTemplate() = default;

    ZipPackage package_;
    std::map<QString, std::unique_ptr<pugi::xml_document>> parts_;
};

} // namespace office
