// The prints of technological cards as the windows start them: the print parameters asked in
// the record editor first, then the cards of the stored choice; and the find windows closed
// before a reference-book print.
#include "printfixture.h"

#include "core/globals.h"
#include "core/windowregistry.h"
#include "editors/frmsd1.h"
#include "editors/windows.h"
#include "reports/cardprints.h"
#include "reports/columnchoice.h"
#include "reports/registerprints.h"
#include "reports/windows.h"

#include <QApplication>
#include <QCheckBox>
#include <QTimer>

#include <functional>
#include <optional>

namespace {

// The texts of the sheet's first twelve columns, one to a line.
QString Texts(const office::Sheet& sheet) {
    // Sheet rows and columns are counted from 1. Empty cells are skipped, so the joined text holds
    // only what was written.
    QStringList texts;
    for (int r = 1; r <= sheet.rowCount(); ++r)
        for (int c = 1; c <= 12; ++c)
            if (!sheet.text(r, c).isEmpty())
                texts << sheet.text(r, c);
    return texts.join(QLatin1Char('\n'));
}

} // namespace

// Each test starts from the same data: Бульон овощной (carrot 20/16 g), Суп овощной (potato 40/30
// g plus 50/50 g of the broth), Суп гороховый and Пюре картофельное. Soup and puree have outputs
// of 250 g and 150 g for the eater type "Дети", and День 1 plans the soup while День 2 plans the
// puree. The inf row starts as allPrint 3, out 1, vloj 0, genVloj 0.
class CardWindowPrintTest : public PrintTest {
protected:
    void SetUp() override {
        PrintTest::SetUp();
        editors::RegisterWindows();
        reports::RegisterWindows();
        const auto kg = unit(QStringLiteral("кг"), 1000);
        const auto veg = group(QStringLiteral("Овощи"));
        potato = product(QStringLiteral("Картофель"), veg, kg);
        carrot = product(QStringLiteral("Морковь"), veg, kg);
        const auto soups = category(QStringLiteral("Супы"));
        const auto garnish = category(QStringLiteral("Гарниры"));
        broth = card(QStringLiteral("Бульон овощной"), garnish, QStringLiteral("3"));
        line(broth, carrot, 20, 16);
        soup = card(QStringLiteral("Суп овощной"), soups, QStringLiteral("12"));
        line(soup, potato, 40, 30);
        nested(soup, broth, 50, 50);
        peaSoup = card(QStringLiteral("Суп гороховый"), soups, QStringLiteral("14"));
        line(peaSoup, potato, 20, 15);
        puree = card(QStringLiteral("Пюре картофельное"), garnish, QStringLiteral("7"));
        line(puree, potato, 120, 90);
        const auto menu = menuType(QStringLiteral("Основное"));
        const auto kids = eaterType(QStringLiteral("Дети"), menu);
        output(soup, kids, 250);
        output(puree, kids, 150);
        day1 = planDay(menu, QStringLiteral("День 1"), {soup});
        planDay(menu, QStringLiteral("День 2"), {puree});
        db().execute(QStringLiteral("UPDATE inf SET allPrint=3, out=1, vloj=0, genVloj=0"));
    }
    void TearDown() override {
        // Empties the column-choice and find-window hooks, so that no later test sees hooks left
        // behind by this one.
        reports::SetColumnChooser({});
        reports::SetFindWindowCloser({});
        PrintTest::TearDown();
    }

    // Adds a day of the given menu type and one plan_menu row for each card. It returns the day's
    // id.
    std::int64_t planDay(std::int64_t menu, const QString& name,
                         const std::vector<std::int64_t>& cards) {
        const auto day = add(QStringLiteral("days"), {{QStringLiteral("dname"), name},
                                                      {QStringLiteral("id_type_menu"), Id(menu)}});
        for (std::int64_t c : cards)
            add(QStringLiteral("plan_menu"),
                {{QStringLiteral("id_day"), Id(day)}, {QStringLiteral("id_card_recipes"), Id(c)}});
        return day;
    }

    // Answers the print parameters once they are shown: the boxes ticked as given (none
    // given: Отмена), after the look at the window.
    void answer(std::optional<QList<int>> ticks, std::function<void(editors::frmSD1&)> look = {}) {
        // singleShot(0) runs the answer only once the event loop turns, which is when the modal
        // editor opened by the print is running its own loop. If no frmSD1 is the active modal
        // widget, nothing is done.
        QTimer::singleShot(0, [ticks, look] {
            auto* editor = qobject_cast<editors::frmSD1*>(QApplication::activeModalWidget());
            if (!editor)
                return;
            if (look)
                look(*editor);
            if (!ticks) {
                editor->Cancel_Click();
                return;
            }
            // Clears boxes 1 to count() − 1, skipping indexes that have no box, and then ticks
            // only the listed ones. Index 0 is never touched.
            for (int i = 1; i < editor->count(); ++i)
                if (QCheckBox* box = editor->Ch1(i))
                    box->setChecked(false);
            for (int i : *ticks)
                editor->Ch1(i)->setChecked(true);
            editor->Ok_Click();
        });
    }

    // Wraps each card id as a qlonglong QVariant, the form the print reads from "CardIds".
    QVariantList cardList(std::initializer_list<std::int64_t> ids) {
        QVariantList list;
        for (std::int64_t id : ids)
            list << QVariant::fromValue(static_cast<qlonglong>(id));
        return list;
    }

    std::int64_t potato = 0, carrot = 0, broth = 0, soup = 0, peaSoup = 0, puree = 0, day1 = 0;
};

TEST_F(CardWindowPrintTest, TheParametersComeFirstAndChooseTheCards) {
    const core::PrintArgs fromBook{{QStringLiteral("CardIds"), cardList({soup})},
                                   {QStringLiteral("CardId"), static_cast<qlonglong>(soup)}};
    core::PrintArgs fromPlan = fromBook;
    // The plan-menu arguments add the day and the preset 3 to the card arguments.
    fromPlan.insert(QStringLiteral("DayId"), static_cast<qlonglong>(day1));
    fromPlan.insert(QStringLiteral("PrintOptionPreset"), 3);
    struct Case {
        const char* what;
        const QString& print;
        core::PrintArgs args;
        std::optional<QList<int>> ticks;
        QString file; // empty: nothing printed
        QStringList present;
        QStringList absent;
    };
    const QString nestedRecipe = QStringLiteral("Рецептура вложенного блюда \"Бульон овощной\"");
    const QString totalUse = QStringLiteral("Общий расход продуктов с учетом вложенных рецептур");
    const Case cases[] = {
        {"cancelled", core::prints::TechCards, fromBook, std::nullopt, {}, {}, {}},
        {"the selected card per 100 g",
         core::prints::TechCards,
         fromBook,
         QList<int>{1, 5},
         QStringLiteral("Технологическая карта Суп овощной.xlsx"),
         {QStringLiteral("На 100 г"), QStringLiteral("Бульон овощной")},
         {nestedRecipe, totalUse, QStringLiteral("Суп гороховый")}},
        {"the plan-menu's day",
         core::prints::TechCards,
         fromPlan,
         QList<int>{2, 5},
         QStringLiteral("Технологическая карта Суп овощной (1).xlsx"),
         {QStringLiteral("Суп овощной")},
         {QStringLiteral("Пюре картофельное")}},
        {"the category by outputs, nested recipes and total use",
         core::prints::TechCards,
         fromBook,
         QList<int>{2, 6, 8, 9},
         QStringLiteral("Технологические карты.xlsx"),
         {QStringLiteral("Дети, выход 250 г"), QStringLiteral("Суп гороховый"), nestedRecipe,
          totalUse},
         {QStringLiteral("Пюре картофельное")}},
        {"every card of the plan-menu in the second form",
         core::prints::TechCardsSecondForm,
         fromPlan,
         QList<int>{3},
         QStringLiteral("Сборник технологических карт.xlsx"),
         {QStringLiteral("СУПЫ"), QStringLiteral("ГАРНИРЫ"),
          QStringLiteral("Рецептура № 7. Пюре картофельное"),
          QStringLiteral("Рецептура № 12. Суп овощной")},
         {QStringLiteral("Суп гороховый")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QStringList before = documents();
        bool presetShown = false;
        // Records whether box 3 was already ticked and box 1 was not when the editor appeared,
        // before the answer changes any box.
        answer(c.ticks, [&](editors::frmSD1& editor) {
            presetShown = editor.Ch1(3)->isChecked() && !editor.Ch1(1)->isChecked();
        });
        core::globals().WindowMode = 2;
        // The print must report success and must leave WindowMode at the 2 it was given.
        ASSERT_TRUE(core::RunPrint(c.print, c.args));
        EXPECT_EQ(core::globals().WindowMode, 2);
        // The plan-menu ticks all cards in advance, whatever is stored.
        if (c.args.contains(QStringLiteral("PrintOptionPreset"))) {
            EXPECT_TRUE(presetShown);
        }
        // A cancelled print must not add any document.
        if (c.file.isEmpty()) {
            EXPECT_EQ(documents(), before);
            continue;
        }
        // A second print of the same card is saved with " (1)" added to its file name.
        ASSERT_TRUE(documents().contains(c.file))
            << documents().join(QLatin1Char('|')).toStdString();
        const office::Workbook book = printed(c.file);
        const QString texts = Texts(book.sheet(0));
        for (const QString& text : c.present)
            EXPECT_TRUE(texts.contains(text)) << text.toStdString();
        for (const QString& text : c.absent)
            EXPECT_FALSE(texts.contains(text)) << text.toStdString();
    }
    // What the last parameters stored.
    const auto stored = db().queryFirst(
        QStringLiteral("SELECT allPrint AS a, out AS o, vloj AS v FROM inf WHERE idlu=1"));
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->at(0).toInt64(), 3);
    // The short parameters leave the calculation and the nested recipes as they were.
    EXPECT_EQ(stored->at(1).toInt64(), 2);
    EXPECT_TRUE(stored->at(2).toBool());
}

TEST_F(CardWindowPrintTest, ByOutputsEachTypeGetsItsGrossAndNet) {
    reports::TechCardOptions options;
    options.byOutputs = true;
    options.totalUse = true;
    reports::PrintTechCards({soup}, options);
    // By outputs with total use for the 250 g output.
    const office::Workbook book = printed(QStringLiteral("Технологическая карта Суп овощной.xlsx"));
    const office::Sheet& sheet = book.sheet(0);
    // Potato 40/30 g per 100 g, for 250 g; the broth's carrot 20/16 g per 100 g of broth, of
    // which 50 g go into 100 g of soup.
    std::vector<std::pair<QString, std::pair<double, double>>> rows;
    // Keeps only rows that have a name in column 2 and a positive gross in column 3, which leaves
    // out headings and totals.
    for (int r = 1; r <= sheet.rowCount(); ++r)
        if (!sheet.text(r, 2).isEmpty() && sheet.number(r, 3) > 0)
            rows.push_back({sheet.text(r, 2), {sheet.number(r, 3), sheet.number(r, 4)}});
    // For 250 g the factor is 2.5: potato 40 × 2.5 = 100 gross and 30 × 2.5 = 75 net, and broth 50
    // × 2.5 = 125 both ways. The broth's carrot scales by 125 / 100, giving 20 → 25 and 16 → 20.
    // The potato then appears a second time next to the carrot.
    const std::vector<std::pair<QString, std::pair<double, double>>> expected = {
        {QStringLiteral("Картофель"), {100, 75}},
        {QStringLiteral("Бульон овощной"), {125, 125}},
        {QStringLiteral("Картофель"), {100, 75}},
        {QStringLiteral("Морковь"), {25, 20}},
    };
    EXPECT_EQ(rows, expected);
}

TEST_F(CardWindowPrintTest, AReferenceBookPrintClosesTheFindWindowsAfterItsHandOvers) {
    // Registers a probe class that creates a plain widget, so the windows can be opened by class
    // and given any caption.
    core::RegisterWindowClass(QStringLiteral("frmProbe"), [] { return new QWidget; });
    const auto load = [](const QString& caption) {
        QWidget* window = core::CreateWindowOfClass(QStringLiteral("frmProbe"));
        window->setWindowTitle(caption);
        return window;
    };
    QWidget* find = load(QStringLiteral("Найти: Блюда"));
    QWidget* list = load(QStringLiteral("Блюда"));
    reports::ReferencePrintInput in;
    in.mode = 44; // the menu-requirements refuse before the find windows are closed
    core::RunPrint(core::prints::ReferenceBook, in.toArgs());
    EXPECT_TRUE(core::IsLoaded(find));
    // The mode 5 print unloads the window titled "Найти: Блюда" but keeps the list titled "Блюда",
    // which is unloaded here by hand.
    in.mode = 5;
    core::RunPrint(core::prints::ReferenceBook, in.toArgs());
    EXPECT_FALSE(core::IsLoaded(find));
    EXPECT_TRUE(core::IsLoaded(list));
    core::UnloadWindow(list);
}
