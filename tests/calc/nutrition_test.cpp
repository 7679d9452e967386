#include "kitchenfixture.h"

#include "calc/nutrition.h"
#include "calc/vitamincolumns.h"

using namespace calc;

namespace {

class NutritionTest : public KitchenTest {
protected:
    std::int64_t vitamin(const QString& shortName, bool forCards) {
        return database().insert(QStringLiteral("vitamin"),
                                 {{QStringLiteral("shname"), shortName},
                                  {QStringLiteral("ispCard"), db::Value::fromBool(forCards)}});
    }
    void content(std::int64_t productId, std::int64_t vitaminId, double mg) {
        database().insert(QStringLiteral("vitamin_quantity"),
                          {{QStringLiteral("id_product"), productId},
                           {QStringLiteral("id_vitamin"), vitaminId},
                           {QStringLiteral("quantity"), mg}});
    }
    void cardVitamin(std::int64_t cardId, std::int64_t vitaminId, db::Value loss) {
        database().insert(QStringLiteral("card_vitamin"),
                          {{QStringLiteral("id_card_recipes"), cardId},
                           {QStringLiteral("id_vitamin"), vitaminId},
                           {QStringLiteral("kolpr"), loss}});
    }
    void losses(std::int64_t cardId, db::Value fat, db::Value vih) {
        database().update(QStringLiteral("card_recipes"), QStringLiteral("id"), cardId,
                          {{QStringLiteral("pr_fat"), fat}, {QStringLiteral("vih"), vih}});
    }
    double cardField(std::int64_t cardId, const char* name) {
        return field(QStringLiteral("card_recipes"), cardId, QString::fromLatin1(name)).toDouble();
    }
};

TEST_F(NutritionTest, InedibleShareLossesAndWeightOfTheCard) {
    struct Case {
        db::Value inedible, loss, vih;
        double fat, fatVih;
    };
    const std::vector<Case> cases{{20, 10, 200, 3.6, 7.2},
                                  {db::Value(), db::Value(), db::Value(), 5, 5}};
    for (const auto& c : cases) {
        const auto p = product(QStringLiteral("Сыр"), unit(1000));
        composition(p, 10, 4, 2, 120, c.inedible);
        const auto dish = card(QStringLiteral("Бутерброд"));
        line(dish, p, 60, 50);
        losses(dish, c.loss, c.vih);
        EXPECT_TRUE(CalcCardNutrition(dish, true).empty()); // no card vitamins: no list
        EXPECT_DOUBLE_EQ(cardField(dish, "fat"), c.fat);
        EXPECT_DOUBLE_EQ(cardField(dish, "fat_vih"), c.fatVih);
    }
}

TEST_F(NutritionTest, NestedCardsTwiceWithTheirOwnLossesAndVitaminRows) {
    const auto vitC = vitamin(QStringLiteral("C"), true);
    const auto ca = vitamin(QStringLiteral("Ca"), true);
    const auto fe = vitamin(QStringLiteral("Fe"), false);
    const auto kg = unit(1000);
    const auto p1 = product(QStringLiteral("Капуста"), kg);
    const auto p2 = product(QStringLiteral("Морковь"), kg);
    const auto p3 = product(QStringLiteral("Масло"), kg);
    composition(p1, 10, 0, 0, 0, 0);
    composition(p2, 20, 0, 0, 0, 0);
    composition(p3, 100, 0, 0, 0, 0);
    content(p1, vitC, 20);
    content(p2, vitC, 10);
    const auto top = card(QStringLiteral("Салат"));
    const auto middle = card(QStringLiteral("Заправка"));
    const auto inner = card(QStringLiteral("Масляная смесь"));
    line(top, p1, 60, 50);
    nested(top, middle, 40);
    nested(top, middle, 10); // the same nested card again
    nested(top, top, 10);    // names its own card: skipped
    line(middle, p2, 55, 50);
    nested(middle, inner, 30);
    line(inner, p3, 10, 10);
    losses(top, 10, 150);
    losses(middle, 50, db::Value());
    cardVitamin(top, vitC, 25);
    cardVitamin(top, fe, 5); // not a card vitamin: removed with the rest

    // Fat: top 5 less 10 % = 4.5; middle (4 + 1) less 50 % = 2.5; inner 1.2 + 0.3 = 1.5.
    // Vitamin C: top 10 less 25 % = 7.5; middle 2 + 0.5 = 2.5.
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        const auto result = CalcCardNutrition(top, true);
        EXPECT_EQ(result, (std::vector<double>{0, 12.75, 0, 0, 15, 0}));
        EXPECT_DOUBLE_EQ(cardField(top, "fat"), 8.5);
        EXPECT_DOUBLE_EQ(cardField(top, "fat_vih"), 12.75);
        const auto rows = database().query(
            QStringLiteral("SELECT id_vitamin, kol, kol_vih, vih, kolpr FROM card_vitamin "
                           "WHERE id_card_recipes=? ORDER BY id_vitamin"),
            {top});
        ASSERT_EQ(rows.size(), 2);
        EXPECT_EQ(rows.at(0).at(0).toInt64(), vitC);
        EXPECT_DOUBLE_EQ(rows.at(0).at(1).toDouble(), 10);
        EXPECT_DOUBLE_EQ(rows.at(0).at(2).toDouble(), 15);
        EXPECT_EQ(rows.at(0).at(3).toInt(), 150);
        EXPECT_DOUBLE_EQ(rows.at(0).at(4).toDouble(), 25);
        EXPECT_EQ(rows.at(1).at(0).toInt64(), ca);
        EXPECT_TRUE(rows.at(1).at(4).isNull());
    }
    EXPECT_TRUE(CalcCardNutrition(top, false).empty());

    // A card without a row: nothing is written, the list holds zeros.
    EXPECT_EQ(CalcCardNutrition(9999, true), (std::vector<double>{0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(database()
                  .scalar(QStringLiteral("SELECT count(*) FROM card_vitamin "
                                         "WHERE id_card_recipes=9999"))
                  .toInt(),
              0);
}

TEST_F(NutritionTest, VitaminColumnsInListAndEditorForms) {
    VitaminColumnTexts texts;
    VitaminColumns(texts, false, false, false);
    for (int n = 1; n <= 10; ++n)
        EXPECT_TRUE(texts[n].isEmpty()) << n;

    vitamin(QStringLiteral("Ca"), true);
    vitamin(QStringLiteral("B1"), false);
    vitamin(QStringLiteral("Fe"), true);
    VitaminColumns(texts, false, false, false);
    const QStringList list{QStringLiteral("Ca, мг/Fe, мг"), QStringLiteral("20/20"),
                           QStringLiteral("150/150"),       QStringLiteral("2/2"),
                           QStringLiteral("$Ca/$Fe"),       QStringLiteral("1/1")};
    for (int n = 1; n <= 6; ++n)
        EXPECT_EQ(texts[n], list[n - 1]) << n;
    VitaminColumns(texts, false, true, false);
    EXPECT_EQ(texts[3], QStringLiteral("500/500"));

    VitaminColumns(texts, true, false, true);
    EXPECT_EQ(texts[1], QStringLiteral("Ca/B1/Fe"));
    EXPECT_EQ(texts[2], QStringLiteral("1/1/1"));
    EXPECT_EQ(texts[3], QStringLiteral("500/500")); // not written by the editor form
    EXPECT_EQ(texts[4], QStringLiteral("0/0/0"));
    EXPECT_EQ(texts[5], QStringLiteral("$Ca/$B1/$Fe"));
    EXPECT_EQ(texts[6], QStringLiteral("1/1"));
    EXPECT_EQ(texts[9], QStringLiteral("0/0/0"));
    EXPECT_EQ(texts[10], QStringLiteral("2/2/2"));
}

} // namespace
