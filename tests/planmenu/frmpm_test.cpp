// The plan-menu window: chooser, toolbar per view, lock, tablet mouse and keys, lists.
#include "planfixture.h"

#include "core/activationwatch.h"
#include "core/frminput.h"
#include "core/globals.h"
#include "core/listview.h"
#include "core/listviewhelpers.h"
#include "core/printregistry.h"
#include "core/statustext.h"
#include "core/twips.h"
#include "planmenu/editlock.h"
#include "planmenu/frmpm.h"
#include "planmenu/frmsd1map.h"
#include "planmenu/frozenband.h"
#include "planmenu/windows.h"
#include "settings/appsettings.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

#include <functional>
#include <memory>

namespace {

using planmenu::frmPM;

class FrmPMTest : public PlanTest {
protected:
    void SetUp() override {
        PlanTest::SetUp();
        planmenu::RegisterWindows();
        core::SetStatusTextSink([this](const QString& text) {
            m_status = text;
            m_statuses << text;
        });
    }
    void TearDown() override {
        m_timers.reset();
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
    // Acts on the next modal window once it shows (with the caption, when one is given),
    // within this test.
    void whenModal(const std::function<void(QWidget*)>& act, const QString& caption = {},
                   int tries = 300) {
        QTimer::singleShot(10, m_timers.get(), [this, act, caption, tries] {
            QWidget* w = QApplication::activeModalWidget();
            if (w && w->isVisible() && (caption.isEmpty() || w->windowTitle() == caption))
                act(w);
            else if (tries > 0)
                whenModal(act, caption, tries - 1);
        });
    }
    // A geometry in twips, rounded to whole twips of whole pixels.
    QRect twips(const QRect& px) const {
        const double k = 1440.0 / core::TwipDpi(m_window.get());
        return {qRound(px.x() * k), qRound(px.y() * k), qRound(px.width() * k),
                qRound(px.height() * k)};
    }

    std::unique_ptr<frmPM> m_window;
    std::unique_ptr<QObject> m_timers = std::make_unique<QObject>();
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
    EXPECT_EQ(window.button("keyUp")->toolTip(),
              QStringLiteral("Переместить блюдо вверх в категории блюда"));
    EXPECT_EQ(window.button("keyDown")->toolTip(),
              QStringLiteral("Переместить блюдо вниз в категории блюда"));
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
    EXPECT_EQ(tablet.button("keyUp")->toolTip(),
              QStringLiteral("Переместить блюдо вверх в приеме пищи"));
    EXPECT_EQ(tablet.button("keyDown")->toolTip(),
              QStringLiteral("Переместить блюдо вниз в приеме пищи"));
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

TEST_F(FrmPMTest, BothViewsAreLaidOutInTwips) {
    kitchen();
    frmPM& window = open();
    const double dpi = core::TwipDpi(&window);
    window.resize(qRound(12000 * dpi / 1440), qRound(8000 * dpi / 1440));
    // The controls stand 400 twips down, or below a taller toolbar, which the height gives up.
    const int toolbar = qRound(window.findChild<QWidget*>("Toolbar1")->height() * 1440 / dpi);
    const int top = std::max(400, toolbar);
    const int H = 8000 - (top - 400);
    const int slack = qCeil(1440 / dpi) + 1; // one pixel either way
    const auto near = [slack](const QRect& got, const QRect& want) {
        return std::abs(got.x() - want.x()) <= slack && std::abs(got.y() - want.y()) <= slack &&
               std::abs(got.width() - want.width()) <= slack &&
               std::abs(got.height() - want.height()) <= slack;
    };
    const QWidget* side = window.findChild<QWidget*>("FrmListHF");
    EXPECT_PRED2(near, twips(window.grid()->geometry()), QRect(50, top, 11900, H - 2500));
    EXPECT_PRED2(near, twips(side->geometry()), QRect(25, top + H - 2500, 11950, 2030));
    EXPECT_EQ(window.grid()->columnWidth(1), planmenu::TwipsToPixels(&window, 2450));
    window.RunKey(QStringLiteral("keyTable"));
    // The lists keep the room the summary on their right leaves: its designed 3150 twips, or
    // what its figures need to be read whole, up to half the window.
    const QRect summary = twips(window.findChild<QWidget*>("Frame1")->geometry());
    const int lists = summary.x() - 100;
    EXPECT_GE(summary.width(), 3150 - slack);
    EXPECT_LE(summary.width(), 6000 + slack);
    EXPECT_NEAR(summary.right() + 1, 12000 - 450, slack);
    EXPECT_PRED2(near, twips(window.dayList()->geometry()), QRect(50, top, lists, qRound(H * 0.4)));
    EXPECT_PRED2(near, twips(window.dishList()->geometry()),
                 QRect(50, top + qRound(H * 0.4) + 50, lists, qRound((H - 50) - (H * 0.4 + 450))));
    auto* figures = window.findChild<core::ListView*>("Справ");
    ASSERT_NE(figures, nullptr);
    if (summary.width() < 6000 - slack) {
        EXPECT_GE(figures->viewport()->width(),
                  core::ColumnsContentWidth(figures, figures->header()) - 1);
    }
    // The day name column: half the list, at least 1000 twips.
    EXPECT_EQ(window.dayList()->columnWidth(1), qRound(window.dayList()->width() / 2.0));
    EXPECT_FALSE(window.grid()->isVisible());
    EXPECT_FALSE(side->isVisible());
}

TEST_F(FrmPMTest, TheDayRowAndTheNumberColumnStayWhileTheGridScrolls) {
    kitchen();
    frmPM& window = open();
    window.resize(500, 330);
    QApplication::processEvents();
    QTableWidget* grid = window.grid();
    const planmenu::FrozenBand* frozen = window.frozen();
    ASSERT_GT(grid->horizontalScrollBar()->maximum(), 0);
    ASSERT_GT(grid->verticalScrollBar()->maximum(), 0);
    grid->horizontalScrollBar()->setValue(grid->horizontalScrollBar()->maximum());
    grid->verticalScrollBar()->setValue(grid->verticalScrollBar()->maximum());
    QApplication::processEvents();
    const QRect area = grid->viewport()->geometry();
    EXPECT_TRUE(frozen->topBand()->isVisible());
    EXPECT_EQ(frozen->topBand()->geometry(),
              QRect(area.topLeft(), QSize(area.width(), grid->rowHeight(0))));
    EXPECT_EQ(frozen->leftBand()->geometry(),
              QRect(area.topLeft(), QSize(grid->columnWidth(0), area.height())));
    EXPECT_EQ(frozen->topBand()->horizontalScrollBar()->value(),
              grid->horizontalScrollBar()->value());
    EXPECT_EQ(frozen->leftBand()->verticalScrollBar()->value(), grid->verticalScrollBar()->value());
    // A press on a day's name in the band is a press on row 0 of that day's column.
    const QPoint inBand(area.width() - grid->columnWidth(8) - 20, 3);
    const int column = grid->columnAt(inBand.x());
    QWidget* band = frozen->topBand()->viewport();
    QTest::mousePress(band, Qt::LeftButton, {}, inBand);
    QTest::mouseRelease(band, Qt::LeftButton, {}, inBand);
    EXPECT_EQ(grid->currentRow(), 0);
    EXPECT_EQ(window.selectedCell().dayId, window.tablet().dayOf(column));
    EXPECT_EQ(window.selectedCell().dayId, days[2]);
    // A cell the grid scrolls to comes out beside the band, not under it.
    grid->setCurrentCell(1, 1);
    EXPECT_GE(grid->rowViewportPosition(1), grid->rowHeight(0));
}

TEST_F(FrmPMTest, TheWheelScrollsTheGridRowByRowAlsoOverTheDayRow) {
    kitchen();
    const int savedLines = QApplication::wheelScrollLines();
    QApplication::setWheelScrollLines(1);
    frmPM& window = open();
    window.resize(500, 330);
    QApplication::processEvents();
    QTableWidget* grid = window.grid();
    ASSERT_GE(grid->verticalScrollBar()->maximum(), grid->rowViewportPosition(1));
    const auto topRow = [grid] { return grid->indexAt(QPoint(0, 0)).row(); };
    const auto turn = [](QWidget* over, int delta) {
        const QPointF at(5, 5);
        QWheelEvent event(at, over->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(over, &event);
    };
    ASSERT_EQ(topRow(), 0);
    turn(grid->viewport(), -120);
    EXPECT_EQ(topRow(), 1);
    EXPECT_EQ(grid->rowViewportPosition(1), 0);
    turn(window.frozen()->topBand()->viewport(), 120);
    EXPECT_EQ(topRow(), 0);
    EXPECT_EQ(window.frozen()->leftBand()->verticalScrollBar()->value(),
              grid->verticalScrollBar()->value());
    QApplication::setWheelScrollLines(savedLines);
}

TEST_F(FrmPMTest, TheMarkedCellKeepsItsPaintAndTheOthersGetTheirColoursBack) {
    kitchen();
    frmPM& window = open();
    window.repeatCheck()->setChecked(false);
    QTableWidget* grid = window.grid();
    const QColor highlight = QApplication::palette().color(QPalette::Highlight);
    const auto paint = [grid](std::pair<int, int> cell) {
        const QTableWidgetItem* item = grid->item(cell.first, cell.second);
        return item ? item->background().color() : QColor();
    };
    const auto click = [&](std::pair<int, int> cell) {
        grid->setCurrentCell(cell.first, cell.second);
        window.HF_Click();
    };
    const auto porridgeCell = *window.tablet().cellOfRow(porridgeRow);
    const auto teaCell = *window.tablet().cellOfRow(teaRow);
    const std::pair<int, int> dayName{0, 4};
    const QColor face = paint(dayName);
    const QColor plain = grid->palette().color(QPalette::Base);
    click(porridgeCell);
    EXPECT_EQ(paint(porridgeCell), highlight);
    click(dayName);
    EXPECT_EQ(paint(porridgeCell), plain);
    EXPECT_EQ(paint(dayName), highlight);
    click(teaCell);
    EXPECT_EQ(paint(dayName), face); // a header gets its own colour back, not white
    // Copied at the tea: it keeps its paint while the selection moves on.
    QTest::keyClick(grid, Qt::Key_F9);
    ASSERT_TRUE(window.copyPending());
    click(porridgeCell);
    EXPECT_EQ(paint(teaCell), highlight);
    EXPECT_EQ(paint(porridgeCell), highlight);
    click(dayName);
    EXPECT_EQ(paint(teaCell), highlight);
    EXPECT_EQ(paint(porridgeCell), plain);
    EXPECT_EQ(paint(dayName), highlight);
    // A new copy elsewhere gives the first source its colours back.
    QTest::keyClick(grid, Qt::Key_C, Qt::ControlModifier);
    EXPECT_TRUE(m_statuses.contains("Операция отменена пользователем"));
    EXPECT_EQ(paint(teaCell), plain);
    EXPECT_EQ(paint(dayName), highlight);
}

TEST_F(FrmPMTest, ArrowKeysInTheListsWriteTheCountersAndTheDishesFollowTheDay) {
    kitchen();
    frmPM& window = open();
    window.RunKey(QStringLiteral("keyTable"));
    core::ListView* dayList = window.dayList();
    dayList->setFocus();
    dayList->selectRow(0);
    QTest::keyClick(dayList, Qt::Key_Down);
    EXPECT_EQ(m_status, "Строка: 2. Всего строк: 3. Выделено строк: 1.");
    ASSERT_EQ(window.dishList()->rowCount(), 1); // the soup of day 2
    window.dishList()->selectRow(0);
    window.Спр2_Click();
    EXPECT_EQ(core::globals().OpenTargetKind, 0);
    EXPECT_TRUE(enabled("keyFind"));
    EXPECT_EQ(window.button("keyFind")->toolTip(), "Открыть рецептуру");
    window.dishList()->listModel()->clearRows();
    window.Спр2_Click();
    EXPECT_EQ(m_status, "Строка: 1. Всего строк: 1. Выделено строк: 1."); // kept
    EXPECT_FALSE(enabled("keyFind"));
}

TEST_F(FrmPMTest, ADoubleClickOnAnEmptySlotOpensThePickerOnItsDayAndMeal) {
    kitchen();
    frmPM& window = open();
    QTableWidget* grid = window.grid();
    // The second slot of lunch on day 2 is empty.
    const auto soupCell = *window.tablet().cellOfRow(soupRow);
    grid->setCurrentCell(soupCell.first, soupCell.second + 3);
    QString day, meal, label;
    whenModal([&](QWidget* w) {
        auto& picker = dynamic_cast<planmenu::frmSD1Map&>(*w);
        day = picker.dayBox()->currentText();
        meal = picker.mealBox()->currentText();
        label = picker.eaterLabel()->text();
        picker.reject();
    });
    window.HF_DblClick();
    EXPECT_EQ(day, "День 3");
    EXPECT_EQ(meal, "Обед");
    EXPECT_EQ(label, "Тип довольствующихся: 7-11");
    EXPECT_EQ(rows(QStringLiteral("plan_menu")), 3);
}

TEST_F(FrmPMTest, CopyingADayAsksForThePlanMenuAndTheDayAndShowsTheCopy) {
    kitchen();
    frmPM& window = open();
    window.RunKey(QStringLiteral("keyTable"));
    window.dayList()->selectRow(0);
    // Cancelled at the first question: nothing.
    const QString whichMenu = QStringLiteral("Выберите план-меню куда копировать");
    whenModal([](QWidget* w) { static_cast<QDialog*>(w)->reject(); }, whichMenu);
    window.RunKey(QStringLiteral("keyCopy1"));
    EXPECT_TRUE(dishesOf(days[2]).isEmpty());
    QString chosenMenu;
    QStringList offered;
    whenModal(
        [&](QWidget* shown) {
            auto& menuDialog = dynamic_cast<core::FrmInput&>(*shown);
            chosenMenu = menuDialog.Cm1->currentText();
            whenModal(
                [&](QWidget* second) {
                    auto& dayDialog = dynamic_cast<core::FrmInput&>(*second);
                    for (int i = 0; i < dayDialog.Cm1->count(); ++i)
                        offered << dayDialog.Cm1->itemText(i);
                    dayDialog.Cm1->setCurrentIndex(1);
                    dayDialog.bPrint->click();
                },
                QStringLiteral("Выберите, в какой день копировать"));
            menuDialog.bPrint->click();
        },
        whichMenu);
    window.RunKey(QStringLiteral("keyCopy1"));
    EXPECT_EQ(chosenMenu, "Основное");                     // the current plan-menu comes chosen
    EXPECT_EQ(offered, (QStringList{"День 2", "День 3"})); // the source day is not offered
    EXPECT_EQ(dishesOf(days[2]), dishesOf(days[0]));
    const int selected = window.dayList()->currentRow();
    EXPECT_EQ(window.dayList()->text(selected, 2).toLongLong(), days[2]);
    EXPECT_EQ(window.dishList()->rowCount(), 2);
}

TEST_F(FrmPMTest, ThePrintQuestionChoosesThePrintByTheGrouping) {
    auto printed = std::make_shared<QStringList>();
    for (const QString& name : {core::prints::PlanMenuByDishes, core::prints::PlanMenuByProducts,
                                core::prints::CategoryPlanMenu})
        core::RegisterPrint(name, [printed, name](const core::PrintArgs& args) {
            *printed << name + QStringLiteral(" ") + args.value("DayId").toString() +
                            (args.value("ByProducts").toBool() ? " по продуктам" : "");
        });
    const QString question = "Печатать план-меню в Excel? \"Да\" - по блюдам, \"Нет\" - по "
                             "продуктам, \"Отмена\" - не печатать.";
    kitchen();
    for (const int status : {2, 1}) {
        SCOPED_TRACE(status);
        db().execute(QStringLiteral("UPDATE type_menu SET status=?"), {status});
        frmPM& window = open();
        if (window.tabletView())
            window.RunKey(QStringLiteral("keyTable"));
        window.dayList()->selectRow(0);
        printed->clear();
        m_prompts->clear();
        for (const auto answer :
             {prompt::Answer::Yes, prompt::Answer::No, prompt::Answer::Cancel}) {
            m_prompts->queueAnswer(answer);
            window.bPrint_Click();
        }
        EXPECT_EQ(m_prompts->texts(), QStringList(3, question));
        const QString day = QString::number(days[0]);
        if (status == 2)
            EXPECT_EQ(*printed, (QStringList{"PrintPlanMenuByDishes " + day,
                                             "PrintPlanMenuByProducts " + day + " по продуктам"}));
        else
            EXPECT_EQ(*printed, (QStringList{"PrintCategoryPlanMenu " + day,
                                             "PrintCategoryPlanMenu " + day + " по продуктам"}));
        m_window.reset();
    }
    db().execute(QStringLiteral("DELETE FROM plan_menu"));
    db().execute(QStringLiteral("DELETE FROM days"));
    printed->clear();
    // With no planned day the print button warns and asks nothing.
    frmPM& window = open(); // the number of days it asks for is cancelled
    window.RunKey(QStringLiteral("keyTable"));
    m_prompts->clear();
    window.RunKey(QStringLiteral("PrintV"));
    EXPECT_EQ(m_prompts->texts(), QStringList{"Справочник пуст. Сначала заполните справочник, "
                                              "после чего можно будет распечатать документ."});
    EXPECT_TRUE(printed->isEmpty());
}

} // namespace

namespace {

// The activation watch the plan-menu and reference-book windows share.
TEST(ActivationWatchTest, TellsEachChangeOfTheActiveChildOnce) {
    QMdiArea area;
    area.resize(600, 400);
    area.show();
    area.activateWindow();
    QApplication::processEvents();
    auto* first = new QWidget;
    auto* second = new QWidget;
    QStringList told;
    new core::ActivationWatch(first, [&told](bool active) { told << (active ? "+" : "-"); });
    QMdiSubWindow* firstFrame = area.addSubWindow(first);
    firstFrame->show();
    area.setActiveSubWindow(firstFrame);
    QApplication::processEvents();
    area.addSubWindow(second)->show();
    area.setActiveSubWindow(
        second->parentWidget() ? qobject_cast<QMdiSubWindow*>(second->parentWidget()) : nullptr);
    QApplication::processEvents();
    area.setActiveSubWindow(firstFrame);
    area.setActiveSubWindow(firstFrame);
    QApplication::processEvents();
    EXPECT_EQ(told, (QStringList{"+", "-", "+"}));
}

// Two windows that show one menu while they are in front and hide it when they leave it: the
// menu stays shown whichever of them comes to the front, however it is brought there, for the
// one that leaves the front is told before the one that takes it.
TEST(ActivationWatchTest, TheWindowLeavingTheFrontIsToldFirst) {
    QMdiArea area;
    area.resize(600, 400);
    area.show();
    area.activateWindow();
    QApplication::processEvents();
    bool menuShown = false;
    QStringList told;
    std::vector<QMdiSubWindow*> frames;
    for (const QString& name : {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}) {
        auto* window = new QWidget;
        new core::ActivationWatch(window, [&, name](bool active) {
            menuShown = active;
            told << (active ? QStringLiteral("+") : QStringLiteral("-")) + name;
        });
        frames.push_back(area.addSubWindow(window));
        frames.back()->show();
        area.setActiveSubWindow(frames.back());
        QApplication::processEvents();
    }
    for (const int to : {0, 2, 1, 0, 1, 2}) {
        told.clear();
        area.setActiveSubWindow(frames[static_cast<std::size_t>(to)]);
        QApplication::processEvents();
        EXPECT_TRUE(menuShown) << to;
        ASSERT_EQ(told.size(), 2) << to;
        EXPECT_TRUE(told.first().startsWith(QLatin1Char('-'))) << to;
        EXPECT_EQ(told.last(), QStringLiteral("+") + QChar(u'A' + to));
    }
}

} // namespace
