// Printing stock documents from their templates, read back cell by cell.
#include "bookfixture.h"

#include "core/printfinish.h"
#include "office/workbook.h"
#include "stock/stockprint.h"
#include "support/readableprint.h"
#include "templatecatalog.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Each test writes its template into place, prints a document into the documents folder and reads
// the workbook back by row and column.
class StockPrintTest : public BookTest {
protected:
    // Besides the units, products and storage, this sets the organisation name and the director's
    // surname and first name, with the patronymic left null, so the signature cells can be
    // checked.
    void SetUp() override {
        BookTest::SetUp();
        kg = unit(QStringLiteral("кг"), 1000);
        carrot = product(QStringLiteral("Морковь"), 0, kg);
        beet = product(QStringLiteral("Свекла столовая"), 0, kg);
        store = storage(QStringLiteral("Овощной"));
        QDir().mkpath(core::DocumentsFolder());
        db().execute(QStringLiteral("UPDATE inf SET Naim=?, FamDir=?, ImDir=?, OtchDir=?"),
                     {QStringLiteral("МБОУ СОШ №1"), QStringLiteral("Смирнова"),
                      QStringLiteral("елена"), db::Value()});
    }
    // Places the named built-in template where core::TemplatePath expects it, creating the folder
    // first.
    void withTemplate(const QString& name) {
        const QString folder = QFileInfo(core::TemplatePath(name)).absolutePath();
        QDir().mkpath(folder);
        ASSERT_TRUE(templates::WriteTemplate(folder, name));
    }
    // Opens a printed file from the documents folder through ReadablePrint, so its cells can be
    // read.
    office::Workbook printed(const QString& fileName) {
        return ReadablePrint(QDir(core::DocumentsFolder()).filePath(fileName));
    }
    std::int64_t kg = 0, carrot = 0, beet = 0, store = 0;
};

// Three carrot batches of 1, 2 and 3.5 at 40 print as one row of 6.5 costing 260. Beet (2 × 30 =
// 60) and apples (1.5 × 95.4 = 143.1) keep their own rows.
TEST_F(StockPrintTest, AReceiptJoinsEqualNeighbouringRowsAndWritesItsTotals) {
    withTemplate(QStringLiteral("Документ Приход.xlsx"));
    const auto supplier = add(QStringLiteral("supplier"), {{QStringLiteral("sname"), "Агрофирма"}});
    const auto r = receipt(QDate(2024, 3, 1), true, QStringLiteral("12/3"));
    db().execute(QStringLiteral("UPDATE receipt SET id_supplier=? WHERE id=?"),
                 {Id(supplier), Id(r)});
    for (double q : {1.0, 2.0, 3.5})
        batch(carrot, r, store, kg, q, 40);
    batch(beet, r, store, kg, 2, 30);
    const auto fraction = product(QStringLiteral("Яблоки"), 0, kg);
    batch(fraction, r, store, kg, 1.5, 95.4);
    ASSERT_TRUE(stock::PrintStockDocument(24, r));
    // The slash in the number 12/3 becomes a space in the file name, while the sheet shows the
    // number as typed.
    const QString file = QStringLiteral("Документ Приход № 12 3 от 01.03.2024.xlsx");
    EXPECT_EQ(m_prompts->texts().last(),
              QStringLiteral("Печатная форма документа выполнена и сохранена в файле \"") + file +
                  QStringLiteral("\"."));
    office::Workbook book = printed(file);
    const office::Sheet& sheet = book.sheet(0);
    EXPECT_EQ(sheet.text(10, 2), QStringLiteral("МБОУ СОШ №1"));
    // The signature is the surname plus the first name's initial, capitalised though stored in
    // lower case. There is no second initial because the patronymic is null.
    EXPECT_EQ(sheet.text(3, 30), QStringLiteral("Смирнова Е."));
    EXPECT_EQ(sheet.text(18, 21), QStringLiteral("12/3"));
    EXPECT_EQ(sheet.text(18, 31), QStringLiteral("01.03.2024"));
    EXPECT_EQ(sheet.text(20, 9), QStringLiteral("Агрофирма"));
    EXPECT_EQ(sheet.text(35, 2), QStringLiteral("Морковь"));
    EXPECT_DOUBLE_EQ(sheet.number(35, 34), 6.5);
    EXPECT_DOUBLE_EQ(sheet.number(35, 46), 260);
    EXPECT_EQ(sheet.text(36, 2), QStringLiteral("Свекла столовая"));
    // The price is a number beside the quantity and the sum, a fraction among them.
    EXPECT_EQ(sheet.value(35, 42), office::CellValue(40.0));
    EXPECT_EQ(sheet.text(37, 2), QStringLiteral("Яблоки"));
    EXPECT_EQ(sheet.value(37, 42), office::CellValue(95.4));
    EXPECT_DOUBLE_EQ(sheet.number(37, 34), 1.5);
    // 260 + 60 + 143.1 = 463.1, compared with a tolerance because 143.1 has no exact binary form.
    EXPECT_NEAR(sheet.number(38, 46), 463.1, 1e-9);
    // The quantity total is 6.5 + 2 + 1.5 = 10.
    EXPECT_DOUBLE_EQ(sheet.number(39, 34), 10);
    EXPECT_EQ(sheet.text(38, 30), QStringLiteral("Итого:"));
    EXPECT_FALSE(sheet.text(46, 7).isEmpty());
    EXPECT_TRUE(sheet.mergeAt(35, 5).has_value());
    // The form keeps its narrow columns, so that B to AW fit a page legibly.
    EXPECT_GE(office::PrintScale(sheet), 0.8);
    // The lines are not set in the heading's bold; the totals stand in their merged cells.
    EXPECT_TRUE(sheet.style(34, 2).bold);
    EXPECT_FALSE(sheet.style(35, 2).bold);
    EXPECT_FALSE(sheet.style(36, 46).bold);
    EXPECT_EQ(sheet.mergeAt(39, 46), office::CellRange::of(39, 46, 39, 49));

    // A second print of the same document takes the next free name.
    ASSERT_TRUE(stock::PrintStockDocument(24, r));
    // The first file still exists, so the new one is looked for under the name with the (1)
    // suffix.
    EXPECT_TRUE(QFileInfo::exists(QDir(core::DocumentsFolder())
                                      .filePath(QStringLiteral("Документ Приход № 12 3 от "
                                                               "01.03.2024 (1).xlsx"))));
}

// Three write-off lines of one unit at 40 collapse into two rows, one per reason. The two spoilage
// lines, from different batches of the same product, are summed to 2.
TEST_F(StockPrintTest, AWriteOffGroupsByReasonAndWritesItsWords) {
    withTemplate(QStringLiteral("Документ Списание.xlsx"));
    const auto r = receipt(QDate(2024, 3, 1), true, QStringLiteral("1"));
    const auto b1 = batch(carrot, r, store, kg, 5, 40);
    const auto b2 = batch(carrot, r, store, kg, 5, 40);
    const auto w = add(QStringLiteral("spisanie"),
                       {{QStringLiteral("№docum"), "5"},
                        {QStringLiteral("wdate"), db::Value::fromDate({2024, 3, 2})}});
    for (auto [b, why] : {std::pair{b1, "Порча"}, {b2, "Порча"}, {b1, "Истек срок реализации"}})
        add(QStringLiteral("spisanie_point"), {{QStringLiteral("id_spisanie"), Id(w)},
                                               {QStringLiteral("id_storage"), Id(b)},
                                               {QStringLiteral("quantity"), 1},
                                               {QStringLiteral("why"), QString::fromUtf8(why)}});
    ASSERT_TRUE(stock::PrintStockDocument(25, w));
    office::Workbook book = printed(QStringLiteral("Документ Списание № 5 от 02.03.2024.xlsx"));
    const office::Sheet& sheet = book.sheet(0);
    // The expiry row comes first, although its line was added last.
    EXPECT_EQ(sheet.text(42, 34), QStringLiteral("Истек срок реализации"));
    EXPECT_EQ(sheet.text(43, 34), QStringLiteral("Порча"));
    EXPECT_DOUBLE_EQ(sheet.number(43, 30), 2);
    // The price is a number the sheet can reckon with, not its text.
    for (int row : {42, 43})
        EXPECT_EQ(sheet.value(row, 42), office::CellValue(40.0)) << row;
    // 3 lines × 1 × 40 = 120, written again below as an amount in roubles, with more text beside
    // it that is only checked to be present.
    EXPECT_DOUBLE_EQ(sheet.number(44, 46), 120);
    EXPECT_EQ(sheet.text(48, 18), QStringLiteral("120 руб."));
    EXPECT_FALSE(sheet.text(48, 29).isEmpty());
}

// Printing is refused twice before it succeeds. First the order has no lines; then the template is
// missing and the user answers No to printing without it.
TEST_F(StockPrintTest, AnEmptyDocumentOrAMissingTemplateAnsweredNoPrintsNothing) {
    const auto o = add(QStringLiteral("orders"), {{QStringLiteral("№docum"), "1"}});
    EXPECT_FALSE(stock::PrintStockDocument(28, o));
    add(QStringLiteral("order_point"), {{QStringLiteral("id_orders"), Id(o)},
                                        {QStringLiteral("id_product"), Id(carrot)},
                                        {QStringLiteral("id_ed_izmer"), Id(kg)},
                                        {QStringLiteral("quantity"), 2},
                                        {QStringLiteral("cost"), 10}});
    // The queued No answers the missing-template question; the empty-document message needs no
    // answer.
    m_prompts->queueAnswer(prompt::Answer::No);
    EXPECT_FALSE(stock::PrintStockDocument(28, o));
    EXPECT_EQ(m_prompts->texts(),
              (QStringList{"Печать невозможна, так как не заполнен документ. Сначала заполните "
                           "документ информацией, а потом повторите оперцию.",
                           "Шаблон документа не найден! Он должен находиться в файле \"Документ "
                           "Заказ.xlsx\" в папке \"Шаблоны\". Выполнить печать без шаблона?"}));
    withTemplate(QStringLiteral("Документ Заказ.xlsx"));
    ASSERT_TRUE(stock::PrintStockDocument(28, o));
    // Only one file is expected, so neither refused attempt wrote anything.
    const QStringList files = QDir(core::DocumentsFolder()).entryList({"*.xlsx"});
    ASSERT_EQ(files.size(), 1);
    office::Workbook book = printed(files.first());
    // No supplier was set on this order, so the label stands alone with its trailing space.
    EXPECT_EQ(book.sheet(0).text(15, 2), QStringLiteral("Поставщик: "));
    EXPECT_EQ(book.sheet(0).text(30, 2), QStringLiteral("Морковь"));
    EXPECT_EQ(book.sheet(0).text(13, 21), QStringLiteral("1"));
}

} // namespace
