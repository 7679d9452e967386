#pragma once

#include "office/workbook.h"

namespace office {

// Reads workbooks into the model: templates and users' .xlsx files through libzip, with
// the large parts streamed through libxml2's reader and the small ones parsed by pugixml;
// legacy .xls files (values and sheet names only) through libfreexl in
// the child process snedara-xlsreader. The kind is told by the file's first bytes, not by
// its extension.
class WorkbookReader {
public:
    static Workbook read(const QString& path);
    static Workbook readXlsx(const QString& path);
    static Workbook readXls(const QString& path);

    // How the legacy .xls reader runs: the program (by default snedara-xlsreader beside
    // the running program), how long it may take and how much memory it may use.
    struct XlsReader {
        QString program;
        int timeoutMs = 60000;
        int memoryMb = 512;
        int cpuSeconds = 30;
    };
    static XlsReader xlsReader();
    static void setXlsReader(const XlsReader& reader);
};

} // namespace office
