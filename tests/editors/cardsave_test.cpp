// The checks and the save of a technological card, without its window.
#include "cardfixture.h"

#include "editors/cardchecks.h"
#include "editors/cardsave.h"

using editors::CardFocus;
using editors::CardSaveResult;
using editors::CardState;
using editors::CardValues;

namespace {

// The weight check gives this one message whether the weight is zero, written as 0,0, not a number
// or empty.
const QString Weight0 =
    QStringLiteral("Укажите количество грамм отличное от нуля в поле \"Химический состав на:\"!");

} // namespace

// Adds a dish category, a processing kind, a collection and three vitamins, and builds the layouts
// the save checks against.
class CardSave : public CardTest {
protected:
    void SetUp() override {
        CardTest::SetUp();
        porridge = category(QStringLiteral("Каши"));
        boiled = culinary(QStringLiteral("Варка"));
        book = collection(QStringLiteral("Сборник 2017"));
        vitaminC = vitaminFor(QStringLiteral("C"), true);
        iron = vitaminFor(QStringLiteral("Fe"), true);
        vitaminFor(QStringLiteral("A"), false);
        // The layouts are built after the vitamins are flagged, since the composition table takes
        // the vitamins as they stand; built earlier, with the vitamin table emptied by CardTest, C
        // and Fe would be missing from it.
        fields = cardFields();
        entries = cardEntries();
    }

    // A card a user filled in completely.
    CardValues filled(const QString& name = QStringLiteral("Каша манная"),
                      const QString& number = QStringLiteral("12")) {
        // Indexes follow CardFieldTable: 1 category, 2 number, 4 name, 6 processing, 7 collection;
        // amounts and losses are set for entries 0 to 2, protein, fat and carbohydrates, the
        // entries marked in the composition table.
        CardValues v;
        v.choose(1, QStringLiteral("Каши"), porridge)
            .text(2, number)
            .text(4, name)
            .choose(6, QStringLiteral("Варка"), boiled)
            .choose(7, QStringLiteral("Сборник 2017"), book);
        for (int i = 0; i < 3; ++i)
            v.amount(i, QStringLiteral("1")).loss(i, QStringLiteral("0"));
        return v;
    }

    // A default-constructed origin stands for a card not opened from the dish picker.
    CardSaveResult save(CardValues& v, CardState& state, editors::CardOrigin origin = {}) {
        return editors::SaveCard(db(), fields, entries, v, state, origin);
    }

    long long cards() { return count(QStringLiteral("SELECT count(*) FROM card_recipes")); }

    std::int64_t porridge = 0, boiled = 0, book = 0, vitaminC = 0, iron = 0;
    editors::FieldLayout fields, entries;
};

// Each case spoils one value of a complete card; the save must refuse with exactly that message,
// move focus to the box at fault, and leave no row and no card id.
TEST_F(CardSave, EachCheckStopsWithItsMessageAndFocus) {
    struct Case {
        const char* what;
        std::function<void(CardValues&)> change;
        QString message;
        CardFocus focus;
    };
    const auto list = [](const char* caption) {
        return QStringLiteral("Необходимо обязательно выбрать строку в списке \"") +
               QString::fromUtf8(caption) + QStringLiteral("\".");
    };
    const auto fill = [](const char* caption) {
        return QStringLiteral("Необходимо обязательно заполнить поле \"") +
               QString::fromUtf8(caption) + QStringLiteral("\".");
    };
    using Box = CardFocus::Box;
    // A number made only of spaces counts as not filled in, and a negative protein amount is
    // reported with its own text and the caption.
    const Case cases[] = {
        {"weight 0",
         [](CardValues& v) { v.weight(QStringLiteral("0")); },
         Weight0,
         {Box::Weight, -1}},
        {"weight 0,0",
         [](CardValues& v) { v.weight(QStringLiteral("0,0")); },
         Weight0,
         {Box::Weight, -1}},
        {"weight abc",
         [](CardValues& v) { v.weight(QStringLiteral("abc")); },
         Weight0,
         {Box::Weight, -1}},
        {"weight empty", [](CardValues& v) { v.weight(QString()); }, Weight0, {Box::Weight, -1}},
        {"no category",
         [](CardValues& v) { v.choose(1, QString(), 0, -1); },
         list("Категория блюда"),
         {Box::Field, 1}},
        {"blank number",
         [](CardValues& v) { v.text(2, QStringLiteral("   ")); },
         fill("Номер"),
         {Box::Field, 2}},
        {"no processing",
         [](CardValues& v) { v.choose(6, QString(), 0, -1); },
         list("Вид обработки"),
         {Box::Field, 6}},
        {"protein -1",
         [](CardValues& v) { v.amount(0, QStringLiteral("-1")); },
         QStringLiteral("Значение \"-1\" поля \"Белки, г\" не корректно. Измените введенное "
                        "значение."),
         {Box::Amount, 0}},
        {"protein loss empty",
         [](CardValues& v) { v.loss(0, QString()); },
         fill("Белки, г"),
         {Box::Loss, 0}},
    };
    for (const Case& c : cases) {
        // Prompts are cleared each round so texts() holds only this case's message.
        prompts->clear();
        CardValues v = filled();
        c.change(v);
        CardState state;
        EXPECT_EQ(save(v, state).outcome, CardSaveResult::Outcome::Refused) << c.what;
        EXPECT_EQ(texts(), QStringList{c.message}) << c.what;
        EXPECT_EQ(v.focused, c.focus) << c.what;
        EXPECT_EQ(cards(), 0) << c.what;
        EXPECT_EQ(state.cardId, 0) << c.what;
    }
}

// A weight of -5 is accepted, and the calories amount, entry 3 and unmarked, may stay empty
// without any message.
TEST_F(CardSave, ANegativeWeightAndEmptyOptionalBoxesPass) {
    CardValues v = filled();
    v.weight(QStringLiteral("-5"));
    v.amount(3, QString());
    CardState state;
    EXPECT_TRUE(save(v, state).saved());
    EXPECT_TRUE(texts().isEmpty());
}

TEST_F(CardSave, DuplicateNameIsAQuestion) {
    // The stored name differs only in letter case, yet still counts as a duplicate.
    storedCard(QStringLiteral("КАША МАННАЯ"), QStringLiteral("1"), porridge, book, boiled);
    const QString question =
        QStringLiteral("Значение \"Каша манная\" поля \"Наименование\" уже имеется в другой строке "
                       "справочника. Продолжить сохранение?");
    CardValues v = filled();
    CardState state;
    // Answering No refuses the save and focuses the name field, entry 4, leaving only the stored
    // card.
    prompts->queueAnswer(prompt::Answer::No);
    EXPECT_FALSE(save(v, state).saved());
    EXPECT_EQ(texts(), QStringList{question});
    EXPECT_EQ(v.focused, (CardFocus{CardFocus::Box::Field, 4}));
    EXPECT_EQ(cards(), 1);
    prompts->clear();
    prompts->queueAnswer(prompt::Answer::Yes);
    // Yes adds the card and gives state its id, so later saves edit that card.
    EXPECT_TRUE(save(v, state).saved());
    EXPECT_EQ(cards(), 2);
    // Saved again under its own name: the card is not its own duplicate.
    prompts->clear();
    v.text(4, QStringLiteral("Каша манная жидкая"));
    EXPECT_TRUE(save(v, state).saved());
    EXPECT_TRUE(texts().isEmpty());
}

// Quotes in the name and number must pass through the duplicate lookups; a copy keeps its source's
// name, so the name question is asked against the source.
TEST_F(CardSave, ANameWithQuotesIsFoundAndANumberWithQuotesIsBound) {
    const auto source = storedCard(QStringLiteral("Салат \"Весна\""), QStringLiteral("1\"2"),
                                   porridge, book, boiled);
    CardValues v = filled(QStringLiteral("Салат \"Весна\""), QStringLiteral("1\"2"));
    CardState state{source, true, true};
    prompts->queueAnswer(prompt::Answer::Yes);
    EXPECT_TRUE(save(v, state).saved());
    // A copy is compared with the card it came from by name, not by number.
    EXPECT_EQ(texts(),
              QStringList{QStringLiteral(
                  "Значение \"Салат \"Весна\"\" поля \"Наименование\" уже имеется в другой "
                  "строке справочника. Продолжить сохранение?")});
    prompts->clear();
    // A new card with the copy's number in the same collection gets the number question; No
    // focuses the number field, entry 2, and the count stays at the source plus the copy.
    CardValues other = filled(QStringLiteral("Салат летний"), QStringLiteral("1\"2"));
    CardState fresh;
    prompts->queueAnswer(prompt::Answer::No);
    EXPECT_FALSE(save(other, fresh).saved());
    EXPECT_EQ(texts(), QStringList{QStringLiteral(
                           "Технологическая карта с номером \"1\"2\" из сборника рецептур "
                           "\"Сборник 2017\" уже добавлена. Продолжить сохранение?")});
    EXPECT_EQ(other.focused, (CardFocus{CardFocus::Box::Field, 2}));
    EXPECT_EQ(cards(), 2);
}

// Amounts are stored per 100 g of the weight typed: protein 10 at 250 g gives 10*100/250 = 4 with
// 10 kept in protein_vih, fat 1 gives 0.4, and vitamin C, entry 4, 5 gives 2 with its loss 10 in
// kolpr.
TEST_F(CardSave, CompositionIsStoredPerHundredGrams) {
    CardValues v = filled();
    v.weight(QStringLiteral("250"))
        .amount(0, QStringLiteral("10"))
        .amount(3, QString())
        .loss(0, QStringLiteral("7,5"))
        .amount(4, QStringLiteral("5"))
        .loss(4, QStringLiteral("10"));
    v.text(8, QStringLiteral("12,5"));
    CardState state;
    ASSERT_TRUE(save(v, state).saved());
    ASSERT_GT(state.cardId, 0);
    const auto value = [&](const char* column) {
        return field(QStringLiteral("card_recipes"), QStringLiteral("id"), state.cardId,
                     QString::fromLatin1(column));
    };
    EXPECT_DOUBLE_EQ(value("protein").toDouble(), 4);
    EXPECT_DOUBLE_EQ(value("protein_vih").toDouble(), 10);
    EXPECT_DOUBLE_EQ(value("pr_protein").toDouble(), 7.5);
    EXPECT_DOUBLE_EQ(value("fat").toDouble(), 0.4);
    // The empty calories amount is stored as NULL, not 0.
    EXPECT_TRUE(value("calories").isNull());
    EXPECT_TRUE(value("calories_vih").isNull());
    EXPECT_EQ(value("vih").toInt64(), 250);
    // "12,5" with a decimal comma is stored as 12.5.
    EXPECT_DOUBLE_EQ(value("cost").toDouble(), 12.5);
    // numrec was not filled in, so it stays NULL.
    EXPECT_TRUE(value("numrec").isNull());
    EXPECT_EQ(value("cname").toString(), QStringLiteral("Каша манная"));
    const auto vitamins = db().query(
        QStringLiteral("SELECT id_vitamin, kol, kol_vih, kolpr, vih FROM card_vitamin WHERE "
                       "id_card_recipes=? ORDER BY id_vitamin"),
        {Id(state.cardId)});
    ASSERT_EQ(vitamins.size(), 2);
    EXPECT_EQ(vitamins.at(0).at(0).toInt64(), vitaminC);
    EXPECT_DOUBLE_EQ(vitamins.at(0).at(1).toDouble(), 2);
    EXPECT_DOUBLE_EQ(vitamins.at(0).at(2).toDouble(), 5);
    EXPECT_DOUBLE_EQ(vitamins.at(0).at(3).toDouble(), 10);
    // A vitamin with both boxes empty still has its row, holding no values.
    EXPECT_EQ(vitamins.at(1).at(0).toInt64(), iron);
    EXPECT_TRUE(vitamins.at(1).at(1).isNull() && vitamins.at(1).at(2).isNull() &&
                vitamins.at(1).at(3).isNull());
}

// With both flags false the stored card keeps its row untouched, yet its vitamins are written
// again and the state counts as changed after the save.
TEST_F(CardSave, AnUnchangedCardOnlyRewritesItsVitamins) {
    const auto stored =
        storedCard(QStringLiteral("Каша"), QStringLiteral("1"), porridge, book, boiled);
    CardValues v; // nothing filled in: no check but the weight runs
    // Entry 4 is the first vitamin, C.
    v.amount(4, QStringLiteral("3"));
    CardState state{stored, false, false};
    const CardSaveResult result = save(v, state);
    EXPECT_TRUE(result.saved());
    EXPECT_FALSE(result.rowWritten);
    EXPECT_TRUE(texts().isEmpty());
    EXPECT_EQ(
        field(QStringLiteral("card_recipes"), QStringLiteral("id"), stored, QStringLiteral("cname"))
            .toString(),
        QStringLiteral("Каша"));
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM card_vitamin WHERE id_card_recipes=?"),
                    {Id(stored)}),
              2);
    EXPECT_TRUE(state.changed);
}

// A new card is checked even when nothing in the window changed: the empty card stops at the
// category check and writes no vitamin rows.
TEST_F(CardSave, AnUntouchedNewCardIsCheckedAndAddedLikeAnyOther) {
    CardValues empty;
    CardState state; // never changed in the window
    EXPECT_FALSE(save(empty, state).saved());
    EXPECT_EQ(texts(), QStringList{QStringLiteral(
                           "Необходимо обязательно выбрать строку в списке \"Категория блюда\".")});
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM card_vitamin")), 0);
    CardValues v = filled();
    EXPECT_TRUE(save(v, state).saved());
    EXPECT_GT(state.cardId, 0);
    // Vitamin rows carry the new card's id, none the 0 it had before the insert.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM card_vitamin WHERE id_card_recipes=0")),
              0);
}

// Copying a card copies its recipe lines in order, points variants and comments at the copied
// lines, and copies its outputs.
TEST_F(CardSave, ACopyTakesTheLinesAndOutputsOfItsSource) {
    const auto g = unit(QStringLiteral("г"), 0.001);
    const auto semolina = product(QStringLiteral("Крупа манная"), g);
    const auto rice = product(QStringLiteral("Рис"), g);
    const auto milk = product(QStringLiteral("Молоко"), g);
    const auto source =
        storedCard(QStringLiteral("Каша"), QStringLiteral("1"), porridge, book, boiled);
    const auto nested =
        storedCard(QStringLiteral("Соус"), QStringLiteral("2"), porridge, book, boiled);
    const auto main = line(source, semolina, 60, 60);
    line(source, rice, 60, 60,
         {{QStringLiteral("isVariant"), -1}, {QStringLiteral("id_MainCard"), Id(main)}});
    line(source, milk, 200, 200);
    line(source, 0, 0, 0,
         {{QStringLiteral("isComment"), -1},
          {QStringLiteral("comment"), QStringLiteral("Горячей")}});
    nestedLine(source, nested, 10);
    const auto eaters = eaterType(QStringLiteral("7-11 лет"));
    output(source, eaters, 200, 250);

    CardValues v = filled(QStringLiteral("Каша молочная"), QStringLiteral("3"));
    // The card is opened as a copy of source.
    CardState state{source, true, true};
    const CardSaveResult result = save(v, state);
    ASSERT_TRUE(result.saved());
    EXPECT_TRUE(result.rowsAdded);
    const std::int64_t copy = state.cardId;
    ASSERT_NE(copy, source);
    // After the copy the state leaves copy mode, so the second save edits the copy rather than
    // copying again.
    EXPECT_FALSE(state.copyMode);
    const auto lines = db().query(
        QStringLiteral("SELECT id, id_product, isVariant, isComment, id_MainCard, isCard FROM "
                       "recipes WHERE id_card_recipes=? ORDER BY id"),
        {Id(copy)});
    ASSERT_EQ(lines.size(), 5);
    const std::int64_t copiedMain = lines.at(0).at(0).toInt64();
    EXPECT_EQ(lines.at(0).at(1).toInt64(), semolina);
    // The variant points to the copied line of its main line's product.
    EXPECT_EQ(lines.at(1).at(1).toInt64(), rice);
    EXPECT_EQ(lines.at(1).at(4).toInt64(), copiedMain);
    // The comment to the copied main line before it.
    EXPECT_EQ(lines.at(3).at(3).toInt64(), -1);
    EXPECT_EQ(lines.at(3).at(4).toInt64(), lines.at(2).at(0).toInt64());
    // The nested card line keeps its isCard mark.
    EXPECT_EQ(lines.at(4).at(5).toInt64(), -1);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM output WHERE id_card_recipe=? AND "
                                   "id_type_eating=? AND output1=200 AND output2=250"),
                    {Id(copy), Id(eaters)}),
              1);
    // A second save edits the new card and adds nothing.
    v.text(4, QStringLiteral("Каша молочная с рисом"));
    ASSERT_TRUE(save(v, state).saved());
    EXPECT_EQ(state.cardId, copy);
    // Three cards: the source, the nested sauce and the copy.
    EXPECT_EQ(cards(), 3);
    EXPECT_EQ(
        count(QStringLiteral("SELECT count(*) FROM recipes WHERE id_card_recipes=?"), {Id(copy)}),
        5);
}

TEST_F(CardSave, ACardFromTheDishPickerGetsAnOutputOfThePickersEaters) {
    const auto eaters = eaterType(QStringLiteral("12-18 лет"));
    CardValues v = filled();
    CardState state;
    // The origin marks a card made from the dish picker, with the picker's eater type.
    ASSERT_TRUE(save(v, state, {true, eaters}).saved());
    // The new card gets one output row for the picker's eaters, with output1 0.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM output WHERE id_card_recipe=? AND "
                                   "id_type_eating=? AND output1=0"),
                    {Id(state.cardId), Id(eaters)}),
              1);
    // Later saves add no second output.
    ASSERT_TRUE(save(v, state, {true, eaters}).saved());
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM output")), 1);
}

// A temporary trigger refuses every card_vitamin insert, so the failure comes only after the card
// passes its checks.
TEST_F(CardSave, ARefusedStoreWritesNothingAndTheCardStaysNew) {
    db().execute(QStringLiteral("CREATE TEMP TRIGGER refuse BEFORE INSERT ON card_vitamin BEGIN "
                                "SELECT RAISE(ABORT, 'запись запрещена'); END"));
    CardValues v = filled();
    CardState state;
    const CardSaveResult result = save(v, state);
    EXPECT_EQ(result.outcome, CardSaveResult::Outcome::Failed);
    ASSERT_EQ(texts().size(), 1);
    EXPECT_TRUE(texts()[0].startsWith(QStringLiteral(
        "Возникла ошибка при сохранении данных. Проверьте, изменились ли данные в справочнике. "
        "Ошибка: ")));
    EXPECT_TRUE(texts()[0].contains(QStringLiteral("запись запрещена")));
    // No card row remains although only the vitamin insert was refused, and the state keeps id 0,
    // so the card is still new.
    EXPECT_EQ(cards(), 0);
    EXPECT_EQ(state.cardId, 0);
}

// A main line sorts by its own id; a variant sorts just after its main line's id, 27 under main 15
// giving 15.1527, and 105 under 15 sorts before it, so variants do not follow plain id order.
TEST(CardLineOrder, VariantsFollowTheirMainLine) {
    EXPECT_DOUBLE_EQ(editors::RecipeLineOrder(15, 0), 15);
    EXPECT_DOUBLE_EQ(editors::RecipeLineOrder(27, 15), 15.1527);
    EXPECT_LT(editors::RecipeLineOrder(105, 15), editors::RecipeLineOrder(27, 15));
}
