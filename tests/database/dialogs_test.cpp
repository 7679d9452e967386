// The questionnaire of a new database and the transition parameters dialog.
#include "dbfixture.h"

#include "core/globals.h"
#include "core/twips.h"
#include "database/frmpnews.h"
#include "database/frmspros.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <functional>

namespace {

// No example package is installed here, which the test of missing examples relies on.
class QuestionnaireTest : public DatabaseFileTest {};

// A way of leaving the questionnaire window, named for the trace.
struct Exit {
    const char* what;
    std::function<void(database::frmSpros&)> leave;
};

// Every way out stores what the window shows: it cannot be declined.
TEST_F(QuestionnaireTest, EveryExitStoresTheAnswersShown) {
    // Four exits: the OK and Cancel buttons, closing the window, and the Escape key.
    const Exit exits[] = {
        {"ОК", [](database::frmSpros& w) { w.Command1->click(); }},
        {"Отмена", [](database::frmSpros& w) { w.Command2->click(); }},
        {"close box", [](database::frmSpros& w) { w.close(); }},
        {"Esc", [](database::frmSpros& w) { QTest::keyClick(&w, Qt::Key_Escape); }},
    };
    for (const Exit& exit : exits) {
        SCOPED_TRACE(exit.what);
        // Left at once: the first entries of every list.
        database::WorkParameters answers;
        // SanpinEdition starts at 0, so the value 3 checked below must have been written by the
        // window.
        answers.SanpinEdition = 0;
        {
            // Each window lives in its own block and is destroyed before the answers are read.
            database::frmSpros window(answers);
            window.show();
            EXPECT_TRUE(window.Check1->isChecked());
            EXPECT_FALSE(window.Check1->isEnabled());
            exit.leave(window);
        }
        EXPECT_EQ(answers.WorkWeekChoice, 0);
        EXPECT_EQ(answers.StayTimeChoice, 0);
        EXPECT_EQ(answers.ShiftChoice, 0);
        EXPECT_TRUE(answers.FillPlanMenuFlag);
        EXPECT_EQ(answers.SanpinEdition, 3);
        // Changed lists.
        database::WorkParameters changed;
        {
            database::frmSpros window(changed);
            window.show();
            // The checks below show the mapping: CmNed gives WorkWeekChoice, Cm1 gives
            // StayTimeChoice and Cm2 gives ShiftChoice.
            window.CmNed->setCurrentIndex(2);
            window.Cm1->setCurrentIndex(1);
            window.Cm2->setCurrentIndex(1);
            exit.leave(window);
        }
        EXPECT_EQ(changed.WorkWeekChoice, 2);
        EXPECT_EQ(changed.StayTimeChoice, 1);
        EXPECT_EQ(changed.ShiftChoice, 1);
    }
}

// Cm1 at index 2 disables Cm2, and index 0 enables it again. ShiftChoice is then stored as -1,
// even though Cm2 was set to 1.
TEST_F(QuestionnaireTest, RoundTheClockDisablesTheRegimeAndStoresNoShift) {
    database::WorkParameters answers;
    database::frmSpros window(answers);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Параметры:"));
    EXPECT_TRUE(window.Cm2->isEnabled());
    window.Cm2->setCurrentIndex(1);
    window.Cm1->setCurrentIndex(2);
    EXPECT_FALSE(window.Cm2->isEnabled());
    window.Cm1->setCurrentIndex(0);
    EXPECT_TRUE(window.Cm2->isEnabled());
    window.Cm1->setCurrentIndex(2);
    window.Command1->click();
    EXPECT_EQ(answers.StayTimeChoice, 2);
    EXPECT_EQ(answers.ShiftChoice, -1);
}

// Without "Примеры" the look-ups say so while the window loads; it opens all the same.
TEST_F(QuestionnaireTest, MissingExamplesAreToldAndTheWindowStillOpens) {
    // Without the Примеры folder, building the window records two messages in this order.
    database::WorkParameters answers;
    database::frmSpros window(answers);
    EXPECT_EQ(prompts->texts(), QStringList({QStringLiteral("Не найдена папка Примеры."),
                                             QStringLiteral("Файл не был найден.")}));
    EXPECT_TRUE(window.Check1->isChecked());
}

class TransitionTest : public DatabaseFileTest {
protected:
    // The globals outlive each test, so they are cleared to keep one test's rows from reaching the
    // next.
    void TearDown() override {
        core::globals().TransitionRows.clear();
        core::globals().TransitionOptions.clear();
        core::globals().ChangedFlag = 0;
    }
    static QString rows(int count) {
        QString text;
        for (int i = 1; i <= count; ++i)
            text += QStringLiteral("%1||Тип %1/*/").arg(i);
        return text;
    }
    // Collects the texts of the labels in Lb that are not hidden, in the order of Lb.
    static QStringList visibleNames(database::FrmPNewS& w) {
        QStringList names;
        for (QLabel* l : w.Lb)
            if (!l->isHidden())
                names << l->text();
        return names;
    }
};

// With 9 rows the first page shows 8 names and the second shows the ninth. Cmd2[0] goes back and
// Cmd2[1] goes forward, and a click past either end leaves the page unchanged.
TEST_F(TransitionTest, NineRowsMakeTwoPagesThatStopAtTheirEnds) {
    core::Globals& g = core::globals();
    g.TransitionRows = rows(9);
    g.TransitionOptions = QStringLiteral("Учащиеся 7-11 лет/*/Учащиеся 12-18 лет/*/");
    database::FrmPNewS w;
    w.show();
    ASSERT_EQ(w.rowCount(), 9);
    EXPECT_EQ(w.Frame1->title(),
              QStringLiteral("Укажите суммарный процент потребления пищевых веществ и энергии:"));
    EXPECT_TRUE(w.Frame2->isHidden());
    EXPECT_TRUE(w.Frame6->isHidden());
    EXPECT_FALSE(w.Cmd2[1]->isHidden());
    EXPECT_EQ(visibleNames(w).size(), 8);
    w.Cmd2[0]->click();
    EXPECT_EQ(w.currentPage(), 0);
    w.Cmd2[1]->click();
    w.Cmd2[1]->click();
    EXPECT_EQ(w.currentPage(), 1);
    EXPECT_EQ(visibleNames(w), QStringList{QStringLiteral("Тип 9")});
    w.Cmd2[0]->click();
    EXPECT_EQ(w.currentPage(), 0);
}

// The empty entry after the last row adds no row. The empty option is skipped, so CmT[0] holds the
// 3 named options.
TEST_F(TransitionTest, NamedOptionIsPreselectedAndOkHandsBackTheAnswers) {
    core::Globals& g = core::globals();
    g.TransitionRows = QStringLiteral("11||Сотрудники/*/12||Учащиеся/*//*/");
    g.TransitionOptions = QStringLiteral("Дети 7-11 лет/*//*/Сотрудники/*/Взрослые/*/");
    database::FrmPNewS w;
    ASSERT_EQ(w.rowCount(), 2);
    EXPECT_TRUE(w.Cmd2[0]->isHidden());
    // A row whose name is among the options has that option preselected. Учащиеся is not among
    // them, so its row gets the first option.
    EXPECT_EQ(w.CmT[0]->currentText(), QStringLiteral("Сотрудники"));
    EXPECT_EQ(w.CmT[1]->currentText(), QStringLiteral("Дети 7-11 лет"));
    EXPECT_EQ(w.CmT[0]->count(), 3);
    w.CmT[1]->setCurrentIndex(2);
    w.Command1->click();
    EXPECT_EQ(g.ChangedFlag, -1);
    // OK sets ChangedFlag to -1 and rewrites the rows with the chosen names, with no empty entry
    // at the end.
    EXPECT_EQ(g.TransitionRows, QStringLiteral("11||Сотрудники/*/12||Взрослые/*/"));
}

TEST_F(TransitionTest, CancelKeepsTheRowsAndEmptyRowsGiveAShortDialog) {
    core::Globals& g = core::globals();
    g.TransitionRows = rows(2);
    g.TransitionOptions = QStringLiteral("А/*/Б");
    {
        database::FrmPNewS w;
        // Cancel leaves ChangedFlag at 0 and the rows unchanged.
        w.Command2->click();
    }
    EXPECT_EQ(g.ChangedFlag, 0);
    EXPECT_EQ(g.TransitionRows, rows(2));

    g.TransitionRows.clear();
    database::FrmPNewS w;
    // With no rows the frame of rows is hidden, and the dialog is 3135 twips high.
    EXPECT_TRUE(w.Frame1->isHidden());
    EXPECT_EQ(w.height(), core::TwipsToPixels(3135, &w));
    w.Command1->click();
    EXPECT_EQ(g.ChangedFlag, -1);
    EXPECT_TRUE(g.TransitionRows.isEmpty());
}

TEST_F(TransitionTest, RowWithAnEmptyListAnswersNothingAndTheRefillFiltersByAge) {
    core::Globals& g = core::globals();
    g.TransitionRows = QStringLiteral("5||Учащиеся/*/");
    g.TransitionOptions = QStringLiteral("Дети 7-11 лет/*/Взрослые/*/");
    database::FrmPNewS w;
    // Cm2 is filled by the test itself, so RefillOptions filters by "взрослые" and keeps only the
    // matching option.
    w.Cm2->addItems({QStringLiteral("взрослые"), QStringLiteral("дети")});
    w.Cm2->setCurrentIndex(0);
    w.RefillOptions();
    EXPECT_EQ(w.CmT[0]->count(), 1);
    EXPECT_EQ(w.CmT[0]->currentText(), QStringLiteral("Взрослые"));
    // Clearing the list leaves the row without an answer, so OK writes it with an empty name.
    w.CmT[0]->clear();
    w.Command1->click();
    EXPECT_EQ(g.TransitionRows, QStringLiteral("5||/*/"));
}

} // namespace
