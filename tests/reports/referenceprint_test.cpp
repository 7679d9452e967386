#include "printfixture.h"

#include "core/globals.h"
#include "reports/columnchoice.h"
#include "reports/referenceprint.h"
#include "settings/appsettings.h"

using prompt::Answer;
using reports::ReferencePrintInput;

namespace {

ReferencePrintInput Input(int mode, reports::ListSnapshot master) {
    ReferencePrintInput in;
    in.mode = mode;
    in.master = std::move(master);
    in.periodStart = QDate(2026, 3, 1);
    in.periodEnd = QDate(2026, 3, 31);
    return in;
}

} // namespace

class ReferencePrintTest : public PrintTest {
protected:
    void SetUp() override {
        PrintTest::SetUp();
        // The dialog stands in as "OK with the stored ticks"; the tests store the ticks.
        m_previousChooser =
            reports::SetColumnChooser([this](const QStringList&, const QString& key) {
                m_choices << key;
                return m_confirm;
            });
    }
    void TearDown() override {
        reports::SetColumnChooser(m_previousChooser);
        PrintTest::TearDown();
    }

    reports::ColumnChooser m_previousChooser;
    QStringList m_choices;
    bool m_confirm = true;
};

TEST_F(ReferencePrintTest, ModesThatPrintNoListRefuseOrHandOver) {
    const auto rows = list({QStringLiteral("Наименование")}, {{QStringLiteral("Суп")}}, {0});
    struct Case {
        int mode;
        QString message;
    };
    const Case cases[] = {
        {44, QStringLiteral("Для того, чтобы распечатать меню-требование выберите необходимый "
                            "документ и откройте его.")},
        {5, QStringLiteral("Данные печатаются из справочника \"Блюда\".")},
        {65, QStringLiteral("Справочник пуст. Печать невозможна.")}, // no equipment yet
        {16, QStringLiteral("Справочник пуст. Печать невозможна.")},
        {24, QStringLiteral("Справочник пуст. Печать невозможна.")},
        {14, QStringLiteral("Справочник пуст. Печать невозможна.")}, // rows, but no details
    };
    for (const Case& c : cases) {
        m_prompts->clear();
        const bool needsRows = c.mode == 14;
        reports::PrintReferenceBook(Input(c.mode, needsRows ? rows : list({}, {})));
        EXPECT_EQ(m_prompts->texts(), QStringList{c.message}) << c.mode;
    }
    EXPECT_TRUE(documents().isEmpty());
}

TEST_F(ReferencePrintTest, AReceiptJournalEndsWithItsTotal) {
    ASSERT_TRUE(writeTemplate(QStringLiteral("Журнал документов Приход (шаблон).xlsx")));
    settings::SaveSetting(settings::SectionSettings, QStringLiteral("tochOkrugl"),
                          QStringLiteral("2"));
    std::vector<QStringList> rows;
    for (int i = 1; i <= 7; ++i)
        rows.push_back({QStringLiteral("Проведен"), QStringLiteral("0%1.03.2026 10:00").arg(i),
                        QString::number(i), QStringLiteral("%1,5").arg(i * 100),
                        QStringLiteral("ООО \"Молоко\""), QStringLiteral("00%1").arg(i),
                        QString()});
    reports::PrintReferenceBook(Input(24, list(QStringList(7, QStringLiteral("x")), rows)));

    ASSERT_EQ(documents(), QStringList{QStringLiteral("Журнал документов Приход.xlsx")});
    office::Workbook book = printed(documents().first());
    office::Sheet& sheet = book.sheet(0);
    EXPECT_EQ(sheet.text(2, 1), QStringLiteral("01.03.26 - 31.03.2026"));
    EXPECT_EQ(sheet.number(4, 1), 1);
    EXPECT_EQ(sheet.text(4, 3), QStringLiteral("01.03.2026 10:00"));
    EXPECT_EQ(sheet.number(10, 5), 700.5);
    EXPECT_EQ(sheet.text(11, 1), QStringLiteral("ИТОГО"));
    EXPECT_EQ(sheet.mergeAt(11, 1), office::CellRange::of(11, 1, 11, 4));
    EXPECT_EQ(sheet.formula(11, 5), QStringLiteral("SUM(E4:E10)"));
    EXPECT_DOUBLE_EQ(sheet.number(11, 5), 2803.5);
    EXPECT_EQ(sheet.style(11, 5).numberFormat, QStringLiteral("#0.00"));
    EXPECT_EQ(sheet.style(4, 5).numberFormat, QStringLiteral("#0.00"));
    EXPECT_TRUE(m_choices.isEmpty()); // the journals never ask for columns
    EXPECT_EQ(m_prompts->texts().last(),
              QStringLiteral("Печатная форма журнала документов выполнена и сохранена в файле "
                             "\"Журнал документов Приход.xlsx\"."));
    EXPECT_EQ(m_status.last(), QStringLiteral("Печатная форма журнала документов выполнена."));
    EXPECT_EQ(m_shown.size(), 1);
}

TEST_F(ReferencePrintTest, ListTextsBecomeNumbersUnlessTheyAreText) {
    // Currencies: no number column, three list columns.
    reports::PrintReferenceBook(Input(
        42,
        list({QStringLiteral("Наименование"), QStringLiteral("Кратко"), QStringLiteral("Статус")},
             {{QStringLiteral("0,5"), QStringLiteral("007"), QStringLiteral("две\r\nстроки")}},
             {0})));
    // The template is missing: the question names it, "Нет" is the default.
    EXPECT_EQ(m_prompts->texts().last(),
              QStringLiteral("Шаблон справочника не найден! Он должен находиться в файле "
                             "\"Справочник Валюты (шаблон).xlsx\" в папке \"Шаблоны\". Выполнить "
                             "печать без шаблона?"));
    EXPECT_TRUE(documents().isEmpty());

    m_prompts->queueAnswer(Answer::Yes);
    settings::SaveSetting(settings::SectionUser, QStringLiteral("Spr42"), QStringLiteral("1"));
    reports::PrintReferenceBook(Input(
        42,
        list({QStringLiteral("Наименование"), QStringLiteral("Кратко"), QStringLiteral("Статус")},
             {{QStringLiteral("0,5"), QStringLiteral("007"), QStringLiteral("две\r\nстроки")}},
             {0})));
    EXPECT_EQ(m_choices.last(), QStringLiteral("Spr42"));
    EXPECT_TRUE(m_status.contains(QStringLiteral("Создаем рабочий лист")));
    office::Workbook book = printed(QStringLiteral("Справочник Валюты.xlsx"));
    const office::Sheet& sheet = book.sheet(0);
    EXPECT_EQ(sheet.value(4, 1), office::CellValue(0.5));
    // The short ticks "1" are filled up with "1": nothing is removed.
    EXPECT_EQ(sheet.value(4, 2), office::CellValue(7.0));
    EXPECT_EQ(sheet.value(4, 3), office::CellValue(QStringLiteral("две строки")));
    EXPECT_EQ(sheet.mergeAt(1, 1), office::CellRange::of(1, 1, 1, 3));
}

TEST_F(ReferencePrintTest, UntickedColumnsAndSelectionShapeTheTable) {
    ASSERT_TRUE(writeTemplate(QStringLiteral("Справочник Типы меню (шаблон).xlsx")));
    settings::SaveSetting(settings::SectionUser, QStringLiteral("Spr35"), QStringLiteral("101"));
    const QStringList captions = {QStringLiteral("Наименование"), QStringLiteral("Формировать"),
                                  QStringLiteral("Сумма")};
    const std::vector<QStringList> rows = {
        {QStringLiteral("Ясли"), QStringLiteral("да"), QStringLiteral("100")},
        {QStringLiteral("Сад"), QStringLiteral("да"), QStringLiteral("95")},
        {QStringLiteral("Школа"), QStringLiteral("нет"), QStringLiteral("90")},
    };
    struct Case {
        std::vector<int> selected;
        QStringList names;
    };
    const Case cases[] = {
        {{}, {"Ясли", "Сад", "Школа"}},  // none selected: every row, not an empty table
        {{1}, {"Ясли", "Сад", "Школа"}}, // one: every row
        {{0, 2}, {"Ясли", "Школа"}},     // two or more: only those
    };
    int n = 0;
    for (const Case& c : cases) {
        reports::PrintReferenceBook(Input(35, list(captions, rows, c.selected)));
        const QString name = n == 0 ? QStringLiteral("Справочник Типы меню.xlsx")
                                    : QStringLiteral("Справочник Типы меню (%1).xlsx").arg(n);
        ++n;
        office::Workbook book = printed(name);
        const office::Sheet& sheet = book.sheet(0);
        QStringList names;
        QList<double> sums;
        for (int r = 4; !sheet.text(r, 2).isEmpty(); ++r) {
            names << sheet.text(r, 2);
            sums << sheet.number(r, 3); // the second list column went: the sum moved left
        }
        EXPECT_EQ(names, c.names);
        EXPECT_EQ(sums.value(0), 100);
        EXPECT_EQ(sheet.text(3, 3), QStringLiteral("Сумма долей сут. потребности, %"));
        EXPECT_EQ(sheet.mergeAt(1, 1), office::CellRange::of(1, 1, 1, 3));
        EXPECT_TRUE(sheet.style(1, 1).bold);
        QString title = core::globals().Modes.PluralCaptions.at(35);
        EXPECT_EQ(sheet.text(1, 1), title.remove(QLatin1Char(':')));
        EXPECT_EQ(sheet.name(), title.left(31));
    }
}

TEST_F(ReferencePrintTest, SmallListsAskAndCancelledChoiceSaysSo) {
    const auto categories = list({QStringLiteral("Наименование")}, {{QStringLiteral("Супы")}});
    m_prompts->queueAnswer(Answer::No);
    reports::PrintReferenceBook(Input(0, categories));
    EXPECT_EQ(m_prompts->texts(),
              QStringList{QStringLiteral("Печатать справочник Категории блюд?")});
    EXPECT_TRUE(m_choices.isEmpty());

    m_confirm = false;
    reports::PrintReferenceBook(Input(
        29, list(QStringList(6, QStringLiteral("x")), {QStringList(6, QStringLiteral("a"))})));
    EXPECT_EQ(m_choices, QStringList{QStringLiteral("Spr29")});
    EXPECT_EQ(m_status.last(), QStringLiteral("Печатная форма не создана."));
    EXPECT_TRUE(documents().isEmpty());
}
