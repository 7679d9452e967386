#pragma once

#include "office/workbook.h"

namespace office {

// Reads workbooks into the model: templates and users' .xlsx files through libzip and
// pugixml, legacy .xls files (values and sheet names only) through libfreexl. The kind is
// told by the file's first bytes, not by its extension.
class WorkbookReader {
public:
    static Workbook read(const QString& path);
    static Workbook readXlsx(const QString& path);
    static Workbook readXls(const QString& path);
};

} // namespace office
