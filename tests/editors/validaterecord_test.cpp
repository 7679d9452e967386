// The mode's value checks before the field checks.
#include "savefixture.h"

#include "editors/validaterecord.h"

#include <functional>

using editors::Step;

namespace {

// Each case builds a new editor through make. An empty text means ValidateRecord must return
// Step::Next with no message. Otherwise it must return Step::Stop with exactly that one message
// and with focus on field index focus.
class ValidateTest : public SaveTest {
protected:
    struct Case {
        const char* name;
        std::function<Editor()> make;
        QString text{}; // empty: passes without a message
        int focus = -1;
    };
    void expectCases(const std::vector<Case>& cases) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            Editor e = c.make();
            // Prompts are cleared after make, so rows or dialogs from building the editor do not
            // add to the messages checked.
            prompts->clear();
            editors::SaveRun run(e.state, e.request, e.fields, db());
            const Step step = editors::ValidateRecord(run);
            EXPECT_EQ(step, c.text.isEmpty() ? Step::Next : Step::Stop);
            EXPECT_EQ(texts(), c.text.isEmpty() ? QStringList{} : QStringList{c.text});
            if (!c.text.isEmpty()) {
                EXPECT_EQ(e.fields.focused, c.focus);
            }
        }
    }
    // Midnight of the given day of March 2026, used for date fields that the editor holds as
    // moments.
    static QDateTime day(int d) { return QDateTime(QDate(2026, 3, d), QTime(0, 0)); }
};

TEST_F(ValidateTest, OrganisationBatchesMenuTypesAndQuantities) {
    // The approved receipt on the 10th is the document of the receipt lines. Its date is the one
    // quoted as 10.03.2026 when a line is made after delivery.
    const std::int64_t delivered = receipt(QDate(2026, 3, 10), -1);
    menuType(QStringLiteral("Основное меню"), 1);
    // sezon is set to 1 on every menu type, so "Основное меню" stands in season 1, listed below as
    // "Лето".
    db().execute(QStringLiteral("UPDATE type_menu SET sezon=1"));
    // Mode 34 on record 1, with the field found by its caption. An all-blank INN and "12345678ab"
    // are both expected to pass, while nine digits stop with focus on field 4.
    const auto inn = [this](const QString& text) {
        return [this, text] {
            Editor e = editor(34, 1);
            e.fields.text(e.state.FieldIndexByCaption(QStringLiteral("ИНН")), text);
            return e;
        };
    };
    // Mode 24 lines belong to the receipt on the 10th, with quantity 5. With (8, 8) the production
    // and sell-by days are equal and the line passes. (9, 8) is refused, and so is (12, 20),
    // because the 12th is after the delivery on the 10th. Both put focus on field 7.
    const auto receiptLine = [this, delivered](int made, int sellBy) {
        return [=, this] {
            Editor e = editor(24);
            e.request.DocumentId = delivered;
            e.fields.moment(e.state.FieldIndexByCaption(QStringLiteral("Дата выработки")),
                            day(made));
            e.fields.moment(e.state.FieldIndexByCaption(QStringLiteral("Реализовать до")),
                            day(sellBy));
            e.fields.text(2, QStringLiteral("5"));
            return e;
        };
    };
    // Mode 35 with the name in field 0 and the season list in field 1 (Лето 1, Зима 2). Only a new
    // row with the same name and the same season is refused. Another season, no season, or editing
    // record 1 all pass.
    const auto newMenuType = [this](const QString& name, std::optional<std::int64_t> season,
                                    std::int64_t record) {
        return [=, this] {
            Editor e = editor(35, record);
            e.fields.text(0, name);
            e.fields.list(1, {{QStringLiteral("Лето"), 1}, {QStringLiteral("Зима"), 2}}, season);
            return e;
        };
    };
    // Mode 22 with quantity text in field 2. Empty text, a word, and "0,000" are each refused with
    // the zero message, with focus on field 2.
    const auto expenseQuantity = [this](const QString& text) {
        return [this, text] {
            Editor e = editor(22);
            e.state.DocumentDate = QDate(2026, 3, 15);
            e.fields.text(2, text);
            return e;
        };
    };
    const QString zero = QStringLiteral("Введите количество отличное от нуля.");
    const QString madeAfterDelivery = QStringLiteral(
        "Дата выработки не может быть больше даты поставки %1. Измените введенное значение.");
    expectCases({
        {"an empty INN", inn(QStringLiteral("   "))},
        {"nine digits", inn(QStringLiteral("123456789")),
         QStringLiteral("Введите 10 цифр в поле \"ИНН\"."), 4},
        {"ten characters", inn(QStringLiteral("12345678ab"))},
        {"made on its sell-by day", receiptLine(8, 8)},
        {"made after its sell-by day", receiptLine(9, 8),
         QStringLiteral("Дата выработки не может быть больше даты реализации. Измените введенное "
                        "значение."),
         7},
        {"made after the receipt", receiptLine(12, 20), madeAfterDelivery.arg("10.03.2026"), 7},
        {"a new opening balance made after today",
         [this] {
             // A new opening balance (mode 19) takes its delivery date from its own field. Being
             // made on the 16th after a delivery on the 15th is therefore refused, quoting
             // 15.03.2026.
             Editor e = editor(19);
             e.fields.moment(e.state.FieldIndexByCaption(QStringLiteral("Дата выработки")),
                             day(16));
             e.fields.moment(e.state.FieldIndexByCaption(QStringLiteral("Реализовать до")),
                             day(30));
             e.fields.moment(e.state.FieldIndexByCaption(QStringLiteral("Дата поставки")), day(15));
             e.fields.text(2, QStringLiteral("1"));
             return e;
         },
         madeAfterDelivery.arg("15.03.2026"), 7},
        {"a menu type repeated in its season", newMenuType(QStringLiteral("Основное меню"), 1, 0),
         QStringLiteral("Тип меню с наименованием \"Основное меню\" для сезона \"Лето\" уже "
                        "добавлен в справочник."),
         0},
        {"the same name in another season", newMenuType(QStringLiteral("Основное меню"), 2, 0)},
        {"no season chosen", newMenuType(QStringLiteral("Основное меню"), std::nullopt, 0)},
        {"an edited menu type", newMenuType(QStringLiteral("Основное меню"), 1, 1)},
        {"an empty quantity", expenseQuantity(QString()), zero, 2},
        {"a quantity without a number", expenseQuantity(QStringLiteral("много")), zero, 2},
        {"zero with decimals", expenseQuantity(QStringLiteral("0,000")), zero, 2},
    });
}

TEST_F(ValidateTest, NormsVitaminsAndTheJournal) {
    const std::int64_t kids = eaterType(QStringLiteral("1-4 кл."));
    const std::int64_t milk = product(QStringLiteral("Молоко"), unit(QStringLiteral("л"), 1000));
    const std::int64_t kefir = product(QStringLiteral("Кефир"), 1);
    // Adds a norm row for kids that puts productId in the named group with a norm of 300, and
    // returns its id.
    const auto norm = [this, kids](std::int64_t productId, const QString& group) {
        return insert(QStringLiteral("norms"), {{QStringLiteral("id_type_eating"), Id(kids)},
                                                {QStringLiteral("id_product"), Id(productId)},
                                                {QStringLiteral("gname"), group},
                                                {QStringLiteral("norm"), 300}});
    };
    // Old data may hold one product twice for a type.
    const std::int64_t milkInA = norm(milk, QStringLiteral("Молоко и кисломолочные"));
    norm(milk, QStringLiteral("Молочные продукты"));
    // The kefir norm is the only norm of its product, and it gets one point for breakfast through
    // norms_point.
    const std::int64_t kefirNorm = norm(kefir, QStringLiteral("Молоко и кисломолочные"));
    const std::int64_t breakfast = meal(QStringLiteral("Завтрак"));
    insert(QStringLiteral("norms_point"), {{QStringLiteral("id_norms"), Id(kefirNorm)},
                                           {QStringLiteral("id_eating"), Id(breakfast)}});
    // Mode 8 with the eater type in field 0 and the product in field 3. A new milk norm names the
    // first group. Editing milkInA names the other group and the eater type. Editing kefir's own
    // norm passes.
    const auto foodNorm = [=, this](std::int64_t record, std::int64_t productId) {
        return [=, this] {
            Editor e = editor(8, record);
            pick(e, 0, QStringLiteral("1-4 кл."), kids);
            pick(e, 3, productId == milk ? QStringLiteral("Молоко") : QStringLiteral("Кефир"),
                 productId);
            return e;
        };
    };
    // Mode 67 adds meal points to the kefir norm. A new breakfast point is refused, with focus on
    // field 0, because breakfast is already there. Editing record 1 passes.
    const auto normPoint = [=, this](std::int64_t record) {
        return [=, this] {
            Editor e = editor(67, record);
            e.request.DocumentId = kefirNorm;
            pick(e, 0, QStringLiteral("Завтрак"), breakfast);
            return e;
        };
    };
    expectCases({
        {"a new norm of a product in a group", foodNorm(0, milk),
         QStringLiteral("Продукт \"Молоко\" уже добавлен в нормы в группу \"Молоко и "
                        "кисломолочные\"."),
         3},
        {"an edited norm names the other row's group", foodNorm(milkInA, milk),
         QStringLiteral("Продукт \"Молоко\" уже добавлен в нормы в группу \"Молочные продукты\" "
                        "для типа довольствующихся \"1-4 кл.\"."),
         3},
        {"an edited norm of a product held once", foodNorm(kefirNorm, kefir)},
        {"a meal already in the norm", normPoint(0),
         QStringLiteral("Норма на прием пищи \"Завтрак\" уже добавлена в группу \"Молоко и "
                        "кисломолочные\"."),
         0},
        {"an edited norm point", normPoint(1)},
    });

    // A short vitamin name in field 1 passes, but with one message, and each dot in it is replaced
    // with an underscore: "Вит.С.1." becomes "Вит_С_1_".
    Editor vitaminRow = editor(13);
    vitaminRow.fields.text(1, QStringLiteral("Вит.С.1."));
    editors::SaveRun run(vitaminRow.state, vitaminRow.request, vitaminRow.fields, db());
    prompts->clear();
    EXPECT_EQ(editors::ValidateRecord(run), Step::Next);
    EXPECT_EQ(vitaminRow.fields.text(1), QStringLiteral("Вит_С_1_"));
    EXPECT_EQ(texts().size(), 1);

    // The journal writes the product of fields 3 and 4 into field 5 with a decimal comma: 25 ×
    // 0,05 = 1,25.
    Editor journal = editor(16);
    journal.fields.text(3, QStringLiteral("25"));
    journal.fields.text(4, QStringLiteral("0,05"));
    editors::SaveRun journalRun(journal.state, journal.request, journal.fields, db());
    EXPECT_EQ(editors::ValidateRecord(journalRun), Step::Next);
    EXPECT_EQ(journal.fields.text(5), QStringLiteral("1,25"));
}

TEST_F(ValidateTest, DistributionVolumesCostsNormsMenuTypesAndDishWeights) {
    const std::int64_t lunch = meal(QStringLiteral("Обед"));
    const std::int64_t kids =
        eaterType(QStringLiteral("1-4 кл."), -1, menuType(QStringLiteral("Основное"), 2));
    const std::int64_t staff = eaterType(QStringLiteral("Сотрудники"));
    // The lunch share, the kids' lunch volume, the planned costs on the 15th and 16th, and the
    // kids' norms are the stored rows that the new and edited cases below collide with or edit.
    const std::int64_t share =
        insert(QStringLiteral("rasps_call"),
               {{QStringLiteral("id_eating"), Id(lunch)}, {QStringLiteral("proz1"), 35}});
    const std::int64_t volume =
        insert(QStringLiteral("sobblud"), {{QStringLiteral("id_type_eating"), Id(kids)},
                                           {QStringLiteral("id_eating"), Id(lunch)}});
    insert(QStringLiteral("plstoim"),
           {{QStringLiteral("id_type_eating"), Id(kids)},
            {QStringLiteral("pldate"), db::Value::fromDate(QDate(2026, 3, 15))}});
    const std::int64_t laterCost =
        insert(QStringLiteral("plstoim"),
               {{QStringLiteral("id_type_eating"), Id(kids)},
                {QStringLiteral("pldate"), db::Value::fromDate(QDate(2026, 3, 16))}});
    const std::int64_t norms =
        insert(QStringLiteral("fnorms"), {{QStringLiteral("id_type_eating"), Id(kids)}});
    insert(QStringLiteral("quantity_eating"), {{QStringLiteral("id_type_eating"), Id(kids)}});
    // Mode 59 with the meal in field 0. Check 1 chooses an exact share, typed in field 2. Check 3
    // chooses an interval, with its start in field 4 and its end in field 5.
    const auto distribution = [=, this](std::int64_t record, bool exact, QString a, QString b,
                                        std::optional<std::int64_t> mealId) {
        return [=, this] {
            Editor e = editor(59, record);
            e.fields.list(0, {{QStringLiteral("Обед"), lunch}}, mealId);
            e.fields.check(1, exact ? 1 : 0);
            e.fields.check(3, exact ? 0 : 1);
            e.fields.text(exact ? 2 : 4, a);
            e.fields.text(5, b);
            return e;
        };
    };
    // Mode 55 with the eater type in field 0 and the meal in field 1. Check 2 chooses an exact
    // volume in field 3. Check 4 chooses an interval, from field 5 to field 6.
    const auto volumes = [=, this](std::int64_t record, std::int64_t type, bool exact, QString a,
                                   QString b) {
        return [=, this] {
            Editor e = editor(55, record);
            pick(e, 0, QStringLiteral("Тип"), type);
            pick(e, 1, QStringLiteral("Обед"), lunch);
            e.fields.check(2, exact ? 1 : 0);
            e.fields.check(4, exact ? 0 : 1);
            e.fields.text(exact ? 3 : 5, a);
            e.fields.text(6, b);
            return e;
        };
    };
    // Mode 3 edits an eater type, with its menu type in field 3. Kids already have other rows,
    // while staff has none. Only changing kids to 99 is refused; value 1 counts as kept.
    const auto eaterMenu = [=, this](std::int64_t type, std::int64_t menu) {
        return [=, this] {
            Editor e = editor(3, type);
            e.fields.text(1, QStringLiteral("1-4 кл."));
            e.fields.list(3, {{QStringLiteral("Основное"), 1}, {QStringLiteral("Другое"), 99}},
                          menu);
            return e;
        };
    };
    // Mode 4 with the dish weight in field 0. Empty text gets the "required" message. Blanks and
    // -1 get the "above zero" message, with focus on field 0. 150,5 passes.
    const auto weight = [this](const QString& text) {
        return [this, text] {
            Editor e = editor(4);
            e.fields.text(0, text);
            return e;
        };
    };
    const QString share0 =
        QStringLiteral("Введите процент распределения пищевых веществ и энергии.");
    const QString lunchShared = QStringLiteral(
        "Распределение пищевых веществ и энергии для приема пищи \"%1\" уже введено. Выберите "
        "другой прием пищи.");
    const QString lunchVolume = QStringLiteral("Значение суммарного объема блюд для приема пищи "
                                               "\"Обед\" уже введено. Выберите другой прием пищи.");
    const QString weightAboveZero =
        QStringLiteral("Вес блюда для песчета весов продуктов должен быть больше нуля!");
    // An empty share or 100,5 is refused on field 2. The interval 60 to 20 passes in either order.
    // A start of 0 with no end is refused on field 4. A new lunch row is refused, and so is one
    // with no meal chosen, whose message quotes an empty name.
    expectCases({
        {"an empty share", distribution(share, true, QString(), QString(), lunch), share0, 2},
        {"a share above 100", distribution(share, true, QStringLiteral("100,5"), QString(), lunch),
         QStringLiteral("Введите процент распределения пищевых веществ и энергии менее 100%."), 2},
        {"a decimal share of the edited meal",
         distribution(share, true, QStringLiteral("12,5"), QString(), lunch)},
        {"bounds in any order",
         distribution(share, false, QStringLiteral("60"), QStringLiteral("20"), lunch)},
        {"a start of 0 before the end",
         distribution(share, false, QStringLiteral("0"), QString(), lunch),
         QStringLiteral("Введите процент начала интервала распределения пищевых веществ и "
                        "энергии."),
         4},
        {"a second row for the meal", distribution(0, true, QStringLiteral("30"), QString(), lunch),
         lunchShared.arg(QStringLiteral("Обед")), 0},
        {"no meal chosen", distribution(0, true, QStringLiteral("30"), QString(), std::nullopt),
         lunchShared.arg(QString()), 0},
        {"an exact volume of 0", volumes(volume, kids, true, QStringLiteral("0"), QString()),
         QStringLiteral("Введите точное значение объема блюда."), 3},
        {"an interval without its end",
         volumes(volume, kids, false, QStringLiteral("400"), QString()),
         QStringLiteral("Введите значение окончания интервала объема блюда."), 6},
        {"another type of eaters for the meal",
         volumes(0, staff, true, QStringLiteral("-5"), QString())},
        {"a second volume for the type and meal",
         volumes(0, kids, true, QStringLiteral("500"), QString()), lunchVolume, 1},
        {"a second planned cost for the day",
         [=, this] {
             // Mode 52 with the eater type in field 0 and the date in field 1. A new cost on the
             // 15th collides with the stored one.
             Editor e = editor(52);
             pick(e, 0, QStringLiteral("1-4 кл."), kids);
             e.fields.moment(1, day(15));
             return e;
         },
         QStringLiteral(
             "Плановая стоимость на дату 15.03.2026 уже введена. Измените значение даты."),
         1},
        {"an edited planned cost moved onto another's day",
         [=, this] {
             // The cost stored on the 16th moved onto the 15th is refused the same way, because
             // another row already holds that day.
             Editor e = editor(52, laterCost);
             pick(e, 0, QStringLiteral("1-4 кл."), kids);
             e.fields.moment(1, day(15));
             return e;
         },
         QStringLiteral(
             "Плановая стоимость на дату 15.03.2026 уже введена. Измените значение даты."),
         1},
        {"an edited planned cost kept on its day",
         [=, this] {
             // Kept on its own day, the 16th, the edited cost matches only itself and passes.
             Editor e = editor(52, laterCost);
             pick(e, 0, QStringLiteral("1-4 кл."), kids);
             e.fields.moment(1, day(16));
             return e;
         }},
        {"a second row of physiological norms",
         [=, this] {
             // Mode 38 with the eater type in field 0. A new row of physiological norms for kids
             // is refused because kids already have one. Editing that stored row passes.
             Editor e = editor(38);
             pick(e, 0, QStringLiteral("1-4 кл."), kids);
             return e;
         },
         QStringLiteral("Физиологические нормы для типа довольствующегося \"1-4 кл.\" уже "
                        "введены. Выберите другой тип довольствующегося."),
         0},
        {"the edited physiological norms",
         [=, this] {
             Editor e = editor(38, norms);
             pick(e, 0, QStringLiteral("1-4 кл."), kids);
             return e;
         }},
        {"the menu type of a type in use", eaterMenu(kids, 99),
         QStringLiteral("Невозможно изменить поле \"Тип меню\", так как тип довольствующихся "
                        "\"1-4 кл.\" используется в документах меню на день."),
         3},
        {"the menu type kept", eaterMenu(kids, 1)},
        {"the menu type of a type not in use", eaterMenu(staff, 99)},
        {"no dish weight", weight(QString()),
         QStringLiteral("Обязательно введите вес блюда для песчета весов продуктов!"), 0},
        {"blanks for a dish weight", weight(QStringLiteral("  ")), weightAboveZero, 0},
        {"a negative dish weight", weight(QStringLiteral("-1")), weightAboveZero, 0},
        {"a decimal dish weight", weight(QStringLiteral("150,5"))},
    });
}

} // namespace
