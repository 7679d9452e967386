// Typing into the editor's text fields: the number checks, the journal's total, the sums of
// a stock line and the quantities of a menu-requirement line.
#include "editorfixture.h"
#include "messageboxes.h"

#include "core/globals.h"
#include "editors/numberentry.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

using editors::frmSD1;

namespace {

// The quantities of a product of a dish in a menu-requirement's working copy.
core::OpenRequest requirementLine(std::int64_t eaterType, std::int64_t meal, std::int64_t dish,
                                  std::int64_t product, std::int64_t workingCopy, int grouping) {
    // Grouping goes into MenuTypeStatus: the tests pass 2 with one eater type and meal, and 1 with
    // zeros for both to take every eater type together.
    core::OpenRequest r(core::WindowMode::RequirementLines);
    r.RequirementEaterTypeId = eaterType;
    r.RequirementMealId = meal;
    r.RequirementCardId = dish;
    r.RequirementProductId = product;
    r.WorkingRequirementId = workingCopy;
    r.MenuTypeStatus = grouping;
    return r;
}

// Types a text into a field and leaves it.
void enter(frmSD1& editor, int field, const QString& text) {
    // setText alone runs no leave handler, so the handler is called directly as leaving the field
    // would.
    editor.Text1(field)->setText(text);
    editor.Text1_LostFocus(field);
}

} // namespace

TEST_F(EditorTest, NumberFieldsAreCheckedWhenLeft) {
    auto editor = open(request(24));
    // The sum is entered first so that the refused price can be seen putting it back to 0.
    enter(*editor, 4, QStringLiteral("123"));
    // Two commas make no decimal number; the message carries a warning icon.
    enter(*editor, 3, QStringLiteral("1,2,3"));
    EXPECT_EQ(texts(), QStringList{editors::DecimalNumberMessage});
    EXPECT_EQ(prompts->messages().back().icon, prompt::Icon::Warning);
    // The sum of a stock line goes back to 0 with a refused price.
    EXPECT_EQ(editor->Text1(4)->text(), QStringLiteral("0"));
    prompts->clear();
    // A negative number is kept, with only an information message, and its point is shown as a
    // comma.
    enter(*editor, 6, QStringLiteral("-2.5"));
    EXPECT_EQ(texts(), QStringList{editors::NegativeValueMessage});
    EXPECT_EQ(prompts->messages().back().icon, prompt::Icon::Information);
    EXPECT_EQ(editor->Text1(6)->text(), QStringLiteral("-2,5"));
    prompts->clear();
    // An empty number field is set to 0 on leaving.
    enter(*editor, 6, QString());
    EXPECT_EQ(editor->Text1(6)->text(), QStringLiteral("0"));
    // Field 9 has no number check, so nothing is said.
    enter(*editor, 9, QStringLiteral("abc"));
    EXPECT_TRUE(texts().isEmpty());

    // A whole-number field refuses what reads no number, and keeps 1,5.
    auto output = open(request(5));
    enter(*output, 2, QStringLiteral("abc"));
    EXPECT_EQ(texts(), QStringList{editors::WholeNumberMessage});
    // The whole-number field adds no second message for 1,5 and keeps the text as typed.
    enter(*output, 2, QStringLiteral("1,5"));
    EXPECT_EQ(texts().size(), 1);
    EXPECT_EQ(output->Text1(2)->text(), QStringLiteral("1,5"));
}

TEST_F(EditorTest, ARefusedNumberLeftByTabComesBackSelected) {
    auto editor = open(request(24));
    editor->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(editor.get()));
    QLineEdit* price = editor->Text1(3);
    price->setFocus();
    price->setText(QStringLiteral("1.2.3"));
    // A real message box is used here instead of the scripted prompt, so the focus handling runs
    // as it would for a user; `shown` captures its text.
    RealMessageBoxes boxes;
    boxes.closeNext();
    // Tab leaves the field through Qt's focus change, not through a direct handler call.
    QTest::keyClick(price, Qt::Key_Tab);
    // A short wait lets the queued focus events run before focus is checked.
    QTest::qWait(50);
    EXPECT_EQ(boxes.shown, editors::DecimalNumberMessage);
    EXPECT_EQ(editor->focusWidget(), price);
    // Focus comes back to the field with its whole text selected, the points shown as commas.
    EXPECT_EQ(price->selectedText(), QStringLiteral("1,2,3"));
}

TEST_F(EditorTest, ACommentLineLeftWithoutWeightsStoresNone) {
    const std::int64_t kg = unit(QStringLiteral("кг"), 1000);
    const std::int64_t soup =
        insert(QStringLiteral("card_recipes"), {{QStringLiteral("cname"), QStringLiteral("Суп")}});
    insert(QStringLiteral("recipes"),
           {{QStringLiteral("id_card_recipes"), Id(soup)},
            {QStringLiteral("id_product"), Id(product(QStringLiteral("Картофель"), kg))},
            {QStringLiteral("brutto"), 50},
            {QStringLiteral("netto"), 40}});
    core::OpenRequest r = request(4);
    // The soup card is preset, so the new line belongs to it.
    r.SecondPresetId = soup;
    auto editor = open(r);
    // Field 7 checked makes the line a comment, stored with isComment set.
    editor->Ch1(7)->setChecked(true);
    editor->Cm1(3)->setEditText(QStringLiteral("Картофель очищают"));
    editor->Cm1(8)->setCurrentIndex(0);
    // A new line starts with an output of 100.
    ASSERT_EQ(editor->Text1(0)->text(), QStringLiteral("100"));
    for (int weight : {4, 5}) {
        // Unlike field 6 of a stock line, which became 0, a cleared weight stays empty after
        // leaving.
        editor->Text1(weight)->clear();
        editor->Text1_LostFocus(weight);
        EXPECT_TRUE(editor->Text1(weight)->text().isEmpty()) << weight;
    }
    ASSERT_EQ(editor->Ok_Click(), editors::OkResult::Saved) << texts().join('\n').toStdString();
    const auto line = db().queryFirst(
        QStringLiteral(
            "SELECT brutto, netto, comment FROM recipes WHERE isComment<>0 AND id_card_recipes=?"),
        {Id(soup)});
    ASSERT_TRUE(line.has_value());
    // The comment line stores no weights at all, not zeros.
    EXPECT_TRUE(line->at(0).isNull());
    EXPECT_TRUE(line->at(1).isNull());
    EXPECT_EQ(line->at(2).toString(), QStringLiteral("Картофель очищают"));
}

TEST_F(EditorTest, JournalTotalIsEatersTimesVitamin) {
    auto editor = open(request(16));
    enter(*editor, 3, QStringLiteral("25"));
    enter(*editor, 4, QStringLiteral("0,5"));
    // 25 eaters times 0,5 gives 12,5.
    EXPECT_EQ(editor->Text1(5)->text(), QStringLiteral("12,5"));
    editor->Text1(3)->setText(QString());
    // Leaving the vitamin field recomputes the total, with the empty eater count read as 0.
    editor->Text1_LostFocus(4);
    EXPECT_EQ(editor->Text1(5)->text(), QStringLiteral("0"));
}

TEST_F(EditorTest, StockLineSumsFollowQuantityPriceAndVat) {
    // VAT is switched on with a general rate of 20.
    db().execute(QStringLiteral("UPDATE inf SET NDS=-1, NDS_PR=20"));
    const std::int64_t kg = unit(QStringLiteral("кг"), 1000);
    // This product has its own rate of 10, which applies instead of the general one.
    product(QStringLiteral("Масло сливочное"), kg, {{QStringLiteral("P_NDS"), 10}});
    product(QStringLiteral("Соль"), kg);
    auto editor = open(request(24));
    editor->Cm1(0)->setCurrentIndex(editor->Cm1(0)->findText(QStringLiteral("Масло сливочное")));
    enter(*editor, 2, QStringLiteral("12,5"));
    enter(*editor, 3, QStringLiteral("40"));
    // 12,5 times 40 is 500, and 500 plus 10% is 550.
    EXPECT_EQ(editor->Text1(4)->text(), QStringLiteral("500"));
    EXPECT_EQ(editor->Text1(5)->text(), QStringLiteral("550"));
    enter(*editor, 4, QStringLiteral("510"));
    // A typed sum sets the price back: 510 / 12,5 = 40,8, and 510 plus 10% is 561.
    EXPECT_EQ(editor->Text1(3)->text(), QStringLiteral("40,8"));
    EXPECT_EQ(editor->Text1(5)->text(), QStringLiteral("561"));
    // Entering the sum with VAT brings it up to date, also unchanged.
    editor->Text1(5)->setText(QString());
    editor->Text1_GotFocus(5);
    EXPECT_EQ(editor->Text1(5)->text(), QStringLiteral("561"));
    // A product without a rate of its own: the general one.
    editor->Cm1(0)->setCurrentIndex(editor->Cm1(0)->findText(QStringLiteral("Соль")));
    enter(*editor, 3, QStringLiteral("4"));
    // The quantity 12,5 stays, so 12,5 times 4 is 50, and the general 20% gives 60.
    EXPECT_EQ(editor->Text1(5)->text(), QStringLiteral("60"));

    // An order line: the sum is read-only and leaving it sets the price.
    auto order = open(request(28));
    enter(*order, 2, QStringLiteral("4"));
    order->Text1(4)->setText(QStringLiteral("10"));
    order->Text1_LostFocus(4);
    // The price is the sum over the quantity: 10 / 4 = 2,5.
    EXPECT_EQ(order->Text1(3)->text(), QStringLiteral("2,5"));
}

TEST_F(EditorTest, MenuRequirementQuantityOfOneTypeOfEater) {
    const std::int64_t kg = unit(QStringLiteral("кг"), 1000);
    const std::int64_t buckwheat = product(QStringLiteral("Крупа гречневая*"), kg);
    const std::int64_t porridge = card(QStringLiteral("Каша гречневая"));
    const std::int64_t garnish = card(QStringLiteral("Гарнир"));
    // Rows of the same product, eater type 4, meal 2 and working copy 1, differing by dish.
    const auto row = [&](std::int64_t dish, double kol, double kolv) {
        insert(QStringLiteral("MENUTR_POINT1"), {{QStringLiteral("id_product"), Id(buckwheat)},
                                                 {QStringLiteral("id_type_eating"), 4},
                                                 {QStringLiteral("id_eating"), 2},
                                                 {QStringLiteral("id_card"), Id(dish)},
                                                 {QStringLiteral("IDM1"), 1},
                                                 {QStringLiteral("kol"), kol},
                                                 {QStringLiteral("kolv"), kolv},
                                                 {QStringLiteral("kolN"), kol},
                                                 {QStringLiteral("kolNv"), kolv}});
    };
    // Another dish of the same meal stands first: its 10 eaters must not be taken.
    row(garnish, 40, 0.4);
    row(porridge, 40, 1);
    // One eater type and one meal, grouping 2.
    auto editor = open(requirementLine(4, 2, porridge, buckwheat, 1, 2));
    // The trailing asterisk of the product's name is not shown in the title.
    EXPECT_EQ(editor->windowTitle(), QStringLiteral("Продукт: Крупа гречневая"));
    // The label carries the unit's name.
    EXPECT_EQ(editor->Label1(2)->text(), QStringLiteral("Общее кол-во (кг)"));
    // The porridge row's kol and kolv are shown, not those of the garnish row that stands first.
    EXPECT_EQ(editor->Text1(1)->text(), QStringLiteral("40"));
    EXPECT_EQ(editor->Text1(2)->text(), QStringLiteral("1"));

    // Before any change nothing is recalculated.
    enter(*editor, 1, QStringLiteral("40"));
    EXPECT_TRUE(texts().isEmpty());
    editor->Text1(1)->setText(QStringLiteral("60"));
    prompts->queueAnswer(prompt::Answer::Yes);
    editor->Text1_LostFocus(1);
    EXPECT_EQ(texts(),
              QStringList{QStringLiteral("Пересчитать данные поля \"Общее кол-во (кг)\"?")});
    // The numbers match 1 kg over 40 g giving 25 eaters; 60 g times 25 is 1500 g, shown as 1,5 kg.
    EXPECT_EQ(editor->Text1(2)->text(), QStringLiteral("1,5"));
    EXPECT_EQ(editor->RequirementEaterCount, 25);
    // Leaving the same field again asks nothing; No leaves the partner.
    editor->Text1_LostFocus(1);
    EXPECT_EQ(texts().size(), 1);
    editor->Text1(5)->setText(QStringLiteral("2"));
    prompts->queueAnswer(prompt::Answer::No);
    // No leaves the partner field at its old value of 40.
    editor->Text1_LostFocus(5);
    EXPECT_EQ(editor->Text1(4)->text(), QStringLiteral("40"));
    editor->Text1_LostFocus(5);
    // The second leave adds no question, so only two were asked in all.
    EXPECT_EQ(texts().size(), 2);
}

TEST_F(EditorTest, MenuRequirementQuantityOfEveryTypeTogether) {
    // One piece is 50 g, and rule_okr is set on the egg.
    const std::int64_t piece = unit(QStringLiteral("шт"), 50);
    const std::int64_t egg =
        product(QStringLiteral("Яйцо"), piece, {{QStringLiteral("rule_okr"), 1}});
    const std::int64_t dish = card(QStringLiteral("Омлет"));
    // Two eater types: 30 g with 12 pieces and 20 g with 4 pieces.
    for (const auto& [type, kol, kolv] : {std::tuple{1, 30.0, 12.0}, std::tuple{2, 20.0, 4.0}})
        insert(QStringLiteral("MENUTR_POINT1"), {{QStringLiteral("id_product"), Id(egg)},
                                                 {QStringLiteral("id_type_eating"), type},
                                                 {QStringLiteral("id_card"), Id(dish)},
                                                 {QStringLiteral("IDM1"), 3},
                                                 {QStringLiteral("kol"), kol},
                                                 {QStringLiteral("kolv"), kolv}});
    auto editor = open(requirementLine(0, 0, dish, egg, 3, 1));
    // The fields show the sums over both rows: 30 + 20 and 12 + 4.
    EXPECT_EQ(editor->Text1(1)->text(), QStringLiteral("50"));
    EXPECT_EQ(editor->Text1(2)->text(), QStringLiteral("16"));
    // The per-type shares are filled on activation.
    editor->Form_Activate();
    // 30 and 20 of 50 give 60 and 40; 12 and 4 of 16 give 75 and 25; the third list stays empty.
    EXPECT_EQ(editor->RequirementLineShares[0], (std::vector<double>{60, 40}));
    EXPECT_EQ(editor->RequirementLineShares[1], (std::vector<double>{75, 25}));
    EXPECT_TRUE(editor->RequirementLineShares[2].empty());
    // 55 g over both: 33 g for 20 eaters (13,2 pieces, so 14) and 22 g for 10 (4,4, so 5).
    editor->Text1(1)->setText(QStringLiteral("55"));
    prompts->queueAnswer(prompt::Answer::Yes);
    editor->Text1_LostFocus(1);
    // The rounded-up pieces are added: 14 + 5 = 19.
    EXPECT_EQ(editor->Text1(2)->text(), QStringLiteral("19"));
    // The tag is brought in step with the new text.
    EXPECT_EQ(frmSD1::Tag(editor->Text1(2)), QStringLiteral("19"));
}

TEST_F(EditorTest, RecalculationOnTheWayToOkRunsTheOkCommand) {
    const std::int64_t kg = unit(QStringLiteral("кг"), 1000);
    const std::int64_t salt = product(QStringLiteral("Соль"), kg);
    const std::int64_t soup = card(QStringLiteral("Суп"));
    // One row: 2 g per eater and 0,05 kg in all, which matches 25 eaters.
    insert(QStringLiteral("MENUTR_POINT1"), {{QStringLiteral("id_product"), Id(salt)},
                                             {QStringLiteral("id_type_eating"), 1},
                                             {QStringLiteral("id_card"), Id(soup)},
                                             {QStringLiteral("IDM1"), 1},
                                             {QStringLiteral("kol"), 2},
                                             {QStringLiteral("kolv"), 0.05}});
    auto editor = open(requirementLine(1, 0, soup, salt, 1, 1));
    showActive(editor.get());
    // Typed in the field, which is then left for OK as a click on OK leaves it.
    editor->Text1(1)->setFocus();
    editor->Text1(1)->setText(QStringLiteral("3"));
    prompts->queueAnswer(prompt::Answer::Yes);
    // Moving focus to OK leaves the field. Yes recalculates 3 g times 25 as 0,075 kg, and then the
    // OK command itself runs, saving and hiding the window.
    editor->OkButton()->setFocus();
    EXPECT_EQ(editor->Text1(2)->text(), QStringLiteral("0,075"));
    EXPECT_EQ(core::globals().ChangedFlag, -1);
    EXPECT_FALSE(editor->isVisible());
}
