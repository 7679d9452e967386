// The product replacement of a requirement line: its load, the three sources, the quantities
// and stock of the substitute, the partial replacement and the writing.
#include "mtdialogsfixture.h"

#include "menureq/form1.h"

namespace {

using namespace menureq;

class Form1Test : public MtTest {
protected:
    void SetUp() override {
        MtTest::SetUp();
        // Stock keeping starts off, so the shown stock is "0"; tests that need the stock source
        // call stockOn before they open the dialog.
        settingsRow(QStringLiteral("VestSkl=0"));
        carrot = product(QStringLiteral("Морковь"), 0, kg);
        apple = product(QStringLiteral("Яблоко"), 0, kg);
        draftId = draft();
        // The line carries 80 g brutto and 60 g netto a head, 0.8 and 0.6 kg in all, and an output
        // of 200; beetLine is the IDMP1 that draftLine reads back after a write.
        beetLine = line(draftId, {beet, young, borsch, lunch, 80, 60, 0.8, 0.6, 200}, true);
        in.ReplacedProductId = beet;
        in.ReplacedMealId = lunch;
        in.ReplacedCardId = borsch;
        in.ReplacedEaterTypeId = young;
        in.ReplacedEaterCount = 10;
        // Passed in as text: the load shows it as the stock only once stock keeping is on.
        in.ReplacedStockText = QStringLiteral("4,5");
        // Shown as the need only when no draft line matches the replaced product, eater type and
        // meal, as with eater type 0 below.
        in.ReplacedNeedText = QStringLiteral("0,9 кг");
        in.LineDraftId = draftId;
        // Kind 2 makes ReplacedMealId a meal; kind 1 makes it a dish category, as the load test
        // shows.
        in.MenuTypeKind = 2;
        in.RequirementDayMenuId = dayMenu;
        in.ReplacedDayMenuDate = day;
    }
    // Each call builds a new dialog from the current inputs and drops the one before, so a test
    // can change in and reopen; the dialog writes its changed mark into flag.
    ProductReplacement& open() {
        dialog = std::make_unique<ProductReplacement>(db(), in, flag);
        dialog->Form_Load();
        return *dialog;
    }
    // Columns come back in a fixed order the tests index by: 0 product, 1 kol, 2 kolv, 3 kolN, 4
    // kolNv, 5 ost, 6 output, 7 id_eating; kol and kolN hold grams a head, kolv and kolNv
    // kilograms in all. The row must exist.
    db::Row draftLine(std::int64_t id) {
        return *db().queryFirst(
            QStringLiteral("SELECT id_product, kol, kolv, kolN, kolNv, ost, "
                           "output, id_eating FROM menutr_point1 WHERE IDMP1=?"),
            {Id(id)});
    }
    void stockOn() { settingsRow(QStringLiteral("VestSkl=-1")); }

    std::int64_t carrot = 0, apple = 0, draftId = 0, beetLine = 0;
    ReplacementInputs in;
    int flag = 0;
    std::unique_ptr<ProductReplacement> dialog;
};

TEST_F(Form1Test, TheLoadShowsTheLineWithItsUnitAndTheNeedOfTheWorkingCopy) {
    ProductReplacement& d = open();
    const ReplacementView& v = d.view();
    EXPECT_EQ(v.caption, QStringLiteral("Замена продукта Свекла"));
    EXPECT_EQ(v.unitName, QStringLiteral("кг"));
    EXPECT_EQ(v.mealCaption, QStringLiteral("Прием пищи:"));
    EXPECT_EQ(v.mealName, QStringLiteral("Обед"));
    EXPECT_EQ(v.dishName, QStringLiteral("Борщ"));
    EXPECT_EQ(v.eaterTypeName, QStringLiteral("1-4"));
    EXPECT_EQ(v.eaterCount, QStringLiteral("10"));
    EXPECT_EQ(v.stock, QStringLiteral("0")); // stock keeping off
    EXPECT_EQ(v.needBrutto, QStringLiteral("0,8"));
    EXPECT_EQ(v.needNetto, QStringLiteral("0,6"));
    EXPECT_EQ(v.selectedOption, 0); // no source
    EXPECT_TRUE(v.candidates.empty());
    // A load that finds no source leaves the line unmarked.
    EXPECT_EQ(flag, 0);

    stockOn();
    in.MenuTypeKind = 1;
    in.ReplacedMealId = soups; // a category menu names the dish category
    // Eater type 0 is shown as all eater types.
    in.ReplacedEaterTypeId = 0;
    const ReplacementView& all = open().view();
    EXPECT_EQ(all.stock, QStringLiteral("4,5"));
    EXPECT_EQ(all.mealCaption, QStringLiteral("Категория блюда:"));
    EXPECT_EQ(all.mealName, QStringLiteral("Супы"));
    EXPECT_EQ(all.eaterTypeName, QStringLiteral("Все довольствующиеся"));
    EXPECT_EQ(all.needBrutto, QStringLiteral("0,9 кг")); // no line of "all types"
}

TEST_F(Form1Test, RecipeVariantsComeFirstAndScaleByTheOutputAndTheEaters) {
    // 25 eaters of the young type: the totals below come from this count, not from
    // ReplacedEaterCount.
    db().execute(QStringLiteral("UPDATE quantity_eating SET quantity=25 WHERE id_type_eating=?"),
                 {Id(young)});
    // The recipe's own beet line, 40 g brutto and 30 g netto, that the two variants hang from.
    const auto main = BookTest::line(borsch, beet, 40, 30);
    variantOf(main, borsch, carrot, 120, 100);
    variantOf(main, borsch, apple, 50, 40);
    // A replacement-book entry as well, to show the recipe variants still take option 1 while
    // option 2 stays enabled.
    add(QStringLiteral("replace"), {{QStringLiteral("id_product"), Id(beet)},
                                    {QStringLiteral("id_product_replace"), Id(milk)},
                                    {QStringLiteral("pr_weight"), 100},
                                    {QStringLiteral("repl_weight"), 80}});
    ProductReplacement& d = open();
    EXPECT_EQ(d.view().selectedOption, 1);
    EXPECT_TRUE(d.view().option2Enabled);
    ASSERT_EQ(d.view().candidates.size(), 2u);
    EXPECT_EQ(d.view().candidates[0].name, QStringLiteral("Морковь")); // by name
    // 240 and 200 are the carrot variant's 120 and 100 doubled; at 25 eaters 240 g gives 6 kg and
    // 200 g gives 5 kg.
    EXPECT_EQ(d.view().text1, QStringLiteral("240"));
    EXPECT_EQ(d.view().text4, QStringLiteral("200"));
    EXPECT_EQ(d.view().text3, QStringLiteral("6"));
    EXPECT_EQ(d.view().text5, QStringLiteral("5"));
    // A source chosen by the load marks the dialog, so flag turns -1 and the caption gains " *".
    EXPECT_EQ(flag, -1);
    EXPECT_EQ(d.view().caption, QStringLiteral("Замена продукта Свекла *"));

    // A variant put in lists the other variants and the main line's product.
    in.ReplacedProductId = carrot;
    ProductReplacement& v = open();
    ASSERT_EQ(v.view().candidates.size(), 2u);
    EXPECT_EQ(v.view().candidates[0].productId, beet);
    EXPECT_EQ(v.view().candidates[1].productId, apple);
}

TEST_F(Form1Test, TheReplacementBookConvertsThePortionByItsWeights) {
    // The line's need becomes 50 g brutto and 40 g netto a head.
    db().execute(QStringLiteral("UPDATE menutr_point1 SET kol=50, kolN=40"));
    add(QStringLiteral("replace"), {{QStringLiteral("id_product"), Id(beet)},
                                    {QStringLiteral("id_product_replace"), Id(milk)},
                                    {QStringLiteral("pr_weight"), 100},
                                    {QStringLiteral("repl_weight"), 80}});
    // No recipe variants here, so the book is the first source and option 1 is disabled.
    ProductReplacement& d = open();
    EXPECT_EQ(d.view().selectedOption, 2);
    EXPECT_FALSE(d.view().option1Enabled);
    // 50 g times repl_weight 80 over pr_weight 100 gives 40, and the 40 g netto the same way gives
    // 32.
    EXPECT_EQ(d.view().text1, QStringLiteral("40"));
    EXPECT_EQ(d.view().text4, QStringLiteral("32"));
    EXPECT_EQ(d.view().text3, QStringLiteral("1")); // 0.4 kg for 10 eaters, whole units
    EXPECT_EQ(d.view().substituteUnit, QStringLiteral("кг"));
    EXPECT_EQ(flag, -1);
}

TEST_F(Form1Test, TheStockSourceListsEveryBatchAndShowsTheBalanceAtTheDay) {
    stockOn();
    // Milk has two batches before the day, carrot one after it, and beet one that must not be
    // offered as its own substitute.
    const auto milkBatch = batch(milk, receipt(QDate(2026, 3, 1), true), store, kg, 10, 60);
    batch(milk, receipt(QDate(2026, 3, 2), true), store, kg, 2, 60);
    batch(carrot, receipt(QDate(2026, 3, 20), true), store, kg, 5, 30); // after the day
    batch(beet, receipt(QDate(2026, 3, 1), true), store, kg, 5, 30);    // the product itself
    // Of milk's first batch 3 go out on the day and 1 is written off the day after, which the
    // balance at the day leaves out.
    expense(milkBatch, 3, day, true);
    writeOff(milkBatch, 1, day.addDays(1), true);
    ProductReplacement& d = open();
    EXPECT_EQ(d.view().selectedOption, 3);
    EXPECT_EQ(flag, 0); // the load's own choice of the stock source does not mark
    // Each batch is a candidate of its own, so milk appears twice, and the carrot batch received
    // after the day is listed too.
    ASSERT_EQ(d.view().candidates.size(), 3u);
    EXPECT_EQ(d.view().candidates[0].name, QStringLiteral("Молоко"));
    EXPECT_EQ(d.view().candidates[1].name, QStringLiteral("Молоко"));
    EXPECT_EQ(d.view().candidates[2].name, QStringLiteral("Морковь"));
    EXPECT_EQ(d.view().text1, QStringLiteral("80"));
    EXPECT_EQ(d.view().text3, QStringLiteral("1"));           // 0.8 kg raised to a whole kilogram
    EXPECT_EQ(d.view().substituteStock, QStringLiteral("9")); // 10 - 3 + 2
    d.selectCandidate(0);
    EXPECT_EQ(flag, 0); // the first candidate again
    // Choosing a different candidate marks the dialog; the carrot batch had nothing by the day,
    // hence a stock of 0.
    d.selectCandidate(2);
    EXPECT_EQ(flag, -1);
    EXPECT_EQ(d.view().substituteStock, QStringLiteral("0"));

    // A store holding no batches leaves the stock source with nothing to offer.
    in.RequirementStoreId = storage(QStringLiteral("Пустой"));
    EXPECT_FALSE(open().view().option3Enabled);
}

TEST_F(Form1Test, TheSubstitutesRuleGivesTheDigits) {
    stockOn();
    batch(milk, receipt(QDate(2026, 3, 1), true), store, kg, 10, 60);
    // Odd quantities, so each rounding rule shows in the digits.
    db().execute(QStringLiteral("UPDATE menutr_point1 SET kol=80.4567, kolN=60.12"));
    // With no rule, milk rounds like rule 1, to whole units; rule 0 keeps three decimals; rule 3
    // keeps two a head and one in all. 80.4567 g a head for 10 eaters is 0.804567 kg, so 0.805
    // under rule 0 and 0.8 under rule 3.
    struct Case {
        db::Value rule;
        QString perEater, all;
    } cases[] = {{db::Value(), QStringLiteral("81"), QStringLiteral("1")},
                 {0, QStringLiteral("80,457"), QStringLiteral("0,805")},
                 {1, QStringLiteral("81"), QStringLiteral("1")},
                 {3, QStringLiteral("80,46"), QStringLiteral("0,8")}};
    for (const Case& c : cases) {
        db().execute(QStringLiteral("UPDATE products SET rule_okr=? WHERE id=?"),
                     {c.rule, Id(milk)});
        // The rule is read at load, so each case opens a new dialog.
        const ReplacementView& v = open().view();
        EXPECT_EQ(v.text1, c.perEater) << c.rule.toString().toStdString();
        EXPECT_EQ(v.text3, c.all) << c.rule.toString().toStdString();
    }
}

TEST_F(Form1Test, CancelAsksOnlyAfterAChangeAndHonoursEachAnswer) {
    stockOn();
    batch(milk, receipt(QDate(2026, 3, 1), true), store, kg, 10, 60);
    // Without a change, Cancel closes at once and asks nothing.
    EXPECT_TRUE(open().Cancel_Click());
    EXPECT_TRUE(m_prompts->texts().isEmpty());

    // Answers are taken in queue order: Cancel for the first question, No for the second, Yes for
    // the one in the next dialog.
    m_prompts->queueAnswer(prompt::Answer::Cancel);
    m_prompts->queueAnswer(prompt::Answer::No);
    m_prompts->queueAnswer(prompt::Answer::Yes);
    ProductReplacement& d = open();
    d.edit().text3 = QStringLiteral("2");
    ASSERT_TRUE(d.Text3_LostFocus());
    EXPECT_EQ(flag, -1);
    // Cancel keeps the dialog open with the mark still set.
    EXPECT_FALSE(d.Cancel_Click());
    // No closes it, drops the mark and writes nothing, so the line still holds beet.
    EXPECT_TRUE(d.Cancel_Click());
    EXPECT_EQ(flag, 0);
    EXPECT_EQ(draftLine(beetLine).at(0).toInt64(), beet);
    ProductReplacement& again = open();
    again.edit().text3 = QStringLiteral("2");
    ASSERT_TRUE(again.Text3_LostFocus());
    // Yes writes the substitute before closing and leaves it as the pending product.
    EXPECT_TRUE(again.Cancel_Click());
    EXPECT_EQ(draftLine(beetLine).at(0).toInt64(), milk);
    EXPECT_EQ(again.pendingProductId(), milk);
    EXPECT_EQ(m_prompts->texts(), QStringList(3, QStringLiteral("Сохранить изменения?")));
}

TEST_F(Form1Test, AFullReplacementRewritesTheOneLineAndOnlyWhenChanged) {
    stockOn();
    batch(milk, receipt(QDate(2026, 3, 1), true), store, kg, 10, 60);
    // A second beet line at dinner, with the same dish and eater type, which a replacement at
    // lunch must not touch.
    const auto dinner =
        add(QStringLiteral("eating"), {{QStringLiteral("ename"), QStringLiteral("Ужин")}});
    dish(borsch, dinner);
    const auto dinnerLine =
        line(draftId, {beet, young, borsch, dinner, 70, 50, 0.7, 0.5, 200}, true);
    ProductReplacement& d = open();
    d.Ok_Click(); // not marked: nothing written
    // The pending product stays 0 when nothing was written.
    EXPECT_FALSE(d.pendingProductId());
    EXPECT_EQ(draftLine(beetLine).at(0).toInt64(), beet);

    ProductReplacement& r = open();
    r.selectCandidate(0);
    // Editing the total and leaving the field marks the dialog and recomputes the portion a head.
    r.edit().text3 = QStringLiteral("0,75");
    ASSERT_TRUE(r.Text3_LostFocus());
    EXPECT_EQ(flag, -1);
    EXPECT_EQ(r.view().text1, QStringLiteral("75")); // 0.75 kg over 10 eaters
    r.Ok_Click();
    const db::Row l = draftLine(beetLine);
    EXPECT_EQ(l.at(0).toInt64(), milk);
    EXPECT_DOUBLE_EQ(l.at(1).toDouble(), 75);
    EXPECT_DOUBLE_EQ(l.at(2).toDouble(), 0.75);
    // ost takes the milk batch's 10 units in stock.
    EXPECT_DOUBLE_EQ(l.at(5).toDouble(), 10);
    // Only the line of the replaced meal changes; the dinner line keeps beet.
    EXPECT_EQ(draftLine(dinnerLine).at(0).toInt64(), beet);
    EXPECT_EQ(r.pendingProductId(), milk);
}

TEST_F(Form1Test, ThePartialHandlersCheckDigitsAndShareTheNeed) {
    stockOn();
    batch(milk, receipt(QDate(2026, 3, 1), true), store, kg, 10, 60);
    // The totals the partial fields start from: 10 kg brutto and 8 kg netto.
    db().execute(QStringLiteral("UPDATE menutr_point1 SET kolv=10, kolNv=8"));
    ProductReplacement& d = open();
    // Turning the partial replacement on marks the dialog, puts the whole need into the kept
    // fields and gives the substitute nothing yet.
    d.Check1_Click(true);
    EXPECT_EQ(flag, -1);
    EXPECT_EQ(d.view().text2, QStringLiteral("10"));
    EXPECT_EQ(d.view().text6, QStringLiteral("8"));
    EXPECT_EQ(d.view().text3, QStringLiteral("0"));
    EXPECT_EQ(d.view().text1, QStringLiteral("0"));
    d.edit().text2 = QStringLiteral("6");
    ASSERT_TRUE(d.Text2_LostFocus());
    // label21 is the brutto left for the substitute, 10 - 6 = 4, and text3 takes it here; a later
    // change of the kept part leaves text3 as it is, as below.
    EXPECT_EQ(d.view().label21, QStringLiteral("4"));
    EXPECT_EQ(d.view().text3, QStringLiteral("4"));
    EXPECT_EQ(d.view().text1, QStringLiteral("400")); // 4 × 1000 / 10
    d.edit().text2 = QStringLiteral("3");
    ASSERT_TRUE(d.Text2_LostFocus()); // the substitute has its share already
    EXPECT_EQ(d.view().text3, QStringLiteral("4"));
    d.edit().text6 = QStringLiteral("9");
    ASSERT_TRUE(d.Text6_LostFocus()); // above the need: the share is negative
    // Netto left is 8 - 9 = -1, and a negative share leaves text5 at 0.
    EXPECT_EQ(d.view().label30, QStringLiteral("-1"));
    EXPECT_EQ(d.view().text5, QStringLiteral("0"));
    // A dot is accepted and shown as a comma; the kept brutto becomes 10 - 2.5 = 7.5.
    d.edit().text3 = QStringLiteral("2.5");
    ASSERT_TRUE(d.Text3_LostFocus());
    EXPECT_EQ(d.view().text3, QStringLiteral("2,5"));
    EXPECT_EQ(d.view().text2, QStringLiteral("7,5"));
    EXPECT_EQ(d.view().label21, QStringLiteral("2,5"));
    EXPECT_TRUE(m_prompts->texts().isEmpty());
    d.edit().text5 = QStringLiteral("два");
    // Text that is not a number is refused with a prompt, and so is an empty field, as the next
    // check shows.
    EXPECT_FALSE(d.Text5_LostFocus());
    d.edit().text5 = QStringLiteral("0");
    d.edit().text6 = QString();
    EXPECT_FALSE(d.Text6_LostFocus());
    EXPECT_EQ(m_prompts->texts(),
              QStringList(2, QStringLiteral("Здесь можно вводить только цифры!")));
    // Turning it off clears the kept part and goes back to the full replacement's portion of 80 g.
    d.Check1_Click(false);
    EXPECT_TRUE(d.view().text2.isEmpty());
    EXPECT_EQ(d.view().label21, QStringLiteral("0"));
    EXPECT_EQ(d.view().text1, QStringLiteral("80")); // the full replacement again
}

TEST_F(Form1Test, APartialReplacementKeepsTheRestAndAddsTheSubstitute) {
    stockOn();
    batch(milk, receipt(QDate(2026, 3, 1), true), store, kg, 10, 60);
    // Three eaters, so grams a head are the kilograms × 1000 / 3.
    db().execute(QStringLiteral("UPDATE quantity_eating SET quantity=3 WHERE id_type_eating=?"),
                 {Id(young)});
    // 2 kg brutto and netto in all to split.
    db().execute(QStringLiteral("UPDATE menutr_point1 SET kolv=2, kolNv=2"));
    // A milk line already in the same draft for the same eater type, dish and meal, which the
    // substitute's share is added to.
    const auto milkLine = line(draftId, {milk, young, borsch, lunch, 10, 10, 0.1, 0.1, 200}, true);
    // The same beet line in another draft, which must stay as it is.
    const auto otherCopy =
        line(draftId + 1, {beet, young, borsch, lunch, 80, 60, 0.8, 0.6, 200}, true);
    ProductReplacement& d = open();
    d.Check1_Click(true);
    d.edit().text2 = QStringLiteral("1");
    ASSERT_TRUE(d.Text2_LostFocus());
    d.edit().text6 = QStringLiteral("1");
    ASSERT_TRUE(d.Text6_LostFocus());
    // Keeping 1 of 2 kg leaves 1 kg for the substitute: the beet line drops to 1 kg, and the same
    // 1 kg goes onto the existing milk line rather than onto a new one.
    d.Ok_Click();
    db::Row rest = draftLine(beetLine);
    EXPECT_DOUBLE_EQ(rest.at(1).toDouble(), 333.33); // 1 kg over 3 eaters
    EXPECT_DOUBLE_EQ(rest.at(2).toDouble(), 1);
    db::Row added = draftLine(milkLine);
    EXPECT_NEAR(added.at(2).toDouble(), 1.1, 1e-9); // 0.1 + 1
    EXPECT_NEAR(added.at(1).toDouble(), 10 + 333.33, 1e-9);
    EXPECT_EQ(rows(QStringLiteral("menutr_point1"), QStringLiteral("IDM1=?"), {Id(draftId)}), 2);
    EXPECT_EQ(draftLine(otherCopy).at(0).toInt64(), beet);

    // All of it replaced: the product's line goes, a new line of the substitute comes.
    db().execute(QStringLiteral("DELETE FROM menutr_point1 WHERE IDMP1=?"), {Id(milkLine)});
    ProductReplacement& all = open();
    all.Check1_Click(true);
    // Keeping 0 kg gives the whole need to the substitute.
    all.edit().text2 = QStringLiteral("0");
    ASSERT_TRUE(all.Text2_LostFocus());
    all.Ok_Click();
    EXPECT_EQ(rows(QStringLiteral("menutr_point1"), QStringLiteral("IDM1=? AND id_product=?"),
                   {Id(draftId), Id(beet)}),
              0);
    const auto fresh =
        db().queryFirst(QStringLiteral("SELECT kolv, output, id_eating, ost FROM menutr_point1 "
                                       "WHERE IDM1=? AND id_product=?"),
                        {Id(draftId), Id(milk)});
    ASSERT_TRUE(fresh);
    EXPECT_NEAR(fresh->at(0).toDouble(), 1, 1e-9);
    EXPECT_TRUE(fresh->at(1).isNull()); // no line of the dish left to take the weight from
    EXPECT_EQ(fresh->at(2).toInt64(), lunch);
}

TEST_F(Form1Test, APartialReplacementWithoutEatersWritesTheTotalsOnly) {
    stockOn();
    batch(milk, receipt(QDate(2026, 3, 1), true), store, kg, 10, 60);
    // No eaters of any type anywhere.
    db().execute(QStringLiteral("UPDATE quantity_eating SET quantity=0"));
    ProductReplacement& d = open();
    d.Check1_Click(true);
    // Set without leaving the fields: Ok reads them as they stand.
    d.edit().text2 = QStringLiteral("0,5");
    d.edit().text6 = QStringLiteral("0,4");
    // Only the totals change; with no eaters to divide by, the grams a head stay 80 and 60.
    d.Ok_Click();
    const db::Row l = draftLine(beetLine);
    EXPECT_DOUBLE_EQ(l.at(1).toDouble(), 80);
    EXPECT_DOUBLE_EQ(l.at(2).toDouble(), 0.5);
    EXPECT_DOUBLE_EQ(l.at(3).toDouble(), 60);
    EXPECT_DOUBLE_EQ(l.at(4).toDouble(), 0.4);
}

} // namespace
