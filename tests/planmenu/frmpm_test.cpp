// The plan-menu window: chooser, toolbar per view, lock, tablet mouse and keys, lists.
#include "planfixture.h"

#include "core/globals.h"
#include "core/listview.h"
#include "core/statustext.h"
#include "planmenu/editlock.h"
#include "planmenu/frmpm.h"
#include "settings/appsettings.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QTableWidget>
#include <QTest>

#include <memory>

namespace {

using planmenu::frmPM;

class FrmPMTest : public PlanTest {
protected:
    void SetUp() override {
        PlanTest::SetUp();
        core::SetStatusTextSink([this](const QString& text) {
            m_status = text;
            m_statuses << text;
        });
    }
    void TearDown() override {
        m_window.reset();
        core::SetStatusTextSink({});
        PlanTest::TearDown();
    }
    // A plan-menu by meals of three days: porridge and tea for breakfast on day 1, soup for
    // lunch on day 2.
    void kitchen(int status = 2) {
        menu = planMenu(QStringLiteral("Основное"), status);
        days = planDays(menu, 3);
        eaters = eaterType(QStringLiteral("7-11"), menu);
        breakfast = meal(QStringLiteral("Завтрак"));
        lunch = meal(QStringLiteral("Обед"));
        const auto cat = category(QStringLiteral("Блюда"));
        porridge = card(QStringLiteral("Каша"), cat, QStringLiteral("1"));
        tea = card(QStringLiteral("Чай"), cat, QStringLiteral("2"));
        soup = card(QStringLiteral("Щи"), cat, QStringLiteral("3"));
        porridgeRow = place(days[0], porridge, breakfast);
        teaRow = place(days[0], tea, breakfast);
        soupRow = place(days[1], soup, lunch);
    }
    frmPM& open() {
        m_window = std::make_unique<frmPM>(core::OpenRequest(core::WindowMode::PlanMenu));
        m_window->resize(1200, 700);
        m_window->show();
        // The platform's activation of the shown window runs its activation once more.
        QApplication::processEvents();
        return *m_window;
    }
    QPoint cellCentre(int row, int column) {
        QTableWidget* grid = m_window->grid();
        return grid->visualRect(grid->model()->index(row, column)).center();
    }
    void drag(std::pair<int, int> from, std::pair<int, int> to) {
        QWidget* viewport = m_window->grid()->viewport();
        QTest::mousePress(viewport, Qt::LeftButton, {}, cellCentre(from.first, from.second));
        QTest::mouseMove(viewport, cellCentre(to.first, to.second));
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, cellCentre(to.first, to.second));
    }
    bool visible(const char* key) {
        return m_window->button(QString::fromLatin1(key))->isVisible();
    }
    bool enabled(const char* key) {
        return m_window->button(QString::fromLatin1(key))->isEnabled();
    }

    std::unique_ptr<frmPM> m_window;
    QString m_status;
    QStringList m_statuses;
    std::int64_t menu = 0, eaters = 0, breakfast = 0, lunch = 0, porridge = 0, tea = 0, soup = 0;
    std::int64_t porridgeRow = 0, teaRow = 0, soupRow = 0;
    std::vector<std::int64_t> days;
};

TEST_F(FrmPMTest, TheRememberedPositionIsClampedToTheChooser) {
    planMenu(QStringLiteral("Б-меню"));
    planMenu(QStringLiteral("А-меню"));
    planMenu(QStringLiteral("В-меню"));
    for (const auto& [stored, expected] : std::vector<std::pair<QString, QString>>{
             {"7", "В-меню"}, {"", "А-меню"}, {"x", "А-меню"}, {"1", "Б-меню"}}) {
        SCOPED_TRACE(stored.toStdString());
        settings::SaveSetting(settings::SectionUser, QStringLiteral("DG6"), stored);
        m_prompts->queueInputCancel(); // the day count each menu without days asks
        m_prompts->queueInputCancel();
        m_prompts->queueInputCancel();
        frmPM& window = open();
        EXPECT_EQ(window.menuChooser()->currentText(), expected);
        m_window.reset();
    }
}

TEST_F(FrmPMTest, TheToolbarFollowsTheViewAndTheGrouping) {
    kitchen(1);
    frmPM& window = open();
    // By dish categories: the list view only.
    EXPECT_FALSE(window.tabletView());
    EXPECT_FALSE(enabled("keyMap"));
    EXPECT_TRUE(window.button("keyTable")->isChecked());
    EXPECT_TRUE(visible("keyUp"));
    EXPECT_TRUE(visible("keyCopy1"));
    EXPECT_FALSE(visible("keyCut"));
    EXPECT_EQ(window.dishColumns()[1].caption, "Категория блюда");
    window.RunKey(QStringLiteral("keyMap"));
    EXPECT_FALSE(window.tabletView());
    m_window.reset();
    db().execute(QStringLiteral("UPDATE type_menu SET status=2"));
    frmPM& tablet = open();
    EXPECT_TRUE(tablet.tabletView());
    EXPECT_TRUE(tablet.button("keyMap")->isChecked());
    EXPECT_TRUE(visible("keyCut"));
    EXPECT_FALSE(visible("keyUp"));
    EXPECT_FALSE(enabled("keyPaste"));
    EXPECT_TRUE(tablet.button("keyPrintPMP")->isVisible());
    // The twin options carry over when the view changes.
    tablet.costCheck(true)->setChecked(true);
    EXPECT_TRUE(tablet.costCheck(false)->isChecked());
    tablet.RunKey(QStringLiteral("keyTable"));
    EXPECT_FALSE(tablet.tabletView());
    EXPECT_FALSE(tablet.button("keyPrintPMP")->isVisible());
}

TEST_F(FrmPMTest, TheLockGreysTheEditingCommandsAndRefusesThem) {
    kitchen();
    const QString refusal =
        "Извините, но план-меню запрещено редактировать. Для того чтобы разрешить редактирование "
        "план-меню, выполните команду \"Сервис - Параметры\" и снимите галочку \"Запретить "
        "изменения в план-меню\".";
    for (const auto& [stored, locked] : std::vector<std::pair<QString, bool>>{
             {"0", false}, {"1", true}, {"2", false}, {"нет", true}}) {
        SCOPED_TRACE(stored.toStdString());
        settings::SaveSetting(settings::SectionUser, QStringLiteral("zapretPlM"), stored);
        frmPM& window = open();
        EXPECT_EQ(window.windowTitle(),
                  locked ? "План-меню - Закрыт доступ для редактирования" : "План-меню");
        EXPECT_EQ(enabled("keyAdd"), !locked);
        EXPECT_EQ(enabled("keyDelAll"), !locked);
        m_prompts->clear();
        window.DeleteAtCell();
        if (locked) {
            EXPECT_EQ(m_prompts->texts(), QStringList{refusal});
        }
        m_window.reset();
    }
    EXPECT_EQ(rows(QStringLiteral("plan_menu")), 3);
}

TEST_F(FrmPMTest, DraggingADishMovesItAndTheRefillSelectsIt) {
    kitchen();
    frmPM& window = open();
    const auto& t = window.tablet();
    const auto porridgeCell = *t.cellOfRow(porridgeRow);
    const auto soupCell = *t.cellOfRow(soupRow);
    // Onto its own cell: nothing moves.
    drag(porridgeCell, {porridgeCell.first, porridgeCell.second + 1});
    EXPECT_EQ(dishesOf(days[0]).size(), 2);
    // Onto the soup of day 2, whose row is larger: porridge alone moves to lunch of day 2.
    drag(porridgeCell, soupCell);
    EXPECT_EQ(dishesOf(days[1]), (QStringList{QStringLiteral("%1:%2").arg(porridge).arg(lunch),
                                              QStringLiteral("%1:%2").arg(soup).arg(lunch)}));
    const auto moved = *window.tablet().cellOfRow(porridgeRow);
    EXPECT_EQ(window.grid()->currentRow(), moved.first);
    EXPECT_EQ(window.grid()->currentColumn(), moved.second);
    // The tea onto the soup (a smaller row): they exchange, tea takes the soup's place.
    const auto teaCell = *window.tablet().cellOfRow(teaRow);
    drag(teaCell, *window.tablet().cellOfRow(soupRow));
    EXPECT_EQ(dishesOf(days[1]).at(1), QStringLiteral("%1:%2").arg(tea).arg(lunch));
    // Onto the fixed number column: nothing.
    const auto before = rows(QStringLiteral("plan_menu"), "id_day=?", {Id(days[1])});
    drag(*window.tablet().cellOfRow(soupRow), {2, 0});
    EXPECT_EQ(rows(QStringLiteral("plan_menu"), "id_day=?", {Id(days[1])}), before);
}

TEST_F(FrmPMTest, ADuplicateOrADeclinedRepeatMovesNothing) {
    kitchen();
    place(days[1], tea, lunch);
    frmPM& window = open();
    window.repeatCheck()->setChecked(false);
    drag(*window.tablet().cellOfRow(teaRow), *window.tablet().cellOfRow(soupRow));
    EXPECT_TRUE(m_prompts->texts().last().endsWith("уже добавлено."));
    EXPECT_EQ(dishesOf(days[0]).size(), 2);
    // Porridge stands in day 3 too, next to day 2: the question, declined.
    place(days[2], porridge, lunch);
    window.FillTablet(false, false);
    window.repeatCheck()->setChecked(true);
    m_prompts->queueAnswer(prompt::Answer::No);
    drag(*window.tablet().cellOfRow(porridgeRow), *window.tablet().cellOfRow(soupRow));
    EXPECT_EQ(m_prompts->texts().last(),
              "Блюдо включено в План-меню в предыдущие или последующие два дня. Все равно "
              "добавить?");
    EXPECT_EQ(dishesOf(days[0]).size(), 2);
}

TEST_F(FrmPMTest, CutAndPasteByKeysMoveTheDishAndCopiesAreRefusedOnCheckRows) {
    kitchen();
    frmPM& window = open();
    window.repeatCheck()->setChecked(false);
    QTableWidget* grid = window.grid();
    const auto teaCell = *window.tablet().cellOfRow(teaRow);
    grid->setCurrentCell(teaCell.first, teaCell.second);
    window.HF_Click();
    QTest::keyClick(grid, Qt::Key_X, Qt::ControlModifier);
    EXPECT_TRUE(window.cutPending());
    EXPECT_EQ(m_status, "Укажите ячейку и выберите \"Вставить\"");
    grid->setCurrentCell(0, 7); // the name of day 3
    QTest::keyClick(grid, Qt::Key_V, Qt::ShiftModifier);
    EXPECT_EQ(dishesOf(days[2]), QStringList{QStringLiteral("%1:%2").arg(tea).arg(breakfast)});
    EXPECT_EQ(m_status, "Готово.");
    EXPECT_FALSE(window.cutPending());
    // The energy row of a meal cannot be copied; Escape with nothing pending does nothing.
    int energy = 0;
    for (int r = 0; r < window.tablet().rowCount; ++r)
        if (window.tablet().text(r, 1).startsWith("Калорийность ("))
            energy = r;
    grid->setCurrentCell(energy, 1);
    QTest::keyClick(grid, Qt::Key_F9);
    EXPECT_EQ(m_prompts->texts().last(),
              "Невозможно выполнить операцию. Для копирования выделите ячейку с блюдом, приемом "
              "пищи или плановым днем.");
    EXPECT_FALSE(window.copyPending());
}

TEST_F(FrmPMTest, AFailedDeleteIsReportedAndLeavesEveryRow) {
    kitchen();
    frmPM& window = open();
    db().executeScript(QStringLiteral("CREATE TRIGGER refuse BEFORE DELETE ON plan_menu BEGIN "
                                      "SELECT RAISE(ABORT, 'нельзя'); END"));
    window.grid()->setCurrentCell(0, 1); // day 1
    m_prompts->queueAnswer(prompt::Answer::Yes);
    window.DeleteAtCell();
    EXPECT_EQ(rows(QStringLiteral("plan_menu")), 3);
    EXPECT_FALSE(m_statuses.contains("Удаление выполнено"));
    db().executeScript(QStringLiteral("DROP TRIGGER refuse"));
    m_prompts->queueAnswer(prompt::Answer::Yes);
    window.DeleteAtCell();
    EXPECT_EQ(m_prompts->texts().last(), "Удалить все блюда из выбранного дня?");
    EXPECT_TRUE(m_statuses.contains("Удаление выполнено"));
    EXPECT_TRUE(dishesOf(days[0]).isEmpty());
}

TEST_F(FrmPMTest, DeletingInTheDayListEmptiesTheSelectedDaysAndKeepsThem) {
    kitchen();
    frmPM& window = open();
    window.RunKey(QStringLiteral("keyTable"));
    core::ListView* dayList = window.dayList();
    ASSERT_EQ(dayList->rowCount(), 3);
    dayList->selectRow(0);
    m_prompts->queueAnswer(prompt::Answer::Yes);
    window.DeleteSelectedDishRows(dayList);
    EXPECT_EQ(m_prompts->texts().last(), "Удалить выделенную строку?");
    EXPECT_EQ(m_status, "Удалено строк: 2");
    EXPECT_TRUE(dishesOf(days[0]).isEmpty());
    EXPECT_EQ(rows(QStringLiteral("days")), 3);
}

} // namespace
