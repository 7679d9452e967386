// The example package as the build packs it, imported under every answer of the
// questionnaire: what a new kitchen starts with.
#include "exchangefixture.h"

#include "exchange/examplepackage.h"
#include "exchange/referenceimport.h"

#include "settings/datafolder.h"

#include <QDir>
#include <QFile>

using namespace exchange;

namespace {

// The example package copied into the data folder's "Примеры", as the start-up does.
QString installExample() {
    QDir().mkpath(settings::dataPath(QStringLiteral("Примеры")));
    const QString target = settings::dataPath(QStringLiteral("Примеры/Школьное питание.zip"));
    QFile::copy(QStringLiteral(SNEDARA_EXAMPLE_PACKAGE), target);
    return target;
}

struct Answers {
    int stay;
    int shift;
    QStringList eaterTypes;
    double share; // of the first type
};

} // namespace

class ExamplePackageTest : public ExchangeTest, public ::testing::WithParamInterface<Answers> {};

const Answers everyAnswer[] = {
    {0, 0, {QStringLiteral("Учащиеся"), QStringLiteral("Общая")}, 0.225},
    {1, 0, {QStringLiteral("Учащиеся"), QStringLiteral("Общая")}, 0.55},
    {2, -1, {QStringLiteral("Учащиеся"), QStringLiteral("Общая")}, 1},
    {0,
     1,
     {QStringLiteral("Учащиеся 14-18 лет (1 смена)"), QStringLiteral("Общая (1 смена)"),
      QStringLiteral("Учащиеся 14-18 лет (2 смена)"), QStringLiteral("Общая (2 смена)")},
     0.225},
    {1,
     1,
     {QStringLiteral("Учащиеся 14-18 лет (1 смена)"), QStringLiteral("Общая (1 смена)"),
      QStringLiteral("Учащиеся 14-18 лет (2 смена)"), QStringLiteral("Общая (2 смена)")},
     0.55},
};

INSTANTIATE_TEST_SUITE_P(Answers, ExamplePackageTest, ::testing::ValuesIn(everyAnswer));

TEST_P(ExamplePackageTest, ImportedWhole) {
    const Answers& a = GetParam();
    {
        const QString path = installExample();
        ASSERT_EQ(FindExamplePackage(), path);
        ImportParameters p;
        p.StayTimeChoice = a.stay;
        p.ShiftChoice = a.shift;
        p.FillPlanMenuFlag = true;
        RecordingProgress fill;
        ASSERT_EQ(ImportReferenceXml(path, QString(), p, fill), ImportOutcome::Imported);
        EXPECT_TRUE(prompts->texts().isEmpty()) << prompts->texts().join('\n').toStdString();
        EXPECT_EQ(fill.steps, 9);

        EXPECT_EQ(values(QStringLiteral("SELECT shname FROM type_eating ORDER BY id")),
                  a.eaterTypes);
        EXPECT_GE(count(QStringLiteral("products")), 150);
        EXPECT_GE(count(QStringLiteral("product_group")), 12);
        EXPECT_GE(count(QStringLiteral("card_recipes")), 120);
        EXPECT_GE(count(QStringLiteral("type_meal")), 8);
        EXPECT_GE(count(QStringLiteral("replace")), 20);
        EXPECT_EQ(count(QStringLiteral("eating")), 5);
        // Every line resolves: products and nested cards exist, variants and comments
        // have their main line.
        EXPECT_EQ(count(QStringLiteral("recipes"),
                        QStringLiteral("isComment = 0 AND isCard = 0 AND id_product NOT IN "
                                       "(SELECT id FROM products)")),
                  0);
        EXPECT_EQ(count(QStringLiteral("recipes"),
                        QStringLiteral("isCard <> 0 AND id_product NOT IN (SELECT id FROM "
                                       "card_recipes)")),
                  0);
        EXPECT_EQ(count(QStringLiteral("recipes"),
                        QStringLiteral("(isVariant <> 0 OR isComment <> 0) AND ifnull(id_MainCard, "
                                       "0) NOT IN (SELECT id FROM recipes)")),
                  0);
        EXPECT_GE(count(QStringLiteral("recipes"), QStringLiteral("isVariant <> 0")), 3);
        EXPECT_GE(count(QStringLiteral("recipes"), QStringLiteral("isComment <> 0")), 2);
        EXPECT_GE(
            count(QStringLiteral("card_recipes"),
                  QStringLiteral("id IN (SELECT id_card_recipes FROM recipes WHERE isCard <> 0)")),
            10);
        // Every card has its outputs for the selected types and its nutrients.
        EXPECT_EQ(count(QStringLiteral("output")),
                  count(QStringLiteral("card_recipes")) * a.eaterTypes.size());
        EXPECT_EQ(count(QStringLiteral("card_recipes"), QStringLiteral("calories IS NULL")), 0);
        // Every plan row of both seasons is written.
        EXPECT_EQ(count(QStringLiteral("plan_menu")), 212);
        EXPECT_EQ(count(QStringLiteral("days")), 20);
        EXPECT_EQ(values(QStringLiteral("SELECT DISTINCT sezon FROM type_menu WHERE id IN "
                                        "(SELECT id_type_menu FROM days) ORDER BY sezon")),
                  QStringList({QStringLiteral("1"), QStringLiteral("2")}));
        // The norms scaled by the share of the first type.
        EXPECT_DOUBLE_EQ(scalar(QStringLiteral("SELECT sumdolpotr FROM type_menu ORDER BY id "
                                               "LIMIT 1"))
                             .toDouble(),
                         a.share * 100);
        EXPECT_EQ(count(QStringLiteral("fnorms")), a.eaterTypes.size());
        EXPECT_EQ(count(QStringLiteral("rasps_call")), 5);
        // The first fill's example day finds its dishes by these words.
        for (const char* word : {"суп", "каша", "хлеб", "чай"})
            EXPECT_GT(count(QStringLiteral("card_recipes"), QStringLiteral("lower(cname) LIKE ?"),
                            {QStringLiteral("%%1%").arg(QString::fromUtf8(word))}),
                      0)
                << word;
    }
}
