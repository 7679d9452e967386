// The import of a whole package: its files loaded and checked first, then read whole or
// not at all.
#include "exchangefixture.h"
#include "zipbuilder.h"

#include "exchange/packagefiles.h"
#include "exchange/referenceimport.h"
// The spreadsheet import is seen here too: each import's outcome has a name of its own.
#include "exchange/sheetimport.h"

#include "core/statustext.h"
#include "db/transaction.h"
#include "settings/datafolder.h"

using namespace exchange;
using namespace exchange::importmessages;

namespace {

const QString Products = QStringLiteral(R"(<entities>
  <ed_izmers><ed_izmer><ename>кг</ename><koef>1000</koef></ed_izmer></ed_izmers>
  <eatings><eating><ename>Обед</ename><time>12:30</time></eating></eatings>
  <products><product><pname>Хлеб</pname><ename>кг</ename></product>
            <product><pname>Чай</pname><ename>кг</ename></product></products>
</entities>)");
const QString Norms = QStringLiteral(R"(<entities><rejim>2</rejim>
  <type_eating><shname>Учащиеся</shname><ename>Учащиеся</ename>
    <type_menu><tname>Основное</tname><status>2</status><status_diet>0</status_diet><sezon>1</sezon></type_menu>
    <normss><norms><gname>Хлеб</gname><pname>Хлеб</pname><norm>100</norm></norms></normss></type_eating>
</entities>)");
const QString Collection = QStringLiteral(R"(<?xml version="1.0"?>
<entities><title>Сборник</title>
  <recipe><name>Чай с сахаром</name><number>1</number>
    <weight><type>Учащиеся</type><output1>200</output1></weight>
    <ingredient><name>Чай</name><netto>1</netto></ingredient></recipe>
  <plans><planStr><type_menu_Name>Основное Сезон: (осенне-зимний)</type_menu_Name>
    <day><dname>День 1</dname></day><eating><ename>Обед</ename></eating>
    <cards><cname>Чай с сахаром</cname><number>1</number></cards></planStr></plans>
</entities>)");

// Without the norms file there are no types of eaters, and so no cards.
const QString NoEaterTypes =
    QStringLiteral("База данных будет создана без данных о технологических картах.");

} // namespace

class ReferenceImportTest : public ExchangeTest {
protected:
    void SetUp() override {
        ExchangeTest::SetUp();
        core::SetStatusTextSink([this](const QString& text) { statusTexts << text; });
        parameters.FillPlanMenuFlag = true;
    }
    void TearDown() override {
        core::SetStatusTextSink({});
        ExchangeTest::TearDown();
    }
    QString package(std::vector<std::pair<QString, QString>> files) {
        return writePackage(QStringLiteral("Примеры/пакет.zip"), files);
    }
    PackageImportOutcome importPackage(const QString& path) {
        return ImportReferenceXml(path, QString(), parameters, progress);
    }
    // Imports a package of one products file into a new file of its own.
    PackageImportOutcome importProductsAnew(const QByteArray& products) {
        TearDown();
        SetUp();
        return importPackage(writeFile(QStringLiteral("Примеры/пакет.zip"),
                                       BuildZip({{QByteArray("Продукты.xml"), products}})));
    }
    // Rows of the tables the import fills, as one text per table.
    QStringList snapshot() {
        QStringList out;
        for (const char* table :
             {"ed_izmer", "eating", "products", "type_eating", "type_menu", "norms", "card_recipes",
              "recipes", "output", "days", "plan_menu"})
            out << QString::fromLatin1(table) + QLatin1Char('=') +
                       QString::number(count(QString::fromLatin1(table)));
        return out;
    }
    ImportParameters parameters;
    QStringList statusTexts;
};

TEST_F(ReferenceImportTest, AWholePackageIsReadInNineSteps) {
    const QString path = package({{QStringLiteral("Продукты.xml"), Products},
                                  {QStringLiteral("СанПиН.xml"), Norms},
                                  {QStringLiteral("Сборник.xml"), Collection}});
    ASSERT_EQ(importPackage(path), PackageImportOutcome::Imported);
    EXPECT_TRUE(prompts->texts().isEmpty()) << prompts->texts().join('\n').toStdString();
    EXPECT_EQ(progress.steps, 9);
    EXPECT_EQ(snapshot(), QStringList({"ed_izmer=1", "eating=1", "products=2", "type_eating=1",
                                       "type_menu=1", "norms=1", "card_recipes=1", "recipes=1",
                                       "output=1", "days=1", "plan_menu=1"}));
    // A second import adds no row that has a key; cards and plan rows have none.
    ASSERT_EQ(importPackage(path), PackageImportOutcome::Imported);
    EXPECT_EQ(snapshot(), QStringList({"ed_izmer=1", "eating=1", "products=2", "type_eating=1",
                                       "type_menu=1", "norms=1", "card_recipes=2", "recipes=2",
                                       "output=2", "days=1", "plan_menu=2"}));
}

TEST_F(ReferenceImportTest, NothingToImport) {
    EXPECT_EQ(importPackage(QString()), PackageImportOutcome::NotStarted);
    EXPECT_TRUE(prompts->texts().isEmpty());
    EXPECT_EQ(importPackage(settings::dataPath(QStringLiteral("нет.zip"))),
              PackageImportOutcome::NotStarted);
    EXPECT_EQ(prompts->texts(), QStringList({QStringLiteral("Файл не был найден.")}));
    EXPECT_EQ(statusTexts,
              QStringList(2, QStringLiteral("Не заполнены справочники технологических карт.")));
    prompts->clear();
    EXPECT_EQ(importPackage(writeFile(QStringLiteral("битый.zip"), "не архив")),
              PackageImportOutcome::NotStarted);
    EXPECT_TRUE(prompts->texts().first().startsWith(unzipmessages::Critical));
    EXPECT_EQ(progress.steps, 0);
}

TEST_F(ReferenceImportTest, BrokenAndMissingFilesSkipOnlyTheirReaders) {
    const QString brokenNorms =
        QStringLiteral("Обнаружены ошибки в формате файла. 14 Закрывающий тег не соответствует "
                       "открывающему, или файл оборван (файл «СанПиН.xml», строка 1, позиция "
                       "26). Файл не был открыт.");
    const QString noNorms =
        QStringLiteral("В пакете справочных данных нет файла норм \"СанПиН\" для режима питания "
                       "2. Нормы питания и типы довольствующихся не будут заполнены.");
    const QString noProducts = QStringLiteral(
        "В пакете справочных данных нет файла продуктов (имя файла должно содержать "
        "\"Продукты\"). Справочники продуктов, витаминов, единиц измерения и приемов пищи не "
        "будут заполнены.");
    struct {
        const char* title;
        std::vector<std::pair<QString, QString>> files;
        QStringList messages;
        QString result; // steps, then rows of products, types of eaters and cards
    } cases[] = {
        // The card's product is made by the card import itself.
        {"no products file",
         {{"СанПиН.xml", Norms}, {"Сборник.xml", Collection}},
         {noProducts},
         "4 1 1 1"},
        {"a products file of another root",
         {{"Продукты.xml", "<products/>"}, {"СанПиН.xml", Norms}, {"Сборник.xml", Collection}},
         {NoBooks},
         "4 1 1 1"},
        // Without types of eaters there are no cards either.
        {"a norms file that does not parse",
         {{"Продукты.xml", Products},
          {"СанПиН.xml", "<entities><rejim>2</rejim>"},
          {"Сборник.xml", Collection}},
         {brokenNorms, NoEaterTypes},
         "8 2 0 0"},
        {"norms of another regime only",
         {{"Продукты.xml", Products},
          {"СанПиН.xml", QString(Norms).replace("<rejim>2", "<rejim>1")},
          {"Сборник.xml", Collection}},
         {noNorms, NoEaterTypes},
         "8 2 0 0"},
        {"a collection of another root",
         {{"Продукты.xml", Products}, {"СанПиН.xml", Norms}, {"Сборник.xml", "<recipes/>"}},
         {NoCardBooks},
         "6 2 1 0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        TearDown();
        SetUp();
        ASSERT_EQ(importPackage(package(c.files)), PackageImportOutcome::Imported);
        EXPECT_EQ(prompts->texts(), c.messages);
        EXPECT_EQ(QStringLiteral("%1 %2 %3 %4")
                      .arg(progress.steps)
                      .arg(count(QStringLiteral("products")))
                      .arg(count(QStringLiteral("type_eating")))
                      .arg(count(QStringLiteral("card_recipes"))),
                  c.result);
        progress = RecordingProgress();
        prompts->clear();
    }
}

// A products file holding what no kitchen's would: the character 0, which the parser would
// take for the end of the file (told as a file cut short), or a name of tens of thousands of
// characters and more, which would be stored and then stall every list that showed it. Each
// is told in its own words, in every encoding and form, and nothing of the file is written.
TEST_F(ReferenceImportTest, ANullOrOverlongNameRefusesItsFile) {
    const QString longest(32767, u'ж');
    const QString tooLong = longest + u'ж';
    const auto products = [](const QString& product) {
        return QStringLiteral("<entities><ed_izmers><ed_izmer><ename>кг</ename></ed_izmer>"
                              "</ed_izmers><products>%1</products></entities>")
            .arg(product);
    };
    const auto named = [&](const QString& name) {
        return products(QStringLiteral("<product><pname>%1</pname><ename>кг</ename></product>"
                                       "<product><pname>Чай</pname></product>")
                            .arg(name));
    };
    const auto utf16 = [](const QString& text) {
        return QByteArray("\xFF\xFE") +
               QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    };
    const auto cp1251 = [](const QString& text) { // ASCII and "ж" only
        QByteArray out = "<?xml version=\"1.0\" encoding=\"windows-1251\"?>";
        for (const QChar c : text)
            out += c == u'ж' ? '\xE6' : static_cast<char>(c.unicode());
        return out;
    };
    const QString nulls(1000, QChar(0));
    const QString cut =
        QStringLiteral("104 Символ с кодом 0, недопустимый в XML (файл «Продукты.xml»");
    const QString overlong = QStringLiteral("106 Значение элемента «pname» слишком длинное: больше "
                                            "32767 символов (файл «Продукты.xml»");
    const struct {
        const char* title;
        QByteArray file;
        QString message; // a part of the refusal; none when the file is read
    } cases[] = {
        {"a name of the character 0", named(nulls).toUtf8(), cut},
        {"the same in UTF-16", utf16(named(nulls)), cut},
        {"the same in windows-1251", cp1251(named(nulls)), cut},
        {"a name too long", named(tooLong).toUtf8(), overlong},
        {"the same in UTF-16", utf16(named(tooLong)), overlong},
        {"the same in windows-1251", cp1251(named(tooLong)), overlong},
        {"in pieces that are each short enough",
         named(longest.left(20000) + QStringLiteral("<!-- -->") + QStringLiteral("<![CDATA[") +
               longest.left(20000) + QStringLiteral("]]>"))
             .toUtf8(),
         overlong},
        {"a name too long as an attribute",
         products(QStringLiteral("<product pname=\"%1\"/>").arg(tooLong)).toUtf8(),
         QStringLiteral("106 Значение атрибута «pname» слишком длинное")},
        {"the longest name", named(longest).toUtf8(), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        ASSERT_EQ(importProductsAnew(c.file), PackageImportOutcome::Imported);
        // The norms and the collection are missing from every package here.
        ASSERT_EQ(prompts->texts().size(), c.message.isEmpty() ? 2 : 3);
        if (c.message.isEmpty()) {
            EXPECT_EQ(values(QStringLiteral("SELECT length(pname) FROM products ORDER BY id")),
                      (QStringList{"32767", "3"}));
            continue;
        }
        EXPECT_TRUE(prompts->texts().first().startsWith(
            QStringLiteral("Обнаружены ошибки в формате файла. ") + c.message))
            << prompts->texts().first().left(300).toStdString();
        EXPECT_EQ(count(QStringLiteral("products")) + count(QStringLiteral("ed_izmer")), 0);
        prompts->clear();
    }
}

// A name spread over child elements, each short enough, is read as one value and bounded
// as one: the package below, 81 KB zipped, would otherwise store a name of 29 million
// characters. The whole import is undone and told with the element, the file and the place.
TEST_F(ReferenceImportTest, AValueSpreadOverChildElementsIsBoundedWhole) {
    const auto named = [](const QByteArray& name) {
        return "<entities><ed_izmers><ed_izmer><ename>кг</ename></ed_izmer></ed_izmers>"
               "<products><product><pname>" +
               name + "</pname><ename>кг</ename></product></products></entities>";
    };
    const auto pieces = [](int count, qsizetype chars) {
        return QByteArray("<x>" + QByteArray(chars, 'a') + "</x>").repeated(count);
    };
    const QString refusal = QStringLiteral(
        "Не удалось загрузить справочные данные из пакета \"пакет.zip\". Ошибка: 106 Значение "
        "элемента «pname» слишком длинное: больше 32767 символов (файл «Продукты.xml», строка "
        "1, позиция 92). Изменения, внесенные при загрузке, отменены.");
    const struct {
        const char* title;
        QByteArray file;
        bool refused;
    } cases[] = {
        {"900 pieces of the longest value", named(pieces(900, 32767)), true},
        {"two pieces one character too long",
         named(pieces(1, 16384) + "<y><![CDATA[" + QByteArray(16383, 'a') + "]]>&amp;</y>"), true},
        {"two pieces as long as a value may be",
         named(pieces(1, 16384) + "<y><![CDATA[" + QByteArray(16382, 'a') + "]]>&amp;</y>"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        const PackageImportOutcome outcome = importProductsAnew(c.file);
        if (!c.refused) {
            EXPECT_EQ(outcome, PackageImportOutcome::Imported);
            EXPECT_EQ(values(QStringLiteral("SELECT length(pname) FROM products")),
                      QStringList{"32767"});
            continue;
        }
        EXPECT_EQ(outcome, PackageImportOutcome::RolledBack);
        EXPECT_TRUE(prompts->texts().contains(refusal))
            << prompts->texts().join('\n').toStdString();
        EXPECT_EQ(count(QStringLiteral("products")) + count(QStringLiteral("ed_izmer")), 0);
        prompts->clear();
    }
}

TEST_F(ReferenceImportTest, AFailureUndoesTheWholeImport) {
    const QString path = package({{QStringLiteral("Продукты.xml"), Products},
                                  {QStringLiteral("СанПиН.xml"), Norms},
                                  {QStringLiteral("Сборник.xml"), Collection}});
    insert(QStringLiteral("products"), {{QStringLiteral("pname"), QStringLiteral("Соль")}});
    const QStringList before = snapshot();
    // The plan rows are written last: a table that cannot take them fails the import there.
    database().execute(QStringLiteral("ALTER TABLE plan_menu RENAME TO plan_menu_away"));
    EXPECT_EQ(importPackage(path), PackageImportOutcome::RolledBack);
    ASSERT_EQ(prompts->texts().size(), 1);
    EXPECT_TRUE(prompts->texts().first().startsWith(QStringLiteral(
        "Не удалось загрузить справочные данные из пакета \"пакет.zip\". Ошибка: 40001 ")));
    EXPECT_TRUE(prompts->texts().first().endsWith(
        QStringLiteral("Изменения, внесенные при загрузке, отменены.")));
    database().execute(QStringLiteral("ALTER TABLE plan_menu_away RENAME TO plan_menu"));
    EXPECT_EQ(snapshot(), before);

    // Inside the caller's transaction the import is a savepoint: the caller's own rows stay.
    database().execute(QStringLiteral("ALTER TABLE plan_menu RENAME TO plan_menu_away"));
    {
        db::Transaction fill(database());
        insert(QStringLiteral("USERS"), {{QStringLiteral("NAIM"), QStringLiteral("Оператор")}});
        EXPECT_EQ(importPackage(path), PackageImportOutcome::RolledBack);
        fill.commit();
    }
    database().execute(QStringLiteral("ALTER TABLE plan_menu_away RENAME TO plan_menu"));
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(count(QStringLiteral("USERS"), QStringLiteral("NAIM = 'Оператор'")), 1);
}

TEST_F(ReferenceImportTest, NamesAreLookedUpThroughTheUpgradesIndexes) {
    const std::pair<const char*, const char*> names[] = {
        {"products", "pname"}, {"card_recipes", "cname"}, {"product_group", "pname"},
        {"vitamin", "shname"}, {"ed_izmer", "ename"},     {"type_eating", "shname"}};
    for (const auto& [table, column] : names) {
        QStringList plan;
        for (const db::Row& row :
             database().query(QStringLiteral("EXPLAIN QUERY PLAN SELECT id FROM %1 WHERE %2 = ?")
                                  .arg(QString::fromLatin1(table), QString::fromLatin1(column)),
                              {QStringLiteral("Имя")}))
            plan << row.at(row.count() - 1).toString();
        EXPECT_TRUE(
            plan.join(QLatin1Char(' '))
                .contains(QStringLiteral("INDEX %1_%2")
                              .arg(QString::fromLatin1(table), QString::fromLatin1(column))))
            << plan.join(QLatin1Char(' ')).toStdString();
    }
}
