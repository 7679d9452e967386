// The field layouts of every mode and their variations, without a window.
#include "editors/fieldlayout.h"

#include "support/qstringprint.h"

#include <gtest/gtest.h>

#include <map>
#include <ostream>

using editors::BuildFieldLayout;
using editors::FieldLayout;
using editors::FieldRow;
using editors::LayoutContext;

namespace {

// The kinds of a layout in one text: a digit per kind, H for a heading, O for an option.
QString kinds(const FieldLayout& l) {
    // Turns each field kind into one character: 10 becomes H, 11 becomes O, and any other kind
    // becomes the digit '0' plus the kind. For example, kinds {1, 10, 4} give "1H4".
    QString s;
    for (int k : l.FieldKinds)
        s += k == 10 ? QChar('H') : k == 11 ? QChar('O') : QChar('0' + k);
    return s;
}

// The list number of every list field.
std::map<int, int> lists(const FieldLayout& l) {
    // For list fields (kind 1), FieldLengths holds the list number, so this maps each such field's
    // index to that number. For example, mode 3 with kinds "000122" gives {3: 19}.
    std::map<int, int> m;
    for (int i = 0; i < l.count(); ++i)
        if (l.FieldKinds[static_cast<std::size_t>(i)] == 1)
            m[i] = l.FieldLengths[static_cast<std::size_t>(i)];
    return m;
}

// One expected layout: the mode, its kinds text as built by kinds(), and its list map as built by
// lists().
struct ModeShape {
    int mode;
    const char* kinds;
    std::map<int, int> lists;
};

} // namespace

TEST(FieldLayouts, EveryModeHasItsFieldsKindsAndLists) {
    LayoutContext c;
    // Modes 6 and 11 depend on MenuTypeStatus. With 1 they offer the category list 0 followed by
    // the dish list 21, as their list maps show.
    c.MenuTypeStatus = 1;
    const ModeShape shapes[] = {
        {0, "0", {}},
        {1, "0", {}},
        {3, "000122", {{3, 19}}},
        {4, "012100221", {{1, 10}, {3, 7}, {8, 23}}},
        {5, "11000", {{0, 10}, {1, 18}}},
        {6, "1111", {{0, 19}, {1, 13}, {2, 0}, {3, 21}}},
        {7, "06", {}},
        {8, "1101", {{0, 1}, {1, 12}, {3, 7}}},
        {10, "0", {}},
        {11, "1110", {{0, 0}, {1, 21}, {2, 60}}},
        {12, "1010000001100H", {{0, 2}, {2, 3}, {9, 5}, {10, 25}}},
        {13, "002", {}},
        {14, "110", {{0, 7}, {1, 14}}},
        {15, "1100", {{0, 7}, {1, 7}}},
        {16, "311000664", {{1, 14}, {2, 10}}},
        {19, "110000033001", {{0, 7}, {1, 3}, {11, 26}}},
        {22, "10010", {{0, 15}, {3, 18}}},
        {24, "110000033001", {{0, 7}, {1, 3}, {11, 26}}},
        {25, "10000", {{0, 15}}},
        {28, "110001", {{0, 7}, {1, 3}, {5, 26}}},
        {29, "000404", {}},
        {30, "00", {}},
        {31, "10", {{0, 19}}},
        {32, "H1004110H000000000H000000000H4", {{1, 0}, {5, 4}, {6, 38}}},
        {34, "H4000H0H000H000H000H000H000H000", {}},
        {35, "01100", {{1, 253}, {2, 20}}},
        {36, "01554", {{1, 16}}},
        {37, "0", {}},
        {38, "1H0000H", {{0, 18}}},
        {39, "H222H22H22", {}},
        {40, "1H1122", {{0, -1}, {2, 30}, {3, 29}}},
        {42, "002", {}},
        {43, "00", {}},
        {45, "0", {}},
        {46, "H00H00", {}},
        {51, "11000", {{0, 0}, {1, 18}}},
        {52, "130", {{0, 18}}},
        {55, "11O0O00", {{0, 18}, {1, 9}}},
        {57, "1H11H110", {{0, 7}, {2, 102}, {3, 103}, {5, 102}, {6, 103}}},
        {58, "H222", {}},
        {59, "1O0O00", {{0, 9}}},
        {64, "0", {}},
        {65, "1104", {{0, 58}, {1, 59}}},
        {66, "00", {}},
        {67, "10", {{0, 9}}},
    };
    // Every listed mode must match both its kinds text and its list map. The mode number is
    // printed with each failure so that a wrong mode can be found in the table.
    for (const ModeShape& s : shapes) {
        const FieldLayout l = BuildFieldLayout(s.mode, c);
        EXPECT_EQ(kinds(l), QString::fromLatin1(s.kinds)) << "mode " << s.mode;
        EXPECT_EQ(lists(l), s.lists) << "mode " << s.mode;
        // The eight arrays always run together.
        for (const auto size :
             {l.FieldWidths.size(), l.FieldKinds.size(), l.FieldNames.size(), l.FieldLengths.size(),
              l.FieldLocked.size(), l.FieldTypes.size(), l.FieldMarks.size()})
            EXPECT_EQ(static_cast<int>(size), l.count()) << "mode " << s.mode;
    }
    // No layout: the fryer-fat books and every other mode without one show no field.
    for (int mode : {2,  9,  17, 18, 20, 21, 23, 26, 27, 33, 41, 44, 47, 48,
                     49, 50, 53, 54, 56, 60, 61, 62, 63, 68, 69, 70, -1, 71})
        EXPECT_EQ(BuildFieldLayout(mode, c).count(), 0) << "mode " << mode;
}

// row(field) gathers one field's entries from the layout's parallel arrays into a FieldRow, and
// each case compares the whole bundle. Currency is appended to the money captions, as in "Сумма,
// руб.".
TEST(FieldLayouts, FieldsCarryTheirColumnsMarksTypesAndLocks) {
    LayoutContext c;
    c.Currency = QStringLiteral("руб.");
    struct Case {
        int mode;
        int field;
        FieldRow row;
    };
    const Case cases[] = {
        {3,
         1,
         {QStringLiteral("Краткое наименование"), 0, QStringLiteral("shname"), 2, 31, 0, 0, 2}},
        {12,
         12,
         {QStringLiteral("Плановая цена, руб., на ед. измер."), 0, QStringLiteral("plpris"), 2, 0,
          0, 2, 0}},
        {16, 5, {QStringLiteral("Общее количество, г"), 0, QStringLiteral("qv"), 2, 0, 1, 0, 0}},
        {19, 5, {QStringLiteral("Сумма с НДС, руб."), 0, QStringLiteral("sum_NDS"), 2, 0, 1, 0, 0}},
        {22, 4, {QStringLiteral("Склад"), 0, QStringLiteral("IDSS"), 2, 50, 1, 0, 0}},
        {24,
         1,
         {QStringLiteral("Ед.изм. (фасовка)"), 1, QStringLiteral("id_ed_izmer"), 2, 3, 0, 0, 1}},
        {24, 4, {QStringLiteral("Сумма, руб."), 0, QStringLiteral("sum"), 2, 0, 0, 2, 1}},
        {28, 4, {QStringLiteral("Сумма, руб."), 0, QStringLiteral("sum"), 2, 0, 1, 0, 0}},
        {32, 7, {QStringLiteral("Цена, руб."), 0, QStringLiteral("cost"), 2, 0, 0, 0, 0}},
        // The loss of vitamin C is captioned with the Cyrillic letter.
        {32, 27, {QStringLiteral("С,%"), 0, QStringLiteral("pr_c"), 2, 0, 0, 2, 0}},
        {34, 4, {QStringLiteral("ИНН"), 0, QStringLiteral("inn"), 2, 10, 0, 1, 0}},
        {34, 6, {QString(), 0, QStringLiteral("tupe_dou"), 2, 0, 1, 0, 0}},
        {35, 4, {QStringLiteral("Количество дней"), 0, QString(), 2, 2, 0, 1, 1}},
        {38, 2, {QStringLiteral("Белки, г"), 0, QStringLiteral("nprotein"), 2, 15, 0, 0, 1}},
        {38, 3, {QStringLiteral("Жиры, г"), 0, QStringLiteral("nfat"), 2, 15, 0, 2, 1}},
        {52,
         2,
         {QStringLiteral("Плановая стоимость, руб."), 0, QStringLiteral("stoim"), 2, 0, 0, 2, 1}},
        {55,
         5,
         {QStringLiteral("Объем блюд (min), г"), 0, QStringLiteral("objemMin"), 2, 0, 0, 1, 0}},
        {57,
         7,
         {QStringLiteral("Процент потерь (брутто), %"), 0, QStringLiteral("proz"), 2, 0, 0, 1, 1}},
        {58, 2, {QStringLiteral("карты выбранной категории блюд"), 2, QString(), 0, 0, 0, 0, 0}},
        {65, 2, {QStringLiteral("Марка"), 0, QString(), 2, 255, 1, 0, 0}},
    };
    for (const Case& k : cases)
        EXPECT_EQ(BuildFieldLayout(k.mode, c).row(k.field), k.row)
            << "mode " << k.mode << " field " << k.field;
    // Without a main currency the captions end after their fixed text.
    EXPECT_EQ(BuildFieldLayout(19, {}).FieldCaptions[3], QStringLiteral("Цена, "));
}

// Mode 4 changes field 3 by line kind. A comment line gets the comment column and list 24, and it
// wins over a nested-card line. A nested card gets list 28, and a product gets list 7 with gross
// type 2. Setting both flags clears the weight marks of fields 4 and 5. Field 8 is marked only for
// a variant line with a nonzero RecordId.
TEST(FieldLayouts, RecipeLineFollowsItsKind) {
    struct Case {
        bool comment, nested, variant;
        long long recordId;
        const char* caption;
        const char* column;
        int list, grossType, weightMark, mainMark;
    };
    const Case cases[] = {
        {false, false, false, 0, "Продукт", "id_product", 7, 2, 1, 0},
        {false, true, false, 5, "Вложенное блюдо", "id_product", 28, 0, 1, 0},
        {true, false, false, 5, "Комментарий", "comment", 24, 0, 1, 0},
        // Both flags: a comment that needs no weights.
        {true, true, false, 5, "Комментарий", "comment", 24, 0, 0, 0},
        {false, false, true, 5, "Продукт", "id_product", 7, 2, 1, 1},
        {false, false, true, 0, "Продукт", "id_product", 7, 2, 1, 0},
    };
    for (const Case& k : cases) {
        LayoutContext c;
        c.IsCommentLine = k.comment;
        c.IsCardLine = k.nested;
        c.IsVariantLine = k.variant;
        c.RecordId = k.recordId;
        const FieldLayout l = BuildFieldLayout(4, c);
        EXPECT_EQ(l.FieldCaptions[3], QString::fromUtf8(k.caption));
        EXPECT_EQ(l.FieldNames[3], QString::fromUtf8(k.column));
        EXPECT_EQ(l.FieldLengths[3], k.list);
        EXPECT_EQ(l.FieldTypes[4], k.grossType);
        EXPECT_EQ(l.FieldMarks[4], k.weightMark);
        EXPECT_EQ(l.FieldMarks[5], k.weightMark);
        EXPECT_EQ(l.FieldMarks[8], k.mainMark);
    }
}

// In mode 6, status 1 switches field 2 to the category column with list 0 and the next field to
// list 21, while status 0 or 2 gives the meal list 9 followed by list 10. Mode 11 keeps the meal
// column in every case, and status 0 pairs the category caption and list 0 with dish list 10.
TEST(FieldLayouts, MenuGroupingChoosesCategoriesOrMeals) {
    struct Case {
        int mode, status, field;
        const char* caption;
        const char* column;
        int list, dishList;
    };
    const Case cases[] = {
        {6, 1, 2, "Категория блюда", "id_type_meal", 0, 21},
        {6, 2, 2, "Прием пищи", "id_eating", 9, 10},
        {6, 0, 2, "Прием пищи", "id_eating", 9, 10},
        // The day menu's field stays on the meal column whatever it offers.
        {11, 1, 0, "Категория блюда", "id_eating", 0, 21},
        {11, 2, 0, "Прием пищи", "id_eating", 9, 10},
        {11, 0, 0, "Категория блюда", "id_eating", 0, 10},
    };
    for (const Case& k : cases) {
        LayoutContext c;
        c.MenuTypeStatus = k.status;
        const FieldLayout l = BuildFieldLayout(k.mode, c);
        const auto f = static_cast<std::size_t>(k.field);
        EXPECT_EQ(l.FieldCaptions[f], QString::fromUtf8(k.caption)) << k.mode << "/" << k.status;
        EXPECT_EQ(l.FieldNames[f], QString::fromUtf8(k.column));
        EXPECT_EQ(l.FieldLengths[f], k.list);
        EXPECT_EQ(l.FieldLengths[f + 1], k.dishList);
    }
}

// Mode 7 has one field when NewSanpin is 4 and two when it is 3.
TEST(FieldLayouts, ConditionsOfTheRowAndTheSettings) {
    LayoutContext c;
    c.NewSanpin = 4;
    EXPECT_EQ(BuildFieldLayout(7, c).count(), 1);
    c.NewSanpin = 3;
    EXPECT_EQ(BuildFieldLayout(7, c).count(), 2);

    // The unit 3 keeps its name while it is edited, not when it is copied.
    for (const auto& [id, copy, locked] :
         {std::tuple{3LL, 0, 1}, std::tuple{3LL, -1, 0}, std::tuple{4LL, 0, 0}}) {
        // Only record 3, edited and not copied, locks field 0 of mode 30. Field 1 is never locked
        // in these cases.
        c.RecordId = id;
        c.CopyFlag = copy;
        EXPECT_EQ(BuildFieldLayout(30, c).FieldLocked[0], locked) << id << " " << copy;
        EXPECT_EQ(BuildFieldLayout(30, c).FieldLocked[1], 0);
    }
    // A new or copied menu type asks for its days; an edited one does not.
    for (const auto& [id, copy, fields] :
         {std::tuple{0LL, 0, 5}, std::tuple{7LL, -1, 5}, std::tuple{7LL, 0, 4}}) {
        // Mode 35 shows 5 fields for a new record (id 0) or a copy (CopyFlag -1), and 4 when a
        // record is edited.
        c.RecordId = id;
        c.CopyFlag = copy;
        EXPECT_EQ(BuildFieldLayout(35, c).count(), fields);
    }
    // RoleLocked alone decides whether field 1 of mode 36 is locked.
    c.RoleLocked = true;
    EXPECT_EQ(BuildFieldLayout(36, c).FieldLocked[1], 1);
    c.RoleLocked = false;
    EXPECT_EQ(BuildFieldLayout(36, c).FieldLocked[1], 0);

    // With BatchLayoutA, mode 19 grows from 12 to 14 fields, adding a delivery date caption at 12
    // and a field of kind 6 at 13.
    c.BatchLayoutA = true;
    const FieldLayout a = BuildFieldLayout(19, c);
    ASSERT_EQ(a.count(), 14);
    EXPECT_EQ(a.FieldCaptions[12], QStringLiteral("Дата поставки"));
    EXPECT_EQ(a.FieldKinds[13], 6);

    // Unit fills the parentheses in captions 2 and 5 of mode 46, and an empty context leaves "()".
    c.Unit = QStringLiteral("кг");
    EXPECT_EQ(BuildFieldLayout(46, c).FieldCaptions[2], QStringLiteral("Общее кол-во (кг)"));
    EXPECT_EQ(BuildFieldLayout(46, c).FieldCaptions[5], QStringLiteral("Общее кол-во (кг)"));
    EXPECT_EQ(BuildFieldLayout(46, {}).FieldCaptions[2], QStringLiteral("Общее кол-во ()"));
}

// The whole layout is used only in the remainders, and there only for a new record (id 0), a copy
// (-1) or an opening batch. For example, record 9 edited with copy 0 and no opening gives false,
// and every case without remainders gives false.
TEST(FieldLayouts, BatchLayoutAOnlyInTheRemaindersForNewCopiedOrOpeningBatches) {
    struct Case {
        long long recordId;
        int copy;
        bool opening, remainders, wholeLayout;
    };
    const Case cases[] = {
        {0, 0, false, true, true},  {9, -1, false, true, true},  {9, 0, false, true, false},
        {9, 0, true, true, true},   {0, 0, false, false, false}, {9, -1, false, false, false},
        {9, 0, true, false, false},
    };
    for (const Case& k : cases)
        EXPECT_EQ(editors::UsesBatchLayoutA(k.recordId, k.copy, k.opening, k.remainders),
                  k.wholeLayout)
            << k.recordId << " " << k.copy << " " << k.opening << " " << k.remainders;
}

// Each of the eight texts holds one slash-separated part per vitamin, so three parts give three
// rows. Eight empty texts give no rows.
TEST(FieldLayouts, VitaminsFollowTheFixedFields) {
    // The texts the calculation engine prepares for an editor form.
    const auto vitamins = editors::VitaminFieldRows(
        {QStringLiteral("A/B1/Ca"), QStringLiteral("1/1/1"), QStringLiteral("0/0/0"),
         QStringLiteral("$A/$B1/$Ca"), QStringLiteral("0/0/0"), QStringLiteral("0/0/0"),
         QStringLiteral("0/0/0"), QStringLiteral("2/2/2")});
    ASSERT_EQ(vitamins.size(), 3U);
    EXPECT_EQ(vitamins[1],
              (FieldRow{QStringLiteral("B1"), 0, QStringLiteral("$B1"), 1, 0, 0, 2, 0}));
    EXPECT_TRUE(editors::VitaminFieldRows(std::vector<QString>(8)).empty());

    LayoutContext c;
    c.Vitamins = vitamins;
    // Vitamin rows follow the fixed fields: mode 12's 14 fixed fields plus 3 vitamins make 17,
    // with Ca last. Mode 38's 7 fixed fields plus 3 make 10, with $A first at index 7.
    const FieldLayout product = BuildFieldLayout(12, c);
    EXPECT_EQ(product.count(), 17);
    EXPECT_EQ(product.FieldCaptions[16], QStringLiteral("Ca"));
    const FieldLayout norm = BuildFieldLayout(38, c);
    EXPECT_EQ(norm.count(), 10);
    EXPECT_EQ(norm.FieldNames[7], QStringLiteral("$A"));
}

// For mode 59 the lookup ignores case, so "От" and "ДО" find fields 4 and 5. An empty caption
// finds field 2, and a caption that is not found answers 0.
TEST(FieldLayouts, FieldIndexByCaptionIgnoresCaseAndAnswersZero) {
    const FieldLayout l = BuildFieldLayout(59, {});
    EXPECT_EQ(l.FieldIndexByCaption(QStringLiteral("От")), 4);
    EXPECT_EQ(l.FieldIndexByCaption(QStringLiteral("ДО")), 5);
    EXPECT_EQ(l.FieldIndexByCaption(QString()), 2);
    EXPECT_EQ(l.FieldIndexByCaption(QStringLiteral("нет такого")), 0);
}
