// The technological card window: opening, its boxes, input behaviour, keys and closing.
#include "cardwindowfixture.h"

#include "messageboxes.h"

#include "core/globals.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

using editors::FrmSprav2;

namespace {

// The question expected whenever a card window with unsaved changes is closed; tests compare the
// recorded prompt texts with it word for word, so the window's wording and this string must change
// together.
const QString SaveAndClose =
    QStringLiteral("Были внесены изменения. Сохранить и закрыть? \"Да\" – сохранить, \"Нет\" – не "
                   "сохранять, \"Отмена\" – не выходить.");

// Delivers a single key press straight to the target through QApplication::sendEvent, so the
// window's key handling has finished before the next assertion runs; no release event follows, and
// the widget need not hold the focus.
void press(QWidget* target, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QKeyEvent event(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(target, &event);
}

} // namespace

// An empty subclass that gives these tests the CardWindow suite name while they share the
// CardWindowTest fixture.
class CardWindow : public CardWindowTest {};

// Card id 0 with the porridge category preset opens a new card: the fixture's category and
// collection are chosen, the price is 0, the name is empty and the weight defaults to 100, which
// the composition frame title repeats.
TEST_F(CardWindow, ANewCard) {
    auto w = openCard(0, 0, porridge);
    ASSERT_TRUE(w->isLoaded());
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Технологическая карта: Новая карта *"));
    EXPECT_EQ(w->Cm1(1)->currentText(), QStringLiteral("Каши"));
    EXPECT_EQ(w->Cm1(6)->currentIndex(), 0);
    EXPECT_EQ(w->Cm1(7)->currentText(), QStringLiteral("Сборник 2017"));
    EXPECT_EQ(w->Text1(8)->text(), QStringLiteral("0"));
    EXPECT_EQ(w->Text1(4)->text(), QString());
    EXPECT_EQ(w->Text4()->text(), QStringLiteral("100"));
    EXPECT_EQ(w->Frame3()->title(), QStringLiteral("Химический состав на 100 г:"));
    // ASSERT rather than EXPECT, so the loop below never asks for a TextH or TextP index the
    // window does not have; the six rows include the fixture's two card vitamins.
    ASSERT_EQ(w->composition().count(), 6);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(w->TextH(i)->text(), QStringLiteral("0"));
        EXPECT_EQ(w->TextP(i)->text(), QStringLiteral("0"));
    }
    EXPECT_EQ(w->Spr2()->rowCount(), 0);
    EXPECT_EQ(w->Spr3()->rowCount(), 0);
    // The category is preset, so the number comes first.
    EXPECT_EQ(w->focusWidget(), w->Text1(2));
}

// Without a preset category the category list starts empty and takes the first focus, instead of
// the number box.
TEST_F(CardWindow, FocusGoesToTheCategoryWhenNoneIsPreset) {
    auto w = openCard(0);
    EXPECT_EQ(w->Cm1(1)->currentText(), QString());
    EXPECT_EQ(w->focusWidget(), w->Cm1(1));
}

// The boxes show the columns stored for the card's weight, not the base ones: protein_vih 10 gives
// TextH(0) "10", fat_vih 2.5 gives "2,5" and the vitamin's kol_vih 3 gives TextH(4) "3", while
// protein 4.0 and kol 1.2 appear nowhere. For losses, pr_protein 7.5 fills TextP(0) and kolpr 30
// fills TextP(4).
TEST_F(CardWindow, AStoredCardWithItsComposition) {
    const auto card =
        kitchenCard(QStringLiteral("Каша *манная*"), {{QStringLiteral("vih"), 250},
                                                      {QStringLiteral("protein"), 4.0},
                                                      {QStringLiteral("protein_vih"), 10.0},
                                                      {QStringLiteral("pr_protein"), 7.5},
                                                      {QStringLiteral("fat_vih"), 2.5},
                                                      {QStringLiteral("cost"), 18.4}});
    insert(QStringLiteral("card_vitamin"), {{QStringLiteral("id_card_recipes"), Id(card)},
                                            {QStringLiteral("id_vitamin"), Id(vitaminC)},
                                            {QStringLiteral("kol"), 1.2},
                                            {QStringLiteral("kol_vih"), 3.0},
                                            {QStringLiteral("kolpr"), 30.0},
                                            {QStringLiteral("vih"), 250}});
    auto w = openCard(card);
    ASSERT_TRUE(w->isLoaded());
    // The asterisks stored in the name "Каша *манная*" do not reach the title, so a trailing "*"
    // in the title is left to mean unsaved changes alone.
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Технологическая карта: Каша манная"));
    // Decimals are shown with a comma, so the stored 18.4 reads "18,4".
    EXPECT_EQ(w->Text1(8)->text(), QStringLiteral("18,4"));
    EXPECT_EQ(w->Text4()->text(), QStringLiteral("250"));
    EXPECT_EQ(w->Frame3()->title(), QStringLiteral("Химический состав на 250 г:"));
    // For the stored weight: the amounts as typed for it; an empty column shows 0.
    const QStringList amounts = {"10", "2,5", "0", "0", "3", "0"};
    const QStringList losses = {"7,5", "0", "0", "0", "30", "0"};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(w->TextH(i)->text(), amounts[i]) << i;
        EXPECT_EQ(w->TextP(i)->text(), losses[i]) << i;
    }
    EXPECT_EQ(w->LabelH(0)->text(), QStringLiteral("Белки, г"));
    EXPECT_EQ(w->LabelP(0)->text(), QStringLiteral("Белки"));
    EXPECT_EQ(w->LabelH(4)->text(), QStringLiteral("C, мг"));
    EXPECT_EQ(w->LabelP(4)->text(), QStringLiteral("C"));
    // kitchenCard stores the boiled processing, so the loss boxes start enabled;
    // TheKindOfProcessingSwitchesTheLosses shows the other case.
    EXPECT_TRUE(w->TextP(0)->isEnabled());
    EXPECT_EQ(w->focusWidget(), w->Text1(2));
}

// The loop covers both ways of opening: edit (copy 0) and copy (-1). An id with no row leaves the
// window unloaded, and exec returns Rejected after one message whose wording names the kind of
// record that was not found. prompts is cleared on each pass so the second comparison sees only
// its own message.
TEST_F(CardWindow, AVanishedCardShowsOnlyItsMessage) {
    for (const int copy : {0, -1}) {
        prompts->clear();
        auto w = openCard(424242, copy);
        EXPECT_FALSE(w->isLoaded());
        EXPECT_EQ(w->exec(), QDialog::Rejected);
        EXPECT_EQ(texts(), QStringList{QStringLiteral("Не найдена ") +
                                       (copy ? QStringLiteral("копируемая")
                                             : QStringLiteral("редактируемая")) +
                                       QStringLiteral(" запись. Обновите окно (F5), выделите "
                                                      "другую строку.")});
    }
}

// Opening with copy flag -1 puts the window into copy mode and counts it as changed from the
// start, so the title carries the mark at once. The global CopyFlag is reset to 0 by the window,
// so the next window opened does not inherit it.
TEST_F(CardWindow, ACopyIsUnsavedFromTheStartAndConsumesTheCopyFlag) {
    const auto card = kitchenCard(QStringLiteral("Каша"));
    core::globals().CopyFlag = -1;
    auto w = openCard(card, -1);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Технологическая карта: Каша *"));
    EXPECT_TRUE(w->copyMode());
    EXPECT_TRUE(w->isChanged());
    EXPECT_EQ(core::globals().CopyFlag, 0);
    // Its first change adds no second mark.
    w->Text1(4)->setText(QStringLiteral("Каша пшённая"));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Технологическая карта: Каша *"));
}

// The stored name holds "1.5". Leaving the name box must neither turn the point into a comma, as
// the number boxes do, nor mark the title. Only a real edit (Text1(3), TextH(0)) adds the " *".
TEST_F(CardWindow, TheUnsavedMark) {
    const auto card = kitchenCard(QStringLiteral("Каша 1.5"));
    auto stored = openCard(card);
    EXPECT_FALSE(stored->windowTitle().endsWith(QLatin1Char('*')));
    // Leaving a field untouched marks nothing, points and all.
    stored->Text1_LostFocus(4);
    EXPECT_EQ(stored->Text1(4)->text(), QStringLiteral("Каша 1.5"));
    EXPECT_FALSE(stored->windowTitle().endsWith(QLatin1Char('*')));
    stored->Text1(3)->setText(QStringLiteral("7"));
    stored->TextH(0)->setText(QStringLiteral("1"));
    EXPECT_EQ(stored->windowTitle(), QStringLiteral("Технологическая карта: Каша 1.5 *"));
    // A new card is marked from the start; its changes keep the one mark.
    auto fresh = openCard(0);
    fresh->Text1(2)->setText(QStringLiteral("1"));
    EXPECT_EQ(fresh->windowTitle(), QStringLiteral("Технологическая карта: Новая карта *"));
    fresh->Text1(3)->setText(QStringLiteral("2"));
    EXPECT_EQ(fresh->windowTitle(), QStringLiteral("Технологическая карта: Новая карта *"));
}

// After Ok_Click the saved values become the new baseline. Typing back the value the card was
// opened with therefore differs from "Каша вязкая" and marks the title again.
TEST_F(CardWindow, AfterASaveTypingTheOldValueBackIsAChange) {
    auto w = openCard(kitchenCard(QStringLiteral("Каша")));
    w->Text1(4)->setText(QStringLiteral("Каша вязкая"));
    w->Ok_Click();
    ASSERT_TRUE(w->saveCompleted());
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Технологическая карта: Каша вязкая"));
    w->Text1(4)->setText(QStringLiteral("Каша"));
    EXPECT_TRUE(w->windowTitle().endsWith(QLatin1Char('*')));
}

// Leaving the price box normalises "12.5" to "12,5" silently. "-3" is refused with the
// decimal-number message, not the negative-value one, and the focus stays in the box. The weight
// box refuses "abc" as not whole and "-5" as negative, and a valid 150 retitles the composition
// frame.
TEST_F(CardWindow, LeavingNumberBoxes) {
    auto w = openCard(kitchenCard(QStringLiteral("Каша")));
    w->Text1(8)->setText(QStringLiteral("12.5"));
    w->Text1_LostFocus(8);
    EXPECT_EQ(w->Text1(8)->text(), QStringLiteral("12,5"));
    EXPECT_TRUE(texts().isEmpty());
    w->Text1(8)->setText(QStringLiteral("-3"));
    w->Text1_LostFocus(8);
    EXPECT_EQ(texts(), QStringList{editors::DecimalNumberMessage});
    EXPECT_EQ(w->focusWidget(), w->Text1(8));
    // Clearing here leaves the later comparison with only the two weight messages.
    prompts->clear();
    w->TextP(1)->setText(QStringLiteral("1.5"));
    w->TextP_LostFocus(1);
    EXPECT_EQ(w->TextP(1)->text(), QStringLiteral("1,5"));
    w->Text4()->setText(QStringLiteral("abc"));
    w->Text4_LostFocus();
    w->Text4()->setText(QStringLiteral("-5"));
    w->Text4_LostFocus();
    EXPECT_EQ(texts(), (QStringList{editors::WholeNumberMessage, editors::NegativeValueMessage}));
    w->Text4()->setText(QStringLiteral("150"));
    w->Text4_LostFocus();
    EXPECT_EQ(w->Frame3()->title(), QStringLiteral("Химический состав на 150 г:"));
}

// A number refused as its box is left comes back to the box whole and selected, in the card
// window and in the product window alike, after the message box the user closes.
TEST_F(CardWindow, ARefusedNumberIsSelectedWhenTheFocusComesBack) {
    // Real message boxes and a shown, active window are needed because the focus return being
    // tested runs through the event loop. Both windows are reached through the CardForm base, so
    // the one loop checks both kinds.
    const auto card = openCard(kitchenCard(QStringLiteral("Компот 0.2 л")));
    const auto sugar = openProduct(product(QStringLiteral("Сахар"), unit(QStringLiteral("кг"), 1)));
    RealMessageBoxes boxes;
    for (editors::CardForm* w : {static_cast<editors::CardForm*>(card.get()),
                                 static_cast<editors::CardForm*>(sugar.get())}) {
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        QLineEdit* price = w->Text1(8);
        price->setFocus();
        price->setText(QStringLiteral("abc"));
        // Arms the helper to close the box the Tab is about to raise; without this the modal box
        // would block the test.
        boxes.closeNext();
        QTest::keyClick(price, Qt::Key_Tab);
        // Gives the event loop time to run the deferred return of focus and the selection before
        // the checks.
        QTest::qWait(50);
        EXPECT_EQ(boxes.shown, editors::DecimalNumberMessage);
        EXPECT_EQ(w->focusWidget(), price);
        EXPECT_EQ(price->selectedText(), QStringLiteral("abc"));
        // Hidden so the product window can become the active one on the next pass.
        w->hide();
    }
}

// A salad stored with raw processing ("Без обработки") opens with every loss box and label
// disabled. choose alone changes nothing; the switch happens only in Cm1_LostFocus. A partial text
// such as "Без обработ" matches no entry, so leaving the list empties it and the previous enabled
// state stays. The full name matches again and disables the losses.
TEST_F(CardWindow, TheKindOfProcessingSwitchesTheLosses) {
    auto w =
        openCard(storedCard(QStringLiteral("Салат"), QStringLiteral("3"), porridge, book, raw));
    EXPECT_EQ(w->Cm1(6)->currentText(), QStringLiteral("Без обработки"));
    EXPECT_FALSE(w->TextP(0)->isEnabled());
    EXPECT_FALSE(w->LabelP(5)->isEnabled());
    choose(w->Cm1(6), boiled);
    EXPECT_FALSE(w->TextP(0)->isEnabled()); // only leaving the list switches them
    w->Cm1_LostFocus(6);
    EXPECT_TRUE(w->TextP(0)->isEnabled());
    w->Cm1(6)->setEditText(QStringLiteral("Без обработ"));
    w->Cm1_LostFocus(6);
    EXPECT_EQ(w->Cm1(6)->currentText(), QString());
    EXPECT_TRUE(w->TextP(0)->isEnabled());
    w->Cm1(6)->setEditText(QStringLiteral("Без обработки"));
    w->Cm1_LostFocus(6);
    EXPECT_FALSE(w->TextP(3)->isEnabled());
}

// With NACEN set to 0 in INF the markup box and its label are disabled, and moving on from the
// price box finds no enabled next field, so the focus stays on the price. Setting NACEN back to -1
// affects only windows opened afterwards, as the fresh window shows.
TEST_F(CardWindow, MarkupSwitchedOffLocksItsField) {
    db().execute(QStringLiteral("UPDATE INF SET NACEN=0"));
    auto w = openCard(0, 0, porridge);
    EXPECT_FALSE(w->Text1(9)->isEnabled());
    EXPECT_FALSE(w->Label1(9)->isEnabled());
    w->Text1(8)->setFocus();
    w->FocusNextField(8, 0);
    EXPECT_EQ(w->focusWidget(), w->Text1(8));
    db().execute(QStringLiteral("UPDATE INF SET NACEN=-1"));
    EXPECT_TRUE(openCard(0)->Text1(9)->isEnabled());
}

// Sixteen more vitamins give 22 composition rows: 13 on page 0 (rows 0–12) and 9 on page 1 (rows
// 13–21). Enter on row 12 turns the page and lands on row 13. Enter on row 21 goes on to the first
// loss box, and Enter on the last loss box, with the loss page turned, reaches OK.
TEST_F(CardWindow, EnterThroughFieldsPagesAndButtons) {
    for (int i = 0; i < 16; ++i)
        vitaminFor(QStringLiteral("V") + QString::number(i), true);
    auto w = openCard(0, 0, porridge);
    ASSERT_EQ(w->composition().count(), 22);
    // A new card starts with the first kind of processing, "Без обработки": no losses.
    EXPECT_FALSE(w->TextP(0)->isEnabled());
    // Boiled is chosen and the list left so the loss boxes are enabled before Enter walks from the
    // composition into them.
    choose(w->Cm1(6), boiled);
    w->Cm1_LostFocus(6);
    w->FocusNextField(9, 0);
    EXPECT_EQ(w->focusWidget(), w->Text2(11)); // past the heading
    w->FocusNextField(11, 0);
    EXPECT_EQ(w->focusWidget(), w->TextH(0)); // past the last heading
    w->TextH_Enter(12);
    EXPECT_EQ(w->compositionPage(), 1);
    EXPECT_EQ(w->focusWidget(), w->TextH(13));
    // Enter in the weight with another page shown leaves the focus where it is.
    w->Text4()->setFocus();
    w->FocusNextField(-1, 1);
    EXPECT_EQ(w->focusWidget(), w->Text4());
    w->TextH_Enter(21);
    EXPECT_EQ(w->focusWidget(), w->TextP(0));
    w->Cmd2_Click(1);
    w->TextP_Enter(21);
    EXPECT_EQ(w->focusWidget(), w->OkButton());
}

// The window is never shown, so isVisibleTo tells which page's boxes are laid out. Cmd1(1) and
// Cmd1(0) move the composition page forward and back, and extra clicks stop at page 1 and page 0.
// Cmd2 pages the losses on their own.
TEST_F(CardWindow, Paging) {
    for (int i = 0; i < 16; ++i)
        vitaminFor(QStringLiteral("V") + QString::number(i), true);
    auto w = openCard(0);
    EXPECT_TRUE(w->Cmd1(1)->isVisibleTo(w.get()));
    EXPECT_FALSE(w->TextH(13)->isVisibleTo(w.get()));
    w->Cmd1_Click(1);
    EXPECT_TRUE(w->TextH(21)->isVisibleTo(w.get()));
    EXPECT_FALSE(w->TextH(12)->isVisibleTo(w.get()));
    w->Cmd1_Click(1);
    EXPECT_EQ(w->compositionPage(), 1);
    w->Cmd1_Click(0);
    w->Cmd1_Click(0);
    EXPECT_EQ(w->compositionPage(), 0);
    EXPECT_TRUE(w->TextH(12)->isVisibleTo(w.get()));
    w->Cmd2_Click(1);
    EXPECT_EQ(w->lossPage(), 1);
    EXPECT_TRUE(w->LabelP(13)->isVisibleTo(w.get()));
}

// Each case sets whether the card has ingredient lines and outputs, and whether OK is clicked
// before closing. An untouched stored card closes silently. After a save, closing checks the
// ingredients first, so a card with neither list is asked only about the ingredients, and then the
// outputs. Each question is answered No, which keeps the window open, then Yes, so it is recorded
// twice. ChangedFlag comes back -1 only after a save, and CurrentCardId is always the opened card.
TEST_F(CardWindow, ClosingQuestions) {
    struct Case {
        const char* what;
        bool lines, outputs, saved;
        QString question;
    };
    const QString noLines = QStringLiteral("Вы не внесли данные об ингредиентах. Закрыть окно?");
    const QString noOutputs = QStringLiteral("Вы не внесли данные о выходах блюда. Закрыть окно?");
    const Case cases[] = {
        {"stored, untouched", false, false, false, QString()},
        {"saved, neither list", false, false, true, noLines},
        {"saved, no outputs", true, false, true, noOutputs},
        {"saved, both lists", true, true, true, QString()},
    };
    const auto g = unit(QStringLiteral("г"), 0.001);
    const auto milk = product(QStringLiteral("Молоко"), g);
    const auto eaters = eaterType(QStringLiteral("7-11 лет"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        prompts->clear();
        // Named after the case, so every pass stores a card of its own.
        const auto card = kitchenCard(QString::fromUtf8(c.what));
        if (c.lines)
            line(card, milk, 100, 100);
        if (c.outputs)
            output(card, eaters, 200);
        auto w = openCard(card);
        w->show();
        if (c.saved) {
            w->Ok_Click();
            ASSERT_TRUE(w->saveCompleted());
        }
        if (!c.question.isEmpty()) {
            // No keeps the window open; Yes closes it.
            prompts->queueAnswer(prompt::Answer::No);
            EXPECT_FALSE(w->close());
            prompts->queueAnswer(prompt::Answer::Yes);
        }
        EXPECT_TRUE(w->close());
        EXPECT_EQ(texts(),
                  (c.question.isEmpty() ? QStringList() : QStringList{c.question, c.question}));
        EXPECT_EQ(w->handedBack().ChangedFlag, c.saved ? -1 : 0);
        EXPECT_EQ(w->handedBack().CurrentCardId, card);
    }
}

// An untouched new card still asks the three-way question. Cancel keeps it open. Yes runs the
// save, whose category check refuses it, so the window stays open with that message. No closes it
// without storing anything.
TEST_F(CardWindow, TheThreeWayQuestion) {
    // A new card untouched: Cancel keeps it, Yes runs the save and its checks, No closes.
    auto w = openCard(0);
    w->show();
    prompts->queueAnswer(prompt::Answer::Cancel);
    EXPECT_FALSE(w->close());
    prompts->queueAnswer(prompt::Answer::Yes);
    EXPECT_FALSE(w->close());
    EXPECT_EQ(texts(), (QStringList{SaveAndClose, SaveAndClose,
                                    QStringLiteral("Необходимо обязательно выбрать строку в "
                                                   "списке \"Категория блюда\".")}));
    prompts->queueAnswer(prompt::Answer::No);
    EXPECT_TRUE(w->close());
    EXPECT_EQ(w->handedBack().ChangedFlag, 0);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM card_recipes")), 0);
}

// fillCard takes the first category entry, which here is porridge. Yes saves and closes with no
// further question, and the window hands back the new row's id, its category and ChangedFlag -1.
TEST_F(CardWindow, YesSavesAndHandsBackTheCardAndItsCategory) {
    auto w = openCard(0);
    w->show();
    fillCard(*w, QStringLiteral("Каша рисовая"));
    prompts->queueAnswer(prompt::Answer::Yes); // save and close
    EXPECT_TRUE(w->close());
    EXPECT_EQ(texts(), QStringList{SaveAndClose});
    const auto saved = db().scalar(QStringLiteral("SELECT id FROM card_recipes WHERE cname=?"),
                                   {QStringLiteral("Каша рисовая")});
    ASSERT_FALSE(saved.isNull());
    EXPECT_EQ(w->handedBack().CurrentCardId, saved.toInt64());
    EXPECT_EQ(w->handedBack().CardCategoryId, porridge);
    EXPECT_EQ(w->handedBack().ChangedFlag, -1);
}

// Escape goes through the same path as the close box, so the changed new card asks the three-way
// question, and No hides the window unsaved.
TEST_F(CardWindow, KeysOfTheWindow) {
    // Esc closes as the close box does; No leaves the card unsaved.
    auto w = openCard(0, 0, porridge);
    showActive(w.get());
    w->Text1(2)->setText(QStringLiteral("5"));
    prompts->queueAnswer(prompt::Answer::No);
    press(w->Text1(2), Qt::Key_Escape);
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(texts(), QStringList{SaveAndClose});

    // Ctrl+Enter while a category is typed: taken, saved and closed.
    prompts->clear();
    auto typed = openCard(0);
    showActive(typed.get());
    typed->Text1(2)->setText(QStringLiteral("7"));
    typed->Text1(4)->setText(QStringLiteral("Каша пшённая"));
    typed->Cm1(1)->setFocus();
    // Typed rather than chosen: Ctrl+Enter must commit the typed category as the list is left,
    // before the save checks run, or the category check would refuse the card.
    typed->Cm1(1)->setEditText(QStringLiteral("Каши"));
    prompts->queueAnswer(prompt::Answer::Yes); // close without ingredients
    press(typed->Cm1(1), Qt::Key_Return, Qt::ControlModifier);
    EXPECT_FALSE(typed->isVisible());
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM card_recipes WHERE cname=? AND "
                                   "id_type_meal=?"),
                    {QStringLiteral("Каша пшённая"), Id(porridge)}),
              1);

    // Enter in a field moves on.
    auto moving = openCard(0, 0, porridge);
    showActive(moving.get());
    moving->Text1(2)->setFocus();
    press(moving->Text1(2), Qt::Key_Return);
    EXPECT_EQ(moving->focusWidget(), moving->Text1(3));
}
