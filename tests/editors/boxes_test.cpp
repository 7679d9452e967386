// Check boxes, options, dates and times, and the nesting of technological cards.
#include "editorfixture.h"

#include "editors/recipelines.h"

using editors::frmSD1;

TEST_F(EditorTest, PrintOptionsExcludeEachOtherAndStartFromTheSettings) {
    db().execute(QStringLiteral("UPDATE inf SET allPrint=2, out=2, vloj=-1"));
    auto editor = open(request(39, 1));
    EXPECT_EQ(editor->windowTitle(), QStringLiteral("Параметры печати"));
    EXPECT_EQ(editor->Ch1(2)->text(), QStringLiteral("карты выбранной категории блюд"));
    EXPECT_EQ(editor->Label1(2), nullptr);
    EXPECT_NE(editor->Label1(0), nullptr);
    const auto ticked = [&] {
        QString t;
        for (int i : {1, 2, 3, 5, 6, 8, 9})
            t += editor->Ch1(i)->isChecked() ? QChar('1') : QChar('0');
        return t;
    };
    EXPECT_EQ(ticked(), QStringLiteral("0100110"));
    EXPECT_TRUE(editor->Modified);
    editor->Ch1(1)->setChecked(true);
    EXPECT_EQ(ticked(), QStringLiteral("1000110"));
    editor->Ch1(5)->setChecked(true);
    editor->Ch1(9)->setChecked(true);
    EXPECT_EQ(ticked(), QStringLiteral("1001011"));

    // The caller's choice wins over the settings; only the print group of mode 58.
    core::OpenRequest r = request(58, 1);
    r.PrintChoicePreset = 3;
    auto preset = open(r);
    EXPECT_EQ(preset->count(), 4);
    EXPECT_FALSE(preset->Ch1(2)->isChecked());
    EXPECT_TRUE(preset->Ch1(3)->isChecked());
    EXPECT_EQ(preset->PrintChoicePreset, 0);

    // Without a stored choice nothing is ticked, and the window is still changed; without
    // a stored row the boxes have no captions.
    db().execute(QStringLiteral("UPDATE inf SET allPrint=NULL"));
    auto none = open(request(58));
    EXPECT_FALSE(none->Ch1(1)->isChecked() || none->Ch1(2)->isChecked() ||
                 none->Ch1(3)->isChecked());
    EXPECT_TRUE(none->Modified);
    EXPECT_EQ(none->Ch1(1)->text(), QString());
}

TEST_F(EditorTest, CheckBoxesMarkTheirChanges) {
    const std::int64_t type = insert(QStringLiteral("type_eating"),
                                     {{QStringLiteral("ename"), QStringLiteral("Дети 7-11 лет")},
                                      {QStringLiteral("status"), -1}});
    auto editor = open(request(3, type));
    EXPECT_TRUE(editor->Ch1(4)->isChecked());
    EXPECT_EQ(frmSD1::Tag(editor->Ch1(4)), QStringLiteral("1"));
    EXPECT_FALSE(editor->Ch1(5)->isChecked());
    EXPECT_FALSE(editor->Modified);
    editor->Ch1(5)->setChecked(true);
    EXPECT_TRUE(editor->Modified);
    // A new row: clear boxes without a remembered value; the first tick is a change.
    auto fresh = open(request(3));
    EXPECT_EQ(frmSD1::Tag(fresh->Ch1(4)), QString());
    fresh->Ch1(4)->setChecked(true);
    EXPECT_TRUE(fresh->Modified);
}

TEST_F(EditorTest, ExactValueOrIntervalOfDistributionAndVolumes) {
    const std::int64_t interval =
        insert(QStringLiteral("rasps_call"), {{QStringLiteral("id_eating"), 1},
                                              {QStringLiteral("status"), -1},
                                              {QStringLiteral("proz1"), 20},
                                              {QStringLiteral("proz2"), 25}});
    struct Case {
        int mode;
        std::int64_t id;
        bool byInterval;
        int exactField, from, to;
    };
    const std::int64_t exactVolume =
        insert(QStringLiteral("sobblud"), {{QStringLiteral("objemMin"), 500}});
    const Case cases[] = {
        {59, 0, false, 2, 4, 5},
        {59, interval, true, 2, 4, 5},
        {55, exactVolume, false, 3, 5, 6},
        {55, 0, false, 3, 5, 6},
    };
    for (const Case& c : cases) {
        auto editor = open(request(c.mode, c.id));
        const int exact = c.mode == 59 ? 1 : 2;
        EXPECT_EQ(editor->Option1(exact)->isChecked(), !c.byInterval) << c.mode << " " << c.id;
        EXPECT_EQ(editor->Option1(exact + 2)->isChecked(), c.byInterval);
        EXPECT_EQ(editor->Text1(c.exactField)->isEnabled(), !c.byInterval);
        EXPECT_EQ(editor->Text1(c.from)->isEnabled(), c.byInterval);
        EXPECT_EQ(editor->Text1(c.to)->isEnabled(), c.byInterval);
        // The option chosen while loading already counts as a change.
        EXPECT_TRUE(editor->Modified);
        EXPECT_FALSE(editor->windowTitle().contains(QLatin1Char('*')));
    }
    auto editor = open(request(59, interval));
    EXPECT_EQ(editor->Text1(4)->text(), QStringLiteral("20"));
    editor->Option1(1)->click();
    EXPECT_FALSE(editor->Option1(3)->isChecked());
    EXPECT_TRUE(editor->Text1(2)->isEnabled());
    EXPECT_FALSE(editor->Text1(5)->isEnabled());
}

TEST_F(EditorTest, VitaminJournalTakesItsUsualTimes) {
    auto empty = open(request(16));
    EXPECT_EQ(empty->DT1(6)->time(), QTime(8, 0));
    EXPECT_EQ(empty->DT1(7)->time(), QTime(8, 5));
    EXPECT_EQ(empty->DT1(0)->date(), QDate(2026, 3, 15));
    for (const char* t : {"12:30:00", "12:30:00", "09:00:00"})
        insert(QStringLiteral("vitamin_report"),
               {{QStringLiteral("time1"), QString::fromUtf8(t)},
                {QStringLiteral("time2"), QStringLiteral("13:00:00")}});
    auto fresh = open(request(16));
    EXPECT_EQ(fresh->DT1(6)->time(), QTime(12, 30));
    EXPECT_EQ(fresh->DT1(7)->time(), QTime(13, 0));
    EXPECT_EQ(frmSD1::Tag(fresh->DT1(6)), QString());

    // A stored entry: its date and times; an empty date reads today, an empty time
    // midnight.
    const std::int64_t soup = card(QStringLiteral("Компот*"));
    const std::int64_t entry = insert(QStringLiteral("vitamin_report"),
                                      {{QStringLiteral("id_cards_recipes"), Id(soup)},
                                       {QStringLiteral("time1"), QStringLiteral("11:15:00")}});
    auto stored = open(request(16, entry));
    EXPECT_EQ(stored->DT1(0)->date(), QDate(2026, 3, 15));
    EXPECT_EQ(frmSD1::Tag(stored->DT1(0)), QStringLiteral("15.03.2026"));
    EXPECT_EQ(stored->DT1(6)->time(), QTime(11, 15));
    EXPECT_EQ(stored->DT1(7)->time(), QTime(0, 0));
    EXPECT_EQ(stored->windowTitle(), QStringLiteral("Журнал витаминизации: Компот  "));
    stored->DT1(0)->setDate(QDate(2026, 3, 14));
    EXPECT_TRUE(stored->Modified);
}

TEST_F(EditorTest, NestingACardIntoItselfIsFoundAlsoThroughALoop) {
    const auto nest = [&](std::int64_t owner, std::int64_t nested) {
        insert(QStringLiteral("recipes"), {{QStringLiteral("id_card_recipes"), Id(owner)},
                                           {QStringLiteral("id_product"), Id(nested)},
                                           {QStringLiteral("isCard"), -1}});
    };
    const std::int64_t a = card(QStringLiteral("А")), b = card(QStringLiteral("Б")),
                       c = card(QStringLiteral("В"));
    nest(a, b);
    nest(b, c);
    // A product line with the owner's number is no nesting.
    insert(QStringLiteral("recipes"),
           {{QStringLiteral("id_card_recipes"), Id(c)}, {QStringLiteral("id_product"), Id(a)}});
    EXPECT_TRUE(editors::NestedCardCount(a, c)); // A holds C through B: C may not take A
    EXPECT_TRUE(editors::NestedCardCount(b, c));
    EXPECT_FALSE(editors::NestedCardCount(c, a)); // C holds nothing: A may take C
    // Two ways down to one card are no loop.
    const std::int64_t d = card(QStringLiteral("Г")), e = card(QStringLiteral("Д"));
    nest(d, a);
    nest(d, e);
    nest(e, c);
    EXPECT_FALSE(editors::NestedCardCount(d, e + 100));
    // A loop stored by an import answers "nested" at once.
    const std::int64_t x = card(QStringLiteral("Е")), y = card(QStringLiteral("Ж"));
    nest(x, y);
    nest(y, x);
    EXPECT_TRUE(editors::NestedCardCount(x, a));
}
