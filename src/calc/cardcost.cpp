#include "cardcost.h"

#include "core/dbhelpers.h"
#include "core/statustext.h"
#include "db/transaction.h"
#include "nestedcardcycle.h"
#include "prompt/prompt.h"
#include "vb/clock.h"

namespace calc {

namespace {

db::Value idValue(std::int64_t id) {
    return db::Value(static_cast<long long>(id));
}

QString quoted(const QString& text) {
    return QLatin1Char('"') + text + QLatin1Char('"');
}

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
    : m_db(database), m_settings(KitchenSettings::read(database)), m_book(database),
      m_products(ReadProductInfo(database)), m_today(vb::Clock::today()) {
    if (m_settings.seasonal)
        m_seasons.emplace(database);
}

double CardCostCalculator::rawTotal(std::int64_t cardId, NestingPath& path) {
    NestingStep step(path, cardId);
    double total = 0;
    const auto& lines = m_book.lines(cardId);
    for (const auto& line : lines) {
        if (line.isCard)
            continue;
        const auto product = m_products.find(line.itemId);
        if (product == m_products.end())
            continue;
        const double pricePerGram = PlannedPricePerGram(product->second, false).value_or(0.0);
        const double gross =
            m_seasons ? m_seasons->brutto(m_today, line.itemId, line.brutto) : line.brutto;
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
    const double rounded = RoundCost(rawTotal(cardId, path));
    m_plainCosts.emplace(cardId, rounded);
    return rounded;
}

double CardCostCalculator::cost(std::int64_t cardId, bool withoutMarkup) {
    NestingPath path;
    if (withoutMarkup || !m_settings.markupOn)
        return costWithoutMarkup(cardId, path);
    const double total = rawTotal(cardId, path);
    const double percent =
        MarkupPercent(m_db.scalar(QStringLiteral("SELECT nacenka FROM card_recipes WHERE id=?"),
                                  {idValue(cardId)}),
                      m_settings);
    return RoundCost(total + total * percent / 100);
}

void CardCostCalculator::store(std::int64_t cardId) {
    m_db.execute(QStringLiteral("UPDATE card_recipes SET cost=? WHERE id=?"),
                 {db::Value(RoundCost(cost(cardId))), idValue(cardId)});
}

double CalcCardCost(std::int64_t cardId, bool withoutMarkup) {
    db::Database* database = core::CurrentDatabase();
    if (!database)
        return 0;
    return CardCostCalculator(*database).cost(cardId, withoutMarkup);
}

void RecalcCategoryCosts(std::int64_t categoryId) {
    db::Database* database = core::CurrentDatabase();
    if (!database)
        return;
    const QString name = core::LookupValue(QStringLiteral("SELECT tname FROM type_meal WHERE id=?"),
                                           QStringLiteral("tname"), {idValue(categoryId)})
                             .toString();
    const auto answer = prompt::question(recalcQuestion(name), prompt::Buttons::YesNoCancel);
    db::RowSet cards;
    if (answer == prompt::Answer::Yes)
        cards = database->query(
            QStringLiteral("SELECT id FROM card_recipes WHERE id_type_meal=? ORDER BY id"),
            {idValue(categoryId)});
    else if (answer == prompt::Answer::No)
        cards = database->query(QStringLiteral("SELECT id FROM card_recipes ORDER BY id"));
    else
        return;

    CardCostCalculator calculator(*database);
    calculator.preloadAll();
    CycleReport cycles;
    int done = 0;
    {
        db::Transaction transaction(*database);
        for (const auto& card : cards) {
            try {
                calculator.store(card.at(0).toInt64());
            } catch (const NestedCardCycle& cycle) {
                cycles.add(cycle);
            }
            ++done;
            core::ShowStatusText(QStringLiteral("Пересчитана стоимость карт ") +
                                 QString::number(done) + QStringLiteral(" из ") +
                                 QString::number(cards.size()));
        }
        transaction.commit();
    }
    if (!cycles.isEmpty())
        prompt::warning(cycles.texts().join(QLatin1Char('\n')));
    if (done > 0) {
        prompt::information(QStringLiteral("Пересчет выполнен."));
        core::ShowStatusText(QStringLiteral("Готово."));
    }
}

} // namespace calc
