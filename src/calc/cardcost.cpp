#include "cardcost.h"
#include "calc/quoting.h"

#include "core/boundset.h"
#include "core/dbhelpers.h"
#include "core/statustext.h"
#include "db/transaction.h"
#include "prompt/prompt.h"

namespace calc {

namespace {

QString recalcQuestion(const QString& categoryName) {
    return QStringLiteral("Пересчитать стоимость технологических карт категории ") +
           quoted(categoryName) + QStringLiteral("? ") + quoted(QStringLiteral("Да")) +
           QStringLiteral(" - пересчет стоимости карт только выбранной категории, ") +
           quoted(QStringLiteral("Нет")) +
           QStringLiteral(" - пересчет стоимости всех технологических карт, ") +
           quoted(QStringLiteral("Отмена")) + QStringLiteral(" - не пересчитывать.");
}

} // namespace

CardCostCalculator::CardCostCalculator(db::Database& database)
    : m_own(std::make_unique<Calculation>(database)), m_calc(*m_own) {}

void CardCostCalculator::prepare(std::int64_t cardId) {
    if (!m_plainCosts.contains(cardId))
        m_calc.prepareCards({cardId});
}

double CardCostCalculator::rawTotal(std::int64_t cardId, NestingPath& path) {
    NestingStep step(path, cardId, m_calc.report());
    if (!step)
        return 0;
    const bool seasonal = m_calc.settings().seasonal;
    double total = 0;
    const auto& lines = m_calc.recipes().lines(cardId);
    for (const auto& line : lines) {
        if (line.isCard)
            continue;
        const ProductInfo* product = m_calc.product(line.itemId);
        if (!product)
            continue;
        const double pricePerGram = PlannedPricePerGram(*product, false).value_or(0.0);
        const double gross = seasonal
                                 ? m_calc.seasonalBrutto(m_calc.today(), line.itemId, line.brutto)
                                 : line.brutto;
        total += gross * pricePerGram;
    }
    for (const auto& line : lines) {
        // A line naming its own card is a slip of the recipe, not a nesting.
        if (!line.isCard || line.itemId == cardId)
            continue;
        total += costWithoutMarkup(line.itemId, path) * line.netto / 100;
    }
    return total;
}

double CardCostCalculator::costWithoutMarkup(std::int64_t cardId, NestingPath& path) {
    const auto known = m_plainCosts.find(cardId);
    if (known != m_plainCosts.end())
        return known->second;
    const int cyclesBefore = m_calc.report().cyclesMet();
    const double rounded = RoundCost(rawTotal(cardId, path));
    // A cost that met a loop depends on where the walk entered it: never kept.
    if (m_calc.report().cyclesMet() == cyclesBefore)
        m_plainCosts.emplace(cardId, rounded);
    return rounded;
}

double CardCostCalculator::cost(std::int64_t cardId, bool withoutMarkup) {
    prepare(cardId);
    NestingPath path;
    if (withoutMarkup || !m_calc.settings().markupOn)
        return costWithoutMarkup(cardId, path);
    const double total = rawTotal(cardId, path);
    const double percent = m_calc.markupPercent(cardId);
    return RoundCost(total + total * percent / 100);
}

int CardCostCalculator::store(const std::vector<std::int64_t>& cardIds,
                              const std::function<void(int done)>& progress) {
    m_calc.prepareCards(cardIds);
    if (m_calc.settings().markupOn)
        m_calc.loadMarkups(cardIds);
    core::JsonRows costs;
    int written = 0;
    int done = 0;
    for (const auto cardId : cardIds) {
        const int cyclesBefore = m_calc.report().cyclesMet();
        const double value = RoundCost(cost(cardId));
        if (m_calc.report().cyclesMet() == cyclesBefore) {
            costs.add({db::Value(cardId), value});
            ++written;
        }
        if (progress)
            progress(++done);
    }
    if (costs.isEmpty())
        return 0;
    m_calc.database().execute(
        QStringLiteral("WITH v AS (SELECT value->>0 AS id, value->>1 AS cost FROM json_each(?)) "
                       "UPDATE card_recipes SET cost=v.cost FROM v WHERE card_recipes.id=v.id"),
        {costs.value()});
    return written;
}

double CalcCardCost(std::int64_t cardId, bool withoutMarkup) {
    if (!core::CurrentDatabase())
        return 0;
    return WithOwnCalculation(
        [&](Calculation& calc) { return CardCostCalculator(calc).cost(cardId, withoutMarkup); });
}

void RecalcCategoryCosts(std::int64_t categoryId) {
    db::Database* database = core::CurrentDatabase();
    if (!database)
        return;
    const QString name = core::LookupValue(QStringLiteral("SELECT tname FROM type_meal WHERE id=?"),
                                           QStringLiteral("tname"), {db::Value(categoryId)})
                             .toString();
    const auto answer = prompt::question(recalcQuestion(name), prompt::Buttons::YesNoCancel);
    db::RowSet cards;
    if (answer == prompt::Answer::Yes)
        cards = database->query(
            QStringLiteral("SELECT id FROM card_recipes WHERE id_type_meal=? ORDER BY id"),
            {db::Value(categoryId)});
    else if (answer == prompt::Answer::No)
        cards = database->query(QStringLiteral("SELECT id FROM card_recipes ORDER BY id"));
    else
        return;

    std::vector<std::int64_t> ids;
    for (const auto& card : cards)
        ids.push_back(card.at(0).toInt64());
    Calculation calc(*database);
    CardCostCalculator calculator(calc);
    if (answer == prompt::Answer::No)
        calculator.preloadAll();
    {
        db::Transaction transaction(*database);
        calculator.store(ids, [&](int done) {
            core::ShowStatusText(QStringLiteral("Пересчитана стоимость карт ") +
                                 QString::number(done) + QStringLiteral(" из ") +
                                 QString::number(ids.size()));
        });
        transaction.commit();
    }
    calc.report().showNew();
    if (!ids.empty()) {
        prompt::information(QStringLiteral("Пересчет выполнен."));
        core::ShowStatusText(QStringLiteral("Готово."));
    }
}

} // namespace calc
