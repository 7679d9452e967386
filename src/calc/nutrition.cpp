#include "nutrition.h"

#include "core/dbhelpers.h"
#include "db/transaction.h"

#include <algorithm>

namespace calc {

namespace {

double reduced(double amount, double lossPercent) {
    return amount * (100 - lossPercent) / 100;
}

} // namespace

std::vector<CardVitamin> ReadCardVitamins(db::Database& database) {
    std::vector<CardVitamin> vitamins;
    for (const auto& row : database.query(QStringLiteral(
             "SELECT id AS id, shname AS shname FROM vitamin WHERE ispCard=-1 ORDER BY id")))
        vitamins.push_back({row.at(0).toInt64(), row.at(1).toString()});
    return vitamins;
}

NutritionCalculator::NutritionCalculator(Calculation& calc)
    : m_calc(calc), m_vitamins(ReadCardVitamins(calc.database())),
      m_cards([this](const auto& idSet, auto& into) { readCards(idSet, into); }),
      m_products([this](const auto& idSet, auto& into) { readProducts(idSet, into); }) {}

NutritionCalculator::NutritionCalculator(db::Database& database)
    : m_own(std::make_unique<Calculation>(database)), m_calc(*m_own),
      m_vitamins(ReadCardVitamins(database)),
      m_cards([this](const auto& idSet, auto& into) { readCards(idSet, into); }),
      m_products([this](const auto& idSet, auto& into) { readProducts(idSet, into); }) {}

int NutritionCalculator::vitaminIndex(std::int64_t vitaminId) const {
    for (std::size_t i = 0; i < m_vitamins.size(); ++i)
        if (m_vitamins[i].id == vitaminId)
            return static_cast<int>(i);
    return -1;
}

void NutritionCalculator::readCards(const std::optional<db::Value>& idSet,
                                    std::unordered_map<std::int64_t, CardRow>& into) {
    db::Database& database = m_calc.database();
    db::Params params;
    const QString sql = QStringLiteral("SELECT id AS id, vih AS vih, pr_fat AS fat, "
                                       "pr_protein AS protein, pr_carbohyd AS carbohyd, "
                                       "pr_calories AS calories FROM card_recipes WHERE 1=1") +
                        IdFilter(QStringLiteral("id"), idSet, params);
    for (const auto& row : database.query(sql, params))
        into[row.at(0).toInt64()] = {row.at(1),
                                     row.at(2).toDouble(),
                                     row.at(3).toDouble(),
                                     row.at(4).toDouble(),
                                     row.at(5).toDouble(),
                                     std::vector<db::Value>(m_vitamins.size())};
    if (m_vitamins.empty())
        return;
    // The first row of a card and vitamin counts.
    params.clear();
    const QString lossesSql =
        QStringLiteral("SELECT id_card_recipes AS card, id_vitamin AS "
                       "vitamin, kolpr AS kolpr FROM card_vitamin WHERE 1=1") +
        IdFilter(QStringLiteral("id_card_recipes"), idSet, params) +
        QStringLiteral(" ORDER BY IDcv DESC");
    for (const auto& row : database.query(lossesSql, params)) {
        const int i = vitaminIndex(row.at(1).toInt64());
        const auto card = into.find(row.at(0).toInt64());
        if (i >= 0 && card != into.end())
            card->second.vitamins[static_cast<std::size_t>(i)] = row.at(2);
    }
}

void NutritionCalculator::readProducts(const std::optional<db::Value>& idSet,
                                       std::unordered_map<std::int64_t, Composition>& into) {
    db::Database& database = m_calc.database();
    db::Params params;
    const QString sql = QStringLiteral("SELECT id AS id, fat AS fat, protein AS protein, "
                                       "carbohyd AS carbohyd, calories AS calories, procNe AS "
                                       "inedible FROM products WHERE 1=1") +
                        IdFilter(QStringLiteral("id"), idSet, params);
    for (const auto& row : database.query(sql, params))
        into[row.at(0).toInt64()] = {
            row.at(1).toDouble(), row.at(2).toDouble(),
            row.at(3).toDouble(), row.at(4).toDouble(),
            row.at(5).toDouble(), std::vector<std::optional<double>>(m_vitamins.size())};
    if (m_vitamins.empty())
        return;
    params.clear();
    const QString contentSql = QStringLiteral("SELECT id_product AS product, id_vitamin AS "
                                              "vitamin, quantity AS quantity "
                                              "FROM vitamin_quantity WHERE 1=1") +
                               IdFilter(QStringLiteral("id_product"), idSet, params) +
                               QStringLiteral(" ORDER BY id DESC");
    for (const auto& row : database.query(contentSql, params)) {
        const int i = vitaminIndex(row.at(1).toInt64());
        const auto product = into.find(row.at(0).toInt64());
        if (i >= 0 && product != into.end())
            product->second.vitamins[static_cast<std::size_t>(i)] = row.at(2).toDouble();
    }
}

void NutritionCalculator::preloadAll() {
    m_calc.recipes().preloadAll();
    m_cards.loadAll();
    m_products.loadAll();
}

void NutritionCalculator::load(std::int64_t cardId) {
    const auto cards = m_calc.recipes().loadTrees({cardId});
    m_cards.load(cards);
    std::vector<std::int64_t> products;
    for (const auto card : cards)
        for (const auto& line : m_calc.recipes().lines(card))
            if (!line.isCard)
                products.push_back(line.itemId);
    m_products.load(products);
}

void NutritionCalculator::collect(std::int64_t cardId, std::optional<double> weight,
                                  NestingPath& path, ProductsByCard& byCard) {
    NestingStep step(path, cardId, m_calc.report());
    if (!step)
        return;
    const auto& lines = m_calc.recipes().lines(cardId);
    for (const auto& line : lines) {
        if (line.isCard || !line.itemExists)
            continue;
        // The top card's lines count as recorded; a nested card's lines are scaled to its
        // weight in the top dish and rounded to 3 decimals.
        const double grams = weight ? RoundHalfEven(line.netto * *weight / 100, 3) : line.netto;
        byCard[cardId].push_back({line.itemId, grams});
    }
    for (const auto& line : lines) {
        if (!line.isCard || !line.itemExists || line.itemId == cardId)
            continue;
        const double nestedWeight = weight ? line.netto * *weight / 100 : line.netto;
        collect(line.itemId, nestedWeight, path, byCard);
    }
}

NutritionTotals NutritionCalculator::compute(std::int64_t cardId) {
    load(cardId);
    ProductsByCard byCard;
    NestingPath path;
    collect(cardId, std::nullopt, path, byCard);

    const std::size_t n = m_vitamins.size();
    NutritionTotals totals;
    totals.vitamins.assign(n, 0.0);
    std::vector<double> s(n);
    const CardRow none{db::Value(), 0, 0, 0, 0, std::vector<db::Value>(n)};
    for (const auto& [ownerId, products] : byCard) {
        double f = 0, p = 0, c = 0, k = 0;
        std::fill(s.begin(), s.end(), 0.0);
        for (const auto& product : products) {
            const Composition* composition = m_products.find(product.productId);
            if (!composition)
                continue;
            const double edible = (100 - composition->inedible) / 100;
            const double share = edible * product.netGrams / 100;
            f += composition->fat * share;
            p += composition->protein * share;
            c += composition->carbohyd * share;
            k += composition->calories * share;
            for (std::size_t i = 0; i < n; ++i)
                if (const auto& q = composition->vitamins[i])
                    s[i] = RoundHalfEven(s[i] + *q * share, 4);
        }
        const CardRow* card = m_cards.find(ownerId);
        const CardRow& losses = card ? *card : none;
        totals.fat = RoundHalfEven(totals.fat + reduced(f, losses.fat), 2);
        totals.protein = RoundHalfEven(totals.protein + reduced(p, losses.protein), 2);
        totals.carbohyd = RoundHalfEven(totals.carbohyd + reduced(c, losses.carbohyd), 2);
        totals.calories = RoundHalfEven(totals.calories + reduced(k, losses.calories), 2);
        for (std::size_t i = 0; i < n; ++i)
            totals.vitamins[i] =
                RoundHalfEven(totals.vitamins[i] + reduced(s[i], losses.vitamins[i].toDouble()), 4);
    }
    return totals;
}

NutritionCalculator::CardComposition NutritionCalculator::prepare(std::int64_t cardId) {
    const int cyclesBefore = m_calc.report().cyclesMet();
    const NutritionTotals totals = compute(cardId);
    CardComposition c;
    c.cardId = cardId;
    c.complete = m_calc.report().cyclesMet() == cyclesBefore;
    c.vitamins = totals.vitamins;
    const CardRow* card = m_cards.find(cardId);
    c.cardExists = card != nullptr;
    if (!c.cardExists)
        return c;
    const db::Value& vih = card->weight;
    c.weight = vih.isNull() || vih.toString().isEmpty() ? 100.0 : vih.toDouble();
    auto inWeight = [&](double per100) { return RoundHalfEven(per100 * c.weight / 100, 2); };
    c.fat = RoundHalfEven(totals.fat, 2);
    c.protein = RoundHalfEven(totals.protein, 2);
    c.carbohyd = RoundHalfEven(totals.carbohyd, 2);
    c.calories = RoundHalfEven(totals.calories, 2);
    c.fatVih = inWeight(c.fat);
    c.proteinVih = inWeight(c.protein);
    c.carbohydVih = inWeight(c.carbohyd);
    c.caloriesVih = inWeight(c.calories);
    for (const double amount : totals.vitamins)
        c.vitaminsVih.push_back(inWeight(amount));
    // The losses in cooking are the cook's entries: they survive the rewrite.
    c.keptLosses = card->vitamins;
    return c;
}

void NutritionCalculator::write(const std::vector<CardComposition>& cards) {
    core::JsonRows values;
    core::JsonRows vitaminRows;
    std::vector<std::int64_t> written;
    for (const auto& c : cards) {
        if (!c.cardExists || !c.complete)
            continue;
        written.push_back(c.cardId);
        values.add({db::Value(c.cardId), c.fat, c.protein, c.carbohyd, c.calories, c.fatVih,
                    c.proteinVih, c.carbohydVih, c.caloriesVih});
        for (std::size_t i = 0; i < m_vitamins.size(); ++i)
            vitaminRows.add({db::Value(c.cardId), db::Value(m_vitamins[i].id), c.vitamins[i],
                             c.vitaminsVih[i], c.weight, c.keptLosses[i]});
    }
    if (written.empty())
        return;
    db::Database& database = m_calc.database();
    database.execute(
        QStringLiteral("WITH v AS (SELECT value->>0 AS id, value->>1 AS fat, value->>2 AS "
                       "protein, value->>3 AS carbohyd, value->>4 AS calories, value->>5 AS "
                       "fat_vih, value->>6 AS protein_vih, value->>7 AS carbohyd_vih, "
                       "value->>8 AS calories_vih FROM json_each(?)) "
                       "UPDATE card_recipes SET fat=v.fat, protein=v.protein, "
                       "carbohyd=v.carbohyd, calories=v.calories, fat_vih=v.fat_vih, "
                       "protein_vih=v.protein_vih, carbohyd_vih=v.carbohyd_vih, "
                       "calories_vih=v.calories_vih FROM v WHERE card_recipes.id=v.id"),
        {values.value()});
    if (m_vitamins.empty())
        return;
    // Through the index on the vitamin row's card.
    database.execute(QStringLiteral("DELETE FROM card_vitamin WHERE id_card_recipes IN "
                                    "(SELECT value FROM json_each(?))"),
                     {core::IdSet(written)});
    database.execute(QStringLiteral("INSERT INTO card_vitamin (id_card_recipes, id_vitamin, kol, "
                                    "kol_vih, vih, kolpr) SELECT value->>0, value->>1, "
                                    "value->>2, value->>3, value->>4, value->>5 "
                                    "FROM json_each(?)"),
                     {vitaminRows.value()});
}

std::vector<double> NutritionCalculator::store(std::int64_t cardId, bool fillResult) {
    const CardComposition c = prepare(cardId);
    if (!c.complete)
        return {};
    db::Transaction transaction(m_calc.database());
    write({c});
    transaction.commit();
    std::vector<double> result;
    if (!fillResult || m_vitamins.empty())
        return result;
    if (!c.cardExists) {
        result.assign(4, 0.0);
        result.insert(result.end(), c.vitamins.begin(), c.vitamins.end());
    } else {
        result = {c.proteinVih, c.fatVih, c.carbohydVih, c.caloriesVih};
        result.insert(result.end(), c.vitaminsVih.begin(), c.vitaminsVih.end());
    }
    return result;
}

std::vector<double> CalcCardNutrition(std::int64_t cardId, bool fillResult) {
    if (!core::CurrentDatabase())
        return {};
    return WithOwnCalculation(
        [&](Calculation& calc) { return NutritionCalculator(calc).store(cardId, fillResult); });
}

QStringList RecalcAllCardsNutrition(const std::function<void(int done)>& progress) {
    db::Database* database = core::CurrentDatabase();
    if (!database)
        return {};
    Calculation calc(*database);
    NutritionCalculator calculator(calc);
    calculator.preloadAll();
    std::vector<NutritionCalculator::CardComposition> cards;
    for (const auto& card :
         database->query(QStringLiteral("SELECT id FROM card_recipes ORDER BY id"))) {
        cards.push_back(calculator.prepare(card.at(0).toInt64()));
        if (progress)
            progress(static_cast<int>(cards.size()));
    }
    db::Transaction transaction(*database);
    calculator.write(cards);
    transaction.commit();
    return calc.report().texts();
}

} // namespace calc
