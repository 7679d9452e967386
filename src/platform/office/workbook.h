#pragma once

#include "office/sheet.h"

#include <QString>

#include <memory>
#include <vector>

namespace office {

// A spreadsheet workbook in memory: made empty or from a template (.xlsx, .xltx), filled
// by a print and saved as .xlsx. The same model carries a user's workbook read for import
// (.xlsx or legacy .xls), where only the sheets' values matter.
class Workbook {
public:
    // One empty sheet "Лист1", as a new workbook has.
    Workbook();
    Workbook(Workbook&& other) noexcept;
    Workbook& operator=(Workbook&& other) noexcept;
    Workbook(const Workbook&) = delete;
    Workbook& operator=(const Workbook&) = delete;
    ~Workbook();

    // Reads a template or a user's workbook: .xlsx/.xltx/.xlsm by content, legacy .xls
    // through its own reader. Throws OfficeError (missing, unreadable, not a workbook).
    static Workbook open(const QString& path);

    int sheetCount() const { return static_cast<int>(sheets_.size()); }
    Sheet& sheet(int index);
    const Sheet& sheet(int index) const;
    // nullptr when there is no such sheet; names compare without regard to case.
    Sheet* findSheet(const QString& name);
    int indexOf(const QString& name) const;
    Sheet& addSheet(const QString& name, int position = -1);
    // A full copy (cells, styles, merges, sizes, page set-up) under a new name.
    Sheet& copySheet(int index, const QString& newName, int position = -1);
    // Throws OfficeError for the last sheet: a workbook keeps at least one.
    void removeSheet(int index);

    int activeSheetIndex() const { return active_; }
    void setActiveSheet(int index);
    Sheet& activeSheet() { return sheet(active_); }

    // Writes an .xlsx file: first under a temporary name in the same folder, then renamed,
    // so a failure never leaves a half-written file under the final name. Throws OfficeError.
    void save(const QString& path);

    // Throws OfficeError when the name is not allowed for a sheet or is taken by another one.
    void checkSheetName(const QString& name, const Sheet* renamed) const;
    std::shared_ptr<StylePool> stylePool() const { return styles_; }

private:
    void adopt();

    std::shared_ptr<StylePool> styles_;
    std::vector<std::unique_ptr<Sheet>> sheets_;
    int active_ = 0;
};

} // namespace office
