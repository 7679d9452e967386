// The due check that starts an automatic order once its set-ups are saved.
#include "autoordertest.h"

#include "stock/autoorderreminder.h"

namespace {

class AutoOrderReminderTest : public AutoOrderTest {
protected:
    // Turns on the VestSkl and AvtSpis settings and puts a dish of one product on the first plan
    // day, so the plan-menu is not empty.
    void SetUp() override {
        AutoOrderTest::SetUp();
        setInf(QStringLiteral("VestSkl"), true);
        setInf(QStringLiteral("AvtSpis"), true);
        const auto p = productWithRule(QStringLiteral("Картофель"), kg, 2);
        place(days[0], dish(QStringLiteral("Пюре"), p, 100, pupils, 200));
    }
    // Like a recorded order, but always from the first plan day; approved is stored as the order's
    // status.
    void automaticOrder(const QDate& date, bool approved) {
        const auto order = add(QStringLiteral("orders"),
                               {{QStringLiteral("odate"), db::Value::fromDate(date)},
                                {QStringLiteral("status"), db::Value::fromBool(approved)}});
        add(QStringLiteral("ZAKAZ"), {{QStringLiteral("id_type_menu"), Id(menu)},
                                      {QStringLiteral("id_day"), Id(days[0])},
                                      {QStringLiteral("id_orders"), Id(order)}});
    }
    // Runs the check; answers whether the order ran (its day dialog was shown).
    bool due() {
        // Both records are cleared first, so each call reports only what this check did.
        dialogs.choices.clear();
        m_prompts->clear();
        stock::CheckAutoOrderDue(db(), dialogs);
        return !dialogs.choices.empty();
    }
    // The prompt shown before a due order runs.
    const QString reminder = QStringLiteral("Необходимо выполнить заказ продуктов.");
};

TEST_F(AutoOrderReminderTest, AnOrderIsDueAfterThePeriodOfTheLastApprovedAutomaticOrder) {
    const auto id = setUp(menu, storeA, 7, {{pupils, 25}});
    EXPECT_TRUE(due());
    EXPECT_EQ(m_prompts->texts(), QStringList{reminder});
    // The period is at most five days.
    EXPECT_EQ(
        db().scalar(QStringLiteral("SELECT day FROM AvtZak WHERE IDAvt=?"), {Id(id)}).toInt64(), 5);
    // Taking the fixture's today as 15 March (the date the stock tests assert): with day=3, an
    // approved order of 12 March gives 12 + 3 = 15, which is due; one of 13 March gives 16, which
    // is not; with day=2 it gives 15 again, which is due.
    db().execute(QStringLiteral("UPDATE AvtZak SET day=3"));
    automaticOrder(QDate(2026, 3, 13), false); // a draft does not count
    // The approved order dated 12 March is the last approved one, since the 13 March order is only
    // a draft.
    automaticOrder(QDate(2026, 3, 12), true);
    EXPECT_TRUE(due());
    automaticOrder(QDate(2026, 3, 13), true);
    EXPECT_FALSE(due());
    EXPECT_TRUE(m_prompts->texts().isEmpty());
    db().execute(QStringLiteral("UPDATE AvtZak SET day=2"));
    EXPECT_TRUE(due());
}

TEST_F(AutoOrderReminderTest, NothingIsDueWithoutStockKeepingOrEaters) {
    // With stock keeping off, the check leaves the stored 7 days untouched.
    setUp(menu, storeA, 7, {{pupils, 0}});
    setInf(QStringLiteral("VestSkl"), false);
    EXPECT_FALSE(due());
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT day FROM AvtZak")).toInt64(), 7);
    setInf(QStringLiteral("VestSkl"), true);
    // With stock keeping on, the days are cut to 5 even though no eater count is above zero and
    // nothing is ordered.
    EXPECT_FALSE(due());
    EXPECT_TRUE(m_prompts->texts().isEmpty());
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT day FROM AvtZak")).toInt64(), 5);
}

// An empty plan_menu gives its own warning and no order, so no day dialog.
TEST_F(AutoOrderReminderTest, AnEmptyPlanMenuIsWarnedAbout) {
    setUp(menu, storeA, 3, {{pupils, 25}});
    db().execute(QStringLiteral("DELETE FROM plan_menu"));
    EXPECT_FALSE(due());
    EXPECT_EQ(m_prompts->texts(),
              QStringList{QStringLiteral("Невозможно выполнить автоматический заказ продуктов "
                                         "питания, так как не заполнен справочник "
                                         "\"План-меню\".")});
}

} // namespace
