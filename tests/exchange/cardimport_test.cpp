// The import of technological cards that the user starts from a package or a collection
// file: what is written for confirmed cards, nothing for passed-over ones, and bad files.
#include "exchangefixture.h"

#include "exchange/cardimport.h"
#include "exchange/packagefiles.h"
#include "exchange/referenceimport.h"

#include <QFile>

using namespace exchange;

namespace {

const QString kCollection = QStringLiteral(R"(<?xml version="1.0" encoding="UTF-8"?>
<entities><title>178 блюд</title>
  <recipe><name>Котлета с соусом</name><number>7</number><type>Вторые блюда</type>
    <sub-type>Жарка</sub-type><author><namev>Сборник рецептур</namev><city/><namesh>178</namesh></author>
    <weight><type>Учащиеся</type><output1>150</output1></weight>
    <ingredient><isCard>1</isCard><name>Соус</name><netto>30</netto></ingredient></recipe>
  <recipe><name>Соус</name><number>8</number><type>Соусы</type><sub-type>Варка</sub-type>
    <author><namev>Сборник рецептур</namev><city/><namesh>178</namesh></author>
    <weight><type>Учащиеся</type><output1>50</output1></weight>
    <ingredient><isCard>0</isCard><name>Мука</name><netto>5</netto></ingredient></recipe>
  <recipe><name>Чай</name><number>9</number><type>Напитки</type><sub-type>Варка</sub-type>
    <author><namev>Сборник рецептур</namev><city/><namesh>178</namesh></author>
    <weight><type>Учащиеся</type><output1>200</output1></weight></recipe>
</entities>)");

} // namespace

class CardImportTest : public ExchangeTest {
protected:
    void SetUp() override {
        ExchangeTest::SetUp();
        pupils = insert(QStringLiteral("type_eating"),
                        {{QStringLiteral("shname"), QStringLiteral("Учащиеся")}});
        boiling = insert(QStringLiteral("type_culinary"),
                         {{QStringLiteral("cname"), QStringLiteral("Варка")}});
    }
    // Confirms each recipe as the dialog prepared from it would, new rows by their names;
    // a name in `passOver` is not confirmed. Records the recipes offered.
    CardHeaderConfirmation confirmer(QStringList passOver = {}) {
        return
            [this, passOver](const pugi::xml_node& recipe) -> std::optional<CardImportParameters> {
                const QString name = NodeText(recipe.child("name"));
                offered << name;
                if (passOver.contains(name))
                    return std::nullopt;
                CardImportParameters p;
                p.CardName = name + QStringLiteral(" (школа)");
                p.CardNumber = NodeText(recipe.child("number"));
                p.RecipeNumber = QStringLiteral("р") + p.CardNumber;
                p.CollectionName = QStringLiteral("178");
                p.CategoryName = NodeText(recipe.child("type"));
                p.CulinaryKindId = boiling;
                p.Outputs = {{pupils, 180, 1, 0}};
                return p;
            };
    }
    QStringList cards() {
        return values(QStringLiteral("SELECT cname || ':' || number || ':' || numRec FROM "
                                     "card_recipes ORDER BY id"));
    }

    std::int64_t pupils = 0, boiling = 0;
    QStringList offered;
};

TEST_F(CardImportTest, ConfirmedCardsAreWrittenWithTheHeaderConfirmed) {
    const QString file = writeFile(QStringLiteral("Импорт/сборник.xml"), kCollection.toUtf8());
    const CardFileImport result = ImportCardsFromFile(database(), file, confirmer());
    EXPECT_TRUE(result.read);
    // Cards made of products only first, the one using another card last.
    EXPECT_EQ(offered, (QStringList{"Соус", "Чай", "Котлета с соусом"}));
    EXPECT_EQ(cards(), (QStringList{"Соус (школа):8:р8", "Чай (школа):9:р9",
                                    "Котлета с соусом (школа):7:р7"}));
    ASSERT_EQ(result.cards.size(), 3u);
    // The collection and the categories named anew are made once each; the kind chosen.
    EXPECT_EQ(values(QStringLiteral("SELECT namev FROM RECEPTUR WHERE namesh = '178'")),
              QStringList{QStringLiteral("Сборник рецептур")});
    EXPECT_EQ(values(QStringLiteral("SELECT tname FROM type_meal ORDER BY id")),
              (QStringList{"Соусы", "Напитки", "Вторые блюда"}));
    EXPECT_EQ(count(QStringLiteral("card_recipes"), QStringLiteral("id_type_culinary = ?"),
                    {IdValue(boiling)}),
              3);
    // The outputs confirmed, not the recipe's; the lines as the first fill writes them.
    EXPECT_EQ(values(QStringLiteral("SELECT output1 || '/' || output2 FROM output WHERE "
                                    "id_card_recipe = ?"),
                     {IdValue(result.cards[0])}),
              QStringList{QStringLiteral("180/1")});
    // The dish's line names the card made from its recipe, renamed as it was.
    EXPECT_EQ(values(QStringLiteral("SELECT id_product FROM recipes WHERE id_card_recipes = ?"),
                     {IdValue(result.cards[2])}),
              QStringList{QString::number(result.cards[0])});
    EXPECT_EQ(count(QStringLiteral("products"), QStringLiteral("pname = 'Мука'")), 1);
    EXPECT_EQ(prompts->texts(), QStringList{cardimportmessages::Imported(3)});

    // A package is read through its collection file.
    prompts->clear();
    offered.clear();
    const QString package = writePackage(QStringLiteral("Импорт/пакет.zip"),
                                         {{QStringLiteral("Сборник 178.xml"), kCollection}});
    EXPECT_EQ(ImportCardsFromFile(database(), package, confirmer()).cards.size(), 3u);
    EXPECT_EQ(offered.size(), 3);
    EXPECT_EQ(count(QStringLiteral("card_recipes")), 6);
}

TEST_F(CardImportTest, ACardPassedOverWritesNothing) {
    const QString file = writeFile(QStringLiteral("сборник.xml"), kCollection.toUtf8());
    // Going on after the first card is passed over: only it is missing.
    prompts->queueAnswer(prompt::Answer::Yes);
    CardFileImport result = ImportCardsFromFile(database(), file, confirmer({"Соус"}));
    EXPECT_EQ(result.passedOver, 1);
    EXPECT_EQ(cards(), (QStringList{"Чай (школа):9:р9", "Котлета с соусом (школа):7:р7"}));
    EXPECT_EQ(prompts->texts(),
              (QStringList{cardimportmessages::GoOn, cardimportmessages::Imported(2)}));
    // Nothing of the card passed over: not its product either.
    EXPECT_EQ(count(QStringLiteral("products")), 0);

    // Not going on stops there; the last card passed over asks nothing.
    prompts->clear();
    offered.clear();
    prompts->queueAnswer(prompt::Answer::No);
    result = ImportCardsFromFile(database(), file, confirmer({"Соус", "Котлета с соусом"}));
    EXPECT_EQ(offered, QStringList{"Соус"});
    EXPECT_EQ(count(QStringLiteral("card_recipes")), 2);
    prompts->clear();
    offered.clear();
    result = ImportCardsFromFile(database(), file, confirmer({"Котлета с соусом"}));
    EXPECT_EQ(offered.size(), 3);
    EXPECT_EQ(prompts->texts(), QStringList{cardimportmessages::Imported(2)});
}

TEST_F(CardImportTest, ABadFileIsToldAndNothingWritten) {
    using namespace importmessages;
    const QString noRoot = writeFile(QStringLiteral("чужой.xml"), "<recipes><recipe/></recipes>");
    const QString broken = writeFile(QStringLiteral("сломан.xml"), "<entities><recipe>");
    const QString empty =
        writeFile(QStringLiteral("пустой.xml"), "<entities><title>Сборник</title></entities>");
    const QString noCollection = writePackage(QStringLiteral("без сборника.zip"),
                                              {{QStringLiteral("Продукты.xml"), "<entities/>"}});
    const QString damaged = writeFile(QStringLiteral("пакет.zip"), "PK\x03\x04 не архив");
    // A collection file on its own is bounded as a package is: in bytes (a file of zeros past
    // its head, as a file made to a size is), and in what it takes loaded (here in elements,
    // ten megabytes of them).
    const QString large = writeFile(QStringLiteral("большой.xml"), "<entities>");
    ASSERT_TRUE(QFile::resize(large, (64 << 20) + 1));
    QByteArray elements = "<entities>";
    elements += QByteArray("<a/>").repeated(2'500'000);
    elements += "</entities>";
    const QString crowded = writeFile(QStringLiteral("тесный.xml"), elements);
    const QString tooLarge = QStringLiteral("Обнаружены ошибки в формате файла. 105 Файл слишком "
                                            "велик, чтобы его загрузить (файл «%1»). "
                                            "Файл не был открыт.");
    const struct {
        QString path;
        QString text;
    } cases[] = {
        {data.file(QStringLiteral("нет.xml")), FileNotFound},
        {noRoot, NoCardBooks},
        {broken, QStringLiteral("Обнаружены ошибки в формате файла.")},
        {empty, NoRecipes},
        {noCollection, NoCollectionFile},
        {damaged, unzipmessages::Critical},
        {large, tooLarge.arg(QStringLiteral("большой.xml"))},
        {crowded, tooLarge.arg(QStringLiteral("тесный.xml"))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        prompts->clear();
        const CardFileImport result = ImportCardsFromFile(database(), c.path, confirmer());
        EXPECT_FALSE(result.read);
        ASSERT_EQ(prompts->texts().size(), 1);
        EXPECT_TRUE(prompts->texts().first().startsWith(c.text))
            << prompts->texts().first().toStdString();
    }
    EXPECT_TRUE(offered.isEmpty());
    EXPECT_EQ(count(QStringLiteral("card_recipes")), 0);

    // Without types of eaters no card could have its outputs.
    database().execute(QStringLiteral("DELETE FROM type_eating"));
    prompts->clear();
    const QString good = writeFile(QStringLiteral("сборник.xml"), kCollection.toUtf8());
    EXPECT_FALSE(ImportCardsFromFile(database(), good, confirmer()).read);
    EXPECT_EQ(prompts->texts(), QStringList{cardimportmessages::NoEaterTypes});
}

TEST_F(CardImportTest, ACardTheDatabaseFailsIsUndoneAndTheEarlierStay) {
    const QString file = writeFile(QStringLiteral("сборник.xml"), kCollection.toUtf8());
    // The second card's category is made, then writing its card fails.
    database().execute(QStringLiteral(
        "CREATE TRIGGER fails_tea AFTER INSERT ON card_recipes WHEN NEW.cname LIKE 'Чай%' "
        "BEGIN SELECT abs(-9223372036854775807 - 1); END"));
    const CardFileImport result = ImportCardsFromFile(database(), file, confirmer());
    EXPECT_EQ(cards(), QStringList{"Соус (школа):8:р8"});
    EXPECT_EQ(values(QStringLiteral("SELECT tname FROM type_meal")), QStringList{"Соусы"});
    ASSERT_EQ(prompts->texts().size(), 2);
    EXPECT_TRUE(prompts->texts()[0].startsWith(
        QStringLiteral("Не удалось импортировать технологическую карту \"Чай (школа)\".")));
    EXPECT_EQ(prompts->texts()[1], cardimportmessages::Imported(1));
}

// A card whose name is longer than the card's name holds is refused with that length; a name
// spread over child elements past what any value may be refuses the file before any card.
TEST_F(CardImportTest, ANameTooLongIsToldWithItsLimit) {
    const auto collection = [](const QString& name) {
        return QStringLiteral("<entities><title>178 блюд</title><recipe><name>%1</name>"
                              "<number>9</number><type>Напитки</type><sub-type>Варка</sub-type>"
                              "<author><namev>Сборник рецептур</namev><city/><namesh>178</namesh>"
                              "</author><weight><type>Учащиеся</type><output1>200</output1>"
                              "</weight></recipe></entities>")
            .arg(name)
            .toUtf8();
    };
    const QString piece = QStringLiteral("<x>%1</x>").arg(QString(20000, u'ч'));
    const struct {
        const char* title;
        QString name;
        QString message; // none: the card is written
    } cases[] = {
        {"one character over", QString(248, u'ч'),
         QStringLiteral("Технологическая карта \"%1…\" не записана: ее наименование слишком "
                        "длинное (256 символов, допускается не более 255).")
             .arg(QString(60, u'ч'))},
        {"as long as it may be", QString(247, u'ч'), {}},
        {"spread over child elements", piece + piece,
         QStringLiteral("Обнаружены ошибки в формате файла. 106 Значение элемента «name» слишком "
                        "длинное: больше 32767 символов (файл «сборник.xml», строка 1, позиция "
                        "43). Файл не был открыт.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        database().execute(QStringLiteral("DELETE FROM card_recipes"));
        prompts->clear();
        const QString file = writeFile(QStringLiteral("Импорт/сборник.xml"), collection(c.name));
        const CardFileImport result = ImportCardsFromFile(database(), file, confirmer());
        if (c.message.isEmpty()) {
            ASSERT_EQ(result.cards.size(), 1u);
            EXPECT_EQ(values(QStringLiteral("SELECT length(cname) FROM card_recipes")),
                      QStringList{"255"});
            continue;
        }
        EXPECT_TRUE(result.cards.empty());
        EXPECT_TRUE(prompts->texts().contains(c.message))
            << prompts->texts().join('\n').toStdString();
        EXPECT_EQ(count(QStringLiteral("card_recipes")), 0);
    }
}
