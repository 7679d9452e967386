// The frame every menu-requirement print runs in: its refusals, names, texts and saving.
#include "printframe_fixture.h"

#include "menureq/print/printframe.h"

#include <QFile>
#include <QFileInfo>

namespace {

using namespace menureq;

// Each test starts with one posted line: beet in borsch at lunch for ten eaters of type "1-4".
class PrintFrameTest : public RequirementPrintTest {
protected:
    void SetUp() override {
        RequirementPrintTest::SetUp();
        const auto kg = unit(QStringLiteral("кг"), 1000);
        beet = product(QStringLiteral("Свекла"), 0, kg);
        young = eaterType(QStringLiteral("1-4"), menu);
        borsch = card(QStringLiteral("Борщ"), category(QStringLiteral("Супы")));
        lunch = meal(QStringLiteral("Обед"));
        dish(borsch, lunch, {{young, 10}});
        post(beet, borsch, lunch, young, 200, 40, 30, 0.4, 0.3);
    }
    // Writes a one-sheet workbook with a marker text in A1, under the kind's template name, so a
    // print finds its template.
    void blankTemplate(const RequirementPrintKind& kind) {
        office::Workbook book;
        book.sheet(0).setValue(1, 1, QStringLiteral("шаблон"));
        book.save(m_folder.file(QStringLiteral("Шаблоны/") + kind.templateName +
                                QStringLiteral(".xlsx")));
    }
    // The fill writes the day as dd.MM.yyyy into B2 and reports 10% progress. An empty collect is
    // passed on as given.
    RequirementPrintResult print(const RequirementPrintKind& kind, bool quiet = false,
                                 std::function<bool(PrintContext&)> collect = {}) {
        RequirementPrintBody body;
        body.collect = std::move(collect);
        body.fill = [](PrintContext& c, office::Workbook& book) {
            book.activeSheet().setValue(2, 2, c.day.toString(QStringLiteral("dd.MM.yyyy")));
            c.progress(10);
        };
        return RunRequirementPrint(kind, RequirementPrintArgs::from(args(false, quiet)), body);
    }
    std::int64_t beet = 0, young = 0, borsch = 0, lunch = 0;
};

TEST_F(PrintFrameTest, RefusalsComeBeforeAnyWorkbook) {
    struct Case {
        const char* what;
        std::function<void()> arrange;
        const RequirementPrintKind* kind;
        QString text;
        bool collects = true;
    };
    // The form 299 case expects this text with a trailing period added.
    const QString missing = QStringLiteral(
        "Шаблон Меню-требования не найден! Он должен находиться в файле \"%1.xlsx\" в папке "
        "\"Шаблоны\". Печать невозможна");
    const std::vector<Case> cases = {
        {"no template", [] {}, &printkinds::Products(),
         missing.arg(QStringLiteral("Меню-требованиеПродукты"))},
        {"no template of form 299", [] {}, &printkinds::Form299(),
         missing.arg(QStringLiteral("Меню-требование№299")) + QStringLiteral(".")},
        {"nobody eats",
         [this] {
             blankTemplate(printkinds::Cook());
             // With every quantity at zero, no eater type remains, and the print refuses before
             // reading its posted lines.
             db().execute(QStringLiteral("UPDATE quantity_eating SET quantity=0"));
         },
         &printkinds::Cook(), kNoEaterTypesText},
        {"never posted",
         [this] {
             blankTemplate(printkinds::Cook());
             // The template and eaters exist, but without posted lines the requirement counts as
             // not posted.
             db().execute(QStringLiteral("DELETE FROM MENUTR_POINT"));
         },
         &printkinds::Cook(), kNotPostedText},
        {"nothing to show", [this] { blankTemplate(printkinds::Products()); },
         &printkinds::Products(), kNotPostedText, false},
    };
    // fresh() empties the data folder and the recorded texts, so each case arranges only what it
    // needs.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fresh();
        c.arrange();
        // The collect step returns the case's flag. A false result refuses with the not-posted
        // text, even when a template and data exist.
        const auto result = print(*c.kind, false, [&c](PrintContext&) { return c.collects; });
        EXPECT_EQ(result.outcome, PrintOutcome::Refused);
        EXPECT_EQ(m_prompts->texts(), QStringList{c.text});
        EXPECT_TRUE(shown.isEmpty());
        EXPECT_TRUE(QDir(documents()).isEmpty());
    }
}

TEST_F(PrintFrameTest, EachPrintTakesTheNextFreeNameAndSaysSo) {
    blankTemplate(printkinds::Products());
    print(printkinds::Products());
    // Quiet is passed, yet the products print still shows its success box. The second file takes
    // the suffix " (1)" because the first name is taken.
    print(printkinds::Products(), true); // no notMsg for this print: the box still shows
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(QFileInfo(shown[1]).fileName(),
              QStringLiteral("Меню-требование на 10.03.2026 (1).xlsx"));
    EXPECT_EQ(QFileInfo(shown[0]).absolutePath(), QFileInfo(documents()).absoluteFilePath());
    EXPECT_EQ(m_prompts->texts(),
              (QStringList{QStringLiteral("Печатная форма меню-требования выполнена и сохранена в "
                                          "файле \"Меню-требование на 10.03.2026.xlsx\"."),
                           QStringLiteral("Печатная форма меню-требования выполнена и сохранена в "
                                          "файле \"Меню-требование на 10.03.2026 (1).xlsx\".")}));
    // Status goes from the bare progress text, through the text with "10%", to the completion
    // text.
    EXPECT_EQ(status.first(), kPrintProgressText);
    EXPECT_TRUE(status.contains(kPrintProgressText + QStringLiteral("10%")));
    EXPECT_EQ(status.last(), QStringLiteral("Печатная форма меню-требования выполнена."));
    const office::Workbook book = lastShown();
    EXPECT_EQ(book.sheet(0).text(1, 1), QStringLiteral("шаблон"));
    EXPECT_EQ(book.sheet(0).text(2, 2), QStringLiteral("10.03.2026"));

    // The cook's copy keeps quiet about success when asked to.
    blankTemplate(printkinds::Cook());
    m_prompts->clear();
    // The cook's copy has its own file name, so it gets no suffix, and quiet suppresses its box.
    print(printkinds::Cook(), true);
    EXPECT_TRUE(m_prompts->texts().isEmpty());
    EXPECT_EQ(QFileInfo(shown.last()).fileName(),
              QStringLiteral("Меню-требование для повара на 10.03.2026.xlsx"));
}

// Once the documents folder is removed, the file is saved in the data folder itself.
TEST_F(PrintFrameTest, WithoutDocumentsTheDataFolderTakesTheFile) {
    blankTemplate(printkinds::Products());
    QDir(documents()).removeRecursively();
    print(printkinds::Products());
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0], m_folder.file(QStringLiteral("Меню-требование на 10.03.2026.xlsx")));
}

// Whether the box and the status text appear depends on the kind and the quiet flag, as the table
// gives case by case.
TEST_F(PrintFrameTest, AFailedSaveShowsAnUnsavedCopyWithTheNotSavedTexts) {
    const QString boxText =
        QStringLiteral("Печатная форма меню-требования выполнена, но не сохранена в файле.");
    const QString statusText =
        QStringLiteral("Печатная форма меню-требования выполнена, но не сохранена.");
    struct Case {
        const RequirementPrintKind* kind;
        bool quiet;
        bool box;
        bool status;
    };
    for (const Case& c : {Case{&printkinds::Products(), true, true, true},
                          Case{&printkinds::Okud(), true, true, false},
                          Case{&printkinds::Form299(), true, false, true},
                          Case{&printkinds::Cook(), false, true, true}}) {
        SCOPED_TRACE(c.kind->templateName.toStdString());
        fresh();
        // The dialog stub accepts at once for kinds that ask. It is reset at the end of each case
        // so later tests see no stub.
        SetPrintSettingsDialog([] { return true; });
        blankTemplate(*c.kind);
        // A folder nobody may write to, whoever runs the tests.
        QDir(documents()).removeRecursively();
        // Linking the documents folder to /proc makes the save fail. The link is removed right
        // after the print so the next fresh() can clear the folder.
        ASSERT_TRUE(QFile::link(QStringLiteral("/proc"), documents()));
        const auto result = print(*c.kind, c.quiet);
        QFile::remove(documents());
        EXPECT_EQ(result.outcome, PrintOutcome::NotSaved);
        ASSERT_EQ(shown.size(), 1);
        // The unsaved copy shown lies outside both the documents folder and the data folder.
        EXPECT_FALSE(shown[0].startsWith(documents()));
        EXPECT_FALSE(shown[0].startsWith(m_folder.path()));
        EXPECT_EQ(lastShown().sheet(0).text(2, 2), QStringLiteral("10.03.2026"));
        EXPECT_EQ(m_prompts->texts().contains(boxText), c.box);
        EXPECT_EQ(status.contains(statusText), c.status);
        SetPrintSettingsDialog({});
    }
}

// The stub refuses on its first call and accepts after that. The first print therefore ends
// Cancelled with no status, box or document, and the second is saved.
TEST_F(PrintFrameTest, ACancelledSettingsDialogDoesNothingAtAll) {
    blankTemplate(printkinds::Okud());
    int asked = 0;
    SetPrintSettingsDialog([&asked] {
        ++asked;
        return asked > 1;
    });
    EXPECT_EQ(print(printkinds::Okud()).outcome, PrintOutcome::Cancelled);
    EXPECT_TRUE(status.isEmpty());
    EXPECT_TRUE(m_prompts->texts().isEmpty());
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_EQ(print(printkinds::Okud()).outcome, PrintOutcome::Saved);
    EXPECT_EQ(asked, 2);
    // The products print does not call the dialog, so the count stays at 2.
    print(printkinds::Products()); // no dialog for this one
    EXPECT_EQ(asked, 2);
    SetPrintSettingsDialog({});
}

// The cook's print reads a template file holding bytes that are not a workbook. It still saves a
// new book with two default-named sheets and fills B2.
TEST_F(PrintFrameTest, AnUnreadableTemplateGivesAnEmptyBookWithTheSheetsItNeeds) {
    QFile damaged(m_folder.file(QStringLiteral("Шаблоны/Меню-требование.xlsx")));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write("not a workbook");
    damaged.close();
    EXPECT_EQ(print(printkinds::Cook()).outcome, PrintOutcome::Saved);
    const office::Workbook book = lastShown();
    ASSERT_EQ(book.sheetCount(), 2);
    EXPECT_EQ(book.sheet(0).name(), QStringLiteral("Лист1"));
    EXPECT_EQ(book.sheet(1).name(), QStringLiteral("Лист2"));
    EXPECT_EQ(book.sheet(0).text(2, 2), QStringLiteral("10.03.2026"));
}

// TempDataFolder gives empty settings. An unstored font key yields the default, a stored empty one
// nullopt, and "9,5" parses with a comma to 9.5. An unstored option reads 0.
TEST(PrintFrameHelpers, FontSettings) {
    TempDataFolder folder;
    EXPECT_EQ(UserFontSize(QStringLiteral("Schrif"), 8.0), 8.0);
    EXPECT_EQ(UserFontSize(QStringLiteral("Schrif1"), std::nullopt), std::nullopt);
    settings::SaveSetting(settings::SectionUser, QStringLiteral("Schrif"), QString());
    EXPECT_EQ(UserFontSize(QStringLiteral("Schrif"), 8.0), std::nullopt);
    settings::SaveSetting(settings::SectionUser, QStringLiteral("Schrif"), QStringLiteral("9,5"));
    EXPECT_EQ(UserFontSize(QStringLiteral("Schrif"), 8.0), 9.5);
    EXPECT_EQ(UserOption(QStringLiteral("GroupMT")), 0);
}

} // namespace
