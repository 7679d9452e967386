#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// What libfreexl does not tell about a legacy .xls workbook, found by walking its records:
// which cells hold formulas (libfreexl reads them as empty) and whether the book is
// encrypted. Reads the compound file and the BIFF5/BIFF8 record stream with every offset
// and chain checked, so a damaged file gives a failure, never a read out of bounds.
namespace office::biff {

struct Scan {
    bool ok = false;        // the workbook stream was found and walked
    bool encrypted = false; // FILEPASS: a password protects the book
    // For each worksheet in file order: the (row, column) of its formula cells, from 1.
    std::vector<std::vector<std::pair<int, int>>> formulas;
};

Scan scan(const std::uint8_t* data, std::size_t size);

} // namespace office::biff
