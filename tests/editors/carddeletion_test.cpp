// Deleting the selected rows of the card window's lists, without the window.
#include "cardfixture.h"

#include "editors/carddeletion.h"
#include "editors/cardlists.h"
#include "editors/cardtables.h"

using editors::CardList;
using editors::SelectedCardRow;

namespace {

// Asked once before deleting a single selected row.
const QString AskOne = QStringLiteral("Удалить выделенную строку?");
// Asked once before deleting several selected rows.
const QString AskMany = QStringLiteral("Удалить выделенные строки?");
// Appended to a refusal when other selected rows remain, asking whether to go on; a refused row
// with nothing after it gets an OK-only message.
const QString GoOn = QStringLiteral("\r\n\r\nУдалить остальные выделенные строки?");
// Asked once, after the refusals, before outputs are deleted; No ends the run with nothing
// deleted.
const QString OutputsWarning =
    QStringLiteral("Внимание! Для корректной работы в технологических картах должны быть введены "
                   "выходы для каждого типа довольствующихся. Удалить выход?");

} // namespace

// Runs DeleteCardRows straight on the database for the dish card. A sauce card holding one potato
// line is ready to be nested in it.
class CardDeletion : public CardTest {
protected:
    void SetUp() override {
        CardTest::SetUp();
        const auto g = unit(QStringLiteral("г"), 0.001);
        potato = product(QStringLiteral("Картофель"), g);
        rice = product(QStringLiteral("Рис"), g);
        sauce = storedCard(QStringLiteral("Соус молочный"), QStringLiteral("4"), 0, 0, 0);
        line(sauce, potato, 10, 10);
        dish = storedCard(QStringLiteral("Рагу"), QStringLiteral("9"), 0, 0, 0);
    }

    // The rows of the ingredient list as the window shows them.
    std::vector<SelectedCardRow> ingredientRows() {
        std::vector<SelectedCardRow> rows;
        int index = 0;
        for (const auto& line : editors::IngredientLines(db(), dish))
            rows.push_back({index++, line.cells[editors::IngredientIdColumn], line.cells[2]});
        return rows;
    }

    editors::CardRowDeletion run(CardList list, const std::vector<SelectedCardRow>& rows) {
        return editors::DeleteCardRows(db(), list, dish, rows);
    }

    // Counts only the dish's own lines, not those of the sauce.
    long long lines() {
        return count(QStringLiteral("SELECT count(*) FROM recipes WHERE id_card_recipes=?"),
                     {Id(dish)});
    }

    std::int64_t potato = 0, rice = 0, sauce = 0, dish = 0;
};

// A single confirmed deletion reports itself and names the card whose composition now needs
// recalculating.
TEST_F(CardDeletion, OneLineAndTheCardToRecalculate) {
    const auto first = line(dish, potato, 50, 40);
    line(dish, rice, 20, 20);
    prompts->queueAnswer(prompt::Answer::Yes);
    const auto result =
        run(CardList::Ingredients, {{0, QString::number(first), QStringLiteral("Картофель")}});
    EXPECT_EQ(texts(), QStringList{AskOne});
    // The deletion question defaults to No.
    EXPECT_EQ(prompts->messages()[0].defaultButton, prompt::Answer::No);
    EXPECT_TRUE(result.confirmed);
    EXPECT_EQ(result.deleted, 1);
    EXPECT_EQ(result.firstIndex, 0);
    EXPECT_EQ(result.recalcCardId, dish);
    EXPECT_EQ(result.recalcCardName, QStringLiteral("Рагу"));
    EXPECT_EQ(lines(), 1);
}

// No to the first question deletes nothing and marks the run unconfirmed.
TEST_F(CardDeletion, NoKeepsEveryRow) {
    const auto first = line(dish, potato, 50, 40);
    prompts->queueAnswer(prompt::Answer::No);
    const auto result = run(CardList::Ingredients, {{0, QString::number(first), QString()}});
    EXPECT_FALSE(result.confirmed);
    EXPECT_EQ(lines(), 1);
}

// With everything selected, the main line is refused because its variant still exists when it is
// reached, and the sauce's own line is refused too. The variant and the nested sauce are deleted.
TEST_F(CardDeletion, RowsOfANestedCardAndMainLinesWithVariantsAreRefused) {
    const auto main = line(dish, potato, 50, 40);
    line(dish, rice, 50, 40,
         {{QStringLiteral("isVariant"), -1}, {QStringLiteral("id_MainCard"), Id(main)}});
    nestedLine(dish, sauce, 20);
    // Shown: the main line, its variant, the sauce and the sauce's own potato.
    const auto rows = ingredientRows();
    ASSERT_EQ(rows.size(), 4u);
    prompts->queueAnswer(prompt::Answer::Yes); // delete the selected rows
    prompts->queueAnswer(prompt::Answer::Yes); // go on after the main line
    prompts->queueAnswer(prompt::Answer::Yes); // go on after the sauce's potato
    const auto result = run(CardList::Ingredients, rows);
    EXPECT_EQ(
        texts(),
        (QStringList{AskMany,
                     QStringLiteral("Невозможно удалить основной продукт/блюдо \"Картофель\", "
                                    "так как для него добавлены варианты. Сначала удалите "
                                    "варианты.") +
                         GoOn,
                     QStringLiteral("Невозможно удалить продукт/блюдо \"      >Картофель\", так "
                                    "как он/оно является ингредиентом вложенного блюда. "
                                    "Удалите вложенное блюдо.") +
                         GoOn}));
    // Two deleted, the variant and the sauce line, so only the main potato line is left.
    EXPECT_EQ(result.deleted, 2);
    EXPECT_EQ(lines(), 1);
    // Alone, the main line goes once its variants are gone.
    prompts->clear();
    prompts->queueAnswer(prompt::Answer::Yes);
    // With the variant gone, the same main line is deleted without objection.
    const auto result2 =
        run(CardList::Ingredients, {{0, QString::number(main), QStringLiteral("Картофель")}});
    EXPECT_EQ(result2.deleted, 1);
    EXPECT_EQ(lines(), 0);
}

// The only selected row is the sauce's potato line. With nothing after it to go on to, its refusal
// offers just OK.
TEST_F(CardDeletion, ARefusalOfTheOnlyRowHasOnlyOk) {
    nestedLine(dish, sauce, 20);
    prompts->queueAnswer(prompt::Answer::Yes);
    const auto result =
        run(CardList::Ingredients, {{1, QString(), QStringLiteral("      >Картофель")}});
    ASSERT_EQ(prompts->messages().size(), 2u);
    EXPECT_EQ(prompts->messages()[1].buttons, prompt::Buttons::Ok);
    EXPECT_EQ(result.deleted, 0);
}

// Outputs tied to a menu type the plan menu uses are refused. The rest go after one warning, and
// no recalculation is requested.
TEST_F(CardDeletion, OutputsInUseAreRefusedTheRestAskedOnce) {
    const auto school = menuType(QStringLiteral("Школьное"), -1);
    const auto younger = eaterType(QStringLiteral("7-11 лет"), -1, school);
    const auto older = eaterType(QStringLiteral("12-18 лет"), -1, school);
    const auto staff = eaterType(QStringLiteral("Персонал"), -1, 0);
    // The day belongs to the school menu type and the plan menu serves the dish on it, which ties
    // up outputs for the school's eater types.
    const auto day = insert(QStringLiteral("days"), {{QStringLiteral("id_type_menu"), Id(school)}});
    insert(QStringLiteral("plan_menu"),
           {{QStringLiteral("id_day"), Id(day)}, {QStringLiteral("id_card_recipes"), Id(dish)}});
    const auto o1 = output(dish, younger, 200);
    output(dish, older, 250);
    const auto o3 = output(dish, staff, 300);
    // Row 0 has no id and is passed over without a message. Row 1 is the younger eaters' output,
    // and row 2 is the staff output, whose eater type has no menu type.
    const std::vector<SelectedCardRow> rows = {
        {0, QString(), QStringLiteral("Школьное")},
        {1, QString::number(o1), QStringLiteral("7-11 лет")},
        {2, QString::number(o3), QStringLiteral("Персонал")}};
    prompts->queueAnswer(prompt::Answer::Yes);
    prompts->queueAnswer(prompt::Answer::Yes);
    prompts->queueAnswer(prompt::Answer::Yes);
    const auto result = run(CardList::Outputs, rows);
    EXPECT_EQ(texts(), (QStringList{AskMany,
                                    QStringLiteral("Невозможно удалить выход \"7-11 лет\", так как "
                                                   "блюдо используется в плане-меню.") +
                                        GoOn,
                                    OutputsWarning}));
    // Only the staff output goes; the older eaters' output was never selected.
    EXPECT_EQ(result.deleted, 1);
    // Deleting outputs here asks for no recalculation, so recalcCardId stays 0.
    EXPECT_EQ(result.recalcCardId, 0);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM output WHERE id=?"), {Id(o3)}), 0);
}

// A day menu serving the dish under its menu type keeps an output from deletion. So does a
// requirements point naming the dish with another eater type, and both refusals give the same
// day-menu reason.
TEST_F(CardDeletion, OutputsUsedByDayMenusAndRequirements) {
    const auto menu = menuType(QStringLiteral("Школьное"), -1);
    const auto eaters = eaterType(QStringLiteral("7-11 лет"), -1, menu);
    const auto others = eaterType(QStringLiteral("Персонал"), -1, 0);
    const auto dayMenu =
        insert(QStringLiteral("day_menu"), {{QStringLiteral("id_type_menu"), Id(menu)}});
    insert(QStringLiteral("day_menu_point"), {{QStringLiteral("id_day_menu"), Id(dayMenu)},
                                              {QStringLiteral("id_card_recipe"), Id(dish)}});
    insert(QStringLiteral("menutr_point"),
           {{QStringLiteral("id_card"), Id(dish)}, {QStringLiteral("id_type_eating"), Id(others)}});
    const QString dayMenuReason = QStringLiteral(", так как блюдо используется в меню на день.");
    for (const auto& [type, name] : {std::pair{eaters, QStringLiteral("7-11 лет")},
                                     std::pair{others, QStringLiteral("Персонал")}}) {
        // Each pass clears the prompts and adds its own output, so texts() holds just that pass's
        // question and refusal.
        prompts->clear();
        const auto id = output(dish, type, 100);
        prompts->queueAnswer(prompt::Answer::Yes);
        run(CardList::Outputs, {{0, QString::number(id), name}});
        // With every selected output refused, the outputs warning is never reached.
        EXPECT_EQ(texts(), (QStringList{AskOne, QStringLiteral("Невозможно удалить выход \"") +
                                                    name + QLatin1Char('"') + dayMenuReason}));
        EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM output WHERE id=?"), {Id(id)}), 1);
    }
}

// Two deletable outputs: the warning comes once for both, and No to it keeps both.
TEST_F(CardDeletion, NoToTheOutputsWarningEndsTheRun) {
    const auto eaters = eaterType(QStringLiteral("7-11 лет"));
    const auto o1 = output(dish, eaters, 100);
    const auto o2 = output(dish, eaters, 150);
    prompts->queueAnswer(prompt::Answer::Yes);
    prompts->queueAnswer(prompt::Answer::No);
    const auto result =
        run(CardList::Outputs, {{0, QString::number(o1), QStringLiteral("7-11 лет")},
                                {1, QString::number(o2), QStringLiteral("7-11 лет")}});
    EXPECT_EQ(result.deleted, 0);
    EXPECT_EQ(texts(), (QStringList{AskMany, OutputsWarning}));
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM output")), 2);
}

// A trigger aborts the deletion of the second line. The exception reaches the caller and the first
// line's deletion is undone with it, so both lines remain.
TEST_F(CardDeletion, AFailingStatementUndoesTheWholeRun) {
    const auto first = line(dish, potato, 50, 40);
    const auto second = line(dish, rice, 20, 20);
    // TEMP keeps the trigger to this SQLite connection.
    db().execute(QStringLiteral("CREATE TEMP TRIGGER keep BEFORE DELETE ON recipes WHEN old.id=") +
                 QString::number(second) +
                 QStringLiteral(" BEGIN SELECT RAISE(ABORT, 'нет'); END"));
    prompts->queueAnswer(prompt::Answer::Yes);
    EXPECT_ANY_THROW(run(CardList::Ingredients, {{0, QString::number(first), QString()},
                                                 {1, QString::number(second), QString()}}));
    EXPECT_EQ(lines(), 2);
}
