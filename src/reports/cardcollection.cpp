// The second form of the technological cards: the cards one after another on one sheet, by
// dish categories, as a recipe collection prints them.
#include "cardparts.h"
#include "cardprints.h"
#include "printcells.h"

#include "calc/calculation.h"
#include "core/dbhelpers.h"
#include "core/statustext.h"
#include "db/sqlfunctions.h"
#include "prompt/prompt.h"
#include "vb/vb.h"

#include <algorithm>

namespace reports {

namespace {

using office::CellRange;

constexpr int kLastCol = 4;

struct CollectedCard {
    std::int64_t id = 0;
    CardHead head;
};

// The readable cards, by category name; within a category in the order given.
std::vector<CollectedCard> Collect(db::Database& database,
                                   const std::vector<std::int64_t>& cardIds) {
    std::vector<CollectedCard> cards;
    for (std::int64_t id : cardIds)
        if (std::optional<CardHead> head = ReadCard(database, id))
            cards.push_back({id, *head});
    std::stable_sort(cards.begin(), cards.end(),
                     [](const CollectedCard& a, const CollectedCard& b) {
                         return db::compareNoCase(a.head.categoryName, b.head.categoryName) < 0;
                     });
    return cards;
}

QString Composition(const CardHead& card) {
    const auto number = [](double value) { return vb::NumberToText(vb::Round(value, 2)); };
    return QStringLiteral("Химический состав на 100 г: белки ") + number(card.protein) +
           QStringLiteral(" г, жиры ") + number(card.fat) + QStringLiteral(" г, углеводы ") +
           number(card.carbohyd) + QStringLiteral(" г, калорийность ") + number(card.calories) +
           QStringLiteral(" ккал.");
}

// One card after the row r; answers its last row.
int WriteCard(office::Sheet& sheet, int r, calc::Calculation& calc, db::Database& database,
              const CollectedCard& card) {
    r += 2;
    sheet.setValue(r, 1,
                   QStringLiteral("Рецептура № ") + card.head.number + QStringLiteral(". ") +
                       card.head.name);
    sheet.merge(CellRange::of(r, 1, r, kLastCol));
    sheet.setBold(CellRange::cell(r, 1), true);
    if (!card.head.collection.isEmpty() || !card.head.recipeNumber.isEmpty())
        TextRow(sheet, ++r,
                QStringLiteral("Сборник рецептур: ") + card.head.collection +
                    QStringLiteral(", № рецептуры ") + card.head.recipeNumber,
                kLastCol);
    const int head = ++r;
    const QStringList headings = {QStringLiteral("№"), QStringLiteral("Наименование сырья"),
                                  QStringLiteral("Брутто, г"), QStringLiteral("Нетто, г")};
    for (int c = 0; c < headings.size(); ++c)
        sheet.setValue(head, c + 1, headings.at(c));
    sheet.setBold(CellRange::of(head, 1, head, kLastCol), true);
    sheet.setHAlign(CellRange::of(head, 1, head, kLastCol), office::HAlign::Center);
    int n = 0;
    for (const calc::RecipeLine& line : calc.recipes().lines(card.id)) {
        ++r;
        sheet.setValue(r, 1, static_cast<double>(++n));
        sheet.setValue(r, 2, RecipeLineName(calc, database, line));
        sheet.setValue(r, 3, vb::Round(line.brutto, 2));
        sheet.setValue(r, 4, vb::Round(line.netto, 2));
    }
    ++r;
    sheet.setValue(r, 2, QStringLiteral("Выход, г"));
    sheet.setValue(r, 4, 100.0);
    sheet.setBold(CellRange::of(r, 2, r, kLastCol), true);
    Frame(sheet, head, 1, r, kLastCol);
    TextRow(sheet, ++r, Composition(card.head), kLastCol);
    if (!card.head.technology.trimmed().isEmpty())
        TextRow(sheet, ++r,
                QStringLiteral("Технология приготовления: ") + OneLine(card.head.technology),
                kLastCol);
    return r;
}

} // namespace

void PrintTechCardCollection(const std::vector<std::int64_t>& cardIds) {
    db::Database* database = core::CurrentDatabase();
    if (!database)
        return;
    const std::vector<CollectedCard> cards = Collect(*database, cardIds);
    if (cards.empty()) {
        prompt::warning(
            QStringLiteral("Не выбрано блюдо. Печать технологической карты невозможна."));
        return;
    }
    core::ShowStatusText(QStringLiteral("Идет создание печатной формы технологических карт."));
    office::Workbook book =
        DocumentBook(QStringLiteral("Сборник технологических карт (шаблон).xlsx"));
    office::Sheet& sheet = book.activeSheet();
    std::vector<std::int64_t> ids;
    for (const CollectedCard& card : cards)
        ids.push_back(card.id);
    calc::Calculation calc(*database);
    calc.prepareCards(ids);
    int r = 1; // the template's title
    QString category;
    // Every card stays on one page, a category's heading with its first card (with the first
    // rows of a card taller than a page).
    std::vector<office::KeptRows> kept;
    for (std::size_t i = 0; i < cards.size(); ++i) {
        // The row between two cards ends the card before, so that a page opens with a card.
        if (!kept.empty())
            kept[kept.size() - (kept.back().names.empty() ? 3 : 1)].bottom = r + 1;
        int heading = 0;
        if (i == 0 || cards.at(i).head.categoryName != category) {
            category = cards.at(i).head.categoryName;
            r += 2;
            Title(sheet, r, kLastCol,
                  category.isEmpty() ? QStringLiteral("Без категории") : category.toUpper(), 12);
            heading = r;
        }
        const int top = r + 2;
        r = WriteCard(sheet, r, calc, *database, cards.at(i));
        kept.push_back({top, r, {top}});
        if (heading > 0) {
            kept.push_back({heading, r, {}});
            kept.push_back({heading, std::min(r, top + 4), {}});
        }
    }
    const QString stem = cards.size() == 1 ? QStringLiteral("Сборник технологических карт ") +
                                                 cards.front().head.name
                                           : QStringLiteral("Сборник технологических карт");
    LayOutCards(sheet, std::move(kept));
    FinishPrint(book, stem, EndTextsOf(QStringLiteral("технологических карт")));
}

} // namespace reports
