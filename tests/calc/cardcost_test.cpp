/*
 * Tests card costing and the recalculation by category against a small kitchen built in SetUp.
 * Each expected number below is worked out from that fixture's prices and weights. The
 * "Бефстроганов" card costs 30 + 4 + 6 = 40 before markup, and the sauce costs 12.
 */
#include "kitchenfixture.h"

#include "calc/cardcost.h"
#include "core/statustext.h"
#include "prompt/scriptedprompt.h"

using namespace calc;

namespace {

class CardCostTest : public KitchenTest {
protected:
    void SetUp() override {
        KitchenTest::SetUp();
        const auto kg = unit(1000);
        meat = product(QStringLiteral("Говядина"), kg, 150);
        const auto onion = product(QStringLiteral("Лук"), kg, 80);
        const auto cream = product(QStringLiteral("Сливки"), kg, 100);
        const auto soups = database().insert(QStringLiteral("type_meal"),
                                             {{QStringLiteral("tname"), QStringLiteral("Супы")}});
        sauces = database().insert(QStringLiteral("type_meal"),
                                   {{QStringLiteral("tname"), QStringLiteral("Соусы")}});
        top = card(QStringLiteral("Бефстроганов"), soups, 12.5);
        sauce = card(QStringLiteral("Соус сливочный"), sauces, 50);
        line(top, meat, 200, 150); // 150 per kg * 200 g = 30
        line(top, onion, 50, 40);  // 4
        nested(top, sauce, 50);    // half of the sauce's 12
        nested(top, top, 30);      // names its own card: skipped
        // The comment and variant rows each carry 500 g of onion, which would add 40 apiece; the
        // totals of 40 show that neither is priced.
        comment(top, onion, 500, 500);
        variant(top, onion, 500, 500);
        line(sauce, cream, 120, 100);                                          // 12
        line(sauce, product(QStringLiteral("Соль"), std::nullopt, 5), 10, 10); // no unit: 0
    }
    std::int64_t meat = 0, top = 0, sauce = 0, sauces = 0;
};

TEST_F(CardCostTest, NestedCardAndMarkupCases) {
    struct Case {
        bool markupOn;
        db::Value own;
        bool withoutMarkup;
        double expected;
    };
    const std::vector<Case> cases{
        {false, 12.5, false, 40}, {true, 12.5, false, 45}, {true, db::Value(), false, 48},
        {true, 0, false, 48},     {true, 12.5, true, 40},
    };
    for (const auto& c : cases) {
        // Arguments are: seasonal weights off, the markup switch, and a global markup of 20 %.
        settingsRow(false, c.markupOn, 20);
        database().update(QStringLiteral("card_recipes"), QStringLiteral("id"), top,
                          {{QStringLiteral("nacenka"), c.own}});
        // With its own markup of 12.5 the card costs 40 × 1.125 = 45. When its own markup is null
        // or 0 the global 20 % applies, giving 48. The withoutMarkup flag keeps it at 40.
        EXPECT_DOUBLE_EQ(CalcCardCost(top, c.withoutMarkup), c.expected);
    }
    // The nested card's own markup never reaches the outer card, but applies to itself.
    EXPECT_DOUBLE_EQ(CalcCardCost(sauce, false), 18);
    EXPECT_DOUBLE_EQ(CalcCardCost(card(QStringLiteral("Пусто")), false), 0);
}

TEST_F(CardCostTest, RoundsHalfToEvenAndUsesSeasonalGrossWeight) {
    const auto kg = unit(1000);
    const auto spice = card(QStringLiteral("Пряность"));
    // The price of 2.5 per kg over 1 g gives 0.0025, which rounds half to even to 0.002 at three
    // decimals.
    line(spice, product(QStringLiteral("Перец"), kg, 2.5), 1, 1); // 0.0025 -> 0.002
    EXPECT_DOUBLE_EQ(CalcCardCost(spice, false), 0.002);
    // 3.15 with 15 % is 3.6225 exactly, though binary arithmetic makes it a hair more.
    const auto tea = card(QStringLiteral("Чай"));
    line(tea, product(QStringLiteral("Заварка"), kg, 70), 45, 45); // 3.1500000000000004
    settingsRow(false, true, 15);
    EXPECT_DOUBLE_EQ(CalcCardCost(tea, false), 3.622);

    const auto potato = product(QStringLiteral("Картофель"), kg, 100);
    // Only the 40 % period covers the fixture's current day, so the mash costs 13.333 + 1.5 =
    // 14.833 with seasonal weights and 10 + 1.5 = 11.5 without.
    season(potato, 7, 7, 20);
    season(potato, 2, 6, 40); // today, 15 March: 100 g become 133.33 g
    const auto mash = card(QStringLiteral("Пюре"));
    line(mash, potato, 100, 80);
    line(mash, meat, 10, 10); // no seasonal periods: 1.5
    settingsRow(true, false);
    EXPECT_DOUBLE_EQ(CalcCardCost(mash, false), 14.833);
    settingsRow(false, false);
    EXPECT_DOUBLE_EQ(CalcCardCost(mash, false), 11.5);
}

TEST_F(CardCostTest, RecalculationByCategoryAsksAndReportsProgress) {
    const auto other = card(QStringLiteral("Чай"), 99);
    line(other, meat, 10, 10);
    QStringList status;
    core::SetStatusTextSink([&](const QString& text) { status << text; });
    prompt::ScopedScriptedPrompt prompt;

    // A Cancel answer must store nothing, which the null cost of the sauce card shows.
    prompt->queueAnswer(prompt::Answer::Cancel);
    RecalcCategoryCosts(sauces);
    ASSERT_EQ(prompt->messages().size(), 1u);
    EXPECT_EQ(prompt->messages()[0].text,
              QStringLiteral("Пересчитать стоимость технологических карт категории \"Соусы\"? "
                             "\"Да\" - пересчет стоимости карт только выбранной категории, "
                             "\"Нет\" - пересчет стоимости всех технологических карт, "
                             "\"Отмена\" - не пересчитывать."));
    EXPECT_EQ(prompt->messages()[0].buttons, prompt::Buttons::YesNoCancel);
    EXPECT_EQ(prompt->messages()[0].icon, prompt::Icon::Question);
    EXPECT_TRUE(field(QStringLiteral("card_recipes"), sauce, QStringLiteral("cost")).isNull());

    prompt->clear();
    prompt->queueAnswer(prompt::Answer::Yes);
    RecalcCategoryCosts(sauces);
    EXPECT_DOUBLE_EQ(
        field(QStringLiteral("card_recipes"), sauce, QStringLiteral("cost")).toDouble(), 12);
    EXPECT_TRUE(field(QStringLiteral("card_recipes"), top, QStringLiteral("cost")).isNull());
    EXPECT_EQ(prompt->texts().last(), QStringLiteral("Пересчет выполнен."));
    // Only the one sauce card belongs to the category, hence 1 of 1, followed by the closing
    // status.
    EXPECT_EQ(status, (QStringList{QStringLiteral("Пересчитана стоимость карт 1 из 1"),
                                   QStringLiteral("Готово.")}));

    // Every card, a looping pair among them: the others are stored, the loop is named.
    const auto a = card(QStringLiteral("Тесто"));
    const auto b = card(QStringLiteral("Начинка"));
    nested(a, b, 10);
    nested(b, a, 10);
    prompt->clear();
    status.clear();
    prompt->queueAnswer(prompt::Answer::No);
    RecalcCategoryCosts(sauces);
    // Answering No recalculates all five cards (top, sauce, other, and the looping pair). The
    // "other" card, outside the category, stores 10 g × 150 per kg = 1.5.
    EXPECT_DOUBLE_EQ(field(QStringLiteral("card_recipes"), top, QStringLiteral("cost")).toDouble(),
                     40);
    EXPECT_DOUBLE_EQ(
        field(QStringLiteral("card_recipes"), other, QStringLiteral("cost")).toDouble(), 1.5);
    // The three messages are the question, the loop warning and the closing notice. Five progress
    // lines plus the closing status make six status lines.
    ASSERT_EQ(prompt->messages().size(), 3u);
    EXPECT_EQ(prompt->messages()[1].icon, prompt::Icon::Warning);
    EXPECT_TRUE(prompt->messages()[1].text.contains(QStringLiteral("\"Тесто\" → \"Начинка\"")));
    EXPECT_EQ(status.size(), 6);
    EXPECT_EQ(status[4], QStringLiteral("Пересчитана стоимость карт 5 из 5"));

    prompt->clear();
    status.clear();
    prompt->queueAnswer(prompt::Answer::Yes);
    RecalcCategoryCosts(12345); // a category without cards
    // For a category without cards the question is still asked, but no progress and no closing
    // notice follow.
    EXPECT_EQ(prompt->messages().size(), 1u);
    EXPECT_TRUE(status.isEmpty());
    // The sink captures the local list by reference, so it is cleared before the list goes out of
    // scope.
    core::SetStatusTextSink({});
}

} // namespace
