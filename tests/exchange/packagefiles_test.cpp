// Unpacking a package into "Tempp" and choosing its files.
#include "exchangefixture.h"
#include "zipbuilder.h"

#include "exchange/examplepackage.h"
#include "exchange/packagefiles.h"

#include "office/zippackage.h"
#include "settings/datafolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <functional>

#include <sys/stat.h>

using namespace exchange;

namespace {

QStringList tempFiles() {
    QStringList names = QDir(TempFolderPath()).entryList(QDir::Files);
    names.sort();
    return names;
}

QByteArray cp866(const QString& text) {
    QByteArray out;
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x80)
            out += static_cast<char>(u);
        else if (u >= 0x0410 && u <= 0x043F)
            out += static_cast<char>(0x80 + (u - 0x0410));
        else if (u >= 0x0440 && u <= 0x044F)
            out += static_cast<char>(0xE0 + (u - 0x0440));
    }
    return out;
}

// The refusal of an archive with the reason under the extractor's message.
QString refused(const QString& reason) {
    return unzipmessages::Critical + QLatin1Char('\n') + reason;
}

struct ArchiveCase {
    const char* title;
    QByteArray bytes;
    QString message; // "" when it unpacks
    QStringList files;
};

} // namespace

class PackageFilesTest : public ExchangeTest {};

TEST_F(PackageFilesTest, ArchivesAreUnpackedFlatOrRefused) {
    const QByteArray xml = "<entities/>";
    std::vector<std::pair<QByteArray, QByteArray>> many;
    for (int i = 0; i < 1001; ++i)
        many.emplace_back(QByteArray::number(i) + ".xml", xml);
    const std::vector<ArchiveCase> cases = {
        {"folders are dropped",
         BuildZip({{"пакет/Продукты.xml", xml}, {"пакет/нормы/СанПиН 2.xml", xml}, {"пакет/", ""}}),
         {},
         {QStringLiteral("Продукты.xml"), QStringLiteral("СанПиН 2.xml")}},
        {"names in the DOS code page",
         BuildZip({{cp866(QStringLiteral("Сборник.xml")), xml}}, false),
         {},
         {QStringLiteral("Сборник.xml")}},
        {"a climb out of the folder",
         BuildZip({{"../Продукты.xml", xml}}),
         refused(QStringLiteral("Архив \"пакет.zip\" содержит недопустимое имя файла "
                                "\"../Продукты.xml\".")),
         {}},
        {"an absolute path",
         BuildZip({{"/tmp/Продукты.xml", xml}}),
         refused(QStringLiteral("Архив \"пакет.zip\" содержит недопустимое имя файла "
                                "\"/tmp/Продукты.xml\".")),
         {}},
        {"a drive letter",
         BuildZip({{"C:/Продукты.xml", xml}}),
         refused(QStringLiteral("Архив \"пакет.zip\" содержит недопустимое имя файла "
                                "\"C:/Продукты.xml\".")),
         {}},
        {"two entries of one name",
         BuildZip({{"a/Сборник.xml", xml}, {"b/Сборник.xml", xml}}),
         unzipmessages::Critical,
         {}},
        {"a damaged archive",
         QByteArray("PK\x03\x04 это не архив"),
         refused(QStringLiteral("Файл \"пакет.zip\" повреждён или не является архивом.")),
         {}},
        {"too many entries",
         BuildZip(many),
         refused(QStringLiteral("В архиве \"пакет.zip\" слишком много файлов.")),
         {}},
    };
    for (const ArchiveCase& c : cases) {
        SCOPED_TRACE(c.title);
        prompts->clear();
        QDir(TempFolderPath()).removeRecursively();
        const QString archive = writeFile(QStringLiteral("Импорт/пакет.zip"), c.bytes);
        EXPECT_EQ(UnzipToTemp(archive), c.message.isEmpty());
        if (c.message.isEmpty()) {
            EXPECT_TRUE(prompts->texts().isEmpty());
            EXPECT_EQ(tempFiles(), c.files);
        } else {
            ASSERT_EQ(prompts->messages().size(), 1u);
            EXPECT_EQ(prompts->messages()[0].icon, prompt::Icon::Critical);
            EXPECT_EQ(prompts->texts().first(),
                      c.message + QStringLiteral("\nАрхив: ") + QDir::toNativeSeparators(archive));
            EXPECT_TRUE(tempFiles().isEmpty());
        }
    }
}

TEST_F(PackageFilesTest, BombsAreRefusedAsTooLargeAndLeaveNothingBehind) {
    const BombEntry products{"Продукты.xml", "<entities>", " ", 1, "</entities>"};
    const std::vector<ArchiveCase> cases = {
        {"more than a package may hold",
         BuildBomb({products, {"Справка.xml", {}, " ", 65, {}}}),
         refused(unzipmessages::TooLarge),
         {}},
        {"an entry larger than the archive states",
         BuildBomb({products, {"Справка.xml", {}, " ", 2, {}, 1000}}),
         unzipmessages::Critical,
         {}},
        {"an entry smaller than the archive states",
         BuildBomb({products, {"Справка.xml", {}, " ", 2, {}, 3 << 20}}),
         unzipmessages::Critical,
         {}},
        {"a tree too large to load",
         BuildBomb({products, {"Сборник.xml", "<entities>", "<a/>", 24, "</entities>"}}),
         refused(unzipmessages::TooLarge),
         {}},
        {"large, but within the bounds",
         BuildBomb({products, {"Справка.xml", {}, " ", 8, {}}, {"Справка.txt", {}, "*", 40, {}}}),
         {},
         {QStringLiteral("Продукты.xml"), QStringLiteral("Справка.txt"),
          QStringLiteral("Справка.xml")}},
    };
    for (const ArchiveCase& c : cases) {
        SCOPED_TRACE(c.title);
        prompts->clear();
        QDir(TempFolderPath()).removeRecursively();
        const QString archive = writeFile(QStringLiteral("Импорт/бомба.zip"), c.bytes);
        EXPECT_EQ(UnzipToTemp(archive), c.message.isEmpty());
        EXPECT_EQ(prompts->texts(), c.message.isEmpty()
                                        ? QStringList()
                                        : QStringList{c.message + QStringLiteral("\nАрхив: ") +
                                                      QDir::toNativeSeparators(archive)});
        EXPECT_EQ(tempFiles(), c.files);
    }
}

TEST_F(PackageFilesTest, TemppIsClearedOnlyWhenItHoldsXml) {
    const QString archive =
        writeFile(QStringLiteral("пакет.zip"), BuildZip({{"Продукты.xml", "<entities/>"}}));
    struct {
        const char* title;
        QStringList before;
        QStringList after;
    } cases[] = {
        {"xml from an earlier package", {"Сборник.xml", "readme.txt"}, {"Продукты.xml"}},
        {"other files only",
         {"readme.txt", "Сборник.XML"},
         {"readme.txt", "Продукты.xml", "Сборник.XML"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        QDir(TempFolderPath()).removeRecursively();
        for (const QString& name : c.before)
            writeFile(QStringLiteral("Tempp/") + name, "x");
        writeFile(QStringLiteral("Tempp/вложенная/старый.xml"), "x");
        ASSERT_TRUE(UnzipToTemp(archive));
        QStringList expected = c.after;
        expected.sort();
        EXPECT_EQ(tempFiles(), expected);
        EXPECT_TRUE(QFile::exists(TempFolderPath() + QStringLiteral("/вложенная/старый.xml")));
    }
}

// Nothing outside the data folder is cleared, written or followed through a link: a link at
// "Tempp" or inside it is removed as a link, the unpacked files are made anew, and an entry
// that is itself a link is refused as damaged.
TEST_F(PackageFilesTest, LinksLeadNothingOutOfTempp) {
    QTemporaryDir outside;
    const QDir away(outside.path());
    const std::pair<QString, QByteArray> theirs[] = {{QStringLiteral("thesis.doc"), "диссертация"},
                                                     {QStringLiteral("config.xml"), "<config/>"},
                                                     {QStringLiteral("notes.txt"), "мои записи"}};
    for (const auto& [name, bytes] : theirs) {
        QFile f(away.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    const QString archive =
        writeFile(QStringLiteral("пакет.zip"),
                  BuildZip({{"Продукты.xml", "<entities/>"}, {"notes.txt", "из пакета"}}));
    const QString temp = TempFolderPath();
    const QDir tempp(temp);
    const QStringList unpacked = {QStringLiteral("notes.txt"), QStringLiteral("Продукты.xml")};
    struct {
        const char* title;
        std::function<void()> prepare;
    } cases[] = {
        {"Tempp a link to a folder outside",
         [&] { ASSERT_TRUE(QFile::link(outside.path(), temp)); }},
        {"a link inside named as an entry",
         [&] {
             ASSERT_TRUE(QDir().mkpath(temp));
             ASSERT_TRUE(QFile::link(away.filePath("notes.txt"), tempp.filePath("notes.txt")));
         }},
        {"links and a FIFO among the files cleared",
         [&] {
             ASSERT_TRUE(QDir().mkpath(temp));
             ASSERT_TRUE(QFile::link(away.filePath("config.xml"), tempp.filePath("старый.xml")));
             ASSERT_TRUE(QFile::link(outside.path(), tempp.filePath("папка")));
             ASSERT_EQ(::mkfifo(QFile::encodeName(tempp.filePath("канал.xml")).constData(), 0600),
                       0);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        QFile::remove(temp);
        QDir(temp).removeRecursively();
        c.prepare();
        ASSERT_TRUE(UnzipToTemp(archive));
        EXPECT_FALSE(QFileInfo(temp).isSymLink());
        EXPECT_EQ(tempFiles(), unpacked);
        EXPECT_FALSE(QFileInfo(tempp.filePath("notes.txt")).isSymLink());
        QFile notes(tempp.filePath("notes.txt"));
        ASSERT_TRUE(notes.open(QIODevice::ReadOnly));
        EXPECT_EQ(notes.readAll(), "из пакета");
    }

    prompts->clear();
    const QString linked =
        writeFile(QStringLiteral("ссылка.zip"),
                  BuildZip({{"Продукты.xml", "<entities/>"}, {"notes.txt", "../../notes.txt"}},
                           true, "notes.txt"));
    EXPECT_FALSE(UnzipToTemp(linked));
    EXPECT_EQ(prompts->texts(), QStringList{unzipmessages::Critical + QStringLiteral("\nАрхив: ") +
                                            QDir::toNativeSeparators(linked)});

    QStringList names = away.entryList(QDir::Files);
    names.sort();
    EXPECT_EQ(names, (QStringList{"config.xml", "notes.txt", "thesis.doc"}));
    for (const auto& [name, bytes] : theirs) {
        QFile f(away.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), bytes) << name.toStdString();
    }
}

// A FIFO or a device named as a package is refused at once, never waited on.
TEST_F(PackageFilesTest, OnlyARegularFileIsUnpacked) {
    const QString fifo = settings::dataPath(QStringLiteral("пакет.zip"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    for (const QString& archive : {fifo, QStringLiteral("/dev/zero")}) {
        prompts->clear();
        EXPECT_FALSE(UnzipToTemp(archive));
        EXPECT_EQ(prompts->texts(),
                  QStringList{refused(QStringLiteral("Файл \"%1\" не найден.")
                                          .arg(QFileInfo(archive).fileName())) +
                              QStringLiteral("\nАрхив: ") + QDir::toNativeSeparators(archive)});
    }
    XmlDocument document;
    EXPECT_TRUE(LoadXmlFile(fifo, document).has_value());
}

TEST_F(PackageFilesTest, AnEntryThatCannotBeWrittenIsTold) {
    // A folder of the entry's name stands in the way.
    QDir().mkpath(TempFolderPath() + QStringLiteral("/Продукты.xml"));
    const QString archive =
        writeFile(QStringLiteral("пакет.zip"), BuildZip({{"Продукты.xml", "<entities/>"}}));
    EXPECT_FALSE(UnzipToTemp(archive));
    EXPECT_EQ(prompts->texts(),
              QStringList({unzipmessages::NotWritten + QStringLiteral("\nАрхив: ") +
                           QDir::toNativeSeparators(archive)}));
}

TEST_F(PackageFilesTest, FilesAreChosenByNameCaseAndRegime) {
    QDir().mkpath(TempFolderPath());
    writeFile(QStringLiteral("Tempp/б Продукты.xml"), "<entities/>");
    writeFile(QStringLiteral("Tempp/а Продукты.xml"), "<entities/>");
    writeFile(QStringLiteral("Tempp/продукты мелкие.xml"), "<entities/>");
    writeFile(QStringLiteral("Tempp/Сборник.XML"), "<entities/>");
    writeFile(QStringLiteral("Tempp/СанПиН 1.xml"),
              "<entities><rejim>1</rejim><sanpin>старый</sanpin></entities>");
    writeFile(QStringLiteral("Tempp/СанПиН 0 битый.xml"), "<entities><rejim>2</rejim>");
    writeFile(QStringLiteral("Tempp/СанПиН 3.xml"),
              "<entities><rejim>2</rejim><sanpin>новый</sanpin></entities>");
    const QString temp = TempFolderPath() + QLatin1Char('/');
    EXPECT_EQ(FindXmlFile(ProductsFilePart), temp + QStringLiteral("а Продукты.xml"));
    EXPECT_EQ(FindXmlFile(CollectionFilePart), QString());
    EXPECT_EQ(FindXmlFile(NormsFilePart, QString(), QStringLiteral("1")),
              temp + QStringLiteral("СанПиН 1.xml"));
    EXPECT_EQ(FindXmlFile(NormsFilePart, QString(), QStringLiteral("2")),
              temp + QStringLiteral("СанПиН 3.xml"));
    EXPECT_EQ(FindXmlFile(NormsFilePart, QStringLiteral("старый"), QStringLiteral("2")), QString());
    // The broken one is reported each time it is passed over, never chosen.
    ASSERT_EQ(prompts->texts().size(), 3);
    EXPECT_TRUE(prompts->texts()[0].contains(QStringLiteral("«СанПиН 0 битый.xml»")));
}

TEST_F(PackageFilesTest, ExamplePackageIsFoundByItsTitle) {
    auto collection = [](const QString& title) {
        return QStringLiteral("<?xml version=\"1.0\"?><entities><title>%1</title></entities>")
            .arg(title);
    };
    // No folder, then an empty one: messages and no path.
    EXPECT_EQ(FindExamplePackage(), QString());
    QDir().mkpath(settings::dataPath(QStringLiteral("Примеры")));
    writeFile(QStringLiteral("Примеры/Пример.ZIP"), "x");
    EXPECT_EQ(FindExamplePackage(), QString());
    EXPECT_EQ(prompts->texts(), QStringList({QStringLiteral("Не найдена папка Примеры."),
                                             QStringLiteral("В папке \"Примеры\" нет ни одного "
                                                            "подходящего файла!")}));
    prompts->clear();
    writePackage(QStringLiteral("Примеры/1 другой.zip"),
                 {{QStringLiteral("Сборник.xml"), collection(QStringLiteral("Другой сборник"))}});
    writePackage(QStringLiteral("Примеры/2 регистр.zip"),
                 {{QStringLiteral("Сборник.xml"),
                   collection(QStringLiteral("178 БЛЮД, мет. указания, Москва"))}});
    writePackage(QStringLiteral("Примеры/3 пустой.zip"),
                 {{QStringLiteral("Сборник.xml"), QStringLiteral("<entities/>")}});
    writePackage(QStringLiteral("Примеры/4 битый.zip"),
                 {{QStringLiteral("Сборник.xml"), QStringLiteral("<entities><title>")}});
    const QString wanted =
        writePackage(QStringLiteral("Примеры/5 наш.zip"),
                     {{QStringLiteral("Сборник.xml"),
                       collection(QStringLiteral("178 блюд, мет. указания, Москва, 2007 г."))},
                      {QStringLiteral("Продукты.xml"), QStringLiteral("<entities/>")}});
    EXPECT_EQ(FindExamplePackage(), wanted);
    EXPECT_TRUE(prompts->texts().isEmpty()) << prompts->texts().join('\n').toStdString();
    EXPECT_EQ(tempFiles(),
              QStringList({QStringLiteral("Продукты.xml"), QStringLiteral("Сборник.xml")}));
}

TEST_F(PackageFilesTest, PlanStringsAreLookedForAtTheirPath) {
    struct {
        const char* title;
        QString collection;
        bool answer;
        QString message;
    } cases[] = {
        {"plan rows", QStringLiteral("<entities><plans><planStr/></plans></entities>"), true, {}},
        {"with a declaration",
         QStringLiteral(
             "<?xml version=\"1.0\"?><entities><t/><plans><planStr/></plans></entities>"),
         true,
         {}},
        {"plans without rows", QStringLiteral("<entities><plans/></entities>"), false, {}},
        {"rows elsewhere",
         QStringLiteral("<entities><planStr/><x><plans><planStr/></plans></x></entities>"),
         false,
         {}},
        {"a broken file", QStringLiteral("<entities><plans>"), false,
         QStringLiteral("Обнаружены ошибки в формате файла. ")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        prompts->clear();
        const QString archive = writePackage(QStringLiteral("план.zip"),
                                             {{QStringLiteral("Сборник.xml"), c.collection}});
        EXPECT_EQ(ImportPlanStrings(archive), c.answer);
        EXPECT_EQ(prompts->texts().isEmpty(), c.message.isEmpty());
        if (!c.message.isEmpty()) {
            EXPECT_TRUE(prompts->texts().first().startsWith(c.message));
        }
    }
    // A refused archive is told once: there is no file of it to read.
    prompts->clear();
    EXPECT_FALSE(ImportPlanStrings(writeFile(QStringLiteral("битый.zip"), "PK\x03\x04 не архив")));
    ASSERT_EQ(prompts->texts().size(), 1);
    EXPECT_TRUE(prompts->texts().first().startsWith(unzipmessages::Critical));
    prompts->clear();
    EXPECT_FALSE(ImportPlanStrings(QString()));
    EXPECT_FALSE(ImportPlanStrings(settings::dataPath(QStringLiteral("нет.zip"))));
    EXPECT_EQ(prompts->texts(), QStringList(2, QStringLiteral("Файл не был найден.")));
}
