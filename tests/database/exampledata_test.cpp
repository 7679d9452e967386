// The example operating data of a new database: which rows it writes, and that its
// documents add up and leave every batch at or above zero.
#include "bookfixture.h"

#include "database/exampledata.h"

namespace {

// Fixture on BookTest that adds a kitchen builder and two query helpers; every test that needs
// dishes calls kitchen() first, and the id fields stay zero until it does.
class ExampleDataTest : public BookTest {
protected:
    // A small kitchen: four dishes the example finds by name, a sauce nested in the porridge
    // (its card id equals the id of salt, which no dish uses), two types of eaters.
    void kitchen() {
        // Tea alone is measured in grams; every other product uses kg.
        kg = unit(QStringLiteral("кг"), 1000);
        const std::int64_t grams = unit(QStringLiteral("г"), 1);
        const std::int64_t g = group(QStringLiteral("Бакалея"));
        salt = priced(product(QStringLiteral("Соль"), g, kg), 20);
        const std::int64_t potato = priced(product(QStringLiteral("Картофель"), g, kg), 40.5);
        const std::int64_t milk = priced(product(QStringLiteral("Молоко"), g, kg), 85);
        const std::int64_t semolina = priced(product(QStringLiteral("Крупа манная"), g, kg), 60);
        const std::int64_t flour = priced(product(QStringLiteral("Хлеб пшеничный"), g, kg), 55);
        const std::int64_t tea = priced(product(QStringLiteral("Чай черный"), g, grams), 1.2);
        const std::int64_t category1 = category(QStringLiteral("Первые блюда"));
        const std::int64_t category2 = category(QStringLiteral("Вторые блюда"));
        sauce = card(QStringLiteral("Соус молочный"), category2);
        // The salt check further down holds only while the sauce card and salt share an id, so the
        // fixture stops here if that stops being true.
        ASSERT_EQ(sauce, salt);
        soup = card(QStringLiteral("Суп картофельный"), category1);
        porridge = card(QStringLiteral("Каша манная"), category2);
        bread = card(QStringLiteral("Хлеб"), category2);
        teaCard = card(QStringLiteral("Чай с сахаром"), category2);
        line(sauce, milk, 80, 80);
        line(soup, potato, 50, 38);
        line(porridge, semolina, 12, 12);
        line(porridge, milk, 60, 60);
        // The porridge reaches the sauce card through a nested line; since that card's id is also
        // salt's product id, salt would show up in the order if a nested card id were read as a
        // product id.
        nested(porridge, sauce, 10, 10);
        line(bread, flour, 100, 100);
        line(teaCard, tea, 0.4, 0.4);
        const std::int64_t menu = menuType(QStringLiteral("Основное"));
        pupils = eaterType(QStringLiteral("Учащиеся"), menu);
        staff = eaterType(QStringLiteral("Сотрудники"), menu);
        // Every card, the sauce included, gets an output for both eater types: 200 for pupils and
        // 250 for staff.
        for (std::int64_t c : {sauce, soup, porridge, bread, teaCard}) {
            output(c, pupils, 200);
            output(c, staff, 250);
        }
        // The meal is added straight to eating as the book's only meal, so it is the first meal
        // that a menu by meals serves every dish at.
        meal =
            add(QStringLiteral("eating"), {{QStringLiteral("ename"), QStringLiteral("Завтрак")}});
    }
    // Writes a price and rounding rule 4 onto an existing product and returns the same id, so the
    // call can wrap product().
    std::int64_t priced(std::int64_t productId, double price) {
        db().update(QStringLiteral("products"), QStringLiteral("id"), Id(productId),
                    {{QStringLiteral("plpris"), price}, {QStringLiteral("rule_okr"), 4}});
        return productId;
    }
    db::Value scalar(const QString& sql, const db::Params& params = {}) {
        return db().scalar(sql, params);
    }
    // Reads the first column of every row as text; NULL becomes "<null>" so a missing value
    // differs from an empty string when lists are compared.
    QStringList column(const QString& sql, const db::Params& params = {}) {
        QStringList values;
        for (const db::Row& r : db().query(sql, params))
            values << (r.at(0).isNull() ? QStringLiteral("<null>") : r.at(0).toString());
        return values;
    }

    // Ids of the rows kitchen() makes, read back by the tests for building expected strings.
    std::int64_t kg = 0, salt = 0, sauce = 0, soup = 0, porridge = 0, bread = 0, teaCard = 0;
    std::int64_t pupils = 0, staff = 0, meal = 0;
};

TEST_F(ExampleDataTest, DishesFoundByNameMakeALinkedExampleThatAddsUp) {
    kitchen();
    // A decoy for the vitamin journal: this name does not begin with a blank, so only the drink
    // below is expected there.
    add(QStringLiteral("card_recipes"),
        {{QStringLiteral("cname"), QStringLiteral("Компот из яблок")}});
    const std::int64_t drink =
        add(QStringLiteral("card_recipes"),
            {{QStringLiteral("cname"), QStringLiteral(" напиток компот вишневый ")}});
    // FillExampleData returns false on failure; on success it must raise no prompt, and the
    // prompts are printed if it does.
    ASSERT_TRUE(database::FillExampleData(db()));
    EXPECT_TRUE(m_prompts->texts().isEmpty()) << m_prompts->texts().join('\n').toStdString();

    // Exactly one day menu, with status -1, menu type 1, nom 1, filtr 0 and no idd_tm, because the
    // book has no planned days.
    EXPECT_EQ(column(QStringLiteral(
                  "SELECT ddate || ' ' || status || ' ' || id_type_menu || ' ' || nom || "
                  "' ' || filtr || ' ' || ifnull(idd_tm,'-') FROM day_menu")),
              QStringList{QStringLiteral("2026-03-15 -1 1 1 0 -")});
    // A menu by meals serves every dish at the first meal.
    EXPECT_EQ(column(QStringLiteral(
                  "SELECT id_card_recipe || '@' || id_eating FROM day_menu_point ORDER BY id")),
              QStringList({QStringLiteral("%1@%2").arg(soup).arg(meal),
                           QStringLiteral("%1@%2").arg(porridge).arg(meal),
                           QStringLiteral("%1@%2").arg(bread).arg(meal),
                           QStringLiteral("%1@%2").arg(teaCard).arg(meal)}));
    EXPECT_EQ(rows(QStringLiteral("quantity_eating"), QStringLiteral("quantity=15")), 8);
    // The requirement has lines, while the three tables with the 1 suffix are left empty.
    EXPECT_GT(rows(QStringLiteral("MENUTR_POINT")), 0);
    EXPECT_EQ(rows(QStringLiteral("MENUTR_POINT1")) + rows(QStringLiteral("MENUTR1")) +
                  rows(QStringLiteral("MENUTM1")),
              0);

    // The order holds each product of the requirement once, with its whole quantity, the first
    // with five units more; salt, reached only through the nested card's id, is not ordered.
    const QStringList needed =
        column(QStringLiteral("SELECT id_product || ':' || round(sum(kolv),6) FROM MENUTR_POINT "
                              "GROUP BY id_product ORDER BY id_product"));
    QStringList ordered = column(QStringLiteral(
        "SELECT id_product || ':' || round(quantity,6) FROM order_point ORDER BY id"));
    // Equal sizes mean one order line per product of the requirement, none added and none dropped.
    ASSERT_EQ(ordered.size(), needed.size());
    // The joined list begins with the first order line, so this checks that salt's id does not
    // open the order.
    EXPECT_FALSE(ordered.join(' ').startsWith(QString::number(salt) + QLatin1Char(':')));
    // Worked case: if needed[0] is "7:3.2", firstNeed is 3.2 and the first order line must read
    // "7:8.2".
    const double firstNeed = needed[0].section(':', 1).toDouble();
    EXPECT_EQ(ordered[0],
              needed[0].section(':', 0, 0) + QLatin1Char(':') + QString::number(firstNeed + 5));
    // After the first line, order quantities equal the requirement's summed quantities in the same
    // product order.
    EXPECT_EQ(ordered.mid(1), needed.mid(1));
    // Each ordered line becomes one batch in storage, in the same order and with the same
    // quantity.
    EXPECT_EQ(column(QStringLiteral(
                  "SELECT id_product || ':' || round(quantity,6) FROM storage ORDER BY id")),
              ordered);
    // Every batch shares one realization date and status 0.
    EXPECT_EQ(rows(QStringLiteral("storage"),
                   QStringLiteral("date_realization='2026-03-16' AND status=0")),
              ordered.size());

    // Every batch is issued and written off to zero, never below; no line names a missing batch.
    for (const db::Row& b :
         db().query(QStringLiteral("SELECT s.id, s.quantity - ifnull((SELECT sum(quantity) FROM "
                                   "expense WHERE id_storage=s.id),0)"
                                   " - ifnull((SELECT sum(quantity) FROM spisanie_point WHERE "
                                   "id_storage=s.id),0) FROM storage AS s")))
        EXPECT_NEAR(b.at(1).toDouble(), 0, 1e-9) << "batch " << b.at(0).toInt64();
    // No write-off line may name a storage id that does not exist.
    EXPECT_EQ(rows(QStringLiteral("spisanie_point"),
                   QStringLiteral("id_storage NOT IN (SELECT id FROM storage)")),
              0);
    // The one write-off takes the five surplus units ordered on the first product; its cost is
    // checked below against the first batch.
    EXPECT_EQ(rows(QStringLiteral("spisanie_point"),
                   QStringLiteral("quantity=5 AND why='Истек срок реализации'")),
              1);

    // The sums come from the lines; the day and its requirement cost what the expense issued.
    const double received =
        scalar(QStringLiteral("SELECT sum(cost*quantity) FROM storage")).toDouble();
    // The receipt and order headers hold the total received, cost times quantity summed over all
    // batches, to within 1e-3.
    EXPECT_NEAR(scalar(QStringLiteral("SELECT sum FROM receipt")).toDouble(), received, 1e-3);
    EXPECT_NEAR(scalar(QStringLiteral("SELECT sum FROM orders")).toDouble(), received, 1e-3);
    // What was issued is valued at each batch's cost times the quantity the expense lines took
    // from it.
    const double issued = scalar(QStringLiteral("SELECT sum(s.cost*e.quantity) FROM expense AS e "
                                                "JOIN storage AS s ON s.id=e.id_storage"))
                              .toDouble();
    // A positive total keeps the four comparisons below from passing with every sum at zero.
    EXPECT_GT(issued, 0);
    EXPECT_NEAR(scalar(QStringLiteral("SELECT sum FROM expence_docum")).toDouble(), issued, 1e-3);
    EXPECT_NEAR(scalar(QStringLiteral("SELECT sum FROM day_menu")).toDouble(), issued, 1e-3);
    EXPECT_NEAR(scalar(QStringLiteral("SELECT stoim FROM MENUTR")).toDouble(), issued, 1e-3);
    // The requirement points at the expense document through id_ex.
    EXPECT_EQ(scalar(QStringLiteral("SELECT id_ex FROM MENUTR")).toInt64(),
              scalar(QStringLiteral("SELECT id FROM expence_docum")).toInt64());
    // Write-off sum: five units at the first batch's cost, e.g. a cost of 20 gives 100.
    EXPECT_NEAR(
        scalar(QStringLiteral("SELECT sum FROM spisanie")).toDouble(),
        5 * scalar(QStringLiteral("SELECT cost FROM storage ORDER BY id LIMIT 1")).toDouble(),
        1e-3);

    // Text values keep their commas; the receipt comes from the first supplier.
    EXPECT_EQ(column(QStringLiteral("SELECT sname FROM supplier ORDER BY id")),
              QStringList({database::FirstSupplierName, database::SecondSupplierName}));
    // The first supplier's address must still contain its comma once stored.
    EXPECT_TRUE(scalar(QStringLiteral("SELECT address FROM supplier ORDER BY id"))
                    .toString()
                    .contains(','));
    // The receipt names the supplier with the smallest id.
    EXPECT_EQ(scalar(QStringLiteral("SELECT id_supplier FROM receipt")).toInt64(),
              scalar(QStringLiteral("SELECT min(id) FROM supplier")).toInt64());
    // Only a name with the word between blanks, beginning and ending with one, fits the journal.
    EXPECT_EQ(column(QStringLiteral(
                  "SELECT id_cards_recipes || ' ' || quantity_eatings FROM vitamin_report")),
              QStringList{QStringLiteral("%1 40").arg(drink)});
}

TEST_F(ExampleDataTest, PlannedDayGivesTheDishesAndTheMenuType) {
    kitchen();
    // A second menu type with its own eater type; only soup and bread get an output for it.
    const std::int64_t planned = menuType(QStringLiteral("Цикличное"));
    const std::int64_t plannedEaters = eaterType(QStringLiteral("Общая"), planned);
    output(soup, plannedEaters, 250);
    output(bread, plannedEaters, 50);
    // Day 1 belongs to the planned menu type; Day 2 belongs to menu type 1.
    const std::int64_t day =
        add(QStringLiteral("days"), {{QStringLiteral("dname"), QStringLiteral("День 1")},
                                     {QStringLiteral("id_type_menu"), Id(planned)}});
    add(QStringLiteral("days"),
        {{QStringLiteral("dname"), QStringLiteral("День 2")}, {QStringLiteral("id_type_menu"), 1}});
    // The soup's category id, read back so the expected point can name it.
    const std::int64_t soupCategory =
        scalar(QStringLiteral("SELECT id_type_meal FROM card_recipes WHERE id=?"), {Id(soup)})
            .toInt64();
    // Bread is planned at the kitchen's meal with a type_meal of 9, which matches neither
    // category.
    add(QStringLiteral("plan_menu"), {{QStringLiteral("id_day"), Id(day)},
                                      {QStringLiteral("id_card_recipes"), Id(bread)},
                                      {QStringLiteral("id_eating"), Id(meal)},
                                      {QStringLiteral("id_type_meal"), 9}});
    // Soup is planned with eating 0 and its own category.
    add(QStringLiteral("plan_menu"), {{QStringLiteral("id_day"), Id(day)},
                                      {QStringLiteral("id_card_recipes"), Id(soup)},
                                      {QStringLiteral("id_eating"), 0},
                                      {QStringLiteral("id_type_meal"), Id(soupCategory)}});
    ASSERT_TRUE(database::FillExampleData(db()));
    // idd_tm joins menu type and day with '*', so planned 2 and day 1 give the row "2 2*1".
    EXPECT_EQ(column(QStringLiteral("SELECT id_type_menu || ' ' || idd_tm FROM day_menu")),
              QStringList{QStringLiteral("%1 %1*%2").arg(planned).arg(day)});
    // Bread keeps the planned meal, while the soup's point, planned with eating 0, has its
    // category id in id_eating.
    EXPECT_EQ(column(QStringLiteral(
                  "SELECT id_card_recipe || '@' || id_eating FROM day_menu_point ORDER BY id")),
              QStringList({QStringLiteral("%1@%2").arg(bread).arg(meal),
                           QStringLiteral("%1@%2").arg(soup).arg(soupCategory)}));
    // Only the planned menu's eater type gets quantities and requirement lines; pupils and staff
    // get none.
    EXPECT_EQ(column(QStringLiteral("SELECT DISTINCT id_type_eating FROM quantity_eating")),
              QStringList{QString::number(plannedEaters)});
    EXPECT_EQ(column(QStringLiteral("SELECT DISTINCT id_type_eating FROM MENUTR_POINT")),
              QStringList{QString::number(plannedEaters)});
}

// No kitchen(): the book has no dishes and no meals.
TEST_F(ExampleDataTest, WithoutDishesTheDocumentsStandAloneAndNoLineNamesAMissingBatch) {
    ASSERT_TRUE(database::FillExampleData(db()));
    // Each document header is still written once.
    for (const char* table :
         {"day_menu", "MENUTR", "MENUTM", "orders", "receipt", "expence_docum", "spisanie"})
        EXPECT_EQ(rows(QString::fromLatin1(table)), 1) << table;
    // Both suppliers are added even with no dishes.
    EXPECT_EQ(rows(QStringLiteral("supplier")), 2);
    // With nothing to serve, no line table gets a row.
    for (const char* table : {"day_menu_point", "quantity_eating", "MENUTR_POINT", "order_point",
                              "storage", "expense", "spisanie_point", "vitamin_report"})
        EXPECT_EQ(rows(QString::fromLatin1(table)), 0) << table;
    // No meal in the book: the example adds its own.
    EXPECT_EQ(column(QStringLiteral("SELECT ename || ' ' || TIME FROM eating")),
              QStringList{QStringLiteral("ОБЕД 08:00:00")});
}

// Dropping orders makes a step of the fill fail after the day menu could already have been
// written.
TEST_F(ExampleDataTest, FailedStepIsToldAndUndoesTheExample) {
    kitchen();
    db().execute(QStringLiteral("DROP TABLE orders"));
    EXPECT_FALSE(database::FillExampleData(db()));
    // The failure is reported once, with the fixed prefix and a closing period.
    ASSERT_EQ(m_prompts->texts().size(), 1);
    EXPECT_TRUE(m_prompts->texts()[0].startsWith(
        QStringLiteral("Произошла ошибка при создании файла базы данных. Ошибка: ")));
    EXPECT_TRUE(m_prompts->texts()[0].endsWith(QLatin1Char('.')));
    // Day menu and requirement rows are gone, so everything the example wrote before the failure
    // was undone.
    EXPECT_EQ(rows(QStringLiteral("day_menu")), 0);
    EXPECT_EQ(rows(QStringLiteral("MENUTR")), 0);
}

} // namespace
