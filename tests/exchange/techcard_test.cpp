// Technological cards from a collection file: the two passes, the card's header and
// composition, and its lines with the products they make.
#include "exchangefixture.h"

#include "exchange/readers.h"

using namespace exchange;

// Fixture for card imports. Each test starts with one eater type in the database, because an
// import with no eater types is aborted, as NoRecipesOrNoEaterTypes shows.
class TechCardTest : public ExchangeTest {
protected:
    // The base SetUp runs first so the database exists. The row added here is the eater type that
    // the weights below match, and its id is kept for checking output rows.
    void SetUp() override {
        ExchangeTest::SetUp();
        pupils = insert(QStringLiteral("type_eating"),
                        {{QStringLiteral("shname"), QStringLiteral("Учащиеся")},
                         {QStringLiteral("status"), 0}});
    }
    // Imports the cards of a collection whose recipes are given; answers the run.
    std::unique_ptr<ImportRun> importCards(const QString& recipes) {
        auto r = run();
        // The recipes are spliced between a title element and the closing root tag, so an empty
        // string gives a collection that holds only its title.
        ImportRecipeCollection(*r, *xml(QStringLiteral("<entities><title>Сборник</title>") +
                                        recipes + QStringLiteral("</entities>")));
        return r;
    }
    // Id of the eater type made in SetUp; it stays zero until SetUp runs.
    std::int64_t pupils = 0;
};

// A recipe with an ingredient whose isCard is exactly "1" waits for the second pass. " 1 " and
// "true" do not defer a recipe, so the sauce and the soup are made first and the cutlet third,
// though the cutlet comes first in the file.
TEST_F(TechCardTest, PlainRecipesFirstThenThoseWithNestedCards) {
    const auto r = importCards(QStringLiteral(R"(
  <recipe><name>Котлета с соусом</name><ingredient><isCard>1</isCard><name>Соус</name></ingredient></recipe>
  <recipe><name>Соус</name><ingredient><isCard> 1 </isCard><name>Мука</name></ingredient></recipe>
  <recipe><ingredient><name>Соль</name></ingredient></recipe>
  <recipe><ingredient><isCard>1</isCard><name>Соус</name></ingredient></recipe>
  <plans/>
  <recipe><name>Суп</name><ingredient><isCard>true</isCard><name>Вода</name></ingredient></recipe>)"));
    // Ids follow the order of insertion. The last row, with no name, comes from the nameless
    // recipe that has a card ingredient; the nameless plain recipe makes no row.
    EXPECT_EQ(values(QStringLiteral("SELECT cname FROM card_recipes ORDER BY id")),
              QStringList({QStringLiteral("Соус"), QStringLiteral("Суп"),
                           QStringLiteral("Котлета с соусом"), QString()}));
    // The progress reporter gets one label per pass, in order.
    EXPECT_EQ(progress.labels, QStringList({FirstPassLabel, SecondPassLabel}));
    // The list keeps each recipe's card by its position among the root's children.
    ASSERT_EQ(r->RecipeList.size(), 7u);
    // Position 1 is the cutlet, which gets card id 3 because the two first-pass cards took ids 1
    // and 2.
    EXPECT_EQ(r->RecipeList[1].CardId, 3);
    // The nameless recipe without a card ingredient gets no card, shown as CardId 0.
    EXPECT_EQ(r->RecipeList[3].CardId, 0);
    // Position 5 is the plans element, which is listed but not named.
    EXPECT_FALSE(r->RecipeList[5].Named);
    // The nested card is found, since it was made in the first pass.
    EXPECT_EQ(values(QStringLiteral("SELECT id_product FROM recipes WHERE id_card_recipes = 3")),
              QStringList({QStringLiteral("1")}));
}

// An empty collection gives one prompt and stops. With recipes present but no eater types, the
// import is aborted with a different prompt and writes no card.
TEST_F(TechCardTest, NoRecipesOrNoEaterTypes) {
    importCards(QString());
    EXPECT_EQ(prompts->texts(),
              QStringList({QStringLiteral("В файле нет данных о технологических картах. "
                                          "Заполнение технологических карт невозможно.")}));
    // Cleared so that the second check sees only the prompts of the second import.
    prompts->clear();
    // Removes the type that SetUp added, leaving no eater type at all.
    database().execute(QStringLiteral("DELETE FROM type_eating"));
    const auto r = importCards(
        QStringLiteral("<recipe><name>Чай</name></recipe><recipe><name>Кофе</name></recipe>"));
    EXPECT_TRUE(r->CardImportAborted);
    EXPECT_EQ(prompts->texts(),
              QStringList({QStringLiteral("База данных будет создана без данных о "
                                          "технологических картах.")}));
    EXPECT_EQ(count(QStringLiteral("card_recipes")), 0);
}

// Checks how header fields become columns. "НАПИТКИ" finds the inserted "Напитки" regardless of
// case, while "Выпечка" is made. The second card finds the collection by its short name 178
// although its full name differs. A missing number gives "б/н", missing references give -1, and an
// empty orgocen gives a single space.
TEST_F(TechCardTest, HeaderReferencesAndComposition) {
    // Inserted first so that it takes type_meal id 1; the first card's category, written in
    // capitals, must find it.
    insert(QStringLiteral("type_meal"), {{QStringLiteral("tname"), QStringLiteral("Напитки")}});
    // Vitamin C exists beforehand, so its card row points here with ispCard 0. Zn does not exist,
    // so it is made.
    insert(QStringLiteral("vitamin"), {{QStringLiteral("vname"), QStringLiteral("Витамин C")},
                                       {QStringLiteral("shname"), QStringLiteral("C")}});
    // The first card has three weights. The first type matches, "Никто" matches no type and is
    // skipped, and the lowercase "учащиеся" matches the same type. "пять" in output3 is not a
    // number and becomes 0.
    importCards(QStringLiteral(R"(
  <recipe><name>Чай "Бодрость"</name><number>12</number><numrec>301</numrec><type>НАПИТКИ</type>
    <sub-type>Варка</sub-type><author><namev>Сборник 2007</namev><city>Москва</city><namesh>178</namesh></author>
    <weight><type>Учащиеся</type><period>1</period><output1>150,5</output1><output2>2,5</output2><output3>пять</output3></weight>
    <weight><type>Никто</type><output1>300</output1></weight>
    <weight><type>учащиеся</type><output1>200</output1></weight>
    <instructions>Заварить.</instructions><orgocen></orgocen>
    <nutrition><fat>0</fat><calories>40,5</calories><C>1,25</C><Zn>0,3</Zn></nutrition></recipe>
  <recipe><name>Чай "Бодрость"</name><type>Выпечка</type><sub-type>Варка</sub-type>
    <author><namev>Другое имя</namev><city/><namesh>178</namesh></author>
    <nutrition><protein>1</protein><Zn>0,1</Zn></nutrition></recipe>
  <recipe><name>Без ссылок</name><author><namev>Пустой</namev><city/><namesh/></author></recipe>)"));
    // Comma decimals are read, so 40,5 becomes 40.5. A card with a nutrition element leaves its
    // missing fields NULL, as the second card's fat shows. A card with no nutrition gets 0.0 in
    // all three fields. The last field joins cost and pr_call, both zero.
    EXPECT_EQ(values(QStringLiteral(
                  "SELECT cname || ':' || number || ':' || ifnull(numRec, '-') || ':' || "
                  "id_type_meal || ':' || id_type_culinary || ':' || id_receptur || ':' "
                  "|| description || ':[' || orgOc || ']:' || ifnull(fat, '-') || '/' || "
                  "ifnull(protein, '-') || '/' || ifnull(calories, '-') || ':' || cost "
                  "|| pr_call FROM card_recipes ORDER BY id")),
              QStringList(
                  {QStringLiteral("Чай \"Бодрость\":12:301:1:1:2:Заварить.:[ ]:0.0/-/40.5:0.00.0"),
                   QStringLiteral("Чай \"Бодрость\":б/н:-:2:1:2::[ ]:-/1.0/-:0.00.0"),
                   QStringLiteral("Без ссылок:б/н:-:-1:-1:-1::[ ]:0.0/0.0/0.0:0.00.0")}));
    // Made once each: the kind of processing, the collection, the category "Выпечка".
    EXPECT_EQ(values(QStringLiteral("SELECT namev FROM RECEPTUR WHERE namesh = '178'")),
              QStringList({QStringLiteral("Сборник 2007")}));
    // Only one kind of processing exists, though both cards name "Варка".
    EXPECT_EQ(count(QStringLiteral("type_culinary")), 1);
    // The inserted category plus "Выпечка"; the capitalised "НАПИТКИ" made no new row.
    EXPECT_EQ(count(QStringLiteral("type_meal")), 2);
    // Outputs of the known types only; whole-number columns round half to even.
    EXPECT_EQ(
        values(QStringLiteral("SELECT id_type_eating || ':' || output1 || '/' || output2 || '/' || "
                              "output3 FROM output ORDER BY id")),
        QStringList(
            {QStringLiteral("%1:150/2/0").arg(pupils), QStringLiteral("%1:200/0/0").arg(pupils)}));
    // A vitamin the database lacks is made once, shown on cards.
    EXPECT_EQ(values(QStringLiteral(
                  "SELECT v.shname || ':' || v.ispCard || ':' || c.kol || ':' || c.kolpr "
                  "FROM card_vitamin c JOIN vitamin v ON v.id = c.id_vitamin ORDER BY c.IDcv")),
              QStringList({QStringLiteral("C:0:1.25:0.0"), QStringLiteral("Zn:-1:0.3:0.0"),
                           QStringLiteral("Zn:-1:0.1:0.0")}));
}

// Checks each ingredient line's flags (true is stored as -1), product id, main-line link and
// amounts. It also checks the products and vitamins made from product elements.
TEST_F(TechCardTest, IngredientLinesAndTheProductsTheyMake) {
    // The ingredient gives this unit's name in capitals ("КГ") and with another koef; the product
    // made later still gets this unit.
    const std::int64_t kg =
        insert(QStringLiteral("ed_izmer"),
               {{QStringLiteral("ename"), QStringLiteral("кг")}, {QStringLiteral("koef"), 1000}});
    // Existing product: both "Соль" and the lowercase "соль" resolve to it, so the products table
    // gains no second salt.
    const std::int64_t salt =
        insert(QStringLiteral("products"), {{QStringLiteral("pname"), QStringLiteral("Соль")}});
    // The two sauces share number 7 and differ by numrec. The stew's lines cover a product, a
    // comment and a variant tied to the potato line by MainCard, three nested-card lines, lines
    // whose MainCard matches nothing, and a line with only netto. The soup repeats the potato with
    // another unit.
    importCards(QStringLiteral(R"(
  <recipe><name>Соус</name><number>7</number><numrec>1</numrec></recipe>
  <recipe><name>Соус</name><number>7</number><numrec>2</numrec></recipe>
  <recipe><name>Рагу</name><number>8</number>
    <ingredient><isCard>0</isCard><isComment>0</isComment><name>Картофель "Ранний"</name>
      <product><ed_izmer><ename>КГ</ename><koef>1</koef></ed_izmer><product_group>Овощи</product_group>
        <fat>0,4</fat><time_storage>2,5</time_storage><time_period>4</time_period><C>20</C><Fat>1</Fat></product>
      <comment>Молодой</comment><brutto>1 500</brutto><netto>12 g</netto><vih_kol>100,5</vih_kol></ingredient>
    <ingredient><isComment>1</isComment><name>Морковь</name><MainCard>Картофель "Ранний"</MainCard><comment>Чистить</comment></ingredient>
    <ingredient><isVariant>1</isVariant><name>Репа</name><MainCard>Картофель "Ранний"</MainCard>
      <product><ed_izmer><ename></ename><koef>1</koef></ed_izmer><product_group></product_group><schif></schif></product></ingredient>
    <ingredient><isCard>1</isCard><name>Соус</name><Vloj_Numrec>2</Vloj_Numrec></ingredient>
    <ingredient><isCard>1</isCard><name>Соус</name><Vloj_Number>7</Vloj_Number><Vloj_Numrec>2</Vloj_Numrec></ingredient>
    <ingredient><isVariant>1</isVariant><isCard>1</isCard><name>Соус</name><MainCard>Соус</MainCard><MainCard_Number>7</MainCard_Number><MainCard_Numrec>2</MainCard_Numrec></ingredient>
    <ingredient><isComment>1</isComment><MainCard>Нет такой карты</MainCard></ingredient>
    <ingredient><isVariant>1</isVariant><name>Соль</name><MainCard>Нет такой карты</MainCard><MainCard_Number>1</MainCard_Number></ingredient>
    <ingredient><isCard></isCard><name>соль</name></ingredient>
    <ingredient><isCard>1</isCard><name>Нет такой карты</name></ingredient>
    <ingredient><netto>5</netto></ingredient>
  </recipe>
  <recipe><name>Суп</name><ingredient><name>Картофель "Ранний"</name><product><ed_izmer><ename>шт</ename></ed_izmer></product></ingredient>
    <ingredient><name>Свекла</name></ingredient><ingredient><isCard>1</isCard><name>Соус</name></ingredient></recipe>)"));
    // The stew's id is looked up because its nested cards make it wait for the second pass.
    const QString rag = QStringLiteral("(SELECT id FROM card_recipes WHERE cname = 'Рагу')");
    EXPECT_EQ(
        values(QStringLiteral(
                   "SELECT id || ':' || isComment || isVariant || isCard || ':' || id_product || "
                   "':' || ifnull(id_MainCard, '-') || ':' || comment || ':' || brutto || '/' || "
                   "netto || '/' || vih_kol FROM recipes WHERE id_card_recipes = ") +
               rag + QStringLiteral(" ORDER BY id")),
        QStringList(
            {QStringLiteral("1:000:2:0:Молодой:1500.0/12.0/100"),
             QStringLiteral("2:-100:0:1:Чистить:0.0/0.0/0"),
             QStringLiteral("3:0-10:3:1::0.0/0.0/0"), QStringLiteral("4:00-1:1:0::0.0/0.0/0"),
             QStringLiteral("5:00-1:2:0::0.0/0.0/0"), QStringLiteral("6:0-1-1:1:5::0.0/0.0/0"),
             QStringLiteral("7:-100:0:-::0.0/0.0/0"),
             QStringLiteral("8:0-10:%1:-::0.0/0.0/0").arg(salt),
             QStringLiteral("9:000:%1:0::0.0/0.0/0").arg(salt),
             QStringLiteral("10:00-1:0:0::0.0/0.0/0"), QStringLiteral("11:000:0:0::0.0/5.0/0")}));
    // The products the card named and the database lacked, made once each; "Репа" gets no
    // unit (its unit is empty) rather than the unit of the product before it.
    EXPECT_EQ(
        values(QStringLiteral(
            "SELECT p.pname || ':' || ifnull(p.id_ed_izmer, '-') || ':' || "
            "ifnull(g.pname, '-') || ':[' || ifnull(p.schif, '-') || ']:' || ifnull(p.fat, '-') "
            "|| ':' || ifnull(p.time_storage, '-') || '/' || ifnull(p.time_period, '-') "
            "FROM products p LEFT JOIN "
            "product_group g ON g.id = p.id_product_group ORDER BY p.id")),
        QStringList({QStringLiteral("Соль:-:-:[-]:-:-/-"),
                     QStringLiteral("Картофель \"Ранний\":%1:Овощи:[ ]:0.4:2/4").arg(kg),
                     QStringLiteral("Репа:-::[ ]:0.0:0/0"),
                     QStringLiteral("Свекла:-:-:[ ]:0.0:0/0")}));
    // Vitamins come from the potato's product element, each made with ispCard 0: <C> and the
    // capitalised <Fat>. The lowercase <fat> fills the product's fat column instead.
    EXPECT_EQ(values(QStringLiteral(
                  "SELECT v.shname || ':' || v.ispCard || ':' || q.quantity FROM "
                  "vitamin_quantity q JOIN vitamin v ON v.id = q.id_vitamin ORDER BY q.id")),
              QStringList({QStringLiteral("C:0:20.0"), QStringLiteral("Fat:0:1.0")}));
}
