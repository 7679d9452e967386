#include "kitchenfixture.h"

#include "calc/recalcafterchange.h"
#include "prompt/scriptedprompt.h"
#include "settings/appsettings.h"

using namespace calc;

namespace {

QString compositionQuestion(const QString& name) {
    return QStringLiteral("Вы изменили рецептуру. Пересчитать пищевую ценность технологической "
                          "карты \"") +
           name +
           QStringLiteral("\" с учетом химического состава продуктов и  \"% несъедобной части\" "
                          "продукта  из справочника \"Продукты\", а также с учетом \"Потери при "
                          "тепловой обработке, %\"?");
}

QString costQuestion(const QString& name) {
    return QStringLiteral("Вы изменили рецептуру, пересчитать стоимость технологической карты \"") +
           name + QStringLiteral("\"?");
}

class RecalcAfterChangeTest : public KitchenTest {
protected:
    void SetUp() override {
        KitchenTest::SetUp();
        cheese = product(QStringLiteral("Сыр"), unit(1000), 0);
        composition(cheese, 30, 0, 0, 0, 0);
        dish = card(name);
        line(dish, cheese, 55.5, 50);
    }
    void answer(std::initializer_list<prompt::Answer> answers) {
        for (auto a : answers)
            m_prompt->queueAnswer(a);
    }
    db::Value stored(const char* column) {
        return field(QStringLiteral("card_recipes"), dish, QString::fromLatin1(column));
    }
    const QString name = QStringLiteral("Сырники \"по-домашнему\"");
    std::int64_t cheese = 0, dish = 0;
    prompt::ScopedScriptedPrompt m_prompt;
};

TEST_F(RecalcAfterChangeTest, YesTwiceStoresCompositionAndRoundedCost) {
    database().execute(QStringLiteral("UPDATE products SET plpris=123.4567"));
    answer({prompt::Answer::Yes, prompt::Answer::Yes});
    AskRecalcCard(name, dish, false);
    EXPECT_EQ(m_prompt->texts(), (QStringList{compositionQuestion(name), costQuestion(name)}));
    for (const auto& message : m_prompt->messages()) {
        EXPECT_EQ(message.buttons, prompt::Buttons::YesNo);
        EXPECT_EQ(message.defaultButton, prompt::Answer::No);
        EXPECT_EQ(message.icon, prompt::Icon::Question);
    }
    EXPECT_DOUBLE_EQ(stored("fat").toDouble(), 15);
    EXPECT_DOUBLE_EQ(stored("cost").toDouble(), 6.852); // 55.5 g at 0.1234567
}

TEST_F(RecalcAfterChangeTest, NoToCompositionStillOffersCost) {
    database().execute(QStringLiteral("UPDATE products SET plpris=100"));
    answer({prompt::Answer::No, prompt::Answer::No});
    AskRecalcCard(name, dish, false);
    EXPECT_EQ(m_prompt->texts().size(), 2);
    EXPECT_TRUE(stored("fat").isNull());
    EXPECT_TRUE(stored("cost").isNull());
}

TEST_F(RecalcAfterChangeTest, WithoutPlannedPricesOnlyTheFirstQuestion) {
    answer({prompt::Answer::Yes});
    AskRecalcCard(name, dish, false);
    EXPECT_EQ(m_prompt->texts(), QStringList{compositionQuestion(name)});
}

TEST_F(RecalcAfterChangeTest, CardInALoopIsWarnedOfAndStillAskedItsCost) {
    database().execute(QStringLiteral("UPDATE products SET plpris=100"));
    const auto sauce = card(QStringLiteral("Соус"));
    nested(dish, sauce, 10);
    nested(sauce, dish, 10);
    answer({prompt::Answer::Yes, prompt::Answer::Yes});
    EXPECT_TRUE(AskRecalcCard(name, dish, true).empty());
    const QString loop = QStringLiteral(
        "Технологическая карта \"Сырники \"по-домашнему\"\" входит сама в себя через вложенные "
        "карты: \"Сырники \"по-домашнему\"\" → \"Соус\" → \"Сырники \"по-домашнему\"\". "
        "Расчет по этой карте невозможен, исправьте рецептуру.");
    // The warning follows the step that met the loop; the same loop is not told twice.
    EXPECT_EQ(m_prompt->texts(),
              (QStringList{compositionQuestion(name), loop, costQuestion(name)}));
    EXPECT_TRUE(stored("fat").isNull());
    EXPECT_TRUE(stored("cost").isNull());
}

TEST_F(RecalcAfterChangeTest, SwitchedOffAsksNothing) {
    database().execute(QStringLiteral("UPDATE products SET plpris=100"));
    settings::SaveSetting(settings::SectionUser, QStringLiteral("ispAvtRas"), QStringLiteral("0"));
    AskRecalcCard(name, dish, true);
    EXPECT_TRUE(m_prompt->texts().isEmpty());
    settings::SaveSetting(settings::SectionUser, QStringLiteral("ispAvtRas"), QStringLiteral("да"));
    AskRecalcCard(name, dish, true);
    EXPECT_EQ(m_prompt->texts().size(), 2);
}

} // namespace
