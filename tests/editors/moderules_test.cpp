// The per-mode rules of the OK command: units, eater counts of a day menu, print options,
// duplicate rows, seasonal periods and the outputs of a dish category.
#include "savefixture.h"

#include "editors/duplicaterules.h"
#include "editors/moderules.h"
#include "editors/seasonperiods.h"

#include "core/globals.h"

using editors::Step;

namespace {

// RulesTest adds one helper to SaveTest so that a single rule can be run on its own against an
// editor and its returned Step checked.
class RulesTest : public SaveTest {
protected:
    // Builds a SaveRun from the editor's state, request and fields and the fixture database, then
    // passes it to the rule and returns the rule's Step unchanged, so callers can compare it with
    // Step::Next or Step::Stop.
    template <class Rule> Step apply(Editor& e, Rule rule) {
        editors::SaveRun run(e.state, e.request, e.fields, db());
        return rule(run);
    }
};

// Field 1 of mode 30 is read with the decimal comma. "0,5", "1,5" and "1000" pass with no prompt.
// "0" and ",0" both read as zero, so each must stop with exactly the one warning.
TEST_F(RulesTest, AUnitFactorReadWithTheDecimalCommaIsNoZero) {
    for (const auto& [text, passes] :
         {std::pair{"0,5", true}, {"1,5", true}, {"1000", true}, {"0", false}, {",0", false}}) {
        // A fresh editor each round keeps the text of one round out of the next.
        Editor e = editor(30);
        e.fields.text(1, QString::fromUtf8(text));
        // Cleared before each check so that texts() holds only what this rule shows.
        prompts->clear();
        EXPECT_EQ(apply(e, editors::CheckUnitFactor) == Step::Next, passes) << text;
        EXPECT_EQ(texts(), passes ? QStringList{}
                                  : QStringList{QStringLiteral(
                                        "Внимание! Введите ненулевой коэффициент пересчета!")});
    }
}

// Mode 58 is satisfied by field 2 alone. Mode 39 needs both sections. Field 5 alone leaves
// "Печатать" empty. Field 3 satisfies "Печатать" but not "Рассчитывать". Fields 1 and 6 together
// satisfy both.
TEST_F(RulesTest, PrintOptionsNeedSomethingToPrintAndAWayToCalculate) {
    const QString print =
        QStringLiteral("Необходимо выбрать параметр печати в разделе \"Печатать:\"!");
    const QString calculate =
        QStringLiteral("Необходимо выбрать параметр печати в разделе \"Рассчитывать:\"!");
    // An empty text means the case expects no message at all.
    struct Case {
        int mode;
        std::vector<int> ticked;
        QString text;
    };
    const Case cases[] = {
        {58, {}, print},      {58, {2}, QString()},    {39, {5}, print},
        {39, {3}, calculate}, {39, {1, 6}, QString()},
    };
    for (const Case& c : cases) {
        Editor e = editor(c.mode);
        for (int field : c.ticked)
            e.fields.check(field, 1);
        prompts->clear();
        // Only the messages are checked here, not the returned Step.
        apply(e, editors::CheckPrintChoices);
        EXPECT_EQ(texts(), c.text.isEmpty() ? QStringList{} : QStringList{c.text}) << c.mode;
    }
}

// Builds one day menu with three lines: two breakfast porridges of one category and a lunch soup.
// Each line counts 20 kids and 10 staff. The test then retypes the kids count of the first line.
// The typed count is rounded half to even, so "12,5" stores 12 and "13,5" stores 14.
TEST_F(RulesTest, AChangedEaterCountIsCopiedOverTheDayOrTheMeal) {
    const std::int64_t kids = eaterType(QStringLiteral("1-4 кл."));
    const std::int64_t staff = eaterType(QStringLiteral("Сотрудники"));
    const std::int64_t breakfast = meal(QStringLiteral("Завтрак"));
    const std::int64_t lunch = meal(QStringLiteral("Обед"));
    const std::int64_t porridges = category(QStringLiteral("Каши"));
    const std::int64_t soups = category(QStringLiteral("Супы"));
    const std::int64_t porridge = card(QStringLiteral("Каша пшённая"), porridges);
    const std::int64_t oats = card(QStringLiteral("Каша овсяная"), porridges);
    const std::int64_t soup = card(QStringLiteral("Суп гороховый"), soups);
    const std::int64_t day =
        insert(QStringLiteral("day_menu"),
               {{QStringLiteral("ddate"), db::Value::fromDate(QDate(2026, 3, 15))}});
    // The ids of the day_menu_point rows, in insertion order. counts() reports lines in this
    // order.
    std::vector<std::int64_t> lines;
    for (const auto& [dish, mealId] :
         {std::pair{porridge, breakfast}, {oats, breakfast}, {soup, lunch}}) {
        const std::int64_t line =
            insert(QStringLiteral("day_menu_point"), {{QStringLiteral("id_day_menu"), Id(day)},
                                                      {QStringLiteral("id_card_recipe"), Id(dish)},
                                                      {QStringLiteral("id_eating"), Id(mealId)}});
        lines.push_back(line);
        // Each line gets two quantity rows: 20 for kids and 10 for staff.
        for (const auto& [type, n] : {std::pair{kids, 20}, {staff, 10}})
            insert(QStringLiteral("quantity_eating"),
                   {{QStringLiteral("id_day_menu_point"), Id(line)},
                    {QStringLiteral("id_type_eating"), Id(type)},
                    {QStringLiteral("quantity"), n}});
    }
    // Reads back six numbers: the kids count and then the staff count for each line, in the layout
    // of Case::after.
    const auto counts = [&] {
        std::vector<long long> out;
        for (std::int64_t line : lines)
            for (std::int64_t type : {kids, staff})
                out.push_back(count(QStringLiteral("SELECT quantity FROM quantity_eating WHERE "
                                                   "id_day_menu_point=? AND id_type_eating=?"),
                                    {Id(line), Id(type)}));
        return out;
    };
    struct Case {
        const char* name;
        int grouping;
        QString typed;
        std::optional<prompt::Answer> answer;
        std::vector<long long> after; // per line: kids, staff
    };
    // Retyping the loaded 20 asks nothing. Cancel changes nothing. Yes copies 25 over every line
    // of the day. No limits the copy to the lines of the same meal (grouping 2) or of the same
    // dish category (grouping 1). Both of those reach the two porridges only. Staff counts never
    // change.
    const Case cases[] = {
        {"the number loaded", 2, QStringLiteral("20"), {}, {20, 10, 20, 10, 20, 10}},
        {"Cancel", 2, QStringLiteral("25"), prompt::Answer::Cancel, {20, 10, 20, 10, 20, 10}},
        {"the whole day", 2, QStringLiteral("25"), prompt::Answer::Yes, {25, 10, 25, 10, 25, 10}},
        {"the meal, half to even",
         2,
         QStringLiteral("12,5"),
         prompt::Answer::No,
         {12, 10, 12, 10, 20, 10}},
        {"the dish category",
         1,
         QStringLiteral("13,5"),
         prompt::Answer::No,
         {14, 10, 14, 10, 20, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Resets kids rows to 20 and all other rows to 10 before each case, because earlier cases
        // write to the same rows.
        db().execute(
            QStringLiteral("UPDATE quantity_eating SET quantity=iif(id_type_eating=?,20,10)"),
            {Id(kids)});
        // The editor opens the first line, the millet porridge at breakfast.
        Editor e = editor(11, lines[0]);
        e.request.DayMenuId = day;
        // The expected question names the dish category when grouping is 1 and the meal otherwise.
        // Field 0 is picked to match: the porridge category id or the breakfast meal id.
        e.state.MenuTypeStatus = c.grouping;
        // The count as loaded. The first case retypes this same value and expects no question.
        e.state.InitialQuantity = 20;
        pick(e, 0, QStringLiteral("Завтрак"), c.grouping == 1 ? porridges : breakfast);
        pick(e, 2, QStringLiteral("1-4 кл."), kids);
        e.fields.text(3, c.typed);
        prompts->clear();
        if (c.answer)
            prompts->queueAnswer(*c.answer);
        editors::SaveRun run(e.state, e.request, e.fields, db());
        // Called without apply() because the returned Step is not checked here.
        editors::OfferEaterCountCopy(run);
        // Exactly one question is expected when an answer is queued, and none otherwise.
        EXPECT_EQ(texts().size(), c.answer ? 1 : 0);
        if (c.answer) {
            EXPECT_TRUE(texts()[0].contains(c.grouping == 1
                                                ? QStringLiteral("на всю категорию блюд")
                                                : QStringLiteral("на весь прием пищи")));
        }
        EXPECT_EQ(counts(), c.after);
    }
}

// Each case fills an editor of one mode, optionally queues the answer to a question, and checks
// three things: the Step, the single message, and which field ends up focused. A focus of -1 means
// no field gets focus.
TEST_F(RulesTest, DuplicateRowsAreRefusedOrAskedAbout) {
    const std::int64_t kg = unit(QStringLiteral("кг"), 1000);
    const std::int64_t milk = product(QStringLiteral("Молоко"), kg);
    const std::int64_t kefir = product(QStringLiteral("Кефир"), kg);
    const std::int64_t kids = eaterType(QStringLiteral("1-4 кл."));
    // Created with a second argument of 0. The "not on allowance" cases use this type.
    const std::int64_t holiday = eaterType(QStringLiteral("Лагерь"), 0);
    const std::int64_t menu = menuType(QStringLiteral("Основное"), 2);
    const std::int64_t otherMenu = menuType(QStringLiteral("Летнее"), 2);
    // The stored day "День 1" of the main menu type, against which the day cases are checked.
    const std::int64_t day1 =
        insert(QStringLiteral("days"), {{QStringLiteral("dname"), QStringLiteral("День 1")},
                                        {QStringLiteral("id_type_menu"), Id(menu)}});
    // An existing norm for milk and kids in the group "Молочные", used by the norm cases.
    const std::int64_t dairy =
        insert(QStringLiteral("norms"), {{QStringLiteral("id_type_eating"), Id(kids)},
                                         {QStringLiteral("id_product"), Id(milk)},
                                         {QStringLiteral("gname"), QStringLiteral("Молочные")}});
    const std::int64_t c = vitamin(QStringLiteral("C"));
    // An existing vitamin C row for milk. The vitamin case opens it as a copy.
    const std::int64_t content =
        insert(QStringLiteral("vitamin_quantity"),
               {{QStringLiteral("id_product"), Id(milk)}, {QStringLiteral("id_vitamin"), Id(c)}});
    const std::int64_t a = card(QStringLiteral("Запеканка"));
    const std::int64_t b = card(QStringLiteral("Сырники"));
    const std::int64_t sauce = card(QStringLiteral("Соус сметанный"));
    // Сырники hold the sauce, which holds the Запеканка.
    for (const auto& [owner, nested] : {std::pair{b, sauce}, {sauce, a}})
        insert(QStringLiteral("recipes"), {{QStringLiteral("id_card_recipes"), Id(owner)},
                                           {QStringLiteral("id_product"), Id(nested)},
                                           {QStringLiteral("isCard"), -1}});
    // An existing output of Запеканка for kids, which makes a second one a duplicate.
    const std::int64_t output =
        insert(QStringLiteral("output"), {{QStringLiteral("id_card_recipe"), Id(a)},
                                          {QStringLiteral("id_type_eating"), Id(kids)}});
    // A record of 0 opens a new row. A copy of -1 opens the record as a copy.
    struct Case {
        const char* name;
        int mode;
        std::int64_t record;
        int copy;
        std::function<void(Editor&)> fill;
        std::optional<prompt::Answer> answer;
        QString text;
        Step step;
        int focus;
    };
    // Puts milk in field 0 and the given product in field 1 as its replacement.
    const auto replacement = [=](std::int64_t second) {
        return [=](Editor& e) {
            pick(e, 0, QStringLiteral("Молоко"), milk);
            pick(e, 1, QStringLiteral("Другой"), second);
        };
    };
    // Field 0 gets the menu type id, field 1 the day name.
    const auto planDay = [=](std::int64_t menuId, const QString& name) {
        return [=](Editor& e) {
            pick(e, 0, QStringLiteral("Основное"), menuId);
            e.fields.text(1, name);
        };
    };
    // Field 1 carries the group name with id 0. Field 3 gets the product.
    const auto norm = [=](std::int64_t productId, const QString& group) {
        return [=](Editor& e) {
            pick(e, 0, QStringLiteral("1-4 кл."), kids);
            pick(e, 1, group, 0);
            pick(e, 3, productId == milk ? QStringLiteral("Молоко") : QStringLiteral("Кефир"),
                 productId);
        };
    };
    // A comment line ticks field 7 and clears field 2. The "a comment line" case shows that the
    // self-nesting check is then skipped.
    const auto nesting = [=](std::int64_t dish, std::int64_t nested, bool comment) {
        return [=](Editor& e) {
            pick(e, 1, QStringLiteral("Запеканка"), dish);
            e.fields.check(2, comment ? 0 : 1);
            e.fields.check(7, comment ? 1 : 0);
            pick(e, 3, QStringLiteral("Вложенное"), nested);
        };
    };
    // Field 3 gets the type of eaters for the expense.
    const auto expense = [=](std::int64_t type) {
        return [=](Editor& e) { pick(e, 3, QStringLiteral("Лагерь"), type); };
    };
    // %1 is filled with the name as typed. "день 1" is refused against the stored "День 1", so the
    // comparison ignores letter case.
    const QString sameDay = QStringLiteral(
        "Для типа меню \"Основное\" уже добавлен день \"%1\". Измените выбранные значения.");
    // This is a question rather than a refusal, so the queued answer decides between Stop (No) and
    // Next (Yes).
    const QString otherGroup = QStringLiteral(
        "Нормы питания для продукта \"Молоко\" в типе довольствующихся \"1-4 кл.\" уже указаны в "
        "другой строке справочника для группы продуктов \"Молочные\". Уверены, что хотите "
        "сохранить?");
    const QString nested = QStringLiteral("Нельзя вложить блюдо в себя!");
    // The edited day and the edited output pass against themselves, but a copy of a day is refused
    // against its own source. A copied norm still passes against its source. A name with an
    // apostrophe passes without error. In the depth case, Сырники holds the sauce and the sauce
    // holds Запеканка. Nesting Сырники into Запеканка would therefore make a cycle, while the
    // reverse does not.
    const std::vector<Case> cases = {
        {"a product replacing itself",
         15,
         0,
         0,
         replacement(milk),
         {},
         QStringLiteral("Продукт и продукт-заменитель совпадают. Измените выбранные значения."),
         Step::Stop,
         1},
        {"another product", 15, 0, 0, replacement(kefir), {}, QString(), Step::Next, -1},
        {"a day name in other letters",
         31,
         0,
         0,
         planDay(menu, QStringLiteral("день 1")),
         {},
         sameDay.arg(QStringLiteral("день 1")),
         Step::Stop,
         1},
        {"the edited day itself",
         31,
         day1,
         0,
         planDay(menu, QStringLiteral("День 1")),
         {},
         QString(),
         Step::Next,
         -1},
        {"a copied day unchanged",
         31,
         day1,
         -1,
         planDay(menu, QStringLiteral("День 1")),
         {},
         sameDay.arg(QStringLiteral("День 1")),
         Step::Stop,
         1},
        {"a day of another menu type",
         31,
         0,
         0,
         planDay(otherMenu, QStringLiteral("День 1")),
         {},
         QString(),
         Step::Next,
         -1},
        {"an apostrophe in a day name",
         31,
         0,
         0,
         planDay(menu, QStringLiteral("День 'А'")),
         {},
         QString(),
         Step::Next,
         -1},
        {"a second norm in the group",
         8,
         0,
         0,
         norm(milk, QStringLiteral("Молочные")),
         {},
         QStringLiteral("Нормы питания для продукта \"Молоко\" в группе продуктов \"Молочные\" "
                        "для типа довольствующихся \"1-4 кл.\" уже указаны в другой строке "
                        "справочника. Измените введенные значения."),
         Step::Stop,
         3},
        {"the edited norm itself",
         8,
         dairy,
         0,
         norm(milk, QStringLiteral("Молочные")),
         {},
         QString(),
         Step::Next,
         -1},
        {"a copied norm's source",
         8,
         dairy,
         -1,
         norm(milk, QStringLiteral("Молочные")),
         {},
         QString(),
         Step::Next,
         -1},
        {"the product in another group, No", 8, 0, 0, norm(milk, QStringLiteral("Напитки")),
         prompt::Answer::No, otherGroup, Step::Stop, 3},
        {"the product in another group, Yes", 8, 0, 0, norm(milk, QStringLiteral("Напитки")),
         prompt::Answer::Yes, otherGroup, Step::Next, -1},
        {"a vitamin repeated by a copy",
         14,
         content,
         -1,
         [=](Editor& e) {
             // The copy keeps milk and vitamin C unchanged, so it repeats its source row.
             pick(e, 0, QStringLiteral("Молоко"), milk);
             pick(e, 1, QStringLiteral("C"), c);
         },
         {},
         QStringLiteral("На продукт \"Молоко\" уже добавлен витамин \"C\"."),
         Step::Stop,
         -1},
        {"a second output of a dish for a type",
         5,
         0,
         0,
         [=](Editor& e) {
             // The same dish and type as the stored output, on a new row.
             pick(e, 0, QStringLiteral("Запеканка"), a);
             pick(e, 1, QStringLiteral("1-4 кл."), kids);
         },
         {},
         QStringLiteral("На блюдо \"Запеканка\" для типа \"1-4 кл.\" уже добавлен выход."),
         Step::Stop,
         -1},
        {"the edited output itself",
         5,
         output,
         0,
         [=](Editor& e) {
             // The same values on the stored output itself are not counted as a duplicate.
             pick(e, 0, QStringLiteral("Запеканка"), a);
             pick(e, 1, QStringLiteral("1-4 кл."), kids);
         },
         {},
         QString(),
         Step::Next,
         -1},
        {"a dish nested in itself", 4, 0, 0, nesting(a, a, false), {}, nested, Step::Stop, 3},
        {"a dish that holds the dish at depth",
         4,
         0,
         0,
         nesting(a, b, false),
         {},
         nested,
         Step::Stop,
         -1},
        {"a dish that does not", 4, 0, 0, nesting(b, a, false), {}, QString(), Step::Next, -1},
        {"a comment line", 4, 0, 0, nesting(a, a, true), {}, QString(), Step::Next, -1},
        {"a type not on allowance, No", 22, 0, 0, expense(holiday), prompt::Answer::No,
         QStringLiteral("Выбранный тип \"Лагерь\" не стоит на довольствии! Продолжить?"),
         Step::Stop, -1},
        {"a type on allowance", 22, 0, 0, expense(kids), {}, QString(), Step::Next, -1},
    };
    // Every case starts from cleared prompts and at most one queued answer.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Editor e = editor(k.mode, k.record, k.copy);
        k.fill(e);
        prompts->clear();
        if (k.answer)
            prompts->queueAnswer(*k.answer);
        // The Step is checked before the messages because the rule shows them while it runs.
        EXPECT_EQ(apply(e, editors::ApplyDuplicateRules), k.step);
        EXPECT_EQ(texts(), k.text.isEmpty() ? QStringList{} : QStringList{k.text});
        // The focused field is checked even when the rule passes, where -1 is expected.
        EXPECT_EQ(e.fields.focused, k.focus);
    }
}

// Months run from 0 for January to 11. A period may wrap the year end, as 11 to 0 does. The check
// stops when any month of the new period meets a month of another period of the same product.
TEST_F(RulesTest, SeasonalPeriodsOfAProductShareNoMonth) {
    const std::int64_t potatoes =
        product(QStringLiteral("Картофель"), unit(QStringLiteral("кг"), 1000));
    const std::int64_t carrots = product(QStringLiteral("Морковь"), 1);
    const auto period = [this](std::int64_t productId, int firstMonth, int lastMonth) {
        return insert(QStringLiteral("sezon"), {{QStringLiteral("id_product"), Id(productId)},
                                                {QStringLiteral("day_n"), 1},
                                                {QStringLiteral("mes_n"), firstMonth},
                                                {QStringLiteral("day_o"), 28},
                                                {QStringLiteral("mes_o"), lastMonth}});
    };
    const std::int64_t winter = period(potatoes, 0, 2);   // January to March
    const std::int64_t newYear = period(potatoes, 11, 0); // December to January
    // Carrots, month 4 only. This period must not affect potato periods.
    period(carrots, 4, 4);
    struct Case {
        const char* name;
        std::int64_t record;
        int copy;
        std::int64_t productId;
        int firstMonth;
        int lastMonth;
        bool meets;
    };
    // 1..1 lies inside 0..2. 10..1 wraps and meets both stored periods. 4..9 meets neither. 5..11
    // touches December of 11..0. Carrots ignore potato periods. The edited winter shortened to
    // 1..2 only overlaps itself, which is excluded. An unchanged copy of 11..0 meets its own
    // source.
    const Case cases[] = {
        {"inside another period's months", 0, 0, potatoes, 1, 1, true},
        {"over the year end into January", 0, 0, potatoes, 10, 1, true},
        {"apart from both", 0, 0, potatoes, 4, 9, false},
        {"touching December", 0, 0, potatoes, 5, 11, true},
        {"another product's months", 0, 0, carrots, 0, 2, false},
        {"the edited period itself, shortened", winter, 0, potatoes, 1, 2, false},
        {"a copied period unchanged", newYear, -1, potatoes, 11, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Mode 57 takes the product in field 0 and the first and last months in fields 3 and 6.
        Editor e = editor(57, c.record, c.copy);
        pick(e, 0, QStringLiteral("Картофель"), c.productId);
        pick(e, 3, QStringLiteral("месяц"), c.firstMonth);
        pick(e, 6, QStringLiteral("месяц"), c.lastMonth);
        prompts->clear();
        // Only Stop versus not-Stop is compared. Message and focus are checked just for the
        // meeting cases.
        EXPECT_EQ(apply(e, editors::CheckSeasonalPeriod) == Step::Stop, c.meets);
        if (c.meets) {
            EXPECT_EQ(texts(), QStringList{QStringLiteral(
                                   "Для продукта \"Картофель\" в выбранный период уже введено "
                                   "значение процента потерь. Выберите другой период.")});
            // Focus goes to field 2, not to either month field that was picked.
            EXPECT_EQ(e.fields.focused, 2);
        }
    }
}

// Mode 51 overwrites, after a confirmation, the outputs of every dish of one category for one type
// of eaters. It leaves other types and other categories as they are.
TEST_F(RulesTest, TheOutputsOfADishCategoryAreSetForOneTypeOfEaters) {
    const std::int64_t kids = eaterType(QStringLiteral("1-4 кл."));
    const std::int64_t staff = eaterType(QStringLiteral("Сотрудники"));
    const std::int64_t soups = category(QStringLiteral("Супы"));
    const std::int64_t borscht = card(QStringLiteral("Борщ"), soups);
    const std::int64_t shchi = card(QStringLiteral("Щи"), soups);
    const std::int64_t tea = card(QStringLiteral("Чай"), category(QStringLiteral("Напитки")));
    // Stores the same grams in all three output columns, so any later change is easy to see.
    const auto outputRow = [this](std::int64_t dish, std::int64_t type, int grams) {
        return insert(QStringLiteral("output"), {{QStringLiteral("id_card_recipe"), Id(dish)},
                                                 {QStringLiteral("id_type_eating"), Id(type)},
                                                 {QStringLiteral("output1"), grams},
                                                 {QStringLiteral("output2"), grams},
                                                 {QStringLiteral("output3"), grams}});
    };
    outputRow(borscht, kids, 200);
    outputRow(borscht, staff, 250);
    outputRow(tea, kids, 180);
    // Formats each matching row as "a/b/c" and joins rows with spaces. It returns an empty string
    // when there is no row.
    const auto outputs = [this](std::int64_t dish, std::int64_t type) {
        QStringList values;
        for (const auto& row :
             db().query(QStringLiteral("SELECT output1,output2,output3 FROM output "
                                       "WHERE id_card_recipe=? AND id_type_eating=?"),
                        {Id(dish), Id(type)}))
            values << QStringLiteral("%1/%2/%3")
                          .arg(row.at(0).toDouble())
                          .arg(row.at(1).toDouble())
                          .arg(row.at(2).toDouble());
        return values.join(QLatin1Char(' '));
    };
    // Field 0 lists only the soup category, selected or not. Typed text overrides field 0. Fields
    // 2 to 4 receive "150", "12,5" and an empty value.
    const auto dialog = [&](std::optional<std::int64_t> categoryId, const QString& typed) {
        Editor e = editor(51);
        e.fields.list(0, {{QStringLiteral("Супы"), soups}}, categoryId);
        if (!typed.isNull())
            e.fields.text(0, typed);
        pick(e, 1, QStringLiteral("1-4 кл."), kids);
        e.fields.text(2, QStringLiteral("150"));
        e.fields.text(3, QStringLiteral("12,5"));
        e.fields.text(4, QString());
        return e;
    };
    // Neither an unselected list nor a typed name outside it ("Каши") counts as a category. Both
    // give the same message.
    for (const auto& [categoryId, typed, text] :
         {std::tuple{std::optional<std::int64_t>(), QString(),
                     QStringLiteral("Необходимо обязательно заполнить категорию блюда.")},
          {std::optional<std::int64_t>(), QStringLiteral("Каши"),
           QStringLiteral("Необходимо обязательно заполнить категорию блюда.")}}) {
        Editor e = dialog(categoryId, typed);
        prompts->clear();
        // Refused with focus on the category field.
        EXPECT_EQ(ok(e), editors::OkResult::Refused);
        EXPECT_EQ(texts(), QStringList{text});
        EXPECT_EQ(e.fields.focused, 0);
    }
    const QString confirmation =
        QStringLiteral("Внимание! Будут изменены выходы для всех блюд категории \"Супы\" для типа "
                       "довольствующегося \"1-4 кл.\". Отменить изменения невозможно! Продолжить?");
    Editor declined = dialog(soups, QString());
    prompts->clear();
    prompts->queueAnswer(prompt::Answer::No);
    // Answering No still returns Saved, but the borscht outputs for kids keep their stored 200 in
    // each column.
    EXPECT_EQ(ok(declined), editors::OkResult::Saved);
    EXPECT_EQ(texts(), QStringList{confirmation});
    EXPECT_EQ(outputs(borscht, kids), QStringLiteral("200/200/200"));
    EXPECT_EQ(core::globals().ChangedFlag, -1);

    // Prompts are not cleared here, and the messages of this save are not checked.
    Editor agreed = dialog(soups, QString());
    prompts->queueAnswer(prompt::Answer::Yes);
    EXPECT_EQ(ok(agreed), editors::OkResult::Saved);
    // "12,5" is stored as 12.5 and the empty field as 0. Shchi gets the same values as borscht.
    EXPECT_EQ(outputs(borscht, kids), QStringLiteral("150/12.5/0"));
    EXPECT_EQ(outputs(shchi, kids), QStringLiteral("150/12.5/0"));
    // Staff rows and the tea of another category keep their values. Shchi for staff had no row,
    // and none is created.
    EXPECT_EQ(outputs(borscht, staff), QStringLiteral("250/250/250"));
    EXPECT_EQ(outputs(tea, kids), QStringLiteral("180/180/180"));
    EXPECT_EQ(outputs(shchi, staff), QString());
}

} // namespace
