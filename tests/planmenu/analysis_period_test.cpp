// The analysed period of a plan-menu type and its dialog.
#include "analysis_fixture.h"

#include "planmenu/analysis/analysisperiod.h"
#include "planmenu/analysis/frmparanaliz.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

using namespace planmenu::analysis;

namespace {

// Ten days of one menu type with the all-days flag set to -1, so the period starts unrestricted.
class PeriodTest : public AnalysisTest {
protected:
    void SetUp() override {
        AnalysisTest::SetUp();
        menu = menuType(QStringLiteral("Основное"));
        db().execute(QStringLiteral("UPDATE type_menu SET allDays=-1 WHERE id=?"), {Id(menu)});
        for (int i = 1; i <= 10; ++i)
            days.push_back(day(menu, QStringLiteral("День %1").arg(i)));
    }
    std::int64_t menu = 0;
    std::vector<std::int64_t> days;
};

TEST_F(PeriodTest, ConditionDayListAndSentence) {
    // With all days, the condition is an empty list, meaning no restriction, and the day list ends
    // with an all-days entry of id -1 after the ten days.
    EXPECT_TRUE(DayRangeCondition(db(), menu).empty());
    auto list = FillAnalysisDayList(db(), menu);
    ASSERT_EQ(list.size(), 11u);
    EXPECT_EQ(list.back().name, QStringLiteral("Все дни ПМ"));
    EXPECT_EQ(list.back().dayId, -1);
    EXPECT_EQ(*ShowAnalysisRange(db(), menu),
              QStringLiteral("План-меню проанализирован по всем дням"));

    // Starting at day 3 with a count of 5 gives days 3 to 7; the day list then shrinks to them
    // plus its closing entry.
    SaveAnalysisPeriod(db(), menu, {false, days[2], 5});
    EXPECT_EQ(DayRangeCondition(db(), menu),
              (std::vector<std::int64_t>{days[2], days[3], days[4], days[5], days[6]}));
    list = FillAnalysisDayList(db(), menu);
    ASSERT_EQ(list.size(), 6u);
    EXPECT_EQ(list.back().name, QStringLiteral("Все дни по настройкам"));
    EXPECT_EQ(
        *ShowAnalysisRange(db(), menu),
        QStringLiteral("План-меню проанализирован с \"День 3\" на количество дней равное 5."));
    // The run stops at the last day of the type.
    SaveAnalysisPeriod(db(), menu, {false, days[7], 5});
    EXPECT_EQ(DayRangeCondition(db(), menu).size(), 3u);
    // All days again keeps the run for later.
    SaveAnalysisPeriod(db(), menu, {true, 0, 0});
    EXPECT_EQ(ReadAnalysisPeriod(db(), menu)->startDay, days[7]);
    // A deleted start day asks for the settings.
    SaveAnalysisPeriod(db(), menu, {false, days[7], 5});
    db().execute(QStringLiteral("DELETE FROM days WHERE id=?"), {Id(days[7])});
    EXPECT_EQ(*ShowAnalysisRange(db(), menu),
              QStringLiteral("Необходимо произвести изменения в настройках для анализа. "
                             "Нажмите кнопку \"Параметры\"."));
    // Even with the start day deleted, the condition still returns two days.
    EXPECT_EQ(DayRangeCondition(db(), menu).size(), 2u);
    // An unknown menu type gives no sentence at all.
    EXPECT_FALSE(ShowAnalysisRange(db(), 99999).has_value());
}

TEST_F(PeriodTest, CountRulesOfTheArrows) {
    // The limit is the number of days left after the start index, but at least 1: 10 − 2 = 8, and
    // 3 − 5 falls back to 1.
    EXPECT_EQ(PeriodCountLimit(10, 2), 8);
    EXPECT_EQ(PeriodCountLimit(3, 5), 1);
    // The up arrow stops at the limit and the down arrow at 1. A comma decimal steps by one, so
    // 2,5 goes down to 1,5. PeriodCountValue gives 0 for text that is not a number.
    EXPECT_EQ(PeriodCountAfterArrow(QString(), 5, true), QStringLiteral("4"));
    EXPECT_EQ(PeriodCountAfterArrow(QString(), 3, true), QStringLiteral("3"));
    EXPECT_EQ(PeriodCountAfterArrow(QStringLiteral("7"), 7, true), QStringLiteral("7"));
    EXPECT_EQ(PeriodCountAfterArrow(QString(), 7, false), QStringLiteral("1"));
    EXPECT_EQ(PeriodCountAfterArrow(QStringLiteral("1"), 7, false), QStringLiteral("1"));
    EXPECT_EQ(PeriodCountAfterArrow(QStringLiteral("2,5"), 7, false), QStringLiteral("1,5"));
    EXPECT_EQ(PeriodCountValue(QStringLiteral("abc")), 0);
    EXPECT_EQ(PeriodCountValue(QStringLiteral("12")), 12);
}

TEST_F(PeriodTest, DialogEnablesDayChoiceAndStoresIt) {
    // Check1 starts checked from the stored all-days flag and keeps Combo1 disabled until it is
    // cleared.
    FrmParAnaliz dialog(menu);
    ASSERT_TRUE(dialog.loaded());
    EXPECT_TRUE(dialog.Check1->isChecked());
    EXPECT_FALSE(dialog.Combo1->isEnabled());
    dialog.Check1->setChecked(false);
    EXPECT_TRUE(dialog.Combo1->isEnabled());
    dialog.Txt->setText(QStringLiteral("5"));
    dialog.Combo1->setCurrentIndex(8); // two days left: the count goes back to 1
    EXPECT_EQ(dialog.Txt->text(), QStringLiteral("1"));
    dialog.Combo1->setCurrentIndex(2);
    dialog.Txt->setText(QStringLiteral("4"));
    // Ok_Click stores the cleared flag, the third day and the count 4.
    dialog.Ok_Click();
    const auto period = ReadAnalysisPeriod(db(), menu);
    EXPECT_FALSE(period->allDays);
    EXPECT_EQ(period->startDay, days[2]);
    EXPECT_EQ(period->countDays, 4);

    // For an id with no menu type, the dialog reports itself as not loaded and shows the support
    // prompt, which m_prompts records.
    FrmParAnaliz missing(424242);
    EXPECT_FALSE(missing.loaded());
    EXPECT_EQ(m_prompts->texts().last(),
              QStringLiteral("Что-то пошло не так, обратитесь в службу технической поддержки. "));
}

} // namespace
