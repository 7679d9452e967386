// Legacy .xls books, read by the child program: values as the user sees them, formulas
// refused by name, and a reader that dies or hangs ending in a message.
#include "office/officeerror.h"
#include "office/workbook.h"
#include "office/workbookreader.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace office;

namespace {

QString data(const char* name) {
    return QStringLiteral(SNEDARA_TEST_DATA "/") + QString::fromUtf8(name);
}

// Messages are checked for what the user needs: the file and the reason.
void expectMessage(const std::function<void()>& f, const QString& file, const QString& reason) {
    try {
        f();
        ADD_FAILURE() << "no error for " << file.toStdString();
    } catch (const OfficeError& e) {
        EXPECT_TRUE(e.message().contains(u'"' + file + u'"')) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(reason)) << e.message().toStdString();
    }
}

TEST(Xls, ValuesReadAsTheUserSeesThemOnTheFirstSheet) {
    const Workbook book = Workbook::open(data("products.xls"));
    ASSERT_EQ(book.sheetCount(), 2);
    EXPECT_EQ(book.activeSheetIndex(), 0);
    EXPECT_EQ(book.sheet(0).name(), "Продукты");
    EXPECT_EQ(book.sheet(1).name(), "Справка");
    const Sheet& s = book.sheet(0);
    EXPECT_EQ(s.text(1, 2), "Количество, кг");
    EXPECT_EQ(s.text(2, 1), "Мука пшеничная");
    EXPECT_EQ(s.value(2, 2), CellValue(12.5));
    EXPECT_EQ(s.text(2, 3), "05.03.2024");
    EXPECT_EQ(s.text(2, 4), "38,9");
    EXPECT_EQ(s.usedRange(), CellRange::of(1, 1, 3, 4));
}

// The format keeps no value of a formula that libfreexl could give: rather than import an
// empty cell, the import is refused naming the cell, and told how to go on.
TEST(Xls, AFormulaInTheReadRangeIsRefusedByName) {
    const Workbook book = Workbook::open(data("products-formula.xls"));
    const Sheet& s = book.sheet(0);
    EXPECT_NO_THROW(s.requireValues(CellRange::of(1, 1, 3, 4)));
    EXPECT_EQ(s.text(4, 1), "Итого");
    const QString file = QStringLiteral("products-formula.xls");
    expectMessage([&] { s.requireValues(CellRange::of(1, 1, 10, 4)); }, file, "B4");
    expectMessage([&] { s.value(4, 2); }, file, ".xlsx");
}

class XlsReaderTest : public ::testing::Test {
protected:
    void SetUp() override { saved = WorkbookReader::xlsReader(); }
    void TearDown() override { WorkbookReader::setXlsReader(saved); }

    QString copy(const char* name) {
        const QString to = dir.filePath(QString::fromUtf8(name));
        QFile::copy(data("products.xls"), to);
        return to;
    }

    WorkbookReader::XlsReader saved;
    QTemporaryDir dir;
};

TEST_F(XlsReaderTest, AReaderThatDiesOrHangsEndsInAMessage) {
    WorkbookReader::XlsReader fake = saved;
    fake.program = QStringLiteral(SNEDARA_FAKE_XLSREADER);
    fake.timeoutMs = 1500;
    WorkbookReader::setXlsReader(fake);
    const QString damaged = QStringLiteral("повреждена");
    expectMessage([&] { Workbook::open(copy("crash.xls")); }, "crash.xls", damaged);
    expectMessage([&] { Workbook::open(copy("garbage.xls")); }, "garbage.xls", damaged);
    expectMessage([&] { Workbook::open(copy("hang.xls")); }, "hang.xls",
                  QStringLiteral("слишком долго"));
    fake.program = dir.filePath(QStringLiteral("нет такой программы"));
    WorkbookReader::setXlsReader(fake);
    expectMessage([&] { Workbook::open(copy("книга.xls")); }, "книга.xls",
                  QStringLiteral("snedara-xlsreader"));
}

// Damaged books, cut by hand or found by fuzzing: freexl-overflow.xls makes libfreexl read
// past its buffer, freexl-segv.xls kills the reader program outright. The program goes on
// and says the book is damaged.
TEST_F(XlsReaderTest, DamagedBooksAreRefusedByTheRealReader) {
    for (const char* found : {"freexl-overflow.xls", "freexl-segv.xls"})
        expectMessage([&] { Workbook::open(data(found)); }, QString::fromUtf8(found),
                      QStringLiteral("повреждена"));
    QFile whole(data("products.xls"));
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    const QByteArray bytes = whole.readAll();
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"обрезана.xls", bytes.left(1536)},
        {"без данных.xls", bytes.left(512) + QByteArray(bytes.size() - 512, '\0')},
        {"только подпись.xls", bytes.left(8)},
    };
    for (const auto& c : cases) {
        const QString path = dir.filePath(QString::fromUtf8(c.name));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.bytes);
        f.close();
        expectMessage([&] { Workbook::open(path); }, QString::fromUtf8(c.name),
                      QStringLiteral("повреждена"));
    }
}

} // namespace
