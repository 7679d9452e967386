// The example package as the build packs it, imported under every answer of the
// questionnaire: what a new kitchen starts with.
#include "exchangefixture.h"

#include "exchange/examplepackage.h"
#include "exchange/packagefiles.h"
#include "exchange/referenceimport.h"

#include "settings/datafolder.h"

#include <QDir>
#include <QFile>

using namespace exchange;

namespace {

// The example package copied into the data folder's "Примеры", as the start-up does.
QString installExample() {
    // The package is placed at the path that FindExamplePackage is expected to return.
    QDir().mkpath(settings::dataPath(QStringLiteral("Примеры")));
    const QString target = settings::dataPath(QStringLiteral("Примеры/Школьное питание.zip"));
    QFile::copy(QStringLiteral(SNEDARA_EXAMPLE_PACKAGE), target);
    return target;
}

// stay and shift are questionnaire answers passed to the import as they stand. eaterTypes lists
// the expected type_eating names in id order.
struct Answers {
    int stay;
    int shift;
    QStringList eaterTypes;
    QStringList shares; // of the day, in per cent, by the menu type of each type of eaters
};

class ExamplePackageTest : public ExchangeTest, public ::testing::WithParamInterface<Answers> {};

// With a shift answer of 1, there are four types of eaters, a "(1 смена)" and a "(2 смена)"
// version of each. Each shift also gets a share of its own; for example, stay 0 gives 22.5 for the
// first shift and 32.5 for the second.
const Answers everyAnswer[] = {
    {0, 0, {QStringLiteral("Учащиеся"), QStringLiteral("Общая")}, {"22.5", "22.5"}},
    {1, 0, {QStringLiteral("Учащиеся"), QStringLiteral("Общая")}, {"55", "55"}},
    {2, -1, {QStringLiteral("Учащиеся"), QStringLiteral("Общая")}, {"100", "100"}},
    {0,
     1,
     {QStringLiteral("Учащиеся 14-18 лет (1 смена)"), QStringLiteral("Общая (1 смена)"),
      QStringLiteral("Учащиеся 14-18 лет (2 смена)"), QStringLiteral("Общая (2 смена)")},
     {"22.5", "22.5", "32.5", "32.5"}},
    {1,
     1,
     {QStringLiteral("Учащиеся 14-18 лет (1 смена)"), QStringLiteral("Общая (1 смена)"),
      QStringLiteral("Учащиеся 14-18 лет (2 смена)"), QStringLiteral("Общая (2 смена)")},
     {"55", "55", "45", "45"}},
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
        // The import must succeed with no prompts and must report nine progress steps.
        ASSERT_EQ(ImportReferenceXml(path, QString(), p, fill), PackageImportOutcome::Imported);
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
        // Each type of eaters' menu type has the share of the day the answers give it: the
        // two shifts have menu types of their own.
        EXPECT_EQ(values(QStringLiteral("SELECT m.sumdolpotr FROM type_eating AS t JOIN "
                                        "type_menu AS m ON m.id=t.id_type_menu ORDER BY t.id")),
                  a.shares);
        // There is exactly one norms row for each type of eaters.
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

// The names of the element children of a node, in order.
QStringList childNames(const pugi::xml_node& node) {
    // Only element children are listed, so text and other node kinds are skipped.
    QStringList names;
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling())
        if (IsElement(child))
            names << NodeName(child);
    return names;
}

// Whether `first` stands before `second` among the names (both present).
bool before(const QStringList& names, const char* first, const char* second) {
    const auto a = names.indexOf(QString::fromLatin1(first));
    const auto b = names.indexOf(QString::fromLatin1(second));
    // The result is false when either name is missing, so a missing element fails the order checks
    // too.
    return a >= 0 && b >= 0 && a < b;
}

class ExampleOrderTest : public ExchangeTest {};

TEST_F(ExampleOrderTest, KeepsTheOrderTheReadersRelyOn) {
    // The package is unpacked first, so that FindXmlFile can locate its parts.
    ASSERT_TRUE(UnzipToTemp(QStringLiteral(SNEDARA_EXAMPLE_PACKAGE)));
    auto load = [](const QString& part, const QString& regime = QString()) {
        auto document = std::make_unique<XmlDocument>();
        // The test expects LoadXmlFile to return false for each part that it loads.
        EXPECT_FALSE(LoadXmlFile(FindXmlFile(part, QString(), regime), *document));
        return document;
    };
    const auto products = load(ProductsFilePart);
    for (const char* list : {"vitamins", "eatings", "ed_izmers"})
        for (pugi::xml_node item :
             FirstDescendant(products->root(), QString::fromLatin1(list)).children())
            EXPECT_EQ(
                childNames(item).size() >= 2 ? childNames(item)[0] : QString(),
                QString::fromLatin1(list == std::string_view("vitamins") ? "vname" : "ename"));
    for (pugi::xml_node product :
         FirstDescendant(products->root(), QStringLiteral("products")).children())
        EXPECT_TRUE(before(childNames(product), "pname", "products_group"))
            << NodeText(product.first_child()).toStdString();

    // The norms part is read for both regimes, "1" and "2".
    for (const char* regime : {"1", "2"}) {
        const auto norms = load(NormsFilePart, QString::fromLatin1(regime));
        for (pugi::xml_node type : norms->root().children("type_eating")) {
            const QStringList names = childNames(type);
            // Each type of eaters must give its own fields before any nested or related element.
            for (const char* own : {"shname", "ename", "status"})
                for (const char* later : {"type_menu", "fnorms", "sobbluds", "normss"})
                    EXPECT_TRUE(before(names, own, later)) << own << " " << later;
            EXPECT_EQ(childNames(type.child("type_menu")),
                      QStringList({"tname", "status", "status_diet", "sezon"}));
        }
        for (pugi::xml_node entry :
             SelectFirst(*norms, QStringLiteral("entities"), QStringLiteral("vitamins")).children())
            EXPECT_EQ(childNames(entry), QStringList({"vname", "ispCard"}));
        for (pugi::xml_node item :
             SelectFirst(*norms, QStringLiteral("entities"), QStringLiteral("rasps_calls"))
                 .children())
            EXPECT_EQ(childNames(item.child("eating")), QStringList({"ename", "time"}));
    }

    const auto collection = load(CollectionFilePart);
    // The declaration, then the root, whose first child is the title.
    EXPECT_EQ(collection->document().first_child().type(), pugi::node_declaration);
    EXPECT_EQ(collection->document().first_child().next_sibling(), collection->root());
    EXPECT_EQ(NodeText(collection->root().first_child()), ReferenceTitle);
    for (pugi::xml_node type : collection->root().children("type_eating"))
        for (const char* own : {"shname", "ename", "status"})
            EXPECT_TRUE(before(childNames(type), own, "type_menu"));
    QStringList cardsSoFar;
    for (pugi::xml_node recipe : collection->root().children("recipe")) {
        // The third child of the author element must be namesh, where the collection name is read
        // from.
        EXPECT_EQ(NodeName(ChildAt(recipe.child("author"), 2)), QStringLiteral("namesh"));
        QStringList linesSoFar;
        for (pugi::xml_node line : recipe.children("ingredient")) {
            const QString name = NodeText(line.child("name"));
            // A nested card must name a recipe that appears earlier in the file, so that it
            // already exists when the line is read.
            if (NodeText(line.child("isCard")) == QLatin1String("1")) {
                EXPECT_TRUE(cardsSoFar.contains(name)) << name.toStdString();
            }
            if (NodeText(line.child("isVariant")) == QLatin1String("1") ||
                NodeText(line.child("isComment")) == QLatin1String("1")) {
                // A variant or comment line must point through MainCard to an earlier line of the
                // same recipe.
                EXPECT_TRUE(linesSoFar.contains(NodeText(line.child("MainCard"))));
            }
            linesSoFar << name;
            if (const pugi::xml_node unit = line.child("product").child("ed_izmer")) {
                EXPECT_EQ(childNames(unit), QStringList({"ename", "koef"}));
            }
        }
        cardsSoFar << NodeText(recipe.child("name"));
    }
    for (pugi::xml_node row : collection->root().child("plans").children("planStr"))
        EXPECT_TRUE(before(childNames(row), "type_menu_Name", "day"));
}

} // namespace
