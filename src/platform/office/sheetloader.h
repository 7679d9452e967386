#pragma once

#include "office/sheet.h"

namespace office {

// Inside the layer only: fills a sheet from a file, cell after cell. Files list rows and
// cells in order, so each one is appended; whatever comes out of order is sorted once at
// the end (a later copy of a cell wins), never inserted one by one.
class SheetLoader {
public:
    explicit SheetLoader(Sheet& sheet) : sheet_(sheet) {}
    // Valid until the next call.
    Sheet::Row& row(int row);
    Sheet::Cell& cell(int row, int col);
    void finish();

private:
    Sheet& sheet_;
    bool unsorted_ = false;
};

} // namespace office
