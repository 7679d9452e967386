// The products file's lists: vitamins, units, meals, kinds of processing and products.
#include "exchangefixture.h"

#include "exchange/readers.h"

using namespace exchange;

// The fixture's helpers run every list import in one fixed order and read a single value back from
// a query.
class ReferenceListTest : public ExchangeTest {
protected:
    // The lists are imported in this order so that the later lists can be resolved against the
    // earlier ones. A product's ename finds the unit "кг" (id 1), and its vitamin quantities find
    // "Кальций" (id 2) by short name.
    void importAll(const XmlDocument& document) {
        // A single result of run() serves all five imports, so they share whatever state it
        // carries, including the progress counted at the end of the test.
        auto r = run();
        for (const char* list : {"vitamins", "ed_izmers", "eatings", "type_culinarys", "products"})
            ImportReferenceList(*r, document, QString::fromLatin1(list));
    }
    // QStringList::value(0) yields an empty QString when the query returns no row, so a missing
    // row compares as "" instead of failing on an index.
    QString field(const QString& sql) { return values(sql).value(0); }
};

// One document is imported twice. Entries whose key already exists are skipped, bad values are
// dropped field by field or row by row, and only entries with no key are added again.
TEST_F(ReferenceListTest, ListsAddOnlyWhatIsNewByKey) {
    // The stored name differs only in letter case from the file's "Витамин C", so the file's entry
    // matches it and its "Ц" and 0 are kept.
    insert(QStringLiteral("vitamin"), {{QStringLiteral("vname"), QStringLiteral("ВИТАМИН C")},
                                       {QStringLiteral("shname"), QStringLiteral("Ц")},
                                       {QStringLiteral("ispCard"), 0}});
    // The id is kept to check afterwards that the matching "СОЛЬ" entry left this row's fat and
    // its vitamin quantities untouched.
    const std::int64_t oldProduct =
        insert(QStringLiteral("products"),
               {{QStringLiteral("pname"), QStringLiteral("Соль")}, {QStringLiteral("fat"), 1}});
    // The file mixes several cases: a comment between rows, a repeated key, a unit name longer
    // than its column, decimal commas, unconvertible texts, and a product whose group's pname
    // comes before its own. One product has only "Pname", which differs in case from pname and so
    // has no name.
    const auto document = xml(QStringLiteral(R"(<entities>
  <vitamins>
    <vitamin><vname>Витамин C</vname><shname>C</shname><ispCard>true</ispCard></vitamin>
    <vitamin><vname>Кальций</vname><shname>Ca</shname><ispCard>Да</ispCard></vitamin>
    <!-- комментарий среди строк -->
    <vitamin><vname>Кальций</vname><shname>Ca2</shname></vitamin>
  </vitamins>
  <ed_izmers>
    <ed_izmer><ename>кг</ename><koef>1000</koef></ed_izmer>
    <ed_izmer><ename>единица измерения с очень длинным названием, которое не помещается</ename></ed_izmer>
    <ed_izmer><ename>шт</ename><koef>40,5</koef></ed_izmer>
  </ed_izmers>
  <eatings><eating><ename>Завтрак</ename><time>8:30</time></eating>
           <eating><ename>Обед</ename><time>после уроков</time></eating></eatings>
  <type_culinarys><type_culinary><cname>Варка</cname></type_culinary></type_culinarys>
  <products>
    <product><pname>СОЛЬ</pname><products_group><pname>Специи</pname></products_group>
      <vitamin_quantitys><vitamin_quantity><shname>Ca</shname><quantity>1</quantity></vitamin_quantity></vitamin_quantitys></product>
    <product><pname>Картофель</pname><products_group><pname>Овощи</pname></products_group>
      <ename>кг</ename><fat>0,4</fat><calories>много</calories><procNe>25</procNe><trueLak>нет</trueLak>
      <vitamin_quantitys>
        <vitamin_quantity><shname>Ca</shname><quantity>0,25</quantity></vitamin_quantity>
        <vitamin_quantity><shname>Нет такого</shname><quantity>3</quantity></vitamin_quantity>
      </vitamin_quantitys>
      <sezons>
        <sezon><day_n>1,5</day_n><mes_n>8</mes_n><day_o>31</day_o><mes_o>9</mes_o><proz>12,5</proz></sezon>
        <sezon><day_n>1</day_n><mes_n>10</mes_n><day_o>0</day_o><mes_o>11</mes_o><proz>30</proz></sezon>
        <sezon><day_n>1</day_n><mes_n>0</mes_n><day_o>конец</day_o><mes_o>1</mes_o><proz>35</proz></sezon>
      </sezons></product>
    <product><pname>Морковь</pname><products_group><pname>Овощи</pname></products_group><ename>ящик</ename></product>
    <product><products_group><pname>Крупы</pname></products_group><pname>Гречка</pname></product>
    <product><Pname>Без имени</Pname><fat></fat></product>
  </products>
</entities>)"));
    importAll(*document);
    // The nameless product has no key to match, so it is the one entry added twice, which gives
    // the two "<без имени>" rows checked below.
    importAll(*document); // a second import adds nothing with a key

    // Vitamins: the existing one keeps its own values; the second "Кальций" is not added.
    EXPECT_EQ(values(QStringLiteral("SELECT vname || '/' || shname || '/' || ispCard FROM vitamin "
                                    "ORDER BY id")),
              QStringList({QStringLiteral("ВИТАМИН C/Ц/0"), QStringLiteral("Кальций/Ca/-1")}));
    // Units: the name too long for its column is refused alone.
    EXPECT_EQ(values(QStringLiteral("SELECT ename || '=' || koef FROM ed_izmer ORDER BY id")),
              QStringList({QStringLiteral("кг=1000.0"), QStringLiteral("шт=40.5")}));
    // Meals: a time that does not convert leaves the field empty.
    EXPECT_EQ(values(QStringLiteral("SELECT ifnull(TIME, '-') FROM eating ORDER BY id")),
              QStringList({QStringLiteral("08:30:00"), QStringLiteral("-")}));
    // Products: "СОЛЬ" is the existing "Соль" and stays as it was, but its group is made.
    EXPECT_EQ(field(QStringLiteral("SELECT fat FROM products WHERE id = %1").arg(oldProduct)),
              QStringLiteral("1"));
    // The skipped product gets no vitamin_quantity rows from its entry in the file, although its
    // group is still created.
    EXPECT_EQ(count(QStringLiteral("vitamin_quantity"), QStringLiteral("id_product = ?"),
                    {IdValue(oldProduct)}),
              0);
    // Groups are created in the order they are first met, and "Овощи" appears once although two
    // products name it.
    EXPECT_EQ(
        values(QStringLiteral("SELECT pname FROM product_group ORDER BY id")),
        QStringList({QStringLiteral("Специи"), QStringLiteral("Овощи"), QStringLiteral("Крупы")}));
    // "Гречка" is stored as "Крупы": its group's pname comes first in the entry and is the one
    // taken as the product's name. The repeated import does not add "Крупы" again.
    EXPECT_EQ(
        values(QStringLiteral("SELECT ifnull(pname, '<без имени>') FROM products ORDER BY id")),
        QStringList({QStringLiteral("Соль"), QStringLiteral("Картофель"), QStringLiteral("Морковь"),
                     QStringLiteral("Крупы"), QStringLiteral("<без имени>"),
                     QStringLiteral("<без имени>")}));
    const QString potato = QStringLiteral("SELECT %1 FROM products WHERE pname = 'Картофель'");
    // "0,4" written with a comma is read as 0.4. The unconvertible "много" leaves calories null,
    // and "нет" stores 0 in the flag, where "Да" stored -1 for a vitamin.
    EXPECT_EQ(field(potato.arg(QStringLiteral("fat"))), QStringLiteral("0.4"));
    EXPECT_EQ(field(potato.arg(QStringLiteral("ifnull(calories, '-')"))), QStringLiteral("-"));
    EXPECT_EQ(field(potato.arg(QStringLiteral("trueLak"))), QStringLiteral("0"));
    // Id 1 is the "кг" unit imported just before. "ящик" is no unit in the list, so Морковь's
    // id_ed_izmer stays null.
    EXPECT_EQ(field(potato.arg(QStringLiteral("id_ed_izmer"))), QStringLiteral("1"));
    EXPECT_EQ(field(QStringLiteral("SELECT ifnull(id_ed_izmer, '-') FROM products WHERE pname = "
                                   "'Морковь'")),
              QStringLiteral("-"));
    // Only Картофель's two quantities exist, so the second import added none for it. "Ca" resolves
    // to Кальций (id 2), an unknown short name stores 0, and 3 is written as 3.0.
    EXPECT_EQ(values(QStringLiteral("SELECT quantity || ':' || id_vitamin FROM vitamin_quantity "
                                    "ORDER BY id")),
              QStringList({QStringLiteral("0.25:2"), QStringLiteral("3.0:0")}));
    // Only the first season is stored, with "1,5" kept as 1. The second ends on day 0, and the
    // third starts in month 0 with a textual end day, so neither is stored.
    EXPECT_EQ(
        values(QStringLiteral("SELECT day_n || '.' || mes_n || '-' || day_o || '.' || mes_o || "
                              "'=' || proz FROM sezon")),
        QStringList({QStringLiteral("1.8-31.9=12.5")}));
    // The imports report progress through the fixture's counter at least once.
    EXPECT_GT(progress.refreshes, 0);
}
