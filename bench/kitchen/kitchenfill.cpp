// Writes the generated kitchen: reference books, cards, plan-menus, ten years of stock
// documents and day menus, then the other books (kitchenbooks.cpp).
#include "bulkinsert.h"
#include "dice.h"
#include "kitchen.h"
#include "kitchenbooks.h"
#include "kitchennames.h"

#include "db/transaction.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <utility>

namespace benchkitchen {

namespace {

// Fills a database, inside one transaction, with a generated kitchen. It writes units, products
// with their groups and vitamins, the reference tables and recipe cards with nested cards, then
// two cyclic plan-menus, receipts with stock batches over the configured years and one expense
// document a day, day menus, norms and menu-requirements. Generator draws every random value from
// one Dice seeded with size.seed, in the order run() calls its steps, so moving or adding a draw
// changes everything drawn after it. Each step records the id bases and lists (products, eater
// types, cards, posted batches) that later steps need, so the steps must keep their order.
struct Product {
    std::int64_t id;
    const names::BaseProduct* base;
    double price; // per unit, today
};

struct Card {
    std::int64_t id;
    int category; // index into names::categories()
    int level;    // 0 for a plain card
};

class Generator {
public:
    // m_first is the day after the same calendar day `years` years back, so m_first..m_today spans
    // exactly that many years of days. It is computed from m_today, which works only because
    // m_today is declared before m_first.
    Generator(db::Database& database, const KitchenSize& size)
        : m_db(database), m_size(size), m_dice(size.seed), m_today(2026, 3, 15),
          m_first(m_today.addYears(-size.years).addDays(1)) {}

    // Later steps read state set by earlier ones: products() feeds vitamins(), references() and
    // cards(); cards() feeds planMenus() and dayMenus(); stock() collects the posted batches that
    // its expenses() draws from; requirements() reads back the day menus and expense documents.
    // norms() runs after dayMenus() so that the draws made before it keep their values for a given
    // seed.
    void run() {
        // Resets the settings in every INF row. Sezonnost=0 leaves seasonality off, so the sezon
        // losses written in references() only take effect when a benchmark switches it on.
        m_db.execute(QStringLiteral("UPDATE INF SET NACEN=-1, NACEN_PR=15, Sezonnost=0"));
        units();
        products();
        vitamins();
        references();
        cards();
        planMenus();
        stock();
        dayMenus();
        norms();
        requirements();
        FillOtherBooks(m_db, m_size, m_first, m_today);
    }

private:
    // Unit ids run from m_unitBase in the order of names::kUnits, one row per unit, with koef
    // taken from the unit's grams.
    void units() {
        m_unitBase = NextKey(m_db, QStringLiteral("ed_izmer"), QStringLiteral("id"));
        BulkInsert rows(m_db, QStringLiteral("ed_izmer"),
                        {QStringLiteral("id"), QStringLiteral("ename"), QStringLiteral("koef")});
        for (std::size_t i = 0; i < names::kUnits.size(); ++i)
            rows.add({m_unitBase + static_cast<long long>(i), names::kUnits[i].name,
                      names::kUnits[i].grams});
    }
    // Adds the kind to m_unitBase, so it lands on the row units() wrote for that kind only if a
    // UnitKind's value is its index in kUnits.
    std::int64_t unitId(names::UnitKind kind) const { return m_unitBase + kind; }

    // Writes the product groups, then m_size.products products that cycle over the base products.
    // Every pass over the bases uses the next grade, and a product whose pass number reaches the
    // number of grades also gets " (арт. N)". For example, with 40 bases and 3 grades, product 130
    // is base 10 in pass 3: it takes grade 0 and the suffix "(арт. 3)".
    void products() {
        const auto bases = names::baseProducts();
        const auto grades = names::productGrades();
        const std::int64_t groupBase =
            NextKey(m_db, QStringLiteral("product_group"), QStringLiteral("id"));
        {
            BulkInsert groups(m_db, QStringLiteral("product_group"),
                              {QStringLiteral("id"), QStringLiteral("pname")});
            const auto names = names::productGroups();
            for (std::size_t g = 0; g < names.size(); ++g)
                groups.add({groupBase + static_cast<long long>(g), names[g]});
        }
        std::int64_t id = NextKey(m_db, QStringLiteral("products"), QStringLiteral("id"));
        BulkInsert rows(
            m_db, QStringLiteral("products"),
            {QStringLiteral("id"), QStringLiteral("pname"), QStringLiteral("id_ed_izmer"),
             QStringLiteral("plpris"), QStringLiteral("fat"), QStringLiteral("protein"),
             QStringLiteral("carbohyd"), QStringLiteral("calories"), QStringLiteral("procNe"),
             QStringLiteral("rule_okr"), QStringLiteral("id_product_group")});
        for (int i = 0; i < m_size.products; ++i, ++id) {
            const auto& base = bases[static_cast<std::size_t>(i) % bases.size()];
            // round counts how many full passes over the bases came before product i.
            const int round = i / static_cast<int>(bases.size());
            QString name =
                QString::fromUtf8(base.name) +
                QString::fromUtf8(grades[static_cast<std::size_t>(round) % grades.size()]);
            if (round >= static_cast<int>(grades.size()))
                name += QStringLiteral(" (арт. %1)").arg(round);
            // Today's price is the base price scaled by a factor in 0.8..1.25 and rounded to
            // cents. It is kept in m_products so that inflated() can derive older prices from it.
            const double price = std::round(base.price * m_dice.real(0.8, 1.25) * 100) / 100;
            // A planned price is kept for most products; a few have none yet.
            const Cell planned = m_dice.chance(0.95) ? Cell(price) : Cell();
            // rule_okr is 0 for products counted in pieces and 3 for all others. The group comes
            // from productGroupOf of the product's own index i, not of its base.
            rows.add({id, name, unitId(base.unit), planned, base.fat, base.protein, base.carbohyd,
                      base.calories, base.inedible, base.unit == names::Piece ? 0 : 3,
                      groupBase + names::productGroupOf(static_cast<std::size_t>(i))});
            m_products.push_back({id, &base, price});
        }
    }

    // Vitamin ids follow names::vitamins() in order. ispCard is -1 for vitamins marked forCards
    // and 0 otherwise.
    void vitamins() {
        std::int64_t id = NextKey(m_db, QStringLiteral("vitamin"), QStringLiteral("id"));
        std::vector<std::pair<std::int64_t, double>> kinds;
        {
            BulkInsert rows(m_db, QStringLiteral("vitamin"),
                            {QStringLiteral("id"), QStringLiteral("vname"),
                             QStringLiteral("shname"), QStringLiteral("ispCard")});
            for (const auto& v : names::vitamins()) {
                rows.add({id, v.name, v.shortName, v.forCards ? -1 : 0});
                kinds.emplace_back(id++, v.maxPer100g);
            }
        }
        BulkInsert rows(m_db, QStringLiteral("vitamin_quantity"),
                        {QStringLiteral("id_product"), QStringLiteral("id_vitamin"),
                         QStringLiteral("quantity")});
        // Each product gets each vitamin with chance 0.6, as an amount in 0..maxPer100g rounded to
        // thousandths. So about 60 % of product–vitamin pairs have a row.
        for (const auto& product : m_products)
            for (const auto& [vitaminId, most] : kinds)
                if (m_dice.chance(0.6))
                    rows.add(
                        {product.id, vitaminId, std::round(m_dice.real(0, most) * 1000) / 1000});
        // Keeps the id of the third vitamin listed; at() throws std::out_of_range if fewer than
        // three exist. cards() writes this vitamin's loss for every card.
        m_vitaminC = kinds.at(2).first;
    }

    // Writes the dish categories, meals, the two plan-menu types, eater types and suppliers, each
    // numbered from its own NextKey base. It ends with the seasonal losses. The bases are kept in
    // members because later steps add an index to them rather than storing every id.
    void references() {
        const auto categories = names::categories();
        m_categoryBase = NextKey(m_db, QStringLiteral("type_meal"), QStringLiteral("id"));
        {
            BulkInsert rows(m_db, QStringLiteral("type_meal"),
                            {QStringLiteral("id"), QStringLiteral("tname")});
            for (std::size_t i = 0; i < categories.size(); ++i)
                rows.add({m_categoryBase + static_cast<long long>(i), categories[i].name});
        }
        m_mealBase = NextKey(m_db, QStringLiteral("eating"), QStringLiteral("id"));
        {
            BulkInsert rows(m_db, QStringLiteral("eating"),
                            {QStringLiteral("id"), QStringLiteral("ename")});
            const auto meals = names::meals();
            for (std::size_t i = 0; i < meals.size(); ++i)
                rows.add({m_mealBase + static_cast<long long>(i), meals[i]});
        }
        m_menuBase = NextKey(m_db, QStringLiteral("type_menu"), QStringLiteral("id"));
        {
            BulkInsert rows(
                m_db, QStringLiteral("type_menu"),
                {QStringLiteral("id"), QStringLiteral("tname"), QStringLiteral("status")});
            // The status says how a plan-menu places its dishes: 2 by meals, 1 by dish categories.
            rows.add({m_menuBase, "Цикличное меню по приемам пищи", 2});
            rows.add({m_menuBase + 1, "Цикличное меню по категориям блюд", 1});
        }
        std::int64_t eaterId = NextKey(m_db, QStringLiteral("type_eating"), QStringLiteral("id"));
        {
            BulkInsert rows(m_db, QStringLiteral("type_eating"),
                            {QStringLiteral("id"), QStringLiteral("ename"),
                             QStringLiteral("shname"), QStringLiteral("status"),
                             QStringLiteral("id_type_menu")});
            const auto kinds = names::eaterTypes();
            // m_size.eaterTypes rows cycle over names::eaterTypes(). From the second pass on, a
            // name gets ", группа N" with N = e / kinds + 1; with 4 kinds, e = 5 becomes "группа
            // 2". Every type is tied to the by-meals menu type m_menuBase. Each type's portion
            // factor is kept in m_eaters.
            for (int e = 0; e < m_size.eaterTypes; ++e, ++eaterId) {
                const auto& kind = kinds[static_cast<std::size_t>(e) % kinds.size()];
                QString name = QString::fromUtf8(kind.name);
                if (e >= static_cast<int>(kinds.size()))
                    name += QStringLiteral(", группа %1").arg(e / kinds.size() + 1);
                rows.add({eaterId, name, kind.shortName, -1, m_menuBase});
                m_eaters.emplace_back(eaterId, kind.portionFactor);
            }
        }
        m_supplierBase = NextKey(m_db, QStringLiteral("supplier"), QStringLiteral("id"));
        BulkInsert rows(m_db, QStringLiteral("supplier"),
                        {QStringLiteral("id"), QStringLiteral("sname")});
        const auto suppliers = names::suppliers();
        for (std::size_t i = 0; i < suppliers.size(); ++i)
            rows.add({m_supplierBase + static_cast<long long>(i), suppliers[i]});
        // Default seasonal losses of the root vegetables, for benchmarks that switch
        // seasonality on.
        BulkInsert seasons(m_db, QStringLiteral("sezon"),
                           {QStringLiteral("id_PRODUCT"), QStringLiteral("DAY_N"),
                            QStringLiteral("MES_N"), QStringLiteral("DAY_O"),
                            QStringLiteral("MES_O"), QStringLiteral("PROZ")});
        // Only products measured in kilograms with an inedible share of 20 to 25 inclusive get
        // seasonal rows. Each gets three periods, with losses of inedible+10, inedible+15 and
        // inedible; for inedible 20 these are 30, 35 and 20.
        for (const auto& product : m_products) {
            if (product.base->unit != names::Kilogram || product.base->inedible < 20 ||
                product.base->inedible > 25)
                continue;
            seasons.add({product.id, 1, 0, 28, 1, product.base->inedible + 10});
            seasons.add({product.id, 1, 2, 31, 6, product.base->inedible + 15});
            seasons.add({product.id, 1, 7, 31, 11, product.base->inedible});
        }
    }

    // Writes m_size.cards cards: the first cards - nestingCards are plain, and the rest fall into
    // nesting levels of perLevel cards each, capped at nestingDepth. For example, 1000 cards with
    // 100 nesting cards and depth 4 give 900 plain cards and 25 per level: card 950 is level
    // (50/25)+1 = 3 and card 999 is level 4. Because cards are written in index order, every level
    // is already filled when the level above draws from it.
    void cards() {
        const auto categories = names::categories();
        const int plain = m_size.cards - m_size.nestingCards;
        const int perLevel = std::max(1, m_size.nestingCards / std::max(1, m_size.nestingDepth));
        // Every card belongs to the file's own recipe collection and to a kind of cooking.
        const Cell collection(
            m_db.scalar(QStringLiteral("SELECT min(id) FROM receptur")).toInt64());
        const std::int64_t cookingBase =
            NextKey(m_db, QStringLiteral("type_culinary"), QStringLiteral("id"));
        const char* cookings[] = {"Варка", "Жарка", "Тушение", "Запекание",
                                  "Без тепловой обработки"};
        {
            BulkInsert kinds(m_db, QStringLiteral("type_culinary"),
                             {QStringLiteral("id"), QStringLiteral("cname")});
            for (std::size_t k = 0; k < std::size(cookings); ++k)
                kinds.add({cookingBase + static_cast<long long>(k), cookings[k]});
        }
        std::int64_t id = NextKey(m_db, QStringLiteral("card_recipes"), QStringLiteral("id"));
        BulkInsert head(m_db, QStringLiteral("card_recipes"),
                        {QStringLiteral("id"), QStringLiteral("cname"),
                         QStringLiteral("id_type_meal"), QStringLiteral("pr_fat"),
                         QStringLiteral("pr_protein"), QStringLiteral("pr_carbohyd"),
                         QStringLiteral("pr_calories"), QStringLiteral("vih"),
                         QStringLiteral("nacenka"), QStringLiteral("id_receptur"),
                         QStringLiteral("id_type_culinary"), QStringLiteral("number")});
        BulkInsert lines(m_db, QStringLiteral("recipes"),
                         {QStringLiteral("id_card_recipes"), QStringLiteral("id_product"),
                          QStringLiteral("brutto"), QStringLiteral("netto"),
                          QStringLiteral("isCard"), QStringLiteral("isComment"),
                          QStringLiteral("isVariant"), QStringLiteral("comment")});
        BulkInsert outputs(m_db, QStringLiteral("output"),
                           {QStringLiteral("id_card_recipe"), QStringLiteral("id_type_eating"),
                            QStringLiteral("output1")});
        BulkInsert losses(m_db, QStringLiteral("card_vitamin"),
                          {QStringLiteral("id_card_recipes"), QStringLiteral("id_vitamin"),
                           QStringLiteral("kolpr")});
        for (int c = 0; c < m_size.cards; ++c, ++id) {
            const int level =
                c < plain ? 0 : std::min(m_size.nestingDepth, (c - plain) / perLevel + 1);
            const int category = m_dice.pick(0, static_cast<int>(categories.size()) - 1);
            const auto& kind = categories[static_cast<std::size_t>(category)];
            const QString name =
                QString::fromUtf8(kind.dishes[static_cast<std::size_t>(c) % kind.dishes.size()]) +
                QStringLiteral(" №%1").arg(c + 1);
            const int vih = m_dice.pick(0, 3);
            // The nutrient columns are random. vih is empty for a quarter of cards and otherwise
            // 150, 200 or 250. nacenka is 10.0 on every fifth card. Cooking kinds rotate by card
            // index over the five kinds.
            head.add({id, name, m_categoryBase + category, m_dice.grams(0, 20), m_dice.grams(0, 20),
                      m_dice.grams(0, 15), m_dice.grams(0, 20),
                      vih == 0 ? Cell() : Cell(100 + 50 * vih), c % 5 == 0 ? Cell(10.0) : Cell(),
                      collection,
                      cookingBase +
                          static_cast<long long>(c) % static_cast<long long>(std::size(cookings)),
                      QString::number(c + 1)});
            const int nestedLines = level == 0 ? 0 : 2;
            // linesPerCard ± 5 lines are drawn in all. A nested card spends two of them on card
            // lines, and at least one product line is always left.
            const int productLines = std::max(
                1, m_dice.pick(m_size.linesPerCard - 5, m_size.linesPerCard + 5) - nestedLines);
            for (int l = 0; l < productLines; ++l) {
                const auto& product = m_products[static_cast<std::size_t>(
                    m_dice.pick(0, static_cast<int>(m_products.size()) - 1))];
                const double brutto = m_dice.grams(0.5, 9);
                // netto is brutto less the inedible percentage, rounded to tenths. For example,
                // brutto 5.0 with inedible 20 gives round(5.0 × 80 / 10) / 10 = 4.0.
                const double netto = std::round(brutto * (100 - product.base->inedible) / 10) / 10;
                lines.add({id, product.id, brutto, netto, 0, 0, 0, Cell()});
            }
            // A nested line stores a card id in id_product and is flagged by isCard = -1, with
            // brutto 0. A level-1 card draws from the plain cards, and a level-L card draws from
            // level L-1, kept in m_levels[L-2].
            for (int n = 0; n < nestedLines; ++n) {
                const auto& below =
                    level == 1 ? m_plainCards : m_levels[static_cast<std::size_t>(level - 2)];
                const auto nestedId = below[static_cast<std::size_t>(
                    m_dice.pick(0, static_cast<int>(below.size()) - 1))];
                lines.add({id, nestedId, 0, m_dice.grams(10, 40), -1, 0, 0, Cell()});
            }
            // Every fifth card gets a comment line (isComment = -1) attached to the first product.
            // Every seventh card gets a variant line (isVariant = -1) with the last product.
            if (c % 5 == 0)
                lines.add({id, m_products.front().id, 0, 0, 0, -1, 0, "Подавать горячим"});
            if (c % 7 == 0)
                lines.add({id, m_products.back().id, m_dice.grams(1, 5), m_dice.grams(1, 4), 0, 0,
                           -1, Cell()});
            // Each eater type gets the category's portion scaled by its factor and rounded to a
            // whole number.
            for (const auto& [eaterId, factor] : m_eaters)
                outputs.add({id, eaterId, static_cast<int>(std::lround(kind.portion * factor))});
            losses.add({id, m_vitaminC, m_dice.grams(20, 60)});
            // Plain card ids go to m_plainCards and level-L ids to m_levels[L-1]; randomDish() and
            // later nested cards draw from them.
            if (level == 0)
                m_plainCards.push_back(id);
            else {
                const auto index = static_cast<std::size_t>(level - 1);
                if (m_levels.size() <= index)
                    m_levels.resize(index + 1);
                m_levels[index].push_back(id);
            }
            m_cards.push_back({id, category, level});
        }
    }

    // Two plan-menu types of planDays days, five meals of dishesPerPlanDay / 5 dishes.
    void planMenus() {
        // Both menu types' days share one id run. The first type's days take m_planDayBase onward,
        // and dayMenus() counts its cycle from there.
        std::int64_t dayId = NextKey(m_db, QStringLiteral("days"), QStringLiteral("id"));
        m_planDayBase = dayId;
        BulkInsert days(
            m_db, QStringLiteral("days"),
            {QStringLiteral("id"), QStringLiteral("dname"), QStringLiteral("id_type_menu")});
        BulkInsert dishes(m_db, QStringLiteral("plan_menu"),
                          {QStringLiteral("id_day"), QStringLiteral("id_eating"),
                           QStringLiteral("id_card_recipes"), QStringLiteral("id_type_meal")});
        // Menu 0 is the by-meals type and menu 1 the by-categories type. Dish k goes to meal k %
        // 5, so dishesPerPlanDay dishes spread evenly over the first five meals.
        for (int menu = 0; menu < 2; ++menu) {
            for (int d = 1; d <= m_size.planMenuDays; ++d, ++dayId) {
                days.add({dayId, QStringLiteral("День %1").arg(d), m_menuBase + menu});
                // A dish drawn twice for one meal is placed once, as the database check
                // would leave it.
                std::set<std::pair<int, std::int64_t>> placed;
                for (int k = 0; k < m_size.dishesPerPlanDay; ++k) {
                    // The key is the pair of meal slot and card id. A second draw of the same card
                    // for the same meal writes nothing, so a day can have fewer rows than
                    // dishesPerPlanDay.
                    const Card& card = randomDish();
                    if (placed.emplace(k % 5, card.id).second)
                        dishes.add(
                            {dayId, m_mealBase + k % 5, card.id, m_categoryBase + card.category});
                }
            }
        }
    }

    // Mostly plain dishes, one in five a composed one.
    const Card& randomDish() {
        // The plain cards are the first plain entries of m_cards, because cards() writes them
        // before any nested card. An index below plain is therefore always a plain card.
        const int plain = static_cast<int>(m_plainCards.size());
        // When no nested card exists, the second branch would have an empty range, so it falls
        // back to plain cards.
        if (m_dice.chance(0.8) || m_cards.size() == m_plainCards.size())
            return m_cards[static_cast<std::size_t>(m_dice.pick(0, plain - 1))];
        return m_cards[static_cast<std::size_t>(
            m_dice.pick(plain, static_cast<int>(m_cards.size()) - 1))];
    }

    // Receipts on working days with their batches, a few opening balances at the start,
    // and one expense document a day drawing from the batches of the weeks before.
    void stock() {
        // Receipts fall on working days only; QDate numbers Monday to Friday 1 to 5.
        std::vector<QDate> workdays;
        for (QDate d = m_first; d <= m_today; d = d.addDays(1))
            if (d.dayOfWeek() <= 5)
                workdays.push_back(d);
        // One batch in a hundred, rounded down, is an opening balance; all the others arrive with
        // receipts.
        const int openings = m_size.batches / 100;
        const int received = m_size.batches - openings;
        // The first storage of a new file takes most batches; every fifth goes to a second.
        const std::int64_t mainStore =
            m_db.scalar(QStringLiteral("SELECT min(IDSS) FROM storages")).toInt64();
        // Adds a second storage. storeOf() sends batches whose id is divisible by 5 to it, and
        // every other batch to the lowest existing storage id.
        const std::int64_t secondStore =
            m_db.insert(QStringLiteral("storages"),
                        {{QStringLiteral("name"), QStringLiteral("Овощехранилище")}});
        const auto storeOf = [&](std::int64_t batch) {
            return batch % 5 == 0 ? secondStore : mainStore;
        };
        std::int64_t receiptId = NextKey(m_db, QStringLiteral("receipt"), QStringLiteral("id"));
        std::int64_t batchId = NextKey(m_db, QStringLiteral("storage"), QStringLiteral("id"));
        BulkInsert receipts(m_db, QStringLiteral("receipt"),
                            {QStringLiteral("id"), QStringLiteral("№docum"),
                             QStringLiteral("id_supplier"), QStringLiteral("rdate"),
                             QStringLiteral("status")});
        BulkInsert batches(
            m_db, QStringLiteral("storage"),
            {QStringLiteral("id"), QStringLiteral("id_product"), QStringLiteral("quantity"),
             QStringLiteral("date_realization"), QStringLiteral("id_receipt"),
             QStringLiteral("cost"), QStringLiteral("id_ed_izmer"), QStringLiteral("nds"),
             QStringLiteral("status"), QStringLiteral("rddate"), QStringLiteral("IDSS")});
        // Opening batches have no receipt, a realization date 30 days after m_first, the price at
        // m_first, 10 % nds and status -1. Every tenth has no rddate. All are posted on m_first.
        for (int i = 0; i < openings; ++i, ++batchId) {
            const auto& product = randomProduct();
            const double quantity = m_dice.grams(1, 40);
            batches.add({batchId, product.id, quantity, IsoDate(m_first.addDays(30)), Cell(),
                         inflated(product, m_first), unitId(product.base->unit), 10, -1,
                         i % 10 == 0 ? Cell() : Cell(IsoDate(m_first)), storeOf(batchId)});
            m_posted.push_back({batchId, m_first, quantity});
        }
        const auto count = static_cast<long long>(workdays.size());
        int number = 0;
        for (long long r = 0; r < count; ++r, ++receiptId) {
            const QDate date = workdays[static_cast<std::size_t>(r)];
            // Receipt numbers restart at П-1 on the first working day of each calendar year.
            const bool newYear =
                r == 0 || workdays[static_cast<std::size_t>(r - 1)].year() != date.year();
            number = newYear ? 1 : number + 1;
            // The receipts of the last weeks are now and then still drafts.
            const bool posted = r + 20 < count || !m_dice.chance(0.3);
            receipts.add(
                {receiptId, QStringLiteral("П-%1").arg(number),
                 m_supplierBase + m_dice.pick(0, static_cast<int>(names::suppliers().size()) - 1),
                 IsoDate(date), posted ? -1 : 0});
            // The difference of floor(received·(r+1)/count) and floor(received·r/count) shares the
            // received batches evenly, and the shares always add up to received. For example, 10
            // batches over 4 days give 2, 3, 2, 3.
            const long long lines = received * (r + 1) / count - received * r / count;
            for (long long l = 0; l < lines; ++l, ++batchId) {
                const auto& product = randomProduct();
                // Now and then a product arrives in grams rather than its own unit.
                const bool inGrams = product.base->unit == names::Kilogram && m_dice.chance(0.05);
                const double price = inflated(product, date);
                const double quantity = m_dice.grams(1, 60);
                batches.add({batchId, product.id, quantity,
                             IsoDate(date.addDays(m_dice.pick(5, 180))), receiptId,
                             inGrams ? std::round(price / 10) / 100 : price,
                             inGrams ? unitId(names::Gram) : unitId(product.base->unit),
                             m_dice.chance(0.7) ? 10 : 20, 0, Cell(), storeOf(batchId)});
                // Only batches of posted receipts can be drawn by expenses(). m_posted stays in
                // date order because the openings come first and receipts follow day by day.
                if (posted)
                    m_posted.push_back({batchId, date, quantity});
            }
        }
        expenses();
    }

    const Product& randomProduct() {
        return m_products[static_cast<std::size_t>(
            m_dice.pick(0, static_cast<int>(m_products.size()) - 1))];
    }

    // Prices grew by about 7 % a year up to today's.
    double inflated(const Product& product, const QDate& date) {
        // Deflates today's price by 7 % for each year between date and m_today, then applies a ±10
        // % draw and rounds to cents. For example, 100.00 two years back gives 100 / 1.1449 ≈
        // 87.34 before the draw.
        const double years = static_cast<double>(date.daysTo(m_today)) / 365.25;
        return std::round(product.price * std::pow(1.07, -years) * m_dice.real(0.9, 1.1) * 100) /
               100;
    }

    // One expense document a day. Each posted batch is drawn whole by a few lines on days of
    // the two months after it came, the last line taking what is left; a line that would fall
    // after today is not written. So today's stock is the batches of the last weeks, as in a
    // kitchen, whatever the kitchen's years.
    void expenses() {
        struct Line {
            std::int64_t batch;
            double quantity;
            std::int64_t eaterType;
        };
        // One bucket per calendar day from m_first to m_today inclusive; byDay[i] holds the lines
        // for m_first + i.
        const long long days = m_first.daysTo(m_today) + 1;
        std::vector<std::vector<Line>> byDay(static_cast<std::size_t>(days));
        // perBatch is the mean number of expense lines a batch should get, so that the lines come
        // to about m_size.expenseLines in all.
        const double perBatch =
            m_posted.empty() ? 0 : static_cast<double>(m_size.expenseLines) / m_posted.size();
        for (const PostedBatch& batch : m_posted) {
            const int tenths = static_cast<int>(std::lround(batch.quantity * 10));
            // The count is perBatch rounded down, plus one with a chance equal to the fraction.
            // With perBatch 2.3 a batch gets 3 lines three times in ten and 2 otherwise.
            int count = static_cast<int>(perBatch);
            if (m_dice.chance(perBatch - count))
                ++count;
            // A batch gets at least one line and never more lines than it has tenths.
            count = std::clamp(count, 1, std::max(tenths, 1));
            std::vector<int> cuts;
            std::vector<int> offsets;
            for (int l = 0; l < count; ++l) {
                // The quantity is split in whole tenths. Random cut points lie in 1..tenths-1, and
                // the last cut is always tenths, so that once sorted the parts sum to the whole
                // batch.
                cuts.push_back(l + 1 < count ? m_dice.pick(1, std::max(tenths - 1, 1)) : tenths);
                offsets.push_back(m_dice.pick(0, 59));
            }
            std::sort(cuts.begin(), cuts.end());
            std::sort(offsets.begin(), offsets.end());
            int drawn = 0;
            for (int l = 0; l < count; ++l) {
                const auto at = static_cast<std::size_t>(l);
                const QDate day = batch.date.addDays(offsets[at]);
                // Equal cuts give a part of 0, which is skipped. For example, 3.4 with cuts 10,
                // 10, 34 writes 1.0 and 2.4. When a day falls after today, drawn is left
                // unchanged; since offsets are sorted, every later line of that batch is skipped
                // too.
                const int part = cuts[at] - drawn;
                if (part <= 0 || day > m_today)
                    continue;
                drawn = cuts[at];
                byDay[static_cast<std::size_t>(m_first.daysTo(day))].push_back(
                    {batch.id, part / 10.0,
                     m_eaters[static_cast<std::size_t>(
                                  m_dice.pick(0, static_cast<int>(m_eaters.size()) - 1))]
                         .first});
            }
        }
        std::int64_t documentId =
            NextKey(m_db, QStringLiteral("expence_docum"), QStringLiteral("id"));
        BulkInsert documents(m_db, QStringLiteral("expence_docum"),
                             {QStringLiteral("id"), QStringLiteral("№docum"),
                              QStringLiteral("ddate"), QStringLiteral("status")});
        BulkInsert lines(m_db, QStringLiteral("expense"),
                         {QStringLiteral("id_storage"), QStringLiteral("quantity"),
                          QStringLiteral("id_expence_docum"), QStringLiteral("id_type_eating")});
        // Every calendar day gets a posted expense document, weekends included, even when it has
        // no lines. Its number is "Р-" plus the day of the year, so numbers repeat from year to
        // year.
        for (long long d = 0; d < days; ++d, ++documentId) {
            const QDate date = m_first.addDays(d);
            documents.add(
                {documentId, QStringLiteral("Р-%1").arg(date.dayOfYear()), IsoDate(date), -1});
            for (const Line& line : byDay[static_cast<std::size_t>(d)])
                lines.add({line.batch, line.quantity, documentId, line.eaterType});
        }
    }

    // One day menu a day with its dishes by meal and the eaters of every type.
    void dayMenus() {
        std::int64_t menuId = NextKey(m_db, QStringLiteral("day_menu"), QStringLiteral("id"));
        std::int64_t pointId =
            NextKey(m_db, QStringLiteral("day_menu_point"), QStringLiteral("id"));
        BulkInsert menus(m_db, QStringLiteral("day_menu"),
                         {QStringLiteral("id"), QStringLiteral("ddate"), QStringLiteral("status"),
                          QStringLiteral("id_type_menu"), QStringLiteral("idd_tm"),
                          QStringLiteral("nom")});
        BulkInsert points(m_db, QStringLiteral("day_menu_point"),
                          {QStringLiteral("id"), QStringLiteral("id_card_recipe"),
                           QStringLiteral("id_day_menu"), QStringLiteral("id_eating")});
        BulkInsert eaters(m_db, QStringLiteral("quantity_eating"),
                          {QStringLiteral("id_day_menu_point"), QStringLiteral("id_type_eating"),
                           QStringLiteral("quantity")});
        // Starts from the same day as m_first and writes one posted menu per day.
        for (QDate date = m_today.addYears(-m_size.years).addDays(1); date <= m_today;
             date = date.addDays(1), ++menuId) {
            // Each day menu is made from the planned day of the cycle that falls on it.
            const long long cycleDay =
                m_planDayBase + m_first.daysTo(date) % std::max(1, m_size.planMenuDays);
            menus.add({menuId, IsoDate(date), -1, m_menuBase,
                       QStringLiteral("%1*%2").arg(m_menuBase).arg(cycleDay),
                       QString::number(date.dayOfYear())});
            for (int k = 0; k < m_size.dishesPerDayMenu; ++k, ++pointId) {
                // Dish k goes to meal k % 5. Each eater type gets 0 eaters with chance 0.15 and
                // otherwise 5..120.
                points.add({pointId, randomDish().id, menuId, m_mealBase + k % 5});
                for (const auto& [eaterId, factor] : m_eaters)
                    eaters.add({pointId, eaterId, m_dice.chance(0.15) ? 0 : m_dice.pick(5, 120)});
            }
        }
    }

    // A posted menu-requirement for every day menu, issued by that day's expense document:
    // its header, its link and a line per dish, type of eaters with eaters and one product
    // of the dish. Written last, after the norms, for the same reason.
    void requirements() {
        // The query runs in id order and emplace keeps the first entry for each date, so a date
        // maps to its lowest-numbered expense document.
        std::map<QString, std::int64_t> expenseOfDay;
        for (const auto& row :
             m_db.query(QStringLiteral("SELECT ddate, id FROM expence_docum ORDER BY id")))
            expenseOfDay.emplace(row.at(0).toString(), row.at(1).toInt64());
        BulkInsert heads(m_db, QStringLiteral("MENUTR"),
                         {QStringLiteral("IDM"), QStringLiteral("date"), QStringLiteral("STOIM"),
                          QStringLiteral("status"), QStringLiteral("id_ex"),
                          QStringLiteral("date_m"), QStringLiteral("nom_m")});
        BulkInsert links(
            m_db, QStringLiteral("MENUTM"),
            {QStringLiteral("IDM"), QStringLiteral("ID_day_menu"), QStringLiteral("IDSkl")});
        BulkInsert lines(m_db, QStringLiteral("MENUTR_POINT"),
                         {QStringLiteral("id_product"), QStringLiteral("id_type_eating"),
                          QStringLiteral("id_eating"), QStringLiteral("id_card"),
                          QStringLiteral("kol"), QStringLiteral("kolv"), QStringLiteral("output"),
                          QStringLiteral("IDM"), QStringLiteral("kolN"), QStringLiteral("kolNv")});
        // idm is incremented before each header, so the first header takes NextKey + 1.
        std::int64_t idm = NextKey(m_db, QStringLiteral("MENUTR"), QStringLiteral("IDM"));
        std::int64_t current = 0;
        // Reads back the day menus and eaters written by dayMenus(), skipping zero eater counts.
        // Ordering by menu id lets a change of m.id mark the start of the next requirement.
        for (const auto& row : m_db.query(QStringLiteral(
                 "SELECT m.id, m.ddate, m.nom, p.id_card_recipe, p.id_eating, q.id_type_eating, "
                 "q.quantity FROM day_menu AS m JOIN day_menu_point AS p ON p.id_day_menu=m.id "
                 "JOIN quantity_eating AS q ON q.id_day_menu_point=p.id WHERE q.quantity>0 "
                 "ORDER BY m.id, p.id, q.id"))) {
            if (row.at(0).toInt64() != current) {
                current = row.at(0).toInt64();
                ++idm;
                const QString day = row.at(1).toString();
                // A menu whose date has no expense document gets an empty id_ex.
                const auto expense = expenseOfDay.find(day);
                heads.add({idm, day, m_dice.real(2000, 9000), -1,
                           expense == expenseOfDay.end() ? Cell() : Cell(expense->second), day,
                           row.at(2).toString()});
                links.add({idm, current, 0});
            }
            // The product is drawn from all products, not from the dish's card.
            const auto& product = m_products[static_cast<std::size_t>(
                m_dice.pick(0, static_cast<int>(m_products.size()) - 1))];
            const double grams = m_dice.grams(5, 120);
            const double eaters = row.at(6).toDouble();
            // The kolv and kolNv totals are grams per eater times eaters, in thousandths. kolN is
            // 80 % of grams. For example, 50 g for 20 eaters gives kolv 1.0, kolN 40 and kolNv
            // 0.8.
            lines.add({product.id, row.at(5).toInt64(), row.at(4).toInt64(), row.at(3).toInt64(),
                       grams, grams * eaters / 1000, 200, idm, grams * 0.8,
                       grams * 0.8 * eaters / 1000});
        }
    }

    // Every type of eaters' food norms (the first products, grouped by their base product,
    // each shared over the meals), its physiological norms with a norm per vitamin, and the
    // dish volumes of its meals. Written last, so that the rest of the kitchen stays as the
    // seed made it before.
    void norms() {
        // Only the first 150 products, or fewer if fewer exist, get food norms.
        constexpr std::size_t normProducts = 150;
        const auto meals = static_cast<int>(names::meals().size());
        const auto vitaminCount = static_cast<int>(names::vitamins().size());
        std::int64_t normId = NextKey(m_db, QStringLiteral("norms"), QStringLiteral("id"));
        std::int64_t fnormId = NextKey(m_db, QStringLiteral("fnorms"), QStringLiteral("IDF"));
        // Relies on the vitamins written by vitamins() being the last vitamin ids, so that
        // subtracting their count gives the first one.
        const std::int64_t vitaminBase =
            NextKey(m_db, QStringLiteral("vitamin"), QStringLiteral("id")) - vitaminCount;
        BulkInsert foodNorms(m_db, QStringLiteral("norms"),
                             {QStringLiteral("id"), QStringLiteral("id_type_eating"),
                              QStringLiteral("id_product"), QStringLiteral("gname"),
                              QStringLiteral("norm")});
        BulkInsert points(
            m_db, QStringLiteral("norms_point"),
            {QStringLiteral("id_norms"), QStringLiteral("id_eating"), QStringLiteral("kol")});
        BulkInsert physiological(m_db, QStringLiteral("fnorms"),
                                 {QStringLiteral("IDF"), QStringLiteral("id_type_eating"),
                                  QStringLiteral("nprotein"), QStringLiteral("nfat"),
                                  QStringLiteral("ncarbohyd"), QStringLiteral("ncalories")});
        BulkInsert vitaminNorms(
            m_db, QStringLiteral("fnorms_vit"),
            {QStringLiteral("idf"), QStringLiteral("id_vitamin"), QStringLiteral("kol")});
        BulkInsert volumes(m_db, QStringLiteral("sobblud"),
                           {QStringLiteral("id_type_eating"), QStringLiteral("id_eating"),
                            QStringLiteral("objemMin"), QStringLiteral("objemMax"),
                            QStringLiteral("status")});
        for (const auto& [eaterId, factor] : m_eaters) {
            for (std::size_t p = 0; p < std::min(normProducts, m_products.size()); ++p, ++normId) {
                const Product& product = m_products[p];
                // The base norm cycles through 20, 35 … 155 by product index and is scaled by the
                // eater factor. Product 13 with factor 1.2 gives (20 + 3 × 15) × 1.2 = 78.
                const double norm = std::round((20 + static_cast<double>(p % 10) * 15) * factor);
                foodNorms.add({normId, eaterId, product.id, product.base->name, norm});
                // Each meal gets an equal share of the norm, rounded to tenths: 78 over 5 meals is
                // 15.6 each.
                for (int k = 0; k < meals; ++k)
                    points.add({normId, m_mealBase + k, std::round(norm / meals * 10) / 10});
            }
            // The physiological norms are fixed protein, fat, carbohydrate and calorie values
            // scaled by the eater factor. Vitamin v gets a norm of 3·(v+1)·factor.
            physiological.add({fnormId, eaterId, std::round(77 * factor), std::round(79 * factor),
                               std::round(335 * factor), std::round(2350 * factor)});
            for (int v = 0; v < vitaminCount; ++v)
                vitaminNorms.add({fnormId, vitaminBase + v, std::round((1 + v) * 3 * factor)});
            ++fnormId;
            // Each meal's dish volume runs from 400 to 600 scaled by the factor, with status -1.
            for (int k = 0; k < meals; ++k)
                volumes.add({eaterId, m_mealBase + k, std::round(400 * factor),
                             std::round(600 * factor), -1});
        }
    }

    // A batch that expenses() may draw from, with the day it became available and the quantity
    // written to storage.
    struct PostedBatch {
        std::int64_t id;
        QDate date;
        double quantity;
    };

    db::Database& m_db;
    KitchenSize m_size;
    Dice m_dice;
    QDate m_today, m_first;
    std::int64_t m_unitBase = 0, m_categoryBase = 0, m_mealBase = 0, m_menuBase = 0,
                 m_supplierBase = 0, m_vitaminC = 0, m_planDayBase = 0;
    std::vector<Product> m_products;
    // Filled in eater-type order by references(); cards(), expenses(), dayMenus() and norms() walk
    // it or draw from it.
    std::vector<std::pair<std::int64_t, double>> m_eaters; // id, portion factor
    // All cards in index order, plain cards first.
    std::vector<Card> m_cards;
    std::vector<std::int64_t> m_plainCards;
    // m_levels[L-1] holds the ids of the level-L nested cards.
    std::vector<std::vector<std::int64_t>> m_levels;
    std::vector<PostedBatch> m_posted; // by date
};

} // namespace

// Generation runs in one transaction that is committed before ReadKitchen reads the written data
// back.
Kitchen FillKitchen(db::Database& database, const KitchenSize& size) {
    {
        db::Transaction transaction(database);
        Generator(database, size).run();
        transaction.commit();
    }
    return ReadKitchen(database);
}

} // namespace benchkitchen
