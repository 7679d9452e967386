// The technological card and product windows on the 10-year kitchen, against their targets:
// a card of 30 lines (3 of them nested cards) with 6 outputs opens in under 100 ms; a product
// with every vitamin in under 100 ms; a card with 16 vitamins is saved in under 30 ms; an
// output is deleted, with the checks of its use, in under 50 ms.
#include "editors/carddeletion.h"
#include "editors/cardinputs.h"
#include "editors/cardsave.h"
#include "editors/cardtables.h"
#include "editors/frmprod.h"
#include "editors/frmsprav2.h"

#include "core/dbhelpers.h"
#include "core/globals.h"
#include "core/listview.h"
#include "db/transaction.h"
#include "kitchen/kitchen.h"
#include "prompt/scriptedprompt.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

// Opens the shared benchmark kitchen and prepares the globals the editor windows read. The window
// mode tables are built only while the checked caption is still empty, so later calls skip
// rebuilding them.
db::Database& Kitchen() {
    benchkitchen::Open();
    core::Globals& g = core::globals();
    if (g.Modes.PluralCaptions[54].isEmpty())
        g.Modes = core::BuildWindowModeTables(QStringLiteral("Суммарный объем блюд"));
    g.AutoCompleteOn = true;
    return *core::CurrentDatabase();
}

// A card of the kitchen as the targets name it: 27 products, 3 nested cards, an output for
// each of its 6 types of eaters. Made once in the kitchen's private copy.
std::int64_t ThirtyLineCard() {
    // A value of zero means the card has not been made yet. Once it is made, its id is cached for
    // the rest of the process, so every benchmark that calls this function edits the same card.
    static std::int64_t card = 0;
    if (card != 0)
        return card;
    db::Database& database = Kitchen();
    const benchkitchen::Kitchen& kitchen = benchkitchen::Open();
    // All of the card's rows are written in this one transaction and committed together at the
    // end.
    db::Transaction transaction(database);
    // The insert returns the new card's id. That id is then used as the key for every line and
    // output below.
    card = database.insert(
        QStringLiteral("card_recipes"),
        {{QStringLiteral("cname"), QStringLiteral("Запеканка творожная со сметанным соусом")},
         {QStringLiteral("number"), QStringLiteral("9001")},
         {QStringLiteral("id_type_meal"),
          database.scalar(QStringLiteral("SELECT min(id) FROM type_meal"))},
         {QStringLiteral("vih"), 250}});
    // The first 27 products by id become plain lines. Together with the 3 nested lines below they
    // make the 30 rows that BM_CardWindowOpens checks for.
    for (const db::Row& product :
         database.query(QStringLiteral("SELECT id FROM products ORDER BY id LIMIT 27")))
        database.insert(QStringLiteral("recipes"),
                        {{QStringLiteral("id_card_recipes"), db::Value(card)},
                         {QStringLiteral("id_product"), product.at(0)},
                         {QStringLiteral("brutto"), 3.5},
                         {QStringLiteral("netto"), 3.0}});
    // The first three cards in plainCards become nested lines, with isCard set to -1 and no
    // brutto, unlike the product lines.
    for (int n = 0; n < 3; ++n)
        database.insert(QStringLiteral("recipes"),
                        {{QStringLiteral("id_card_recipes"), db::Value(card)},
                         {QStringLiteral("id_product"),
                          db::Value(kitchen.plainCards.at(static_cast<std::size_t>(n)))},
                         {QStringLiteral("netto"), 20.0},
                         {QStringLiteral("isCard"), -1}});
    // One output of 200 is added for each eater type the kitchen lists.
    for (const std::int64_t eaters : kitchen.eaterTypes)
        database.insert(QStringLiteral("output"),
                        {{QStringLiteral("id_card_recipe"), db::Value(card)},
                         {QStringLiteral("id_type_eating"), db::Value(eaters)},
                         {QStringLiteral("output1"), 200}});
    transaction.commit();
    return card;
}

void BM_CardWindowOpens(benchmark::State& state) {
    core::OpenRequest request(core::WindowMode::CardEditor);
    // The card is made here, before the loop, so its creation is never timed.
    request.CurrentCardId = ThirtyLineCard();
    for (auto _ : state) {
        // The window is built and destroyed inside the loop, so both are timed. A window that
        // loaded fewer than 30 rows counts as a failed opening.
        editors::FrmSprav2 window(request);
        if (!window.isLoaded() || window.Spr2()->rowCount() < 30)
            state.SkipWithError("the card did not open whole");
    }
}
BENCHMARK(BM_CardWindowOpens)->Unit(benchmark::kMillisecond);

void BM_ProductWindowOpens(benchmark::State& state) {
    db::Database& database = Kitchen();
    core::OpenRequest request(core::WindowMode::ProductCard);
    // Picks the product with the most vitamin rows, and the lowest id among any ties.
    request.CurrentProductId =
        database
            .scalar(QStringLiteral("SELECT id_product FROM vitamin_quantity GROUP BY id_product "
                                   "ORDER BY count(*) DESC, id_product LIMIT 1"))
            .toInt64();
    for (auto _ : state) {
        editors::FrmProd window(request);
        if (!window.isLoaded())
            state.SkipWithError("the product was not found");
    }
}
BENCHMARK(BM_ProductWindowOpens)->Unit(benchmark::kMillisecond);

// Sixteen vitamins for cards: the kitchen's own and made-up ones beside them.
void SixteenCardVitamins(db::Database& database) {
    database.execute(QStringLiteral("UPDATE vitamin SET ispCard=-1"));
    for (int n = static_cast<int>(
             database.scalar(QStringLiteral("SELECT count(*) FROM vitamin")).toInt64());
         n < 16; ++n)
        database.insert(QStringLiteral("vitamin"),
                        {{QStringLiteral("vname"), QStringLiteral("Микроэлемент %1").arg(n)},
                         {QStringLiteral("shname"), QStringLiteral("M%1").arg(n)},
                         {QStringLiteral("ispCard"), -1}});
}

void BM_CardSaveWithSixteenVitamins(benchmark::State& state) {
    db::Database& database = Kitchen();
    prompt::ScopedScriptedPrompt quiet;
    SixteenCardVitamins(database);
    const std::int64_t card = ThirtyLineCard();
    const editors::FieldLayout fields = editors::CardFieldTable(QStringLiteral("руб."));
    const editors::FieldLayout entries =
        editors::CompositionTable(editors::CompositionVitamins(false));
    // Skipping here, before the loop, means no iteration is timed.
    if (entries.count() != 20)
        state.SkipWithError("not 16 vitamins");
    editors::CardValues values;
    values.choose(1, QStringLiteral("Каши"), 1)
        .text(2, QStringLiteral("9001"))
        .text(4, QStringLiteral("Запеканка творожная со сметанным соусом"))
        .choose(6, QStringLiteral("Варка"), 1)
        .choose(7, QStringLiteral("Сборник"), 1)
        .weight(QStringLiteral("250"));
    // Every one of the entries gets the same amount and loss, so the save writes a value for each
    // vitamin.
    for (int j = 0; j < entries.count(); ++j)
        values.amount(j, QStringLiteral("12,5")).loss(j, QStringLiteral("10"));
    for (auto _ : state) {
        // This transaction is never committed. Each run relies on it ending to undo the save, so
        // every run saves the same card over the same data.
        db::Transaction undone(database);
        editors::CardState cardState{card, false, true};
        if (!editors::SaveCard(database, fields, entries, values, cardState).saved())
            state.SkipWithError("the card was not saved");
    }
}
BENCHMARK(BM_CardSaveWithSixteenVitamins)->Unit(benchmark::kMillisecond);

// An output of a dish in the plan-menus, day menus and menu-requirements of ten years, of a
// type of eaters none of them uses the dish for; undone after each run.
void BM_OutputDeletion(benchmark::State& state) {
    db::Database& database = Kitchen();
    prompt::ScopedScriptedPrompt answers;
    const auto used = database.queryFirst(QStringLiteral(
        "SELECT id_card_recipe AS card FROM day_menu_point GROUP BY id_card_recipe ORDER BY "
        "count(*) DESC LIMIT 1"));
    // Falls back to the made-up card when no dish appears in any day menu.
    const std::int64_t card = used ? used->at(0).toInt64() : ThirtyLineCard();
    // The new eater type and its output are committed, so they stay for every run. Only the
    // deletion inside the loop is undone.
    db::Transaction prepare(database);
    const std::int64_t eaters = database.insert(
        QStringLiteral("type_eating"), {{QStringLiteral("ename"), QStringLiteral("Гости")},
                                        {QStringLiteral("shname"), QStringLiteral("Гости")},
                                        {QStringLiteral("status"), -1}});
    const std::int64_t output = database.insert(
        QStringLiteral("output"), {{QStringLiteral("id_card_recipe"), db::Value(card)},
                                   {QStringLiteral("id_type_eating"), db::Value(eaters)},
                                   {QStringLiteral("output1"), 150}});
    prepare.commit();
    for (auto _ : state) {
        db::Transaction undone(database);
        // Two Yes answers are queued before each run, so the deletion's questions are answered
        // without waiting for a person.
        answers->queueAnswer(prompt::Answer::Yes);
        answers->queueAnswer(prompt::Answer::Yes);
        const auto run =
            editors::DeleteCardRows(database, editors::CardList::Outputs, card,
                                    {{0, QString::number(output), QStringLiteral("Гости")}});
        // Exactly one output is expected to go, the one passed in.
        if (run.deleted != 1)
            state.SkipWithError("the output was not deleted");
    }
}
BENCHMARK(BM_OutputDeletion)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // The offscreen platform is set before QApplication is constructed, so the windows can be
    // built without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    core::CloseDatabase();
    return 0;
}
