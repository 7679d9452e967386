// The norms file's sections: replacements, types of eaters with their norms, energy
// distribution over meals and the vitamins shown on cards.
#include "exchangefixture.h"

#include "exchange/readers.h"

using namespace exchange;

// The helpers insert a product or a meal by name, and build import answers from a stay-time choice
// and a shift choice.
class NormsFileTest : public ExchangeTest {
protected:
    std::int64_t product(const QString& name) {
        return insert(QStringLiteral("products"), {{QStringLiteral("pname"), name}});
    }
    std::int64_t meal(const QString& name, const QString& time) {
        return insert(QStringLiteral("eating"),
                      {{QStringLiteral("ename"), name}, {QStringLiteral("TIME"), time}});
    }
    // Only the two choices that pick eater types are set; every other field keeps its
    // ImportParameters default.
    ImportParameters answers(int stay, int shift) {
        ImportParameters p;
        p.StayTimeChoice = stay;
        p.ShiftChoice = shift;
        return p;
    }
};

TEST(EaterTypeSelection, FollowsTheAnswers) {
    // Stay choice 0 gives each type a share of 0.225 and choice 1 gives 0.55. Shift choice 1
    // splits the selection into four types, and the second-shift pair gets 0.325 or 0.45. Stay
    // choice 2 gives share 1 and ignores the shift answer, whether -1 or 1.
    struct {
        int stay, shift;
        QStringList names;
        std::vector<double> shares;
    } cases[] = {
        {0, 0, {"Учащиеся", "Общая"}, {0.225, 0.225}},
        {1, 0, {"Учащиеся", "Общая"}, {0.55, 0.55}},
        {2, -1, {"Учащиеся", "Общая"}, {1, 1}},
        {2, 1, {"Учащиеся", "Общая"}, {1, 1}},
        {0,
         1,
         {"Учащиеся 14-18 лет (1 смена)", "Общая (1 смена)", "Учащиеся 14-18 лет (2 смена)",
          "Общая (2 смена)"},
         {0.225, 0.225, 0.325, 0.325}},
        {1,
         1,
         {"Учащиеся 14-18 лет (1 смена)", "Общая (1 смена)", "Учащиеся 14-18 лет (2 смена)",
          "Общая (2 смена)"},
         {0.55, 0.55, 0.45, 0.45}},
    };
    for (const auto& c : cases) {
        // Every case must give a selection, listed in this order. The shares are compared exactly,
        // so they must come out as these very literals.
        const auto selection = ComputeEaterTypeSelection(c.stay, c.shift);
        ASSERT_TRUE(selection);
        QStringList names;
        std::vector<double> shares;
        for (const EaterTypeShare& s : *selection) {
            names << s.shname;
            shares.push_back(s.share);
        }
        EXPECT_EQ(names, c.names);
        EXPECT_EQ(shares, c.shares);
    }
    // With stay choice 0, a missing shift answer (-1) gives no selection, unlike stay choice 2
    // above.
    EXPECT_FALSE(ComputeEaterTypeSelection(0, -1));
    EXPECT_EQ(RegimeForStayTime(6), 1);
    EXPECT_EQ(RegimeForStayTime(2), 2);
}

TEST_F(NormsFileTest, ReplacementsNeedBothProducts) {
    // In a fresh database these get ids 1 and 2, which the expected strings below rely on.
    const std::int64_t milk = product(QStringLiteral("Молоко \"Домик\""));
    const std::int64_t kefir = product(QStringLiteral("Кефир"));
    insert(QStringLiteral("replace"), {{QStringLiteral("id_product"), IdValue(milk)},
                                       {QStringLiteral("id_product_replace"), IdValue(kefir)}});
    // Four file rows: a main name in other letter case with weights, an unknown replacement, a row
    // with no main name plus a non-numeric weight and an unknown element, and a product replacing
    // itself.
    const auto document = xml(QStringLiteral(R"(<entities><replaces>
  <replace><pname>МОЛОКО "ДОМИК"</pname><pname_replace>Кефир</pname_replace><pr_weight>100</pr_weight><repl_weight>95,5</repl_weight></replace>
  <replace><pname>Молоко "Домик"</pname><pname_replace>Нет такого</pname_replace></replace>
  <replace><pname_replace>Кефир</pname_replace><repl_weight>сто</repl_weight><color>белый</color></replace>
  <replace><pname>Кефир</pname><pname_replace>Кефир</pname_replace></replace>
</replaces></entities>)"));
    ImportReplacements(*run(), *document);
    EXPECT_EQ(
        values(QStringLiteral("SELECT ifnull(id_product, '-') || '>' || id_product_replace || "
                              "':' || ifnull(pr_weight, '-') || '/' || ifnull(repl_weight, '-') "
                              "FROM replace ORDER BY id")),
        QStringList({QStringLiteral("1>2:-/-"), QStringLiteral("1>2:100.0/95.5"),
                     QStringLiteral("->2:-/-"), QStringLiteral("2>2:-/-")}));
}

TEST_F(NormsFileTest, EnergyDistributionReplacesTheTable) {
    // An existing meal at 08:00 and one distribution row, which the import is expected to delete.
    const std::int64_t breakfast = meal(QStringLiteral("завтрак"), QStringLiteral("08:00:00"));
    insert(QStringLiteral("rasps_call"), {{QStringLiteral("id_eating"), IdValue(breakfast)}});
    // Here True becomes -1 in status, while "1" and a missing status give 0. Meals match by name
    // regardless of case, bare text such as Ужин serves as the meal name, proz1 25,4 is stored as
    // 25, and a non-numeric proz2 gives null.
    const auto document = xml(QStringLiteral(R"(<entities><rasps_calls>
  <rasps_call><eating><ename>Завтрак</ename><time>9:00</time></eating><status>True</status><shname>З</shname><proz1>20</proz1><proz2>25</proz2></rasps_call>
  <!-- полдник по желанию -->
  <rasps_call><eating><ename>Полдник "Сладкий"</ename><time>16:00</time></eating><status>1</status><proz1>10</proz1></rasps_call>
  <rasps_call><eating>Ужин</eating><proz1>25,4</proz1><proz2>тридцать</proz2></rasps_call>
  <rasps_call><eating/><proz1>5</proz1></rasps_call>
  <rasps_call><proz1>5</proz1></rasps_call>
  <rasps_call><eating><ename>ПОЛДНИК "СЛАДКИЙ"</ename></eating><proz1>15</proz1></rasps_call>
</rasps_calls></entities>)"));
    ImportEnergyDistribution(*run(), *document);
    // Six file rows give five table rows, and the old row is gone; the XML comment adds nothing.
    EXPECT_EQ(
        values(QStringLiteral(
            "SELECT ifnull(e.ename, '-') || ':' || ifnull(r.status, '-') || "
            "':' || ifnull(r.proz1, '-') || '-' || ifnull(r.proz2, '-') FROM "
            "rasps_call r LEFT JOIN eating e ON e.id = r.id_eating ORDER BY r.IDRC")),
        QStringList({QStringLiteral("завтрак:-1:20-25"),
                     QStringLiteral("Полдник \"Сладкий\":0:10--"), QStringLiteral("Ужин:0:25--"),
                     QStringLiteral("-:0:5--"), QStringLiteral("Полдник \"Сладкий\":0:15--")}));
    // Only the missing meals are added, with the file's time; an existing one keeps its own.
    EXPECT_EQ(
        values(QStringLiteral("SELECT ename || '@' || ifnull(TIME, '-') FROM eating ORDER BY id")),
        QStringList({QStringLiteral("завтрак@08:00:00"),
                     QStringLiteral("Полдник \"Сладкий\"@16:00:00"), QStringLiteral("Ужин@-")}));

    // A file without the section leaves the table alone.
    ImportEnergyDistribution(*run(), *xml(QStringLiteral("<entities><rasps/></entities>")));
    EXPECT_EQ(count(QStringLiteral("rasps_call")), 5);
    // An empty section, by contrast with a missing one, empties the table.
    ImportEnergyDistribution(*run(), *xml(QStringLiteral("<entities><rasps_calls/></entities>")));
    EXPECT_EQ(count(QStringLiteral("rasps_call")), 0);
}

TEST_F(NormsFileTest, VitaminFlagsFollowTheFile) {
    // All four vitamins start with ispCard -1, so any value the import writes shows up as a
    // change.
    for (const char* name : {"Витамин \"C\"", "Кальций", "Железо", "Йод"})
        insert(QStringLiteral("vitamin"), {{QStringLiteral("vname"), QString::fromUtf8(name)},
                                           {QStringLiteral("ispCard"), -1}});
    // Only TRUE keeps -1. The "1", a later false for Железо and Йод's missing value all give 0.
    // Магний is not in the table and adds no row.
    const auto document = xml(QStringLiteral(R"(<entities><vitamins>
  <v><a>Витамин "C"</a><b>TRUE</b></v>
  <v><a>Кальций</a><b>1</b></v>
  <v><a>Железо</a><b>true</b></v>
  <v><a>Железо</a><b>false</b></v>
  <v><a>Йод</a></v>
  <v><a>Магний</a><b>true</b></v>
</vitamins></entities>)"));
    ImportVitaminsXml(*run(), *document);
    EXPECT_EQ(values(QStringLiteral("SELECT ispCard FROM vitamin ORDER BY id")),
              QStringList({"-1", "0", "0", "0"}));
    // Unlike the energy section, a file without the vitamins section clears every flag.
    ImportVitaminsXml(*run(), *xml(QStringLiteral("<entities/>")));
    EXPECT_EQ(count(QStringLiteral("vitamin"), QStringLiteral("ispCard <> 0")), 0);
}

TEST_F(NormsFileTest, SelectedEaterTypesComeWithScaledNorms) {
    // Vitamin C gets id 1, which fnorms_vit must reference; a vitamin the file names but the table
    // lacks is stored with id 0.
    insert(QStringLiteral("vitamin"), {{QStringLiteral("vname"), QStringLiteral("Витамин C")},
                                       {QStringLiteral("shname"), QStringLiteral("C")}});
    const std::int64_t lunch = meal(QStringLiteral("Обед"), QStringLiteral("12:00:00"));
    const std::int64_t bread = product(QStringLiteral("Хлеб"));
    // An existing type in other letter case. The file's Общая matches it and leaves it unchanged,
    // its ename still null.
    insert(QStringLiteral("type_eating"), {{QStringLiteral("shname"), QStringLiteral("ОБЩАЯ")}});
    const auto document = xml(QStringLiteral(R"(<entities>
  <type_eating><shname>Учащиеся</shname><ename>Учащиеся 7-11 лет</ename><status>true</status><pes>false</pes><kod>1</kod>
    <type_menu><tname>Основное</tname><status>2</status><status_diet>0</status_diet><sezon>2</sezon></type_menu>
    <fnorms><fnorm><nfat>70</nfat><nprotein>5</nprotein><ncalories>много</ncalories>
      <fnorms_vits><fnorms_vit><shname>C</shname><kol>60,5</kol></fnorms_vit><fnorms_vit><shname>Zn</shname><kol>10</kol></fnorms_vit></fnorms_vits></fnorm>
      <fnorm/></fnorms>
    <sobbluds><sobblud><ename>Обед</ename><objemmin>700</objemmin><objemmax>750,5</objemmax></sobblud>
      <sobblud><ename>Ужин</ename><objemmin>600</objemmin><objemmax></objemmax></sobblud></sobbluds>
    <normss><norms><gname>Хлеб</gname><pname>Хлеб</pname><norm>12,5</norm></norms>
      <norms><gname>Рыба</gname><pname>Треска</pname><norm>58</norm></norms></normss>
  </type_eating>
  <type_eating><shname>Общая</shname><ename>Другая общая</ename>
    <type_menu><tname>Основное</tname><status>2</status><status_diet>0</status_diet><sezon>2</sezon></type_menu></type_eating>
  <type_eating><shname>Сотрудники</shname><type_menu><tname>Меню сотрудников</tname></type_menu></type_eating>
  <type_eating><ename>Без краткого имени</ename></type_eating>
  <type_eating><shname>учащиеся</shname></type_eating>
</entities>)"));
    // Answers (0, 0) select Учащиеся and Общая with share 0.225, which scales the norms checked
    // below.
    ImportEaterTypesWithNormsXml(*run(answers(0, 0)), *document);
    // "Учащиеся" is added; "Общая" exists by name in another case; the others are not selected.
    EXPECT_EQ(
        values(QStringLiteral("SELECT shname || ':' || ifnull(ename, '-') || ':' || status || "
                              "':' || Pes || ':' || ifnull(Kod, '-') || ':' || "
                              "ifnull(id_type_menu, '-') FROM type_eating ORDER BY id")),
        QStringList({QStringLiteral("ОБЩАЯ:-:0:0:-:-"),
                     QStringLiteral("Учащиеся:Учащиеся 7-11 лет:-1:0:1:1")}));
    // The menu type is made once, with the share of the day and its season; the duplicate's
    // menu type is found, not made again.
    EXPECT_EQ(values(QStringLiteral("SELECT tname || ':' || status || ':' || sumdolpotr || ':' || "
                                    "sezon FROM type_menu")),
              QStringList({QStringLiteral("Основное:2:22.5:2")}));
    // Fats and proteins scale by 0.225: 70 gives 15.75, and 5 gives 1.125, stored as 1.12. The
    // text много gives 0.0 rather than null, and the empty fnorm keeps all three null. The menu
    // type's sumdolpotr of 22.5 is that share times 100.
    EXPECT_EQ(
        values(QStringLiteral("SELECT ifnull(nfat, '-') || '/' || ifnull(nprotein, '-') || '/' "
                              "|| ifnull(ncalories, '-') FROM fnorms ORDER BY IDF")),
        QStringList({QStringLiteral("15.75/1.12/0.0"), QStringLiteral("-/-/-")}));
    // 60,5 × 0.225 = 13.6125 for vitamin 1. Zn is unknown, so its 10 × 0.225 = 2.25 is kept with
    // id 0.
    EXPECT_EQ(
        values(QStringLiteral("SELECT kol || ':' || id_vitamin FROM fnorms_vit ORDER BY idfv")),
        QStringList({QStringLiteral("13.6125:1"), QStringLiteral("2.25:0")}));
    // Dish volumes are not scaled. Обед matches the meal and gets status -1; the unknown Ужин gets
    // id 0 and status 0, and its empty objemmax stays null.
    EXPECT_EQ(
        values(QStringLiteral("SELECT id_eating || ':' || objemMin || '-' || ifnull(objemMax, "
                              "'-') || ':' || status FROM sobblud ORDER BY idSO")),
        QStringList(
            {QStringLiteral("%1:700.0-750.5:-1").arg(lunch), QStringLiteral("0:600.0--:0")}));
    // 12,5 × 0.225 = 2.8125 for Хлеб. Треска is unknown, so its 58 × 0.225 = 13.05 is kept with
    // product id 0.
    EXPECT_EQ(
        values(QStringLiteral(
            "SELECT gname || ':' || id_product || ':' || norm FROM norms ORDER BY id")),
        QStringList({QStringLiteral("Хлеб:%1:2.8125").arg(bread), QStringLiteral("Рыба:0:13.05")}));
}

TEST_F(NormsFileTest, CollectionEaterTypesAndTheirMenuTypes) {
    // An existing menu type Основное for season 1 with id 1. The file's season-1 entry of that
    // name matches it and leaves its fields as they were.
    insert(QStringLiteral("type_menu"),
           {{QStringLiteral("tname"), QStringLiteral("Основное")}, {QStringLiteral("sezon"), 1}});
    const auto document = xml(QStringLiteral(R"(<entities><title>Сборник</title>
  <type_eating><shname>Общая (1 смена)</shname><ename>Первая смена</ename><status>1</status>
    <type_menu><tname>Основное</tname><status>2</status><status_diet>1</status_diet><sezon>1</sezon></type_menu>
    <type_menu><tname>Основное</tname><status>2</status><countDays>10</countDays><sezon>2</sezon></type_menu>
    <pes>True</pes><kod></kod></type_eating>
  <type_eating><shname>Учащиеся 14-18 лет (2 смена)</shname><status>0</status>
    <type_menu><tname></tname><status>1</status><sumdolpotr>99</sumdolpotr><sezon>0</sezon></type_menu><kod>5</kod></type_eating>
  <type_eating><shname>Общая (2 смена)</shname>
    <type_menu><tname></tname><sezon>3</sezon></type_menu><type_menu><status>1</status></type_menu></type_eating>
  <type_eating><shname>Учащиеся</shname><type_menu><tname>Не выбранное</tname></type_menu></type_eating>
</entities>)"));
    // Answers (0, 1) select the four shift types, with shares 0.225 and 0.325. The file's Учащиеся
    // is not among them, so neither it nor its menu type Не выбранное is written.
    ImportEaterTypesXml(*run(answers(0, 1)), *document);
    // Основное for season 2 is new, as id 2 with countDays 10. The blank names become Общее: one
    // with sumdolpotr 0.325 × 100 = 32.5 instead of the file's 99 and with season 0 read as 1, the
    // other keeping season 3. The third type's nameless second menu type adds no row.
    EXPECT_EQ(
        values(QStringLiteral("SELECT id || ':' || tname || ':' || ifnull(status, '-') || ':' || "
                              "ifnull(sumdolpotr, '-') || ':' || ifnull(sezon, '-') || ':' || "
                              "ifnull(countDays, '-') FROM type_menu ORDER BY id")),
        QStringList({QStringLiteral("1:Основное:-:-:1:-"), QStringLiteral("2:Основное:2:-:2:10"),
                     QStringLiteral("3:Общее:0:32.5:1:-"), QStringLiteral("4:Общее:-:-:3:-")}));
    // Type status 1 gives -1 and 0 gives 0, Pes True gives -1, and an empty kod stays null. The
    // first type links id 2, its second menu type; the others link 3 and 4.
    EXPECT_EQ(values(QStringLiteral(
                  "SELECT shname || ':' || ename || ':' || status || ':' || Pes || ':' "
                  "|| ifnull(Kod, '-') || ':' || id_type_menu FROM type_eating ORDER BY id")),
              QStringList({QStringLiteral("Общая (1 смена):Первая смена:-1:-1:-:2"),
                           QStringLiteral("Учащиеся 14-18 лет (2 смена)::0:0:5:3"),
                           QStringLiteral("Общая (2 смена)::0:0:-:4")}));
}
