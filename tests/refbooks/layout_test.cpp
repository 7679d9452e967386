// Column layouts, toolbars and geometry of the reference-book window, as data.
#include "refbooks/listgeometry.h"
#include "refbooks/modelayout.h"
#include "refbooks/toolbarlayout.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using refbooks::BuildModeLayout;
using refbooks::LayoutInputs;

// Builds the layout inputs from a currency short name, the card's vitamin names and the norms
// edition (0 when not given). The dish-volume caption is always the same text, so the mode 55
// caption can be compared word for word.
LayoutInputs Inputs(QString currency, QStringList vitamins, int sanpin = 0) {
    LayoutInputs in;
    in.currency = std::move(currency);
    in.vitamins = std::move(vitamins);
    in.newSanpin = sanpin;
    in.dishVolumeCaption = QStringLiteral("Суммарный объем блюд");
    return in;
}

// Keeps the captions in column order, so that a slice taken with mid() can be compared with a list
// of expected captions.
QStringList Captions(const refbooks::ListLayout& list) {
    QStringList out;
    for (const auto& c : list.columns)
        out << c.caption;
    return out;
}

// Every list starts with the blank column that carries the sort key, and its last column,
// the row's key, is hidden.
TEST(ModeLayout, EveryListBeginsWithTheBlankColumnAndEndsWithItsHiddenKey) {
    // Builds every mode from 0 to 70 with a currency and two vitamins. Modes whose master or
    // detail list is empty are skipped, so only lists that have columns must keep the blank-first
    // and hidden-key rule.
    for (int mode = 0; mode <= 70; ++mode) {
        const auto layout = BuildModeLayout(mode, Inputs(QStringLiteral("руб."), {"C", "Fe"}));
        SCOPED_TRACE(mode);
        for (const auto* list : {&layout.master, &layout.detail}) {
            if (list->empty())
                continue;
            const auto& first = list->columns.front();
            EXPECT_TRUE(first.caption.isEmpty() && first.field.isEmpty());
            EXPECT_EQ(first.share, 0);
            // value_or(0) treats an absent minimum the same as a minimum of 0, so either form
            // passes for the blank column and for the key.
            EXPECT_EQ(first.minWidth.value_or(0), 0);
            const auto& key = list->columns.back();
            EXPECT_EQ(key.share, 0);
            EXPECT_EQ(key.minWidth.value_or(0), 0);
        }
    }
}

TEST(ModeLayout, ModesWithoutALayoutHaveNoColumns) {
    // These six modes build no branch and an empty master list, yet the master sort column still
    // reads 1.
    for (const int mode : {6, 9, 62, 63, 67, 68}) {
        const auto layout = BuildModeLayout(mode, Inputs({}, {}));
        EXPECT_FALSE(layout.hasBranch) << mode;
        EXPECT_TRUE(layout.master.empty()) << mode;
        EXPECT_EQ(layout.masterSortColumn, 1) << mode;
    }
}

// One expected caption: the mode, whether it sits in the detail list rather than the master, its
// column index, and the caption built with the currency "руб." and with no currency at all.
struct CaptionCase {
    int mode;
    bool detail;
    int position;
    const char* withCurrency;
    const char* without;
};

TEST(ModeLayout, CurrencyCaptionsJoinTheShortNameWithoutABlank) {
    // With no currency the caption keeps its trailing ", " and nothing follows it. Mode 52 has no
    // blank after its comma, so it gives "Стоимость,руб.", not "Стоимость, руб.".
    const CaptionCase cases[] = {
        {2, false, 5, "Плановая стоимость на 100 г., руб.", "Плановая стоимость на 100 г., "},
        {2, true, 9, "Факт. стоимость с наценкой, руб.", "Факт. стоимость с наценкой, "},
        {2, true, 10, "Факт. стоимость, руб.", "Факт. стоимость, "},
        {2, true, 11, "Плановая стоимость на выход блюда, г., руб.",
         "Плановая стоимость на выход блюда, г., "},
        {11, false, 5, "Сумма, руб.", "Сумма, "},
        {12, false, 11, "Плановая цена, руб.", "Плановая цена, "},
        {19, true, 5, "Цена, руб.", "Цена, "},
        {22, false, 4, "Сумма, руб.", "Сумма, "},
        {24, false, 4, "Сумма, руб.", "Сумма, "},
        {25, false, 4, "Сумма, руб.", "Сумма, "},
        {28, false, 5, "Сумма, руб.", "Сумма, "},
        {32, false, 10, "План. стоимость на 100 г., руб.", "План. стоимость на 100 г., "},
        {52, false, 2, "Стоимость,руб.", "Стоимость,"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        const auto with = BuildModeLayout(c.mode, Inputs(QStringLiteral("руб."), {}));
        const auto without = BuildModeLayout(c.mode, Inputs({}, {}));
        const auto& a = c.detail ? with.detail : with.master;
        const auto& b = c.detail ? without.detail : without.master;
        // at() throws on an index past the end, so a list that is too short fails this case
        // instead of reading outside the vector.
        EXPECT_EQ(a.columns.at(c.position).caption, QString::fromUtf8(c.withCurrency));
        EXPECT_EQ(b.columns.at(c.position).caption, QString::fromUtf8(c.without));
    }
}

TEST(ModeLayout, DishCompositionTakesTheCardVitaminsBetweenCostsAndPlannedCost) {
    // Mode 2 without vitamins has 15 detail columns. With two vitamins it has 17: "C" and "B1"
    // take columns 11 and 12, the planned cost "price" moves from 11 to 13, and the key "rid"
    // moves to 16.
    const auto none = BuildModeLayout(2, Inputs({}, {}));
    EXPECT_EQ(none.detail.columns.size(), 15u);
    const auto two = BuildModeLayout(2, Inputs({}, {QStringLiteral("C"), QStringLiteral("B1")}));
    ASSERT_EQ(two.detail.columns.size(), 17u);
    for (const auto& [at, name] : {std::pair(11, "C"), std::pair(12, "B1")}) {
        const auto& c = two.detail.columns[at];
        EXPECT_EQ(c.caption, QString::fromUtf8(name) + QStringLiteral(", мг"));
        // Each vitamin column reads the field "$" followed by the vitamin's name, e.g. "$C" for
        // "C".
        EXPECT_EQ(c.field, QStringLiteral("$") + QString::fromUtf8(name));
        EXPECT_EQ(c.share, 20);
        EXPECT_EQ(c.minWidth, 150);
        EXPECT_EQ(c.alignment, 2);
        EXPECT_EQ(c.sortKind, 1);
    }
    EXPECT_EQ(two.detail.columns[13].field, QStringLiteral("price"));
    EXPECT_EQ(two.detail.columns[16].field, QStringLiteral("rid"));
    // Both cost columns read the same field; the unit column is hidden.
    EXPECT_EQ(two.detail.columns[9].field, two.detail.columns[10].field);
    // The hidden unit column has a share and a minimum that add up to 0.
    EXPECT_EQ(two.detail.columns[2].share + two.detail.columns[2].minWidth.value_or(0), 0);
    EXPECT_EQ(two.masterSortColumn, 2);
    EXPECT_EQ(two.detailSortColumn, 2);
    EXPECT_TRUE(two.singleSelection);
}

TEST(ModeLayout, CardsAndPhysiologicalNormsTakeOneOrTwoColumnsPerVitamin) {
    const QStringList two = {QStringLiteral("C"), QStringLiteral("Fe")};
    const auto cards0 = BuildModeLayout(32, Inputs({}, {}));
    // Mode 32 without vitamins has 18 columns. Two vitamins add four: "C, мг" and "Fe, мг" go in
    // before "Вид обработки", which moves from 8 to 10, and "C,%" and "Fe,%" take 17 and 18. The
    // "id" column moves from 17 to 21.
    ASSERT_EQ(cards0.master.columns.size(), 18u);
    EXPECT_EQ(cards0.master.columns[8].caption, QStringLiteral("Вид обработки"));
    EXPECT_EQ(cards0.master.columns[17].caption, QStringLiteral("id"));
    const auto cards2 = BuildModeLayout(32, Inputs({}, two));
    ASSERT_EQ(cards2.master.columns.size(), 22u);
    EXPECT_EQ(Captions(cards2.master).mid(8, 3), (QStringList{"C, мг", "Fe, мг", "Вид обработки"}));
    EXPECT_EQ(Captions(cards2.master).mid(17, 2), (QStringList{"C,%", "Fe,%"}));
    // The percentage columns read "#" plus the vitamin name, while the mg columns of mode 2 read
    // "$" plus the name.
    EXPECT_EQ(cards2.master.columns[17].field, QStringLiteral("#C"));
    EXPECT_EQ(cards2.master.columns[21].caption, QStringLiteral("id"));
    EXPECT_EQ(cards2.masterSortColumn, 3);

    // Mode 38 takes a single mg column for each vitamin, placed before "IDF": 7 columns with no
    // vitamins, 9 with two.
    EXPECT_EQ(BuildModeLayout(38, Inputs({}, {})).master.columns[6].caption, QStringLiteral("IDF"));
    const auto norms2 = BuildModeLayout(38, Inputs({}, two));
    ASSERT_EQ(norms2.master.columns.size(), 9u);
    EXPECT_EQ(Captions(norms2.master).mid(6), (QStringList{"C, мг", "Fe, мг", "IDF"}));
}

TEST(ModeLayout, CaptionsKeepTheirOwnSpelling) {
    // The first letter is the Latin 'C', which looks like the Cyrillic 'С'. The second check
    // compares it with QLatin1Char so that the two cannot be confused.
    EXPECT_EQ(BuildModeLayout(12, Inputs({}, {})).master.columns[8].caption,
              QStringLiteral("Cрок хранения"));
    EXPECT_EQ(BuildModeLayout(12, Inputs({}, {})).master.columns[8].caption.at(0),
              QLatin1Char('C'));
    // Mode 3's key caption ends in a blank, and mode 55 adds ", г" to the dish-volume caption it
    // was given.
    EXPECT_EQ(BuildModeLayout(3, Inputs({}, {})).master.columns[7].caption, QStringLiteral("id "));
    EXPECT_EQ(BuildModeLayout(55, Inputs({}, {})).master.columns[2].caption,
              QStringLiteral("Суммарный объем блюд, г"));
    EXPECT_EQ(BuildModeLayout(4, Inputs({}, {})).detail.columns[1].caption, QString());
}

TEST(ModeLayout, MealsShowTheirTimeUnlessTheNormsAreOfEdition4) {
    // Of editions 0, 2, 4 and 5, only edition 4 drops the "Время приема" column. The master sort
    // column stays 1 in every case.
    for (const int sanpin : {0, 2, 4, 5}) {
        const auto layout = BuildModeLayout(7, Inputs({}, {}, sanpin));
        EXPECT_EQ(Captions(layout.master).contains(QStringLiteral("Время приема")), sanpin != 4)
            << sanpin;
        EXPECT_EQ(layout.masterSortColumn, 1);
    }
}

TEST(ModeLayout, ShortListsLeaveTheirLastColumnsWithoutMinimumOrSortKind) {
    const auto orders = BuildModeLayout(28, Inputs({}, {}));
    // Mode 28's last column has no minimum at all (nullopt), while column 7 has a minimum of
    // exactly 0. The two are different values.
    EXPECT_FALSE(orders.master.columns.back().minWidth);
    EXPECT_EQ(orders.master.columns[7].minWidth, 0); // the comment: a quarter of the list
    EXPECT_FALSE(BuildModeLayout(57, Inputs({}, {})).master.columns.back().sortKind);
    const auto recipes = BuildModeLayout(4, Inputs({}, {}));
    // Mode 4 leaves master column 5 and detail columns 5 and 6 without a sort kind. Its detail
    // list sorts by column 0.
    EXPECT_FALSE(recipes.master.columns[5].sortKind);
    EXPECT_FALSE(recipes.detail.columns[5].sortKind);
    EXPECT_FALSE(recipes.detail.columns[6].sortKind);
    EXPECT_EQ(recipes.detailSortColumn, 0);
}

// ---- toolbar ----

struct ToolbarCase {
    // The keys that must be visible for this mode and the keys that must not be.
    int mode;
    std::set<QString> shown;
    std::set<QString> hidden;
};

TEST(ToolbarLayout, EachModeShowsItsButtons) {
    const ToolbarCase cases[] = {
        {7, {"keyUp", "keyDown", "keySepP"}, {"keyPl", "PrintV", "PrintV1", "keyCopy1"}},
        {8, {"keyCopy1", "keySepAll", "keyDelAll", "keysAllN"}, {"keyPl", "keyImp"}},
        {13, {"keyper", "keySepF1", "keyImp"}, {"PrintV"}},
        {11, {"keyVvesti", "ks", "keySep"}, {"keyFi", "PrintV", "PrintV1"}},
        {62, {"keyImp", "PrintV"}, {"PrintV1"}},
        {68, {"PrintV1"}, {"PrintV", "keyImp"}},
        {4, {"keyFind", "keyper", "keySepF", "keyCopy1"}, {"PrintV", "PrintV1"}},
        {2, {"keyExp", "keySEx", "PrintV", "keyStoimBl", "keyFind"}, {"keyFi", "keyCopy1"}},
        {16, {"PrintV1", "keySep"}, {"keyAvtoJ1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        const auto bar = refbooks::ToolbarForMode(c.mode);
        // In each case the four editing keys keyAdd, keyEdit, keyCopy and keyDel must also be
        // visible.
        for (const char* always : {"keyAdd", "keyEdit", "keyCopy", "keyDel"})
            EXPECT_TRUE(bar.visible.contains(QString::fromLatin1(always)));
        for (const auto& key : c.shown)
            EXPECT_TRUE(bar.visible.contains(key)) << key.toStdString();
        for (const auto& key : c.hidden)
            EXPECT_FALSE(bar.visible.contains(key)) << key.toStdString();
    }
}

TEST(ToolbarLayout, TipsFrameAndHeightsFollowTheMode) {
    // Scans the mode's tooltip pairs for the key. It returns an empty string when the key is
    // absent, so a missing tooltip fails the comparison rather than throwing.
    const auto tip = [](int mode, const char* key) {
        for (const auto& [k, t] : refbooks::ToolbarForMode(mode).toolTips)
            if (k == QLatin1String(key))
                return t;
        return QString();
    };
    EXPECT_EQ(tip(8, "keyCopy1"), QStringLiteral("Копировать все строки норм"));
    EXPECT_EQ(tip(8, "keyDelAll"), QStringLiteral("Удалить нормы полностью"));
    EXPECT_EQ(tip(13, "keyper"), QStringLiteral("Включить все витамины"));
    EXPECT_EQ(tip(32, "PrintV1"), QStringLiteral("Печать калькуляционной карточки"));

    const auto eight = refbooks::ToolbarForMode(8);
    // Mode 8 moves the frame to left 1850 with width 3000 and makes the window 8500 high. Its
    // first width entry sets keySepAll to 3050. Mode 7 has no frame position at all.
    EXPECT_EQ(eight.frameLeft, 1850);
    EXPECT_EQ(eight.frameWidth, 3000);
    EXPECT_EQ(eight.windowHeight, 8500);
    EXPECT_EQ(eight.widths.front(), std::pair(QStringLiteral("keySepAll"), 3050));
    EXPECT_FALSE(refbooks::ToolbarForMode(7).frameLeft);
    EXPECT_EQ(refbooks::ToolbarForMode(38).frameLeft, 2250);
    // Mode 12's filter width is derived from the designed width: twice that width less 70. Mode 5
    // uses a fixed 5000.
    EXPECT_EQ(refbooks::ToolbarForMode(12).filterWidth, 2 * refbooks::DesignedFilterWidth - 70);
    EXPECT_EQ(refbooks::ToolbarForMode(5).filterWidth, 5000);
    EXPECT_EQ(refbooks::ToolbarForMode(2).printEntries,
              (QStringList{"keyCard", "keyCalc", "HimSostav"}));
    EXPECT_TRUE(refbooks::ToolbarForMode(62).printEntries.isEmpty());
}

// ---- geometry ----

TEST(ListGeometry, ListsShareTheWindowAsTheLayoutRulesSay) {
    // In a 10000 by 6000 window, mode 2 places the master list 50 in and 400 down. It is 9900 wide
    // (50 off each side) and 2400 high. The detail list starts at 2850, which is 400 + 2400 + a 50
    // gap, and is 3100 high, leaving 50 at the bottom (2850 + 3100 = 5950).
    const auto two = refbooks::PlaceLists(2, 10000, 6000);
    EXPECT_EQ(two.master, (refbooks::TwipsRect{50, 400, 9900, 2400}));
    ASSERT_TRUE(two.detail);
    EXPECT_EQ(*two.detail, (refbooks::TwipsRect{50, 2850, 9900, 3100}));
    // Mode 0 has only the master list, 6000 − 400 − 50 = 5550 high. Mode 8's list is 200 shorter,
    // 5350.
    EXPECT_EQ(refbooks::PlaceLists(0, 10000, 6000).master.height, 5550);
    EXPECT_FALSE(refbooks::PlaceLists(0, 10000, 6000).detail);
    EXPECT_EQ(refbooks::PlaceLists(8, 10000, 6000).master.height, 5350);
}

TEST(ListGeometry, ColumnsTakeTheirShareNeverBelowTheirMinimum) {
    refbooks::ListLayout list;
    // The fields given are caption, field, share, minimum, alignment and sort kind. At 9900 the
    // share works as a divisor: share 4 gives 9900 / 4 = 2475, and share 8 gives 9900 / 8 =
    // 1237.5, which becomes 1238. Share 5 would give 1980, but its minimum of 10000 wins. A share
    // of 0 yields the minimum, 1000 here, or 0 when there is none.
    list.columns = {{{}, {}, 5, 10000, 0, 0}, {{}, {}, 4, 1000, 0, 0}, {{}, {}, 0, 0, 0, 0},
                    {{}, {}, 0, 1000, 0, 0},  {{}, {}, 8, {}, 0, 0},   {{}, {}, 0, {}, 0, 0}};
    EXPECT_EQ(refbooks::ColumnWidths(list, 9900),
              (std::vector<int>{10000, 2475, 0, 1000, 1238, 0}));
    // Half a twip goes to the even neighbour.
    list.columns = {{{}, {}, 4, 0, 0, 0}};
    EXPECT_EQ(refbooks::ColumnWidths(list, 9910), std::vector<int>{2478});
    EXPECT_EQ(refbooks::ColumnWidths(list, 9930), std::vector<int>{2482});
}

} // namespace
