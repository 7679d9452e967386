// Names made fit for sheets and files, outside programs run to their end, files found by the
// end of their names, the current folder, and line breaks taken out of names.
#include "corefixture.h"

#include "core/fileutils.h"
#include "core/namelinebreaks.h"
#include "support/qstringprint.h"
#include "vb/vberror.h"

#include <QDir>
#include <QFile>
#include <QTimer>

namespace {

TEST(NameUtilities, SheetAndFileNames) {
    const QString forty = QString(40, QChar(u'ж'));
    struct Case {
        QString text, suffix, expected;
    };
    const Case sheets[] = {
        {QStringLiteral("Журнал меню на день"), {}, QStringLiteral("Журнал меню на день")},
        {forty, {}, forty.left(31)},
        {QStringLiteral("Приход/расход*: склад\\1?"), {}, QStringLiteral("Приходрасход склад1")},
        {QStringLiteral("[Остатки]"), {}, QStringLiteral("[Остатки]")},
        {forty, QStringLiteral(" (2)"), forty.left(27) + QStringLiteral(" (2)")},
        {QStringLiteral("Склад"), QString(32, QLatin1Char('x')),
         QStringLiteral("Склад") + QString(32, QLatin1Char('x'))},
    };
    for (const Case& c : sheets)
        EXPECT_EQ(core::StripSheetNameChars(c.text, c.suffix), c.expected);
    EXPECT_EQ(core::CutSheetName(forty.left(31)), forty.left(31));
    EXPECT_EQ(core::CutSheetName(forty.left(32)), forty.left(31));
    // SafeFileName puts a blank in place of each forbidden character instead of dropping it, so ":
    // " becomes two blanks; the characters - . and , pass through.
    EXPECT_EQ(core::SafeFileName(QStringLiteral("Меню: день 1?")), QStringLiteral("Меню  день 1 "));
    EXPECT_EQ(core::SafeFileName(QStringLiteral("a*b|c\\d:e\"f<g>h?i/j-k.l,m")),
              QStringLiteral("a b c d e f g h i j-k.l,m"));
}

// Only lower-case ".zip" at the very end matches, so c.ZIP and a.zip.bak are left out. Depth 1 is
// the root alone, 2 adds one level of subfolders and 0 has no limit. The expected lists are in
// path order.
TEST(FileUtilities, FindFilesByEndingAndDepth) {
    TempDataFolder folder;
    const QDir root(folder.path());
    for (const char* name :
         {"b.zip", "a.zip", "c.ZIP", "a.zip.bak", "sub/c.zip", "sub/deeper/d.zip", "other/e.zip"}) {
        root.mkpath(QFileInfo(root.filePath(QString::fromUtf8(name))).path());
        QFile f(root.filePath(QString::fromUtf8(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // Paths come back absolute, so they are made relative to the root before comparing.
    const auto found = [&](int depth) {
        QStringList relative;
        for (const QString& path : core::FindFiles(root.path(), QStringLiteral(".zip"), depth))
            relative << root.relativeFilePath(path);
        return relative;
    };
    EXPECT_EQ(found(1), QStringList({QStringLiteral("a.zip"), QStringLiteral("b.zip")}));
    EXPECT_EQ(found(2), QStringList({QStringLiteral("a.zip"), QStringLiteral("b.zip"),
                                     QStringLiteral("other/e.zip"), QStringLiteral("sub/c.zip")}));
    EXPECT_EQ(found(0), QStringList({QStringLiteral("a.zip"), QStringLiteral("b.zip"),
                                     QStringLiteral("other/e.zip"), QStringLiteral("sub/c.zip"),
                                     QStringLiteral("sub/deeper/d.zip")}));
    EXPECT_TRUE(
        core::FindFiles(root.filePath(QStringLiteral("нет такой")), QStringLiteral(".zip"), 1)
            .isEmpty());
}

// An empty name is accepted, and a missing folder is refused without moving the current folder.
// The last call puts the start folder back for later tests.
TEST(FileUtilities, CurrentFolder) {
    TempDataFolder folder;
    const QString before = QDir::currentPath();
    EXPECT_TRUE(core::SetCurrentFolder(QString()));
    EXPECT_FALSE(core::SetCurrentFolder(folder.file(QStringLiteral("нет такой"))));
    EXPECT_EQ(QDir::currentPath(), before);
    EXPECT_TRUE(core::SetCurrentFolder(folder.path()));
    // The current path is compared with the folder's canonical path, not its raw spelling.
    EXPECT_EQ(QDir::currentPath(), QDir(folder.path()).canonicalPath());
    core::SetCurrentFolder(before);
}

// The program's exit code comes back, and the windows keep answering meanwhile.
TEST(FileUtilities, RunAndWaitReturnsTheExitCodeWhileEventsGoOn) {
    // The 10 ms timer counts ticks only while events are processed, so a positive count after the
    // call shows RunAndWait kept the event loop running.
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start(10);
    EXPECT_EQ(
        core::RunAndWait(QStringLiteral("/bin/sh"), QStringLiteral("-c \"sleep 0.3; exit 3\"")), 3);
    EXPECT_GT(ticks, 0);
    try {
        // A program that cannot be started throws vb::RuntimeError with number 53 instead of
        // returning a code.
        core::RunAndWait(QStringLiteral("/нет/такой/программы"), QString());
        ADD_FAILURE() << "a missing program must fail";
    } catch (const vb::RuntimeError& e) {
        EXPECT_EQ(e.number(), 53);
    }
}

class NameLineBreaksTest : public CoreDbTest {};

// Only CR LF pairs become one blank, in products.pname, card_recipes.cname and both type_eating
// columns. A bare LF or CR and a NULL stay as they are. The trigger count of 1 shows that rows
// without CR LF are not even updated.
TEST_F(NameLineBreaksTest, OnlyCarriageReturnLineFeedBecomesABlank) {
    exec(QStringLiteral("CREATE TABLE touched (name TEXT)"));
    exec(QStringLiteral("CREATE TRIGGER products_touched AFTER UPDATE ON products BEGIN "
                        "INSERT INTO touched VALUES (new.pname); END"));
    for (const char* name : {"Морковь\r\nотварная", "Лук\nрепчатый", "Соль\r", "Сахар"})
        exec(QStringLiteral("INSERT INTO products (pname) VALUES (?)"), {QString::fromUtf8(name)});
    exec(QStringLiteral("INSERT INTO products (pname) VALUES (NULL)"));
    exec(QStringLiteral("INSERT INTO card_recipes (cname) VALUES (?)"),
         {QStringLiteral("Суп\r\nрыбный\r\n")});
    exec(QStringLiteral("INSERT INTO type_eating (ename, shname) VALUES (?, ?)"),
         {QStringLiteral("Дети\r\n7-11 лет"), QStringLiteral("Дети\r\n7-11")});
    core::RemoveNameLineBreaks(db());
    QStringList names;
    for (const db::Row& r : db().query(QStringLiteral("SELECT pname FROM products ORDER BY id")))
        names << r.at(0).toString();
    EXPECT_EQ(names,
              QStringList({QStringLiteral("Морковь отварная"), QStringLiteral("Лук\nрепчатый"),
                           QStringLiteral("Соль\r"), QStringLiteral("Сахар"), QString()}));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM touched")).toInt(), 1);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT cname FROM card_recipes")).toString(),
              QStringLiteral("Суп рыбный "));
    EXPECT_EQ(
        db().scalar(QStringLiteral("SELECT ename || '|' || shname FROM type_eating")).toString(),
        QStringLiteral("Дети 7-11 лет|Дети 7-11"));
}

// A missing card_recipes table does not stop the pass; type_eating is still cleaned.
TEST_F(NameLineBreaksTest, MissingTableLeavesTheOthersCleaned) {
    exec(QStringLiteral("DROP TABLE card_recipes"));
    exec(QStringLiteral("INSERT INTO type_eating (ename) VALUES (?)"),
         {QStringLiteral("Общая\r\nгруппа")});
    core::RemoveNameLineBreaks(db());
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT ename FROM type_eating")).toString(),
              QStringLiteral("Общая группа"));
}

} // namespace
