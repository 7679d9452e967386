#include "nestedcardcycle.h"
#include "calc/quoting.h"

#include "core/dbhelpers.h"
#include "prompt/prompt.h"

#include <algorithm>

namespace calc {

namespace {

QString cardLabel(db::Database* database, std::int64_t cardId) {
    QString name;
    if (!database)
        database = core::CurrentDatabase();
    if (database) {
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
    return quoted(name);
}

QString cycleText(db::Database* database, const std::vector<std::int64_t>& chain) {
    QStringList names;
    for (const auto id : chain)
        names << cardLabel(database, id);
    return QStringLiteral("Технологическая карта ") + names.front() +
           QStringLiteral(" входит сама в себя через вложенные карты: ") +
           names.join(QStringLiteral(" → ")) +
           QStringLiteral(". Расчет по этой карте невозможен, исправьте рецептуру.");
}

} // namespace

NestedCardCycle::NestedCardCycle(std::vector<std::int64_t> chain, QString text)
    : std::runtime_error(text.toStdString()), m_chain(std::move(chain)), m_text(std::move(text)) {}

NestedCardCycle::NestedCardCycle(std::vector<std::int64_t> chain, db::Database* database)
    : NestedCardCycle(chain, cycleText(database, chain)) {}

void CalcReport::add(const NestedCardCycle& cycle) {
    ++m_cyclesMet;
    std::vector<std::int64_t> members = cycle.chain();
    std::sort(members.begin(), members.end());
    members.erase(std::unique(members.begin(), members.end()), members.end());
    if (std::find(m_loops.begin(), m_loops.end(), members) != m_loops.end())
        return;
    m_loops.push_back(std::move(members));
    addText(cycle.text());
}

void CalcReport::addCycle(const std::vector<std::int64_t>& chain) {
    std::vector<std::int64_t> members = chain;
    std::sort(members.begin(), members.end());
    members.erase(std::unique(members.begin(), members.end()), members.end());
    if (std::find(m_loops.begin(), m_loops.end(), members) != m_loops.end()) {
        ++m_cyclesMet; // named already: no need to read the names again
        return;
    }
    add(NestedCardCycle(chain, m_db));
}

void CalcReport::addZeroFactor(const QString& productName, const QString& unitName) {
    addText(QStringLiteral("Продукт ") + quoted(productName) +
            QStringLiteral(" не учтен в расчете: у его единицы измерения ") + quoted(unitName) +
            QStringLiteral(" коэффициент пересчета равен 0. Исправьте справочник ") +
            quoted(QStringLiteral("Единицы измерения")) + QLatin1Char('.'));
}

void CalcReport::addText(const QString& text) {
    if (!m_texts.contains(text))
        m_texts << text;
}

void CalcReport::showNew() {
    if (m_shown >= m_texts.size())
        return;
    prompt::warning(m_texts.mid(m_shown).join(QLatin1Char('\n')));
    m_shown = static_cast<int>(m_texts.size());
}

std::vector<std::int64_t> NestingPath::loopTo(std::int64_t cardId) const {
    const auto found = std::find(m_cards.begin(), m_cards.end(), cardId);
    if (found == m_cards.end())
        return {};
    std::vector<std::int64_t> chain(found, m_cards.end());
    chain.push_back(cardId);
    return chain;
}

void NestingPath::enter(std::int64_t cardId) {
    const auto chain = loopTo(cardId);
    if (!chain.empty())
        throw NestedCardCycle(chain, nullptr);
    m_cards.push_back(cardId);
}

bool NestingPath::tryEnter(std::int64_t cardId, CalcReport& report) {
    const auto chain = loopTo(cardId);
    if (!chain.empty()) {
        report.addCycle(chain);
        return false;
    }
    m_cards.push_back(cardId);
    return true;
}

} // namespace calc
