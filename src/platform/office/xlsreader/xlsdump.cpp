#include "xlsdump.h"

#include "biffscan.h"
#include "office/xlsprotocol.h"

#include <freexl.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <vector>

namespace office {

namespace {

// Legacy books larger than this are not imported by a kitchen; it also bounds the memory
// the scan takes.
constexpr std::streamoff kMaxFileSize = 128LL * 1024 * 1024;

int refuse(std::FILE* out, const char* reason) {
    std::fprintf(out, "E\t%s\n", reason);
    return 2;
}

struct Handle {
    const void* h = nullptr;
    ~Handle() {
        if (h)
            freexl_close(h);
    }
};

void cell(std::FILE* out, unsigned row, unsigned col, const FreeXL_CellValue& v) {
    using xlsprotocol::escape;
    switch (v.type) {
    case FREEXL_CELL_INT:
        std::fprintf(out, "N\t%u\t%u\t%d\n", row, col, v.value.int_value);
        break;
    case FREEXL_CELL_DOUBLE:
        std::fprintf(out, "N\t%u\t%u\t%.17g\n", row, col, v.value.double_value);
        break;
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT:
        if (v.value.text_value)
            std::fprintf(out, "T\t%u\t%u\t%s\n", row, col, escape(v.value.text_value).c_str());
        break;
    case FREEXL_CELL_DATE:
    case FREEXL_CELL_DATETIME:
    case FREEXL_CELL_TIME: {
        const char kind = v.type == FREEXL_CELL_DATE ? 'd' : v.type == FREEXL_CELL_TIME ? 't' : 'm';
        if (v.value.text_value)
            std::fprintf(out, "D\t%u\t%u\t%s\t%c\n", row, col, escape(v.value.text_value).c_str(),
                         kind);
        break;
    }
    default:
        break;
    }
}

} // namespace

int dumpXls(const std::string& path, std::FILE* out) {
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    if (!file)
        return refuse(out, "missing");
    const std::streamoff size = file.tellg();
    if (size < 0 || size > kMaxFileSize)
        return refuse(out, "large");
    file.seekg(0);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    if (!file.read(reinterpret_cast<char*>(bytes.data()), size))
        return refuse(out, "damaged");

    const biff::Scan scan = biff::scan(bytes.data(), bytes.size());
    if (scan.encrypted)
        return refuse(out, "protected");
    // Without the scan the reader cannot tell a formula from an empty cell: refused.
    if (!scan.ok)
        return refuse(out, "damaged");
    bytes = {};

    Handle xls;
    if (freexl_open(path.c_str(), &xls.h) != FREEXL_OK)
        return refuse(out, "damaged");
    unsigned int password = 0;
    if (freexl_get_info(xls.h, FREEXL_BIFF_PASSWORD, &password) == FREEXL_OK &&
        password == FREEXL_BIFF_OBFUSCATED)
        return refuse(out, "protected");
    unsigned int sheets = 0;
    if (freexl_get_info(xls.h, FREEXL_BIFF_SHEET_COUNT, &sheets) != FREEXL_OK || sheets == 0)
        return refuse(out, "damaged");

    std::fprintf(out, "%s\n", std::string(xlsprotocol::kHeader).c_str());
    for (unsigned short i = 0; i < sheets; ++i) {
        const char* name = nullptr;
        unsigned int rows = 0;
        unsigned short cols = 0;
        if (freexl_get_worksheet_name(xls.h, i, &name) != FREEXL_OK || !name ||
            freexl_select_active_worksheet(xls.h, i) != FREEXL_OK ||
            freexl_worksheet_dimensions(xls.h, &rows, &cols) != FREEXL_OK)
            return refuse(out, "damaged");
        std::fprintf(out, "S\t%s\n", xlsprotocol::escape(name).c_str());
        for (unsigned int r = 0; r < rows; ++r) {
            for (unsigned short c = 0; c < cols; ++c) {
                FreeXL_CellValue v;
                if (freexl_get_cell_value(xls.h, r, c, &v) == FREEXL_OK)
                    cell(out, r + 1, c + 1u, v);
            }
        }
        if (i < scan.formulas.size()) {
            for (const auto& [row, col] : scan.formulas[i])
                std::fprintf(out, "F\t%d\t%d\n", row, col);
        }
    }
    std::fprintf(out, "END\n");
    return std::ferror(out) ? 1 : 0;
}

} // namespace office
