#include "nestedcardcycle.h"

#include "core/dbhelpers.h"

#include <algorithm>

namespace calc {

namespace {

QString cardLabel(std::int64_t cardId) {
    QString name;
    if (db::Database* database = core::CurrentDatabase()) {
        try {
            name = database
                       ->scalar(QStringLiteral("SELECT cname FROM card_recipes WHERE id=?"),
                                {db::Value(static_cast<long long>(cardId))})
                       .toString();
        } catch (const std::exception&) {
        }
    }
    if (name.isEmpty())
        name = QStringLiteral("№") + QString::number(cardId);
    return QLatin1Char('"') + name + QLatin1Char('"');
}

QString cycleText(const std::vector<std::int64_t>& chain) {
    QStringList names;
    for (const auto id : chain)
        names << cardLabel(id);
    return QStringLiteral("Технологическая карта ") + names.front() +
           QStringLiteral(" входит сама в себя через вложенные карты: ") +
           names.join(QStringLiteral(" → ")) +
           QStringLiteral(". Расчет по этой карте невозможен, исправьте рецептуру.");
}

} // namespace

NestedCardCycle::NestedCardCycle(std::vector<std::int64_t> chain, QString text)
    : std::runtime_error(text.toStdString()), m_chain(std::move(chain)), m_text(std::move(text)) {}

void CycleReport::add(const NestedCardCycle& cycle) {
    std::vector<std::int64_t> members = cycle.chain();
    std::sort(members.begin(), members.end());
    members.erase(std::unique(members.begin(), members.end()), members.end());
    if (std::find(m_loops.begin(), m_loops.end(), members) != m_loops.end())
        return;
    m_loops.push_back(std::move(members));
    m_texts << cycle.text();
}

void NestingPath::enter(std::int64_t cardId) {
    const auto found = std::find(m_cards.begin(), m_cards.end(), cardId);
    if (found != m_cards.end()) {
        std::vector<std::int64_t> chain(found, m_cards.end());
        chain.push_back(cardId);
        throw NestedCardCycle(chain, cycleText(chain));
    }
    m_cards.push_back(cardId);
}

} // namespace calc
