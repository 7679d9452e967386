// Opening the editor: the row read per mode, the values shown, the captions and the
// window built from the layout.
#include "editorfixture.h"

#include "core/globals.h"
#include "core/listdialogstate.h"
#include "core/twips.h"
#include "settings/appsettings.h"

#include <QFrame>

using editors::frmSD1;

// Each tuple gives the mode, a row id that does not exist, the copy flag and the word the warning
// must use for it.
TEST_F(EditorTest, AVanishedRowIsReportedAndNoWindowShows) {
    const std::int64_t supplier = insert(QStringLiteral("supplier"),
                                         {{QStringLiteral("sname"), QStringLiteral("Хлебозавод")}});
    for (const auto& [mode, id, copy, which] :
         {std::tuple{29, supplier + 1, 0, "редактируемая"},
          std::tuple{29, supplier + 1, -1, "копируемая"},
          std::tuple{24, std::int64_t{7}, 0, "редактируемая"}}) {
        // Prompts are cleared on each pass, so texts() holds only the warning of this pass.
        prompts->clear();
        auto editor = open(request(mode, id, copy));
        // A missing row leaves the editor unloaded: exec() returns Rejected at once, show() leaves
        // it hidden, and ChangedFlag is not raised.
        EXPECT_FALSE(editor->isLoaded());
        EXPECT_EQ(
            texts(),
            QStringList{QStringLiteral("Не найдена ") + QString::fromUtf8(which) +
                        QStringLiteral(" запись. Обновите окно (F5), выделите другую строку.")});
        EXPECT_EQ(prompts->messages().back().icon, prompt::Icon::Warning);
        EXPECT_EQ(editor->exec(), QDialog::Rejected);
        editor->show();
        EXPECT_FALSE(editor->isVisible());
        EXPECT_EQ(core::globals().ChangedFlag, 0);
    }
    // The row that exists opens.
    EXPECT_TRUE(open(request(29, supplier))->isLoaded());
}

TEST_F(EditorTest, StoredValuesCaptionAndCopy) {
    const std::int64_t supplier =
        insert(QStringLiteral("supplier"),
               {{QStringLiteral("sname"), QStringLiteral("*Овощебаза* №2")},
                {QStringLiteral("phone"), QStringLiteral("8 (846) 200-10-10")},
                {QStringLiteral("address"), QStringLiteral("г. Самара,\nул. Заводская, 5")}});
    // Mode 29 opens the supplier row by its id with the copy flag at its default.
    auto editor = open(request(29, supplier));
    EXPECT_EQ(editor->Text1(0)->text(), QStringLiteral("*Овощебаза* №2"));
    EXPECT_EQ(editor->Text1(1)->text(), QString()); // a Null contact
    // The phone is checked through its tag, which holds the stored text as it was read.
    EXPECT_EQ(frmSD1::Tag(editor->Text1(2)), QStringLiteral("8 (846) 200-10-10"));
    // The address goes into the multi-line box with its line break kept.
    EXPECT_EQ(editor->Text2(3)->toPlainText(), QStringLiteral("г. Самара,\nул. Заводская, 5"));
    // The record's name without its stars; no star of a change yet.
    EXPECT_EQ(editor->windowTitle(), QStringLiteral("Поставщики: Овощебаза №2"));
    EXPECT_FALSE(editor->Modified);

    // A copy shows the copied values, reads "Новая" and is unsaved from the start.
    auto copy = open(request(29, supplier, -1));
    EXPECT_EQ(copy->Text1(2)->text(), QStringLiteral("8 (846) 200-10-10"));
    EXPECT_EQ(copy->windowTitle(), QStringLiteral("Поставщики: Новая"));
    EXPECT_TRUE(copy->Modified);
    // The first change adds the star, once.
    copy->Text1(1)->setText(QStringLiteral("Петров"));
    // Two edits in a row must leave one star, so the title is not extended on each change.
    copy->Text1(1)->setText(QStringLiteral("Петров А."));
    EXPECT_EQ(copy->windowTitle(), QStringLiteral("Поставщики: Новая *"));
}

TEST_F(EditorTest, TechnologicalCardShowsMissingNutrientsAsZero) {
    const std::int64_t card =
        insert(QStringLiteral("card_recipes"), {{QStringLiteral("cname"), QStringLiteral("Борщ")},
                                                {QStringLiteral("fat"), 1.5},
                                                {QStringLiteral("pr_c"), db::Value()}});
    // Mode 32 reads the card; "pr_c" is stored as Null and field 27 is never set.
    auto editor = open(request(32, card));
    EXPECT_EQ(editor->Text1(3)->text(), QStringLiteral("Борщ"));
    EXPECT_EQ(editor->Text1(9)->text(), QStringLiteral("0")); // protein Null
    // The "0" shown for a Null is not stored in the tag, which stays empty, so the value read is
    // still told apart from a real zero.
    EXPECT_EQ(frmSD1::Tag(editor->Text1(9)), QString());
    EXPECT_EQ(editor->Text1(10)->text(), QStringLiteral("1,5"));
    EXPECT_EQ(editor->Text1(27)->text(), QStringLiteral("0"));
    EXPECT_EQ(editor->windowTitle(), QStringLiteral("Технологические карты: Борщ"));
    // The headings have labels and no controls; the memos sit under them.
    EXPECT_EQ(editor->FieldControlByKind(18), editor->Label1(18));
    EXPECT_NE(editor->Text2(29), nullptr);

    // A new card shows number fields as "0" while text field 2 stays empty.
    auto fresh = open(request(32));
    EXPECT_EQ(fresh->Text1(9)->text(), QStringLiteral("0"));
    EXPECT_EQ(fresh->Text1(2)->text(), QString());
    EXPECT_EQ(fresh->windowTitle(), QStringLiteral("Технологические карты: Новая"));
}

TEST_F(EditorTest, RecipeWeightsForTheDishWeightEntered) {
    const std::int64_t soup = card(QStringLiteral("Суп"));
    const std::int64_t beet = product(QStringLiteral("Свекла"), unit(QStringLiteral("кг"), 1000));
    struct Case {
        db::Value dishWeight, brutto, netto;
        const char *shownWeight, *shownBrutto, *shownNetto;
    };
    // The shown weights follow vih_kol: 200 shows brutto2 and netto2 (25 and 20); 0 or Null shows
    // 100 with brutto and netto, and a Null brutto shows as 0.
    const Case cases[] = {
        {200, 10, 8, "200", "25", "20"}, // the weights kept for 200 g
        {0, 10, 8, "100", "10", "8"},
        {db::Value(), db::Value(), 8, "100", "0", "8"},
    };
    for (const Case& c : cases) {
        const std::int64_t line =
            insert(QStringLiteral("recipes"), {{QStringLiteral("id_card_recipes"), Id(soup)},
                                               {QStringLiteral("id_product"), Id(beet)},
                                               {QStringLiteral("vih_kol"), c.dishWeight},
                                               {QStringLiteral("brutto"), c.brutto},
                                               {QStringLiteral("netto"), c.netto},
                                               {QStringLiteral("brutto2"), 25},
                                               {QStringLiteral("netto2"), 20}});
        auto editor = open(request(4, line));
        EXPECT_EQ(editor->Text1(0)->text(), QString::fromUtf8(c.shownWeight));
        EXPECT_EQ(editor->Text1(4)->text(), QString::fromUtf8(c.shownBrutto));
        EXPECT_EQ(editor->Text1(5)->text(), QString::fromUtf8(c.shownNetto));
        EXPECT_EQ(editor->Cm1(3)->currentText(), QStringLiteral("Свекла"));
    }
    // A new recipe line proposes a dish weight of 100.
    EXPECT_EQ(open(request(4))->Text1(0)->text(), QStringLiteral("100"));
}

TEST_F(EditorTest, ProductShowsItsVitaminsAndZeroForAMissingOne) {
    const std::int64_t a =
        insert(QStringLiteral("vitamin"), {{QStringLiteral("vname"), QStringLiteral("Ретинол")},
                                           {QStringLiteral("shname"), QStringLiteral("A")}});
    // Only vitamin C has ispCard -1, which decides whether it takes part in the norms.
    insert(QStringLiteral("vitamin"),
           {{QStringLiteral("vname"), QStringLiteral("Аскорбиновая кислота")},
            {QStringLiteral("shname"), QStringLiteral("C")},
            {QStringLiteral("ispCard"), -1}});
    const std::int64_t group = insert(QStringLiteral("product_group"),
                                      {{QStringLiteral("pname"), QStringLiteral("Овощи")}});
    const std::int64_t carrot = product(QStringLiteral("Морковь"), unit(QStringLiteral("кг"), 1000),
                                        {{QStringLiteral("id_product_group"), Id(group)}});
    insert(QStringLiteral("vitamin_quantity"), {{QStringLiteral("id_product"), Id(carrot)},
                                                {QStringLiteral("id_vitamin"), Id(a)},
                                                {QStringLiteral("quantity"), 0.5}});
    auto editor = open(request(12, carrot));
    // The product editor has 16 fields, the last two being one per vitamin, labelled by their
    // short names.
    ASSERT_EQ(editor->count(), 16);
    EXPECT_EQ(editor->Label1(14)->text(), QStringLiteral("A"));
    EXPECT_EQ(editor->Text1(14)->text(), QStringLiteral("0,5"));
    // The carrot has no quantity row for vitamin C, so field 15 shows "0".
    EXPECT_EQ(editor->Text1(15)->text(), QStringLiteral("0"));
    EXPECT_EQ(editor->Label1(12)->text(), QStringLiteral("Плановая цена, руб., на ед. измер."));
    // The record's name is that of field 0, the product group.
    EXPECT_EQ(editor->windowTitle(), QStringLiteral("Продукты: Овощи"));

    // The norms show only the vitamins that take part in the cards.
    auto norm = open(request(38));
    // The norm editor adds a field only for vitamin C, named "$C", giving 8 fields.
    ASSERT_EQ(norm->count(), 8);
    EXPECT_EQ(norm->FieldNames[7], QStringLiteral("$C"));
    EXPECT_EQ(norm->Text1(7)->text(), QStringLiteral("0"));
}

TEST_F(EditorTest, ReceiptLineShowsItsSumAndKeepsTheVatSumReadOnly) {
    const std::int64_t kg = unit(QStringLiteral("кг"), 1000);
    const std::int64_t flour = product(QStringLiteral("Мука"), kg);
    // Quantity 12.5 at cost 40.004 gives 500.05, which is shown as "500,05".
    const std::int64_t batch =
        insert(QStringLiteral("storage"), {{QStringLiteral("id_product"), Id(flour)},
                                           {QStringLiteral("id_ed_izmer"), Id(kg)},
                                           {QStringLiteral("quantity"), 12.5},
                                           {QStringLiteral("cost"), 40.004},
                                           {QStringLiteral("sum_NDS"), 550}});
    auto editor = open(request(24, batch));
    EXPECT_EQ(editor->count(), 12);
    EXPECT_EQ(editor->Text1(4)->text(), QStringLiteral("500,05"));
    EXPECT_EQ(editor->Text1(5)->text(), QStringLiteral("550"));
    // The VAT sum shows the stored 550 but is disabled.
    EXPECT_FALSE(editor->Text1(5)->isEnabled());
    EXPECT_EQ(editor->Label1(3)->text(), QStringLiteral("Цена, руб."));
    EXPECT_EQ(editor->Cm1(1)->currentText(), QStringLiteral("кг"));

    // A new line starts at zero amounts and today's dates; a new batch of the remainders
    // at the end of the period last chosen.
    core::listState().PeriodEnd = QDate(2026, 2, 28);
    auto line = open(request(24));
    for (int f : {2, 3, 4})
        EXPECT_EQ(line->Text1(f)->text(), QStringLiteral("0")) << f;
    // The new receipt line's date field reads the date that the test takes as today.
    EXPECT_EQ(line->DT1(8)->date(), QDate(2026, 3, 15));
    auto remainder = open(request(19));
    EXPECT_EQ(remainder->DT1(7)->date(), QDate(2026, 2, 28));
    // Number fields read 0, text fields stay empty.
    EXPECT_EQ(remainder->Text1(6)->text(), QStringLiteral("0"));
    EXPECT_EQ(remainder->Text1(9)->text(), QString());
}

TEST_F(EditorTest, BatchLayoutDependsOnWhereTheBatchIsEdited) {
    const std::int64_t kg = unit(QStringLiteral("кг"), 1000);
    const std::int64_t rice = product(QStringLiteral("Рис"), kg);
    const std::int64_t opening =
        insert(QStringLiteral("storage"), {{QStringLiteral("id_product"), Id(rice)},
                                           {QStringLiteral("status"), -1},
                                           {QStringLiteral("rddate"), QStringLiteral("2026-01-10")},
                                           {QStringLiteral("rdtime"), QStringLiteral("09:15:00")}});
    // The same batch row is opened in mode 19 with the remainders-list flag on and then off.
    core::OpenRequest r = request(19, opening);
    r.RemaindersListFlag = -1;
    auto remainders = open(r);
    // Opened from the remainders list, the batch has two more fields, 12 and 13, which show its
    // rddate and rdtime.
    ASSERT_EQ(remainders->count(), 14);
    EXPECT_EQ(remainders->DT1(12)->date(), QDate(2026, 1, 10));
    EXPECT_EQ(remainders->DT1(13)->time(), QTime(9, 15));
    r.RemaindersListFlag = 0;
    EXPECT_EQ(open(r)->count(), 12);
}

TEST_F(EditorTest, NewMenuTypeProposesItsDaysAndDailyShare) {
    // With no rasps_call rows, a new menu type proposes 10 days and a daily share of 100.
    auto plain = open(request(35));
    EXPECT_EQ(plain->Text1(4)->text(), QStringLiteral("10"));
    EXPECT_EQ(plain->Text1(3)->text(), QStringLiteral("100"));
    for (const auto& [status, p1, p2] : {std::tuple{0, 25, 0}, std::tuple{-1, 10, 45}}) {
        insert(QStringLiteral("rasps_call"), {{QStringLiteral("status"), status},
                                              {QStringLiteral("proz1"), p1},
                                              {QStringLiteral("proz2"), p2}});
    }
    // The two call-schedule rows make the proposed share 70.
    EXPECT_EQ(open(request(35))->Text1(3)->text(), QStringLiteral("70"));
    // Once inf holds type_dou_proc 85, that value is proposed instead of the one from the call
    // schedule.
    db().execute(QStringLiteral("UPDATE inf SET type_dou_proc=85"));
    EXPECT_EQ(open(request(35))->Text1(3)->text(), QStringLiteral("85"));
    // An edited menu type has no number of days.
    const std::int64_t type =
        insert(QStringLiteral("type_menu"), {{QStringLiteral("tname"), QStringLiteral("Основное")},
                                             {QStringLiteral("status"), 1}});
    // An edited menu type has 4 fields, without the number of days a new one shows.
    EXPECT_EQ(open(request(35, type))->count(), 4);
}

TEST_F(EditorTest, ControlsAreNamedByArrayAndPlacedByTheGrid) {
    auto editor = open(request(16));
    // Controls are found by object names made of the array name and the field index, such as
    // "Text1(3)".
    for (const char* name : {"Frame1", "Ok", "Cancel", "Комманда2", "DT1(0)", "Cm1(1)", "Text1(3)",
                             "DT1(6)", "Text2(8)", "Label1(8)"})
        EXPECT_NE(editor->findChild<QWidget*>(QString::fromUtf8(name)), nullptr) << name;
    EXPECT_EQ(editor->HelpButton()->text(), QStringLiteral("Помощь"));
    const editors::EditorGeometry& g = editor->geometryTwips();
    const double dpi = core::TwipDpi(editor.get());
    EXPECT_EQ(editor->Frame1()->height(), editors::TwipsToPixels(g.frame.height, dpi));
    // Field 3 is placed 3 * 360 + 240 twips down, that is 240 twips of top margin and 360 twips
    // per row, converted with the window's dpi.
    EXPECT_EQ(editor->Text1(3)->y(), editors::TwipsToPixels(3 * 360 + 240, dpi));
    // Tab order: the fields, then OK, Cancel and the help button.
    const auto next = [](QWidget* w) {
        do
            w = w->nextInFocusChain();
        while (!(w->focusPolicy() & Qt::TabFocus));
        return w;
    };
    auto units = open(request(30));
    EXPECT_EQ(next(units->Text1(0)), units->Text1(1));
    EXPECT_EQ(next(units->Text1(1)), units->OkButton());
    EXPECT_EQ(next(units->OkButton()), units->CancelButton());

    // A mode without a layout (the kinds of frying fat) shows only its buttons.
    auto empty = open(request(62));
    EXPECT_TRUE(empty->isLoaded());
    EXPECT_EQ(empty->count(), 0);
    EXPECT_TRUE(empty->Frame1()->findChildren<QWidget*>().isEmpty());
    EXPECT_EQ(empty->windowTitle(), QStringLiteral("Вид фритюрного жира: Новая"));
}

TEST_F(EditorTest, RoleListIsLockedForAWorkingUserWhoIsNoAdministrator) {
    const std::int64_t operatorUser =
        insert(QStringLiteral("USERS"), {{QStringLiteral("NAIM"), QStringLiteral("Кладовщик")},
                                         {QStringLiteral("ROLE"), 1},
                                         {QStringLiteral("PSSW"), QStringLiteral("12345")}});
    insert(QStringLiteral("USERS"), {{QStringLiteral("NAIM"), QStringLiteral("Завпроизводством")},
                                     {QStringLiteral("ROLE"), 0}});
    struct Case {
        const char* login;
        bool locked;
    };
    for (const Case& c :
         {Case{"Кладовщик", true}, Case{"Завпроизводством", false}, Case{"Гость", false}}) {
        // The login saved in the user settings decides whether the working user counts as an
        // administrator.
        settings::SaveSetting(settings::SectionUser, QStringLiteral("Login"),
                              QString::fromUtf8(c.login));
        auto editor = open(request(36, operatorUser));
        // Only "Кладовщик", whose ROLE is 1, gets a locked role list; ROLE 0 and a login with no
        // USERS row leave it free.
        EXPECT_EQ(editor->Cm1(1)->isLocked(), c.locked) << c.login;
        EXPECT_EQ(editor->Cm1(1)->currentText(), QStringLiteral("Оператор"));
        // The password and its confirmation are masked text boxes.
        EXPECT_EQ(editor->Text1(2)->echoMode(), QLineEdit::Password);
        // The confirmation field is filled with the stored password, so it matches the password
        // field when the row opens.
        EXPECT_EQ(editor->Text1(3)->text(), QStringLiteral("12345"));
    }
}
