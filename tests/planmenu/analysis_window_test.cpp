// The menu analyses window: captions, one computation per opening, its combo box, its own
// build and its print.
#include "analysis_fixture.h"

#include "core/globals.h"
#include "core/listview.h"
#include "core/printfinish.h"
#include "core/statustext.h"
#include "core/windowmodes.h"
#include "office/cellstyle.h"
#include "office/pageflow.h"
#include "office/sheet.h"
#include "office/workbook.h"
#include "planmenu/analysis/analysisprint.h"
#include "planmenu/analysis/frmrashod.h"
#include "planmenu/analysis/frmsummarypanel.h"
#include "refbooks/frmsprav.h"
#include "settings/datafolder.h"
#include "support/readableprint.h"
#include "vb/clock.h"

#include <QComboBox>
#include <QDir>
#include <QTabBar>

using namespace planmenu::analysis;

namespace {

class WindowTest : public AnalysisTest {
protected:
    void SetUp() override {
        AnalysisTest::SetUp();
        vb::Clock::setFixed(QDateTime(QDate(2026, 3, 15), QTime(10, 0, 0)));
        menu = menuType(QStringLiteral("Основное*"), 8);
        db().execute(QStringLiteral("UPDATE type_menu SET allDays=-1"));
        children = eaterType(QStringLiteral("Дети"), menu);
        const auto d1 = day(menu, QStringLiteral("День 1"));
        const auto m = meal(QStringLiteral("Завтрак"));
        const auto g = group(QStringLiteral("Продукты"));
        const auto groats = product(QStringLiteral("Крупа"), g, unit(QStringLiteral("кг"), 1000));
        const auto porridge = dish(QStringLiteral("Каша"), 5, 5, 20, 150);
        line(porridge, groats, 50, 50);
        output(porridge, children, 200);
        plan(d1, m, porridge);
        foodNorm(children, groats, 100, QStringLiteral("Крупы"));
        core::globals().PlanMenuTypeId = menu;
        RegisterAnalysisPrints();
        m_previous = core::SetStatusTextSink([this](const QString& text) {
            if (text == QStringLiteral("Анализ плана-меню выполнен."))
                ++m_runs;
        });
    }
    void TearDown() override {
        core::SetStatusTextSink(m_previous);
        vb::Clock::clearFixed();
        AnalysisTest::TearDown();
    }
    std::int64_t menu = 0, children = 0;
    int m_runs = 0;
    core::StatusTextSink m_previous;
};

TEST_F(WindowTest, CaptionsWithSeasonAndOneComputationPerOpening) {
    frmRashod norms(core::OpenRequest(core::WindowMode::NormsAnalysis));
    EXPECT_EQ(norms.windowTitle(),
              QStringLiteral(
                  "Анализ плана-меню \"Основное (летне-осенний)\" на соответствие нормам питания"));
    EXPECT_EQ(m_runs, 1);
    norms.Form_Activate(); // the same second
    EXPECT_EQ(m_runs, 1);
    vb::Clock::setFixed(QDateTime(QDate(2026, 3, 15), QTime(10, 0, 1)));
    norms.Form_Activate();
    EXPECT_EQ(m_runs, 2);
    EXPECT_FALSE(norms.upperRows().empty());
    EXPECT_EQ(norms.Cm1->count(), 2); // the day and "Все дни ПМ"

    frmRashod repeats(core::OpenRequest(core::WindowMode::DishRepeatsAnalysis));
    EXPECT_EQ(
        repeats.windowTitle(),
        QStringLiteral(
            "Анализ плана-меню \"Основное (летне-осенний)\" на повтор блюд в разрезе 3х дней"));
    EXPECT_EQ(repeats.Спр->rowCount(), 1);
    EXPECT_EQ(repeats.Спр2->rowCount(), 1);
}

TEST_F(WindowTest, ANormsAnalysisThatCannotBeMadeSaysSoAndKeepsItsLists) {
    frmRashod norms(core::OpenRequest(core::WindowMode::NormsAnalysis));
    const int upper = norms.Спр->rowCount();
    const int lower = norms.Спр2->rowCount();
    ASSERT_GT(upper, 0);
    ASSERT_GT(lower, 0);
    core::globals().ModalStock = -1;
    db().execute(QStringLiteral("DROP TABLE norms"));
    const QString cannot =
        QStringLiteral("Извините, невозможно создать \"Анализ\", сообщите разработчику!");
    m_prompts->clear();
    norms.ref();
    EXPECT_EQ(m_prompts->texts(), QStringList{cannot});
    EXPECT_EQ(m_runs, 1);
    EXPECT_EQ(core::globals().ModalStock, -1);
    m_prompts->clear();
    norms.Cm1->setCurrentIndex(1); // the table by day of another choice
    EXPECT_EQ(m_prompts->texts(), QStringList{cannot});
    EXPECT_EQ(norms.Спр->rowCount(), upper);
    EXPECT_EQ(norms.Спр2->rowCount(), lower);
}

TEST_F(WindowTest, EachWindowKeepsItsOwnPlanMenu) {
    frmRashod first(core::OpenRequest(core::WindowMode::ProductsInDishesAnalysis));
    EXPECT_EQ(first.Спр->rowCount(), 1);
    const auto other = menuType(QStringLiteral("Другое"));
    core::globals().PlanMenuTypeId = other;
    frmRashod second(core::OpenRequest(core::WindowMode::ProductsInDishesAnalysis));
    EXPECT_EQ(second.Спр->rowCount(), 0);
    first.ref();
    EXPECT_EQ(first.menuTypeId(), menu);
    EXPECT_EQ(first.Спр->rowCount(), 1);
    EXPECT_EQ(first.Спр2->rowCount(), 1);
}

TEST_F(WindowTest, FactorChoiceRecomputesAndPrintIsReadBack) {
    frmRashod shares(core::OpenRequest(core::WindowMode::DistributionAnalysis));
    EXPECT_EQ(shares.Cm1->currentText(), QStringLiteral("Калорийность"));
    EXPECT_EQ(m_runs, 1);
    shares.Cm1->setCurrentIndex(1);
    EXPECT_EQ(m_runs, 2);

    ASSERT_TRUE(QDir().mkpath(settings::dataPath(QStringLiteral("Документы"))));
    frmRashod norms(core::OpenRequest(core::WindowMode::NormsAnalysis));
    m_prompts->queueAnswer(prompt::Answer::Yes);
    norms.bPrint_Click();
    EXPECT_EQ(m_prompts->texts().last(), QStringLiteral("Печатать Анализ \"План-меню\"?"));
    const QString path = core::DocumentsFolder() + QStringLiteral("/Анализ плана-меню.xlsx");
    ASSERT_TRUE(QFile::exists(path));
    office::Workbook book = ReadablePrint(path);
    const office::Sheet& sheet = book.sheet(0);
    EXPECT_EQ(sheet.text(1, 1), norms.windowTitle());
    EXPECT_EQ(sheet.text(2, 1), QStringLiteral("План-меню проанализирован по всем дням"));
    // Each list under a caption saying what it holds, then its heads.
    EXPECT_EQ(sheet.text(4, 1), QStringLiteral("Итог за анализируемый период"));
    EXPECT_EQ(sheet.text(5, 1), QStringLiteral("Продукт"));
    EXPECT_EQ(sheet.text(6, 1), norms.upperRows().front().text(1));
    int lower = 0;
    for (int row = 6; row <= sheet.rowCount() && lower == 0; ++row)
        if (sheet.text(row, 1).startsWith(QStringLiteral("По дням: ")))
            lower = row;
    ASSERT_GT(lower, 0);
    EXPECT_EQ(sheet.text(lower + 1, 1), QStringLiteral("Продукт"));
}

// The lists go to the print as named arguments and come back with their looks.
TEST_F(WindowTest, PrintedListsKeepTextsBoldAndRed) {
    PrintedList list;
    for (const char* caption : {"", "Группа", "План"}) {
        AnalysisColumn column;
        column.caption = QString::fromUtf8(caption);
        list.columns.push_back(column);
    }
    AnalysisRow group;
    group.kind = RowKind::NormGroup;
    group.set(0, QString());
    group.set(1, QStringLiteral("Крупы"), true, RedColour());
    group.set(2, QStringLiteral("12,5"));
    list.rows = {group};
    const core::PrintArgs args = AnalysisPrintArgs(QStringLiteral("Анализ"), QStringLiteral("Все"),
                                                   QStringLiteral("Анализ распределения"), {list});
    const auto back = PrintedListsOf(args);
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0].columns[2].caption, QStringLiteral("План"));
    ASSERT_EQ(back[0].rows.size(), 1u);
    EXPECT_EQ(back[0].rows[0].kind, RowKind::NormGroup);
    EXPECT_EQ(texts(back[0].rows[0]), (QStringList{"", "Крупы", "12,5"}));
    EXPECT_TRUE(back[0].rows[0].cells[1].bold);
    EXPECT_TRUE(red(back[0].rows[0], 1));
    EXPECT_FALSE(red(back[0].rows[0], 2));

    ASSERT_TRUE(QDir().mkpath(settings::dataPath(QStringLiteral("Документы"))));
    ASSERT_TRUE(core::RunPrint(core::prints::MenuAnalysis, args));
    ASSERT_TRUE(core::RunPrint(core::prints::MenuAnalysis, args));
    // The second print does not overwrite the first.
    const QString second =
        core::DocumentsFolder() + QStringLiteral("/Анализ распределения (1).xlsx");
    ASSERT_TRUE(QFile::exists(second));
    office::Workbook book = ReadablePrint(second);
    const office::Sheet& sheet = book.sheet(0);
    EXPECT_EQ(sheet.text(2, 1), QStringLiteral("Все"));
    EXPECT_EQ(sheet.text(4, 2), QStringLiteral("План"));
    EXPECT_EQ(sheet.text(5, 1), QStringLiteral("Крупы"));
    EXPECT_TRUE(sheet.style(5, 1).bold);
    EXPECT_EQ(sheet.style(5, 1).fontColor, 0xFF0000u);
    EXPECT_EQ(sheet.text(5, 2), QStringLiteral("12,5"));
    EXPECT_EQ(sheet.style(5, 2).fontColor, 0u);
}

TEST_F(WindowTest, SummaryPanelShowsTheBuiltSummary) {
    FrmSummaryPanel panel(true);
    panel.TS->setCurrentIndex(1);
    PlanSummaryOptions o;
    o.menuTypeId = menu;
    o.dayId = db().scalar(QStringLiteral("SELECT min(id) FROM days")).toInt64();
    o.scope = panel.scope();
    panel.show(BuildPlanSummary(db(), o));
    EXPECT_EQ(panel.TS->tabText(1), QStringLiteral("День 1"));
    EXPECT_GT(panel.Справ->rowCount(), 5);
    EXPECT_EQ(panel.Справ->text(1, 2), QStringLiteral("10"));
    ASSERT_NE(panel.Check5, nullptr);
}

// The planned days carry the same summary, run by a click on a tab: the whole plan-menu and
// the chosen day, without a list of the day's dishes.
TEST_F(WindowTest, PlannedDaysShowTheSummaryOnATabClick) {
    refbooks::frmSprav days(core::OpenRequest(*core::ModeFromNumber(31)));
    FrmSummaryPanel* panel = days.summaryPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->Check5, nullptr);
    ASSERT_EQ(days.masterList()->rowCount(), 1);
    days.masterList()->selectRow(0);
    panel->TS->setCurrentIndex(1);
    days.TS_Click();
    EXPECT_EQ(panel->TS->tabText(1), QStringLiteral("День 1"));
    EXPECT_EQ(panel->Справ->text(1, 1), QStringLiteral("Белки, г"));
    EXPECT_EQ(panel->Справ->text(1, 2), QStringLiteral("10"));
    panel->TS->setCurrentIndex(0);
    days.TS_Click();
    EXPECT_EQ(panel->Справ->text(0, 1), QStringLiteral("В целом:"));
    // A day without dishes hides the panel; choosing a day brings its tab strip back.
    db().execute(QStringLiteral("DELETE FROM plan_menu"));
    days.TS_Click();
    EXPECT_TRUE(panel->isHidden());
    days.Спр_ItemClick(0);
    EXPECT_FALSE(panel->isHidden());
    EXPECT_FALSE(panel->TS->isHidden());
    // Any other mode has no panel.
    refbooks::frmSprav meals(core::OpenRequest(*core::ModeFromNumber(7)));
    EXPECT_EQ(meals.summaryPanel(), nullptr);
}

// A list longer than its pages: every page opens with the list's caption and heads and, inside
// an eater type's part, with its section and eater type; a norm group never breaks.
TEST(AnalysisPrint, EveryPageSaysWhatItsRowsAre) {
    PrintedList list;
    list.caption = QStringLiteral("Итог за анализируемый период");
    for (const char* caption : {"", "Продукт", "План, г", "Норма, г"})
        list.columns.push_back({QString::fromUtf8(caption), 0, 0, 0, {}, 0});
    const auto add = [&list](RowKind kind, const QString& text) {
        AnalysisRow row;
        row.kind = kind;
        row.set(1, text, kind != RowKind::Product);
        if (kind != RowKind::Product)
            row.set(3, kind == RowKind::NormGroup ? QStringLiteral("100") : QString());
        list.rows.push_back(row);
    };
    add(RowKind::Title, QStringLiteral("Итог"));
    for (const char* eater : {"Учащиеся", "Сотрудники"}) {
        add(RowKind::EaterHeading, QString::fromUtf8(eater));
        for (int group = 1; group <= 12; ++group) {
            add(RowKind::NormGroup, QStringLiteral("Группа %1").arg(group));
            for (int product = 1; product <= 7; ++product)
                add(RowKind::Product, QStringLiteral("Продукт %1").arg(product));
        }
    }
    add(RowKind::Closing, QString());
    office::Workbook book =
        AnalysisWorkbook(QStringLiteral("Анализ"), QStringLiteral("Все дни"), {list});
    const office::Sheet& sheet = book.sheet(0);
    const std::vector<int> starts = office::PageStarts(sheet);
    ASSERT_GE(starts.size(), 3u);
    for (std::size_t i = 1; i < starts.size(); ++i) {
        const int start = starts[i];
        EXPECT_EQ(sheet.text(start, 1), list.caption) << start;
        EXPECT_EQ(sheet.text(start + 1, 1), QStringLiteral("Продукт")) << start;
        EXPECT_EQ(sheet.text(start + 2, 1), QStringLiteral("Итог")) << start;
        const QString eater = sheet.text(start + 3, 1);
        EXPECT_TRUE(eater == QStringLiteral("Учащиеся") || eater == QStringLiteral("Сотрудники"))
            << start << " " << eater.toStdString();
        EXPECT_TRUE(sheet.text(start + 4, 1).startsWith(QStringLiteral("Группа"))) << start;
    }
}

} // namespace
