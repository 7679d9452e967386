// Every workbook template the program ships opens, and holds nothing that saving it would
// lose (the list of what the writer cannot carry is in office/workbook.h).
#include "office/officeerror.h"
#include "office/workbook.h"

#include <QDirIterator>

#include <gtest/gtest.h>

using namespace office;

namespace {

TEST(Templates, ShippedWorkbooksHoldOnlyWhatTheWriterKeeps) {
    QDirIterator it(QStringLiteral(SNEDARA_RESOURCES),
                    {QStringLiteral("*.xlsx"), QStringLiteral("*.xltx"), QStringLiteral("*.xlsm")},
                    QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        try {
            const Workbook book = Workbook::open(file);
            EXPECT_TRUE(book.lostFeatures().isEmpty())
                << file.toStdString() << ":\n"
                << book.lostFeatures().join(u'\n').toStdString();
        } catch (const OfficeError& e) {
            ADD_FAILURE() << file.toStdString() << ": " << e.message().toStdString();
        }
    }
}

} // namespace
