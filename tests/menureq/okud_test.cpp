// The unified form ОКУД 0504202, read back from the saved workbook. Column A and the two key
// rows of the dish header are gone by then: every column stands one to the left of where the
// print wrote it, and the rows under the dish header two rows higher.
#include "printframe_fixture.h"

#include "menureq/print/okud.h"

namespace {

using namespace menureq;

class OkudPrintTest : public RequirementPrintTest {
protected:
    void SetUp() override {
        RequirementPrintTest::SetUp();
        writeTemplate(QStringLiteral("Меню-требование (ОКУД 0504202)"));
        SetPrintSettingsDialog([] { return true; });
        const auto kg = unit(QStringLiteral("кг"), 1000);
        meat = product(QStringLiteral("Мясо"), 0, kg);
        beet = product(QStringLiteral("Свекла"), 0, kg);
        young = eaterType(QStringLiteral("1-4"), menu);
        borsch = card(QStringLiteral("Борщ"), category(QStringLiteral("Супы")));
        cutlet = card(QStringLiteral("Котлета"), category(QStringLiteral("Вторые")));
        lunch = meal(QStringLiteral("Обед"));
    }
    void TearDown() override {
        SetPrintSettingsDialog({});
        RequirementPrintTest::TearDown();
    }
    office::Workbook print(bool brutto = true) {
        PrintRequirementOkud(RequirementPrintArgs::from(args(brutto)));
        return lastShown();
    }
    std::int64_t meat = 0, beet = 0, young = 0, borsch = 0, cutlet = 0, lunch = 0;
};

TEST_F(OkudPrintTest, ChildrenAndStaffDishesWithTheirConsumption) {
    const auto older = eaterType(QStringLiteral("7-11"), menu);
    const auto cooks = staffType(QStringLiteral("Повара")); // eats, but no dish of its own
    const auto staff = staffType(QStringLiteral("Персонал"));
    dish(borsch, lunch, {{young, 10}, {older, 20}, {staff, 5}, {cooks, 2}});
    dish(cutlet, lunch, {{young, 10}});
    post(beet, borsch, lunch, young, 200, 40, 30, 0.4, 0.3);
    post(beet, borsch, lunch, older, 250, 50, 38, 1.0, 0.76);
    post(meat, cutlet, lunch, young, 90, 60, 45, 0.6, 0.45);
    post(beet, borsch, lunch, staff, 250, 30, 25, 0.15, 0.12);
    const office::Workbook book = print();
    const office::Sheet& s = book.sheet(0);
    // The table of types: two rows, "Всего" on the row inserted at 11, the staff's number.
    EXPECT_EQ(s.text(9, 2), QStringLiteral("1-4"));
    EXPECT_EQ(s.text(10, 2), QStringLiteral("7-11"));
    EXPECT_EQ(s.text(11, 2), QStringLiteral("Всего"));
    EXPECT_DOUBLE_EQ(s.number(11, 9), 30);
    EXPECT_DOUBLE_EQ(s.number(11, 16), 2); // the first staff type's number
    // The dish block from row 13 (R = 12): children's dishes in order of entry, then staff's.
    EXPECT_EQ(s.text(14, 8), QStringLiteral("Обед"));
    EXPECT_EQ(s.text(15, 8), QStringLiteral("1-4"));
    EXPECT_EQ(s.text(15, 9), QStringLiteral("7-11"));
    EXPECT_EQ(s.text(16, 8), QStringLiteral("Борщ"));
    EXPECT_EQ(s.text(16, 10), QStringLiteral("Котлета"));
    EXPECT_EQ(s.text(14, 11), QStringLiteral("Для обслуживающего персонала"));
    EXPECT_DOUBLE_EQ(s.number(17, 7), 3);
    EXPECT_DOUBLE_EQ(s.number(17, 8), 4);
    EXPECT_DOUBLE_EQ(s.number(18, 9), 20);
    EXPECT_DOUBLE_EQ(s.number(19, 11), 250);
    EXPECT_EQ(s.text(16, 12), QStringLiteral("1-4"));
    EXPECT_EQ(s.text(16, 16), QStringLiteral("на персонал"));
    EXPECT_DOUBLE_EQ(s.number(17, 16), 10);
    // Products from row 20: meat, then beet.
    EXPECT_EQ(s.text(20, 2), QStringLiteral("Мясо"));
    EXPECT_EQ(s.text(22, 2), QStringLiteral("Свекла"));
    EXPECT_DOUBLE_EQ(s.number(22, 8), 40);
    EXPECT_DOUBLE_EQ(s.number(23, 8), 0.4);
    EXPECT_DOUBLE_EQ(s.number(23, 11), 0.15);
    EXPECT_DOUBLE_EQ(s.number(23, 12), 0.4);
    EXPECT_DOUBLE_EQ(s.number(21, 12), 0.6);
    EXPECT_DOUBLE_EQ(s.number(23, 14), 1.0);
    EXPECT_TRUE(s.hasFormula(23, 16));
    EXPECT_DOUBLE_EQ(s.number(23, 16), 0.15);
    EXPECT_DOUBLE_EQ(s.style(22, 12).fontSize, 8);
    EXPECT_TRUE(isEmpty(s.value(22, 18)));
    EXPECT_TRUE(isEmpty(s.value(23, 18)));
    EXPECT_EQ(s.view().activeRow, 4); // the book opens on cell (4, 13)
    EXPECT_EQ(s.view().activeCol, 13);
}

TEST_F(OkudPrintTest, TheTableOfTypesGrowsFromRowElevenAndTheDishHeaderMovesWithIt) {
    for (int types : {1, 3}) {
        SCOPED_TRACE(types);
        fresh();
        writeTemplate(QStringLiteral("Меню-требование (ОКУД 0504202)"));
        SetPrintSettingsDialog([] { return true; });
        std::vector<std::pair<std::int64_t, int>> eaters{{young, 10}};
        for (int i = 1; i < types; ++i)
            eaters.push_back({eaterType(QStringLiteral("Тип %1").arg(i), menu), 10 * (i + 1)});
        dish(borsch, lunch, eaters);
        for (const auto& [type, count] : eaters)
            post(beet, borsch, lunch, type, 200, 40, 30, 0.04 * count, 0.03 * count);
        const office::Workbook book = print();
        const office::Sheet& s = book.sheet(0);
        const int total = 9 + types;
        EXPECT_EQ(s.text(total, 2), QStringLiteral("Всего"));
        EXPECT_DOUBLE_EQ(s.number(total, 9), types == 1 ? 10 : 60);
        const int R = total + 1;
        EXPECT_EQ(s.text(R + 4, 8), QStringLiteral("Борщ"));
        EXPECT_EQ(s.text(R + 1, 2), QStringLiteral("Наименование продукта"));
        EXPECT_DOUBLE_EQ(s.number(R + 5, 7), 3);
        EXPECT_EQ(s.text(R + 8, 2), QStringLiteral("Свекла"));
        const int staffPair = 8 + types + 2 * types;
        EXPECT_EQ(s.text(R + 4, staffPair), QStringLiteral("на персонал"));
        EXPECT_DOUBLE_EQ(s.number(R + 9, 8 + types), 0.4); // the first type's pair
    }
}

TEST_F(OkudPrintTest, StaffOnlyKeepsTheDishHeaderUnderTheTotalRow) {
    db().execute(QStringLiteral("DELETE FROM type_eating"));
    const auto staff = staffType(QStringLiteral("Персонал"));
    dish(borsch, lunch, {{staff, 5}});
    post(beet, borsch, lunch, staff, 250, 30, 25, 0.15, 0.12);
    const office::Workbook book = print();
    const office::Sheet& s = book.sheet(0);
    EXPECT_EQ(s.text(9, 2), QStringLiteral("Всего"));
    EXPECT_DOUBLE_EQ(s.number(9, 16), 5);
    EXPECT_EQ(s.text(11, 2), QStringLiteral("Наименование продукта"));
    EXPECT_EQ(s.text(14, 8), QStringLiteral("Борщ"));
    EXPECT_DOUBLE_EQ(s.number(15, 7), 3);
    EXPECT_EQ(s.text(14, 9), QStringLiteral("на персонал"));
    EXPECT_EQ(s.text(18, 2), QStringLiteral("Свекла"));
    EXPECT_DOUBLE_EQ(s.number(19, 9), 0.15);
}

TEST_F(OkudPrintTest, ALongListRepeatsTheHeaderOnEveryPageWithoutSplittingAPair) {
    user(QStringLiteral("Dub"), QStringLiteral("1"));
    const auto kg = unit(QStringLiteral("г"), 1);
    dish(borsch, lunch, {{young, 10}});
    for (int i = 0; i < 60; ++i) {
        const auto p = product(QStringLiteral("Продукт %1").arg(i, 2, 10, QLatin1Char('0')), 0, kg);
        post(p, borsch, lunch, young, 200, 1, 1, 10, 10);
    }
    const office::Workbook book = print();
    const office::Sheet& s = book.sheet(0);
    const auto& breaks = s.pageSetup().rowBreaks;
    ASSERT_GE(breaks.size(), 2u);
    // R = 11: the dish header is rows 12 to 18, products from row 19.
    EXPECT_EQ(s.text(19, 2), QStringLiteral("Продукт 00"));
    int products = 0;
    for (int row = 19; row < 400; ++row)
        if (s.text(row, 2).startsWith(QStringLiteral("Продукт"))) {
            ++products;
            EXPECT_EQ(breaks.count(row + 1), 0u) << row; // a pair stays together
            EXPECT_DOUBLE_EQ(s.number(row + 1, 8), 10) << row;
            EXPECT_DOUBLE_EQ(s.number(row + 1, 9), 10) << row;
            EXPECT_FALSE(isEmpty(s.value(row, 11))) << row; // no staff dish: zeros
            EXPECT_DOUBLE_EQ(s.number(row, 11), 0) << row;
        }
    EXPECT_EQ(products, 60);
    for (int row : breaks) {
        EXPECT_EQ(s.text(row + 3, 8), QStringLiteral("Борщ")) << row;
        EXPECT_EQ(s.text(row + 3, 9), QStringLiteral("1-4")) << row;
    }
}

TEST_F(OkudPrintTest, ClosedPagesFrameChildrenAndStaffApartAndTheTextsRunOnWithoutBreaks) {
    const auto staff = staffType(QStringLiteral("Персонал"));
    const auto gram = unit(QStringLiteral("г"), 1);
    dish(borsch, lunch, {{young, 10}, {staff, 2}});
    for (int i = 0; i < 60; ++i) {
        const auto p =
            product(QStringLiteral("Продукт %1").arg(i, 2, 10, QLatin1Char('0')), 0, gram);
        post(p, borsch, lunch, young, 200, 1, 1, 10, 10);
        post(p, borsch, lunch, staff, 250, 1, 1, 2, 2);
    }
    const QStringList texts = {"35%", "45%", "55%", "65%", "75%"};
    const auto shownInOrder = [this, &texts] {
        QStringList percents;
        for (const QString& text : status)
            for (const QString& p : texts)
                if (text == kPrintProgressText + p)
                    percents << p;
        return percents;
    };
    // No copies of the header: the texts follow the products placed. The products run on
    // over pages down with no head repeated, neither copied nor as print titles: what the
    // page check finds is only that, and the breaks still fall between whole products.
    PrintRequirementOkud(RequirementPrintArgs::from(args(true)));
    const office::Workbook plain = office::Workbook::open(shown.last());
    const office::Sheet& p = plain.sheet(0);
    int heads = 0;
    for (int row = 1; row <= p.rowCount(); ++row)
        heads += p.text(row, 2) == QStringLiteral("Наименование продукта");
    EXPECT_EQ(heads, 1);
    EXPECT_EQ(p.pageSetup().titleFirstRow, 0);
    ASSERT_FALSE(p.pageSetup().rowBreaks.empty());
    for (int row : p.pageSetup().rowBreaks)
        EXPECT_TRUE(p.text(row, 2).startsWith(QStringLiteral("Продукт"))) << row;
    for (const office::PageFault& f : office::PageFaults(p, office::OwnPages(p)))
        EXPECT_EQ(f.kind, office::PageFault::Kind::UnnamedDown) << f.what.toStdString();
    EXPECT_EQ(shownInOrder(), texts);

    status.clear();
    user(QStringLiteral("Dub"), QStringLiteral("1"));
    const office::Workbook book = print();
    EXPECT_EQ(shownInOrder(), texts);
    const office::Sheet& s = book.sheet(0);
    const auto& breaks = s.pageSetup().rowBreaks;
    ASSERT_GE(breaks.size(), 1u);
    // Column A gone: the children's dish in column 8, the staff's in 9. A page closed by a break
    // frames them apart, the last page as one block.
    // The last product stands above the signature block.
    int onLastPage = s.rowCount();
    while (onLastPage > 1 && !s.text(onLastPage, 2).startsWith(QStringLiteral("Продукт")))
        --onLastPage;
    const int onFirstPage = *breaks.begin() - 2;
    ASSERT_TRUE(s.text(onFirstPage, 2).startsWith(QStringLiteral("Продукт")));
    ASSERT_GT(onLastPage, *breaks.rbegin());
    ASSERT_GT(s.rowCount() - onLastPage, 9);
    EXPECT_EQ(s.style(onFirstPage, 8).right, office::BorderLine::Medium);
    EXPECT_EQ(s.style(onFirstPage, 9).left, office::BorderLine::Medium);
    EXPECT_EQ(s.style(onLastPage, 8).right, office::BorderLine::Thin);
}

} // namespace
