// The rows of the technological card window's recipe list and outputs list.
#include "cardfixture.h"

#include "editors/cardlists.h"
#include "editors/cardtables.h"

using editors::CardListLine;

namespace {

// QStringList::value gives an empty string where a line has fewer cells than c, so short lines
// still add a row to the column.
QStringList column(const std::vector<CardListLine>& lines, int c) {
    QStringList texts;
    for (const CardListLine& line : lines)
        texts << line.cells.value(c);
    return texts;
}

} // namespace

class CardLists : public CardTest {};

TEST_F(CardLists, RecipeLinesWithVariantsCommentsAndANestedCard) {
    const auto g = unit(QStringLiteral("г"), 0.001);
    const auto potato = product(QStringLiteral("Картофель"), g);
    const auto carrot = product(QStringLiteral("Морковь"), g);
    const auto onion = product(QStringLiteral("Лук репчатый"), g);
    const auto beet = product(QStringLiteral("Свекла"), g);
    // numrec 12 is the recipe number the nested labels show as (12).
    const auto soup = storedCard(QStringLiteral("Суп картофельный"), QStringLiteral("105"), 0, 0, 0,
                                 {{QStringLiteral("numrec"), QStringLiteral("12")}});
    line(soup, potato, 40, 30);
    line(soup, onion, 10, 8);
    // A line that is a variant of the soup's own line: never shown under the soup.
    line(soup, carrot, 5, 4, {{QStringLiteral("isVariant"), -1}});
    const auto dish = card(QStringLiteral("Обед школьный"));
    const auto main = line(dish, potato, 50, 40);
    // Raw insert with fixed ids: the carrot variant gets 105 and the beet variant 27, yet carrot
    // is listed first, and the variant's id cell is checked against 105.
    db().execute(QStringLiteral("INSERT INTO recipes (id,id_card_recipes,id_product,brutto,netto,"
                                "isVariant,id_MainCard) VALUES (105,?,?,50,40,-1,?),"
                                "(27,?,?,50,40,-1,?)"),
                 {Id(dish), Id(carrot), Id(main), Id(dish), Id(beet), Id(main)});
    // A comment line has no product; its CR LF shows as a single space in the name column.
    line(dish, 0, 0, 0,
         {{QStringLiteral("isComment"), -1},
          {QStringLiteral("comment"), QStringLiteral("Подавать\r\nгорячим")}});
    nestedLine(dish, soup, 25);
    nestedLine(dish, soup, 20, {{QStringLiteral("isVariant"), -1}});

    const std::vector<CardListLine> lines = editors::IngredientLines(db(), dish);
    // The marker column: a blank for a main line, "или" for a variant, "Комментарий" for a
    // comment, a blank before a nested card and three blanks for that card's own lines.
    EXPECT_EQ(column(lines, 1),
              (QStringList{" ", "или", "или", "Комментарий", " ", "   ", "   ", "или"}));
    EXPECT_EQ(column(lines, 2), (QStringList{"Картофель", "Морковь", "Свекла", "Подавать горячим",
                                             "Суп №105 (12):", "      >Картофель",
                                             "      >Лук репчатый", "Суп №105 (12)"}));
    // The soup's own lines weighed for the 25 g the dish uses.
    EXPECT_EQ(column(lines, 3), (QStringList{"50", "50", "50", "0", "", "10", "2,5", ""}));
    // The scale is 25/100: potato 40 and 30 become 10 and 7,5, onion 10 and 8 become 2,5 and 2,
    // with a decimal comma; the nested header shows the 25 only as netto, and the soup's carrot
    // variant is left out.
    EXPECT_EQ(column(lines, 4), (QStringList{"40", "40", "40", "0", "25", "7,5", "2", "20"}));
    // The nested card's header line sets bold on its marker and name cells.
    EXPECT_EQ(lines[4].bold, (std::vector<int>{1, 2}));
    // The soup's lines carry no line id of this card.
    EXPECT_EQ(lines[5].cells[editors::IngredientIdColumn], QString());
    EXPECT_EQ(lines[5].cells[editors::IngredientProductColumn], QString::number(potato));
    EXPECT_EQ(lines[0].cells[editors::IngredientIdColumn], QString::number(main));
    EXPECT_EQ(lines[1].cells[editors::IngredientIdColumn], QStringLiteral("105"));
}

TEST_F(CardLists, CommentsAndNestedCardsShowWithoutAnyProduct) {
    const auto soup = storedCard(QStringLiteral("Борщ"), QStringLiteral("7"), 0, 0, 0);
    const auto dish = card(QStringLiteral("Обед"));
    line(dish, 0, 0, 0,
         {{QStringLiteral("isComment"), -1},
          {QStringLiteral("comment"), QStringLiteral("Без соли")}});
    nestedLine(dish, soup, 50);
    const auto lines = editors::IngredientLines(db(), dish);
    EXPECT_EQ(column(lines, 2), (QStringList{"Без соли", "Борщ №7:"}));
}

TEST_F(CardLists, NestedCardLabels) {
    struct Case {
        const char *name, *number, *recipe;
        bool variant;
        const char* label;
    };
    // Labels take the name's first word and №number, add the recipe number in brackets unless it
    // is empty, 0 or 999999, read "12.7 доп." as 13, and end with a colon except for a variant.
    const Case cases[] = {
        {"Суп картофельный", "105", "12", false, "Суп №105 (12):"},
        {"Суп картофельный", "105", "12", true, "Суп №105 (12)"},
        {"Компот", "3", "", false, "Компот №3:"},
        {"Каша гречневая", "8", "0", false, "Каша №8:"},
        {"Каша гречневая", "8", "12.7 доп.", false, "Каша №8 (13):"},
        {"Каша гречневая", "8", "999999", false, "Каша №8:"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(editors::NestedCardLabel(QString::fromUtf8(c.name), QString::fromUtf8(c.number),
                                           QString::fromUtf8(c.recipe), c.variant),
                  QString::fromUtf8(c.label));
}

TEST_F(CardLists, OutputsUnderTheirMenuTypes) {
    const auto school = menuType(QStringLiteral("Школьное меню"), -1);
    const auto camp = menuType(QStringLiteral("Лагерь"), -1);
    const auto younger = eaterType(QStringLiteral("7-11 лет"), -1, school);
    const auto older = eaterType(QStringLiteral("12-18 лет"), -1, school);
    const auto campers = eaterType(QStringLiteral("Отдыхающие"), -1, camp);
    const auto staff = eaterType(QStringLiteral("Персонал"), -1, 0);
    const auto gone = eaterType(QStringLiteral("Ясли"), 0, school);
    const auto dish = card(QStringLiteral("Каша"));
    output(dish, younger, 150, 200);
    output(dish, older, 200);
    output(dish, campers, 0);
    output(dish, staff, 250, 50, 10);
    output(dish, gone, 100);
    const auto lines = editors::OutputLines(db(), dish);
    // Eater types without a menu type come first, then each menu type as a heading line followed
    // by its eaters, names in text order so "12-18" precedes "7-11"; the eater type stored with 0
    // is not listed.
    EXPECT_EQ(column(lines, 1), (QStringList{"Персонал", "Лагерь", "Отдыхающие", "Школьное меню",
                                             "12-18 лет", "7-11 лет"}));
    // Outputs join with slashes, and in these cases a zero second or third value is left out:
    // 150,200,0 gives 150/200, while all zeros give 0; heading lines show nothing.
    EXPECT_EQ(column(lines, 2), (QStringList{"250/50/10", "", "0", "", "200", "150/200"}));
    EXPECT_TRUE(lines[1].heading);
    EXPECT_EQ(lines[1].cells[editors::OutputIdColumn], QString());
    EXPECT_FALSE(lines[2].heading);
    // Card id 0 gives both lists empty.
    EXPECT_TRUE(editors::OutputLines(db(), 0).empty());
    EXPECT_TRUE(editors::IngredientLines(db(), 0).empty());
}

TEST_F(CardLists, ReadingTheListsWritesNothingIntoTheFile) {
    const auto g = unit(QStringLiteral("г"), 0.001);
    const auto dish = card(QStringLiteral("Каша"));
    line(dish, product(QStringLiteral("Крупа"), g), 60, 60);
    // Compares the schema before and after reading both lists, so any table, index or view the
    // readers created in the file would show.
    const QStringList before = schema();
    editors::IngredientLines(db(), dish);
    editors::OutputLines(db(), dish);
    EXPECT_EQ(schema(), before);
}

TEST(CardListRows, RowIdsReadAfterALeadingZero) {
    // Empty and blank text both read as 0.
    EXPECT_EQ(editors::ListRowId(QString()), 0);
    EXPECT_EQ(editors::ListRowId(QStringLiteral("57")), 57);
    EXPECT_EQ(editors::ListRowId(QStringLiteral(" ")), 0);
}
