// The .docx filler: any bytes end in a document or an OfficeError; a document read is
// filled, saved and read again.
#include "fuzzinput.h"
#include "office/docxtemplate.h"
#include "office/officeerror.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString path = fuzzInputFile(data, size, "input.docx");
    try {
        office::DocxTemplate doc = office::DocxTemplate::open(path);
        doc.fill({{QStringLiteral("<ДОО>"), QStringLiteral("Детский сад\n№ 5")},
                  {QStringLiteral("<"), QStringLiteral(">")}});
        (void)doc.text();
        doc.save(path + QStringLiteral(".out.docx"));
        (void)office::DocxTemplate::open(path + QStringLiteral(".out.docx")).text();
    } catch (const office::OfficeError&) {
    }
    return 0;
}
