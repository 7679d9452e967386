// The checks and the save of a product, without its window.
#include "cardfixture.h"

#include "editors/productsave.h"

using editors::CardFocus;
using editors::CardValues;
using editors::ProductState;

class ProductSave : public CardTest {
protected:
    void SetUp() override {
        CardTest::SetUp();
        dairy = group(QStringLiteral("Молочные продукты"));
        litre = unit(QStringLiteral("л"), 1);
        vitaminC = vitaminFor(QStringLiteral("C"), true);
        calcium = vitaminFor(QStringLiteral("Ca"), false);
        fields = productFields();
        entries = productEntries();
    }

    CardValues filled(const QString& name = QStringLiteral("Молоко 3,2%")) {
        CardValues v;
        v.choose(0, QStringLiteral("Молочные продукты"), dairy)
            .text(1, name)
            .choose(2, QStringLiteral("л"), litre)
            .text(4, QStringLiteral("5"))
            .choose(5, QStringLiteral("сут."), 2)
            .choose(6, QStringLiteral("десятых (1,5)"), 2);
        for (int i = 0; i < 3; ++i)
            v.amount(i, QStringLiteral("3"));
        return v;
    }

    editors::ProductSaveResult save(CardValues& v, ProductState& state) {
        return editors::SaveProduct(db(), fields, entries, v, state);
    }

    long long products() { return count(QStringLiteral("SELECT count(*) FROM products")); }

    std::int64_t dairy = 0, litre = 0, vitaminC = 0, calcium = 0;
    editors::FieldLayout fields, entries;
};

TEST_F(ProductSave, ChecksRefuseWithTheirMessages) {
    product(QStringLiteral("Кефир \"Домашний\""), litre);
    struct Case {
        const char* what;
        std::function<void(CardValues&)> change;
        QString message;
        int field;
    };
    const auto duplicate = [](const char* text) {
        return QStringLiteral("Значение \"") + QString::fromUtf8(text) +
               QStringLiteral("\" поля \"Наименование\" уже имеется в другой строке справочника. "
                              "Измените введенное значение.");
    };
    const Case cases[] = {
        {"empty name", [](CardValues& v) { v.text(1, QString()); },
         QStringLiteral("Необходимо обязательно заполнить поле \"Наименование\"."), 1},
        {"other letter case",
         [](CardValues& v) { v.text(1, QStringLiteral("КЕФИР \"ДОМАШНИЙ\"")); },
         duplicate("КЕФИР \"\"ДОМАШНИЙ\"\""), 1},
        {"no unit", [](CardValues& v) { v.choose(2, QString(), 0, -1); },
         QStringLiteral("Необходимо обязательно выбрать строку в списке \"Ед.изм.\"."), 2},
        {"shelf life abc", [](CardValues& v) { v.text(4, QStringLiteral("abc")); },
         QStringLiteral("Значение \"abc\" поля \"Срок хранения\" не корректно. Измените введенное "
                        "значение."),
         4},
        {"shelf life blank", [](CardValues& v) { v.text(4, QStringLiteral(" ")); },
         QStringLiteral("Необходимо обязательно заполнить поле \"Срок хранения\"."), 4},
    };
    for (const Case& c : cases) {
        prompts->clear();
        CardValues v = filled();
        c.change(v);
        ProductState state;
        EXPECT_FALSE(save(v, state).saved) << c.what;
        EXPECT_EQ(texts(), QStringList{c.message}) << c.what;
        EXPECT_EQ(v.focused, (CardFocus{CardFocus::Box::Field, c.field})) << c.what;
        EXPECT_EQ(products(), 1) << c.what;
    }
    prompts->clear();
    CardValues v = filled();
    v.amount(0, QStringLiteral("-1"));
    ProductState state;
    EXPECT_FALSE(save(v, state).saved);
    EXPECT_EQ(texts(), QStringList{QStringLiteral(
                           "Значение \"-1\" поля \"Белки, г\" не корректно. Измените введенное "
                           "значение.")});
    EXPECT_EQ(v.focused, (CardFocus{CardFocus::Box::Amount, 0}));
}

TEST_F(ProductSave, ANewProductWithItsVitaminRows) {
    CardValues v = filled();
    v.text(3, QStringLiteral("1.2.3"))
        .text(8, QStringLiteral("12,5"))
        .amount(4, QStringLiteral("2,5"));
    ProductState state;
    const auto result = save(v, state);
    ASSERT_TRUE(result.saved);
    EXPECT_EQ(result.groupId, dairy);
    ASSERT_GT(state.productId, 0);
    const auto value = [&](const char* column) {
        return field(QStringLiteral("products"), QStringLiteral("id"), state.productId,
                     QString::fromLatin1(column));
    };
    EXPECT_EQ(value("pname").toString(), QStringLiteral("Молоко 3,2%"));
    EXPECT_EQ(value("schif").toString(), QStringLiteral("1.2.3"));
    EXPECT_DOUBLE_EQ(value("plpris").toDouble(), 12.5);
    EXPECT_TRUE(value("P_NDS").isNull());
    EXPECT_EQ(value("time_period").toInt64(), 2);
    EXPECT_DOUBLE_EQ(value("protein").toDouble(), 3);
    const auto rows = db().query(
        QStringLiteral("SELECT id_vitamin, quantity FROM vitamin_quantity WHERE id_product=? ORDER "
                       "BY id_vitamin"),
        {Id(state.productId)});
    // Every vitamin of the table, the ones not marked for cards too.
    ASSERT_EQ(rows.size(), 2);
    EXPECT_DOUBLE_EQ(rows.at(0).at(1).toDouble(), 2.5);
    EXPECT_EQ(rows.at(1).at(0).toInt64(), calcium);
    EXPECT_TRUE(rows.at(1).at(1).isNull());
}

TEST_F(ProductSave, AnUnchangedProductOnlyRewritesItsVitamins) {
    const auto milk = product(QStringLiteral("Молоко"), litre);
    insert(QStringLiteral("vitamin_quantity"), {{QStringLiteral("id_product"), Id(milk)},
                                                {QStringLiteral("id_vitamin"), Id(vitaminC)},
                                                {QStringLiteral("quantity"), 1.0}});
    CardValues v;
    v.amount(4, QStringLiteral("2"));
    ProductState state{milk, false, false};
    const auto result = save(v, state);
    EXPECT_TRUE(result.saved);
    EXPECT_FALSE(result.groupId);
    EXPECT_TRUE(texts().isEmpty());
    EXPECT_EQ(field(QStringLiteral("products"), QStringLiteral("id"), milk, QStringLiteral("pname"))
                  .toString(),
              QStringLiteral("Молоко"));
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM vitamin_quantity WHERE id_product=? AND "
                                   "id_vitamin=? AND quantity=2"),
                    {Id(milk), Id(vitaminC)}),
              1);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM vitamin_quantity")), 2);
}

TEST_F(ProductSave, ACopyNeedsANameOfItsOwn) {
    const auto milk = product(QStringLiteral("Молоко"), litre);
    CardValues v = filled(QStringLiteral("Молоко"));
    ProductState state{milk, true, true};
    EXPECT_FALSE(save(v, state).saved);
    EXPECT_EQ(texts().size(), 1);
    v.text(1, QStringLiteral("Молоко топлёное"));
    ASSERT_TRUE(save(v, state).saved);
    EXPECT_NE(state.productId, milk);
    EXPECT_EQ(products(), 2);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM vitamin_quantity WHERE id_product=?"),
                    {Id(milk)}),
              0);
    // An edited product keeps its own name without a message.
    prompts->clear();
    ProductState edited{milk, false, true};
    CardValues same = filled(QStringLiteral("Молоко"));
    EXPECT_TRUE(save(same, edited).saved);
    EXPECT_TRUE(texts().isEmpty());
}

TEST_F(ProductSave, AnUntouchedNewProductIsCheckedAndLeavesNoOrphanRows) {
    CardValues empty;
    ProductState state;
    EXPECT_FALSE(save(empty, state).saved);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM vitamin_quantity")), 0);
    EXPECT_EQ(products(), 0);
}

TEST_F(ProductSave, ARefusedStoreWritesNothing) {
    db().execute(QStringLiteral("CREATE TEMP TRIGGER refuse BEFORE INSERT ON vitamin_quantity "
                                "BEGIN SELECT RAISE(ABORT, 'нельзя'); END"));
    CardValues v = filled();
    ProductState state;
    EXPECT_FALSE(save(v, state).saved);
    EXPECT_EQ(products(), 0);
    EXPECT_EQ(state.productId, 0);
    ASSERT_EQ(texts().size(), 1);
    EXPECT_TRUE(texts()[0].startsWith(QStringLiteral("Возникла ошибка при сохранении данных.")));
}

TEST_F(ProductSave, NormsAdviceWhenNoNormNamesTheProduct) {
    const auto milk = product(QStringLiteral("Молоко"), litre);
    prompts->queueAnswer(prompt::Answer::Yes);
    EXPECT_TRUE(editors::AskToOpenFoodNorms(milk));
    EXPECT_EQ(texts(), QStringList{QStringLiteral(
                           "Рекомендуется добавить продукт в справочник \"Нормы питания\" по всем "
                           "типам довольствующихся для корректного выполнения различных отчетов, "
                           "например \"Анализа плана меню на соответствие нормам питания\". "
                           "Открыть справочник \"Нормы питания\"?")});
    prompts->clear();
    insert(QStringLiteral("norms"), {{QStringLiteral("id_product"), Id(milk)}});
    EXPECT_FALSE(editors::AskToOpenFoodNorms(milk));
    EXPECT_TRUE(texts().isEmpty());
}
