// Every workbook template the program ships opens, and holds nothing that saving it would
// lose (the list of what the writer cannot carry is in office/workbook.h); every document
// template opens as a word document.
#include "office/docxtemplate.h"
#include "office/officeerror.h"
#include "office/workbook.h"
#include "templatecatalog.h"

#include <QDirIterator>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace office;

namespace {

// Searches the folder and its subfolders. Every workbook must open and report no lost features. An
// OfficeError is recorded as a failure naming the file, and the remaining files are still checked.
void CheckWorkbooksUnder(const QString& folder) {
    QDirIterator it(folder,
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

TEST(Templates, ShippedWorkbooksHoldOnlyWhatTheWriterKeeps) {
    // The folder is fixed at build time.
    CheckWorkbooksUnder(QStringLiteral(SNEDARA_RESOURCES));
}

TEST(Templates, WrittenTemplatesOpenAndKeepWhatTheyHold) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // WriteTemplates must write one file for each catalogued template. Its workbooks are then
    // checked the same way, and each .docx must open with some text.
    const int written = templates::WriteTemplates(folder.path());
    EXPECT_EQ(written, static_cast<int>(templates::AllTemplates().size()));
    CheckWorkbooksUnder(folder.path());
    QDirIterator docs(folder.path(), {QStringLiteral("*.docx")}, QDir::Files,
                      QDirIterator::Subdirectories);
    while (docs.hasNext()) {
        const QString file = docs.next();
        try {
            EXPECT_FALSE(DocxTemplate::open(file).text().isEmpty()) << file.toStdString();
        } catch (const OfficeError& e) {
            ADD_FAILURE() << file.toStdString() << ": " << e.message().toStdString();
        }
    }
}

} // namespace
