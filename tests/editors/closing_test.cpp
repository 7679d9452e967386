// Keys and every way of closing the editor.
#include "editorfixture.h"

#include "core/globals.h"
#include "core/listdialogstate.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTest>

using editors::frmSD1;
using editors::OkResult;
using prompt::Answer;

namespace {

// An editor whose saving answers as the test says, and notes what the fields held then.
class ScriptedSave : public frmSD1 {
public:
    using frmSD1::frmSD1;
    // What SaveRecord reports back to the closing logic; Refused keeps the window open.
    OkResult answer = OkResult::Refused;
    int saves = 0;
    QString productText;

protected:
    // Counts the calls and notes the list text as it stood when the save ran, which shows whether
    // leaving the list happened first; editors with no Cm1(0) skip the note.
    OkResult SaveRecord() override {
        ++saves;
        if (Cm1(0))
            productText = Cm1(0)->currentText();
        return answer;
    }
};

const QString SaveQuestion = QStringLiteral("Сохранить изменения?");

} // namespace

// Escape asks only when there is something unsaved: an unchanged row closes at once, while a copy
// asks even untouched. Yes, No and Cancel then save, discard or stay. Modes 40, 39 and 58 close
// without asking even after MarkModified. The question always uses YesNoCancel buttons and a
// warning icon.
TEST_F(EditorTest, CancelAndEscAskOnlyForAChangedRow) {
    const std::int64_t store = 1;
    struct Case {
        int mode;
        std::int64_t id;
        int copy;
        bool change;
        std::optional<Answer> answer;
        bool closed;
    };
    const Case cases[] = {
        {37, store, 0, false, std::nullopt, true},     // unchanged: closes at once
        {37, store, -1, false, Answer::Cancel, false}, // a copy asks at once; Cancel stays
        {37, store, -1, false, Answer::No, true},
        {37, store, 0, true, Answer::Yes, true}, // saved
        {37, store, 0, true, Answer::Cancel, false},
        {40, 0, 0, true, std::nullopt, true}, // the find, the print options: no question
        {39, 1, 0, true, std::nullopt, true},
        {58, 1, 0, true, std::nullopt, true},
    };
    for (const Case& c : cases) {
        prompts->clear();
        // Reset on every pass because a Yes in an earlier case leaves it at -1.
        core::globals().ChangedFlag = 0;
        auto editor = open(request(c.mode, c.id, c.copy));
        showActive(editor.get());
        if (c.change)
            editor->MarkModified();
        if (c.answer)
            prompts->queueAnswer(*c.answer);
        QTest::keyClick(editor.get(), Qt::Key_Escape);
        EXPECT_EQ(texts(), c.answer ? QStringList{SaveQuestion} : QStringList{})
            << c.mode << " " << c.copy;
        if (c.answer) {
            EXPECT_EQ(prompts->messages().back().buttons, prompt::Buttons::YesNoCancel);
            EXPECT_EQ(prompts->messages().back().icon, prompt::Icon::Warning);
        }
        EXPECT_EQ(editor->isVisible(), !c.closed) << c.mode << " " << c.copy;
        EXPECT_EQ(core::globals().ChangedFlag, c.answer == Answer::Yes ? -1 : 0);
    }
}

// With the save refused, Yes from either Cancel or the close box runs SaveRecord once and keeps
// the window, the typed text, Modified and ChangedFlag 0 unchanged. A save that succeeds closes
// the window and sets ChangedFlag to -1, which is reset before the next pass.
TEST_F(EditorTest, ARefusedSaveKeepsTheWindowAndItsValues) {
    const std::int64_t supplier = insert(
        QStringLiteral("supplier"), {{QStringLiteral("sname"), QStringLiteral("Молокозавод")}});
    for (const bool byCloseBox : {false, true}) {
        ScriptedSave editor(request(29, supplier));
        showActive(&editor);
        editor.Text1(1)->setText(QStringLiteral("Иванова М.П."));
        prompts->queueAnswer(Answer::Yes);
        if (byCloseBox)
            editor.close();
        else
            editor.Cancel_Click();
        EXPECT_EQ(editor.saves, 1);
        EXPECT_TRUE(editor.isVisible()) << byCloseBox;
        EXPECT_EQ(editor.Text1(1)->text(), QStringLiteral("Иванова М.П."));
        EXPECT_TRUE(editor.Modified);
        EXPECT_EQ(core::globals().ChangedFlag, 0);

        // Saved this time: the window goes.
        editor.answer = OkResult::Saved;
        prompts->queueAnswer(Answer::Yes);
        if (byCloseBox)
            editor.close();
        else
            editor.Cancel_Click();
        EXPECT_FALSE(editor.isVisible());
        EXPECT_EQ(core::globals().ChangedFlag, -1);
        core::globals().ChangedFlag = 0;
    }
    // The close box: No closes without saving, Cancel stays.
    ScriptedSave editor(request(29, supplier));
    showActive(&editor);
    editor.MarkModified();
    prompts->queueAnswer(Answer::Cancel);
    editor.close();
    EXPECT_TRUE(editor.isVisible());
    prompts->queueAnswer(Answer::No);
    editor.close();
    EXPECT_FALSE(editor.isVisible());
    // Neither Cancel nor No ran SaveRecord; only Yes does.
    EXPECT_EQ(editor.saves, 0);
}

// Enter moves to the next field, and from the last field to OK without closing the window. It
// skips a heading and stays inside a memo box. Ctrl+Enter in a list first leaves the list, which
// clears "Мукаа" because it matches no product, so SaveRecord sees an empty text, then saves and
// closes.
TEST_F(EditorTest, EnterMovesToTheNextFieldAndCtrlEnterSaves) {
    auto units = open(request(30));
    showActive(units.get());
    units->Text1(0)->setFocus();
    QTest::keyClick(units->Text1(0), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), units->Text1(1));
    // From the last field to OK.
    QTest::keyClick(units->Text1(1), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), units->OkButton());
    EXPECT_TRUE(units->isVisible());

    // A heading is passed over.
    auto norm = open(request(38));
    showActive(norm.get());
    norm->Cm1(0)->setFocus();
    QTest::keyClick(norm->Cm1(0), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), norm->Text1(2));
    // Enter in a memo is a new line.
    auto supplier = open(request(29));
    showActive(supplier.get());
    supplier->Text2(3)->setFocus();
    QTest::keyClick(supplier->Text2(3), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), supplier->Text2(3));

    // Ctrl+Enter in a list: leaving the list first (a text that is no entry goes), then OK.
    const std::int64_t kg = unit(QStringLiteral("кг"), 1000);
    product(QStringLiteral("Мука"), kg);
    ScriptedSave editor(request(14));
    editor.answer = OkResult::Saved;
    showActive(&editor);
    editor.Cm1(0)->setFocus();
    editor.Cm1(0)->setEditText(QStringLiteral("Мукаа"));
    QTest::keyClick(editor.Cm1(0), Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(editor.saves, 1);
    EXPECT_EQ(editor.productText, QString());
    EXPECT_FALSE(editor.isVisible());
    EXPECT_EQ(core::globals().ChangedFlag, -1);
}

// The first focus depends on the mode and on whether an existing row is edited. A stored line in
// mode 4 focuses Text1(4), while a copy or a new line focuses Cm1(3). The check compares
// objectName, so these windows name their widgets after their accessors.
TEST_F(EditorTest, FocusGoesWhereEachModeExpectsIt) {
    const std::int64_t kg = unit(QStringLiteral("кг"), 1000);
    const std::int64_t soup = card(QStringLiteral("Суп"));
    const std::int64_t line =
        insert(QStringLiteral("recipes"),
               {{QStringLiteral("id_card_recipes"), Id(soup)},
                {QStringLiteral("id_product"), Id(product(QStringLiteral("Лук"), kg))}});
    struct Case {
        int mode;
        std::int64_t id;
        int copy;
        const char* focused;
    };
    const Case cases[] = {
        {4, line, 0, "Text1(4)"}, {4, line, -1, "Cm1(3)"}, {4, 0, 0, "Cm1(3)"},
        {14, 0, 0, "Cm1(1)"},     {8, 0, 0, "Cm1(1)"},     {6, 0, 0, "Cm1(3)"},
    };
    for (const Case& c : cases) {
        auto editor = open(request(c.mode, c.id, c.copy));
        showActive(editor.get());
        ASSERT_NE(QApplication::focusWidget(), nullptr) << c.mode;
        EXPECT_EQ(QApplication::focusWidget()->objectName(), QString::fromUtf8(c.focused))
            << c.mode << " " << c.id << " " << c.copy;
    }
    // The help button opens the manual through the main window.
    int opened = 0;
    // The help button goes through the hook in listState, so counting calls here proves it fires
    // exactly once per click.
    core::listState().OpenHelpManual = [&opened] { ++opened; };
    auto editor = open(request(30));
    editor->HelpButton()->click();
    EXPECT_EQ(opened, 1);
}
