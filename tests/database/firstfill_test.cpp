// The first fill of a new database: what the questionnaire's answers make of it, and what a
// failing fill leaves behind.
#include "dbfixture.h"

#include "core/dbhelpers.h"
#include "core/globals.h"
#include "database/exampledata.h"
#include "database/firstfill.h"
#include "database/initdatabase.h"
#include "database/newdatabasefile.h"

#include <QDir>

#include <functional>

namespace {

// Progress that counts the steps the fill takes.
class CountedProgress : public exchange::FillProgress {
public:
    // Holds a reference to the fixture's counter, which outlives each progress the fill creates.
    explicit CountedProgress(int& steps) : m_steps(steps) {}
    void refresh() override {}
    void setLabelText(const QString&) override {}
    // Only nextStep counts; the label and refresh calls are ignored.
    void nextStep() override { ++m_steps; }

private:
    int& m_steps;
};

// Fixture that points the program's database path at the test file and restores it afterwards.
class FirstFillTest : public DatabaseFileTest {
protected:
    // The old path is kept so TearDown can put it back for later tests.
    void SetUp() override {
        saved = core::globals().DatabasePath;
        core::globals().DatabasePath = path;
    }
    // Closes the database before the path changes, and clears the windows because their lambdas
    // capture this fixture and would outlive it.
    void TearDown() override {
        core::CloseDatabase();
        core::globals().DatabasePath = saved;
        database::SetFirstFillWindows({});
    }
    // The windows of the fill: the questionnaire answers with `answer` (after `before` ran on
    // the new file), and the progress counts its steps.
    void windows(std::function<void(database::WorkParameters&)> answer) {
        database::FirstFillWindows w;
        w.askWorkParameters = std::move(answer);
        // Each progress the fill opens writes into the same steps counter.
        w.showProgress = [this] { return std::make_unique<CountedProgress>(steps); };
        database::SetFirstFillWindows(std::move(w));
    }
    bool init() {
        QString empty;
        bool flag = false;
        return database::InitDatabase(empty, flag);
    }
    // The first column of each row from the current database as text, NULL shown as "<null>".
    QStringList values(const QString& sql) {
        QStringList result;
        for (const db::Row& r : core::CurrentDatabase()->query(sql))
            result << (r.at(0).isNull() ? QStringLiteral("<null>") : r.at(0).toString());
        return result;
    }
    long long count(const QString& table) {
        return core::CountRows(QStringLiteral("SELECT * FROM ") + table);
    }
    // base.mdb and every file starting with that name, such as a journal or temporary copy, files
    // only.
    QStringList filesBeside() {
        return QDir(data.path()).entryList({QStringLiteral("base.mdb*")}, QDir::Files);
    }

    QString saved;
    int steps = 0;
};

// Questionnaire answers for one case, the eater type names they should produce in id order, and
// the expected share, written to sumdolpotr as a percentage.
struct Answers {
    int week, stay, shift;
    QStringList eaterTypes;
    double share;
};

class AnsweredFillTest : public FirstFillTest, public ::testing::WithParamInterface<Answers> {};

// Worked case: the first answers expect 0.225, so sumdolpotr reads 22.5; the third, with shift 1,
// expects two eater types for each shift.
const Answers answerCases[] = {
    {0, 0, 0, {QStringLiteral("Учащиеся"), QStringLiteral("Общая")}, 0.225},
    {1, 2, -1, {QStringLiteral("Учащиеся"), QStringLiteral("Общая")}, 1},
    {2,
     1,
     1,
     {QStringLiteral("Учащиеся 14-18 лет (1 смена)"), QStringLiteral("Общая (1 смена)"),
      QStringLiteral("Учащиеся 14-18 лет (2 смена)"), QStringLiteral("Общая (2 смена)")},
     0.55},
};
INSTANTIATE_TEST_SUITE_P(Answers, AnsweredFillTest, ::testing::ValuesIn(answerCases));

TEST_P(AnsweredFillTest, NewFileIsFilledForFirstUse) {
    const Answers& a = GetParam();
    installExamplePackage();
    // The lambda reads the case by reference and runs when the fill asks its questions, inside
    // init().
    windows([&](database::WorkParameters& w) {
        w.WorkWeekChoice = a.week;
        w.StayTimeChoice = a.stay;
        w.ShiftChoice = a.shift;
    });
    ASSERT_TRUE(init());
    EXPECT_TRUE(prompts->texts().isEmpty()) << prompts->texts().join('\n').toStdString();
    // Once init() succeeds, only base.mdb is left: no temporary name or journal beside it.
    EXPECT_EQ(filesBeside(), QStringList{QStringLiteral("base.mdb")});
    // Users, bar steps and the one settings row, edited.
    EXPECT_EQ(
        values("SELECT NAIM || ' ' || ROLE || ' ' || ifnull(PSSW,'-') FROM USERS ORDER BY IDU"),
        QStringList({QStringLiteral("Оператор 1 -"), QStringLiteral("Пользователь 2 -")}));
    EXPECT_EQ(steps, 1 + 9 + 1);
    // The week answer appears in the [5week] column, so week 2 ends the row with "|2|3".
    EXPECT_EQ(
        values("SELECT Naim || '|' || FamDir || ' ' || ImDir || ' ' || OtchDir || '|' || "
               "appMajor || '.' || appMinor || '.' || appRevision || '|' || REF || AREF || "
               "ASEC || '|' || norms || eatings || '|' || [5week] || '|' || NewSanpin FROM INF"),
        QStringList{database::DefaultOrganisationName +
                    QStringLiteral("|Смирнова Елена Павловна|5.0.20|000|-1-1|%1|3").arg(a.week)});
    // The types of eaters the answers select, every menu type for all days.
    EXPECT_EQ(values("SELECT shname FROM type_eating ORDER BY id"), a.eaterTypes);
    // The first menu type's share, e.g. 0.55 gives 55.
    EXPECT_DOUBLE_EQ(
        core::LookupValue(QStringLiteral("SELECT sumdolpotr FROM type_menu ORDER BY id"),
                          "sumdolpotr")
            .toDouble(),
        a.share * 100);
    EXPECT_EQ(values("SELECT DISTINCT alldays FROM type_menu"), QStringList{QStringLiteral("-1")});
    // The plan-menu import adds no row twice over day, meal type, card and eating.
    EXPECT_EQ(core::CountRows(QStringLiteral(
                  "SELECT 1 FROM plan_menu GROUP BY id_day, id_type_meal, id_card_recipes, "
                  "id_eating HAVING count(*)>1")),
              0);
    // The example day follows the first planned day of the package's plan-menu.
    EXPECT_EQ(values("SELECT d.idd_tm = (SELECT id_type_menu || '*' || id FROM days ORDER BY id "
                     "LIMIT 1) FROM day_menu AS d"),
              QStringList{QStringLiteral("1")});
    EXPECT_GT(count(QStringLiteral("day_menu_point")), 0);
    EXPECT_GT(count(QStringLiteral("MENUTR_POINT")), 0);
    EXPECT_GT(count(QStringLiteral("expense")), 0);
    EXPECT_EQ(count(QStringLiteral("MENUTR_POINT1")), 0);
}

// A fill that fails leaves no file under the real name: the next start fills afresh.
TEST_F(FirstFillTest, FailedFillLeavesNothingAndTheNextStartFillsAfresh) {
    installExamplePackage();
    // Dropping supplier while the questions are asked makes a later step of the fill fail.
    windows([](database::WorkParameters&) {
        core::CurrentDatabase()->execute(QStringLiteral("DROP TABLE supplier"));
    });
    EXPECT_FALSE(init());
    ASSERT_EQ(prompts->texts().size(), 1);
    EXPECT_TRUE(prompts->texts()[0].startsWith(
        QStringLiteral("Произошла ошибка при создании файла базы данных. Ошибка: 4")))
        << prompts->texts()[0].toStdString();
    EXPECT_EQ(prompts->messages()[0].icon, prompt::Icon::Warning);
    // After the failure no database is open and no file of that name is left.
    EXPECT_EQ(core::CurrentDatabase(), nullptr);
    EXPECT_TRUE(filesBeside().isEmpty()) << filesBeside().join(' ').toStdString();

    // The second start clears the old prompt and answers nothing, so it must build a complete file
    // from scratch.
    prompts->clear();
    windows([](database::WorkParameters&) {});
    ASSERT_TRUE(init());
    EXPECT_TRUE(prompts->texts().isEmpty()) << prompts->texts().join('\n').toStdString();
    EXPECT_EQ(count(QStringLiteral("INF")), 1);
    EXPECT_EQ(count(QStringLiteral("USERS")), 2);
    EXPECT_EQ(count(QStringLiteral("supplier")), 2);
}

// Without reference data (no package, or an import that was undone) the fill goes on and
// the kitchen starts with empty reference books.
TEST_F(FirstFillTest, FillGoesOnWithoutReferenceData) {
    // Each case names its setup, whether the example package is installed, the answer to run and
    // the prompt expected first.
    struct Case {
        const char* what;
        bool package;
        std::function<void(database::WorkParameters&)> answer;
        QString message;
    };
    const Case cases[] = {
        {"no example folder", false, [](database::WorkParameters&) {},
         QStringLiteral("Не найдена папка Примеры.")},
        {"import undone", true,
         [](database::WorkParameters&) {
             // Dropping replace while the questions are asked makes the reference-data import fail
             // and be undone.
             core::CurrentDatabase()->execute(QStringLiteral("DROP TABLE replace"));
         },
         QStringLiteral("Не удалось загрузить справочные данные из пакета")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The example folder is removed each time, so the first case runs with no package at all.
        QDir(settings::dataPath(QStringLiteral("Примеры"))).removeRecursively();
        if (c.package)
            installExamplePackage();
        windows(c.answer);
        ASSERT_TRUE(init());
        ASSERT_FALSE(prompts->texts().isEmpty());
        EXPECT_TRUE(prompts->texts()[0].startsWith(c.message)) << prompts->texts()[0].toStdString();
        // Reference books stay empty, yet users, the one day menu and the empty lines are still
        // made.
        EXPECT_EQ(count(QStringLiteral("products")), 0);
        EXPECT_EQ(count(QStringLiteral("USERS")), 2);
        EXPECT_EQ(count(QStringLiteral("day_menu")), 1);
        EXPECT_EQ(count(QStringLiteral("day_menu_point")), 0);
        EXPECT_EQ(count(QStringLiteral("spisanie_point")), 0);
        // The file is closed and removed and prompts cleared, so the next case starts with no
        // database file.
        core::CloseDatabase();
        QFile::remove(path);
        prompts->clear();
    }
}

} // namespace
