// The dish picker's lists and its OK, the ingredient tip, and the analysis commands' checks.
#include "planfixture.h"

#include "core/commandregistry.h"
#include "core/globals.h"
#include "core/listview.h"
#include "exchange/impcar.h"
#include "exchange/windows.h"
#include "planmenu/analyses.h"
#include "planmenu/dishpicker.h"
#include "planmenu/frmsd1map.h"
#include "planmenu/ingredienttip.h"
#include "refbooks/namedcommands.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

using planmenu::PickerList;
using planmenu::PickerQuery;

class DishPickerTest : public PlanTest {
protected:
    void SetUp() override {
        PlanTest::SetUp();
        menu = planMenu(QStringLiteral("Основное"));
        eaters = eaterType(QStringLiteral("7-11"), menu);
        const auto cat = category(QStringLiteral("Блюда"));
        porridge = card(QStringLiteral("Каша 100%"), cat, QStringLiteral("1"), QStringLiteral("5"));
        soup = card(QStringLiteral("Щи_свежие"), cat, QStringLiteral("2"));
        tea = card(QStringLiteral("Чай"), cat, QStringLiteral("3"));
        db().execute(QStringLiteral("UPDATE card_recipes SET calories=200, protein=10, fat=5, "
                                    "carbohyd=30"));
        output(porridge, eaters, 150);
        const auto g = group(QStringLiteral("Крупы"));
        const auto oats = product(QStringLiteral("Крупа овсяная"), g, unit(QStringLiteral("г"), 1));
        line(porridge, oats, 50, 40);
        nested(porridge, tea, 20, 15);
    }
    static PickerQuery query(PickerList kind, std::int64_t eaterType, std::int64_t cardId = 0) {
        PickerQuery q;
        q.kind = kind;
        q.eaterTypeId = eaterType;
        q.cardId = cardId;
        return q;
    }
    QStringList names(const PickerQuery& q) {
        QStringList texts;
        for (const auto& row : planmenu::PickerRows(db(), q))
            texts << row.card;
        return texts;
    }
    // The picker adding a dish for the type of eaters, on no day or meal in particular.
    core::Globals& addingForEaters() {
        core::Globals& g = core::globals();
        g.PlanMenuTypeId = menu;
        g.PlanEaterTypeId = eaters;
        g.PlanDayId = 0;
        g.PlanMealId = 0;
        g.PlanCardId = 0;
        return g;
    }
    std::int64_t menu = 0, eaters = 0, porridge = 0, soup = 0, tea = 0;
};

TEST_F(DishPickerTest, ListsWithAndWithoutATypeOfEaters) {
    const auto all = planmenu::PickerRows(db(), query(PickerList::All, 0));
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].card, "Каша 100% - 1 (5)");
    EXPECT_EQ(all[0].calories, "200");
    EXPECT_EQ(all[0].output, "");
    const auto forEaters = planmenu::PickerRows(db(), query(PickerList::All, eaters));
    EXPECT_EQ(forEaters[0].calories, "300");
    EXPECT_EQ(forEaters[0].output, "150");
    EXPECT_EQ(forEaters[1].calories, ""); // no output for the type: no figures
    PickerQuery typed = query(PickerList::ChosenForOutput, eaters, porridge);
    typed.output = 50;
    EXPECT_EQ(planmenu::PickerRows(db(), typed).at(0).protein, "5");
}

TEST_F(DishPickerTest, SearchesTakeOnlyStarAndQuestionMarkAsWildcards) {
    struct Case {
        const char* text;
        bool byProduct;
        QStringList expected;
    };
    const Case cases[] = {
        {"каш", false, {"Каша 100% - 1 (5)"}},  {"100%", false, {"Каша 100% - 1 (5)"}},
        {"%", false, {"Каша 100% - 1 (5)"}},    {"_", false, {"Щи_свежие - 2"}},
        {"щ*е", false, {"Щи_свежие - 2"}},      {"ч?й", false, {"Чай - 3"}},
        {"ОВСЯН", true, {"Каша 100% - 1 (5)"}}, {"соль", true, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        PickerQuery q = query(PickerList::Found, eaters);
        q.search = QString::fromUtf8(c.text);
        q.byProduct = c.byProduct;
        EXPECT_EQ(names(q), c.expected);
    }
}

TEST_F(DishPickerTest, OkReplacesOrAddsTheRowAndWritesTheOutputShown) {
    const auto day = planDays(menu, 1).front();
    const auto lunch = meal(QStringLiteral("Обед"));
    const auto row = place(day, tea, lunch);
    // Replacing keeps the row's key; an output typed for a card without one adds it.
    EXPECT_EQ(planmenu::SavePickedDish(db(), {soup, day, lunch, row, false, eaters, "250"}), row);
    EXPECT_EQ(dishesOf(day), QStringList{QStringLiteral("%1:%2").arg(soup).arg(lunch)});
    EXPECT_EQ(rows(QStringLiteral("output"), "id_card_recipe=? AND output1=250", {Id(soup)}), 1);
    // A copy adds a new row; an empty output changes nothing.
    const auto added =
        planmenu::SavePickedDish(db(), {porridge, day, lunch, row, true, eaters, ""});
    ASSERT_TRUE(added);
    EXPECT_NE(*added, row);
    EXPECT_EQ(rows(QStringLiteral("output"), "id_card_recipe=? AND output1=150", {Id(porridge)}),
              1);
    // The row to replace is gone: nothing is written.
    db().execute(QStringLiteral("DELETE FROM plan_menu WHERE id=?"), {Id(row)});
    EXPECT_FALSE(planmenu::SavePickedDish(db(), {tea, day, lunch, row, false, eaters, "80"}));
    EXPECT_EQ(rows(QStringLiteral("output"), "id_card_recipe=?", {Id(tea)}), 0);
}

TEST_F(DishPickerTest, TheTipListsOneLevelAndCountsItsLines) {
    const auto plain = planmenu::BuildIngredientTip(db(), porridge, 0);
    EXPECT_EQ(plain.text, "Ингредиенты:\r\nКрупа овсяная - 40 г\r\nЧай №3 - 15 г");
    EXPECT_EQ(plain.lines, 3);
    const auto portion = planmenu::BuildIngredientTip(db(), porridge, eaters);
    EXPECT_EQ(portion.text, "Ингредиенты:\r\nКрупа овсяная - 60 г\r\nЧай №3 - 22,5 г");
    EXPECT_EQ(planmenu::BuildIngredientTip(db(), soup, eaters).text, "Ингредиенты:");
    for (const auto& [length, count] : std::vector<std::pair<int, int>>{{27, 1}, {28, 2}, {41, 3}})
        EXPECT_EQ(planmenu::TipLineCount(QString(length, QLatin1Char('x'))), count);
    EXPECT_EQ(planmenu::TipHeightTwips(5), 1375);
}

TEST_F(DishPickerTest, AnAnalysisOfAnEmptyPlanMenuStopsWithItsWarning) {
    core::Globals& g = core::globals();
    g.PlanMenuTypeId = menu;
    g.AnalysisFromWindow = -1;
    planmenu::AnalyzeDishRepeats();
    EXPECT_EQ(m_prompts->texts().last(),
              "Невозможно выполнить анализ, так как выбранное Вами план-меню не заполнено.");
    EXPECT_EQ(g.AnalysisFromWindow, 0);
    EXPECT_EQ(g.WindowMode, static_cast<int>(core::WindowMode::DishRepeatsAnalysis));
    // Filled, but without food norms.
    place(planDays(menu, 1).front(), tea, meal(QStringLiteral("Обед")));
    g.AnalysisFromWindow = -1;
    planmenu::AnalyzeNormsFulfilment();
    EXPECT_EQ(m_prompts->texts().last(),
              "Невозможно выполнить анализ плана-меню, так как на выбранный Вами тип меню не "
              "введены нормы питания.");
}

TEST_F(DishPickerTest, TheRightButtonChoosesTheRowAndItsMenuPicksTheDish) {
    core::Globals& g = addingForEaters();
    planmenu::frmSD1Map picker{core::OpenRequest(core::WindowMode::PlanMenu)};
    picker.show();
    core::ListView* found = picker.found();
    ASSERT_EQ(found->rowCount(), 3);
    QTest::mouseClick(found->viewport(), Qt::RightButton, {},
                      found->visualRect(found->model()->index(2, 1)).center());
    EXPECT_EQ(found->currentRow(), 2);
    auto* actions = picker.findChild<QMenu*>(QStringLiteral("mnuAct"));
    ASSERT_NE(actions, nullptr);
    EXPECT_TRUE(actions->isVisible());
    EXPECT_EQ(actions->title(), QStringLiteral("Действия"));
    auto* select = actions->findChild<QAction*>(QStringLiteral("mnuSelect"));
    ASSERT_NE(select, nullptr);
    EXPECT_EQ(select->text(), QStringLiteral("Выбрать блюдо"));
    select->trigger();
    actions->hide();
    EXPECT_EQ(g.PlanCardId, found->text(2, 7).toLongLong());
    EXPECT_EQ(picker.chosenRow(), 3);
    EXPECT_EQ(picker.chosen()->rowCount(), 1);
}

TEST_F(DishPickerTest, ItsImportButtonImportsACardAndFindsIt) {
    exchange::RegisterWindows();
    QTemporaryDir folder;
    QFile file(folder.filePath(QStringLiteral("компот.xml")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(R"(<?xml version="1.0" encoding="UTF-8"?><entities><title>Сборник</title>
        <recipe><name>Компот</name><number>31</number><type>Блюда</type><sub-type>Варка</sub-type>
        <weight><type>7-11</type><output1>200</output1></weight></recipe></entities>)");
    file.close();
    exchange::SetCardFileChooser(
        [&file](QWidget*, const QString&) { return std::optional<QString>(file.fileName()); });
    addingForEaters();
    planmenu::frmSD1Map picker{core::OpenRequest(core::WindowMode::PlanMenu)};
    picker.show();
    ASSERT_EQ(picker.found()->rowCount(), 3);
    // The card-import dialog needs a collection: the one the database has is chosen.
    add(QStringLiteral("RECEPTUR"), {{QStringLiteral("namesh"), QStringLiteral("Сборник 1")}});
    QTimer::singleShot(0, [] {
        if (auto* dialog = dynamic_cast<exchange::ImpCar*>(QApplication::activeModalWidget())) {
            dialog->Combo1->setCurrentIndex(1);
            dialog->Ok_Click();
        }
    });
    picker.findChild<QPushButton*>(QStringLiteral("Command1"))->click();
    exchange::SetCardFileChooser({});
    core::RegisterCommand(refbooks::commands::ImportTechCardsXml(), {});
    core::RegisterCommand(refbooks::commands::ImportReferenceRows(), {});
    EXPECT_EQ(m_prompts->texts().last(), QStringLiteral("Импортировано технологических карт: 1."));
    // No dish has been chosen for the plan-menu by the import.
    EXPECT_EQ(core::globals().ChangedFlag, 0);
    // The found list shows the card with its output for the picker's type of eaters.
    ASSERT_EQ(picker.found()->rowCount(), 4);
    EXPECT_EQ(picker.found()->text(1, 1), QStringLiteral("Компот - 31"));
    EXPECT_EQ(picker.found()->text(1, 6), QStringLiteral("200"));
}

// The picker by keyboard: typing goes into the search box, Tab leads into the found list,
// the arrows move the current row and the highlight together, and Enter takes that row.
TEST_F(DishPickerTest, TheKeyboardSearchesAndEnterTakesTheHighlightedRow) {
    core::Globals& g = addingForEaters();
    planmenu::frmSD1Map picker{core::OpenRequest(core::WindowMode::PlanMenu)};
    picker.show();
    picker.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&picker));
    ASSERT_EQ(QApplication::focusWidget(), picker.searchBox());
    EXPECT_EQ(picker.searchBox()->text(), "");
    EXPECT_EQ(picker.searchBox()->palette().color(QPalette::Text), QColor(Qt::black));
    QTest::keyClicks(picker.searchBox(), QStringLiteral("100"));
    core::ListView* found = picker.found();
    ASSERT_EQ(found->rowCount(), 1);
    picker.searchBox()->clear();
    ASSERT_EQ(found->rowCount(), 3);
    QTest::keyClick(picker.searchBox(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), found);
    const auto highlighted = [found] {
        QSet<int> rows;
        for (const QModelIndex& index : found->selectionModel()->selectedIndexes())
            rows.insert(index.row());
        return rows;
    };
    EXPECT_EQ(highlighted(), QSet<int>({0}));
    for (const int row : {1, 2}) {
        QTest::keyClick(found, Qt::Key_Down);
        EXPECT_EQ(highlighted(), QSet<int>({row}));
        EXPECT_EQ(found->currentRow(), row);
    }
    QTest::keyClick(found, Qt::Key_Up);
    QTest::keyClick(found, Qt::Key_Return);
    EXPECT_EQ(g.PlanCardId, found->text(1, 7).toLongLong());
    ASSERT_EQ(picker.chosen()->rowCount(), 1);
    EXPECT_EQ(picker.chosen()->text(0, 1), found->text(1, 1));
    // Left empty, the search box shows its placeholder again, in the colour of frames.
    picker.searchBox()->setFocus();
    found->setFocus();
    EXPECT_EQ(picker.searchBox()->text(), "Введите наименование");
    EXPECT_NE(picker.searchBox()->palette().color(QPalette::Text), QColor(Qt::black));
}

TEST_F(DishPickerTest, ThePickerWindowOpensOnTheCellAndSavesTheDishChosenWithItsOutput) {
    const auto days = planDays(menu, 2);
    meal(QStringLiteral("Завтрак"));
    const auto lunch = meal(QStringLiteral("Обед"));
    core::Globals& g = core::globals();
    g.PlanMenuTypeId = menu;
    g.MenuTypeStatus = 2;
    g.PlanEaterTypeId = eaters;
    g.PlanDayId = days[1];
    g.PlanMealId = lunch;
    g.PlanCardId = 0;
    g.PlanRowId = 0;
    g.CopyFlag = 0;
    g.RepeatCheckOn = 0;
    // As the plan-menu window opens it: the plan-menu's grouping travels in the request.
    core::OpenRequest request(core::WindowMode::PlanMenu);
    request.MenuTypeStatus = 2;
    planmenu::frmSD1Map picker{request};
    EXPECT_TRUE(picker.windowTitle().startsWith("Основное"));
    EXPECT_EQ(picker.eaterLabel()->text(), "Тип довольствующихся: 7-11");
    EXPECT_EQ(picker.dayBox()->currentText(), "День 2");
    EXPECT_EQ(picker.mealBox()->currentText(), "Обед");
    EXPECT_EQ(picker.searchBox()->text(), "Введите наименование");
    EXPECT_EQ(picker.found()->rowCount(), 3);
    EXPECT_EQ(picker.chosen()->rowCount(), 0);
    picker.Ok_Click();
    EXPECT_EQ(m_prompts->texts().last(),
              "Таблица \"Выбранное блюдо\" не заполнена. Выделите необходимую технологическую "
              "карту в списке блюд и нажмите \"Выбрать\".");
    // Found by a product of its recipe, chosen, shown bold with its stored output.
    picker.byProduct()->setChecked(true);
    picker.searchBox()->setText(QStringLiteral("овсян"));
    ASSERT_EQ(picker.found()->rowCount(), 1);
    picker.found()->selectRow(0);
    picker.ChooseDish();
    EXPECT_EQ(picker.chosenRow(), 1);
    EXPECT_TRUE(picker.found()->listModel()->isBold(0, 1));
    EXPECT_EQ(picker.outputBox()->text(), "150");
    // The output box refuses what is no output and keeps what is.
    for (const auto& [typed, accepted, message] : std::vector<std::tuple<QString, bool, QString>>{
             {"-5", false, "Вы ввели отрицательное значение! Измените значение."},
             {"abc", false, "Введите целое число. Здесь можно вводить только цифры!"},
             {"0", true, ""},
             {"200", true, ""}}) {
        SCOPED_TRACE(typed.toStdString());
        m_prompts->clear();
        picker.outputBox()->setText(typed);
        EXPECT_EQ(picker.CheckOutput(), accepted);
        EXPECT_EQ(m_prompts->texts().join(""), message);
    }
    EXPECT_EQ(picker.chosen()->text(0, 6), "150"); // typed, not yet applied
    picker.Cmd_Click();
    EXPECT_EQ(picker.chosen()->text(0, 6), "200");
    EXPECT_EQ(picker.chosen()->text(0, 5), "400"); // 200 kcal per 100 g
    picker.Ok_Click();
    EXPECT_EQ(g.ChangedFlag, -1);
    EXPECT_EQ(dishesOf(days[1]), QStringList{QStringLiteral("%1:%2").arg(porridge).arg(lunch)});
    EXPECT_EQ(g.PlanRowId,
              db().queryFirst(QStringLiteral("SELECT id FROM plan_menu"))->at(0).toInt64());
    EXPECT_EQ(rows(QStringLiteral("output"), "id_card_recipe=? AND output1=200", {Id(porridge)}),
              1);

    // The same dish again in the same day and meal of a plan-menu kept by meals: the warning
    // names the meal.
    g.PlanRowId = 0;
    g.PlanCardId = 0;
    g.ChangedFlag = 0;
    planmenu::frmSD1Map again{request};
    again.searchBox()->setText(QStringLiteral("Каша"));
    ASSERT_EQ(again.found()->rowCount(), 1);
    again.found()->selectRow(0);
    again.ChooseDish();
    m_prompts->clear();
    again.Ok_Click();
    EXPECT_EQ(m_prompts->texts(),
              QStringList{"Выполнение операции невозможно. Блюдо \"Каша 100%\" для Обеда в дне "
                          "\"День 2\" уже добавлено."});
    EXPECT_EQ(g.ChangedFlag, 0);
}

TEST_F(DishPickerTest, FiguresAreWrittenWithTheDecimalComma) {
    db().execute(QStringLiteral("UPDATE card_recipes SET fat=5.25 WHERE id=?"), {Id(tea)});
    const auto all = planmenu::PickerRows(db(), query(PickerList::All, 0));
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[1].card, "Чай - 3");
    EXPECT_EQ(all[1].fat, "5,25");
}

} // namespace
