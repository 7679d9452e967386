#pragma once

#include <cstdio>
#include <string>

// The work of the legacy .xls reader: reads a book with libfreexl and the record scan, and
// writes it in the reader's line protocol (office/xlsprotocol.h). Returns the process exit
// code: 0 when the book was written whole, 2 when it is refused (an "E" line says why).
namespace office {

int dumpXls(const std::string& path, std::FILE* out);

} // namespace office
