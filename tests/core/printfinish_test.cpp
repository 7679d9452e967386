// Where prints find their templates and put their documents, the names that never overwrite
// an earlier document, the workbook made from a damaged template, the save that fails and the
// print registry.
#include "core/printfinish.h"
#include "core/printregistry.h"
#include "office/documentopener.h"
#include "prompt/scriptedprompt.h"
#include "settings/datafolder.h"
#include "support/fakedesktop.h"
#include "support/tempdatafolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtCore/qtestsupport_core.h>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Fixture that swaps in a recording document opener for each test, so nothing is launched and
// every path that was shown lands in m_shown. TearDown puts back the opener that was installed
// before.
class PrintFinishTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The replacement returns false while m_viewer is false, which acts like a desktop with no
        // program for the file. Only paths it accepted are recorded.
        m_previous = office::setDocumentOpener([this](const QString& path) {
            if (!m_viewer)
                return false;
            m_shown << path;
            return true;
        });
    }
    // Restoring m_previous matters because the replacement captures this and must not outlive the
    // fixture.
    void TearDown() override { office::setDocumentOpener(m_previous); }

    // Writes one byte so the file exists and is taken. An ASSERT failure here leaves only touch,
    // so the calling test goes on.
    static void touch(const QString& path) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("x");
    }

    TempDataFolder m_folder;
    QStringList m_shown;
    bool m_viewer = true; // whether the desktop has a program for the document
    // The opener that was in place before SetUp, restored in TearDown.
    office::DocumentOpener m_previous;
    prompt::ScopedScriptedPrompt m_prompts;
};

// While the "Документы" subfolder is missing, DocumentsFolder falls back to the data folder
// itself. Once it exists, FreeDocumentPath gives stem plus extension while that name is free. With
// stem.xlsx and "stem (1).xlsx" taken it gives "stem (2).xlsx", so an existing file is never
// replaced.
TEST_F(PrintFinishTest, DocumentsGoToTheFirstFreeNameOfTheFolder) {
    EXPECT_EQ(core::DocumentsFolder(), settings::dataFolder()); // no "Документы" yet
    ASSERT_TRUE(QDir().mkpath(settings::dataPath(QStringLiteral("Документы"))));
    const QString documents = core::DocumentsFolder();
    EXPECT_EQ(documents, settings::dataPath(QStringLiteral("Документы")));
    const QString stem = QStringLiteral("Меню-требование на 16.12.2010");
    EXPECT_EQ(
        QFileInfo(core::FreeDocumentPath(documents, stem, QStringLiteral(".xlsx"))).fileName(),
        stem + QStringLiteral(".xlsx"));
    // Taking the bare name and the " (1)" name forces the next free name to be " (2)".
    touch(QDir(documents).filePath(stem + QStringLiteral(".xlsx")));
    touch(QDir(documents).filePath(stem + QStringLiteral(" (1).xlsx")));
    EXPECT_EQ(
        QFileInfo(core::FreeDocumentPath(documents, stem, QStringLiteral(".xlsx"))).fileName(),
        stem + QStringLiteral(" (2).xlsx"));

    office::Workbook book;
    book.sheet(0).setValue(1, 1, QStringLiteral("Итого"));
    // SaveAndShowWorkbook uses the same naming, then hands the path to the opener. The opener
    // answers true here, so no prompt may appear.
    const core::PrintedDocument printed = core::SaveAndShowWorkbook(book, stem);
    EXPECT_TRUE(printed.saved);
    EXPECT_EQ(printed.fileName, stem + QStringLiteral(" (2).xlsx"));
    EXPECT_EQ(m_shown, QStringList{printed.path});
    EXPECT_TRUE(m_prompts->texts().isEmpty());
    // Reopening the saved file checks that the cell came through the save, not only that a file
    // exists.
    EXPECT_EQ(office::Workbook::open(printed.path).sheet(0).text(1, 1), QStringLiteral("Итого"));
}

// A document no program of the desktop takes stays saved, and the user learns where it is: in
// full, with the folder "Документы". The desktop's own opener, which fails only after it has
// started, is told apart from one that showed the file.
TEST_F(PrintFinishTest, ADocumentNoProgramShowsIsToldWithItsPlace) {
    ASSERT_TRUE(QDir().mkpath(settings::dataPath(QStringLiteral("Документы"))));
    // Runs twice. The first pass uses the fixture's opener, which refuses at once. The second
    // clears the opener so the desktop's own one runs, with a FakeDesktop whose command ends with
    // status 3.
    for (const bool desktopsOwn : {false, true}) {
        SCOPED_TRACE(desktopsOwn ? "the desktop's opener" : "an opener that answers");
        m_viewer = false;
        std::optional<FakeDesktop> desktop;
        if (desktopsOwn) {
            // An empty opener leaves showing to the desktop's opener, which FakeDesktop stands in
            // for.
            office::setDocumentOpener({});
            desktop.emplace(QString(), QStringLiteral("exit 3"));
        }
        // Cleared on each pass so the "exactly one message" check below counts only this print.
        m_prompts->clear();
        office::Workbook book;
        book.sheet(0).setValue(1, 1, QStringLiteral("Итого"));
        const core::PrintedDocument printed =
            core::SaveAndShowWorkbook(book, QStringLiteral("Документ Расход №3"));
        EXPECT_TRUE(printed.saved);
        // The desktop's opener answers when it ends, after the print has returned.
        EXPECT_TRUE(QTest::qWaitFor([this] { return !m_prompts->texts().isEmpty(); }, 20000));
        EXPECT_TRUE(QFileInfo(printed.path).isFile());
        EXPECT_EQ(QFileInfo(printed.path).absolutePath(),
                  settings::dataPath(QStringLiteral("Документы")));
        // Exactly one warning: a failed open must not be reported twice.
        ASSERT_EQ(m_prompts->texts().size(), 1);
        // The message ends with the full path in the platform's native separators, so the user can
        // find the file.
        EXPECT_EQ(m_prompts->texts()[0],
                  QStringLiteral("Документ не удалось открыть: на компьютере не найдена программа "
                                 "для просмотра таких файлов. Документ находится в файле: ") +
                      QDir::toNativeSeparators(printed.path));
        EXPECT_EQ(m_prompts->messages()[0].icon, prompt::Icon::Warning);
        if (desktop) {
            // The desktop was asked to open the saved file itself, and only that file.
            EXPECT_EQ(desktop->opened(), QStringList{printed.path});
        }
    }
}

// The writer throws on its first call, so the save into the data folder fails. SaveAndShow then
// calls it again for a copy, which does get written. The result reports saved false, an empty file
// name and the exception text as error, and the copy is what gets shown.
TEST_F(PrintFinishTest, AFailedSaveShowsAnUnsavedCopy) {
    office::Workbook book;
    book.sheet(0).setValue(2, 3, 12.5);
    int calls = 0;
    const core::PrintedDocument printed = core::SaveAndShow(
        [&](const QString& path) {
            if (++calls == 1)
                throw std::runtime_error("папка только для чтения");
            book.save(path);
        },
        QStringLiteral("Документ Приход №5"), QStringLiteral(".xlsx"));
    EXPECT_FALSE(printed.saved);
    EXPECT_TRUE(printed.fileName.isEmpty());
    EXPECT_EQ(printed.error, QStringLiteral("папка только для чтения"));
    ASSERT_EQ(m_shown.size(), 1);
    // The copy lies outside the data folder, so it can't pass for a saved document.
    EXPECT_FALSE(m_shown.first().startsWith(settings::dataFolder()));
    EXPECT_EQ(office::Workbook::open(m_shown.first()).sheet(0).number(2, 3), 12.5);
    // Removed here because the copy lies outside the temporary data folder and nothing else would
    // delete it.
    QFile::remove(m_shown.first());
}

// TMPDIR points at a fresh temporary directory so the folder for unsaved copies is made where the
// test can inspect it. The old value is put back at the end.
TEST_F(PrintFinishTest, UnsavedCopiesGoToAFolderOfTheUsersOwn) {
    QTemporaryDir temp;
    const QByteArray previous = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(temp.path()));
    // Makes one save fail and returns the folder the unsaved copy was shown from. m_shown is
    // cleared first so value(0) belongs to this call.
    auto copyFolder = [this] {
        m_shown.clear();
        int calls = 0;
        const core::PrintedDocument printed = core::SaveAndShow(
            [&](const QString& path) {
                if (++calls == 1)
                    throw std::runtime_error("папка только для чтения");
                QFile file(path);
                if (!file.open(QIODevice::WriteOnly) || file.write("x") != 1)
                    throw std::runtime_error("копия не записана");
            },
            QStringLiteral("Приход №5"), QStringLiteral(".xlsx"));
        EXPECT_FALSE(printed.saved);
        EXPECT_EQ(m_shown.size(), 1);
        return QFileInfo(m_shown.value(0)).absolutePath();
    };
    // lstat does not follow links, so a symlink fails the S_ISDIR check. The folder must be a real
    // directory owned by the effective user, with mode exactly 0700.
    auto expectOwnAndClosed = [](const QString& folder) {
        struct stat st {};
        ASSERT_EQ(::lstat(QFile::encodeName(folder).constData(), &st), 0) << folder.toStdString();
        EXPECT_TRUE(S_ISDIR(st.st_mode));
        EXPECT_EQ(st.st_uid, ::geteuid());
        EXPECT_EQ(st.st_mode & 0777, 0700u);
    };

    const QString own = copyFolder();
    EXPECT_TRUE(own.startsWith(temp.path()));
    expectOwnAndClosed(own);
    // A second failed save reuses the same folder instead of making a new one.
    EXPECT_EQ(copyFolder(), own); // the same folder next time

    // The name taken by someone else before this user printed: by a link, and, where the
    // tests may hand a folder to another user, by that user's folder open to all.
    struct Taken {
        const char* what;
        std::function<bool(const QString&)> take;
    };
    // Each case takes the folder's name before the print. take returns false when the case can't
    // be set up on this machine, and the case is then skipped.
    const Taken cases[] = {
        {"a link", [&](const QString& f) { return QFile::link(temp.path(), f); }},
        {"another user's folder",
         [](const QString& f) {
             const QByteArray name = QFile::encodeName(f);
             // Only root can hand a folder to another owner, so this case runs only under root.
             // 4242 serves as an owner other than the current user.
             return ::geteuid() == 0 && QDir().mkpath(f) && ::chown(name, 4242, 4242) == 0 &&
                    ::chmod(name, 0777) == 0;
         }},
    };
    for (const Taken& c : cases) {
        SCOPED_TRACE(c.what);
        // Deleting the test's own folder first lets take put its impostor under the same name.
        QDir(own).removeRecursively();
        if (!c.take(own))
            continue;
        // The print must move to a different folder of its own, still under TMPDIR.
        const QString other = copyFolder();
        EXPECT_NE(other, own);
        EXPECT_TRUE(other.startsWith(temp.path()));
        expectOwnAndClosed(other);
        // No files may be written into the taken name, whether it is a link or another user's
        // folder.
        EXPECT_TRUE(QDir(own).entryList(QDir::Files).isEmpty());
        // QFile::remove drops a link without touching the folder it points to.
        QFile::remove(own);
        QDir(other).removeRecursively();
    }
    // An empty previous value is unset rather than set to empty, so the environment ends as it
    // began.
    if (previous.isEmpty())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", previous);
}

// A FIFO named as a template is refused at once, as a damaged template is: never waited on.
TEST_F(PrintFinishTest, ADamagedTemplateGivesAnEmptyWorkbookWithTheSheetsNamed) {
    // TemplatePath joins the name onto the "Шаблоны" subfolder of the data folder. A one-byte file
    // that is no workbook and a FIFO must both give a workbook with exactly the requested sheets
    // and no used cells.
    ASSERT_TRUE(QDir().mkpath(settings::dataPath(QStringLiteral("Шаблоны"))));
    const QString path = core::TemplatePath(QStringLiteral("Меню-требование.xlsx"));
    EXPECT_EQ(path, settings::dataPath(QStringLiteral("Шаблоны/Меню-требование.xlsx")));
    touch(path);
    const QString fifo =
        core::TemplatePath(QStringLiteral("Перечень технологического оборудования (шаблон).xlsx"));
    // Nothing writes to the pipe, so any read that waits for data would hang the test.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    for (const QString& file : {path, fifo}) {
        const office::Workbook book =
            core::OpenTemplateWorkbook(file, {QStringLiteral("Лист1"), QStringLiteral("Лист2")});
        ASSERT_EQ(book.sheetCount(), 2);
        EXPECT_EQ(book.sheet(0).name(), QStringLiteral("Лист1"));
        EXPECT_EQ(book.sheet(1).name(), QStringLiteral("Лист2"));
        EXPECT_FALSE(book.sheet(0).usedRange().has_value());
    }
}

// RegisterPrint ties a name to a callable. RunPrint calls it with the map it is given and returns
// true. An unknown name gives false from both HasPrint and RunPrint, with no exception.
TEST(PrintRegistry, PrintsRunByNameWithTheirArguments) {
    QVariantMap seen;
    core::RegisterPrint(QStringLiteral("TestPrint"),
                        [&](const core::PrintArgs& args) { seen = args; });
    EXPECT_TRUE(core::HasPrint(QStringLiteral("TestPrint")));
    EXPECT_TRUE(core::RunPrint(QStringLiteral("TestPrint"), {{QStringLiteral("DayMenuId"), 7}}));
    EXPECT_EQ(seen.value(QStringLiteral("DayMenuId")).toInt(), 7);
    EXPECT_FALSE(core::HasPrint(QStringLiteral("NoSuchPrint")));
    EXPECT_FALSE(core::RunPrint(QStringLiteral("NoSuchPrint")));
}

} // namespace
