// The main form of the technological cards.
#include "cardparts.h"
#include "cardprints.h"
#include "haccp.h"
#include "printcells.h"

#include "calc/calculation.h"
#include "calc/nutrition.h"
#include "calc/quantities.h"
#include "core/dbhelpers.h"
#include "core/statustext.h"
#include "prompt/prompt.h"
#include "vb/vb.h"

#include <QHash>

#include <algorithm>
#include <map>
#include <set>

namespace reports {

namespace {

using office::CellRange;

const QString kNoCard =
    QStringLiteral("Не выбрано блюдо. Печать технологической карты невозможна.");

std::optional<QString> Part(const db::Value& value) {
    const QString text = value.toString().trimmed();
    return value.isNull() || text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}

// The organisation, the director and the head nurse above a card.
QStringList Requisites(db::Database& database) {
    const auto row = database.queryFirst(QStringLiteral(
        "SELECT Naim AS naim, ImDir AS imdir, OtchDir AS otchdir, FamDir AS famdir, ImMS AS imms, "
        "OtchMS AS otchms, FamMS AS famms FROM INF ORDER BY IDLU LIMIT 1"));
    if (!row)
        return {};
    const auto person = [&row](const QString& post, int first) {
        return post + QStringLiteral(" ________________ ") +
               DirectorInitials(Part(row->at(first)), Part(row->at(first + 1)),
                                Part(row->at(first + 2)));
    };
    return {OneLine(row->at(0).toString()), person(QStringLiteral("Руководитель"), 1),
            person(QStringLiteral("Медицинская сестра"), 4)};
}

// "№" and "Наименование сырья" over two rows, then per weight its label over "Брутто, г" and
// "Нетто, г". Answers the last column.
int LinesHeader(office::Sheet& sheet, int row, const QList<CardWeight>& weights) {
    sheet.setValue(row, 1, QStringLiteral("№"));
    sheet.merge(CellRange::of(row, 1, row + 1, 1));
    sheet.setValue(row, 2, QStringLiteral("Наименование сырья"));
    sheet.merge(CellRange::of(row, 2, row + 1, 2));
    int col = 3;
    for (const CardWeight& weight : weights) {
        sheet.setValue(row, col, weight.label);
        sheet.merge(CellRange::of(row, col, row, col + 1));
        sheet.setValue(row + 1, col, QStringLiteral("Брутто, г"));
        sheet.setValue(row + 1, col + 1, QStringLiteral("Нетто, г"));
        col += 2;
    }
    const CellRange head = CellRange::of(row, 1, row + 1, col - 1);
    sheet.setBold(head, true);
    sheet.setWrap(head, true);
    sheet.setHAlign(head, office::HAlign::Center);
    sheet.setVAlign(head, office::VAlign::Center);
    return col - 1;
}

struct LineAmounts {
    QString name;
    std::vector<std::pair<double, double>> grams; // gross and net per weight
};

// Numbered rows after the row r; answers the last row written.
int WriteAmounts(office::Sheet& sheet, int r, const std::vector<LineAmounts>& lines) {
    int n = 0;
    for (const LineAmounts& line : lines) {
        ++r;
        sheet.setValue(r, 1, static_cast<double>(++n));
        sheet.setValue(r, 2, line.name);
        int col = 3;
        for (const auto& [gross, net] : line.grams) {
            sheet.setValue(r, col++, vb::Round(gross, 2));
            sheet.setValue(r, col++, vb::Round(net, 2));
        }
    }
    return r;
}

// The card's own recipe lines for each weight (the lines hold grams per 100 g of the dish).
std::vector<LineAmounts> RecipeAmounts(calc::Calculation& calc, db::Database& database,
                                       std::int64_t cardId, const QList<CardWeight>& weights) {
    std::vector<LineAmounts> out;
    for (const calc::RecipeLine& line : calc.recipes().lines(cardId)) {
        LineAmounts amounts;
        amounts.name = RecipeLineName(calc, database, line);
        for (const CardWeight& w : weights)
            amounts.grams.emplace_back(line.brutto * w.grams / 100, line.netto * w.grams / 100);
        out.push_back(amounts);
    }
    return out;
}

// The products of the dish with its nested dishes, by name, for each weight.
std::vector<LineAmounts> TotalAmounts(calc::Calculation& calc, std::int64_t cardId,
                                      const QList<CardWeight>& weights) {
    std::map<QString, LineAmounts> total;
    for (int w = 0; w < weights.size(); ++w)
        for (const calc::ExpandedLine& l :
             calc::ExpandCard(calc, cardId, weights.at(w).grams, cardId)) {
            const calc::ProductInfo* p = calc.product(l.productId);
            LineAmounts& sum = total[p ? p->name : QString()];
            sum.name = p ? p->name : QString();
            sum.grams.resize(static_cast<std::size_t>(weights.size()));
            sum.grams[static_cast<std::size_t>(w)].first += l.brutto;
            sum.grams[static_cast<std::size_t>(w)].second += l.netto;
        }
    std::vector<LineAmounts> out;
    for (auto& [name, sum] : total)
        out.push_back(std::move(sum));
    return out;
}

// The nested dishes of the card, at every depth, each once, in the order of the lines.
void NestedCards(calc::Calculation& calc, std::int64_t cardId, std::set<std::int64_t>& seen,
                 std::vector<std::int64_t>& out) {
    for (const calc::RecipeLine& line : calc.recipes().lines(cardId))
        if (line.isCard && line.itemExists && seen.insert(line.itemId).second) {
            out.push_back(line.itemId);
            NestedCards(calc, line.itemId, seen, out);
        }
}

// A titled table of amounts after the row r; answers its last row.
int AmountsTable(office::Sheet& sheet, int r, const QString& title,
                 const QList<CardWeight>& weights, const std::vector<LineAmounts>& lines) {
    r += 2;
    const int lastCol = 2 + 2 * static_cast<int>(weights.size());
    Section(sheet, r, title, lastCol);
    const int head = r + 1;
    LinesHeader(sheet, head, weights);
    r = WriteAmounts(sheet, head + 1, lines);
    Frame(sheet, head, 1, r, lastCol);
    return r;
}

QHash<qint64, double> CardVitaminAmounts(db::Database& database, std::int64_t cardId) {
    QHash<qint64, double> amounts; // the last stored row of a vitamin wins
    database.forEachRow(QStringLiteral("SELECT id_vitamin AS vid, kol AS q FROM card_vitamin "
                                       "WHERE id_card_recipes = ? ORDER BY IDcv"),
                        {DbId(cardId)}, [&amounts](const db::Row& row) {
                            amounts.insert(row.at(0).toInt64(), row.at(1).toDouble());
                        });
    return amounts;
}

} // namespace

void PrintTechCards(const std::vector<std::int64_t>& cardIds, const TechCardOptions& options) {
    db::Database* database = core::CurrentDatabase();
    if (!database)
        return;
    if (cardIds.empty() || (cardIds.size() == 1 && cardIds.front() == 0)) {
        prompt::warning(kNoCard);
        return;
    }
    core::ShowStatusText(QStringLiteral("Идет создание печатной формы технологических карт."));
    office::Workbook book = DocumentBook(QStringLiteral("Технологическая карта (шаблон).xlsx"));
    office::Sheet& sheet = book.activeSheet();
    calc::Calculation calc(*database);
    calc.prepareCards(cardIds);
    const std::vector<calc::CardVitamin> vitamins = calc::ReadCardVitamins(*database);
    const QStringList requisites = options.requisites ? Requisites(*database) : QStringList();
    int r = 0;
    std::vector<office::KeptRows> cards;
    int widest = 4;
    QString stemName;
    for (std::int64_t cardId : cardIds) {
        const std::optional<CardHead> card = ReadCard(*database, cardId);
        if (!card)
            continue;
        stemName = card->name;
        QList<CardWeight> weights;
        if (options.byOutputs)
            weights = OutputWeights(*database, cardId);
        if (weights.isEmpty())
            weights.append(Per100g());
        const int lastCol = 2 + 2 * static_cast<int>(weights.size());
        widest = std::max(widest, lastCol);
        if (r > 0) {
            // The rows between two cards end the card before, so that a page opens with a card.
            r += 2;
            cards.back().bottom = r;
            if (options.onePerPage)
                sheet.addPageBreakBefore(r);
        }
        const int cardTop = r + 1;
        for (const QString& line : requisites)
            sheet.setValue(++r, 1, line);
        ++r;
        Title(sheet, r, lastCol, QStringLiteral("Технологическая карта № ") + card->number, 12);
        Section(sheet, ++r, QStringLiteral("Наименование блюда: ") + card->name, lastCol);
        cards.push_back({cardTop, 0, {r - 1, r}});
        sheet.setValue(++r, 1,
                       QStringLiteral("Номер рецептуры: ") + card->recipeNumber +
                           QStringLiteral(", сборник рецептур: ") + card->collection);
        sheet.merge(CellRange::of(r, 1, r, lastCol));
        const int head = ++r;
        LinesHeader(sheet, head, weights);
        r = WriteAmounts(sheet, head + 1, RecipeAmounts(calc, *database, cardId, weights));
        ++r;
        sheet.setValue(r, 2, QStringLiteral("Выход, г"));
        for (int w = 0; w < weights.size(); ++w)
            sheet.setValue(r, 4 + 2 * w, weights.at(w).grams);
        sheet.setBold(CellRange::of(r, 2, r, lastCol), true);
        Frame(sheet, head, 1, r, lastCol);

        std::set<std::int64_t> seen{cardId};
        std::vector<std::int64_t> nested;
        NestedCards(calc, cardId, seen, nested);
        if (options.nestedRecipes)
            for (std::int64_t nestedId : nested)
                r = AmountsTable(sheet, r,
                                 QStringLiteral("Рецептура вложенного блюда \"") +
                                     CardName(*database, nestedId) + QStringLiteral("\""),
                                 {Per100g()},
                                 RecipeAmounts(calc, *database, nestedId, {Per100g()}));
        if (options.totalUse && !nested.empty())
            r = AmountsTable(sheet, r,
                             QStringLiteral("Общий расход продуктов с учетом вложенных рецептур"),
                             weights, TotalAmounts(calc, cardId, weights));

        r += 2;
        Section(sheet, r, QStringLiteral("Химический состав на 100 г блюда"), lastCol);
        const QList<QPair<QString, double>> nutrients = {
            {QStringLiteral("Белки, г"), card->protein},
            {QStringLiteral("Жиры, г"), card->fat},
            {QStringLiteral("Углеводы, г"), card->carbohyd},
            {QStringLiteral("Калорийность, ккал"), card->calories}};
        const int first = r + 1;
        const auto composition = [&sheet, &r](const QString& caption, double value) {
            sheet.setValue(++r, 2, caption);
            sheet.merge(CellRange::of(r, 2, r, 3));
            sheet.setValue(r, 4, value);
        };
        for (const auto& [caption, value] : nutrients)
            composition(caption, value);
        const QHash<qint64, double> amounts = CardVitaminAmounts(*database, cardId);
        for (const calc::CardVitamin& v : vitamins)
            composition(v.shortName + QStringLiteral(", мг"), amounts.value(v.id));
        Frame(sheet, first, 2, r, 4);
        r += 2;
        Section(sheet, r, QStringLiteral("Технология приготовления"), lastCol);
        ++r;
        TextRow(sheet, r, card->technology, lastCol);
        cards.back().bottom = r;
    }
    if (r == 0) {
        prompt::warning(kNoCard);
        return;
    }
    for (int c = 5; c <= widest; ++c)
        sheet.setColumnWidth(c, 14);
    const QString stem = cardIds.size() == 1 ? QStringLiteral("Технологическая карта ") + stemName
                                             : QStringLiteral("Технологические карты");
    LayOutCards(sheet, std::move(cards));
    FinishPrint(book, stem, EndTextsOf(QStringLiteral("технологической карты")));
}

} // namespace reports
