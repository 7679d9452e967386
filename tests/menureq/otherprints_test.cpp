// The editor's other prints of its day menu: the requisition, form N 3-ОПит, the parents' menu.
#include "printframe_fixture.h"

#include "core/printregistry.h"
#include "menureq/print/otherprints.h"

#include <set>

namespace {

using namespace menureq;

// A day menu with one dish, borsch, eaten at lunch by two types. Each print test reads its figures
// back from the saved workbook.
class OtherPrintsTest : public RequirementPrintTest {
protected:
    void SetUp() override {
        RequirementPrintTest::SetUp();
        const auto kg = unit(QStringLiteral("кг"), 1000);
        beet = product(QStringLiteral("Свекла"), 0, kg);
        meat = product(QStringLiteral("Мясо"), 0, kg);
        young = eaterType(QStringLiteral("1-4"), menu);
        older = eaterType(QStringLiteral("7-11"), menu);
        borsch = card(QStringLiteral("Борщ"), category(QStringLiteral("Супы")));
        // These values are per 100 g of output. With outputs of 200 and 250, form 3-ОПит expects
        // protein 4 and 5 and calories 160 and 200.
        db().execute(QStringLiteral("UPDATE card_recipes SET protein=2, fat=3, carbohyd=10, "
                                    "calories=80, cost=20 WHERE id=?"),
                     {Id(borsch)});
        output(borsch, young, 200);
        output(borsch, older, 250);
        lunch = meal(QStringLiteral("Обед"));
        dish(borsch, lunch, {{young, 10}, {older, 20}});
        // The sixth argument is the gross grams per portion. For the young type, beet 40 plus meat
        // 20 gives the mass of 60 that form 3-ОПит shows.
        post(beet, borsch, lunch, young, 200, 40, 30, 0.4, 0.3);
        post(meat, borsch, lunch, young, 200, 20, 15, 0.2, 0.15);
        post(beet, borsch, lunch, older, 250, 50, 38, 1.0, 0.76);
    }
    // Each run rewrites the template it needs. The extra arguments are inserted over the defaults
    // key by key, for example Brutto on form 3-ОПит.
    office::Workbook run(const QString& name, const QString& templateName,
                         core::PrintArgs extra = {}) {
        writeTemplate(templateName);
        core::PrintArgs a = args(false);
        for (auto it = extra.cbegin(); it != extra.cend(); ++it)
            a.insert(it.key(), it.value());
        EXPECT_TRUE(core::RunPrint(name, a));
        return lastShown();
    }
    std::int64_t beet = 0, meat = 0, young = 0, older = 0, borsch = 0, lunch = 0;
};

TEST_F(OtherPrintsTest, TheRequisitionIssuesTheGrossQuantityPerTypeAndInAll) {
    // Registration must happen before RunPrint can find a print by its name.
    RegisterRequirementPrints();
    const office::Workbook book =
        run(core::prints::RequirementIssue, QStringLiteral("Требование на выдачу продуктов (МТ)"));
    const office::Sheet& s = book.sheet(0);
    EXPECT_EQ(s.text(4, 2), QStringLiteral("№ 12 на 10.03.2026"));
    EXPECT_EQ(s.text(6, 5), QStringLiteral("1-4"));
    EXPECT_EQ(s.text(6, 7), QStringLiteral("Всего"));
    // Meat comes before beet here, even though beet was posted first.
    EXPECT_EQ(s.text(8, 2), QStringLiteral("Мясо"));
    EXPECT_DOUBLE_EQ(s.number(8, 5), 0.2);
    EXPECT_EQ(s.text(9, 2), QStringLiteral("Свекла"));
    EXPECT_DOUBLE_EQ(s.number(9, 6), 1.0);
    // The total is the gross beet of both types: 0.4 + 1.0.
    EXPECT_DOUBLE_EQ(s.number(9, 7), 1.4);
    EXPECT_EQ(s.text(12, 2), QStringLiteral("Затребовал (повар)"));
    // A narrow table on an upright page it fills; the four signatures on one page with it.
    EXPECT_EQ(s.pageSetup().orientation, office::PageSetup::Orientation::Portrait);
    EXPECT_EQ(s.text(18, 2), QStringLiteral("Получил"));
    // No break falls between the last product row and the last signature, so the table and all
    // four signatures print on one page.
    for (int row : s.pageSetup().rowBreaks)
        EXPECT_FALSE(row > 9 && row <= 18) << row;
    EXPECT_EQ(office::PagesAcross(s), 1);
    EXPECT_EQ(QFileInfo(shown.last()).fileName(),
              QStringLiteral("Требование на выдачу продуктов на 10.03.2026.xlsx"));
}

TEST_F(OtherPrintsTest, Form3OpitShowsEachTypeItsOutputsCompositionAndNutrients) {
    RegisterRequirementPrints();
    const office::Workbook book =
        run(core::prints::DayMenuForm3Opit, QStringLiteral("Меню по форме N 3-ОПит"),
            {{QStringLiteral("Brutto"), true}});
    const office::Sheet& s = book.sheet(0);
    // The Brutto argument passed to run adds the "(брутто)" mark to the title.
    EXPECT_EQ(s.text(4, 2), QStringLiteral("№ 12 на 10.03.2026 (брутто)"));
    // A section per type, the second on a page of its own: output, gross grams of the type's
    // portion, nutrients of 2, 3, 10 g and 80 kcal per 100 g of its output.
    struct Section {
        int top;
        QString type;
        double output, mass, protein, calories;
    } sections[] = {{7, "Тип довольствующихся: 1-4", 200, 60, 4, 160},
                    {13, "Тип довольствующихся: 7-11", 250, 50, 5, 200}};
    for (const Section& x : sections) {
        SCOPED_TRACE(x.top);
        EXPECT_EQ(s.text(x.top, 1), x.type);
        EXPECT_EQ(s.text(x.top + 1, 1), QStringLiteral("Обед"));
        EXPECT_EQ(s.text(x.top + 2, 2), QStringLiteral("Борщ"));
        EXPECT_DOUBLE_EQ(s.number(x.top + 2, 3), x.output);
        EXPECT_DOUBLE_EQ(s.number(x.top + 2, 4), x.mass);
        EXPECT_DOUBLE_EQ(s.number(x.top + 2, 5), x.protein);
        EXPECT_DOUBLE_EQ(s.number(x.top + 2, 8), x.calories);
        EXPECT_EQ(s.text(x.top + 3, 2), QStringLiteral("Итого за обед"));
        EXPECT_DOUBLE_EQ(s.number(x.top + 3, 8), x.calories);
        EXPECT_EQ(s.text(x.top + 4, 2), QStringLiteral("Итого за день"));
        EXPECT_DOUBLE_EQ(s.number(x.top + 4, 5), x.protein);
    }
    // The only break sits at 13, the second section's top, which puts that section on a page of
    // its own.
    EXPECT_EQ(s.pageSetup().rowBreaks, (std::set<int>{13}));
}

TEST_F(OtherPrintsTest, TheParentsMenuWithAndWithoutItsCalculation) {
    RegisterRequirementPrints();
    office::Workbook book = run(core::prints::ParentsMenu, QStringLiteral("Меню для родителей"),
                                {{QStringLiteral("ParentsMenuNoCalc"), false}});
    const office::Sheet& s = book.sheet(0);
    EXPECT_EQ(s.text(7, 2), QStringLiteral("ОБЕД"));
    EXPECT_EQ(s.text(8, 2), QStringLiteral("Борщ"));
    EXPECT_DOUBLE_EQ(s.number(8, 3), 200);
    EXPECT_DOUBLE_EQ(s.number(8, 4), 40); // 20 per 100 g
    // This matches 20 per 100 g applied to the older type's 250 g output.
    EXPECT_DOUBLE_EQ(s.number(8, 6), 50);
    EXPECT_EQ(s.text(9, 2).trimmed(), QStringLiteral("Мясо"));
    EXPECT_DOUBLE_EQ(s.number(10, 5), 50);

    // Without the calculation, the composition row under the dish stays empty, and the output
    // column is headed for the older type.
    const office::Workbook plain = run(
        core::prints::ParentsMenu, QStringLiteral("Меню для родителей"),
        {{QStringLiteral("ParentsMenuNoCalc"), true}, {QStringLiteral("WithDishCosts"), false}});
    const office::Sheet& p = plain.sheet(0);
    EXPECT_EQ(p.text(6, 4), QStringLiteral("Выход, г (7-11)"));
    EXPECT_DOUBLE_EQ(p.number(8, 4), 250);
    EXPECT_TRUE(isEmpty(p.value(9, 2)));
}

} // namespace
