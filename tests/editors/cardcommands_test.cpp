// The card window's commands: the guard, the rows through the record editor, deletion, the
// text editor, the recalculation, and a stored cycle of nested cards.
#include "cardwindowfixture.h"

#include "editors/frmedittech.h"
#include "editors/frmsd1.h"

#include "core/globals.h"
#include "core/statustext.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

using editors::FrmSprav2;

class CardCommands : public CardWindowTest {
protected:
    void SetUp() override {
        CardWindowTest::SetUp();
        previousSink = core::SetStatusTextSink([this](const QString& t) { status << t; });
        const auto g = unit(QStringLiteral("г"), 0.001);
        milk = product(QStringLiteral("Молоко"), g,
                       {{QStringLiteral("protein"), 3.0},
                        {QStringLiteral("fat"), 3.2},
                        {QStringLiteral("carbohyd"), 4.7}});
        semolina = product(QStringLiteral("Крупа манная"), g, {{QStringLiteral("protein"), 10.0}});
        eaters = eaterType(QStringLiteral("7-11 лет"));
    }
    void TearDown() override {
        core::SetStatusTextSink(previousSink);
        CardWindowTest::TearDown();
    }

    core::StatusTextSink previousSink;
    QStringList status;
    std::int64_t milk = 0, semolina = 0, eaters = 0;
};

// Drives RequireSavedCard through each listed combination. It checks the answer, the one message
// shown, the title's unsaved mark and whether a card row was inserted.
TEST_F(CardCommands, TheGuardOfTheRowCommands) {
    // stored and copy choose how the card is opened, and edited says whether a field is changed
    // first. forDeletion and allowUnsaved are passed straight to RequireSavedCard. message is the
    // only prompt expected (none when null), answer is the expected return, and saves says whether
    // the card ends up saved.
    struct Case {
        const char* what;
        bool stored, copy, edited, forDeletion, allowUnsaved;
        const char* message;
        bool answer, saves;
    };
    // Read across the rows: a deletion gets false even after the card is saved. allowUnsaved lets
    // an edited stored card pass without saving, and an unchanged stored card passes without a
    // word.
    const Case cases[] = {
        {"new, deletion", false, false, true, true, false,
         "Карта не сохранена, сохраните карту и повторите действие удаления.", false, true},
        {"new", false, false, true, false, false, "Необходимо сохранить карту.", true, true},
        {"copy", true, true, true, false, false, "Необходимо сохранить карту.", true, true},
        {"stored, edited, recalculation", true, false, true, false, true, nullptr, true, false},
        {"stored, edited", true, false, true, false, false,
         "Есть несохраненные данные, необходимо сохранить карту.", true, true},
        {"stored, edited, deletion", true, false, true, true, false,
         "Есть несохраненные данные, необходимо сохранить карту.", false, true},
        {"stored", true, false, false, false, false, nullptr, true, false},
    };
    // Bumped before each use, so the source card, a copy and a new card never share a number
    // within the loop.
    int number = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Drops the prompts of the previous case, since texts() is compared whole.
        prompts->clear();
        // Each card a number of its own: no question about a duplicate number.
        const auto source = storedCard(QStringLiteral("Каша ") + QString::fromUtf8(c.what),
                                       QString::number(++number), porridge, book, boiled);
        // A copy opens the stored source with -1 as the second argument. A new card opens with id
        // 0.
        auto w = openCard(c.stored ? source : 0, c.copy ? -1 : 0, porridge);
        // The copy gets a fresh number and another Text1(4) before the guard runs, so saving it
        // stores a distinct card.
        if (c.copy) {
            w->Text1(2)->setText(QString::number(++number));
            w->Text1(4)->setText(QStringLiteral("Копия"));
        }
        // A new card is filled in full. A stored card only has its Text1(4) changed, and only when
        // the case is marked edited.
        if (!c.stored)
            fillCard(*w, QStringLiteral("Новая ") + QString::fromUtf8(c.what),
                     QString::number(++number));
        else if (c.edited)
            w->Text1(4)->setText(QStringLiteral("Изменена ") + QString::fromUtf8(c.what));
        const long long before = count(QStringLiteral("SELECT count(*) FROM card_recipes"));
        EXPECT_EQ(w->RequireSavedCard(c.forDeletion, c.allowUnsaved), c.answer);
        EXPECT_EQ(texts(), c.message ? QStringList{QString::fromUtf8(c.message)} : QStringList());
        // Only the case passing with allowUnsaved leaves an edited card unsaved, so only its title
        // keeps the trailing asterisk.
        EXPECT_EQ(w->windowTitle().endsWith(QLatin1Char('*')), !c.saves && c.edited);
        // A save inserts a row only for a new card or a copy, while an edited stored card is saved
        // in place. For example, "stored, edited" expects before + 0 and "copy" expects before +
        // 1.
        EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM card_recipes")),
                  before + (c.saves && (!c.stored || c.copy) ? 1 : 0));
        // Whatever the path, the window is not left in copy mode; in the copy case the save ended
        // it.
        EXPECT_FALSE(w->copyMode());
    }
}

// With this title set and no field filled, the guard asks for the fields first rather than for a
// save. It also puts focus on Text1(2), the field the other tests fill with the card's number.
TEST_F(CardCommands, ANewCardWithoutItsMarkMustBeFilledFirst) {
    auto w = openCard(0, 0, porridge);
    w->setWindowTitle(QStringLiteral("Технологическая карта: Новая карта"));
    EXPECT_FALSE(w->RequireSavedCard(false, false));
    EXPECT_EQ(texts(), QStringList{QStringLiteral(
                           "Необходимо сначала заполнить поля для технологической карты.")});
    EXPECT_EQ(w->focusWidget(), w->Text1(2));
}

// Adds a milk line through the record editor that keyAdd opens. It then checks that the window
// takes the new row, selects it and shows the composition the editor recalculated.
TEST_F(CardCommands, AddingAnIngredientThroughTheRecordEditor) {
    const auto card = kitchenCard(QStringLiteral("Каша манная"), {{QStringLiteral("cost"), 5.0}});
    // One stored semolina line, so the added milk becomes the second row.
    line(card, semolina, 10, 10);
    auto w = openCard(card);
    // Shown, active and with the ingredient list focused, since keyAdd acts on the focused list
    // and opens nothing from a field.
    showActive(w.get());
    w->Spr2()->setFocus();
    // The handler runs when the editor dialog opens and must save the line itself through
    // Ok_Click.
    answerDialogs({[&](QDialog& dialog) {
        auto& editor = dynamic_cast<editors::frmSD1&>(dialog);
        ASSERT_TRUE(editor.isLoaded());
        // Mode 4 with FromCardWindow -1 is how the window asks for an ingredient line; outputs
        // open with mode 5.
        EXPECT_EQ(editor.mode(), 4);
        EXPECT_EQ(editor.request().FromCardWindow, -1);
        // The line's card is this card, and stays it.
        EXPECT_EQ(editor.Cm1(1)->currentData().toLongLong(), card);
        EXPECT_TRUE(editor.Cm1(1)->isLocked());
        editor.Text1(0)->setText(QStringLiteral("100"));
        choose(editor.Cm1(3), milk);
        editor.Text1(4)->setText(QStringLiteral("90"));
        editor.Text1(5)->setText(QStringLiteral("90"));
        prompts->queueAnswer(prompt::Answer::Yes); // recalculate the composition
        // On failure, every prompt text shown so far is printed, joined with '|'.
        ASSERT_EQ(editor.Ok_Click(), editors::OkResult::Saved)
            << texts().join(QLatin1Char('|')).toStdString();
    }});
    w->Toolbar1_ButtonClick(w->toolbarButton(QStringLiteral("keyAdd")));
    ASSERT_EQ(w->Spr2()->rowCount(), 2);
    // The editor leaves the new line's id in the global RecordId, and the window selects the row
    // carrying that id.
    const std::int64_t added = core::globals().RecordId;
    EXPECT_EQ(w->Spr2()->text(w->Spr2()->currentRow(), editors::IngredientIdColumn),
              QString::number(added));
    EXPECT_EQ(w->focusWidget(), w->Spr2());
    // The composition the editor recalculated is shown and the card counts as unchanged.
    EXPECT_EQ(w->TextH(0)->text(), QStringLiteral("3,7"));
    EXPECT_FALSE(w->windowTitle().endsWith(QLatin1Char('*')));
    EXPECT_EQ(w->Text1(8)->text(), QStringLiteral("5"));
    // Each toolbar click is logged with the window's title in parentheses, and the last such line
    // must name this card.
    EXPECT_TRUE(
        logLines()
            .filter(QStringLiteral("Кнопка тулбара"))
            .constLast()
            .endsWith(QStringLiteral(": Кнопка тулбара  (Технологическая карта: Каша манная)")));
    w->close();
    // Though the title carries no unsaved mark, the added line is still reported as a change (-1)
    // in what the closed window hands back.
    EXPECT_EQ(w->handedBack().ChangedFlag, -1);
}

// Commands with no list to act on, or whose editor is cancelled, must change nothing. The final
// texts() holding only the copy message shows none of them asked anything.
TEST_F(CardCommands, ListKeysAndTheToolbarOnAFieldOrACancelledEditor) {
    const auto card = kitchenCard(QStringLiteral("Каша"));
    // One output, selected below, so keyEdit has a row to open.
    const auto first = output(card, eaters, 200);
    auto w = openCard(card);
    showActive(w.get());
    w->Spr3()->selectRow(0);
    w->Text1(2)->setFocus();
    // keyEdit from a field opens the selected output; the editor is cancelled.
    answerDialogs({[&](QDialog& dialog) {
        auto& editor = dynamic_cast<editors::frmSD1&>(dialog);
        // Mode 5 opens an output, here the selected one, with the card as its parent.
        EXPECT_EQ(editor.mode(), 5);
        EXPECT_EQ(editor.request().RecordId, first);
        EXPECT_EQ(editor.request().ParentId, card);
        editor.Cancel_Click();
    }});
    w->Toolbar1_ButtonClick(w->toolbarButton(QStringLiteral("keyEdit")));
    // The editor was cancelled, so the outputs list still holds its one row.
    EXPECT_EQ(w->Spr3()->rowCount(), 1);
    // keyAdd from a field opens nothing; keys with a modifier do nothing.
    w->Text1(2)->setFocus();
    w->Toolbar1_ButtonClick(w->toolbarButton(QStringLiteral("keyAdd")));
    w->ListKeyCommand(Qt::Key_Insert, 1, w->Spr2());
    w->ListKeyCommand(editors::KeyDelete, 2, w->Spr3());
    // Escape with no modifier moves focus from each list to the other one, in both directions.
    w->ListKeyCommand(editors::KeyEscape, 0, w->Spr3());
    EXPECT_EQ(w->focusWidget(), w->Spr2());
    w->ListKeyCommand(editors::KeyEscape, 0, w->Spr2());
    EXPECT_EQ(w->focusWidget(), w->Spr3());
    // Asks nothing here, as the final texts() check confirms.
    w->Toolbar1_ButtonClick(w->toolbarButton(QStringLiteral("keyDelAll")));
    // keyMemo with a list focused opens nothing.
    w->Toolbar1_ButtonClick(w->toolbarButton(QStringLiteral("keyMemo")));
    // Copying from an empty list.
    w->CopyRow(w->Spr2());
    EXPECT_EQ(texts(), QStringList{QStringLiteral("Нет строк для копирования!")});
    w->Spr3()->selectRow(0);
    w->ShowListStatus(w->Spr3());
    // Counts are 1-based: the selected first row reads as row 1 of 1, with one row selected.
    EXPECT_EQ(status.last(), QStringLiteral("Строка: 1. Всего строк: 1. Выделено строк: 1."));
}

// A double click on a list with no rows opens the output editor for a new record, with RecordId 0.
TEST_F(CardCommands, ADoubleClickOnAnEmptyOutputsListAddsAnOutput) {
    const auto card = kitchenCard(QStringLiteral("Каша"));
    auto w = openCard(card);
    answerDialogs({[&](QDialog& dialog) {
        auto& editor = dynamic_cast<editors::frmSD1&>(dialog);
        EXPECT_EQ(editor.mode(), 5);
        EXPECT_EQ(editor.request().RecordId, 0);
        editor.Cancel_Click();
    }});
    w->ListDoubleClick(w->Spr3());
}

// Deletes the semolina row and agrees to the recalculation. It then checks the boxes and status
// texts, and that a second deletion with unsaved changes is stopped.
TEST_F(CardCommands, DeletingIngredientsOffersTheRecalculation) {
    const auto card =
        kitchenCard(QStringLiteral("Каша молочная"), {{QStringLiteral("protein"), 9.0}});
    line(card, milk, 100, 100);
    line(card, semolina, 10, 10);
    auto w = openCard(card);
    status.clear();
    // Before any recalculation the box shows the stored 9, not a value computed from the lines.
    EXPECT_EQ(w->TextH(0)->text(), QStringLiteral("9"));
    // Row 1 is the semolina line, the second one created.
    w->Spr2()->selectRow(1);
    prompts->queueAnswer(prompt::Answer::Yes); // delete
    prompts->queueAnswer(prompt::Answer::Yes); // recalculate the composition
    w->DeleteCardRows(w->Spr2());
    EXPECT_EQ(w->Spr2()->rowCount(), 1);
    EXPECT_EQ(w->Spr2()->currentRow(), 0);
    ASSERT_GE(texts().size(), 2);
    // The second prompt, the recalculation question, names the card in quotes.
    EXPECT_TRUE(texts()[1].contains(QStringLiteral("\"Каша молочная\"")));
    // The recalculated composition is read back into the boxes.
    EXPECT_EQ(w->TextH(0)->text(), QStringLiteral("3"));
    EXPECT_EQ(status, (QStringList{QStringLiteral("Идет удаление строк..."),
                                   QStringLiteral("Удалено строк: 1")}));
    // The recalculated values are not stored, so the title carries the unsaved mark.
    EXPECT_TRUE(w->windowTitle().endsWith(QLatin1Char('*')));
    // With unsaved changes the next deletion first saves the card.
    prompts->clear();
    // No answers are queued: the guard's save message is the only prompt, and as with any deletion
    // through the guard the row stays.
    w->DeleteCardRows(w->Spr2());
    EXPECT_EQ(texts(), QStringList{QStringLiteral(
                           "Есть несохраненные данные, необходимо сохранить карту.")});
    EXPECT_EQ(w->Spr2()->rowCount(), 1);
}

// Opens the description editor by a double click on Text2(5) and follows each way of closing it.
// Each case checks the field, the unsaved mark and that exactly the queued answers were asked for.
TEST_F(CardCommands, TheTextEditorsClosingPaths) {
    struct Case {
        const char* what;
        std::function<void(editors::frmEditTech&)> work;
        std::vector<prompt::Answer> answers;
        const char* field;
        bool marked;
    };
    // The typed text has spaces at both ends. The cases that accept it expect those spaces gone,
    // so the field reads "Варить 20 минут.\nПодавать горячей.".
    const auto type = [](editors::frmEditTech& e) {
        e.Text2()->setPlainText(QStringLiteral("  Варить 20 минут.\nПодавать горячей.  "));
    };
    // OK and Cancel never ask, and closing an unchanged editor asks nothing. Closing a changed
    // editor asks once: Yes keeps the text, No drops it and Cancel keeps the editor open.
    const Case cases[] = {
        {"OK unchanged", [](editors::frmEditTech& e) { e.Ok_Click(); }, {}, "Варить", false},
        {"OK changed",
         [&](editors::frmEditTech& e) {
             type(e);
             e.Ok_Click();
         },
         {},
         "Варить 20 минут.\nПодавать горячей.",
         true},
        {"Cancel",
         [&](editors::frmEditTech& e) {
             type(e);
             e.Cancel_Click();
         },
         {},
         "Варить",
         false},
        {"close, No",
         [&](editors::frmEditTech& e) {
             type(e);
             e.close();
         },
         {prompt::Answer::No},
         "Варить",
         false},
        {"close, Yes",
         [&](editors::frmEditTech& e) {
             type(e);
             e.close();
         },
         {prompt::Answer::Yes},
         "Варить 20 минут.\nПодавать горячей.",
         true},
        {"close, Cancel, then OK",
         [&](editors::frmEditTech& e) {
             type(e);
             // Shown first, so the refused close can be seen to leave the editor visible.
             e.show();
             EXPECT_FALSE(e.close());
             EXPECT_TRUE(e.isVisible());
             e.Ok_Click();
         },
         {prompt::Answer::Cancel},
         "Варить 20 минут.\nПодавать горячей.",
         true},
        {"close unchanged", [](editors::frmEditTech& e) { e.close(); }, {}, "Варить", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        prompts->clear();
        for (const prompt::Answer a : c.answers)
            prompts->queueAnswer(a);
        // Each case gets its own card, whose description starts as "Варить".
        auto w = openCard(kitchenCard(QStringLiteral("Каша"),
                                      {{QStringLiteral("description"), QStringLiteral("Варить")}}));
        answerDialogs({[&](QDialog& dialog) {
            auto& editor = dynamic_cast<editors::frmEditTech&>(dialog);
            EXPECT_EQ(editor.Text2()->toPlainText(), QStringLiteral("Варить"));
            c.work(editor);
        }});
        w->Text2_DblClick(5);
        EXPECT_EQ(w->Text2(5)->toPlainText(), QString::fromUtf8(c.field));
        EXPECT_EQ(w->windowTitle().endsWith(QLatin1Char('*')), c.marked);
        // One prompt per queued answer: no closing path asks more than the answers it consumes.
        EXPECT_EQ(texts().size(), static_cast<qsizetype>(c.answers.size()));
    }
}

// Recalculates the composition for the weight typed in Text4 and shows which boxes change and
// which stay.
TEST_F(CardCommands, RecalculationForAnotherWeight) {
    const auto card = kitchenCard(
        QStringLiteral("Каша"), {{QStringLiteral("protein"), 4.0}, {QStringLiteral("fat"), 1.25}});
    insert(QStringLiteral("card_vitamin"), {{QStringLiteral("id_card_recipes"), Id(card)},
                                            {QStringLiteral("id_vitamin"), Id(vitaminC)},
                                            {QStringLiteral("kol"), 0.5}});
    auto w = openCard(card);
    w->Text4()->setText(QStringLiteral("250"));
    // At 250, each stored value is scaled by 250 / 100 = 2.5: protein 4 becomes 10, fat 1.25
    // becomes 3.125 and the vitamin's 0.5 becomes 1.25.
    w->cmdCallc_Click();
    EXPECT_TRUE(texts().isEmpty());
    EXPECT_EQ(w->TextH(0)->text(), QStringLiteral("10"));
    EXPECT_EQ(w->TextH(1)->text(), QStringLiteral("3,12")); // 3,125 to the even neighbour
    EXPECT_EQ(w->TextH(2)->text(), QStringLiteral("0"));    // no stored value: the box stays
    EXPECT_EQ(w->TextH(4)->text(), QStringLiteral("1,25"));
    EXPECT_EQ(w->TextH(5)->text(), QStringLiteral("0")); // no vitamin row: the box stays
    // The recalculated values are not stored, so the title is marked.
    EXPECT_TRUE(w->windowTitle().endsWith(QLatin1Char('*')));
    // An unreadable weight scales everything to 0, so protein reads 0.
    w->Text4()->setText(QStringLiteral("abc"));
    w->cmdCallc_Click();
    EXPECT_EQ(w->TextH(0)->text(), QStringLiteral("0"));
    // A new card is saved first.
    auto fresh = openCard(0, 0, porridge);
    fresh->cmdCallc_Click();
    EXPECT_EQ(texts(), (QStringList{QStringLiteral("Необходимо сохранить карту."),
                                    QStringLiteral("Необходимо обязательно заполнить поле "
                                                   "\"Номер\".")}));
}

// Two cards are nested in each other. Deleting a line and recalculating must finish and leave the
// stored protein as it was.
TEST_F(CardCommands, AStoredCycleOfNestedCardsNeitherHangsNorChangesTheCard) {
    const auto first = kitchenCard(QStringLiteral("Запеканка"), {{QStringLiteral("protein"), 7.0}});
    const auto second = kitchenCard(QStringLiteral("Соус"));
    nestedLine(first, second, 20);
    nestedLine(second, first, 10);
    line(first, milk, 50, 50);
    auto w = openCard(first);
    // One level: the sauce shows its nested card by one row.
    ASSERT_EQ(w->Spr2()->rowCount(), 3);
    EXPECT_EQ(w->Spr2()->text(1, 2), QStringLiteral("    >Запеканка №1"));
    w->Spr2()->selectRow(2);
    prompts->queueAnswer(prompt::Answer::Yes); // delete the milk
    prompts->queueAnswer(prompt::Answer::Yes); // recalculate the composition
    w->DeleteCardRows(w->Spr2());
    EXPECT_TRUE(texts().join(QLatin1Char('|')).contains(QStringLiteral("Запеканка")));
    EXPECT_DOUBLE_EQ(field(QStringLiteral("card_recipes"), QStringLiteral("id"), first,
                           QStringLiteral("protein"))
                         .toDouble(),
                     7.0);
    // Neither the stored value checked above nor the box moves from 7 after the recalculation over
    // the cycle.
    EXPECT_EQ(w->TextH(0)->text(), QStringLiteral("7"));
}
