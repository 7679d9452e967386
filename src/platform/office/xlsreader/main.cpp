// snedara-xlsreader: reads a legacy .xls workbook for the program, in a process of its own,
// so that a damaged file that breaks the reading library cannot take the program down.
//   snedara-xlsreader [--memory-mb N] [--cpu-seconds N] FILE
// The book goes to standard output in the line protocol of office/xlsprotocol.h.
#include "office/addresssanitizer.h"
#include "xlsdump.h"

#include <sys/resource.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

void limit(int resource, rlim_t value) {
    rlimit r{value, value};
    setrlimit(resource, &r);
}

} // namespace

int main(int argc, char** argv) {
    [[maybe_unused]] long memoryMb = 512;
    long cpuSeconds = 20;
    std::string path;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--memory-mb") == 0 && i + 1 < argc)
            memoryMb = std::strtol(argv[++i], nullptr, 10);
        else if (std::strcmp(argv[i], "--cpu-seconds") == 0 && i + 1 < argc)
            cpuSeconds = std::strtol(argv[++i], nullptr, 10);
        else
            path = argv[i];
    }
    if (path.empty())
        return 64;
        // The limits hold before the file is touched (no memory limit under the sanitizer).
#ifndef SNEDARA_ADDRESS_SANITIZER
    if (memoryMb > 0)
        limit(RLIMIT_AS, static_cast<rlim_t>(memoryMb) * 1024 * 1024);
#endif
    if (cpuSeconds > 0)
        limit(RLIMIT_CPU, static_cast<rlim_t>(cpuSeconds));
    limit(RLIMIT_CORE, 0);
    return office::dumpXls(path, stdout);
}
