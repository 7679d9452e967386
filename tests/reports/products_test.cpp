#include "printfixture.h"

#include "reports/referenceprint.h"

using prompt::Answer;

class ProductsPrintTest : public PrintTest {
protected:
    void SetUp() override {
        PrintTest::SetUp();
        kg = unit(QStringLiteral("кг"), 1000);
        milk = group(QStringLiteral("Молочные"));
        veg = group(QStringLiteral("Овощи"));
        const auto c = vitamin(QStringLiteral("C"), true);
        vitamin(QStringLiteral("Fe"), false);
        const auto a = vitamin(QStringLiteral("A"), true);
        carrot = product(QStringLiteral("Морковь"), veg, kg);
        cabbage = product(QStringLiteral("Капуста"), veg, kg);
        kefir = product(QStringLiteral("Кефир"), milk, kg);
        db().update(QStringLiteral("products"), QStringLiteral("id"), Id(carrot),
                    {{QStringLiteral("schif"), QStringLiteral("0101")},
                     {QStringLiteral("time_storage"), 5},
                     {QStringLiteral("time_period"), 2},
                     {QStringLiteral("rule_okr"), 2},
                     {QStringLiteral("trueVit"), -1}});
        nutrients(carrot, 1.3, 0.1, 6.9, 35);
        vitaminContent(carrot, c, 5);
        vitaminContent(carrot, a, 1.5);
    }

    reports::ReferencePrintInput products(int filterIndex, std::int64_t groupId,
                                          const QString& groupName) {
        reports::ReferencePrintInput in;
        in.mode = 12;
        in.master = list(QStringList(13, QStringLiteral("x")), {QStringList(13, QString())});
        in.filterIndex = filterIndex;
        in.filterId = groupId;
        in.filterText = groupName;
        return in;
    }

    std::int64_t kg = 0, milk = 0, veg = 0, carrot = 0, cabbage = 0, kefir = 0;
};

TEST_F(ProductsPrintTest, EveryGroupWithItsMergedCellAndTheCardVitamins) {
    ASSERT_TRUE(writeTemplate(QStringLiteral("Справочник Продукты (шаблон) все.xlsx")));
    m_prompts->queueAnswer(Answer::Yes);
    reports::PrintReferenceBook(products(-1, 0, QString()));
    ASSERT_EQ(documents(), QStringList{QStringLiteral("Справочник Продукты все.xlsx")});
    office::Workbook book = printed(documents().first());
    const office::Sheet& sheet = book.sheet(0);
    EXPECT_EQ(sheet.text(1, 1), QStringLiteral("Продукты"));
    // Groups by name: Молочные (Кефир), then Овощи (Капуста, Морковь).
    EXPECT_EQ(sheet.text(4, 1), QStringLiteral("Молочные"));
    EXPECT_FALSE(sheet.mergeAt(4, 1)); // a group of one product is not merged
    EXPECT_EQ(sheet.text(5, 1), QStringLiteral("Овощи"));
    EXPECT_EQ(sheet.mergeAt(5, 1), office::CellRange::of(5, 1, 6, 1));
    EXPECT_EQ(sheet.number(6, 2), 3);
    EXPECT_EQ(sheet.text(6, 3), QStringLiteral("Морковь"));
    EXPECT_EQ(sheet.value(6, 5), office::CellValue(QStringLiteral("0101"))); // a code stays text
    EXPECT_EQ(sheet.number(6, 9), 35);
    EXPECT_EQ(sheet.text(6, 10), QStringLiteral("5 сут."));
    EXPECT_EQ(sheet.text(6, 11), QStringLiteral("десятых (1,5)"));
    // The flag columns went; the vitamins (C, then A: the cards' own order) follow the price.
    EXPECT_EQ(sheet.text(3, 14), QStringLiteral("C, мг"));
    EXPECT_EQ(sheet.text(3, 15), QStringLiteral("A, мг"));
    EXPECT_EQ(sheet.number(6, 14), 5);
    EXPECT_EQ(sheet.number(6, 15), 1.5);
    EXPECT_EQ(sheet.value(5, 14), office::CellValue(0.0)); // no content row: 0
    EXPECT_TRUE(sheet.text(3, 16).isEmpty());
    EXPECT_EQ(m_status.at(m_status.size() - 2), QStringLiteral("Напечатан продукт 3 из 3"));
}

TEST_F(ProductsPrintTest, OneGroupAndItsMissingTemplate) {
    m_prompts->queueAnswer(Answer::No); // the chosen group
    m_prompts->queueAnswer(Answer::No); // not without the template
    reports::PrintReferenceBook(products(1, veg, QStringLiteral("Овощи: свежие")));
    EXPECT_EQ(m_prompts->texts().last(),
              QStringLiteral("Шаблон справочника не найден! Он должен находиться в файле "
                             "\"Справочник Продукты (шаблон) по выбранной группе.xlsx\" в папке "
                             "\"Шаблоны\". Выполнить печать без шаблона?"));
    EXPECT_TRUE(documents().isEmpty());

    ASSERT_TRUE(
        writeTemplate(QStringLiteral("Справочник Продукты (шаблон) по выбранной группе.xlsx")));
    m_prompts->queueAnswer(Answer::No);
    reports::PrintReferenceBook(products(1, veg, QStringLiteral("Овощи: свежие")));
    ASSERT_EQ(documents(),
              QStringList{QStringLiteral("Справочник Продукты по группе Овощи свежие.xlsx")});
    office::Workbook book = printed(documents().first());
    const office::Sheet& sheet = book.sheet(0);
    EXPECT_EQ(sheet.text(1, 1), QStringLiteral("Группа продуктов: Овощи: свежие"));
    EXPECT_EQ(sheet.text(4, 2), QStringLiteral("Капуста"));
    EXPECT_EQ(sheet.text(5, 2), QStringLiteral("Морковь"));
    EXPECT_TRUE(sheet.text(6, 2).isEmpty());
    EXPECT_EQ(sheet.text(3, 13), QStringLiteral("C, мг"));
}

TEST_F(ProductsPrintTest, SeasonalLossesOfAllProductsAndOfOne) {
    const auto addPeriod = [this](std::int64_t productId, int dn, int mn, int dd, int md,
                                  double loss) {
        add(QStringLiteral("sezon"), {{QStringLiteral("id_product"), Id(productId)},
                                      {QStringLiteral("day_n"), dn},
                                      {QStringLiteral("mes_n"), mn},
                                      {QStringLiteral("day_o"), dd},
                                      {QStringLiteral("mes_o"), md},
                                      {QStringLiteral("proz"), loss}});
    };
    reports::ReferencePrintInput in;
    in.mode = 57;
    reports::PrintReferenceBook(in);
    EXPECT_EQ(m_prompts->texts(),
              QStringList{QStringLiteral("Справочник пуст. Печать невозможна.")});

    addPeriod(carrot, 1, 0, 29, 1, 20);
    addPeriod(carrot, 1, 2, 31, 11, 25);
    addPeriod(cabbage, 1, 8, 31, 9, 10);
    // Without its template each print names the template by its short name.
    in.master = list({QStringLiteral("с")}, {{QStringLiteral("01.01")}});
    for (const auto& [which, shown] :
         {std::pair{Answer::Yes, QStringLiteral("Сезонные проценты потерь все.xlsx")},
          std::pair{Answer::No, QStringLiteral("Сезонные проценты потерь.xlsx")}}) {
        m_prompts->clear();
        m_prompts->queueAnswer(which);
        m_prompts->queueAnswer(Answer::No);
        reports::PrintReferenceBook(in);
        EXPECT_EQ(m_prompts->texts().last(),
                  QStringLiteral("Шаблон справочника не найден! Он должен находиться в файле \"") +
                      shown +
                      QStringLiteral("\" в папке \"Шаблоны\". Выполнить печать без шаблона?"));
    }
    in.master = {};
    ASSERT_TRUE(
        writeTemplate(QStringLiteral("Справочник Сезонные проценты потерь (шаблон) все.xlsx")));
    ASSERT_TRUE(writeTemplate(QStringLiteral("Справочник Сезонные проценты потерь (шаблон).xlsx")));
    m_prompts->queueAnswer(Answer::Yes);
    reports::PrintReferenceBook(in);
    {
        office::Workbook book =
            printed(QStringLiteral("Справочник  Сезонные проценты потерь  все.xlsx"));
        const office::Sheet& sheet = book.sheet(0);
        EXPECT_EQ(sheet.text(1, 1), QStringLiteral("Сезонные проценты потерь"));
        EXPECT_EQ(sheet.text(5, 1), QStringLiteral("Капуста"));
        EXPECT_EQ(sheet.number(6, 1), 1);
        EXPECT_EQ(sheet.text(6, 2), QStringLiteral("01.09"));
        EXPECT_EQ(sheet.text(7, 1), QStringLiteral("Морковь"));
        EXPECT_EQ(sheet.number(8, 1), 3); // each heading uses up a number
        EXPECT_EQ(sheet.text(8, 2), QStringLiteral("01.01"));
        EXPECT_EQ(sheet.text(8, 3), QStringLiteral("29.02"));
        EXPECT_EQ(sheet.number(9, 4), 25);
    }

    in.master = list({QStringLiteral("с"), QStringLiteral("по"), QStringLiteral("%")},
                     {{QStringLiteral("01.01"), QStringLiteral("29.02"), QStringLiteral("20")}});
    in.filterIndex = 0;
    in.filterId = carrot;
    in.filterText = QStringLiteral("Морковь");
    m_prompts->queueAnswer(Answer::No);
    reports::PrintReferenceBook(in);
    office::Workbook book =
        printed(QStringLiteral("Справочник  Сезонные проценты потерь  по продукту Морковь.xlsx"));
    const office::Sheet& sheet = book.sheet(0);
    EXPECT_EQ(sheet.text(2, 1), QStringLiteral("Продукт: Морковь"));
    EXPECT_EQ(sheet.number(5, 1), 1);
    EXPECT_EQ(sheet.number(6, 1), 2);
    EXPECT_TRUE(sheet.text(7, 1).isEmpty());
    EXPECT_EQ(
        m_prompts->texts().last(),
        QStringLiteral("Печатная форма справочника выполнена и сохранена в файле "
                       "\"Справочник  Сезонные проценты потерь  по продукту Морковь.xlsx\"."));
}
