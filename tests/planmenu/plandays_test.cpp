// Planned days made for a type of menu that has none.
#include "bookfixture.h"

#include "core/dbhelpers.h"
#include "planmenu/plandays.h"

namespace {

class PlanDaysTest : public BookTest {
protected:
    // Returns the names of a menu type's planned days in the order their rows were inserted, so
    // tests can check both how many there are and what they are called.
    QStringList days(std::int64_t menu) {
        QStringList names;
        for (const auto& row :
             db().query(QStringLiteral("SELECT dname FROM days WHERE id_type_menu=? ORDER BY id"),
                        {Id(menu)}))
            names << row.at(0).toString();
        return names;
    }
};

TEST_F(PlanDaysTest, TheAnswerGivesTheNumberOfDaysOrAWarning) {
    const char* warning = "Не введено количество дней!";
    // Each case is an answer, the number of days it should create, and the warning expected
    // afterwards. For example, "2,6" should make 3 days, and an empty answer makes none without
    // any warning.
    const std::tuple<const char*, int, const char*> cases[] = {
        {"5", 5, nullptr},  {"2,6", 3, nullptr},  {" 4 ", 4, nullptr},   {"0", 0, warning},
        {"-3", 0, warning}, {"дней", 0, warning}, {"40000", 0, warning}, {"", 0, nullptr},
    };
    for (const auto& [answer, made, message] : cases) {
        SCOPED_TRACE(answer);
        const auto menu = menuType(QStringLiteral("Основное"));
        // Clears the prompts log so the message count below covers only this case's question and
        // any warning.
        m_prompts->clear();
        m_prompts->queueInput(QString::fromUtf8(answer));
        EXPECT_EQ(planmenu::CreatePlanDays(menu, 0), made > 0);
        EXPECT_EQ(days(menu).size(), made);
        const QStringList texts = m_prompts->texts();
        ASSERT_GE(texts.size(), 1);
        // One message is the question itself, and a second one is the warning.
        EXPECT_EQ(m_prompts->messages().size(), message ? 2u : 1u);
        if (message) {
            EXPECT_EQ(texts.last(), QString::fromUtf8(message));
        }
    }
}

TEST_F(PlanDaysTest, DaysAreNamedInOrderAndMadeOnlyForATypeWithoutThem) {
    const auto menu = menuType(QStringLiteral("Летнее"));
    // A cancelled question must create nothing. Given a count of 3, the call makes the days
    // without asking, and a later call for a type that already has days returns false without
    // asking anything.
    m_prompts->queueInputCancel();
    EXPECT_FALSE(planmenu::CreatePlanDays(menu, 0));
    EXPECT_TRUE(days(menu).isEmpty());
    EXPECT_TRUE(planmenu::CreatePlanDays(menu, 3));
    EXPECT_EQ(days(menu), (QStringList{"День 1", "День 2", "День 3"}));
    const auto asked = m_prompts->messages().size();
    EXPECT_FALSE(planmenu::CreatePlanDays(menu, 0));
    EXPECT_EQ(m_prompts->messages().size(), asked);
    EXPECT_EQ(days(menu).size(), 3);
}

TEST_F(PlanDaysTest, PlanDayAfterStepsWithinTheCycleWithoutGoingRound) {
    const auto menu = menuType(QStringLiteral("Десятидневное"));
    const auto other = menuType(QStringLiteral("Другое"));
    ASSERT_TRUE(planmenu::CreatePlanDays(menu, 10));
    ASSERT_TRUE(planmenu::CreatePlanDays(other, 2));
    std::vector<std::int64_t> ids;
    for (const auto& row : db().query(
             QStringLiteral("SELECT id FROM days WHERE id_type_menu=? ORDER BY id"), {Id(menu)}))
        ids.push_back(row.at(0).toInt64());
    // This is a day that belongs to another menu type. Stepping from it inside this menu's cycle
    // is expected to yield 0.
    const auto otherFirst =
        core::LookupValue(QStringLiteral("SELECT min(id) AS m FROM days WHERE id_type_menu=?"),
                          QStringLiteral("m"), {Id(other)})
            .toInt64();
    struct Case {
        std::int64_t day;
        std::int64_t steps;
        std::int64_t expected;
    };
    // Steps that run past the tenth day, or are negative, are expected to give 0 rather than
    // wrapping round. For example, starting at ids[8] and taking 2 steps gives 0.
    const Case cases[] = {
        {ids[2], 2, ids[4]}, {ids[8], 2, 0},     {ids[8], 1, ids[9]}, {ids[0], 0, ids[0]},
        {ids[3], 0, 0},      {otherFirst, 1, 0}, {ids[5], -1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.steps);
        EXPECT_EQ(planmenu::PlanDayAfter(db(), c.day, c.steps, menu), c.expected);
    }
}

} // namespace
