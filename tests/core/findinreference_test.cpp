/*
 * Tests the step-by-step find over a reference list: each call to core::FindInReference scans from
 * the shared FindPosition, selects the next matching row and moves the position on, ending the
 * round when it comes back to where it started. FindTest resets the global and find state, makes a
 * temporary database with one NAMETABLE row and gives the list two columns. Its fill loads names
 * as numbered rows, startAt opens a round, and step runs a single find call and reads the
 * selection back. SectionedFindTest adds a combo box whose index changes refill the list, for
 * searches that walk across sections.
 */
#include "core/dbhelpers.h"
#include "core/findinreference.h"
#include "core/globals.h"
#include "core/listview.h"
#include "core/listviewhelpers.h"

#include "db/database.h"
#include "prompt/scriptedprompt.h"
#include "support/tempdatafolder.h"

#include <QComboBox>
#include <QItemSelectionModel>

#include <gtest/gtest.h>

#include <map>

namespace {

// A list of names in its first column after the row's own text, as list windows show them.
class FindTest : public ::testing::Test {
protected:
    // Both states are process-wide, so resetting them keeps one test's round (position, hits, wrap
    // flag) out of the next.
    void SetUp() override {
        core::globals() = core::Globals{};
        core::findState() = core::FindState{};
        auto database =
            db::Database::open(folder.file(QStringLiteral("vexa.mdb")), db::OpenMode::CreateNew);
        database->execute(QStringLiteral(
            "CREATE TABLE NAMETABLE (IDNT INTEGER PRIMARY KEY AUTOINCREMENT, namePole "
            "VARCHAR(255), nomTable INTEGER, xpole INTEGER)"));
        // The row's nomTable value 12 is the same number the sectioned fixture puts into
        // SearchMode.
        database->insert(QStringLiteral("NAMETABLE"), {{QStringLiteral("namePole"), "Наименование"},
                                                       {QStringLiteral("nomTable"), 12},
                                                       {QStringLiteral("xpole"), 1}});
        core::SetCurrentDatabase(std::move(database));
        // Two empty column specs: column 0 for the row's own text and column 1 for the name,
        // matching the two cells fill appends.
        list.listModel()->setColumns({{}, {}});
    }
    void TearDown() override { core::CloseDatabase(); }

    // Rows are cleared first, so a second fill replaces the list. The third name, for example,
    // gets key "3R" and cells {"3", name}.
    void fill(const QStringList& names) {
        list.listModel()->clearRows();
        int i = 0;
        for (const QString& n : names)
            list.listModel()->appendRow(QString::number(++i) + QLatin1Char('R'),
                                        {QString::number(i), n});
    }
    // Starts a round at row, as the list window does when it is activated.
    void startAt(long row) {
        core::RestartFindRound(row);
        core::findState().FindSectionStartPending = -1;
    }
    // One find step; answers the selected row (0 for none) and the messages shown.
    long step(const QString& pattern, int direction = 0, int whole = 0, int all = 0,
              QComboBox* sections = nullptr) {
        // FindInReference gets a local copy, so the caller's pattern stays as given whatever the
        // call does with its argument.
        QString text = pattern;
        // Without this, an empty selection after the call could not be told apart from the
        // previous step's match.
        list.clearSelection();
        // Passing the state's own FindPosition makes each step start where the previous one
        // stopped.
        core::FindInReference(&list, sections, text, 1, direction, all, whole,
                              core::findState().FindPosition);
        const auto selected = list.selectionModel()->selectedRows();
        // View rows are 0-based, so adding 1 leaves 0 free to mean "no match".
        return selected.isEmpty() ? 0 : selected.first().row() + 1;
    }

    // Members are destroyed in reverse order, so the list goes before the prompts and the
    // temporary folder.
    TempDataFolder folder;
    prompt::ScopedScriptedPrompt prompts;
    core::ListView list;
};

const QStringList kTen = {"Яблоко", "Груша",   "Борщ", "Слива", "Вишня",
                          "Персик", "Абрикос", "Киви", "Лимон", "Манго"};

TEST_F(FindTest, ForwardFromTheMiddleWrapsAndEndsTheRoundAtItsStart) {
    fill(kTen);
    startAt(5);
    // The scan runs from row 5 to 10, wraps, and meets the match at row 3. The position then moves
    // to the row after it, 4.
    EXPECT_EQ(step(QStringLiteral("БОРЩ")), 3); // wraps past row 10, finds row 3
    EXPECT_EQ(core::findState().FindPosition, 4);
    EXPECT_TRUE(prompts->texts().isEmpty());
    // Row 4 does not match and row 5 is where the round began. The round ends, and its hit count
    // and wrap flag are reset.
    EXPECT_EQ(step(QStringLiteral("БОРЩ")), 0); // scans row 4 and stops before 5
    EXPECT_EQ(prompts->texts(), QStringList{QStringLiteral("Поиск завершен.")});
    EXPECT_EQ(core::findState().FindPosition, 5);
    EXPECT_EQ(core::findState().FindHits, 0);
    EXPECT_EQ(core::findState().FindWrapped, 0);
}

TEST_F(FindTest, NoMatchAnywhereIsReportedInOneStep) {
    fill(kTen);
    startAt(4);
    // A pattern found nowhere ends the whole round in one call, and the end message carries the
    // not-found wording.
    EXPECT_EQ(step(QStringLiteral("картофель")), 0);
    EXPECT_EQ(prompts->texts(), QStringList{QStringLiteral("Поиск завершен. Образец не найден")});
}

TEST_F(FindTest, CaseIsIgnoredAndWholeWordNeedsTheWholeCell) {
    fill({"Суп овощной", "Овощи тушёные", "Овощи", "Компот"});
    startAt(1);
    // Matching is case-insensitive and by substring, so "овощ" hits both "Суп овощной" and "Овощи
    // тушёные".
    EXPECT_EQ(step(QStringLiteral("овощ")), 1);
    EXPECT_EQ(step(QStringLiteral("овощ")), 2);
    startAt(1);
    // With whole-word matching, "Овощи тушёные" is skipped and only the cell equal to "Овощи"
    // matches.
    EXPECT_EQ(step(QStringLiteral("ОВОЩИ"), 0, 1), 3);
    startAt(1);
    EXPECT_EQ(step(QStringLiteral("ком*"), 0, 1), 4); // a typed wildcard still counts
}

TEST_F(FindTest, AMatchOnTheLastRowWrapsAtOnce) {
    fill(kTen);
    startAt(1);
    // The match is on the last row, so the next position would lie past the end. It wraps at once:
    // FindWrapped becomes -1 and FindPosition becomes 1.
    EXPECT_EQ(step(QStringLiteral("манго")), 10);
    EXPECT_EQ(core::findState().FindWrapped, -1);
    EXPECT_EQ(core::findState().FindPosition, 1);
    // The round started at row 1, so scanning row 1 without a match ends it.
    EXPECT_EQ(step(QStringLiteral("манго")), 0);
    EXPECT_EQ(prompts->texts(), QStringList{QStringLiteral("Поиск завершен.")});
}

TEST_F(FindTest, BackwardsRunsDownToRowOneThenFromTheEnd) {
    fill(kTen);
    startAt(5);
    // Direction 1 walks upward. Rows 3 to 1 (Борщ, Груша, Яблоко) hold no "и", so the third step
    // wraps to the end, where row 10 "Манго" fails and row 9 matches.
    EXPECT_EQ(step(QStringLiteral("и"), 1), 5); // "Вишня"
    EXPECT_EQ(step(QStringLiteral("и"), 1), 4); // "Слива"
    EXPECT_EQ(step(QStringLiteral("и"), 1), 9); // wrapped past row 1 to "Лимон"
}

TEST_F(FindTest, ShortListsAreNeverSearched) {
    fill({"Яблоко", "Груша"});
    startAt(1);
    // With only two rows the round ends without selecting anything, although "Груша" is present.
    EXPECT_EQ(step(QStringLiteral("груша")), 0);
    fill({});
    EXPECT_EQ(step(QStringLiteral("груша")), 0);
    // A list never filled has no columns yet: it is empty all the same.
    list.listModel()->setColumns({});
    // Zero rows and no columns at all give the same "empty book" message as zero rows.
    EXPECT_EQ(step(QStringLiteral("груша")), 0);
    const QString empty = QStringLiteral("Справочник пуст! Поиск невозможен.");
    EXPECT_EQ(prompts->texts(), (QStringList{QStringLiteral("Поиск завершен."), empty, empty}));
}

TEST_F(FindTest, TheMarkMovesToTheMatchInTheModelNotInTheColours) {
    fill(kTen);
    // The window marks the row whose details it shows; a find step moves the mark.
    list.listModel()->setMarked(0, true);
    startAt(1);
    EXPECT_EQ(step(QStringLiteral("слива")), 4);
    EXPECT_FALSE(list.listModel()->isMarked(0));
    EXPECT_TRUE(list.listModel()->isMarked(3));
    // A row coloured by its window is not taken for a mark, and keeps its colour.
    list.listModel()->setColour(6, 1, QColor(255, 0, 0));
    EXPECT_EQ(step(QStringLiteral("абрикос")), 7);
    EXPECT_FALSE(list.listModel()->isMarked(3));
    EXPECT_FALSE(list.listModel()->isMarked(6));
    EXPECT_EQ(list.listModel()->colour(6, 1), QColor(255, 0, 0));
    // Without a mark before, nothing is marked.
    EXPECT_EQ(step(QStringLiteral("киви")), 8);
    EXPECT_FALSE(list.listModel()->isMarked(7));
}

TEST_F(FindTest, RowsAreFoundInTheOrderTheUserSees) {
    fill(kTen);
    // The extra row's number cell is empty; only its name, "Арбуз", takes part in the sort below.
    list.listModel()->appendRow(QStringLiteral("11R"), {QString(), QStringLiteral("Арбуз")});
    // Sorting the name column ascending puts "Абрикос" first, ahead of "Арбуз".
    core::PrepareListSort(&list, 2, false, core::TextColumn, 0);
    startAt(1);
    EXPECT_EQ(step(QStringLiteral("а")), 1); // "Абрикос" comes first once sorted
    // sourceRow maps view row 0 back to the model row, which proves the match was taken in view
    // order.
    EXPECT_EQ(list.listModel()->text(list.sourceRow(0), 1), QStringLiteral("Абрикос"));
}

// A section box that refills the list when it changes, as the list windows do.
class SectionedFindTest : public FindTest {
protected:
    void SetUp() override {
        FindTest::SetUp();
        // SearchMode 12 is the number stored in the fixture's NAMETABLE row.
        core::globals().SearchMode = 12;
        // An index change always refills the list. A new round starts only when the find is not
        // itself switching sections, so a switch made by the search keeps its round going.
        QObject::connect(&sections, &QComboBox::currentIndexChanged, [this](int index) {
            fill(content[index]);
            if (core::findState().FindSwitchingSection == 0)
                core::RestartFindRound(1);
        });
    }
    // Signals are blocked while the box is rebuilt, so no refill runs on half-built items; the
    // first section is then filled by hand.
    void setSections(const std::map<int, QStringList>& byIndex) {
        content = byIndex;
        sections.blockSignals(true);
        sections.clear();
        // Item texts are just the indices; sections are told apart only through content.
        for (std::size_t i = 0; i < byIndex.size(); ++i)
            sections.addItem(QString::number(i));
        sections.setCurrentIndex(0);
        sections.blockSignals(false);
        fill(content[0]);
    }

    QComboBox sections;
    std::map<int, QStringList> content;
};

TEST_F(SectionedFindTest, AllSectionsWalksOnToTheNextSectionWithAMatch) {
    setSections({{0, {"Яблоко", "Груша", "Слива"}},
                 {1, {}},
                 {2, {"Молоко", "Кефир", "Сметана", "Ряженка"}}});
    startAt(1);
    // Section 0 has no match and section 1 is empty, so the find moves on to section 2 and selects
    // "Кефир" there. Afterwards FindSwitchingSection is back to 0.
    EXPECT_EQ(step(QStringLiteral("кефир"), 0, 0, 1, &sections), 2);
    EXPECT_EQ(sections.currentIndex(), 2);
    EXPECT_EQ(core::findState().FindSwitchingSection, 0);
    // The round comes back to its first section and ends there.
    EXPECT_EQ(step(QStringLiteral("кефир"), 0, 0, 1, &sections), 0);
    EXPECT_EQ(sections.currentIndex(), 0);
    EXPECT_EQ(prompts->texts(), QStringList{QStringLiteral("Поиск завершен.")});
}

TEST_F(SectionedFindTest, EverySectionEmptyIsReported) {
    setSections({{0, {}}, {1, {}}, {2, {}}});
    startAt(1);
    step(QStringLiteral("кефир"), 0, 0, 1, &sections);
    // When every section is empty, the end message says so instead of reporting a missing pattern.
    EXPECT_EQ(prompts->texts(), QStringList{QStringLiteral("Поиск завершен. Справочник пуст.")});
}

TEST_F(SectionedFindTest, ASectionedBookWithoutSectionsCannotBeSearched) {
    sections.clear();
    fill(kTen);
    startAt(1);
    // With sectioned search on and no sections in the box, nothing is searched even though the
    // list holds ten rows.
    EXPECT_EQ(step(QStringLiteral("манго"), 0, 0, 1, &sections), 0);
    EXPECT_EQ(prompts->texts(), QStringList{QStringLiteral("Справочник пуст! Поиск невозможен.")});
}

} // namespace
