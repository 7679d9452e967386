// The reference-book window as the user meets it: load, filter, period, clicks and keys.
#include "bookfixture.h"

#include "core/comboautocomplete.h"
#include "core/dbhelpers.h"
#include "core/findinreference.h"
#include "core/globals.h"
#include "core/listview.h"
#include "core/statustext.h"
#include "core/windowregistry.h"
#include "refbooks/filledrows.h"
#include "refbooks/frmsprav.h"
#include "refbooks/listgeometry.h"
#include "refbooks/listrules.h"
#include "refbooks/windows.h"
#include "settings/appsettings.h"
#include "vb/clock.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QToolBar>

#include <memory>

namespace {

using refbooks::frmSprav;

// Fixture that opens reference-book windows by mode number, owns them for one case and drives a
// fixed clock, so an activation can fall in the same second as the last read or in a later one.
class WindowTest : public BookTest {
protected:
    void SetUp() override {
        BookTest::SetUp();
        refbooks::RegisterWindows();
    }
    void TearDown() override {
        // Windows are destroyed first, while the base fixture's data still exists; processEvents
        // then delivers whatever their destruction posted before the base fixture tears down.
        windows.clear();
        QApplication::processEvents();
        BookTest::TearDown();
    }
    // Opens a window for a mode number and keeps ownership in windows, so the returned reference
    // stays valid until windows is cleared; the number must map to a known mode, as the looked-up
    // mode is dereferenced as it comes.
    frmSprav& open(int mode) {
        windows.push_back(
            std::make_unique<frmSprav>(core::OpenRequest(*core::ModeFromNumber(mode))));
        return *windows.back();
    }
    // The platform's activation that follows a window's load, a second later.
    void activateLater(frmSprav& w, int seconds = 1) {
        // Moving the fixed clock first decides whether Form_Activate sees the second of the last
        // read (seconds = 0) or a later one; with the default, 10:30:00 becomes 10:30:01.
        clock = clock.addSecs(seconds);
        vb::Clock::setFixed(clock);
        w.Form_Activate();
    }
    // The platform's activation of the window just shown, as the frame gives it.
    static void showActive(QWidget& w) {
        w.show();
        w.activateWindow();
        // Fails the case if the window never becomes active; processEvents then lets the
        // activation handlers run before the caller inspects the list.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        QApplication::processEvents();
    }
    // Gathers one column's text from every row, top to bottom, so contents and order compare as a
    // single list.
    static QStringList column(core::ListView* list, int at) {
        QStringList out;
        for (int r = 0; r < list->rowCount(); ++r)
            out << list->text(r, at);
        return out;
    }
    // The moment every case starts from; asserted dates such as the week-long period from 8 March
    // or the stock date of 15 March are counted from it.
    QDateTime clock{QDate(2026, 3, 15), QTime(10, 30, 0)};
    // Clearing this closes the windows, which looping cases do between iterations.
    std::vector<std::unique_ptr<frmSprav>> windows;
};

// The norms mode shows its caption, a one-week period ending on the clock's day, its copy and
// delete-all buttons with their tooltips, a size given in twips, five master columns and a detail
// list with none.
TEST_F(WindowTest, LoadTakesCaptionPeriodLayoutAndToolbarOfItsMode) {
    auto& norms = open(8);
    EXPECT_EQ(norms.windowTitle(), QStringLiteral("Нормы питания"));
    EXPECT_EQ(norms.periodStart()->date(), QDate(2026, 3, 8));
    EXPECT_EQ(norms.periodEnd()->date(), QDate(2026, 3, 15));
    EXPECT_TRUE(norms.button(QStringLiteral("keyCopy1"))->isVisible());
    EXPECT_EQ(norms.button(QStringLiteral("keyCopy1"))->toolTip(),
              QStringLiteral("Копировать все строки норм"));
    EXPECT_EQ(norms.button(QStringLiteral("keyDelAll"))->toolTip(),
              QStringLiteral("Удалить нормы полностью"));
    // Twips are converted at the window's own logical DPI, so the expectation follows whatever DPI
    // the screen reports.
    EXPECT_EQ(norms.height(), refbooks::TwipsToPixels(8500, norms.logicalDpiX()));
    EXPECT_EQ(norms.filterFrame()->width(), refbooks::TwipsToPixels(3000, norms.logicalDpiX()));
    EXPECT_EQ(norms.masterList()->listModel()->columnCount(), 5);
    EXPECT_EQ(norms.detailList()->listModel()->columnCount(), 0);

    auto& meals = open(7);
    EXPECT_FALSE(meals.button(QStringLiteral("keyCopy1"))->isVisible());
    EXPECT_TRUE(meals.button(QStringLiteral("keyUp"))->isVisible());
    // isVisibleTo judges the frame relative to its window, so the answer does not depend on the
    // window itself being shown.
    EXPECT_FALSE(meals.filterFrame()->isVisibleTo(&meals));

    auto& dishes = open(2);
    EXPECT_TRUE(dishes.button(QStringLiteral("keyFind"))->isVisible());
    EXPECT_FALSE(dishes.button(QStringLiteral("keyFind"))->isEnabled());
    EXPECT_TRUE(dishes.button(QStringLiteral("keyCard"))->isVisible());

    auto& fats = open(62);
    // Mode 62 builds no master columns yet still offers the PrintV button.
    EXPECT_EQ(fats.masterList()->listModel()->columnCount(), 0);
    EXPECT_TRUE(fats.button(QStringLiteral("PrintV"))->isVisible());
}

// The filter position saved as 12DG is read back and kept within the entries: with two groups, "5"
// lands on the last entry (1), "-1" and "x" fall to the first (0), and "1abc" is read by its
// leading digit as 1.
TEST_F(WindowTest, TheRememberedFilterEntryIsRestoredWithinTheList) {
    const auto meat = group(QStringLiteral("Мясо"));
    const auto veg = group(QStringLiteral("Овощи"));
    const auto kg = unit(QStringLiteral("кг"), 1000);
    product(QStringLiteral("Говядина"), meat, kg);
    product(QStringLiteral("Морковь"), veg, kg);
    product(QStringLiteral("Свекла"), veg, kg);
    // Each pair is the stored text, nullptr meaning no setting at all, and the entry position the
    // window must land on.
    const std::pair<const char*, int> cases[] = {{nullptr, 0}, {"1", 1}, {"5", 1},
                                                 {"-1", 0},    {"x", 0}, {"1abc", 1}};
    for (const auto& [stored, position] : cases) {
        SCOPED_TRACE(stored ? stored : "missing");
        if (stored)
            settings::SaveSetting(settings::SectionUser, QStringLiteral("12DG"),
                                  QString::fromLatin1(stored));
        else
            settings::DeleteSetting(settings::SectionUser, QStringLiteral("12DG"));
        auto& products = open(12);
        EXPECT_EQ(products.filter()->currentIndex(), position);
        // Entry 0 is Мясо with one product and entry 1 is Овощи with two, so the row count proves
        // the list was filtered by the restored entry, not just that the box moved.
        EXPECT_EQ(products.masterList()->rowCount(), position == 0 ? 1 : 2);
        // After loading, the setting holds the position actually chosen, so out-of-range or
        // unreadable values are rewritten, e.g. "5" becomes "1".
        EXPECT_EQ(settings::GetSetting(settings::SectionUser, QStringLiteral("12DG")),
                  QString::number(position));
        // Closing the window before the next case makes the next open read the setting afresh.
        windows.clear();
    }
    // With no entries there is no position to restore, shown by -1 for a stored "3".
    EXPECT_EQ(refbooks::RestoredFilterPosition(QStringLiteral("3"), 0), -1);
}

// After "о" and "в", both Овощи and Овсянка begin with the typed text; the first of them is
// chosen, and choosing it refills the list with that group's one product.
TEST_F(WindowTest, TypingInTheFilterChoosesTheFirstEntryThatBeginsWithIt) {
    const auto kg = unit(QStringLiteral("кг"), 1000);
    product(QStringLiteral("Говядина"), group(QStringLiteral("Мясо")), kg);
    const auto veg = group(QStringLiteral("Овощи"));
    product(QStringLiteral("Морковь"), veg, kg);
    group(QStringLiteral("Овсянка"));
    auto& products = open(12);
    ASSERT_EQ(products.filter()->currentText(), QStringLiteral("Мясо"));
    QLineEdit* edit = products.filter()->lineEdit();
    ASSERT_NE(edit, nullptr);
    edit->clear();
    for (const QString& letter : {QStringLiteral("о"), QStringLiteral("в")}) {
        // The event carries key code 0 and only the text, which is enough for the filter to react
        // to the letter.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, letter);
        QApplication::sendEvent(edit, &press);
    }
    EXPECT_EQ(products.filter()->currentText(), QStringLiteral("Овощи"));
    EXPECT_EQ(column(products.masterList(), 1), QStringList{"Морковь"});
}

TEST_F(WindowTest, AFilterTextOfNoEntryIsClearedAndTheListStaysAsItWas) {
    const auto kg = unit(QStringLiteral("кг"), 1000);
    product(QStringLiteral("Говядина"), group(QStringLiteral("Мясо")), kg);
    product(QStringLiteral("Морковь"), group(QStringLiteral("Овощи")), kg);
    auto& products = open(12);
    ASSERT_EQ(products.filter()->currentText(), QStringLiteral("Мясо"));
    const QString remembered = settings::GetSetting(settings::SectionUser, QStringLiteral("12DG"));
    products.filter()->setEditText(QStringLiteral("xyz"));
    // What leaving the box does.
    core::ComboSelectTyped(products.filter(), 0);
    // An unmatched text is emptied, not kept, while the list and the remembered 12DG value stay
    // those of Мясо.
    EXPECT_EQ(products.filter()->currentText(), QString());
    EXPECT_EQ(column(products.masterList(), 1), QStringList{"Говядина"});
    EXPECT_EQ(settings::GetSetting(settings::SectionUser, QStringLiteral("12DG")), remembered);
}

// Row 4 is added to the selection, row 2 becomes current and selected, and the initially current
// row 0 is deselected, leaving rows 2 and 4. The counter is one-based, so current row 2 reads
// "Строка: 3" and FindStart takes the same 3.
TEST_F(WindowTest, TheRowCounterNamesTheRowAndCountsSelectedRowsWhereSeveralMayBe) {
    for (int i = 1; i <= 12; ++i)
        group(QStringLiteral("Группа %1").arg(i, 2, 10, QLatin1Char('0')));
    auto& groups = open(10);
    activateLater(groups);
    auto* list = groups.masterList();
    ASSERT_EQ(list->rowCount(), 12);
    EXPECT_EQ(list->currentRow(), 0);
    QString shown;
    const auto previous = core::SetStatusTextSink([&shown](const QString& t) { shown = t; });
    list->selectionModel()->select(list->model()->index(4, 0),
                                   QItemSelectionModel::Select | QItemSelectionModel::Rows);
    list->selectionModel()->setCurrentIndex(
        list->model()->index(2, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    list->selectionModel()->select(list->model()->index(0, 0),
                                   QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
    // The click handler writes the counter to the status sink installed above, which copies it
    // into shown.
    groups.Спр_Click();
    EXPECT_EQ(shown, QStringLiteral("Строка: 3. Всего строк: 12. Выделено строк: 2."));
    EXPECT_EQ(core::findState().FindStart, 3);

    const auto soups = category(QStringLiteral("Супы"));
    card(QStringLiteral("Борщ"), soups);
    card(QStringLiteral("Щи"), soups);
    auto& dishes = open(2);
    dishes.masterList()->selectRow(1);
    dishes.Спр_Click();
    // The dishes counter has no selected-row part, and its text ends with the space after the
    // total.
    EXPECT_EQ(shown, QStringLiteral("Строка: 2. Всего строк: 2. "));
    // Puts back the sink that SetStatusTextSink returned, so status text goes where it went
    // before.
    core::SetStatusTextSink(previous);
}

// Header numbers passed to Спр_ColumnClick count from one, so header 2 acts on list column 1 and
// header 4 on column 3. A click on the sorted column turns its order; a click on another column
// sorts it in the current direction, which is why the phones come out descending.
TEST_F(WindowTest, AHeaderSortsItsColumnAndASecondClickTurnsTheOrder) {
    const std::pair<const char*, const char*> suppliers[] = {
        {"Берёзка", "8-900"}, {"Ёлочка", "1-100"}, {"Антей", "5-500"}};
    for (const auto& [name, phone] : suppliers)
        db().insert(QStringLiteral("supplier"),
                    {{QStringLiteral("sname"), QString::fromUtf8(name)},
                     {QStringLiteral("phone"), QString::fromUtf8(phone)}});
    auto& book = open(29);
    activateLater(book);
    // Ёлочка sorts last, so names are not compared by raw code point, where Ё comes before А.
    EXPECT_EQ(column(book.masterList(), 1), (QStringList{"Антей", "Берёзка", "Ёлочка"}));
    book.Спр_ColumnClick(2);
    EXPECT_EQ(column(book.masterList(), 1), (QStringList{"Ёлочка", "Берёзка", "Антей"}));
    book.Спр_ColumnClick(4);
    EXPECT_EQ(column(book.masterList(), 3), (QStringList{"8-900", "5-500", "1-100"}));
    // A click on header 1 changes nothing: the sort column stays 4.
    book.Спр_ColumnClick(1);
    EXPECT_EQ(book.masterSortColumn(), 4);
    // A refill keeps the column and order the user chose.
    book.ref();
    EXPECT_EQ(column(book.masterList(), 3), (QStringList{"8-900", "5-500", "1-100"}));

    db().insert(QStringLiteral("days"), {{QStringLiteral("dname"), QStringLiteral("День 2")}});
    // In mode 31 header 2 stores sort column 3, so how a header maps to the stored column depends
    // on the mode.
    auto& days = open(31);
    days.Спр_ColumnClick(2);
    EXPECT_EQ(days.masterSortColumn(), 3);
}

// The first product's detail lines start ordered by name; header 3 sorts amounts as numbers, so
// 0,7 precedes 5 and 12 instead of following text order, and values show a decimal comma.
TEST_F(WindowTest, ADetailListSortsByItsHeaderAndKeepsTheSortForTheNextProduct) {
    const auto veg = group(QStringLiteral("Овощи"));
    const auto kg = unit(QStringLiteral("кг"), 1000);
    const auto carrot = product(QStringLiteral("Морковь"), veg, kg);
    const auto c = vitamin(QStringLiteral("C"), true, QStringLiteral("Аскорбиновая кислота"));
    const auto fe = vitamin(QStringLiteral("Fe"), false, QStringLiteral("Железо"));
    const auto b1 = vitamin(QStringLiteral("B1"), false, QStringLiteral("Тиамин"));
    vitaminContent(carrot, c, 5);
    vitaminContent(carrot, fe, 0.7);
    vitaminContent(carrot, b1, 12);
    auto& contents = open(14);
    auto* detail = contents.detailList();
    EXPECT_EQ(column(detail, 1),
              (QStringList{"Аскорбиновая кислота (C)", "Железо (Fe)", "Тиамин (B1)"}));
    contents.Спр2_ColumnClick(3);
    EXPECT_EQ(column(detail, 2), (QStringList{"0,7", "5", "12"}));
    contents.Спр2_ColumnClick(3);
    EXPECT_EQ(column(detail, 2), (QStringList{"12", "5", "0,7"}));
    // Moving to header 2 sorts names and keeps the descending direction the last click left.
    contents.Спр2_ColumnClick(2);
    EXPECT_EQ(column(detail, 1),
              (QStringList{"Тиамин (B1)", "Железо (Fe)", "Аскорбиновая кислота (C)"}));
    // The master row whose lines are shown is marked.
    EXPECT_TRUE(contents.masterList()->listModel()->isMarked(0));
}

// The recipe's detail rows are a product line (0), a nested card (1) and a comment (2); clicking
// one sets the kind the find button opens, both on the window and in the shared globals.
TEST_F(WindowTest, TheOpenCommandFollowsTheKindOfTheChosenLine) {
    const auto kg = unit(QStringLiteral("кг"), 1000);
    const auto carrot = product(QStringLiteral("Морковь"), 0, kg);
    const auto soups = category(QStringLiteral("Супы"));
    const auto borsch = card(QStringLiteral("Борщ"), soups);
    line(borsch, carrot, 10, 8);
    nested(borsch, card(QStringLiteral("Соус"), soups, QStringLiteral("7")), 0, 20);
    comment(borsch, QStringLiteral("Подавать горячим"));
    auto& recipes = open(4);
    ASSERT_EQ(recipes.masterList()->currentRow(), 0);
    auto* detail = recipes.detailList();
    ASSERT_EQ(detail->rowCount(), 3);
    // Loading selects the first card and publishes its id as DocumentId.
    EXPECT_EQ(core::globals().DocumentId, borsch);
    QAction* find = recipes.button(QStringLiteral("keyFind"));
    // Each case is detail row, open kind, whether find is enabled, and its tooltip; a comment row
    // disables find but keeps the tooltip the previous row left, as the last case shows after the
    // product row.
    const std::tuple<int, int, bool, const char*> cases[] = {
        {2, refbooks::OpenNothing, false, "Открыть блюдо"},
        {1, refbooks::OpenDish, true, "Открыть блюдо"},
        {0, refbooks::OpenProduct, true, "Открыть продукт"},
        {2, refbooks::OpenNothing, false, "Открыть продукт"},
    };
    for (const auto& [row, kind, enabled, tip] : cases) {
        SCOPED_TRACE(row);
        detail->selectRow(row);
        recipes.Спр2_Click();
        EXPECT_EQ(recipes.openTargetKind(), kind);
        EXPECT_EQ(core::globals().OpenTargetKind, kind);
        EXPECT_EQ(find->isEnabled(), enabled);
        EXPECT_EQ(find->toolTip(), QString::fromUtf8(tip));
    }
    // The master list's own clicks leave the open command as it is.
    recipes.Спр_Click();
    // The detail click before it chose nothing, and the master click keeps OpenNothing.
    EXPECT_EQ(recipes.openTargetKind(), refbooks::OpenNothing);
}

TEST_F(WindowTest, RecipesWithoutAnyProductSayWhatToFillFirstAndClose) {
    const auto soups = category(QStringLiteral("Супы"));
    card(QStringLiteral("Борщ"), soups);
    // Created with new, outside windows, because with no products the window tells the user and
    // schedules its own deletion; the QPointer turns null once that deletion runs.
    auto* recipes = new frmSprav(core::OpenRequest(core::WindowMode::RecipeLines));
    QPointer<frmSprav> guard(recipes);
    EXPECT_EQ(m_prompts->texts(), QStringList{"Сначала заполните справочник продуктов."});
    EXPECT_EQ(m_prompts->messages().back().icon, prompt::Icon::Information);
    QApplication::processEvents();
    // Deferred deletes are sent explicitly, since processEvents alone need not deliver them.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guard.isNull());
}

TEST_F(WindowTest, DoubleClicksOpenEditAddOrAskPerMode) {
    auto& units = open(30);
    QStringList run;
    // commandRun names each command the window runs, so their order can be checked without any
    // editor appearing.
    QObject::connect(&units, &frmSprav::commandRun, [&run](const QString& c) { run << c; });
    units.Спр_DblClick();
    unit(QStringLiteral("кг"), 1000);
    // ref refills the list so the new unit is the row the next double-click acts on.
    units.ref();
    units.Спр_DblClick();
    // The unit is the first base unit: editing it is refused before any editor opens.
    EXPECT_EQ(run, (QStringList{"AddRecord", "OpenRecordEditor Спр", "EditRecordChecks Спр"}));

    const auto soups = category(QStringLiteral("Супы"));
    category(QStringLiteral("Вторые блюда"));
    card(QStringLiteral("Борщ"), soups);
    settings::SaveSetting(settings::SectionUser, QStringLiteral("5DG"), QStringLiteral("1"));
    auto& outputs = open(5);
    EXPECT_EQ(outputs.filter()->currentText(), QStringLiteral("Супы"));
    // The answer is queued before the click that asks, so the prompt returns it at once.
    m_prompts->queueAnswer(prompt::Answer::No);
    outputs.Спр_DblClick();
    const auto& asked = m_prompts->messages().back();
    EXPECT_EQ(asked.text,
              QStringLiteral("Блюда редактируются в справочнике технологических карт. Открыть "
                             "справочник?"));
    EXPECT_EQ(asked.defaultButton, prompt::Answer::No);
    EXPECT_EQ(asked.icon, prompt::Icon::Warning);
    // Declining leaves the card book unopened, so its 32DG setting was never written.
    EXPECT_TRUE(settings::GetSetting(settings::SectionUser, QStringLiteral("32DG")).isEmpty());
    m_prompts->queueAnswer(prompt::Answer::Yes);
    outputs.Спр_DblClick();
    // Accepting opens the card window on the same category and saves its filter position as "1".
    EXPECT_EQ(settings::GetSetting(settings::SectionUser, QStringLiteral("32DG")),
              QStringLiteral("1"));
    QWidget* cards = nullptr;
    // The card window is not in windows, so it is found among the loaded windows by its mode tag
    // and unloaded here.
    for (QWidget* w : core::LoadedWindows())
        if (core::TaggedMode(w) == 32)
            cards = w;
    ASSERT_NE(cards, nullptr);
    EXPECT_EQ(dynamic_cast<frmSprav*>(cards)->filter()->currentText(), QStringLiteral("Супы"));
    core::UnloadWindow(cards);

    auto& contents = open(14);
    const auto asked14 = m_prompts->messages().size();
    contents.Спр_DblClick();
    // In mode 14 the double-click asks nothing, so the message count stays as it was.
    EXPECT_EQ(m_prompts->messages().size(), asked14);
}

// The batch of 10 with 2.5 spent on 12 March leaves 7,5 as of the clock's day, shown in both
// lists; storage position 2 comes from 19DG and is also published as StoreChoice.
TEST_F(WindowTest, StockRemaindersChooseAStorageAndTakeTodayAsTheirDate) {
    const auto first = storage(QStringLiteral("Овощной"));
    const auto second = storage(QStringLiteral("Молочный"));
    const auto kg = unit(QStringLiteral("кг"), 1000);
    const auto milk = product(QStringLiteral("Молоко"), 0, kg);
    const auto b = batch(milk, receipt(QDate(2026, 3, 10), true), second, kg, 10, 80);
    expense(b, 2.5, QDate(2026, 3, 12), true);
    (void)first;
    settings::SaveSetting(settings::SectionUser, QStringLiteral("19DG"), QStringLiteral("2"));
    auto& stock = open(19);
    activateLater(stock);
    EXPECT_EQ(stock.periodStart()->date(), QDate(2026, 3, 15));
    EXPECT_FALSE(stock.periodEnd()->isVisibleTo(&stock));
    EXPECT_EQ(stock.filter()->currentText(), QStringLiteral("Молочный"));
    EXPECT_EQ(core::globals().StoreChoice, 2);
    ASSERT_EQ(stock.masterList()->rowCount(), 1);
    EXPECT_EQ(stock.masterList()->text(0, 3), QStringLiteral("7,5"));
    ASSERT_EQ(stock.detailList()->rowCount(), 1);
    EXPECT_EQ(stock.detailList()->text(0, 4), QStringLiteral("7,5"));
    // A date before the expense: the whole batch.
    stock.periodStart()->setDate(QDate(2026, 3, 11));
    EXPECT_EQ(stock.masterList()->text(0, 3), QStringLiteral("10"));
    // Another storage updates StoreChoice and empties both lists, as the milk lies only in
    // Молочный.
    stock.filter()->setCurrentIndex(1);
    EXPECT_EQ(core::globals().StoreChoice, 1);
    EXPECT_EQ(stock.masterList()->rowCount(), 0);
    EXPECT_EQ(stock.detailList()->rowCount(), 0);
}

// The frame's activation of a window just shown repeats nothing of the load; a later
// activation reads the list anew.
TEST_F(WindowTest, StockRemaindersAreReadOncePerOpeningAndAgainOnALaterActivation) {
    storage(QStringLiteral("Овощной"));
    // The storage the filter chooses first.
    const auto store =
        db().scalar(QStringLiteral("SELECT IDSS FROM storages ORDER BY rowid LIMIT 1")).toInt64();
    const auto kg = unit(QStringLiteral("кг"), 1000);
    const auto posted = receipt(QDate(2026, 3, 10), true);
    batch(product(QStringLiteral("Молоко"), 0, kg), posted, store, kg, 10, 80);
    auto& stock = open(19);
    EXPECT_EQ(stock.periodStart()->date(), QDate(2026, 3, 15));
    ASSERT_EQ(stock.masterList()->rowCount(), 1);
    // Added after the load, so only a fresh read can list a second row.
    batch(product(QStringLiteral("Сметана"), 0, kg), posted, store, kg, 1, 80);
    clock = clock.addSecs(2);
    vb::Clock::setFixed(clock);
    // The activation that comes with first showing the window reads nothing again, even two
    // seconds later, so the new product is not yet listed.
    showActive(stock);
    EXPECT_EQ(stock.masterList()->rowCount(), 1);

    // Another window takes activation, so the window's next activation is a later one and reads
    // the list anew.
    QWidget elsewhere;
    elsewhere.show();
    elsewhere.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&elsewhere));
    clock = clock.addSecs(2);
    vb::Clock::setFixed(clock);
    stock.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&stock));
    QApplication::processEvents();
    EXPECT_EQ(stock.masterList()->rowCount(), 2);
}

// A book or journal without a filter choice is read by the activation that follows its
// load, and Обновить then finds the same rows.
TEST_F(WindowTest, AListWithoutAFilterShowsItsRowsAsSoonAsItIsShown) {
    unit(QStringLiteral("кг"), 1000);
    unit(QStringLiteral("г"), 1);
    storage(QStringLiteral("Овощной"));
    receipt(QDate(2026, 3, 14), true, QStringLiteral("15"));
    // The file holds a storage of its own besides the one added here.
    const std::pair<int, int> cases[] = {{30, 2}, {37, 2}, {24, 1}};
    for (const auto& [mode, count] : cases) {
        SCOPED_TRACE(mode);
        auto& book = open(mode);
        showActive(book);
        EXPECT_EQ(book.masterList()->rowCount(), count);
        // ref must find the same rows the activation showed, neither dropping nor repeating any.
        book.ref();
        EXPECT_EQ(book.masterList()->rowCount(), count);
        windows.clear();
    }
}

// While the menu type has no days, opening asks for their count and refuses 0 with a message, and
// the next activation asks again even within the same second.
TEST_F(WindowTest, PlannedDaysAreAskedForOnEveryActivationUntilTheTypeOfMenuHasThem) {
    const auto main = menuType(QStringLiteral("Основное"));
    m_prompts->queueInput(QStringLiteral("0"));
    auto& days = open(31);
    ASSERT_GE(m_prompts->messages().size(), 1u);
    EXPECT_EQ(m_prompts->texts().last(), QStringLiteral("Не введено количество дней!"));
    m_prompts->clear();
    m_prompts->queueInput(QStringLiteral("3"));
    activateLater(days, 0);
    ASSERT_EQ(m_prompts->messages().size(), 1u);
    EXPECT_EQ(m_prompts->messages().front().text,
              QStringLiteral("Введите количество дней, на которое Вы будете составлять план-меню "
                             "\"Основное\" (например, для 10-дневного меню введите 10)."));
    // Answering 3 creates День 1 to День 3 for the menu type and lists them; PlanDaysCreated holds
    // -1 afterwards.
    EXPECT_EQ(core::globals().PlanDaysCreated, -1);
    EXPECT_EQ(column(days.masterList(), 1), (QStringList{"День 1", "День 2", "День 3"}));
    EXPECT_EQ(
        core::CountRows(QStringLiteral("select * from days where id_type_menu=?"), {Id(main)}), 3);
    m_prompts->clear();
    activateLater(days);
    // Once the type has days, an activation asks nothing.
    EXPECT_TRUE(m_prompts->messages().empty());
}

// The activation in the load's second refills the list, so Свекла added meanwhile is a second row,
// but keeps the filter's entries, so Фрукты is missing; one second later the filter is read again
// with both groups.
TEST_F(WindowTest, AnActivationWithinTheSameSecondKeepsTheFilterButRefreshesTheList) {
    const auto veg = group(QStringLiteral("Овощи"));
    const auto kg = unit(QStringLiteral("кг"), 1000);
    product(QStringLiteral("Морковь"), veg, kg);
    auto& products = open(12);
    group(QStringLiteral("Фрукты"));
    product(QStringLiteral("Свекла"), veg, kg);
    activateLater(products, 0);
    EXPECT_EQ(products.filter()->count(), 1);
    EXPECT_EQ(products.masterList()->rowCount(), 2);
    activateLater(products, 1);
    EXPECT_EQ(products.filter()->count(), 2);
}

// Printing an empty book warns and leaves RecordId at -1; once a unit exists and the list is
// refilled, SetIds publishes that unit's id as RecordId.
TEST_F(WindowTest, PrintingAnEmptyBookSaysSo) {
    auto& units = open(30);
    activateLater(units);
    units.Toolbar1_ButtonClick(units.button(QStringLiteral("PrintV1")));
    EXPECT_EQ(m_prompts->texts(), QStringList{"Справочник пуст. Сначала заполните справочник, "
                                              "после чего можно будет распечатать документ."});
    EXPECT_EQ(core::globals().RecordId, -1);
    const auto kg = unit(QStringLiteral("кг"), 1000);
    units.ref();
    units.SetIds();
    EXPECT_EQ(core::globals().RecordId, kg);
}

TEST_F(WindowTest, ProductsGoToTheProductAnotherWindowAsksFor) {
    const auto kg = unit(QStringLiteral("кг"), 1000);
    product(QStringLiteral("Говядина"), group(QStringLiteral("Мясо")), kg);
    const auto veg = group(QStringLiteral("Овощи"));
    product(QStringLiteral("Морковь"), veg, kg);
    const auto beet = product(QStringLiteral("Свекла"), veg, kg);
    core::Globals& g = core::globals();
    // RefreshOnActivate -1 with the focus ids set makes the next activation choose the product's
    // group in the filter and its row in the list.
    g.RefreshOnActivate = -1;
    g.FocusProductId = beet;
    g.FocusProductGroupId = veg;
    auto& products = open(12);
    activateLater(products);
    // The shared flag is put back once the activation has used it.
    g.RefreshOnActivate = 0;
    EXPECT_EQ(products.filter()->currentText(), QStringLiteral("Овощи"));
    ASSERT_GE(products.masterList()->currentRow(), 0);
    EXPECT_EQ(products.masterList()->text(products.masterList()->currentRow(), 1),
              QStringLiteral("Свекла"));
}

TEST_F(WindowTest, ANewCardChoosesItsCategoryAndThenItsRow) {
    const auto soups = category(QStringLiteral("Супы"));
    const auto mains = category(QStringLiteral("Вторые блюда"));
    card(QStringLiteral("Борщ"), soups);
    card(QStringLiteral("Котлета"), mains);
    const auto fresh = card(QStringLiteral("Гуляш"), mains);
    core::Globals& g = core::globals();
    // SelectNewCardCategory -1 makes the load choose the category of NewCardId; SelectNewCardRow
    // -1 then makes the activation select that card's row and reset the flag to 0.
    g.SelectNewCardCategory = -1;
    g.NewCardId = fresh;
    auto& outputs = open(5);
    EXPECT_EQ(outputs.filter()->currentText(), QStringLiteral("Вторые блюда"));
    g.SelectNewCardCategory = 0;
    g.SelectNewCardRow = -1;
    activateLater(outputs);
    // Column 3 holds the card name in the outputs list.
    EXPECT_EQ(outputs.masterList()->text(outputs.masterList()->currentRow(), 3),
              QStringLiteral("Гуляш"));
    EXPECT_EQ(g.SelectNewCardRow, 0);
}

// The click on row 2 is remembered; selecting row 0 without a click is not, so the next activation
// returns to row 2.
TEST_F(WindowTest, AnActivationReselectsTheRowsTheUserClickedLast) {
    for (const char* name : {"Мясо", "Овощи", "Фрукты"})
        group(QString::fromUtf8(name));
    auto& groups = open(10);
    activateLater(groups);
    groups.masterList()->selectRow(2);
    groups.Спр_Click();
    groups.masterList()->selectRow(0);
    activateLater(groups);
    EXPECT_EQ(groups.masterList()->currentRow(), 2);
}

TEST_F(WindowTest, ClosingTheWindowUnloadsTheSharedEditors) {
    // The two class names get plain widget factories so windows of those classes exist; closing a
    // units window must destroy both.
    core::RegisterWindowClass(QStringLiteral("frmSD1"), [] { return new QWidget; });
    core::RegisterWindowClass(QStringLiteral("frmPFSch"), [] { return new QWidget; });
    QPointer<QWidget> editor = core::CreateWindowOfClass(QStringLiteral("frmSD1"));
    QPointer<QWidget> document = core::CreateWindowOfClass(QStringLiteral("frmPFSch"));
    auto* units = new frmSprav(core::OpenRequest(core::WindowMode::Units));
    // Closing schedules deletion; the posted deferred deletes are then sent so the QPointers can
    // be checked.
    units->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(editor.isNull());
    EXPECT_TRUE(document.isNull());
}

TEST(ListKeys, KeysGiveTheCommandsOfTheirListAndMode) {
    using refbooks::CommandForKey;
    using refbooks::ListCommand;
    // Each case is mode, key, modifier flag, whether the detail list has focus, and the command. A
    // modifier turns Insert in mode 10 and Delete in mode 4 into None; in mode 19 Return on the
    // master moves to the detail and on the detail edits it; in mode 2 Return on the detail still
    // edits the master; Escape goes detail to master in mode 4, master to filter in mode 12, and
    // does nothing on mode 19's detail.
    const std::tuple<int, int, bool, bool, ListCommand> cases[] = {
        {10, Qt::Key_Insert, false, false, ListCommand::Add},
        {10, Qt::Key_Insert, true, false, ListCommand::None},
        {19, Qt::Key_Return, false, false, ListCommand::FocusDetail},
        {19, Qt::Key_Return, false, true, ListCommand::EditDetail},
        {10, Qt::Key_Enter, false, false, ListCommand::EditMaster},
        {2, Qt::Key_Return, false, true, ListCommand::EditMaster},
        {10, Qt::Key_F9, false, false, ListCommand::CopyMaster},
        {4, Qt::Key_Delete, false, false, ListCommand::DeleteDetail},
        {4, Qt::Key_Delete, true, false, ListCommand::None},
        {8, Qt::Key_Delete, false, true, ListCommand::DeleteMaster},
        {14, Qt::Key_Delete, false, true, ListCommand::DeleteDetail},
        {14, Qt::Key_Delete, false, false, ListCommand::DeleteMaster},
        {4, Qt::Key_Escape, false, true, ListCommand::FocusMaster},
        {12, Qt::Key_Escape, false, false, ListCommand::FocusFilter},
        {19, Qt::Key_Escape, false, true, ListCommand::None},
        {10, Qt::Key_Home, false, false, ListCommand::None},
    };
    for (const auto& [mode, key, modifier, detail, command] : cases)
        EXPECT_EQ(CommandForKey(mode, key, modifier, detail), command) << mode << " " << key;
}

} // namespace
