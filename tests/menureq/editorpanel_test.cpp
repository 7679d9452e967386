// The menu-requirement editor's information panel, its keys, its typed views and its print
// drop-down.
#include "editorfixture.h"

#include "core/globals.h"
#include "core/listview.h"
#include "core/printregistry.h"
#include "core/windowregistry.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

namespace {

using namespace menureq;

// The panel's values, top to bottom.
struct Panel {
    QString product, meal, dish, output, eaterType, eaters, stock, needed;
};

class EditorPanelTest : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        stockKeeping();
        stocked(potato, 2.5, QDate(2026, 3, 1));
        stocked(beet, 1, QDate(2026, 3, 1));
    }
    void TearDown() override {
        core::globals().AutoCompleteOn = false;
        EditorTest::TearDown();
    }
    QString label(frmHPos* w, const char* name) { return child<QLabel>(w, name)->text(); }
    Panel panel(frmHPos* w) {
        return {label(w, "Label2"),  label(w, "Label11"), label(w, "Label1"), label(w, "Label17"),
                label(w, "Label12"), label(w, "Label13"), label(w, "Label9"), label(w, "Label10")};
    }
    // A cell chosen as a click chooses it.
    Panel pick(frmHPos* w, int row, int col) {
        {
            auto* grid = child<QTableView>(w, "HF1");
            grid->setCurrentIndex(grid->model()->index(row, col));
        }
        w->клик1();
        return panel(w);
    }
    void view(frmHPos* w, int entry) {
        child<QComboBox>(w, "Cm1")->setCurrentIndex(entry);
        w->Cm1_Click();
    }
    void chooseProduct(frmHPos* w, const QString& name) {
        auto* list = child<core::ListView>(w, "List1");
        for (int row = 0; row < list->rowCount(); ++row)
            if (list->text(row, 1) == name)
                list->selectRow(row);
        w->List1_Click();
    }
    static void key(QWidget* target, int code, QEvent::Type type = QEvent::KeyPress) {
        QKeyEvent event(type, code, Qt::NoModifier);
        QApplication::sendEvent(target, &event);
    }
};

void ExpectPanel(const Panel& got, const Panel& want) {
    EXPECT_EQ(got.product, want.product);
    EXPECT_EQ(got.meal, want.meal);
    EXPECT_EQ(got.dish, want.dish);
    EXPECT_EQ(got.output, want.output);
    EXPECT_EQ(got.eaterType, want.eaterType);
    EXPECT_EQ(got.eaters, want.eaters);
    EXPECT_EQ(got.stock, want.stock);
    EXPECT_EQ(got.needed, want.needed);
}

// All eaters: potatoes in rows 3 (grams) and 4 (kilograms), beets in rows 5 and 6; borsch in
// column 2, the garnish in column 4, the totals in row 7 and 8 and column 6.
TEST_F(EditorPanelTest, TheCellsOfAllEatersNameProductDishMealEatersStockAndNeed) {
    const auto w = open();
    const QString all = QStringLiteral("Все довольствующиеся");
    struct Case {
        int row, col;
        Panel want;
    } cases[] = {
        // A grams row: the stock with its grams.
        {3, 2, {"Картофель", "Обед", "Борщ", "-", all, "15", "2,5 кг (2500г)", "90 г"}},
        // The unit row below it ends in a blank instead.
        {4, 2, {"Картофель", "Обед", "Борщ", "-", all, "15", "2,5 кг ", "0,65 кг"}},
        // An empty cell needs 0 of the row's kind and still refreshes the stock.
        {5, 4, {"Свекла", "Обед", "Пюре", "-", all, "10", "1 кг (1000г)", "0 г"}},
        // A dish header needs nothing and keeps the stock of the cell before.
        {2, 2, {"-", "Обед", "Борщ", "-", all, "-", "1 кг (1000г)", "0"}},
        // The totals name the product last chosen in the list: none yet.
        {7, 2, {"", "-", "-", "-", "-", "-", "-", "0"}},
        {3, 6, {"", "-", "-", "-", "-", "-", "-", "0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.row << ',' << c.col);
        ExpectPanel(pick(w.get(), c.row, c.col), c.want);
    }
    // Without stock keeping the stock line is always "-".
    db().execute(QStringLiteral("UPDATE INF SET VestSkl=0"));
    EXPECT_EQ(pick(w.get(), 3, 2).stock, QStringLiteral("-"));
}

TEST_F(EditorPanelTest, TheProductViewsSumTheirHeadersAndNameTheRowsTypeOfEaters) {
    const auto w = open();
    view(w.get(), 1); // by types of eaters: 1-4 in rows 3 to 5, 5-11 in rows 7 to 9
    chooseProduct(w.get(), QStringLiteral("Картофель"));
    const Panel garnishForYoung = pick(w.get(), 5, 4);
    EXPECT_EQ(garnishForYoung.eaterType, QStringLiteral("1-4"));
    EXPECT_EQ(garnishForYoung.output, QStringLiteral("150"));
    EXPECT_EQ(garnishForYoung.eaters, QStringLiteral("10"));
    EXPECT_EQ(garnishForYoung.needed, QStringLiteral("1,5 кг"));
    EXPECT_EQ(pick(w.get(), 7, 2).eaterType, QStringLiteral("5-11"));
    EXPECT_EQ(pick(w.get(), 7, 2).eaters, QStringLiteral("5"));
    // Headers sum the kilograms for all portions, without a unit: the meal's dishes, or the
    // dish alone (0,4 + 0,25 in borsch, 1,5 in the garnish).
    EXPECT_EQ(pick(w.get(), 1, 2).needed, QStringLiteral("2,15"));
    EXPECT_EQ(pick(w.get(), 2, 2).needed, QStringLiteral("0,65"));
    EXPECT_EQ(pick(w.get(), 2, 4).needed, QStringLiteral("1,5"));
    EXPECT_EQ(pick(w.get(), 3, 0).needed, QStringLiteral("0"));
    // On the totals, the product chosen in the list.
    const Panel totals = pick(w.get(), 11, 2);
    EXPECT_EQ(totals.product, QStringLiteral("Картофель"));
    EXPECT_EQ(totals.stock, QStringLiteral("2,5 кг"));

    // One type's table: its figures in rows 3 and 5, the replace button on a figure only.
    view(w.get(), 3);
    chooseProduct(w.get(), QStringLiteral("Картофель"));
    auto* replace = child<QPushButton>(w.get(), "Command2");
    EXPECT_EQ(pick(w.get(), 3, 2).eaterType, QStringLiteral("5-11"));
    EXPECT_TRUE(replace->isEnabled());
    EXPECT_EQ(pick(w.get(), 5, 2).needed, QStringLiteral("0,25 кг"));
    EXPECT_EQ(pick(w.get(), 2, 2).needed, QStringLiteral("0,25"));
    EXPECT_FALSE(replace->isEnabled());
}

TEST_F(EditorPanelTest, ADoubleClickOpensTheLineOfTheCellsOwnProductAndTypeOfEaters) {
    std::vector<core::OpenRequest> opened;
    core::RegisterWindowClass(QStringLiteral("frmSD1"),
                              [&opened](const core::OpenRequest& r) -> QWidget* {
                                  opened.push_back(r);
                                  return nullptr;
                              });
    const auto w = open();
    struct Case {
        int view, row, col;
        core::WindowMode mode;
        std::int64_t card, eaterType, product;
    };
    const Case cases[] = {
        // All eaters: the product of the row, for no one type of eaters.
        {0, 4, 2, core::WindowMode::RequirementLines, borsch, 0, potato},
        {0, 5, 2, core::WindowMode::RequirementLines, borsch, 0, beet},
        // A dish header opens the dish line for every type of eaters.
        {0, 2, 4, core::WindowMode::RequirementDishes, garnish, -1, 0},
        // By types of eaters: the type of the row, the product chosen in the list.
        {1, 7, 2, core::WindowMode::RequirementLines, borsch, older, potato},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.view << ':' << c.row << ',' << c.col);
        view(w.get(), c.view);
        if (c.view != 0)
            chooseProduct(w.get(), QStringLiteral("Картофель"));
        pick(w.get(), c.row, c.col);
        opened.clear();
        w->HF1_DblClick();
        ASSERT_EQ(opened.size(), 1u);
        EXPECT_EQ(opened[0].mode, c.mode);
        EXPECT_EQ(opened[0].RequirementCardId, c.card);
        EXPECT_EQ(opened[0].RequirementEaterTypeId, c.eaterType);
        EXPECT_EQ(opened[0].RequirementProductId, c.product);
        EXPECT_EQ(opened[0].RequirementMealId, lunch);
    }
    // An empty cell opens nothing.
    view(w.get(), 0);
    pick(w.get(), 5, 4);
    opened.clear();
    w->HF1_DblClick();
    EXPECT_TRUE(opened.empty());
    core::RegisterWindowClass(QStringLiteral("frmSD1"), core::WindowFactory{});
}

TEST_F(EditorPanelTest, TheTotalAtTheLastDeliveryIsThatOfTheChosenStore) {
    db().execute(QStringLiteral("UPDATE day_menu SET filtr=0"));
    db().execute(QStringLiteral("UPDATE INF SET NACEN=0"));
    storage(QStringLiteral("Склад 2"));
    const auto w = open();
    auto* total = child<QLineEdit>(w.get(), "SummText");
    EXPECT_EQ(total->text(), QStringLiteral("138")); // 1,3 kg of beets and 2,15 of potatoes at 40
    view(w.get(), 1);
    auto* stores = child<QComboBox>(w.get(), "CmdS");
    stores->setCurrentIndex(stores->count() - 1);
    w->Form_Activate();
    EXPECT_EQ(total->text(), QStringLiteral("0"));
}

TEST_F(EditorPanelTest, AnEmptyListResetsThePanel) {
    db().execute(QStringLiteral("DELETE FROM quantity_eating"));
    const auto w = open();
    ExpectPanel(pick(w.get(), 0, 0), {"", "-", "-", "-", "-", "-", "-", "0"});
}

TEST_F(EditorPanelTest, ThePanelFollowsTheArrowKeysAfterTheCursorHasMoved) {
    const auto w = open();
    auto* grid = child<QTableView>(w.get(), "HF1");
    pick(w.get(), 3, 2);
    grid->setFocus();
    key(grid, Qt::Key_Down);
    EXPECT_EQ(grid->currentIndex().row(), 4);
    QApplication::processEvents();
    EXPECT_EQ(panel(w.get()).needed, QStringLiteral("0,65 кг"));
    // Other keys leave the panel alone.
    grid->setCurrentIndex(grid->model()->index(5, 2));
    key(grid, Qt::Key_Home);
    QApplication::processEvents();
    EXPECT_EQ(panel(w.get()).needed, QStringLiteral("0,65 кг"));

    // In the list the grid is rebuilt for the product the key moved to.
    view(w.get(), 1);
    auto* list = child<core::ListView>(w.get(), "List1");
    chooseProduct(w.get(), QStringLiteral("Картофель"));
    list->setFocus();
    key(list, Qt::Key_Down);
    QApplication::processEvents();
    EXPECT_EQ(list->text(list->currentRow(), 1), QStringLiteral("Свекла"));
    EXPECT_EQ(w->table().text(3, 2), QStringLiteral("80")); // beets in borsch, 1-4
}

TEST_F(EditorPanelTest, ATypedViewIsTakenWhenTheBoxIsLeft) {
    core::globals().AutoCompleteOn = true;
    const auto w = open();
    auto* views = child<QComboBox>(w.get(), "Cm1");
    views->lineEdit()->setText(QStringLiteral("5"));
    emit views->lineEdit()->textEdited(QStringLiteral("5"));
    EXPECT_EQ(views->currentText(), QStringLiteral("5-11"));
    QFocusEvent out(QEvent::FocusOut);
    QApplication::sendEvent(views, &out);
    EXPECT_EQ(views->currentIndex(), 3);
    EXPECT_FALSE(child<core::ListView>(w.get(), "List1")->isHidden());
    EXPECT_EQ(w->table().text(3, 0), QStringLiteral("5-11"));
    // A text that names no entry is cleared, and the filter completes the same way.
    auto* filter = child<QComboBox>(w.get(), "Cm2");
    filter->lineEdit()->setText(QStringLiteral("нед"));
    emit filter->lineEdit()->textEdited(QStringLiteral("нед"));
    EXPECT_EQ(filter->currentText(), QStringLiteral("Недостаток"));
    views->lineEdit()->setText(QStringLiteral("xyz"));
    emit views->lineEdit()->textEdited(QStringLiteral("xyz"));
    QApplication::sendEvent(views, &out);
    EXPECT_EQ(views->currentIndex(), -1);
    EXPECT_EQ(views->currentText(), QString());
}

TEST_F(EditorPanelTest, ThePrintDropDownRunsEachPrintByNameWithItsChoice) {
    const auto w = open();
    for (const char* hidden : {"keyVse", "keyVedRasd", "keyVedPorc", "keySvodPorc"})
        EXPECT_FALSE(action(w.get(), hidden)->isVisible()) << hidden;
    EXPECT_TRUE(action(w.get(), "keyTreb")->isVisible());
    struct Case {
        const char* key;
        int schab;
        QString print;
        QVariant brutto;
    };
    const Case cases[] = {
        {"keyDen", 0, core::prints::RequirementProducts, false},
        {"keyDenBrut", 1, core::prints::RequirementForm299, true},
        {"keyDen", 2, core::prints::RequirementOkud, false},
        {"keyPrintPovar", 1, core::prints::RequirementCook, false},
        {"keyPrintPovarBrut", 2, core::prints::RequirementCook, true},
        {"keyTreb", 0, core::prints::RequirementIssue, QVariant()},
        {"keyMTopit", 0, core::prints::DayMenuForm3Opit, false},
        {"keyMTopitBrut", 0, core::prints::DayMenuForm3Opit, true},
    };
    QString ran;
    QVariantMap handed;
    const QStringList names{core::prints::RequirementProducts, core::prints::RequirementForm299,
                            core::prints::RequirementOkud,     core::prints::RequirementCook,
                            core::prints::RequirementIssue,    core::prints::DayMenuForm3Opit,
                            core::prints::ParentsMenu};
    for (const QString& name : names)
        core::RegisterPrint(name, [&ran, &handed, name](const core::PrintArgs& args) {
            ran = name;
            handed = args;
        });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        db().execute(QStringLiteral("UPDATE INF SET schab=?"), {c.schab});
        ran.clear();
        action(w.get(), c.key)->trigger();
        EXPECT_EQ(ran, c.print);
        EXPECT_EQ(handed.value(QStringLiteral("Brutto")), c.brutto);
        EXPECT_EQ(handed.value(QStringLiteral("DraftId")).toLongLong(), w->draftId());
    }
    // The parents' menu: with the calculation it asks nothing; without, it asks about costs.
    action(w.get(), "keyRodM")->trigger();
    EXPECT_EQ(handed.value(QStringLiteral("ParentsMenuNoCalc")).toInt(), 0);
    EXPECT_TRUE(handed.value(QStringLiteral("WithDishCosts")).toBool());
    EXPECT_TRUE(m_prompts->texts().isEmpty());
    m_prompts->queueAnswer(prompt::Answer::No);
    action(w.get(), "keyRodM1")->trigger();
    EXPECT_EQ(m_prompts->texts(), QStringList{"Печатать меню со стоимостью блюд?"});
    EXPECT_EQ(handed.value(QStringLiteral("ParentsMenuNoCalc")).toInt(), -1);
    EXPECT_FALSE(handed.value(QStringLiteral("WithDishCosts")).toBool());
    for (const QString& name : names)
        core::RegisterPrint(name, {});
}

} // namespace
