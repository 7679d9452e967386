#include "kitchenfixture.h"

#include "calc/seasonal.h"
#include "prompt/scriptedprompt.h"

using namespace calc;

namespace {

const QString kCheckMessage = QStringLiteral(
    "Проверьте, пожалуйста, справочник \"Сезонные проценты потерь\" на ввод корректных данных, "
    "если Вы будете использовать при расчетах сезонность.");

class SeasonalTest : public KitchenTest {};

TEST_F(SeasonalTest, DefaultRowsGiveGrossWeightsAtPeriodBoundaries) {
    const auto kg = unit(1000);
    const auto potato = product(QStringLiteral("Картофель"), kg);
    const auto starch = product(QStringLiteral("Крахмал картофельный"), kg);
    const auto carrot = product(QStringLiteral("Морковь"), kg);
    const auto salt = product(QStringLiteral("Соль"), kg);
    prompt::ScopedScriptedPrompt prompt;
    CheckSeasonalLosses();
    EXPECT_EQ(prompt->texts(), QStringList{kCheckMessage});
    EXPECT_EQ(database()
                  .scalar(QStringLiteral("SELECT count(*) FROM sezon WHERE id_PRODUCT=?"), {starch})
                  .toInt(),
              5);

    struct Case {
        std::int64_t productId;
        QDate date;
        double expected;
    };
    const std::vector<Case> cases{
        {potato, QDate(2026, 1, 15), 123.08},  // 35 %: 100 * 80 / 65
        {potato, QDate(2026, 8, 31), 100.00},  // the lowest percentage
        {potato, QDate(2024, 2, 29), 123.08},  // leap day ends January-February
        {potato, QDate(2026, 3, 1), 133.33},   // 40 % from March
        {potato, QDate(2026, 10, 31), 106.67}, // 25 % to the end of October
        {carrot, QDate(2026, 12, 31), 100.00}, {carrot, QDate(2026, 1, 1), 106.67},
        {salt, QDate(2026, 1, 1), 100.00},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.date.toString(Qt::ISODate).toStdString());
        EXPECT_DOUBLE_EQ(SeasonalBrutto(c.date, c.productId, 100), c.expected);
    }
    EXPECT_DOUBLE_EQ(SeasonalBrutto(QDate(2026, 1, 1), salt, 12.345678), 12.345678);

    prompt->clear();
    CheckSeasonalLosses();
    EXPECT_TRUE(prompt->texts().isEmpty());
    EXPECT_EQ(database().scalar(QStringLiteral("SELECT count(*) FROM sezon")).toInt(), 12);
}

TEST_F(SeasonalTest, PeriodsOverYearEndOverlapsGapsAndFullLoss) {
    const auto beet = product(QStringLiteral("Свекла"), unit(1000));
    season(beet, 10, 1, 30); // November to February, over the year's end
    season(beet, 2, 9, 10);
    const auto onion = product(QStringLiteral("Лук"), unit(1000));
    season(onion, 0, 11, 10);
    season(onion, 0, 1, 30); // overlaps: the lower percentage applies
    const auto cabbage = product(QStringLiteral("Капуста"), unit(1000));
    season(cabbage, 7, 7, 20); // only August: other dates have no period
    const auto garlic = product(QStringLiteral("Чеснок"), unit(1000));
    season(garlic, 0, 0, 100);
    season(garlic, 1, 11, 10);

    EXPECT_DOUBLE_EQ(SeasonalBrutto(QDate(2026, 1, 10), beet, 100), 128.57);
    EXPECT_DOUBLE_EQ(SeasonalBrutto(QDate(2026, 11, 1), beet, 100), 128.57);
    EXPECT_DOUBLE_EQ(SeasonalBrutto(QDate(2026, 6, 1), beet, 100), 100);
    EXPECT_DOUBLE_EQ(SeasonalBrutto(QDate(2026, 1, 10), onion, 100), 100);
    EXPECT_DOUBLE_EQ(SeasonalBrutto(QDate(2026, 1, 10), cabbage, 100), 80);
    EXPECT_DOUBLE_EQ(SeasonalBrutto(QDate(2026, 1, 10), garlic, 55.555), 55.555);
}

TEST_F(SeasonalTest, NoKeywordProductsAddNothingAndSayNothing) {
    product(QStringLiteral("Соль"), unit(1));
    prompt::ScopedScriptedPrompt prompt;
    CheckSeasonalLosses();
    EXPECT_TRUE(prompt->texts().isEmpty());
    EXPECT_EQ(database().scalar(QStringLiteral("SELECT count(*) FROM sezon")).toInt(), 0);
}

} // namespace
