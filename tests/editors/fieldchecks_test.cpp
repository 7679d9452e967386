// The checks of the layout's marked fields before anything is written.
#include "savefixture.h"

#include "editors/fieldchecks.h"

using editors::Step;

namespace {

// Runs only the layout check over a hand-filled editor state, with no window.
class FieldChecksTest : public SaveTest {
protected:
    struct Outcome {
        Step step;
        QStringList texts;
        int focused;
    };
    // The returned step, the recorded texts and the index of the field given focus; the cases
    // expect -1 when none is focused.
    Outcome check(Editor& e) {
        editors::SaveRun run(e.state, e.request, e.fields, db());
        const Step step = editors::CheckLayoutFields(run);
        return {step, texts(), e.fields.focused};
    }
};

// Each message takes the field's caption, and the value where it is shown, through %N.
const QString Required = QStringLiteral("Необходимо обязательно заполнить поле \"%1\".");
const QString NoEntry = QStringLiteral("Необходимо обязательно выбрать строку в списке \"%1\".");
const QString Bad =
    QStringLiteral("Значение \"%1\" поля \"%2\" не корректно. Измените введенное значение.");
const QString Repeated = QStringLiteral("Значение \"%1\" поля \"%2\" уже имеется в другой строке "
                                        "справочника. Измените введенное значение.");

TEST_F(FieldChecksTest, EachFieldIsFilledWithAValueOfItsType) {
    const std::int64_t dish = card(QStringLiteral("Борщ со сметаной"));
    const std::int64_t eaters = eaterType(QStringLiteral("1-4 кл."));
    struct Case {
        const char* name;
        int mode;
        std::function<void(Editor&)> fill;
        QString text; // the message, empty when the fields pass
        int focus;
    };
    const auto output = [&](const QString& first) {
        // `first` is captured by copy because the inner lambda outlives the outer call.
        return [&, first](Editor& e) {
            pick(e, 0, QStringLiteral("Борщ со сметаной"), dish);
            pick(e, 1, QStringLiteral("1-4 кл."), eaters);
            e.fields.text(2, first);
        };
    };
    const auto vitaminContent = [&](const QString& amount) {
        return [&, amount](Editor& e) {
            pick(e, 0, QStringLiteral("Морковь"), 1);
            pick(e, 1, QStringLiteral("C"), 1);
            e.fields.text(2, amount);
        };
    };
    const Case cases[] = {
        {"empty text", 37, [](Editor& e) { e.fields.text(0, QStringLiteral("   ")); },
         Required.arg(QStringLiteral("Наименование")), 0},
        {"a typed dish that is in no list", 5,
         [&](Editor& e) {
             output(QStringLiteral("200"))(e);
             // The dish list holds only "Борщ со сметаной", so the typed "Щи" matches no entry.
             e.fields.list(0, {{QStringLiteral("Борщ со сметаной"), dish}});
             e.fields.text(0, QStringLiteral("Щи"));
         },
         NoEntry.arg(QStringLiteral("Блюдо")), 0},
        {"a chosen dish whose text was erased", 5,
         [&](Editor& e) {
             output(QStringLiteral("200"))(e);
             // The dish was picked, but erasing its text counts as no entry chosen.
             e.fields.text(0, QString());
         },
         NoEntry.arg(QStringLiteral("Блюдо")), 0},
        {"a number with the decimal comma", 5, output(QStringLiteral("12,5")), QString(), -1},
        {"no number", 5, output(QStringLiteral("abc")),
         Bad.arg(QStringLiteral("abc"), QStringLiteral("Выход основного блюда, г")), 2},
        {"a non-zero number as zero", 14, vitaminContent(QStringLiteral("0,0")),
         Bad.arg(QStringLiteral("0,0"), QStringLiteral("Содержание на 100 г")), 2},
        {"a negative non-zero number", 14, vitaminContent(QStringLiteral("-3")),
         Bad.arg(QStringLiteral("-3"), QStringLiteral("Содержание на 100 г")), 2},
        {"a small non-zero number", 14, vitaminContent(QStringLiteral("0,5")), QString(), -1},
        {"only the first failing field", 14,
         [&](Editor& e) {
             // The amount 0 would fail too, but the check stops at the empty product field, so
             // there is one message and focus goes to field 0.
             vitaminContent(QStringLiteral("0"))(e);
             e.fields.text(0, QString());
         },
         NoEntry.arg(QStringLiteral("Продукт")), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Editor e = editor(c.mode);
        c.fill(e);
        prompts->clear();
        const Outcome o = check(e);
        // Next when the case expects no message, Stop otherwise.
        EXPECT_EQ(o.step, c.text.isEmpty() ? Step::Next : Step::Stop);
        EXPECT_EQ(o.texts, c.text.isEmpty() ? QStringList{} : QStringList{c.text});
        EXPECT_EQ(o.focused, c.focus);
    }
}

TEST_F(FieldChecksTest, ZeroPassesWhereTheModeAllowsIt) {
    struct Case {
        const char* name;
        int mode;
        int field;
        QString text;
        bool passes;
    };
    const Case cases[] = {
        {"price of a receipt line", 24, 3, QStringLiteral("0"), true},
        {"price of a receipt line that is no number", 24, 3, QStringLiteral("нет"), true},
        {"quantity of a receipt line", 24, 2, QStringLiteral("0"), false},
        {"norm of a food norm", 8, 2, QStringLiteral("0"), true},
        {"a card's protein", 32, 9, QStringLiteral("0"), true},
        {"a card's negative protein", 32, 9, QStringLiteral("-3"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Editor e = editor(c.mode);
        // Every other marked field is filled well.
        for (int i = 0; i < e.state.count(); ++i) {
            if (e.state.FieldKinds[static_cast<std::size_t>(i)] == editors::KindList)
                pick(e, i, QStringLiteral("Запись %1").arg(i), 1);
            else
                e.fields.text(i, QStringLiteral("%1").arg(i + 1));
        }
        if (c.mode == 32)
            e.state.EditorMode = 2;
        e.fields.text(c.field, c.text);
        prompts->clear();
        const Outcome o = check(e);
        EXPECT_EQ(o.step == Step::Next, c.passes) << o.texts.join(QLatin1Char('|')).toStdString();
        // Focus is compared only when the check fails.
        if (!c.passes) {
            EXPECT_EQ(o.focused, c.field);
        }
    }
}

TEST_F(FieldChecksTest, AUniqueTextIsComparedWithTheOtherRowsWithoutRegardToCase) {
    // A name with double quotes checks that quotes in the value do not break the comparison.
    const std::int64_t quoted = insert(
        QStringLiteral("storages"), {{QStringLiteral("name"), QStringLiteral("Склад \"Южный\"")}});
    struct Case {
        const char* name;
        std::int64_t record;
        int copy;
        QString text;
        bool repeats;
    };
    const Case cases[] = {
        {"another row in capitals", 0, 0, QStringLiteral("СКЛАД №1"), true},
        {"the edited row itself", 1, 0, QStringLiteral("склад №1"), false},
        {"a copy of the row unchanged", 1, -1, QStringLiteral("Склад №1"), true},
        {"a name with double quotes", 0, 0, QStringLiteral("склад \"южный\""), true},
        {"the edited row with double quotes", quoted, 0, QStringLiteral("Склад \"Южный\""), false},
        {"a new name", 0, 0, QStringLiteral("Склад №2"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Editor e = editor(37, c.record, c.copy);
        // A leading space is added; the message shows the value without it.
        e.fields.text(0, QStringLiteral(" ") + c.text);
        prompts->clear();
        const Outcome o = check(e);
        EXPECT_EQ(o.texts, c.repeats
                               ? QStringList{Repeated.arg(c.text, QStringLiteral("Наименование"))}
                               : QStringList{});
    }
}

TEST_F(FieldChecksTest, ACardNameRepeatedIsOnlyAskedAbout) {
    card(QStringLiteral("Каша манная"));
    // A repeated card name only asks whether to go on. Yes continues with no field focused; No
    // stops with focus on the name field.
    for (const prompt::Answer answer : {prompt::Answer::Yes, prompt::Answer::No}) {
        Editor e = editor(32);
        e.state.EditorMode = 2;
        for (int i = 0; i < e.state.count(); ++i)
            if (e.state.FieldKinds[static_cast<std::size_t>(i)] == editors::KindList)
                pick(e, i, QStringLiteral("Запись"), 1);
            else
                e.fields.text(i, QStringLiteral("1"));
        e.fields.text(3, QStringLiteral("каша манная"));
        prompts->clear();
        prompts->queueAnswer(answer);
        const Outcome o = check(e);
        ASSERT_EQ(o.texts.size(), 1);
        EXPECT_EQ(o.texts[0], QStringLiteral("Значение \"каша манная\" поля \"Наименование\" уже "
                                             "имеется в другой строке справочника. Продолжить "
                                             "сохранение?"));
        // The question has no icon.
        EXPECT_EQ(prompts->messages()[0].icon, prompt::Icon::None);
        EXPECT_EQ(o.step, answer == prompt::Answer::Yes ? Step::Next : Step::Stop);
        EXPECT_EQ(o.focused, answer == prompt::Answer::Yes ? -1 : 3);
    }
}

TEST_F(FieldChecksTest, ARecipeCommentNeedsOnlyItsText) {
    const std::int64_t dish = card(QStringLiteral("Компот"));
    for (const bool written : {false, true}) {
        Editor e = editor(4);
        // A comment line, with field 3 made a list field to see that its text alone is checked.
        e.state.IsCommentLine = true;
        e.state.FieldKinds[3] = editors::KindList;
        e.fields.text(0, QStringLiteral("100"));
        pick(e, 1, QStringLiteral("Компот"), dish);
        // Field 7 is the comment mark.
        e.fields.check(7, 1);
        // A single space counts as no comment.
        e.fields.text(3, written ? QStringLiteral("подавать охлаждённым") : QStringLiteral(" "));
        prompts->clear();
        const Outcome o = check(e);
        EXPECT_EQ(o.texts,
                  written
                      ? QStringList{}
                      : QStringList{QStringLiteral("Необходимо обязательно ввести комментарий.")});
    }
}

TEST_F(FieldChecksTest, ListPairsOfANewRowAreNotRepeated) {
    const std::int64_t milk = product(QStringLiteral("Молоко"), unit(QStringLiteral("кг"), 1000));
    const std::int64_t kefir = product(QStringLiteral("Кефир"), 1);
    const std::int64_t pair =
        insert(QStringLiteral("replace"), {{QStringLiteral("id_product"), Id(milk)},
                                           {QStringLiteral("id_product_replace"), Id(kefir)}});
    // A new row with the same pair, or a copy of the pair, is refused; editing the pair itself
    // passes.
    for (const auto& [record, copy, refused] :
         {std::tuple{std::int64_t{0}, 0, true}, {pair, -1, true}, {pair, 0, false}}) {
        Editor e = editor(15, record, copy);
        pick(e, 0, QStringLiteral("Молоко"), milk);
        pick(e, 1, QStringLiteral("Кефир"), kefir);
        e.fields.text(2, QStringLiteral("100"));
        e.fields.text(3, QStringLiteral("100"));
        prompts->clear();
        const Outcome o = check(e);
        EXPECT_EQ(o.texts, refused ? QStringList{Repeated.arg(QStringLiteral("Кефир"),
                                                              QStringLiteral("Продукт-заменитель"))}
                                   : QStringList{})
            << record << " " << copy;
    }
}

} // namespace
