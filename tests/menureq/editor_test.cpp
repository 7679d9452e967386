// The menu-requirement editor: its load, product list, breakdown tables, saving and closing.
#include "editorfixture.h"

#include "core/listview.h"
#include "core/printregistry.h"
#include "core/twips.h"
#include "core/windowregistry.h"
#include "menureq/requirementdraft.h"
#include "menureq/requirementtables.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QTableView>
#include <QToolBar>

#include <cmath>
#include <memory>

namespace {

using namespace menureq;

TEST_F(EditorTest, ANewCopyOpensMarkedWithItsViewsAndWithoutStockControls) {
    const auto w = open();
    EXPECT_EQ(w->caption(), QStringLiteral("Меню-требование № 7 от 10.03.2026 (1)*"));
    auto* views = child<QComboBox>(w.get(), "Cm1");
    ASSERT_EQ(views->count(), 4);
    EXPECT_EQ(views->itemText(0), QStringLiteral("Все довольствующиеся"));
    EXPECT_EQ(views->itemText(3), QStringLiteral("5-11"));
    EXPECT_TRUE(child<QComboBox>(w.get(), "CmdS")->isHidden());
    EXPECT_TRUE(child<QComboBox>(w.get(), "Cm2")->isHidden());
    EXPECT_EQ(child<QComboBox>(w.get(), "CmPar")->currentText(), QStringLiteral("Брутто"));
    EXPECT_TRUE(child<QCheckBox>(w.get(), "Check1")->isChecked());
    // Planned product prices, 50 a kilogram: 60 + 37,5 + 75.
    EXPECT_EQ(child<QLineEdit>(w.get(), "SummText")->text(), QStringLiteral("172,5"));
    // All eaters: 2 products (rows 3 to 6), 2 dishes at lunch.
    const BreakdownTable& t = w->table();
    ASSERT_EQ(t.rows, 9);
    ASSERT_EQ(t.cols, 7);
    EXPECT_EQ(t.text(1, 1), QStringLiteral("Обед"));
    EXPECT_EQ(t.text(2, 2), QStringLiteral("Борщ"));
    EXPECT_EQ(t.text(3, 0), QStringLiteral("Картофель"));
    EXPECT_EQ(t.text(3, 2), QStringLiteral("90"));   // 40 + 50 g per portion
    EXPECT_EQ(t.text(4, 2), QStringLiteral("0,65")); // 0,4 + 0,25 kg
    EXPECT_EQ(t.text(4, 6), QStringLiteral("2,15"));
    EXPECT_EQ(t.text(8, 6), QStringLiteral("3,45"));
    EXPECT_EQ(t.dishOf(2), borsch);
    EXPECT_EQ(t.dishOf(4), garnish);
}

TEST_F(EditorTest, TheProductListShowsShortageAndExactStockByColour) {
    stockKeeping();
    stocked(beet, 1, QDate(2026, 3, 1));
    stocked(potato, 2.15, QDate(2026, 3, 1));
    storage(QStringLiteral("Склад 2"));
    const auto w = open();
    auto* list = child<core::ListView>(w.get(), "List1");
    ASSERT_EQ(list->rowCount(), 2);
    EXPECT_EQ(list->text(0, 1), QStringLiteral("Картофель"));
    EXPECT_EQ(list->listModel()->colour(list->sourceRow(0), 1), QColor(255, 0, 255));
    EXPECT_EQ(list->listModel()->colour(list->sourceRow(1), 1), QColor(255, 0, 0));
    // The store list shows in the views of one product; all eaters together hide it.
    auto* stores = child<QComboBox>(w.get(), "CmdS");
    EXPECT_EQ(stores->itemText(0), QStringLiteral("Все склады"));
    EXPECT_TRUE(stores->isHidden());
    child<QComboBox>(w.get(), "Cm1")->setCurrentIndex(2);
    w->Cm1_Click();
    EXPECT_FALSE(stores->isHidden());
    // Another store holds nothing: both products are short there.
    stores->setCurrentIndex(stores->count() - 1);
    w->Form_Activate();
    EXPECT_EQ(list->listModel()->colour(list->sourceRow(0), 1), QColor(255, 0, 0));
}

// By types of eaters the product list shows each name whole from the list's left edge.
TEST_F(EditorTest, TheProductListShowsItsNamesWhole) {
    db().execute(QStringLiteral("UPDATE products SET pname=? WHERE id=?"),
                 {db::Value(QStringLiteral("Картофель продовольственный свежий ранний")),
                  db::Value(potato)});
    const auto w = open();
    w->resize(1000, 600);
    w->show();
    child<QComboBox>(w.get(), "Cm1")->setCurrentIndex(1);
    w->Cm1_Click();
    auto* list = child<core::ListView>(w.get(), "List1");
    ASSERT_FALSE(list->isHidden());
    ASSERT_EQ(list->rowCount(), 2);
    EXPECT_LE(list->columnWidth(0), 2);
    for (int row = 0; row < list->rowCount(); ++row) {
        const QRect cell = list->visualRect(list->model()->index(row, 1));
        EXPECT_LE(cell.left(), 2);
        EXPECT_GT(cell.width(), list->fontMetrics().horizontalAdvance(list->text(row, 1)))
            << list->text(row, 1).toStdString();
    }
}

TEST_F(EditorTest, TheBreakdownByTypesOfEatersShowsTheChosenProductAsStored) {
    BreakdownInputs in;
    in.draftId = BuildRequirementFromDayMenu(db(), dayMenu);
    in.view = BreakdownView::EaterTypeBlocks;
    in.quantity = QuantityKind::Both;
    in.pendingProductId = potato;
    in.allDishes = false;
    const BreakdownTable t = BuildBreakdown(db(), in);
    EXPECT_EQ(in.pendingProductId, 0);
    EXPECT_EQ(in.productName, QStringLiteral("Картофель"));
    ASSERT_EQ(t.rows, 13);
    EXPECT_EQ(t.text(3, 0), QStringLiteral("1-4"));
    EXPECT_EQ(t.text(3, 2), QStringLiteral("40/30"));
    EXPECT_EQ(t.text(5, 4), QStringLiteral("1,5/1,2"));
    EXPECT_EQ(t.text(7, 4), QString()); // no garnish for the older ones
    EXPECT_EQ(t.text(11, 6), QStringLiteral("240/187,5"));
    EXPECT_EQ(t.text(12, 6), QStringLiteral("2,15/1,69"));
    EXPECT_EQ(t.rowHeights[4], 0);

    // A copy without lines: the totals alone.
    in.draftId = 0;
    in.view = BreakdownView::AllEaters;
    const BreakdownTable empty = BuildBreakdown(db(), in);
    EXPECT_EQ(empty.rows, 5);
    EXPECT_EQ(empty.cols, 3);
    EXPECT_EQ(empty.text(3, 0), QStringLiteral("Итого"));
    EXPECT_EQ(empty.text(4, 2), QStringLiteral("0/0"));
}

// The dishes stand under their meal, a dish served at two meals twice; in a menu by dish
// categories under the card's category, once; the views of one product without all dishes
// show only the dishes holding it.
TEST_F(EditorTest, TheBreakdownPutsEachDishUnderItsMealOrCategory) {
    const auto dinner =
        add(QStringLiteral("eating"), {{QStringLiteral("ename"), QStringLiteral("Ужин")}});
    serve(dayMenu, borsch, dinner, {{young, 4}});
    BreakdownInputs in;
    in.draftId = BuildRequirementFromDayMenu(db(), dayMenu);
    const auto headings = [](const BreakdownTable& t) {
        QStringList out;
        for (int c = 2; c < t.cols - 1; c += 2)
            out << t.text(1, c) + QLatin1Char('/') + t.text(2, c);
        return out;
    };
    EXPECT_EQ(headings(BuildBreakdown(db(), in)),
              (QStringList{"Обед/Борщ", "Обед/Пюре", "Ужин/Борщ"}));
    in.menuTypeKind = 1;
    EXPECT_EQ(headings(BuildBreakdown(db(), in)), (QStringList{"Супы/Борщ", "Гарниры/Пюре"}));
    in.menuTypeKind = 2;
    in.view = BreakdownView::SingleEaterType;
    in.eaterTypeId = young;
    in.eaterTypeText = QStringLiteral("1-4");
    in.productName = QStringLiteral("Свекла");
    in.allDishes = false;
    const BreakdownTable beetOnly = BuildBreakdown(db(), in);
    EXPECT_EQ(headings(beetOnly), (QStringList{"Обед/Борщ", "Ужин/Борщ"}));
    EXPECT_EQ(beetOnly.dishOf(4), borsch);
}

TEST_F(EditorTest, SavingAndClosingWithoutStockKeeping) {
    // "Сохранить и закрыть", Yes: approved, closed quietly, the copy removed.
    {
        auto w = open();
        m_prompts->queueAnswer(prompt::Answer::Yes);
        w->Command1_Click();
        EXPECT_EQ(rows("MENUTR", "status=-1"), 1);
        EXPECT_EQ(m_prompts->texts(), QStringList{"Утвердить меню-требование?"});
        EXPECT_TRUE(closeBox(w.get()));
        EXPECT_EQ(m_prompts->texts().size(), 1);
        EXPECT_EQ(rows("MENUTR1"), 0);
    }
    // A changed copy closed with Cancel: nothing saved, the copy still removed.
    m_prompts->clear();
    db().execute(QStringLiteral("DELETE FROM MENUTR"));
    {
        auto w = open();
        m_prompts->queueAnswer(prompt::Answer::Cancel);
        EXPECT_TRUE(closeBox(w.get()));
        EXPECT_TRUE(m_prompts->texts().first().startsWith(
            QStringLiteral("Были внесены изменения в меню-требование. Cохранить")));
        EXPECT_EQ(rows("MENUTR") + rows("MENUTR1"), 0);
    }
    // The toolbar's approval silences this window's close, until the copy changes again.
    m_prompts->clear();
    {
        auto w = open();
        m_prompts->queueAnswer(prompt::Answer::Yes);
        w->Toolbar1_ButtonClick(action(w.get(), "keySav"));
        EXPECT_FALSE(w->caption().endsWith(QLatin1Char('*')));
        EXPECT_EQ(core::globals().PostingConfirmedFlag, -1);
        m_prompts->queueAnswer(prompt::Answer::Yes); // rebuild the copy
        w->Toolbar1_ButtonClick(action(w.get(), "keyOtm"));
        EXPECT_TRUE(w->caption().endsWith(QLatin1Char('*')));
        m_prompts->queueAnswer(prompt::Answer::No);
        EXPECT_TRUE(closeBox(w.get()));
        EXPECT_EQ(m_prompts->texts().size(), 3);
        EXPECT_EQ(rows("MENUTR", "status=0"), 1);
        EXPECT_EQ(rows("MENUTR1"), 0);
    }
}

TEST_F(EditorTest, SaveAndCloseWithStockKeepingAndNoSavesADraftAndClosesWithoutAsking) {
    stockKeeping();
    QPointer<frmHPos> w = open().release();
    m_prompts->queueAnswer(prompt::Answer::No);
    w->Command1_Click();
    EXPECT_EQ(rows("MENUTR", "status=0"), 1);
    EXPECT_EQ(rows("expence_docum"), 0);
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull());
    EXPECT_EQ(m_prompts->texts(), QStringList{"Выполнить расход?"});
    EXPECT_EQ(rows("MENUTR1"), 0);
}

// An issue that went ahead closes the editor, and the journal of requirements opens only once
// the editor has gone: its going then hands the front to no other window, and the journal takes
// it with its menus as any activation gives them.
TEST_F(EditorTest, AnIssueThatWentAheadOpensTheJournalOnceTheEditorHasGone) {
    stockKeeping();
    stocked(beet, 100, QDate(2026, 3, 1));
    stocked(potato, 100, QDate(2026, 3, 1));
    QPointer<frmHPos> w = open().release();
    w->show();
    QStringList opened;
    core::RegisterWindowClass(QStringLiteral("frmSprav"), [&](const core::OpenRequest& request) {
        opened << QStringLiteral("%1 %2")
                      .arg(static_cast<int>(request.mode))
                      .arg(w && w->isVisible() ? QStringLiteral("under the editor")
                                               : QStringLiteral("alone"));
        return new QWidget;
    });
    w->Command1_Click(); // Yes to every question
    EXPECT_EQ(rows("expence_docum"), 1);
    EXPECT_TRUE(opened.isEmpty());
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull());
    EXPECT_EQ(opened, QStringList{QStringLiteral("44 alone")});
    EXPECT_EQ(core::globals().WindowMode, 22);
    core::RegisterWindowClass(QStringLiteral("frmSprav"), core::WindowFactory{});
    for (QWidget* left : core::LoadedWindows())
        core::UnloadWindow(left);
}

TEST_F(EditorTest, ADeclinedIssueKeepsTheWindowAndItsMark) {
    stockKeeping();
    stocked(beet, 0.1, QDate(2026, 3, 1));
    auto w = open();
    m_prompts->queueAnswer(prompt::Answer::Yes); // "Выполнить расход?"
    m_prompts->queueAnswer(prompt::Answer::No);  // the shortage
    w->Command1_Click();
    EXPECT_TRUE(w->caption().endsWith(QLatin1Char('*')));
    EXPECT_EQ(core::globals().PostingConfirmedFlag, 0);
    EXPECT_EQ(rows("MENUTR") + rows("expence_docum"), 0);
    // Closing: Yes, then No to the shortage again: the changes are kept as a draft.
    m_prompts->clear();
    m_prompts->queueAnswer(prompt::Answer::Yes);
    m_prompts->queueAnswer(prompt::Answer::No);
    EXPECT_TRUE(closeBox(w.get()));
    EXPECT_EQ(rows("MENUTR", "status=0"), 1);
    EXPECT_EQ(rows("expense"), 0);
    EXPECT_EQ(rows("MENUTR1"), 0);
}

TEST_F(EditorTest, PrintsRunByNameWithTheEditorsValues) {
    auto w = open();
    // Other tests of this program register the real prints.
    core::RegisterPrint(core::prints::RequirementCook, {});
    w->bPrint(1, false, true);
    EXPECT_EQ(m_prompts->texts(), QStringList{"Эта печатная форма пока недоступна."});
    QVariantMap handed;
    core::RegisterPrint(core::prints::RequirementCook,
                        [&handed](const core::PrintArgs& args) { handed = args; });
    w->bPrint(1, false, true);
    EXPECT_EQ(handed.value(QStringLiteral("DraftId")).toLongLong(), w->draftId());
    EXPECT_EQ(handed.value(QStringLiteral("DayMenuId")).toLongLong(), dayMenu);
    EXPECT_TRUE(handed.value(QStringLiteral("Brutto")).toBool());
    core::RegisterPrint(core::prints::RequirementCook, {});
    // No cell chosen: "Заменить" does nothing.
    m_prompts->clear();
    w->Command2_Click();
    EXPECT_TRUE(m_prompts->texts().isEmpty());
}

// What the grid shows, cell by cell, with its spans and sizes.
QStringList GridPicture(const QTableView* grid) {
    const QAbstractItemModel* model = grid->model();
    QStringList out;
    for (int r = 0; r < model->rowCount(); ++r)
        out << QStringLiteral("row %1 %2 %3")
                   .arg(r)
                   .arg(grid->rowHeight(r))
                   .arg(grid->isRowHidden(r));
    for (int c = 0; c < model->columnCount(); ++c)
        out << QStringLiteral("col %1 %2 %3")
                   .arg(c)
                   .arg(grid->columnWidth(c))
                   .arg(grid->isColumnHidden(c));
    for (int r = 0; r < model->rowCount(); ++r)
        for (int c = 0; c < model->columnCount(); ++c) {
            const QModelIndex index = model->index(r, c);
            const bool filled = index.data(Qt::DisplayRole).isValid();
            out << QStringLiteral("%1,%2 %3 %4 %5 %6x%7")
                       .arg(r)
                       .arg(c)
                       .arg(filled ? index.data(Qt::DisplayRole).toString() : QStringLiteral("-"))
                       .arg(filled ? index.data(Qt::FontRole).value<QFont>().toString() : QString())
                       .arg(filled ? index.data(Qt::TextAlignmentRole).toInt() : -1)
                       .arg(grid->rowSpan(r, c))
                       .arg(grid->columnSpan(r, c));
        }
    return out;
}

// The view the opening or a choice of the view leaves is the one a refresh of its own draws,
// also when the window's width changed since it last drew.
TEST_F(EditorTest, TheGridIsDrawnAsARefreshDrawsIt) {
    db().execute(QStringLiteral("UPDATE products SET pname=? WHERE id=?"),
                 {db::Value(QStringLiteral("Картофель продовольственный свежий ранний")),
                  db::Value(potato)});
    auto w = open();
    auto* grid = child<QTableView>(w.get(), "HF1");
    const QStringList opened = GridPicture(grid);
    w->ref();
    EXPECT_EQ(GridPicture(grid), opened);
    auto* views = child<QComboBox>(w.get(), "Cm1");
    for (const int width : {0, 1400, 700}) {
        // Resized while hidden: the window learns its width in the choice's first refresh.
        if (width > 0)
            w->resize(width, 600);
        for (const int view : {0, 1, 3}) {
            views->setCurrentIndex(view);
            w->Cm1_Click();
            const QStringList chosen = GridPicture(grid);
            ASSERT_GT(grid->model()->rowCount(), 3);
            w->ref();
            EXPECT_EQ(GridPicture(grid), chosen) << width << " " << view;
        }
    }
}

TEST_F(EditorTest, TheExtraWidthGrowsWithTheWindow) {
    auto w = open();
    const double dpi = core::TwipDpi(w.get());
    struct Case {
        int twips;
        double extra;
    };
    for (const Case c : {Case{14985, 0}, Case{15000, 400}, Case{15045, 401}}) {
        w->resize(static_cast<int>(std::ceil(c.twips * dpi / 1440)), 600);
        w->Form_Resize();
        EXPECT_DOUBLE_EQ(w->extraWidth(), c.extra) << c.twips;
    }
}

} // namespace
