#include "nutrition.h"

#include "core/dbhelpers.h"
#include "db/transaction.h"
#include "kitchensettings.h"

#include <algorithm>
#include <map>

namespace calc {

namespace {

db::Value idValue(std::int64_t id) {
    return db::Value(static_cast<long long>(id));
}

double reduced(double amount, double lossPercent) {
    return amount * (100 - lossPercent) / 100;
}

} // namespace

std::vector<CardVitamin> ReadCardVitamins(db::Database& database) {
    std::vector<CardVitamin> vitamins;
    for (const auto& row : database.query(
             QStringLiteral("SELECT id, shname FROM vitamin WHERE ispCard=-1 ORDER BY id")))
        vitamins.push_back({row.at(0).toInt64(), row.at(1).toString()});
    return vitamins;
}

NutritionCalculator::NutritionCalculator(db::Database& database)
    : m_db(database), m_vitamins(ReadCardVitamins(database)), m_book(database) {}

int NutritionCalculator::vitaminIndex(std::int64_t vitaminId) const {
    for (std::size_t i = 0; i < m_vitamins.size(); ++i)
        if (m_vitamins[i].id == vitaminId)
            return static_cast<int>(i);
    return -1;
}

void NutritionCalculator::preloadAll() {
    m_book.preloadAll();
    m_losses.clear();
    m_products.clear();
    const auto emptyVitamins = std::vector<db::Value>(m_vitamins.size());
    for (const auto& row : m_db.query(QStringLiteral(
             "SELECT id, pr_fat, pr_protein, pr_carbohyd, pr_calories FROM card_recipes")))
        m_losses[row.at(0).toInt64()] = {row.at(1).toDouble(), row.at(2).toDouble(),
                                         row.at(3).toDouble(), row.at(4).toDouble(), emptyVitamins};
    // The first row of a card and vitamin counts, as it does for a single card.
    for (const auto& row : m_db.query(QStringLiteral(
             "SELECT id_card_recipes, id_vitamin, kolpr FROM card_vitamin ORDER BY IDcv DESC"))) {
        const int i = vitaminIndex(row.at(1).toInt64());
        const auto losses = m_losses.find(row.at(0).toInt64());
        if (i >= 0 && losses != m_losses.end())
            losses->second.vitamins[static_cast<std::size_t>(i)] = row.at(2);
    }
    for (const auto& row : m_db.query(
             QStringLiteral("SELECT id, fat, protein, carbohyd, calories, procNe FROM products"))) {
        Composition c{row.at(1).toDouble(), row.at(2).toDouble(),
                      row.at(3).toDouble(), row.at(4).toDouble(),
                      row.at(5).toDouble(), std::vector<std::optional<double>>(m_vitamins.size())};
        m_products[row.at(0).toInt64()] = std::move(c);
    }
    for (const auto& row : m_db.query(QStringLiteral(
             "SELECT id_product, id_vitamin, quantity FROM vitamin_quantity ORDER BY id DESC"))) {
        const int i = vitaminIndex(row.at(1).toInt64());
        const auto product = m_products.find(row.at(0).toInt64());
        if (i >= 0 && product != m_products.end() && product->second)
            product->second->vitamins[static_cast<std::size_t>(i)] = row.at(2).toDouble();
    }
    m_all = true;
}

const NutritionCalculator::Losses& NutritionCalculator::lossesOf(std::int64_t cardId) {
    auto found = m_losses.find(cardId);
    if (found != m_losses.end())
        return found->second;
    Losses losses;
    losses.vitamins.resize(m_vitamins.size());
    if (!m_all) {
        if (const auto row = m_db.queryFirst(
                QStringLiteral("SELECT pr_fat, pr_protein, pr_carbohyd, pr_calories "
                               "FROM card_recipes WHERE id=?"),
                {idValue(cardId)}))
            losses = {row->at(0).toDouble(), row->at(1).toDouble(), row->at(2).toDouble(),
                      row->at(3).toDouble(), losses.vitamins};
        for (const auto& row :
             m_db.query(QStringLiteral("SELECT id_vitamin, kolpr FROM card_vitamin "
                                       "WHERE id_card_recipes=? ORDER BY IDcv DESC"),
                        {idValue(cardId)})) {
            const int i = vitaminIndex(row.at(0).toInt64());
            if (i >= 0)
                losses.vitamins[static_cast<std::size_t>(i)] = row.at(1);
        }
    }
    return m_losses.emplace(cardId, std::move(losses)).first->second;
}

const NutritionCalculator::Composition* NutritionCalculator::compositionOf(std::int64_t productId) {
    auto found = m_products.find(productId);
    if (found == m_products.end()) {
        std::optional<Composition> composition;
        if (!m_all) {
            if (const auto row = m_db.queryFirst(
                    QStringLiteral("SELECT fat, protein, carbohyd, calories, procNe "
                                   "FROM products WHERE id=?"),
                    {idValue(productId)})) {
                composition = Composition{
                    row->at(0).toDouble(), row->at(1).toDouble(),
                    row->at(2).toDouble(), row->at(3).toDouble(),
                    row->at(4).toDouble(), std::vector<std::optional<double>>(m_vitamins.size())};
                for (const auto& q :
                     m_db.query(QStringLiteral("SELECT id_vitamin, quantity FROM vitamin_quantity "
                                               "WHERE id_product=? ORDER BY id DESC"),
                                {idValue(productId)})) {
                    const int i = vitaminIndex(q.at(0).toInt64());
                    if (i >= 0)
                        composition->vitamins[static_cast<std::size_t>(i)] = q.at(1).toDouble();
                }
            }
        }
        found = m_products.emplace(productId, std::move(composition)).first;
    }
    return found->second ? &*found->second : nullptr;
}

void NutritionCalculator::collect(
    std::int64_t cardId, std::optional<double> weight, NestingPath& path,
    std::unordered_map<std::int64_t, std::vector<WeightedProduct>>& byCard) {
    NestingStep step(path, cardId);
    const auto& lines = m_book.lines(cardId);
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
    std::unordered_map<std::int64_t, std::vector<WeightedProduct>> byCard;
    NestingPath path;
    collect(cardId, std::nullopt, path, byCard);

    const std::size_t n = m_vitamins.size();
    NutritionTotals totals;
    totals.vitamins.assign(n, 0.0);
    const std::map<std::int64_t, std::vector<WeightedProduct>> ordered(byCard.begin(),
                                                                       byCard.end());
    for (const auto& [ownerId, products] : ordered) {
        double f = 0, p = 0, c = 0, k = 0;
        std::vector<double> s(n, 0.0);
        for (const auto& product : products) {
            const Composition* composition = compositionOf(product.productId);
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
        const Losses& losses = lossesOf(ownerId);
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
    const NutritionTotals totals = compute(cardId);
    CardComposition c;
    c.cardId = cardId;
    c.vitamins = totals.vitamins;
    const auto card = m_db.queryFirst(QStringLiteral("SELECT vih FROM card_recipes WHERE id=?"),
                                      {idValue(cardId)});
    c.cardExists = card.has_value();
    if (!c.cardExists)
        return c;
    const db::Value vih = card->at(0);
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
    c.keptLosses = lossesOf(cardId).vitamins;
    return c;
}

void NutritionCalculator::write(const std::vector<CardComposition>& cards) {
    std::vector<const CardComposition*> present;
    for (const auto& c : cards) {
        if (!c.cardExists)
            continue;
        present.push_back(&c);
        m_db.execute(
            QStringLiteral("UPDATE card_recipes SET fat=?, protein=?, carbohyd=?, calories=?, "
                           "fat_vih=?, protein_vih=?, carbohyd_vih=?, calories_vih=? WHERE id=?"),
            {c.fat, c.protein, c.carbohyd, c.calories, c.fatVih, c.proteinVih, c.carbohydVih,
             c.caloriesVih, idValue(c.cardId)});
    }
    if (m_vitamins.empty() || present.empty())
        return;
    // The vitamin rows carry no index on their card: remove those of many cards with one
    // pass over the table.
    constexpr std::size_t kChunk = 5000;
    for (std::size_t from = 0; from < present.size(); from += kChunk) {
        const std::size_t to = std::min(present.size(), from + kChunk);
        QStringList marks;
        db::Params ids;
        for (std::size_t i = from; i < to; ++i) {
            marks << QStringLiteral("?");
            ids.push_back(idValue(present[i]->cardId));
        }
        m_db.execute(QStringLiteral("DELETE FROM card_vitamin WHERE id_card_recipes IN (") +
                         marks.join(QLatin1Char(',')) + QLatin1Char(')'),
                     ids);
    }
    const QString insertSql =
        QStringLiteral("INSERT INTO card_vitamin (id_card_recipes, id_vitamin, kol, kol_vih, vih, "
                       "kolpr) VALUES (?,?,?,?,?,?)");
    for (const CardComposition* c : present)
        for (std::size_t i = 0; i < m_vitamins.size(); ++i)
            m_db.execute(insertSql, {idValue(c->cardId), idValue(m_vitamins[i].id), c->vitamins[i],
                                     c->vitaminsVih[i], c->weight, c->keptLosses[i]});
}

std::vector<double> NutritionCalculator::store(std::int64_t cardId, bool fillResult) {
    const CardComposition c = prepare(cardId);
    db::Transaction transaction(m_db);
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
    db::Database* database = core::CurrentDatabase();
    if (!database)
        return {};
    return NutritionCalculator(*database).store(cardId, fillResult);
}

QStringList RecalcAllCardsNutrition() {
    CycleReport cycles;
    db::Database* database = core::CurrentDatabase();
    if (!database)
        return {};
    NutritionCalculator calculator(*database);
    calculator.preloadAll();
    std::vector<NutritionCalculator::CardComposition> cards;
    for (const auto& card :
         database->query(QStringLiteral("SELECT id FROM card_recipes ORDER BY id"))) {
        try {
            cards.push_back(calculator.prepare(card.at(0).toInt64()));
        } catch (const NestedCardCycle& cycle) {
            cycles.add(cycle);
        }
    }
    db::Transaction transaction(*database);
    calculator.write(cards);
    transaction.commit();
    return cycles.texts();
}

} // namespace calc
