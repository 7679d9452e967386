/*
 * Builds the kitchen each card test works on: SetUp runs the base setup and then empties the
 * reference tables the card and product windows read, and the helpers add single rows through the
 * inherited insert, each returning the new row's id. storedCard, line and output fill in the
 * columns a row needs and pass the caller's extra columns along. nestedLine goes through line, so
 * a nested card is stored as a recipes row like any other line. The layout helpers build the
 * windows' field and composition tables from the vitamins present at the moment of the call, and
 * schema lists the file's structure for before-and-after comparisons.
 */
#include "cardfixture.h"

#include "editors/cardtables.h"

void CardTest::SetUp() {
    SaveTest::SetUp();
    // Each test starts with these tables empty, whatever the base setup put in them; tables
    // outside this list are not cleared here.
    for (const char* table :
         {"vitamin", "vitamin_quantity", "card_vitamin", "products", "card_recipes", "recipes",
          "output", "type_eating", "type_menu", "receptur", "type_culinary", "type_meal", "norms",
          "plan_menu", "days", "day_menu", "day_menu_point", "menutr_point", "product_group"})
        db().execute(QStringLiteral("DELETE FROM ") + QString::fromLatin1(table));
}

std::int64_t CardTest::vitaminFor(const QString& shortName, bool forCards) {
    const std::int64_t id = vitamin(shortName);
    // ispCard decides which vitamins the card tables show: CardSave marks C and Fe true and A
    // false, and a saved card then gets card_vitamin rows for C and Fe only.
    db().execute(QStringLiteral("UPDATE vitamin SET ispCard=? WHERE id=?"),
                 {db::Value::fromBool(forCards), Id(id)});
    return id;
}

std::int64_t CardTest::collection(const QString& name) {
    return insert(QStringLiteral("receptur"),
                  {{QStringLiteral("namev"), name}, {QStringLiteral("namesh"), name}});
}

std::int64_t CardTest::culinary(const QString& name) {
    return insert(QStringLiteral("type_culinary"), {{QStringLiteral("cname"), name}});
}

std::int64_t CardTest::group(const QString& name) {
    return insert(QStringLiteral("product_group"), {{QStringLiteral("pname"), name}});
}

std::int64_t CardTest::storedCard(const QString& name, const QString& number,
                                  std::int64_t categoryId, std::int64_t collectionId,
                                  std::int64_t culinaryId, db::Fields more) {
    // The required columns go after the caller's extras; more is a copy, so the caller's list is
    // left as it was.
    more.emplace_back(QStringLiteral("cname"), name);
    more.emplace_back(QStringLiteral("number"), number);
    more.emplace_back(QStringLiteral("id_type_meal"), Id(categoryId));
    more.emplace_back(QStringLiteral("id_receptur"), Id(collectionId));
    more.emplace_back(QStringLiteral("id_type_culinary"), Id(culinaryId));
    return insert(QStringLiteral("card_recipes"), more);
}

std::int64_t CardTest::line(std::int64_t card, std::int64_t product, double brutto, double netto,
                            db::Fields more) {
    more.emplace_back(QStringLiteral("id_card_recipes"), Id(card));
    more.emplace_back(QStringLiteral("id_product"), Id(product));
    more.emplace_back(QStringLiteral("brutto"), brutto);
    more.emplace_back(QStringLiteral("netto"), netto);
    return insert(QStringLiteral("recipes"), more);
}

std::int64_t CardTest::nestedLine(std::int64_t card, std::int64_t nestedCard, double netto,
                                  db::Fields more) {
    // isCard -1 marks the row as a nested card: its id_product holds the nested card's id and its
    // brutto is 0.
    more.emplace_back(QStringLiteral("isCard"), -1);
    return line(card, nestedCard, 0, netto, std::move(more));
}

std::int64_t CardTest::output(std::int64_t card, std::int64_t eaterTypeId, int output1, int output2,
                              int output3) {
    return insert(QStringLiteral("output"), {{QStringLiteral("id_card_recipe"), Id(card)},
                                             {QStringLiteral("id_type_eating"), Id(eaterTypeId)},
                                             {QStringLiteral("output1"), output1},
                                             {QStringLiteral("output2"), output2},
                                             {QStringLiteral("output3"), output3}});
}

editors::FieldLayout CardTest::cardFields() {
    return editors::CardFieldTable(editors::MainCurrencyShortName());
}

editors::FieldLayout CardTest::productFields() {
    return editors::ProductFieldTable(editors::MainCurrencyShortName());
}

editors::FieldLayout CardTest::cardEntries() {
    return editors::CompositionTable(editors::CompositionVitamins(false));
}

editors::FieldLayout CardTest::productEntries() {
    return editors::CompositionTable(editors::CompositionVitamins(true));
}

QStringList CardTest::schema() {
    QStringList rows;
    // ifnull keeps entries whose sql is NULL, such as automatic indexes, from concatenating to
    // NULL, so every object yields a text row.
    for (const db::Row& row : db().query(QStringLiteral(
             "SELECT type||' '||name||' '||ifnull(sql,'') FROM sqlite_master ORDER BY name")))
        rows << row.at(0).toString();
    return rows;
}
