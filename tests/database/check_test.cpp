// The check of the database at start-up: what it removes, what it keeps and what it shows.
#include "bookfixture.h"

#include "core/actionlog.h"
#include "core/globals.h"
#include "core/progressbar.h"
#include "core/statustext.h"
#include "database/databasecheck.h"

#include <QFile>
#include <QRegularExpression>

#include <functional>
#include <set>

namespace {

// What the check shows while it runs.
struct ShownProgress {
    // Every status text shown, in order.
    QStringList texts;
    // Progress values in the order they are set.
    std::vector<int> values;
    // The maximum given each time the progress bar is started; the first argument of that callback
    // is ignored.
    std::vector<int> maxima;
    // The sinks point at this object for its whole life, and the destructor clears them so later
    // code does not call into a destroyed object.
    ShownProgress() {
        core::SetStatusTextSink([this](const QString& t) { texts << t; });
        core::SetProgressBarSink({[this](int, int maximum) { maxima.push_back(maximum); },
                                  [this](int value) { values.push_back(value); },
                                  {}});
    }
    ~ShownProgress() {
        core::SetStatusTextSink({});
        core::SetProgressBarSink({});
    }
};

} // namespace

class DatabaseCheckTest : public BookTest {
protected:
    // A day menu dated 10.03.2026 of menu type 1; its key is what requirement() links to.
    std::int64_t dayMenu() {
        return add(QStringLiteral("day_menu"),
                   {{QStringLiteral("ddate"), QStringLiteral("2026-03-10")},
                    {QStringLiteral("id_type_menu"), 1}});
    }
    // A menu-requirement: its header (unless left out), a link to each day menu and the
    // given number of lines; answers its key.
    std::int64_t requirement(std::vector<std::int64_t> dayMenus, int lines, bool header = true,
                             bool approved = false, db::Value expense = {}) {
        // Keys come from a counter because a requirement left without a header has no header row
        // to take its key from.
        const std::int64_t idm = m_nextIdm++;
        // The header carries the approval as its status, the optional link to an expense document,
        // and the number 7 that the action log line quotes.
        if (header)
            add(QStringLiteral("MENUTR"),
                {{QStringLiteral("IDM"), Id(idm)},
                 {QStringLiteral("date"), QStringLiteral("2026-03-10")},
                 {QStringLiteral("status"), db::Value::fromBool(approved)},
                 {QStringLiteral("id_ex"), expense},
                 {QStringLiteral("nom_m"), QStringLiteral("7")}});
        // The day menu keys need not exist; 999 stands for a deleted day menu.
        for (std::int64_t d : dayMenus)
            add(QStringLiteral("MENUTM"),
                {{QStringLiteral("IDM"), Id(idm)}, {QStringLiteral("ID_day_menu"), Id(d)}});
        for (int i = 0; i < lines; ++i)
            add(QStringLiteral("MENUTR_POINT"),
                {{QStringLiteral("IDM"), Id(idm)}, {QStringLiteral("kolv"), 1}});
        return idm;
    }
    // The requirements that still have a row in any of their three tables.
    std::set<std::int64_t> remaining() {
        // Keys are gathered from all three tables, so a requirement that keeps even one row counts
        // as remaining.
        std::set<std::int64_t> keys;
        for (const char* table : {"MENUTR", "MENUTM", "MENUTR_POINT"})
            for (const db::Row& r :
                 db().query(QStringLiteral("SELECT IDM FROM ") + QLatin1String(table)))
                keys.insert(r.at(0).toInt64());
        return keys;
    }
    long long parts(std::int64_t idm) {
        return rows(QStringLiteral("MENUTR"), QStringLiteral("IDM=?"), {Id(idm)}) +
               rows(QStringLiteral("MENUTM"), QStringLiteral("IDM=?"), {Id(idm)}) +
               rows(QStringLiteral("MENUTR_POINT"), QStringLiteral("IDM=?"), {Id(idm)});
    }
    // One row in each working table, linked to the draft; a full check is expected to empty all
    // three.
    void workingCopy() {
        const std::int64_t draft = add(QStringLiteral("MENUTR1"), {{QStringLiteral("nk"), 1}});
        add(QStringLiteral("MENUTM1"), {{QStringLiteral("IDM1"), Id(draft)}});
        add(QStringLiteral("MENUTR_POINT1"), {{QStringLiteral("IDM1"), Id(draft)}});
    }
    long long workingRows() {
        return rows(QStringLiteral("MENUTR1")) + rows(QStringLiteral("MENUTM1")) +
               rows(QStringLiteral("MENUTR_POINT1"));
    }
    QString actionLog() {
        QFile log(core::ActionLogPath());
        return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
    }
    void runCheck(bool silent = true, bool skipRecipes = true) {
        // The check does nothing until the main window has loaded, so every run here sets the flag
        // first; by default the run is silent and skips recipes.
        core::globals().MainWindowLoaded = true;
        database::CheckAndRepairDatabase(silent, skipRecipes);
    }

    std::int64_t m_nextIdm = 1;
};

// Declared ahead so that the case table can take the fixture as a parameter.
class RequirementRepairTest;
// Each case lays out requirements and names those that must survive the check.
struct RequirementCase {
    const char* name;
    std::function<std::set<std::int64_t>(RequirementRepairTest&)> arrange;
};

class RequirementRepairTest : public DatabaseCheckTest,
                              public ::testing::WithParamInterface<RequirementCase> {
public:
    // The helpers, for the case table.
    using DatabaseCheckTest::add;
    using DatabaseCheckTest::dayMenu;
    using DatabaseCheckTest::db;
    using DatabaseCheckTest::requirement;
};

TEST_P(RequirementRepairTest, RemovesWhatCannotStandAndKeepsWhatMay) {
    // arrange builds the rows and returns the keys that must survive; the working copy is added
    // only afterwards.
    const std::set<std::int64_t> kept = GetParam().arrange(*this);
    workingCopy();
    runCheck();
    EXPECT_EQ(remaining(), kept);
    EXPECT_EQ(workingRows(), 0);
}

const RequirementCase requirementCases[] = {
    {"complete",
     [](RequirementRepairTest& t) -> std::set<std::int64_t> {
         return {t.requirement({t.dayMenu()}, 2)};
     }},
    {"day menu deleted, draft",
     [](RequirementRepairTest& t) -> std::set<std::int64_t> {
         // A draft whose day menu is gone is removed whole, lines and links included.
         t.requirement({999}, 2);
         return {};
     }},
    {"one of two day menus deleted",
     [](RequirementRepairTest& t) -> std::set<std::int64_t> {
         // Losing one of two day menus is enough to remove the whole requirement.
         t.requirement({t.dayMenu(), 999}, 2);
         return {};
     }},
    {"header without lines",
     [](RequirementRepairTest& t) -> std::set<std::int64_t> {
         t.requirement({t.dayMenu()}, 0);
         return {};
     }},
    {"lines without header",
     [](RequirementRepairTest& t) -> std::set<std::int64_t> {
         t.requirement({t.dayMenu()}, 3, false);
         return {};
     }},
    {"lines alone",
     [](RequirementRepairTest& t) -> std::set<std::int64_t> {
         t.requirement({}, 2, false);
         return {};
     }},
    // The journal refuses to delete these: they stay whole.
    {"approved, day menu deleted",
     [](RequirementRepairTest& t) -> std::set<std::int64_t> {
         // Approved, it stays with its header, link and lines although its day menu is missing.
         return {t.requirement({999}, 2, true, true)};
     }},
    {"draft whose expense exists, without lines",
     [](RequirementRepairTest& t) -> std::set<std::int64_t> {
         const std::int64_t expense =
             t.add(QStringLiteral("expence_docum"), {{QStringLiteral("status"), 0}});
         // An existing expense keeps a draft even when it has no lines.
         return {t.requirement({t.dayMenu()}, 0, true, false, expense)};
     }},
    {"draft naming a missing expense",
     [](RequirementRepairTest& t) -> std::set<std::int64_t> {
         // An expense key that names no row does not protect the draft.
         t.requirement({999}, 1, true, false, 555);
         return {};
     }},
};

// The names keep only Latin letters, with every other character turned into an underscore, because
// test names allow only letters, digits and underscores; "day menu deleted, draft" becomes
// "day_menu_deleted__draft".
INSTANTIATE_TEST_SUITE_P(Cases, RequirementRepairTest, ::testing::ValuesIn(requirementCases),
                         [](const auto& test) {
                             QString name = QString::fromUtf8(test.param.name);
                             name.replace(QRegularExpression(QStringLiteral("[^A-Za-z]")),
                                          QStringLiteral("_"));
                             return name.toStdString();
                         });

TEST_F(DatabaseCheckTest, KeptRequirementIsNamedInTheActionLogOnce) {
    // The kept requirement has a header and one link but no lines, so two rows remain.
    const std::int64_t idm = requirement({999}, 0, true, true);
    runCheck();
    EXPECT_EQ(parts(idm), 2);
    // The line quotes the header's number and its date written day first.
    const QString line = QStringLiteral("меню-требование № 7 от 10.03.2026 не удалено");
    EXPECT_EQ(actionLog().count(line), 1) << actionLog().toStdString();
}

TEST_F(DatabaseCheckTest, NothingBeforeTheMainWindowHasLoaded) {
    requirement({999}, 2);
    workingCopy();
    ShownProgress display;
    bool silent = false;
    bool skipRecipes = false;
    // With the main window not loaded even a check that is neither silent nor skipping recipes
    // removes nothing and shows nothing.
    core::globals().MainWindowLoaded = false;
    database::CheckAndRepairDatabase(silent, skipRecipes);
    EXPECT_EQ(remaining().size(), 1u);
    EXPECT_EQ(workingRows(), 3);
    EXPECT_TRUE(display.texts.isEmpty());
    EXPECT_TRUE(display.values.empty());
}

TEST_F(DatabaseCheckTest, UnstampedFileKeepsItsRequirementsAndDrafts) {
    requirement({999}, 2);
    workingCopy();
    // A file without appMajor in INF counts as unstamped, and the check then leaves requirements
    // and working rows as they are.
    db().execute(QStringLiteral("UPDATE INF SET appMajor=NULL"));
    runCheck();
    EXPECT_EQ(remaining().size(), 1u);
    EXPECT_EQ(workingRows(), 3);
}

TEST_F(DatabaseCheckTest, StatusCountsRepairedRowsAndSilentLeavesItAlone) {
    for (int i = 0; i < 3; ++i)
        requirement({999}, 1);
    {
        ShownProgress display;
        // Shown, the check starts with the checking text and ends with the repairing text plus the
        // number repaired; the bar's maximum is the three broken requirements and its values run
        // from 0 to 3, one step per repair.
        runCheck(false);
        ASSERT_FALSE(display.texts.isEmpty());
        EXPECT_EQ(display.texts.first(), database::checktexts::Checking);
        EXPECT_EQ(display.texts.last(), database::checktexts::Repairing + QStringLiteral("3"));
        EXPECT_EQ(display.maxima.front(), 3);
        EXPECT_EQ(display.values, (std::vector<int>{0, 1, 2, 3}));
    }
    for (int i = 0; i < 2; ++i)
        requirement({999}, 1);
    ShownProgress display;
    // Silent, it shows no text but still moves the bar, here 0, 1, 2 for two repairs.
    runCheck(true);
    EXPECT_TRUE(display.texts.isEmpty());
    EXPECT_EQ(display.values, (std::vector<int>{0, 1, 2}));
}

TEST_F(DatabaseCheckTest, EqualPlanMenuRowsBecomeTheFirst) {
    // Rows equal in day, meal, card and meal type collapse to the one added first; the row of
    // another card stays.
    const auto plan = [this](int card) {
        return add(QStringLiteral("plan_menu"), {{QStringLiteral("id_day"), 1},
                                                 {QStringLiteral("id_eating"), 2},
                                                 {QStringLiteral("id_card_recipes"), card},
                                                 {QStringLiteral("id_type_meal"), 3}});
    };
    const std::int64_t first = plan(10);
    plan(10);
    plan(10);
    const std::int64_t other = plan(11);
    runCheck();
    std::set<std::int64_t> ids;
    for (const db::Row& r : db().query(QStringLiteral("SELECT id FROM plan_menu")))
        ids.insert(r.at(0).toInt64());
    EXPECT_EQ(ids, (std::set<std::int64_t>{first, other}));
}

// Recipe lines go only once some group of equal lines is larger than five, and then every
// group loses its copies; at start-up the step is left out.
TEST_F(DatabaseCheckTest, RecipeCopiesGoOnlyPastFiveEqualLines) {
    const std::int64_t unitId = unit(QStringLiteral("г"), 1);
    const std::int64_t p =
        product(QStringLiteral("Морковь"), group(QStringLiteral("Овощи")), unitId);
    const std::int64_t c = card(QStringLiteral("Салат"), category(QStringLiteral("Салаты")));
    line(c, p, 20, 16);
    line(c, p, 20, 16);
    // Two equal lines are a group of only two, so the check keeps both.
    runCheck(true, false);
    EXPECT_EQ(rows(QStringLiteral("recipes")), 2);

    const std::int64_t other = card(QStringLiteral("Суп"), category(QStringLiteral("Супы")));
    for (int i = 0; i < 6; ++i)
        line(other, p, 30, 25);
    // Skipping recipes leaves all eight lines although one group now has six.
    runCheck(true, true);
    EXPECT_EQ(rows(QStringLiteral("recipes")), 8);
    // The group of six is larger than five, so every group loses its copies, leaving one line per
    // card.
    runCheck(true, false);
    EXPECT_EQ(rows(QStringLiteral("recipes")), 2);
}
