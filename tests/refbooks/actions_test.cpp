// The reference-book window's commands as the user runs them: the toolbar, the editors per
// mode with what they are handed, the refresh after a save, and the add, edit and copy rules.
#include "actionfixture.h"

#include "core/globals.h"
#include "core/listdialogstate.h"
#include "core/listview.h"
#include "core/windowregistry.h"
#include "settings/appsettings.h"

#include <QAction>
#include <QComboBox>

namespace {

using prompt::Answer;
using refbooks::frmSprav;

// A toolbar action whose key matches no command still writes a log line naming the action's text
// and the window's caption, and reports its key through commandRun, but opens no editor.
TEST_F(ActionTest, AClickIsLoggedAndAnUnknownKeyOnlyNamesItself) {
    auto& units = open(30);
    QStringList run;
    QObject::connect(&units, &frmSprav::commandRun, [&run](const QString& c) { run << c; });
    QAction stray(QStringLiteral("Лишняя"));
    stray.setObjectName(QStringLiteral("keyNothing"));
    // The stray action is handed straight to the click handler; it is not on the window's toolbar.
    units.Toolbar1_ButtonClick(&stray);
    EXPECT_EQ(logLines().last(), QStringLiteral("Кнопка тулбара Лишняя (Единицы измерения)"));
    EXPECT_EQ(run, QStringList{"keyNothing"});
    EXPECT_TRUE(opened.empty());
}

TEST_F(ActionTest, EachModeOpensItsEditorWithWhatItEdits) {
    unit(QStringLiteral("г"), 1);
    unit(QStringLiteral("шт"), 100);
    const auto kg = unit(QStringLiteral("кг"), 1000);
    auto& units = open(30);
    // Key 2 is taken as the id of "шт", the second unit inserted, which the expected prompt calls
    // the base unit; editing it only warns.
    select(units.masterList(), {rowOfKey(units, units.masterList(), 2)});
    click(units, QStringLiteral("keyEdit"));
    EXPECT_EQ(m_prompts->texts(),
              QStringList{"Невозможно редактировать базовую единицу измерения \"шт\"!"});
    EXPECT_TRUE(opened.empty());
    select(units.masterList(), {rowOfKey(units, units.masterList(), kg)});
    click(units, QStringLiteral("keyEdit"));
    ASSERT_EQ(openedClasses(), QStringList{"frmSD1"});
    EXPECT_EQ(opened[0].request.mode, core::WindowMode::Units);
    EXPECT_EQ(opened[0].request.RecordId, kg);
    // An edit sends CopyFlag 0; the copy that follows, still on the kg row, sends -1 and names the
    // source in CopySourceId.
    EXPECT_EQ(opened[0].request.CopyFlag, 0);
    click(units, QStringLiteral("keyCopy"));
    EXPECT_EQ(opened[1].request.CopyFlag, -1);
    EXPECT_EQ(opened[1].request.CopySourceId, kg);

    // The built-in vitamins: a warning, then only their use in calculations is editable.
    for (int i = 1; i <= 7; ++i)
        vitamin(QStringLiteral("V%1").arg(i), true);
    auto& vitamins = open(13);
    m_prompts->clear();
    for (const int key : {6, 7}) {
        select(vitamins.masterList(), {rowOfKey(vitamins, vitamins.masterList(), key)});
        click(vitamins, QStringLiteral("keyEdit"));
        EXPECT_EQ(opened.back().request.ProtectedVitamin, key == 6 ? -1 : 0);
    }
    EXPECT_EQ(m_prompts->texts(), QStringList{"У базового витамина/минерала \"V6\" возможно "
                                              "отредактировать только поле \"Участвует в "
                                              "расчетах\"!"});
    // After the last edit, on key 7, the window's next request is expected to carry no protection.
    EXPECT_EQ(vitamins.nextOpening().ProtectedVitamin, 0);

    // A write-off document with only a date is the first row of mode 25, and its edit opens
    // frmPFSch with the document's id.
    const auto writeOff = add(QStringLiteral("spisanie"),
                              {{QStringLiteral("wdate"), db::Value::fromDate(clock.date())}});
    auto& writeOffs = open(25);
    select(writeOffs.masterList(), {0});
    click(writeOffs, QStringLiteral("keyEdit"));
    EXPECT_EQ(opened.back().windowClass, QStringLiteral("frmPFSch"));
    EXPECT_EQ(opened.back().request.DocumentId, writeOff);
}

TEST_F(ActionTest, ASavedRowIsShownAndChosenWhileACancelledEditorChangesNothing) {
    group(QStringLiteral("Мясо"));
    auto& groups = open(10);
    std::int64_t added = 0;
    // The first editor inserts a group and sets RecordId but leaves ChangedFlag alone, so the list
    // is expected to stay as it was.
    onShow = [&](const Opened&) {
        added = group(QStringLiteral("Овощи"));
        core::globals().RecordId = added;
    };
    click(groups, QStringLiteral("keyAdd"));
    EXPECT_EQ(column(groups.masterList(), 1), (QStringList{"Мясо"}));
    // The second editor also sets ChangedFlag to -1; only then is the list expected to reload and
    // make the new row current.
    onShow = [&](const Opened&) {
        core::globals().RecordId = added;
        core::globals().ChangedFlag = -1;
    };
    click(groups, QStringLiteral("keyAdd"));
    ASSERT_EQ(groups.masterList()->rowCount(), 2);
    EXPECT_EQ(groups.masterList()->text(groups.masterList()->currentRow(), 1),
              QStringLiteral("Овощи"));
}

TEST_F(ActionTest, ACardWindowIsFollowedToTheCategoryTheCardWasMovedTo) {
    const auto soups = category(QStringLiteral("Супы"));
    const auto mains = category(QStringLiteral("Вторые блюда"));
    const auto borsch = card(QStringLiteral("Борщ"), soups);
    card(QStringLiteral("Котлета"), mains);
    // With the "32DG" user setting saved as "1", the card window is expected to open filtered on
    // "Супы".
    settings::SaveSetting(settings::SectionUser, QStringLiteral("32DG"), QStringLiteral("1"));
    auto& cards = open(32);
    ASSERT_EQ(cards.filter()->currentText(), QStringLiteral("Супы"));
    select(cards.masterList(), {0});
    // While shown, the editor moves the card to the other category in the database and reports
    // that category through CardCategoryId.
    onShow = [&](const Opened&) {
        db().execute(QStringLiteral("UPDATE card_recipes SET id_type_meal=? WHERE id=?"),
                     {Id(mains), Id(borsch)});
        core::globals().CardCategoryId = mains;
    };
    click(cards, QStringLiteral("keyEdit"));
    ASSERT_EQ(openedClasses(), QStringList{"FrmSprav2"});
    EXPECT_EQ(opened[0].request.CurrentCardId, borsch);
    // The request carries the category the card was in before the edit, while the window is
    // expected to follow the card to its new one and keep it current.
    EXPECT_EQ(opened[0].request.CardCategoryId, soups);
    EXPECT_EQ(cards.filter()->currentText(), QStringLiteral("Вторые блюда"));
    EXPECT_EQ(cards.masterList()->text(cards.masterList()->currentRow(), 3),
              QStringLiteral("Борщ"));

    // A copy of the card opens the card window on a copy.
    click(cards, QStringLiteral("keyCopy"));
    EXPECT_EQ(opened[1].request.CopyFlag, -1);
    EXPECT_EQ(opened[1].request.CopySourceId, borsch);
}

TEST_F(ActionTest, RecipeLinesAndOutputsBelongToTheChosenDish) {
    const auto kg = unit(QStringLiteral("кг"), 1000);
    const auto beet = product(QStringLiteral("Свекла"), 0, kg);
    const auto soups = category(QStringLiteral("Супы"));
    const auto borsch = card(QStringLiteral("Борщ"), soups);
    card(QStringLiteral("Щи"), soups);
    const auto beetLine = line(borsch, beet, 40, 30);
    auto& recipes = open(4);
    select(recipes.masterList(), {rowOfKey(recipes, recipes.masterList(), borsch)});
    // The item-click handler is called directly with the current row so the detail list shows the
    // chosen dish's lines.
    recipes.Спр_ItemClick(recipes.masterList()->currentRow());
    click(recipes, QStringLiteral("keyAdd"));
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].request.SecondPresetId, borsch);
    // Adding a line sends the dish in SecondPresetId and RecordId 0.
    EXPECT_EQ(opened[0].request.RecordId, 0);

    select(recipes.detailList(), {0});
    click(recipes, QStringLiteral("keyCopy"));
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[1].request.CopyFlag, -1);
    // Copying a line sends the line's own id as RecordId together with its dish.
    EXPECT_EQ(opened[1].request.RecordId, beetLine);
    EXPECT_EQ(opened[1].request.SecondPresetId, borsch);

    // Dishes listed but none chosen: the warning, then the editor without a dish.
    recipes.masterList()->selectionModel()->clear();
    click(recipes, QStringLiteral("keyAdd"));
    EXPECT_EQ(m_prompts->texts().last(),
              QStringLiteral("Сначала выберите блюдо, для которого необходимо ввести рецептуру."));
    ASSERT_EQ(opened.size(), 3u);
    EXPECT_EQ(opened[2].request.SecondPresetId, 0);

    // The outputs: a heading row opens nothing.
    const auto menu = menuType(QStringLiteral("Основное"));
    output(borsch, eaterType(QStringLiteral("1-4"), menu), 200);
    auto& outputs = open(5);
    select(outputs.masterList(), {rowOfKey(outputs, outputs.masterList(), borsch)});
    outputs.Спр_ItemClick(outputs.masterList()->currentRow());
    // Key 0 is read as the heading row, since a blank key cell converts to 0.
    const int heading = rowOfKey(outputs, outputs.detailList(), 0);
    ASSERT_GE(heading, 0);
    select(outputs.detailList(), {heading});
    m_prompts->clear();
    click(outputs, QStringLiteral("keyEdit"));
    click(outputs, QStringLiteral("keyCopy"));
    EXPECT_EQ(m_prompts->texts(),
              (QStringList{"Выбранную строку невозможно отредактировать, она является "
                           "вспомогательной.",
                           "Выбранную строку невозможно скопировать, она является "
                           "вспомогательной."}));
    // Edit and copy on the heading each only warn, so the count stays at the three editors from
    // the recipes part.
    EXPECT_EQ(opened.size(), 3u);
}

TEST_F(ActionTest, AddingAsksForWhatMustBeFilledFirst) {
    // Products without any product group: the question of the groups, which Yes opens on
    // this window's filter.
    unit(QStringLiteral("кг"), 1000);
    auto& products = open(12);
    m_prompts->queueAnswer(Answer::Yes);
    click(products, QStringLiteral("keyAdd"));
    EXPECT_EQ(m_prompts->texts(),
              QStringList{"Справочник групп продуктов пуст. Сначала заполните справочник "
                          "\"Группы продуктов\", после чего можно будет создавать и/или "
                          "редактировать справочник продуктов. Открыть справочник групп "
                          "продуктов?"});
    // The question defaults to No; the queued Yes opens the groups window, mode 10, and writes
    // "-1" to the user setting "10DG".
    EXPECT_EQ(m_prompts->messages().front().defaultButton, Answer::No);
    bool groupsOpen = false;
    // The groups window is found among the loaded windows by its mode tag; it is not one of the
    // stood-in editors.
    for (QWidget* w : core::LoadedWindows())
        groupsOpen = groupsOpen || core::TaggedMode(w) == 10;
    EXPECT_TRUE(groupsOpen);
    EXPECT_EQ(settings::GetSetting(settings::SectionUser, QStringLiteral("10DG")),
              QStringLiteral("-1"));

    // Vitamin contents with products listed but none chosen: a warning and no editor.
    const auto veg = group(QStringLiteral("Овощи"));
    product(QStringLiteral("Морковь"), veg, 1);
    vitamin(QStringLiteral("C"), true);
    auto& contents = open(14);
    contents.masterList()->selectionModel()->clear();
    m_prompts->clear();
    click(contents, QStringLiteral("keyAdd"));
    EXPECT_EQ(m_prompts->texts(), QStringList{"Сначала выберите продукт, для которого необходимо "
                                              "ввести содержание витаминов."});
    EXPECT_TRUE(opened.empty());

    // Planned days without any type of menu: no days are made for a type that is not there.
    add(QStringLiteral("eating"), {{QStringLiteral("ename"), QStringLiteral("Обед")}});
    auto& days = open(31);
    m_prompts->clear();
    click(days, QStringLiteral("keyAdd"));
    EXPECT_EQ(m_prompts->texts().size(), 1);
    EXPECT_TRUE(
        m_prompts->texts().value(0).startsWith(QStringLiteral("Справочник типов меню пуст.")));
    EXPECT_EQ(rows("days"), 0);

    // Menu-requirements without any day menu.
    auto& requirements = open(44);
    m_prompts->clear();
    click(requirements, QStringLiteral("keyAdd"));
    EXPECT_EQ(m_prompts->texts(), QStringList{"Нет документов меню на день. Создание "
                                              "меню-требования невозможно."});
    // No list choice is asked once the prompt stops the menu-requirement add.
    EXPECT_TRUE(listsAsked.empty());
}

TEST_F(ActionTest, ANewNormJoinsTheGroupOfTheChosenRow) {
    const auto kg = unit(QStringLiteral("кг"), 1000);
    const auto menu = menuType(QStringLiteral("Основное"));
    const auto type = eaterType(QStringLiteral("1-4"), menu);
    for (const char* name : {"Морковь", "Свекла", "Капуста"})
        add(QStringLiteral("norms"),
            {{QStringLiteral("id_type_eating"), Id(type)},
             {QStringLiteral("id_product"), Id(product(QString::fromUtf8(name), 0, kg))},
             {QStringLiteral("gname"), QStringLiteral("Овощи")},
             {QStringLiteral("norm"), 10}});
    auto& norms = open(8);
    ASSERT_EQ(norms.masterList()->text(0, 1), QStringLiteral("Овощи"));
    // The three norms share one group, yet only row 0 shows its name; row 2's group cell is blank.
    ASSERT_TRUE(norms.masterList()->text(2, 1).isEmpty());
    select(norms.masterList(), {2});
    click(norms, QStringLiteral("keyAdd"));
    ASSERT_EQ(opened.size(), 1u);
    // Adding on row 2 still hands over the group of that row and the eater type in PresetItemId.
    EXPECT_EQ(opened[0].request.SelectedRowGroupName, QStringLiteral("Овощи"));
    EXPECT_EQ(opened[0].request.PresetItemId, type);

    // A norm opens in the document window as a food norm, edited or copied, with its group.
    const std::int64_t norm =
        norms.masterList()->text(2, norms.layout().master.last()).toLongLong();
    ASSERT_GT(norm, 0);
    click(norms, QStringLiteral("keyEdit"));
    click(norms, QStringLiteral("keyCopy"));
    // Add, edit and copy all open frmPFSch in FoodNorms mode; the edit passes the norm as both
    // RecordId and DocumentId with its group name, the copy passes CopyFlag -1.
    ASSERT_EQ(openedClasses(), (QStringList{"frmPFSch", "frmPFSch", "frmPFSch"}));
    for (std::size_t i = 0; i < opened.size(); ++i)
        EXPECT_EQ(opened[i].request.mode, core::WindowMode::FoodNorms);
    EXPECT_EQ(opened[1].request.RecordId, norm);
    EXPECT_EQ(opened[1].request.DocumentId, norm);
    EXPECT_EQ(opened[1].request.CopyFlag, 0);
    EXPECT_EQ(opened[1].request.NormGroupName, QStringLiteral("Овощи"));
    EXPECT_EQ(opened[2].request.CopyFlag, -1);
    EXPECT_EQ(opened[2].request.RecordId, norm);
}

} // namespace
