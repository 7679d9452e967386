// Deleting rows: the frame's questions, refusals and counters, and each book's checks and
// cascade, with a statement made to fail.
#include "bookfixture.h"

#include "core/statustext.h"
#include "refbooks/deletion.h"
#include "settings/appsettings.h"

namespace {

using prompt::Answer;
using refbooks::DeletionInput;
using refbooks::DeletionResult;
using refbooks::RowToDelete;

// Follows a refusal or a failure when more than one row was selected. The category test expects it
// even after the last selected row.
const QString kMore = QStringLiteral("\n\nУдалить остальные выделенные строки?");

// Swaps in a status-text sink that records into statusTexts, and restores the previous sink in
// TearDown, so a lambda capturing this fixture does not outlive it.
class DeletionTest : public BookTest {
protected:
    void SetUp() override {
        BookTest::SetUp();
        m_previousSink =
            core::SetStatusTextSink([this](const QString& text) { statusTexts << text; });
    }
    void TearDown() override {
        core::SetStatusTextSink(m_previousSink);
        BookTest::TearDown();
    }
    // A selected row with its name in the column the mode's rule reads.
    static RowToDelete row(std::int64_t key, const QString& name = {}, int nameColumn = 1,
                           int position = 1) {
        // Fills texts for columns 0 to max(nameColumn, 1), with the name only in nameColumn. For
        // example, nameColumn 3 gives four texts with the name at index 3. A key of 0 also marks
        // the row as key-empty.
        RowToDelete r;
        r.position = position;
        r.key = key;
        r.keyEmpty = key == 0;
        for (int c = 0; c <= std::max(nameColumn, 1); ++c)
            r.texts << (c == nameColumn ? name : QString());
        return r;
    }
    // rowCount is 5 or the selection's size, whichever is larger. Rows still at the default
    // position 1 are renumbered to their index + 1; a row given another position keeps it.
    DeletionResult run(int mode, std::vector<RowToDelete> selected, bool master = true) {
        DeletionInput in;
        in.mode = mode;
        in.masterList = master;
        in.rowCount = std::max<int>(5, static_cast<int>(selected.size()));
        for (std::size_t i = 0; i < selected.size(); ++i)
            if (selected[i].position == 1)
                selected[i].position = static_cast<int>(i) + 1;
        in.selected = std::move(selected);
        return refbooks::DeleteRows(db(), in);
    }
    // Answers the confirmation with Yes, then the queued answers.
    void answers(std::initializer_list<Answer> list) {
        // Every deletion starts with a confirmation, so its Yes goes ahead of the answers to the
        // book's own questions, which follow in the order they are asked.
        m_prompts->queueAnswer(Answer::Yes);
        for (Answer a : list)
            m_prompts->queueAnswer(a);
    }
    QStringList texts() { return m_prompts->texts(); }

    // Every text sent to the status sink during a test, in order.
    QStringList statusTexts;

private:
    core::StatusTextSink m_previousSink;
};

TEST_F(DeletionTest, TheQuestionSpeaksOfTheModesRowsOneOrSeveral) {
    // Each case is the mode, the master-list flag, the number of selected rows and the expected
    // confirmation. One row gives the singular and more give the plural. Mode 11 speaks of menu
    // lines when the list is not a master list. Mode 30 with no rows still asks in the singular.
    const std::tuple<int, bool, int, const char*> cases[] = {
        {2, true, 1, "Удалить выделенное блюдо?"},
        {2, true, 2, "Удалить выделенные блюда?"},
        {11, true, 1, "Удалить выделенное меню?"},
        {11, true, 3, "Удалить выделенные меню?"},
        {11, false, 1, "Удалить выделенную строку меню?"},
        {11, false, 2, "Удалить выделенные строки меню?"},
        {30, true, 0, "Удалить выделенную строку?"},
        {30, true, 2, "Удалить выделенные строки?"},
    };
    for (const auto& [mode, master, selected, question] : cases) {
        m_prompts->clear();
        std::vector<RowToDelete> rows;
        for (int i = 0; i < selected; ++i)
            rows.push_back(row(100 + i));
        // No to the confirmation ends the run before anything is deleted.
        m_prompts->queueAnswer(Answer::No);
        const DeletionResult r = run(mode, rows, master);
        ASSERT_EQ(texts(), QStringList{QString::fromUtf8(question)}) << mode << " " << selected;
        EXPECT_EQ(m_prompts->messages().front().defaultButton, Answer::No);
        EXPECT_EQ(m_prompts->messages().front().icon, prompt::Icon::Warning);
        EXPECT_FALSE(r.confirmed);
    }
    // No case got past the confirmation, so no status text was sent.
    EXPECT_TRUE(statusTexts.isEmpty());

    m_prompts->clear();
    // With no selected rows and DeletionInput's defaults, nothing is asked at all.
    DeletionInput empty;
    empty.mode = 30;
    EXPECT_FALSE(refbooks::DeleteRows(db(), empty).asked);
    EXPECT_TRUE(texts().isEmpty());
}

TEST_F(DeletionTest, ARefusalOffersTheRemainingRowsWhileSeveralAreLeft) {
    // Free holds no cards; used and usedToo hold one card each.
    const auto used = category(QStringLiteral("Супы"));
    const auto usedToo = category(QStringLiteral("Салаты"));
    const auto free = category(QStringLiteral("Напитки"));
    card(QStringLiteral("Борщ"), used);
    card(QStringLiteral("Винегрет"), usedToo);
    const QString refusal = QStringLiteral("Невозможно удалить категорию блюд \"%1\", так как она "
                                           "используется в справочнике технологических карт.");
    // Yes to the confirmation, Yes to going on after Супы, No after Салаты.
    answers({Answer::Yes, Answer::No});
    const DeletionResult r =
        run(0, {row(free, "Напитки"), row(used, "Супы"), row(usedToo, "Салаты")});
    // Free is deleted without a question, and each refusal carries kMore with YesNo buttons.
    EXPECT_EQ(texts(), (QStringList{"Удалить выделенные строки?", refusal.arg("Супы") + kMore,
                                    refusal.arg("Салаты") + kMore}));
    EXPECT_EQ(m_prompts->messages()[1].buttons, prompt::Buttons::YesNo);
    // The No after the last refusal keeps the category already deleted.
    EXPECT_EQ(r.deleted, 1);
    EXPECT_EQ(r.firstPosition, 1);
    // The status text is sent once for the whole command, not once per row.
    EXPECT_EQ(statusTexts, QStringList{"Идет удаление строк..."});
    EXPECT_EQ(rows("type_meal"), 2);

    // One refused row: an OK box without the added question, nothing deleted.
    m_prompts->clear();
    // Only the confirmation is answered; the refusal box needs no choice.
    answers({});
    const DeletionResult alone = run(0, {row(used, "Супы")});
    EXPECT_EQ(texts().last(), refusal.arg("Супы"));
    EXPECT_EQ(m_prompts->messages().back().buttons, prompt::Buttons::Ok);
    EXPECT_EQ(alone.deleted, 0);
    // firstPosition is 1 even though nothing was deleted.
    EXPECT_EQ(alone.firstPosition, 1);
}

TEST_F(DeletionTest, ADishGoesWithItsLinesOutputsVitaminsAndItsUseInOtherRecipes) {
    const auto soups = category(QStringLiteral("Супы"));
    const auto kg = unit(QStringLiteral("кг"), 1000);
    const auto beet = product(QStringLiteral("Свекла"), 0, kg);
    // The sauce has a line, an output and a vitamin row, and is nested in borsch and shchi. The
    // card numbers 12/3 and 13 reappear in the question.
    const auto sauce = card(QStringLiteral("Соус"), soups, QStringLiteral("7"));
    line(sauce, beet, 10, 8);
    output(sauce, eaterType(QStringLiteral("1-4"), menuType(QStringLiteral("Основное"))), 50);
    add(QStringLiteral("card_vitamin"), {{QStringLiteral("id_card_recipes"), Id(sauce)}});
    const auto borsch =
        card(QStringLiteral("Борщ"), soups, QStringLiteral("12"), QStringLiteral("3"));
    const auto kept = line(borsch, beet, 40, 30);
    nested(borsch, sauce, 20, 20);
    const auto shchi = card(QStringLiteral("Щи"), soups, QStringLiteral("13"));
    nested(shchi, sauce, 20, 20);

    // Yes confirms, then Yes removes the nested dish from every recipe that uses it.
    answers({Answer::Yes});
    const DeletionResult r = run(2, {row(sauce, "Соус", 3)});
    ASSERT_EQ(texts().size(), 2);
    EXPECT_EQ(texts()[1], QStringLiteral("Технологическая карта \"Соус\" используется в качестве "
                                         "вложенного блюда в: \n№12/3 Борщ\n№13 Щи.\nУдалить "
                                         "вложенное блюдо из всех рецептур, где оно "
                                         "используется?"));
    // Everything of the sauce goes: its own line, its nested lines in both cards, its output and
    // its vitamin row. Only borsch's beet line is left, and both other cards stay.
    EXPECT_EQ(r.deleted, 1);
    EXPECT_EQ(rows("recipes"), 1);
    EXPECT_EQ(rows("recipes", "id=?", {Id(kept)}), 1);
    EXPECT_EQ(rows("output"), 0);
    EXPECT_EQ(rows("card_vitamin"), 0);
    EXPECT_EQ(rows("card_recipes"), 2);
}

TEST_F(DeletionTest, ANestedDishNamesAtMostElevenCardsAndNoKeepsEverything) {
    const auto soups = category(QStringLiteral("Супы"));
    const auto sauce = card(QStringLiteral("Соус"), soups);
    // Twelve cards numbered 1 to 12, named with two digits, each nesting the sauce.
    for (int i = 1; i <= 12; ++i)
        nested(card(QStringLiteral("Блюдо %1").arg(i, 2, 10, QLatin1Char('0')), soups,
                    QString::number(i)),
               sauce, 10, 10);
    answers({Answer::No});
    const DeletionResult r = run(32, {row(sauce, "Соус", 3)});
    const QString asked = texts().value(1);
    // Eleven cards are named, the last being №8, and a "...." line comes before the question.
    EXPECT_EQ(asked.count(QStringLiteral("\n№")), 11);
    EXPECT_TRUE(asked.contains(QStringLiteral("\n№8 Блюдо 08\n....\nУдалить")));
    // No keeps the sauce, its twelve nested lines and all thirteen cards.
    EXPECT_EQ(r.deleted, 0);
    EXPECT_EQ(rows("recipes"), 12);
    EXPECT_EQ(rows("card_recipes"), 13);
}

TEST_F(DeletionTest, AFailingStatementPutsTheWholeRowBackUncounted) {
    const auto soups = category(QStringLiteral("Супы"));
    const auto sauce = card(QStringLiteral("Соус"), soups);
    const auto borsch = card(QStringLiteral("Борщ"), soups);
    const auto tea = card(QStringLiteral("Чай"), soups);
    nested(borsch, sauce, 20, 20);
    add(QStringLiteral("card_vitamin"), {{QStringLiteral("id_card_recipes"), Id(sauce)}});
    // The temporary trigger makes any delete from card_vitamin abort with its own message, so the
    // sauce's deletion fails partway.
    db().executeScript(
        QStringLiteral("CREATE TEMP TRIGGER keep_vitamins BEFORE DELETE ON card_vitamin "
                       "BEGIN SELECT RAISE(ABORT, 'строки витаминов защищены'); END"));
    // Yes confirms, Yes answers the nested-dish question, and Yes goes on after the failure. Tea
    // is not nested and asks nothing.
    answers({Answer::Yes, Answer::Yes});
    const DeletionResult r = run(2, {row(sauce, "Соус", 3), row(tea, "Чай", 3)});
    ASSERT_EQ(texts().size(), 3);
    // The failure text carries the trigger's message.
    EXPECT_EQ(texts()[2], QStringLiteral("Строку не удалось удалить: строки витаминов защищены. "
                                         "Ничего из нее не удалено.") +
                              kMore);
    // Only tea is counted. The sauce card, its nested line in borsch and its vitamin row all
    // remain, so nothing of the failed row is left half deleted.
    EXPECT_EQ(r.deleted, 1);
    EXPECT_EQ(rows("card_recipes"), 2);
    EXPECT_EQ(rows("recipes", "id_product=?", {Id(sauce)}), 1);
    EXPECT_EQ(rows("card_vitamin"), 1);
}

TEST_F(DeletionTest, ATypeOfEatersTakesItsNormsWithTheirMealsOutputsAndCounts) {
    const auto menu = menuType(QStringLiteral("Основное"));
    const auto young = eaterType(QStringLiteral("1-4"), menu);
    const auto older = eaterType(QStringLiteral("5-11"), menu);
    const auto kg = unit(QStringLiteral("кг"), 1000);
    const auto milk = product(QStringLiteral("Молоко"), 0, kg);
    // Both types get a norm with a meal row, an fnorms row with a vitamin row, an eater count of
    // 20, and an output on a newly made card.
    for (const auto type : {young, older}) {
        const auto norm =
            add(QStringLiteral("norms"), {{QStringLiteral("id_type_eating"), Id(type)},
                                          {QStringLiteral("id_product"), Id(milk)}});
        add(QStringLiteral("norms_point"), {{QStringLiteral("id_norms"), Id(norm)}});
        const auto f =
            add(QStringLiteral("fnorms"), {{QStringLiteral("id_type_eating"), Id(type)}});
        add(QStringLiteral("fnorms_vit"), {{QStringLiteral("idf"), Id(f)}});
        add(QStringLiteral("quantity_eating"),
            {{QStringLiteral("id_type_eating"), Id(type)}, {QStringLiteral("quantity"), 20}});
        output(card(QStringLiteral("Каша"), category(QStringLiteral("Каши"))), type, 150);
    }
    // After the confirmation, Ok answers the warning about day menus and Yes answers the question
    // about outputs and norms.
    answers({Answer::Ok, Answer::Yes});
    const DeletionResult r = run(3, {row(young, "Ясли")});
    EXPECT_EQ(texts()[1], QStringLiteral("Для типа довольствующихся Ясли составлены меню на день. "
                                         "Удалить тип вместе с меню? Внимание! Восстановить "
                                         "данные будет невозможно!"));
    EXPECT_EQ(texts()[2], QStringLiteral("Удалить тип довольствующихся вместе с выходами и "
                                         "нормами?"));
    EXPECT_EQ(r.deleted, 1);
    // Each table keeps only older's row, so young's rows went with the type in every one.
    for (const char* table : {"norms", "norms_point", "fnorms", "fnorms_vit", "quantity_eating",
                              "output", "type_eating"})
        EXPECT_EQ(rows(QString::fromLatin1(table)), 1) << table;

    // Cancel at the first question ends the loop: the next row is not even asked about.
    m_prompts->clear();
    // Only the confirmation and the first question are shown, and neither row is deleted.
    answers({Answer::Cancel});
    const DeletionResult stopped = run(3, {row(older, "Школа"), row(older, "Школа")});
    EXPECT_EQ(texts().size(), 2);
    // Unlike No in the outputs test, Cancel here does not set endedAtOnce.
    EXPECT_FALSE(stopped.endedAtOnce);
    EXPECT_EQ(stopped.deleted, 0);
}

TEST_F(DeletionTest, RecipeLinesOfNestedDishesAndMainLinesWithVariantsStay) {
    const auto soups = category(QStringLiteral("Супы"));
    const auto kg = unit(QStringLiteral("кг"), 1000);
    const auto beet = product(QStringLiteral("Свекла"), 0, kg);
    const auto carrot = product(QStringLiteral("Морковь"), 0, kg);
    const auto borsch = card(QStringLiteral("Борщ"), soups);
    // Main gets a carrot variant; plain is a line without variants.
    const auto main = line(borsch, beet, 40, 30);
    variantOf(main, borsch, carrot, 40, 30);
    const auto plain = line(borsch, carrot, 10, 8);
    // A key-empty row with its name in column 2 stands for a line inside a nested dish.
    RowToDelete nestedLine = row(0, QStringLiteral("Соус"), 2);
    nestedLine.keyEmpty = true;
    answers({Answer::Yes, Answer::Yes});
    const DeletionResult r =
        run(4, {nestedLine, row(main, "Свекла", 2), row(plain, "Морковь", 2)}, false);
    EXPECT_EQ(texts()[1],
              QStringLiteral("Невозможно удалить продукт/блюдо \"Соус\", так как он/оно "
                             "является ингредиентом вложенного блюда. Удалите "
                             "вложенное блюдо.") +
                  kMore);
    EXPECT_EQ(texts()[2],
              QStringLiteral("Невозможно удалить основной продукт/блюдо \"Свекла\", так "
                             "как для него добавлены варианты. Сначала удалите "
                             "варианты.") +
                  kMore);
    // Only plain goes, and the result names the card the lines belong to.
    EXPECT_EQ(r.deleted, 1);
    EXPECT_EQ(r.recipeCardName, QStringLiteral("Борщ"));
    EXPECT_EQ(r.recipeCardId, borsch);
    // The main line and its variant remain.
    EXPECT_EQ(rows("recipes"), 2);

    m_prompts->clear();
    // With only a key-empty row there is nothing to delete. The one message says so, and no
    // confirmation is asked.
    EXPECT_FALSE(run(4, {nestedLine}, false).confirmed);
    EXPECT_EQ(texts(), QStringList{"Нет строк для удаления."});
}

TEST_F(DeletionTest, OutputsAskOnceAndNoEndsTheCommandAtOnce) {
    const auto menu = menuType(QStringLiteral("Основное"));
    const auto type = eaterType(QStringLiteral("1-4"), menu);
    const auto soups = category(QStringLiteral("Супы"));
    std::vector<RowToDelete> selected;
    // output() returns the output row's id, which is used as the selected key; column 1 holds the
    // type's name.
    for (const char* name : {"Борщ", "Щи", "Уха"})
        selected.push_back(row(output(card(QString::fromUtf8(name), soups), type, 200), "1-4"));
    // Yes to the confirmation, then No to the single outputs question.
    m_prompts->queueAnswer(Answer::Yes);
    m_prompts->queueAnswer(Answer::No);
    const DeletionResult kept = run(5, selected, false);
    // No ends the command at once, and all three outputs stay.
    EXPECT_TRUE(kept.endedAtOnce);
    EXPECT_EQ(rows("output"), 3);
    m_prompts->clear();
    answers({Answer::Yes});
    // With Yes all three go after only the confirmation and one question, so the question is asked
    // once per command, not per row.
    EXPECT_EQ(run(5, selected, false).deleted, 3);
    EXPECT_EQ(texts().size(), 2);

    // Used only in a menu-requirement: refused with the day menu's words.
    const auto tea = card(QStringLiteral("Чай"), soups);
    const auto teaOutput = output(tea, type, 200);
    // Tea's output has a menutr_point of the same card and type.
    add(QStringLiteral("menutr_point"),
        {{QStringLiteral("id_card"), Id(tea)}, {QStringLiteral("id_type_eating"), Id(type)}});
    m_prompts->clear();
    answers({});
    // Only the confirmation is answered; the refusal uses the day menu's words.
    run(5, {row(teaOutput, "1-4")}, false);
    EXPECT_EQ(texts().last(), QStringLiteral("Невозможно удалить выход \"1-4\", так как блюдо "
                                             "используется в меню на день."));
}

TEST_F(DeletionTest, AGroupOfNormsGoesWithTheMealsOfItsOwnNormsOnly) {
    const auto kg = unit(QStringLiteral("кг"), 1000);
    const auto carrot = product(QStringLiteral("Морковь"), 0, kg);
    const auto beet = product(QStringLiteral("Свекла"), 0, kg);
    const auto beef = product(QStringLiteral("Говядина"), 0, kg);
    const auto menu = menuType(QStringLiteral("Основное"));
    const auto young = eaterType(QStringLiteral("1-4"), menu);
    const auto older = eaterType(QStringLiteral("5-11"), menu);
    const auto norm = [&](std::int64_t type, std::int64_t item, const char* group) {
        const auto n =
            add(QStringLiteral("norms"), {{QStringLiteral("id_type_eating"), Id(type)},
                                          {QStringLiteral("id_product"), Id(item)},
                                          {QStringLiteral("gname"), QString::fromUtf8(group)}});
        add(QStringLiteral("norms_point"), {{QStringLiteral("id_norms"), Id(n)}});
        return n;
    };
    norm(young, carrot, "Овощи");
    norm(young, beet, "Овощи");
    norm(older, carrot, "Овощи");
    const auto meat = norm(young, beef, "Мясо");

    DeletionInput in;
    in.mode = 8;
    in.rowCount = 7;
    in.normEaterType = young;
    in.normGroup = QStringLiteral("Овощи");
    in.normTotalRow = true;
    // The total row of the vegetables is current; a row of the meat is selected as well.
    in.selected = {row(0, {}, 1, 3), row(meat, "Мясо", 1, 5)};
    // One answer is enough: the group question takes the place of the usual confirmation.
    m_prompts->queueAnswer(Answer::Yes);
    const DeletionResult r = refbooks::DeleteRows(db(), in);
    // The count of 2 covers young's carrot and beet; older's carrot in the same group is not
    // counted.
    EXPECT_EQ(texts(), QStringList{"Удалить нормы для всей группы продуктов Овощи? Продуктов в "
                                   "группе: 2"});
    // Both of young's vegetable norms go. The selected meat row does not, and older's carrot stays
    // with its meal.
    EXPECT_EQ(r.deleted, 2);
    EXPECT_EQ(rows("norms", "id_type_eating=?", {Id(young)}), 1);
    // Left are older's carrot meal and the meat meal.
    EXPECT_EQ(rows("norms_point"), 2);
    EXPECT_EQ(rows("norms_point", "id_norms=?", {Id(meat)}), 1);

    m_prompts->clear();
    // Without the total row, the question names the norm's product (Говядина) and the group, not
    // the row's text.
    in.normTotalRow = false;
    in.normGroup = QStringLiteral("Мясо");
    in.selected = {row(meat, "Мясо", 1, 1)};
    m_prompts->queueAnswer(Answer::No);
    // No ends the command at once.
    EXPECT_TRUE(refbooks::DeleteRows(db(), in).endedAtOnce);
    EXPECT_EQ(texts(), QStringList{"Удалить продукт \"Говядина\" из группы продуктов \"Мясо\"?"});
    m_prompts->queueAnswer(Answer::Yes);
    EXPECT_EQ(refbooks::DeleteRows(db(), in).deleted, 1);
    EXPECT_EQ(rows("norms_point", "id_norms=?", {Id(meat)}), 0);
}

TEST_F(DeletionTest, AProductGoesWithAllItsDataOrNotAtAll) {
    const auto kg = unit(QStringLiteral("кг"), 1000);
    const auto group = BookTest::group(QStringLiteral("Овощи"));
    const auto spare = product(QStringLiteral("Репа"), group, kg);
    const auto vitaminC = vitamin(QStringLiteral("C"), true);
    const auto menu = menuType(QStringLiteral("Основное"));
    const auto type = eaterType(QStringLiteral("1-4"), menu);
    const auto withData = [&](const QString& name) {
        // Each product made here has a norm with a meal, replacement rows in both directions with
        // spare, and a vitamin C content of 5, so three books hold its data.
        const auto p = product(name, group, kg);
        const auto n = add(QStringLiteral("norms"), {{QStringLiteral("id_type_eating"), Id(type)},
                                                     {QStringLiteral("id_product"), Id(p)}});
        add(QStringLiteral("norms_point"), {{QStringLiteral("id_norms"), Id(n)}});
        add(QStringLiteral("replace"), {{QStringLiteral("id_product"), Id(p)},
                                        {QStringLiteral("id_product_replace"), Id(spare)}});
        add(QStringLiteral("replace"), {{QStringLiteral("id_product"), Id(spare)},
                                        {QStringLiteral("id_product_replace"), Id(p)}});
        vitaminContent(p, vitaminC, 5);
        return p;
    };
    const QString head = QStringLiteral("Для продукта \"%1\" заполнен справочник \"%2\". Удалить "
                                        "продукт со всеми данными?");

    // Stock batches refuse it even after the questions were answered Yes.
    const auto stocked = withData(QStringLiteral("Морковь"));
    batch(stocked, receipt(QDate(2026, 3, 1), true), storage(QStringLiteral("Овощной")), kg, 5, 40);
    // All three data questions are answered Yes, yet the stock batch refuses the product
    // afterwards. Nothing is deleted: its meal row is still there.
    answers({Answer::Yes, Answer::Yes, Answer::Yes});
    EXPECT_EQ(run(12, {row(stocked, "Морковь")}).deleted, 0);
    EXPECT_EQ(texts().mid(1),
              (QStringList{head.arg("Морковь", "Нормы питания"), head.arg("Морковь", "Замен"),
                           head.arg("Морковь", "Содержание витаминов"),
                           "Невозможно удалить продукт \"Морковь\", так как он используется в "
                           "справочнике поступлений."}));
    EXPECT_EQ(rows("norms_point"), 1);

    // No to any question keeps the product quietly.
    m_prompts->clear();
    const auto beet = withData(QStringLiteral("Свекла"));
    // Yes confirms, Yes answers the norms question, No answers the replacements question. That
    // makes 3 texts, with no refusal shown and nothing deleted.
    answers({Answer::Yes, Answer::No});
    EXPECT_EQ(run(12, {row(beet, "Свекла")}).deleted, 0);
    EXPECT_EQ(texts().size(), 3);

    m_prompts->clear();
    answers({Answer::Yes, Answer::Yes, Answer::Yes});
    // Beet now goes with its norm, meal, both replacement rows and vitamin content. The 1 norm and
    // 1 meal left belong to stocked.
    EXPECT_EQ(run(12, {row(beet, "Свекла")}).deleted, 1);
    EXPECT_EQ(rows("products", "id=?", {Id(beet)}), 0);
    EXPECT_EQ(rows("norms"), 1);
    EXPECT_EQ(rows("norms_point"), 1);
    EXPECT_EQ(rows("[replace]", "id_product=? OR id_product_replace=?", {Id(beet), Id(beet)}), 0);
    EXPECT_EQ(rows("vitamin_quantity", "id_product=?", {Id(beet)}), 0);

    // A recipe line refuses it before any question.
    m_prompts->clear();
    // A recipe line using stocked refuses it before the data questions, so only the refusal
    // follows the confirmation.
    line(card(QStringLiteral("Рагу"), category(QStringLiteral("Вторые"))), stocked, 10, 10);
    answers({});
    run(12, {row(stocked, "Морковь")});
    EXPECT_EQ(texts().mid(1), QStringList{"Невозможно удалить продукт \"Морковь\", так как он "
                                          "используется в справочнике рецептур."});
}

TEST_F(DeletionTest, RowsStillNamedElsewhereAreRefusedInTheirBooksWords) {
    unit(QStringLiteral("г"), 1);
    unit(QStringLiteral("шт"), 100);
    const auto kg = unit(QStringLiteral("кг"), 1000);
    const auto soups = category(QStringLiteral("Супы"));
    const auto borsch = card(QStringLiteral("Борщ"), soups);
    const auto menu = menuType(QStringLiteral("Основное"));
    const auto day =
        add(QStringLiteral("days"), {{QStringLiteral("dname"), QStringLiteral("День 1")},
                                     {QStringLiteral("id_type_menu"), Id(menu)}});
    const auto meal =
        add(QStringLiteral("eating"), {{QStringLiteral("ename"), QStringLiteral("Обед")}});
    // Both plan_menu and day_menu_point reference borsch and the dinner.
    add(QStringLiteral("plan_menu"), {{QStringLiteral("id_day"), Id(day)},
                                      {QStringLiteral("id_eating"), Id(meal)},
                                      {QStringLiteral("id_card_recipes"), Id(borsch)}});
    add(QStringLiteral("day_menu_point"),
        {{QStringLiteral("id_eating"), Id(meal)}, {QStringLiteral("id_card_recipe"), Id(borsch)}});
    const auto supplier =
        add(QStringLiteral("supplier"), {{QStringLiteral("sname"), QStringLiteral("Молокозавод")}});
    // The supplier has an order and a receipt, and the refusal speaks of the orders.
    add(QStringLiteral("orders"), {{QStringLiteral("id_supplier"), Id(supplier)}});
    add(QStringLiteral("receipt"), {{QStringLiteral("id_supplier"), Id(supplier)}});
    const auto veg = group(QStringLiteral("Овощи"));
    product(QStringLiteral("Морковь"), veg, kg);
    const auto room =
        add(QStringLiteral("ROOM"), {{QStringLiteral("Name"), QStringLiteral("Цех")}});
    add(QStringLiteral("ROOM_JUR"), {{QStringLiteral("idRoom"), Id(room)}});
    // A currency with status −1, refused below as the main one.
    const auto main =
        add(QStringLiteral("valuta"),
            {{QStringLiteral("namev"), QStringLiteral("Евро")}, {QStringLiteral("status"), -1}});
    const auto culinary =
        add(QStringLiteral("type_culinary"), {{QStringLiteral("cname"), QStringLiteral("Варка")}});

    // Each case is the mode, the key, the name placed in the row and the one message expected
    // after the confirmation. The refusal quotes the row's text: the culinary row added as Варка
    // is refused as "Без Обработки".
    const std::tuple<int, std::int64_t, const char*, const char*> cases[] = {
        {1, culinary, "Без Обработки",
         "Невозможно удалить вид кулинарной обработки \"Без Обработки\", так как он является "
         "базовым."},
        {2, borsch, "Борщ",
         "Невозможно удалить технологическую карту \"Борщ\", так как она используется в "
         "плане-меню. Сначала удалите строки с картой из плана-меню."},
        {7, meal, "Обед",
         "Невозможно удалить прием пищи \"Обед\", так как он используется в плане-меню. Сначала "
         "удалите все записи в плане-меню для этого приема пищи."},
        {10, veg, "Овощи",
         "Невозможно удалить группу продуктов \"Овощи\", так как она используется в справочнике "
         "продуктов."},
        {13, 5, "Кальций", "Невозможно удалить базовый витамин/минерал \"Кальций\"!"},
        {29, supplier, "Молокозавод",
         "Невозможно удалить поставщика \"Молокозавод\", так как у него имеются заказы. Сначала "
         "удалите все записи в таблице \"Заказы\" для данного поставщика."},
        {30, 2, "г", "Невозможно удалить единицу измерения \"г\", так как она является базовой."},
        {30, kg, "кг",
         "Невозможно удалить единицу измерения \"кг\", так как она используется в справочнике "
         "продуктов."},
        {31, day, "День 1",
         "Невозможно удалить плановый день \"День 1\", так как для него составлено плановое "
         "меню."},
        {35, menu, "Основное",
         "Невозможно удалить тип меню \"Основное\", так как для него введены плановые дни."},
        {42, 1, "Рубль", "Невозможно удалить валюту \"Рубль\", так как она является базовой."},
        {42, main, "Евро", "Невозможно удалить валюту \"Евро\", так как она является основной."},
        {64, room, "Цех",
         "Невозможно удалить помещение \"Цех\", так как оно используется в перечне тех. "
         "оборудования."},
    };
    for (const auto& [mode, key, name, refusal] : cases) {
        m_prompts->clear();
        answers({});
        // Mode 2 reads the name from column 3, the others from column 1.
        const DeletionResult r = run(mode, {row(key, QString::fromUtf8(name), mode == 2 ? 3 : 1)});
        EXPECT_EQ(texts().mid(1), QStringList{QString::fromUtf8(refusal)}) << mode;
        EXPECT_EQ(r.deleted, 0) << mode;
    }
}

TEST_F(DeletionTest, StockDocumentsGoWithTheirLinesUnlessOthersDrewFromThem) {
    const auto kg = unit(QStringLiteral("кг"), 1000);
    const auto store = storage(QStringLiteral("Овощной"));
    const auto carrot = product(QStringLiteral("Морковь"), 0, kg);
    // A receipt whose batch was expensed is refused; the expense keeps its batch.
    const auto drawn = receipt(QDate(2026, 3, 1), true, QStringLiteral("7"));
    expense(batch(carrot, drawn, store, kg, 5, 40), 2, QDate(2026, 3, 2), true);
    const auto untouched = receipt(QDate(2026, 3, 3), true, QStringLiteral("8"));
    batch(carrot, untouched, store, kg, 3, 40);
    const auto empty = receipt(QDate(2026, 3, 4), false, QStringLiteral("9"));
    // Yes confirms, Yes goes on after drawn's refusal, and Ok answers the question about №8.
    answers({Answer::Yes, Answer::Ok});
    const DeletionResult r =
        run(24, {row(drawn, "7", 3), row(untouched, "8", 3), row(empty, "9", 3)});
    // The empty receipt is deleted without a question of its own.
    EXPECT_EQ(
        texts().mid(1),
        (QStringList{"Невозможно удалить документ прихода №7, так как продукты его партий уже "
                     "есть в документах расхода или списания. Сначала удалите эти строки из "
                     "документов расхода и списания." +
                         kMore,
                     "Удалить документ №8 вместе со строками?"}));
    // Untouched and empty go. Drawn and its batch stay, and untouched's batch went with its
    // receipt.
    EXPECT_EQ(r.deleted, 2);
    EXPECT_EQ(rows("receipt"), 1);
    EXPECT_EQ(rows("storage"), 1);

    // An expense document: an approved one is refused, a draft goes with its lines and every
    // menu-requirement forgets it.
    m_prompts->clear();
    // Approved has status −1. The draft gets one expense line and two menutr rows pointing at it.
    const auto approved = add(QStringLiteral("expence_docum"), {{QStringLiteral("status"), -1}});
    const auto draft = add(QStringLiteral("expence_docum"), {{QStringLiteral("status"), 0}});
    add(QStringLiteral("expense"), {{QStringLiteral("id_expence_docum"), Id(draft)}});
    for (int i = 0; i < 2; ++i)
        add(QStringLiteral("menutr"), {{QStringLiteral("id_ex"), Id(draft)}});
    answers({Answer::Yes, Answer::Ok});
    EXPECT_EQ(run(22, {row(approved, "1", 3), row(draft, "2", 3)}).deleted, 1);
    EXPECT_EQ(texts()[1], QStringLiteral("Невозможно удалить утвержденный документ, сначала "
                                         "сделайте документ черновиком, только потом выполните "
                                         "операцию заново.") +
                              kMore);
    // No menu-requirement still points at the deleted draft.
    EXPECT_EQ(rows("menutr", "id_ex=?", {Id(draft)}), 0);
    EXPECT_EQ(rows("expense", "id_expence_docum=?", {Id(draft)}), 0);

    // A batch takes the expense and write-off lines drawn from it; Cancel keeps it.
    m_prompts->clear();
    // A new batch in untouched, with one write-off line and one expense line drawn from it.
    const auto left = batch(carrot, untouched, store, kg, 2, 40);
    writeOff(left, 1, QDate(2026, 3, 5), true);
    expense(left, 1, QDate(2026, 3, 5), false);
    answers({Answer::Cancel});
    EXPECT_EQ(run(19, {row(left, "Морковь")}, false).deleted, 0);
    EXPECT_EQ(texts()[1], QStringLiteral("Удалить продукт Морковь вместе со строками приходов, "
                                         "расходов и списания? Внимание! После удаления данные "
                                         "восстановить будет невозможно. Продолжить?"));
    answers({Answer::Ok});
    // Ok deletes the batch together with its write-off and expense lines.
    EXPECT_EQ(run(19, {row(left, "Морковь")}, false).deleted, 1);
    EXPECT_EQ(rows("spisanie_point", "id_storage=?", {Id(left)}), 0);
    EXPECT_EQ(rows("expense", "id_storage=?", {Id(left)}), 0);
}

TEST_F(DeletionTest, WriteOffsOrdersDayMenusAndRequirementsGoWithTheirLines) {
    // A write-off with one line, and an order with none.
    const auto withLines = add(QStringLiteral("spisanie"), {{QStringLiteral("status"), -1}});
    add(QStringLiteral("spisanie_point"), {{QStringLiteral("id_spisanie"), Id(withLines)}});
    const auto without = add(QStringLiteral("orders"), {{QStringLiteral("status"), -1}});
    answers({Answer::Ok});
    // The question takes the number 12 from the row's column 3.
    EXPECT_EQ(run(25, {row(withLines, "12", 3)}).deleted, 1);
    EXPECT_EQ(texts()[1], QStringLiteral("Удалить документ №12 вместе со строками?"));
    EXPECT_EQ(rows("spisanie_point"), 0);
    m_prompts->clear();
    answers({});
    // An order without lines asks nothing beyond the confirmation.
    EXPECT_EQ(run(28, {row(without, "5", 4)}).deleted, 1);
    EXPECT_EQ(texts().size(), 1);

    // A day menu named by a menu-requirement is refused; another goes with lines and eaters.
    m_prompts->clear();
    // Named is referenced by a menutm row. Free has a point, and that point has an eater count.
    const auto named =
        add(QStringLiteral("day_menu"), {{QStringLiteral("nom"), QStringLiteral("3")}});
    add(QStringLiteral("menutm"), {{QStringLiteral("id_day_menu"), Id(named)}});
    const auto free = add(QStringLiteral("day_menu"), {{QStringLiteral("status"), -1}});
    const auto point =
        add(QStringLiteral("day_menu_point"), {{QStringLiteral("id_day_menu"), Id(free)}});
    add(QStringLiteral("quantity_eating"), {{QStringLiteral("id_day_menu_point"), Id(point)}});
    answers({Answer::Yes});
    // Yes confirms and Yes goes on after the refusal of №3.
    EXPECT_EQ(run(11, {row(named, "3", 4), row(free, "4", 4)}).deleted, 1);
    EXPECT_EQ(texts()[1], QStringLiteral("Невозможно удалить документ меню на день №\"3\", так как "
                                         "на него составлено меню-требование.") +
                              kMore);
    EXPECT_EQ(rows("day_menu"), 1);
    // Free went with its point and that point's eater count.
    EXPECT_EQ(rows("day_menu_point") + rows("quantity_eating"), 0);

    // Menu-requirements: approved, or with an expense document, are refused.
    m_prompts->clear();
    // Approved has status −1, expensed points at an expense document, and draft has neither. Each
    // gets a menutm row and a menutr_point row.
    const auto approved = add(QStringLiteral("menutr"), {{QStringLiteral("status"), -1}});
    const auto expensed =
        add(QStringLiteral("menutr"),
            {{QStringLiteral("id_ex"),
              Id(add(QStringLiteral("expence_docum"), {{QStringLiteral("status"), 0}}))}});
    const auto draft = add(QStringLiteral("menutr"), {{QStringLiteral("status"), 0}});
    for (const auto r : {approved, expensed, draft}) {
        add(QStringLiteral("menutm"), {{QStringLiteral("idm"), Id(r)}});
        add(QStringLiteral("menutr_point"), {{QStringLiteral("idm"), Id(r)}});
    }
    answers({Answer::Yes, Answer::Yes});
    // The two queued Yes answers cover the confirmation and going on after the first refusal; only
    // draft goes.
    EXPECT_EQ(run(44, {row(approved), row(expensed), row(draft)}).deleted, 1);
    EXPECT_EQ(texts().mid(1),
              (QStringList{"Невозможно удалить меню-требование, так как оно утверждено." + kMore,
                           "Невозможно удалить меню-требование, так как на данный документ "
                           "составлен расходный документ. Сначала удалите расход." +
                               kMore}));
    EXPECT_EQ(rows("menutr"), 2);
    // Draft's menutm and menutr_point rows went with it.
    EXPECT_EQ(rows("menutm", "idm=?", {Id(draft)}) + rows("menutr_point", "idm=?", {Id(draft)}), 0);
}

TEST_F(DeletionTest, UsersFollowTheRoleOfTheLoginBoundAsItIs) {
    // Анна has role 0 and the cook role 1. The saved login is the cook's full name, double quotes
    // included.
    const auto admin =
        add(QStringLiteral("users"),
            {{QStringLiteral("NAIM"), QStringLiteral("Анна")}, {QStringLiteral("ROLE"), 0}});
    const auto cook =
        add(QStringLiteral("users"), {{QStringLiteral("NAIM"), QStringLiteral("Ольга \"повар\"")},
                                      {QStringLiteral("ROLE"), 1}});
    settings::SaveSetting(settings::SectionUser, QStringLiteral("Login"),
                          QStringLiteral("Ольга \"повар\""));
    answers({});
    // With the cook's login, Анна is refused for lack of rights in an Ok box. The cook's row is
    // not deleted either, since the command stops there.
    const DeletionResult refused = run(36, {row(admin, "Анна"), row(cook, "Ольга")});
    EXPECT_EQ(texts().mid(1),
              QStringList{"Невозможно удалить пользователя \"Анна\". Недостаточно прав."});
    EXPECT_EQ(m_prompts->messages().back().buttons, prompt::Buttons::Ok);
    EXPECT_EQ(refused.deleted, 0);
    EXPECT_EQ(rows("users"), 2);

    // With Анна's login the cook is deleted, with only the confirmation answered.
    settings::SaveSetting(settings::SectionUser, QStringLiteral("Login"), QStringLiteral("Анна"));
    answers({});
    EXPECT_EQ(run(36, {row(cook, "Ольга")}).deleted, 1);
}

TEST_F(DeletionTest, BooksWithoutARuleAreLeftUncountedAndBooksWithoutChecksGoAtOnce) {
    // Mode 38 deletes an fnorms row together with its vitamin rows, with no question beyond the
    // confirmation.
    const auto f = add(QStringLiteral("fnorms"), {{QStringLiteral("nfat"), 30}});
    add(QStringLiteral("fnorms_vit"), {{QStringLiteral("idf"), Id(f)}});
    answers({});
    EXPECT_EQ(run(38, {row(f)}).deleted, 1);
    EXPECT_EQ(rows("fnorms_vit"), 0);
    const auto point = add(QStringLiteral("norms_point"), {{QStringLiteral("kol"), 10}});
    answers({});
    // Mode 67 is confirmed but deletes nothing, and the meal row stays.
    const DeletionResult untouched = run(67, {row(point)});
    EXPECT_TRUE(untouched.confirmed);
    EXPECT_EQ(untouched.deleted, 0);
    EXPECT_EQ(rows("norms_point"), 1);
}

TEST_F(DeletionTest, AllNormsOfATypeGoWithTheirMealsInOneStep) {
    const auto menu = menuType(QStringLiteral("Основное"));
    const auto young = eaterType(QStringLiteral("1-4"), menu);
    const auto older = eaterType(QStringLiteral("5-11"), menu);
    // Young gets two norms with two meals each and older one; the line after the loop adds a third
    // young norm with no meals.
    for (const auto type : {young, young, older}) {
        const auto n = add(QStringLiteral("norms"), {{QStringLiteral("id_type_eating"), Id(type)}});
        add(QStringLiteral("norms_point"), {{QStringLiteral("id_norms"), Id(n)}});
        add(QStringLiteral("norms_point"), {{QStringLiteral("id_norms"), Id(n)}});
    }
    add(QStringLiteral("norms"), {{QStringLiteral("id_type_eating"), Id(young)}});
    // All three of young's norms count, the one without meals included. Older's norm and its two
    // meals remain.
    EXPECT_EQ(refbooks::DeleteNormsOfType(db(), young), 3);
    EXPECT_EQ(rows("norms"), 1);
    EXPECT_EQ(rows("norms_point"), 2);
}

} // namespace
