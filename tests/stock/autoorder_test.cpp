// The automatic order from the set-ups to the written order, as a run goes.
#include "autoordertest.h"

#include "core/actionlog.h"
#include "core/globals.h"
#include "core/progressbar.h"
#include "stock/autoorderdemand.h"

#include <QFile>

#include <set>
#include <tuple>

namespace {

class AutoOrderRunTest : public AutoOrderTest {
protected:
    void SetUp() override {
        AutoOrderTest::SetUp();
        potato = productWithRule(QStringLiteral("Картофель"), kg, 2);
        milk = productWithRule(QStringLiteral("Молоко"), kg, 3, 70);
        salt = productWithRule(QStringLiteral("Соль"), g, 1);
        puree = dish(QStringLiteral("Картофельное пюре"), potato, 120, pupils, 200);
        output(puree, seniors, 250);
        soup = dish(QStringLiteral("Суп молочный"), milk, 50, pupils, 250);
        line(soup, salt, 1.3, 1.3);
        place(days[0], puree);
        place(days[0], soup);
        place(days[1], puree);
        place(days[2], soup);
        batch(potato, receipt(QDate(2026, 3, 1), true), storeA, kg, 5, 30);
        opening(salt, storeA, g, 250, 0.02, std::nullopt);
    }
    // The demand per product of the last set-up: product to quantity.
    std::map<std::int64_t, double> demand() {
        std::map<std::int64_t, double> out;
        for (const auto& r : db().query(QStringLiteral("SELECT pid, kol FROM VREM_TAB_KOL")))
            out[r.at(0).toInt64()] = r.at(1).toDouble();
        return out;
    }
    QString log() {
        QFile file(core::ActionLogPath());
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
    std::int64_t potato = 0, milk = 0, salt = 0, puree = 0, soup = 0;
};

// Records the flag the editor sees while it shows the order, and whether the progress bar is
// still shown then.
class FlagWatchingDialogs : public ScriptedAutoOrderDialogs {
public:
    FlagWatchingDialogs() {
        previous = core::SetProgressBarSink(
            {[this](int, int) { barShown = true; }, [](int) {}, [this] { barShown = false; }});
    }
    ~FlagWatchingDialogs() override { core::SetProgressBarSink(std::move(previous)); }
    std::optional<std::int64_t> ChoosePlanDay(const stock::PlanDayChoice& choice) override {
        barShownWhileChoosing = barShown;
        return ScriptedAutoOrderDialogs::ChoosePlanDay(choice);
    }
    void ShowOrder(std::int64_t orderId) override {
        flagWhileShown = core::globals().GeneratedDocumentFlag;
        barShownWhileReviewed = barShown;
        ScriptedAutoOrderDialogs::ShowOrder(orderId);
    }
    int flagWhileShown = 0;
    bool barShown = false;
    bool barShownWhileChoosing = false;
    bool barShownWhileReviewed = true;
    core::ProgressBarSink previous;
};

TEST_F(AutoOrderRunTest, OneSetUpIsOrderedAsCalculatedByHand) {
    setUp(menu, storeA, 2, {{pupils, 25}, {seniors, 10}});
    FlagWatchingDialogs shown;
    shown.days = {days[0]};
    const auto outcome = stock::RunAutoOrder(db(), shown);
    ASSERT_NE(outcome.orderId, 0);
    EXPECT_FALSE(outcome.cancelled);
    // Potatoes: 240 g for 25 pupils and 300 g for 10 seniors on two days, 18 kg less the 5
    // in stock; milk 125 g for 25 pupils on day 1, 3.125 kg kept to 3.12; salt 3.25 g raised
    // to 4 g a portion, 100 g, in stock.
    EXPECT_EQ(demand(), (std::map<std::int64_t, double>{{potato, 18}, {milk, 3.12}, {salt, 100}}));
    const decltype(orderLines(0)) expected = {{{potato, kg, storeA}, {13, 30}},
                                              {{milk, kg, storeA}, {3.12, 70}}};
    const auto lines = orderLines(outcome.orderId);
    ASSERT_EQ(lines.size(), 2u);
    for (const auto& [key, line] : lines) {
        EXPECT_NEAR(line.quantity, expected.at(key).quantity, 1e-6);
        EXPECT_NEAR(line.cost, expected.at(key).cost, 1e-6);
    }
    EXPECT_EQ(rows(QStringLiteral("ZAKAZ"), QStringLiteral("id_orders=? AND id_day=?"),
                   {Id(outcome.orderId), Id(days[0])}),
              1);
    // The demand rows of the set-up stay in VREMAUTOZ: product, grams a portion, type of
    // eaters, eaters and the product's rule.
    std::multiset<std::tuple<std::int64_t, double, std::int64_t, std::int64_t, std::int64_t>>
        demandRows;
    for (const auto& r :
         db().query(QStringLiteral("SELECT id, kol1, tid, koltip, rule_okr FROM VREMAUTOZ")))
        demandRows.insert({r.at(0).toInt64(), r.at(1).toDouble(), r.at(2).toInt64(),
                           r.at(3).toInt64(), r.at(4).toInt64()});
    EXPECT_EQ(demandRows, (decltype(demandRows){{potato, 240, pupils, 25, 2},
                                                {potato, 240, pupils, 25, 2},
                                                {potato, 300, seniors, 10, 2},
                                                {potato, 300, seniors, 10, 2},
                                                {milk, 125, pupils, 25, 3},
                                                {salt, 3.25, pupils, 25, 1}}));
    EXPECT_EQ(shown.shownOrders, std::vector<std::int64_t>{outcome.orderId});
    EXPECT_EQ(shown.flagWhileShown, -1);
    // The bar shows the run and is gone by the time the order is reviewed.
    EXPECT_TRUE(shown.barShownWhileChoosing);
    EXPECT_FALSE(shown.barShownWhileReviewed);
    EXPECT_FALSE(shown.barShown);
    EXPECT_EQ(core::globals().GeneratedDocumentFlag, 0);
    EXPECT_TRUE(log().contains(
        QStringLiteral("Выполняется автозаказ с условием  pm.id_day = %1 or pm.id_day = %2")
            .arg(days[0])
            .arg(days[1])));
    EXPECT_TRUE(m_prompts->texts().isEmpty());
}

TEST_F(AutoOrderRunTest, ALaterSetUpSeesWhatTheEarlierLeftAndCancellingEndsTheRunWithNothing) {
    const auto camp = menuType(QStringLiteral("Меню лагеря"));
    const auto campers = eaterType(QStringLiteral("Лагерь"), camp);
    const auto campDay =
        add(QStringLiteral("days"), {{QStringLiteral("dname"), QStringLiteral("День 1")},
                                     {QStringLiteral("id_type_menu"), Id(camp)}});
    const auto baked = dish(QStringLiteral("Картофель печеный"), potato, 100, campers, 100);
    place(campDay, baked);
    setUp(menu, storeA, 1, {{pupils, 10}}); // 2.4 kg of the 5
    setUp(menu, storeA, 1, {{seniors, 0}});
    db().execute(QStringLiteral("UPDATE type_eating SET status=0 WHERE id=?"), {Id(seniors)});
    setUp(camp, storeA, 1, {{campers, 30}}); // 3 kg: 0.4 short

    dialogs.days = {days[1], campDay};
    const auto outcome = stock::RunAutoOrder(db(), dialogs);
    // The set-up without an eater type in use asked nothing.
    ASSERT_EQ(dialogs.choices.size(), 2u);
    EXPECT_EQ(dialogs.choices[1].caption, QStringLiteral("Меню лагеря"));
    const auto lines = orderLines(outcome.orderId);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NEAR(lines.begin()->second.quantity, 0.4, 1e-6);
    EXPECT_EQ(rows(QStringLiteral("ZAKAZ")), 2);

    // The same with the second dialog cancelled: no order, no link, no word.
    db().execute(QStringLiteral("DELETE FROM order_point"));
    db().execute(QStringLiteral("DELETE FROM orders"));
    db().execute(QStringLiteral("DELETE FROM ZAKAZ"));
    ScriptedAutoOrderDialogs cancelling;
    cancelling.days = {days[1], std::nullopt};
    const auto cancelled = stock::RunAutoOrder(db(), cancelling);
    EXPECT_TRUE(cancelled.cancelled);
    EXPECT_EQ(rows(QStringLiteral("orders")), 0);
    EXPECT_EQ(rows(QStringLiteral("ZAKAZ")), 0);
    EXPECT_TRUE(cancelling.shownOrders.empty());
    EXPECT_TRUE(m_prompts->texts().isEmpty());
}

TEST_F(AutoOrderRunTest, WithoutShortagesOrSetUpsTheRunSaysSoAndWritesNothing) {
    const auto outcome = stock::RunAutoOrder(db(), dialogs);
    EXPECT_EQ(outcome.orderId, 0);
    EXPECT_TRUE(dialogs.choices.empty());
    EXPECT_EQ(m_prompts->texts(),
              QStringList{QStringLiteral("На указанные дни продуктов на складе достаточное "
                                         "количество. Автозаказ не выполнен.")});
    EXPECT_EQ(rows(QStringLiteral("orders")), 0);
}

TEST_F(AutoOrderRunTest, ADayNamedTwiceCountsTwiceAndSeasonalLossesApplyToday) {
    setUp(menu, storeA, 2, {{pupils, 25}});
    calc::Calculation once(db());
    const auto twice = stock::DemandRows(once, menu, {days[1], days[1], 0});
    EXPECT_EQ(twice.size(), 2u);
    stock::WriteDemandPerProduct(once, twice, storeA, QDate(2026, 3, 15));
    EXPECT_EQ(demand(), (std::map<std::int64_t, double>{{potato, 12}}));

    // 90 % of the weight is kept at the lowest loss (10 %), 80 % in March (20 %): 240 g
    // become 270 g, 6.75 kg for 25 pupils, 6.8 under the rule of tenths.
    add(QStringLiteral("SEZON"), {{QStringLiteral("id_PRODUCT"), Id(potato)},
                                  {QStringLiteral("MES_N"), 6},
                                  {QStringLiteral("MES_O"), 8},
                                  {QStringLiteral("PROZ"), 10}});
    add(QStringLiteral("SEZON"), {{QStringLiteral("id_PRODUCT"), Id(potato)},
                                  {QStringLiteral("MES_N"), 1},
                                  {QStringLiteral("MES_O"), 3},
                                  {QStringLiteral("PROZ"), 20}});
    setInf(QStringLiteral("Sezonnost"), true);
    calc::Calculation seasonal(db());
    stock::WriteDemandPerProduct(seasonal, stock::DemandRows(seasonal, menu, {days[1]}), storeA,
                                 QDate(2026, 3, 15));
    EXPECT_EQ(demand(), (std::map<std::int64_t, double>{{potato, 6.8}}));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT idss_verm FROM VREM_TAB_KOL")).toInt64(), storeA);
}

} // namespace
