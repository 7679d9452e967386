// Saving through the editor's window: the fields read from its controls, rows read back,
// and what the window does when a save is refused, fails or is cancelled.
#include "savefixture.h"

#include "core/findinreference.h"
#include "core/globals.h"
#include "editors/fieldwidgets.h"

using editors::OkResult;

namespace {

// Adds two helpers to SaveTest: picking a list entry by its stored id, and reading a saved row
// back as one comparable string.
class WindowSaveTest : public SaveTest {
protected:
    // Selects the entry whose item data is the id. An ASSERT in this void helper only leaves the
    // helper on failure; the calling test carries on.
    static void choose(editors::frmSD1& e, int field, std::int64_t id) {
        editors::FieldCombo* box = e.Cm1(field);
        ASSERT_NE(box, nullptr) << field;
        // Item data is compared as qlonglong, so the id must be wrapped in that same type for
        // findData to match.
        const int position = box->findData(QVariant::fromValue<qlonglong>(id));
        ASSERT_GE(position, 0) << field << " " << id;
        box->setCurrentIndex(position);
    }
    // Joins the first row's columns with single spaces, writing "null" for nulls and "none" when
    // no row is found. An empty text column leaves two spaces, as in "0.01  200" of the recipe
    // case.
    QString row(const QString& sql, std::int64_t id) {
        const auto found = db().queryFirst(sql, {Id(id)});
        if (!found)
            return QStringLiteral("none");
        QStringList values;
        for (int i = 0; i < found->count(); ++i)
            values << (found->at(i).isNull() ? QStringLiteral("null") : found->at(i).toString());
        return values.join(QLatin1Char(' '));
    }
};

TEST_F(WindowSaveTest, RowsOfSeveralModesAreWrittenFromTheControls) {
    const std::int64_t kids = eaterType(QStringLiteral("1-4 кл."));
    const std::int64_t lunch = meal(QStringLiteral("Обед"));
    const std::int64_t kg = unit(QStringLiteral("кг"), 1000);
    const std::int64_t beet = product(QStringLiteral("Свёкла"), kg);
    const std::int64_t borscht = card(QStringLiteral("Борщ"));
    vitamin(QStringLiteral("C"));
    struct Case {
        const char* name;
        int mode;
        std::function<void(editors::frmSD1&)> fill;
        QString select; // the saved row's columns, by its key
        QString expected;
    };
    // Each case opens a fresh editor for a mode number, fills its controls, saves, then reads the
    // row back by the key left in globals().RecordId.
    const std::vector<Case> cases = {
        {"a season of a product", 57,
         [&](editors::frmSD1& e) {
             choose(e, 0, beet);
             // The day and month lists carry the numbers themselves as item data, so 1, 10, 28 and
             // 1 are written as day_n, mes_n, day_o and mes_o.
             choose(e, 2, 1);
             choose(e, 3, 10);
             choose(e, 5, 28);
             choose(e, 6, 1);
             // A decimal comma is typed and the stored value is 12.5.
             e.Text1(7)->setText(QStringLiteral("12,5"));
         },
         QStringLiteral("SELECT id_product,day_n,mes_n,day_o,mes_o,proz FROM sezon WHERE idsez=?"),
         QStringLiteral("%1 1 10 28 1 12.5").arg(beet)},
        {"dish volumes as an interval", 55,
         [&](editors::frmSD1& e) {
             choose(e, 0, kids);
             choose(e, 1, lunch);
             // Clicking this option makes the saved status -1.
             e.Option1(4)->click();
             e.Text1(5)->setText(QStringLiteral("600"));
             e.Text1(6)->setText(QStringLiteral("750"));
         },
         QStringLiteral("SELECT id_type_eating,id_eating,status,objemMin,objemMax FROM sobblud "
                        "WHERE idso=?"),
         QStringLiteral("%1 %2 -1 600 750").arg(kids).arg(lunch)},
        {"a recipe line for a dish of 200 g", 4,
         [&](editors::frmSD1& e) {
             // The weights are typed for a 200 g dish. The stored brutto and netto are scaled by
             // 100/200 (50 becomes 25, 0,01 becomes 0.005), while brutto2 and netto2 keep the
             // typed values and vih_kol keeps 200.
             e.Text1(0)->setText(QStringLiteral("200"));
             choose(e, 1, borscht);
             choose(e, 3, beet);
             e.Text1(4)->setText(QStringLiteral("50"));
             e.Text1(5)->setText(QStringLiteral("0,01"));
         },
         QStringLiteral("SELECT id_card_recipes,id_product,brutto,netto,brutto2,netto2,comment,"
                        "vih_kol FROM recipes WHERE id=?"),
         QStringLiteral("%1 %2 25 0.005 50 0.01  200").arg(borscht).arg(beet)},
        {"a vitamin journal row", 16,
         [&](editors::frmSD1& e) {
             e.DT1(0)->setDate(QDate(2026, 3, 14));
             // Id 1 is the vitamin inserted above.
             choose(e, 1, 1);
             choose(e, 2, borscht);
             e.Text1(3)->setText(QStringLiteral("25"));
             // 25 eaters times 0,05 gives the stored qv of 1.25.
             e.Text1(4)->setText(QStringLiteral("0,05"));
             // The time is stored with seconds as 08:05:00.
             e.DT1(6)->setTime(QTime(8, 5));
         },
         QStringLiteral("SELECT vdate,id_vitamin,quantity_eatings,qv,time1 FROM vitamin_report "
                        "WHERE id=?"),
         QStringLiteral("2026-03-14 1 25 1.25 08:05:00")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared so that a failure prints only this case's messages.
        prompts->clear();
        auto e = open(request(c.mode));
        ASSERT_TRUE(e->isLoaded());
        c.fill(*e);
        // Queued for every case; any unused answer is dropped by the clear at the start of the
        // next case.
        prompts->queueAnswer(prompt::Answer::No); // a recipe's recalculation
        ASSERT_EQ(e->Ok_Click(), OkResult::Saved) << texts().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(row(c.select, core::globals().RecordId), c.expected);
        // -1 is the flag after a successful save.
        EXPECT_EQ(core::globals().ChangedFlag, -1);
    }
}

TEST_F(WindowSaveTest, ANewGroupTypedForANormBecomesAnEntry) {
    const std::int64_t kids = eaterType(QStringLiteral("1-4 кл."));
    const std::int64_t apples = product(QStringLiteral("Яблоки"), unit(QStringLiteral("кг"), 1000));
    auto e = open(request(8));
    choose(*e, 0, kids);
    // Typed as edit text rather than chosen, so the group name is in no list entry.
    e->Cm1(1)->setEditText(QStringLiteral("Фрукты"));
    e->Text1(2)->setText(QStringLiteral("185"));
    choose(*e, 3, apples);
    ASSERT_EQ(e->Ok_Click(), OkResult::Saved) << texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(row(QStringLiteral("SELECT gname,norm,id_product FROM norms WHERE id=?"),
                  core::globals().RecordId),
              QStringLiteral("Фрукты 185 %1").arg(apples));
    // After saving, the chosen eater type is kept as the preset for the next entry.
    EXPECT_EQ(core::globals().PresetItemId, kids);
}

TEST_F(WindowSaveTest, AFailedStoreKeepsTheWindowWithItsValues) {
    const std::int64_t store = insert(QStringLiteral("storages"),
                                      {{QStringLiteral("name"), QStringLiteral("Овощехранилище")}});
    auto e = open(request(37, store));
    showActive(e.get());
    e->Text1(0)->setText(QStringLiteral("Овощной склад"));
    // Another command removed the row meanwhile.
    db().execute(QStringLiteral("DELETE FROM storages WHERE IDSS=?"), {Id(store)});
    // A refused store leaves everything as typed: the window stays open, the text stays, Modified
    // stays true and ChangedFlag is not set.
    EXPECT_EQ(e->Ok_Click(), OkResult::Refused);
    EXPECT_TRUE(e->isVisible());
    EXPECT_EQ(e->Text1(0)->text(), QStringLiteral("Овощной склад"));
    EXPECT_TRUE(e->Modified);
    EXPECT_EQ(core::globals().ChangedFlag, 0);
    EXPECT_EQ(texts(), QStringList{QStringLiteral("Возникла ошибка при сохранении данных. "
                                                  "Проверьте, изменились ли данные в справочнике. "
                                                  "Ошибка: 3167 Запись удалена.")});
    // Only one row remains, which shows the failed update inserted none in its place.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM storages")), 1);
}

TEST_F(WindowSaveTest, TheCloseBoxAndYesKeepARefusedRowOpen) {
    auto e = open(request(37));
    showActive(e.get());
    e->Text1(0)->setText(QStringLiteral("склад №1"));
    // Yes answers "Сохранить изменения?". The save is then refused because the template already
    // has a storage of that name, compared regardless of case.
    prompts->queueAnswer(prompt::Answer::Yes);
    // The close box goes through the same save question; a refused save keeps the window visible.
    e->close();
    EXPECT_TRUE(e->isVisible());
    EXPECT_EQ(texts(),
              (QStringList{QStringLiteral("Сохранить изменения?"),
                           QStringLiteral("Значение \"склад №1\" поля \"Наименование\" уже "
                                          "имеется в другой строке справочника. Измените "
                                          "введенное значение.")}));
    EXPECT_EQ(e->Text1(0)->text(), QStringLiteral("склад №1"));
}

TEST_F(WindowSaveTest, ANormsCancelClosesTheWindowWithoutSaving) {
    const std::int64_t kids = eaterType(QStringLiteral("1-4 кл."));
    const std::int64_t kg = unit(QStringLiteral("кг"), 1000);
    // An existing "Крупы" row with norm 40, so the new line below gives this group a second norm
    // of 45.
    insert(QStringLiteral("norms"),
           {{QStringLiteral("id_type_eating"), Id(kids)},
            {QStringLiteral("id_product"), Id(product(QStringLiteral("Рис"), kg))},
            {QStringLiteral("gname"), QStringLiteral("Крупы")},
            {QStringLiteral("norm"), 40}});
    const std::int64_t millet = product(QStringLiteral("Пшено"), kg);
    auto e = open(request(8));
    showActive(e.get());
    choose(*e, 0, kids);
    e->Cm1(1)->setCurrentIndex(e->Cm1(1)->findText(QStringLiteral("Крупы")));
    e->Text1(2)->setText(QStringLiteral("45"));
    choose(*e, 3, millet);
    prompts->queueAnswer(prompt::Answer::Yes);    // save the changes
    // Cancel on the second question closes the window without writing anything, though the first
    // answer was Yes.
    prompts->queueAnswer(prompt::Answer::Cancel); // the group's norm
    e->Cancel_Click();
    EXPECT_FALSE(e->isVisible());
    // Exactly the two queued questions are asked.
    EXPECT_EQ(texts().size(), 2);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM norms")), 1);
    EXPECT_EQ(core::globals().ChangedFlag, 0);
}

TEST_F(WindowSaveTest, ANewMenuTypesMarkGoesWhenItsEditorClosesUnsaved) {
    for (const bool byCloseBox : {false, true}) {
        // Set to -1 before each pass so that the reset to 0 is seen each time.
        core::globals().NewMenuTypeAdded = -1;
        auto e = open(request(35));
        showActive(e.get());
        e->Text1(0)->setText(QStringLiteral("Осеннее"));
        // No answers the save question; either way of closing must then clear the new menu type's
        // mark.
        prompts->queueAnswer(prompt::Answer::No);
        if (byCloseBox)
            e->close();
        else
            e->Cancel_Click();
        EXPECT_FALSE(e->isVisible());
        EXPECT_EQ(core::globals().NewMenuTypeAdded, 0) << byCloseBox;
    }
}

TEST_F(WindowSaveTest, TheFindDialogRemembersItsTextAndHides) {
    // The find dialog is opened for mode 37, whose caption is set on the next line.
    core::globals().SearchMode = 37;
    core::findState().SearchWindowCaption = QStringLiteral("Склады");
    auto e = open(request(40));
    showActive(e.get());
    // The options list must be filled, since SearchOptions[0] is compared with the data of its
    // first item.
    ASSERT_GT(e->Cm1(2)->count(), 0);
    e->Cm1(0)->setEditText(QStringLiteral("Склад"));
    // A search closes the dialog instead of saving. It leaves the typed text as the combo's only
    // item and stores it in the find state; ChangedFlag is not set.
    EXPECT_EQ(e->Ok_Click(), OkResult::Search);
    EXPECT_FALSE(e->isVisible());
    EXPECT_EQ(itemTexts(e->Cm1(0)), QStringList{QStringLiteral("Склад")});
    EXPECT_EQ(core::findState().SearchText, QStringLiteral("Склад"));
    EXPECT_EQ(core::findState().SearchOptions[0], e->Cm1(2)->itemData(0).toInt());
    EXPECT_EQ(core::globals().ChangedFlag, 0);
}

} // namespace
