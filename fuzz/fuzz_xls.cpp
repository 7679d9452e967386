// The legacy .xls reader as its child program runs it: the record scan of our own and the
// reading through libfreexl. A crash inside libfreexl only ends the child in the program;
// such inputs become fixtures that the program reports as damaged books.
#include "biffscan.h"
#include "fuzzinput.h"
#include "xlsdump.h"

#include <cstdio>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    (void)office::biff::scan(data, size);
    const QString path = fuzzInputFile(data, size, "input.xls");
    static std::FILE* sink = std::fopen("/dev/null", "w");
    office::dumpXls(QFile::encodeName(path).toStdString(), sink);
    return 0;
}
