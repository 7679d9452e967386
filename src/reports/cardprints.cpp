/*
 * Builds the calculation card of one dish on a workbook sheet. PrintCalcCard reads the card head,
 * chooses the weights (100 g, or one per output that OutputWeights finds), prepares a calculation
 * for the card, and for each weight asks CostLines for the expanded products with their prices by
 * the date. A product keeps one row for all the weights, found by its name in rowOf, while each
 * weight gets its own group of three columns. The totals, markup and sale price go under the
 * table, and then come the frame, the title merge across the table and FinishPrint.
 */
#include "cardprints.h"

#include "cardparts.h"
#include "printcells.h"

#include "calc/calculation.h"
#include "calc/kitchensettings.h"
#include "calc/nutrition.h"
#include "calc/prices.h"
#include "calc/quantities.h"
#include "core/dbhelpers.h"
#include "core/statustext.h"
#include "prompt/prompt.h"
#include "vb/vb.h"

#include <map>

#include <algorithm>

namespace reports {

using office::CellRange;

namespace {

// One product of the card for one weight, with its quantity already divided by the product's unit
// factor.
struct CostLine {
    QString name;
    QString unit;
    double quantity = 0; // in the product's unit
    double price = 0;    // per unit
};

// The products of the dish for the weight, each with its gross quantity in its own unit and
// its price per unit.
std::vector<CostLine> CostLines(calc::Calculation& calc, std::int64_t cardId, double weight,
                                const QDate& date, bool plannedPrices) {
    // Gross amounts are summed per product id, because the same product can come from several
    // expanded lines, so each product gets a single line.
    std::map<std::int64_t, double> grams;
    for (const calc::ExpandedLine& l : calc::ExpandCard(calc, cardId, weight, cardId))
        grams[l.productId] += l.brutto;
    std::vector<CostLine> out;
    for (const auto& [productId, gross] : grams) {
        const calc::ProductInfo* p = calc.product(productId);
        if (!p)
            continue;
        // A product without a positive unit factor gets quantity 0 instead of a division by zero;
        // for example, 250 gross with a factor of 1000 gives 0.25.
        const double factor = p->unitFactor.value_or(0);
        CostLine line{p->name, p->unitName, factor > 0 ? gross / factor : 0, 0};
        const std::optional<double> delivered =
            plannedPrices ? std::nullopt : calc.lastDeliveryPrice(date, productId);
        // The delivery price is multiplied by the unit factor to make it a price per the product's
        // unit, while the planned price is used as stored. The planned price is also used when
        // planned prices are asked for or when there was no delivery by the date.
        line.price = delivered ? *delivered * factor : p->plannedPrice.toDouble();
        out.push_back(line);
    }
    // Each weight's lines come in name order, so the first weight fixes the row order; a product
    // that only a later weight has is added below the others.
    std::sort(out.begin(), out.end(),
              [](const CostLine& a, const CostLine& b) { return a.name < b.name; });
    return out;
}

} // namespace

void PrintCalcCard(std::int64_t cardId, bool byOutputs, const QDate& date, bool plannedPrices) {
    db::Database* database = core::CurrentDatabase();
    if (!database)
        return;
    // A card id of 0 counts as no dish chosen and gets the same warning as a card that cannot be
    // read.
    const std::optional<CardHead> card = cardId == 0 ? std::nullopt : ReadCard(*database, cardId);
    if (!card) {
        prompt::warning(QStringLiteral("Не выбрано блюдо. Печать калькуляционной карточки "
                                       "невозможна."));
        return;
    }
    // The weights: 100 g, or the output of each type of eaters that has one.
    QList<CardWeight> weights;
    if (byOutputs) {
        weights = OutputWeights(*database, cardId);
        // With outputs asked for but none recorded, the print stops before any workbook is made.
        if (weights.isEmpty()) {
            prompt::warning(QStringLiteral("У блюда нет выходов по категориям довольствующихся. "
                                           "Печать калькуляционной карточки невозможна."));
            return;
        }
    } else {
        weights.append(Per100g());
    }
    core::ShowStatusText(QStringLiteral("Идет создание печатной формы калькуляционной карточки."));
    office::Workbook book = DocumentBook(QStringLiteral("Калькуляционная карточка (шаблон).xlsx"));
    office::Sheet& sheet = book.activeSheet();
    sheet.setValue(1, 1, QStringLiteral("Калькуляционная карточка ") + card->name);
    sheet.setValue(2, 1,
                   QStringLiteral("Цены на ") + date.toString(QStringLiteral("dd.MM.yyyy")) +
                       (plannedPrices ? QStringLiteral(", плановые")
                                      : QStringLiteral(", по последней поставке")));
    calc::Calculation calc(*database);
    calc.prepareCards({cardId});
    const calc::KitchenSettings& kitchen = calc.settings();
    // When the kitchen's markup is off, the markup row shows 0 and the sale price equals the raw
    // total.
    const double markup = kitchen.markupOn ? calc::MarkupPercent(card->markup, kitchen) : 0;
    // Rows of the products, in name order, the same for every weight.
    std::map<QString, int> rowOf;
    // Row 4 is the last head row, so product rows start at 5, and column 1 numbers them from 1
    // (row minus 4).
    int lastRow = 4;
    for (int w = 0; w < weights.size(); ++w) {
        // For example, the second weight (w = 1) takes columns 7 to 9.
        const int col = 4 + w * 3; // quantity, price, sum of this weight
        sheet.setValue(3, col, weights.at(w).label);
        sheet.merge(CellRange::of(3, col, 3, col + 2));
        sheet.setValue(4, col, QStringLiteral("Количество"));
        sheet.setValue(4, col + 1, QStringLiteral("Цена за ед., руб."));
        sheet.setValue(4, col + 2, QStringLiteral("Сумма, руб."));
        double total = 0;
        for (const CostLine& line :
             CostLines(calc, cardId, weights.at(w).grams, date, plannedPrices)) {
            auto it = rowOf.find(line.name);
            if (it == rowOf.end()) {
                it = rowOf.emplace(line.name, ++lastRow).first;
                sheet.setValue(it->second, 1, static_cast<double>(it->second - 4));
                sheet.setValue(it->second, 2, line.name);
                sheet.setValue(it->second, 3, line.unit);
            }
            // Each sum is rounded to two places before it is added, so the total matches the sums
            // printed above it.
            const double sum = vb::Round(line.quantity * line.price, 2);
            total += sum;
            sheet.setValue(it->second, col, vb::Round(line.quantity, 3));
            sheet.setValue(it->second, col + 1, vb::Round(line.price, 2));
            sheet.setValue(it->second, col + 2, sum);
        }
        total = vb::Round(total, 2);
        const int end = std::max(lastRow, 4 + static_cast<int>(rowOf.size()));
        sheet.setValue(end + 1, col + 2, total);
        sheet.setValue(end + 2, col + 2, markup);
        // Sale price is total × (1 + markup / 100); for example, 120.00 with a markup of 25 gives
        // 150.00.
        sheet.setValue(end + 3, col + 2, vb::Round(total * (1 + markup / 100), 2));
    }
    const int end = 4 + static_cast<int>(rowOf.size());
    // For example, two weights give lastCol = 3 + 6 = 9.
    const int lastCol = 3 + static_cast<int>(weights.size()) * 3;
    const QStringList totals = {QStringLiteral("Итого стоимость сырья, руб."),
                                QStringLiteral("Наценка, %"),
                                QStringLiteral("Продажная цена, руб.")};
    for (int i = 0; i < totals.size(); ++i) {
        sheet.setValue(end + 1 + i, 2, totals.at(i));
        sheet.setBold(CellRange::of(end + 1 + i, 1, end + 1 + i, lastCol), true);
    }
    // The frame runs from the weight-label row 3 down to the sale price row.
    Frame(sheet, 3, 1, end + 3, lastCol);
    // The title stands over the whole table, however many weights it has.
    sheet.merge(CellRange::of(1, 1, 1, lastCol));
    FinishPrint(book, QStringLiteral("Калькуляционная карточка ") + card->name,
                EndTextsOf(QStringLiteral("калькуляционной карточки")));
}

} // namespace reports
