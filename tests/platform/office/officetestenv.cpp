// Every test of the layer reads legacy .xls books with the reader program built beside it.
#include "office/workbookreader.h"

#include <gtest/gtest.h>

namespace {

class XlsReaderEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        office::WorkbookReader::XlsReader reader;
        reader.program = QStringLiteral(SNEDARA_XLSREADER);
        office::WorkbookReader::setXlsReader(reader);
    }
};

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new XlsReaderEnvironment);

} // namespace
