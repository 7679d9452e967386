#pragma once

#include "office/workbook.h"

namespace office {

// Writes the model as .xlsx through libxlsxwriter. Formulas go out as English A1 texts
// with their computed values, so viewers that do not recalculate still show the numbers.
class XlsxWriter {
public:
    // Throws OfficeError; nothing is left under path when it fails.
    static void save(Workbook& book, const QString& path);
};

} // namespace office
