/*
 * Builds a synthetic reference-data archive with three XML entries: products, nutrition norms per
 * eater type, and a collection of recipe cards with a menu plan. One Generator holds the counts
 * and a seeded Mersenne twister. Each of its three methods collects its XML as a list of string
 * pieces, joined once at the end. All three draw from the same engine, so each entry's random
 * content depends on the calls made before it. Entries refer to each other only by the names
 * product() and card() build from a number, so a product or card number used in one entry names
 * the same item in another.
 */
#include "packagegenerator.h"

#include "office/zippackage.h"

#include <QStringList>

#include <random>

namespace {

// The types of eaters a package can carry; the answers select some of them.
const char* const EaterTypes[] = {"Учащиеся",
                                  "Общая",
                                  "Учащиеся 14-18 лет (1 смена)",
                                  "Общая (1 смена)",
                                  "Учащиеся 14-18 лет (2 смена)",
                                  "Общая (2 смена)"};
const char* const Vitamins[] = {"B1", "B2", "C", "Ca", "Fe"};
const char* const Meals[] = {"Завтрак", "Обед"};

// Writes two decimals with a decimal comma, e.g. 3.14159 gives "3,14" and 20 gives "20,00".
QString number(double v) {
    return QString::number(v, 'f', 2).replace(QLatin1Char('.'), QLatin1Char(','));
}

QString product(int i) {
    return QStringLiteral("Продукт %1").arg(i);
}
QString card(int i) {
    return QStringLiteral("Блюдо %1").arg(i);
}

class Generator {
public:
    // The fixed seed makes the same counts give the same package on every run with the same
    // standard library.
    explicit Generator(const PackageCounts& c) : m_counts(c), m_random(20260315) {}

    // Vitamins, units, meals and the single cooking type are fixed text; only the product list
    // grows with the counts and uses the random engine.
    QByteArray products() {
        QStringList x{
            QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><entities><vitamins>")};
        for (const char* v : Vitamins)
            x << QStringLiteral(
                     "<vitamin><vname>Витамин %1</vname><shname>%1</shname><ispCard>true</ispCard>"
                     "</vitamin>")
                     .arg(QString::fromLatin1(v));
        x << QStringLiteral(
            "</vitamins><ed_izmers><ed_izmer><ename>кг</ename><koef>1000</koef></ed_izmer>"
            "<ed_izmer><ename>л</ename><koef>1000</koef></ed_izmer></ed_izmers><eatings>");
        for (const char* m : Meals)
            x << QStringLiteral("<eating><ename>%1</ename><time>10:00</time></eating>")
                     .arg(QString::fromUtf8(m));
        x << QStringLiteral(
            "</eatings><type_culinarys><type_culinary><cname>Варка</cname></type_culinary>"
            "</type_culinarys><products>");
        // Products are numbered from 1, so product(i) elsewhere names product i here.
        for (int i = 1; i <= m_counts.products; ++i) {
            x << QStringLiteral(
                     "<product><pname>%1</pname><products_group><pname>Группа %2</pname>"
                     "</products_group><ename>кг</ename><protein>%3</protein><fat>%4</fat>"
                     "<carbohyd>%5</carbohyd><calories>%6</calories><plpris>%7</plpris>"
                     "<rule_okr>4</rule_okr><vitamin_quantitys>")
                     .arg(product(i))
                     .arg(i % m_counts.productGroups + 1)
                     .arg(number(uniform(0, 25)), number(uniform(0, 30)), number(uniform(0, 70)),
                          number(uniform(20, 800)), number(uniform(10, 900)));
            // Every product gets a quantity for each vitamin, matched to the vitamins section by
            // short name.
            for (const char* v : Vitamins)
                x << QStringLiteral("<vitamin_quantity><shname>%1</shname><quantity>%2</quantity>"
                                    "</vitamin_quantity>")
                         .arg(QString::fromLatin1(v), number(uniform(0, 50)));
            x << QStringLiteral("</vitamin_quantitys></product>");
        }
        x << QStringLiteral("</products></entities>");
        // The pieces are encoded as UTF-8, matching the declared encoding and the non-ASCII names.
        return x.join(QString()).toUtf8();
    }

    // Apart from the product names, everything here is fixed, so this entry uses no random
    // numbers.
    QByteArray norms() {
        QStringList x{
            QStringLiteral("<?xml version=\"1.0\"?><entities><rejim>2</rejim><replaces>")};
        // Fifty replacement pairs, each swapping product i for product i+1 at 100 against 90.
        for (int i = 1; i <= 50; ++i)
            x << QStringLiteral(
                     "<replace><pname>%1</pname><pname_replace>%2</pname_replace><pr_weight>100"
                     "</pr_weight><repl_weight>90</repl_weight></replace>")
                     .arg(product(i), product(i + 1));
        x << QStringLiteral("</replaces>");
        // Each eater type gets the same daily norms and the same vitamin amounts.
        for (const char* type : EaterTypes) {
            x << QStringLiteral(
                     "<type_eating><shname>%1</shname><ename>%1</ename><status>true</status>"
                     "<type_menu><tname>Меню</tname><status>2</status><status_diet>0</status_diet>"
                     "<sezon>1</sezon></type_menu><fnorms><fnorm><nprotein>90</nprotein><nfat>92"
                     "</nfat><ncarbohyd>383</ncarbohyd><ncalories>2720</ncalories><fnorms_vits>")
                     .arg(QString::fromUtf8(type));
            for (const char* v : Vitamins)
                x << QStringLiteral("<fnorms_vit><shname>%1</shname><kol>1,5</kol></fnorms_vit>")
                         .arg(QString::fromLatin1(v));
            x << QStringLiteral("</fnorms_vits></fnorm></fnorms><normss>");
            // One norm per group, naming the product whose number equals the group number.
            for (int g = 1; g <= m_counts.productGroups; ++g)
                x << QStringLiteral(
                         "<norms><gname>Группа %1</gname><pname>%2</pname><norm>50</norm></norms>")
                         .arg(g)
                         .arg(product(g));
            x << QStringLiteral("</normss></type_eating>");
        }
        x << QStringLiteral("<rasps_calls>");
        for (const char* m : Meals)
            x << QStringLiteral(
                     "<rasps_call><eating><ename>%1</ename></eating><status>true</status>"
                     "<proz1>25</proz1><proz2>35</proz2></rasps_call>")
                     .arg(QString::fromUtf8(m));
        x << QStringLiteral("</rasps_calls></entities>");
        return x.join(QString()).toUtf8();
    }

    // Recipe cards are numbered 1 to plainCards+nestingCards; the plain cards come first and the
    // nesting cards after them. A menu plan then draws from all of them.
    QByteArray collection() {
        QStringList x{QStringLiteral("<?xml version=\"1.0\"?><entities><title>Сборник</title>")};
        for (const char* type : EaterTypes)
            x << QStringLiteral(
                     "<type_eating><shname>%1</shname><ename>%1</ename><status>1</status>"
                     "<type_menu><tname>Меню</tname><status>2</status><sezon>1</sezon>"
                     "</type_menu></type_eating>")
                     .arg(QString::fromUtf8(type));
        const int cards = m_counts.plainCards + m_counts.nestingCards;
        // Nesting cards fall into four levels of this size; with the defaults that is 1000 / 4 =
        // 250 cards per level.
        const int level = m_counts.nestingCards / 4;
        for (int c = 1; c <= cards; ++c) {
            x << QStringLiteral("<recipe><id>%1</id><name>%2</name><number>%1</"
                                "number><type>Категория %3</type>"
                                "<sub-type>Варка</sub-type><author><namev>Сборник</namev><city/"
                                "><namesh>Сборник"
                                "</namesh></author>")
                     .arg(c)
                     .arg(card(c))
                     .arg(c % 10 + 1);
            for (const char* type : EaterTypes)
                x << QStringLiteral("<weight><type>%1</type><output1>%2</output1></weight>")
                         .arg(QString::fromUtf8(type))
                         .arg(pick(150, 250));
            x << QStringLiteral(
                "<instructions>Готовят обычным способом.</instructions><nutrition><protein>5"
                "</protein><fat>4</fat><carbohyd>12</carbohyd><calories>110</calories><C>2</C>"
                "</nutrition>");
            // Plain cards get 5 to 10 product lines. Nesting cards get exactly 5, plus the two
            // nested-card lines below.
            const int lines = c <= m_counts.plainCards ? pick(5, 10) : 5;
            for (int l = 0; l < lines; ++l) {
                const double gross = uniform(2, 60);
                x << QStringLiteral(
                         "<ingredient><isCard>0</isCard><isComment>0</isComment><name>%1</name>"
                         "<brutto>%2</brutto><netto>%3</netto></ingredient>")
                         .arg(product(pick(1, m_counts.products)), number(gross),
                              number(gross * 0.85));
            }
            if (c > m_counts.plainCards) {
                // Cards of level k nest cards of level k-1.
                const int k = (c - m_counts.plainCards - 1) / level + 1;
                const int low = k == 1 ? 1 : m_counts.plainCards + (k - 2) * level + 1;
                const int high = k == 1 ? m_counts.plainCards : low + level - 1;
                // The two nested cards are drawn independently, so both lines can name the same
                // card.
                for (int n = 0; n < 2; ++n) {
                    const int nested = pick(low, high);
                    x << QStringLiteral("<ingredient><isCard>1</isCard><name>%1</"
                                        "name><Vloj_Number>%2</Vloj_Number>"
                                        "<netto>%3</netto></ingredient>")
                             .arg(card(nested))
                             .arg(nested)
                             .arg(number(uniform(10, 40)));
                }
            }
            x << QStringLiteral("</recipe>");
        }
        x << QStringLiteral("<plans>");
        // The plan has planDays × 2 meals × dishesPerMeal lines; the defaults give 20 × 2 × 5 =
        // 200.
        for (int d = 1; d <= m_counts.planDays; ++d)
            for (const char* m : Meals)
                for (int i = 0; i < m_counts.dishesPerMeal; ++i) {
                    const int c = pick(1, cards);
                    x << QStringLiteral(
                             "<planStr><type_menu_Name>Меню Сезон: (осенне-зимний)</type_menu_Name>"
                             "<day><dname>День %1</dname></day><eating><ename>%2</ename></eating>"
                             "<cards><cname>%3</cname><number>%4</number></cards></planStr>")
                             .arg(d)
                             .arg(QString::fromUtf8(m), card(c))
                             .arg(c);
                }
        x << QStringLiteral("</plans></entities>");
        return x.join(QString()).toUtf8();
    }

private:
    // Draws from the half-open range [low, high).
    double uniform(double low, double high) {
        return std::uniform_real_distribution<double>(low, high)(m_random);
    }
    // Unlike uniform, both ends can be drawn.
    int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(m_random); }

    PackageCounts m_counts;
    std::mt19937 m_random;
};

} // namespace

// The three entries are generated in this order from one shared generator, so reordering the calls
// changes their random content.
void WriteGeneratedPackage(const QString& archivePath, const PackageCounts& counts) {
    Generator generator(counts);
    office::ZipPackage package;
    package.setEntry(QStringLiteral("Продукты.xml"), generator.products());
    package.setEntry(QStringLiteral("СанПиН.xml"), generator.norms());
    package.setEntry(QStringLiteral("Сборник.xml"), generator.collection());
    package.write(archivePath);
}
