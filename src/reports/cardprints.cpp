#include "cardprints.h"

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

namespace {

using office::CellRange;

struct CardHead {
    QString name;
    QString number;
    QString recipeNumber;
    QString collection;
    QString technology;
    double protein = 0, fat = 0, carbohyd = 0, calories = 0;
    db::Value markup;
};

std::optional<CardHead> ReadCard(db::Database& database, std::int64_t cardId) {
    const auto row = database.queryFirst(
        QStringLiteral("SELECT c.cname AS cname, c.number AS number, c.numRec AS numrec, "
                       "r.namesh AS namesh, c.description AS description, c.protein AS protein, "
                       "c.fat AS fat, c.carbohyd AS carbohyd, c.calories AS calories, "
                       "c.nacenka AS nacenka FROM card_recipes AS c LEFT JOIN receptur AS r "
                       "ON r.id = c.id_receptur WHERE c.id = ?"),
        {DbId(cardId)});
    if (!row)
        return std::nullopt;
    return CardHead{row->at(0).toString(), row->at(1).toString(),
                    row->at(2).toString(), row->at(3).toString(),
                    row->at(4).toString(), row->at(5).toDouble(),
                    row->at(6).toDouble(), row->at(7).toDouble(),
                    row->at(8).toDouble(), row->at(9)};
}

// The output of the dish for the type of eaters (its first output), 100 when none is given.
double OutputWeight(db::Database& database, std::int64_t cardId, std::int64_t eaterTypeId) {
    if (eaterTypeId == 0)
        return 100;
    const db::Value output = database.scalar(
        QStringLiteral("SELECT ifnull(output1, 0) + ifnull(output2, 0) + ifnull(output3, 0) "
                       "FROM output WHERE id_card_recipe = ? AND id_type_eating = ?"),
        {DbId(cardId), DbId(eaterTypeId)});
    return output.isNull() ? 100 : output.toDouble();
}

void Section(office::Sheet& sheet, int row, const QString& text) {
    sheet.setValue(row, 1, text);
    sheet.merge(CellRange::of(row, 1, row, 4));
    sheet.setBold(CellRange::cell(row, 1), true);
}

} // namespace

TechCardOptions TechCardOptions::fromSettingsRow() {
    TechCardOptions options;
    options.onePerPage =
        core::LookupValue(QStringLiteral("SELECT TKlist FROM INF"), QStringLiteral("TKlist"))
            .toBool();
    options.requisites = core::LookupValue(QStringLiteral("SELECT DopRekvizit FROM INF"),
                                           QStringLiteral("DopRekvizit"))
                             .toBool();
    return options;
}

void PrintTechCards(const std::vector<std::int64_t>& cardIds, const TechCardOptions& options) {
    db::Database* database = core::CurrentDatabase();
    if (!database)
        return;
    if (cardIds.empty() || (cardIds.size() == 1 && cardIds.front() == 0)) {
        prompt::warning(QStringLiteral("Не выбрано блюдо. Печать технологической карты "
                                       "невозможна."));
        return;
    }
    core::ShowStatusText(QStringLiteral("Идет создание печатной формы технологических карт."));
    office::Workbook book = DocumentBook(QStringLiteral("Технологическая карта (шаблон).xlsx"));
    office::Sheet& sheet = book.activeSheet();
    calc::Calculation calc(*database);
    calc.prepareCards(cardIds);
    const std::vector<calc::CardVitamin> vitamins = calc::ReadCardVitamins(*database);
    const auto organisation =
        core::LookupValue(QStringLiteral("SELECT Naim FROM INF"), QStringLiteral("Naim"));
    int r = 0;
    QString stemName;
    for (std::int64_t cardId : cardIds) {
        const std::optional<CardHead> card = ReadCard(*database, cardId);
        if (!card)
            continue;
        stemName = card->name;
        if (r > 0) {
            r += 2;
            if (options.onePerPage)
                sheet.addPageBreakBefore(r);
        }
        ++r;
        if (options.requisites) {
            sheet.setValue(r, 1, OneLine(organisation.toString()));
            sheet.setValue(r + 1, 1, QStringLiteral("Руководитель ________________"));
            sheet.setValue(r + 2, 1, QStringLiteral("Медицинская сестра ________________"));
            r += 3;
        }
        Title(sheet, r, 4, QStringLiteral("Технологическая карта № ") + card->number, 12);
        ++r;
        sheet.setValue(r, 1, QStringLiteral("Наименование блюда: ") + card->name);
        sheet.merge(CellRange::of(r, 1, r, 4));
        ++r;
        sheet.setValue(r, 1,
                       QStringLiteral("Номер рецептуры: ") + card->recipeNumber +
                           QStringLiteral(", сборник рецептур: ") + card->collection);
        sheet.merge(CellRange::of(r, 1, r, 4));
        const double weight = OutputWeight(*database, cardId, options.eaterTypeId);
        const double scale = weight / 100;
        ++r;
        const int head = r;
        const QStringList headings = {QStringLiteral("№"), QStringLiteral("Наименование сырья"),
                                      QStringLiteral("Брутто, г"), QStringLiteral("Нетто, г")};
        for (int c = 0; c < headings.size(); ++c)
            sheet.setValue(r, c + 1, headings.at(c));
        sheet.setBold(CellRange::of(r, 1, r, 4), true);
        int n = 0;
        for (const calc::RecipeLine& line : calc.recipes().lines(cardId)) {
            ++r;
            sheet.setValue(r, 1, static_cast<double>(++n));
            QString name;
            if (line.isCard)
                name = database
                           ->scalar(QStringLiteral("SELECT cname FROM card_recipes WHERE id = ?"),
                                    {DbId(line.itemId)})
                           .toString();
            else if (const calc::ProductInfo* p = calc.product(line.itemId))
                name = p->name;
            sheet.setValue(r, 2, name);
            sheet.setValue(r, 3, vb::Round(line.brutto * scale, 2));
            sheet.setValue(r, 4, vb::Round(line.netto * scale, 2));
        }
        ++r;
        sheet.setValue(r, 2, QStringLiteral("Выход, г"));
        sheet.setValue(r, 4, weight);
        sheet.setBold(CellRange::of(r, 2, r, 4), true);
        Frame(sheet, head, 1, r, 4);
        if (options.expandNested) {
            const std::vector<calc::ExpandedLine> lines =
                calc::ExpandCard(calc, cardId, weight, cardId);
            bool nested = false;
            for (const calc::ExpandedLine& l : lines)
                nested = nested || l.ownerCardId != cardId;
            if (nested) {
                std::map<QString, std::pair<double, double>> total;
                for (const calc::ExpandedLine& l : lines) {
                    const calc::ProductInfo* p = calc.product(l.productId);
                    auto& sum = total[p ? p->name : QString()];
                    sum.first += l.brutto;
                    sum.second += l.netto;
                }
                r += 2;
                Section(sheet, r,
                        QStringLiteral("Общий расход продуктов с учетом вложенных "
                                       "рецептур"));
                const int first = r + 1;
                int k = 0;
                for (const auto& [name, sum] : total) {
                    ++r;
                    sheet.setValue(r, 1, static_cast<double>(++k));
                    sheet.setValue(r, 2, name);
                    sheet.setValue(r, 3, vb::Round(sum.first, 2));
                    sheet.setValue(r, 4, vb::Round(sum.second, 2));
                }
                Frame(sheet, first, 1, r, 4);
            }
        }
        r += 2;
        Section(sheet, r, QStringLiteral("Химический состав на 100 г блюда"));
        const QList<QPair<QString, double>> nutrients = {
            {QStringLiteral("Белки, г"), card->protein},
            {QStringLiteral("Жиры, г"), card->fat},
            {QStringLiteral("Углеводы, г"), card->carbohyd},
            {QStringLiteral("Калорийность, ккал"), card->calories}};
        const int first = r + 1;
        for (const auto& [caption, value] : nutrients) {
            ++r;
            sheet.setValue(r, 2, caption);
            sheet.setValue(r, 4, value);
        }
        for (const calc::CardVitamin& v : vitamins) {
            ++r;
            sheet.setValue(r, 2, v.shortName + QStringLiteral(", мг"));
            sheet.setValue(r, 4,
                           database
                               ->scalar(QStringLiteral("SELECT kol FROM card_vitamin WHERE "
                                                       "id_card_recipes = ? AND id_vitamin = ? "
                                                       "ORDER BY IDcv DESC LIMIT 1"),
                                        {DbId(cardId), DbId(v.id)})
                               .toDouble());
        }
        Frame(sheet, first, 2, r, 4);
        r += 2;
        Section(sheet, r, QStringLiteral("Технология приготовления"));
        ++r;
        sheet.setValue(r, 1, card->technology);
        sheet.merge(CellRange::of(r, 1, r, 4));
        sheet.setWrap(CellRange::cell(r, 1), true);
        sheet.setVAlign(CellRange::cell(r, 1), office::VAlign::Top);
        sheet.setRowHeight(r, std::max(15.0, 15.0 * (card->technology.size() / 80 + 1)));
    }
    if (r == 0) {
        prompt::warning(QStringLiteral("Не выбрано блюдо. Печать технологической карты "
                                       "невозможна."));
        return;
    }
    const QString stem = cardIds.size() == 1 ? QStringLiteral("Технологическая карта ") + stemName
                                             : QStringLiteral("Технологические карты");
    FinishPrint(book, stem, EndTextsOf(QStringLiteral("технологической карты")));
}

namespace {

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
    std::map<std::int64_t, double> grams;
    for (const calc::ExpandedLine& l : calc::ExpandCard(calc, cardId, weight, cardId))
        grams[l.productId] += l.brutto;
    std::vector<CostLine> out;
    for (const auto& [productId, gross] : grams) {
        const calc::ProductInfo* p = calc.product(productId);
        if (!p)
            continue;
        const double factor = p->unitFactor.value_or(0);
        CostLine line{p->name, p->unitName, factor > 0 ? gross / factor : 0, 0};
        const std::optional<double> delivered =
            plannedPrices ? std::nullopt : calc.lastDeliveryPrice(date, productId);
        line.price = delivered ? *delivered * factor : p->plannedPrice.toDouble();
        out.push_back(line);
    }
    std::sort(out.begin(), out.end(),
              [](const CostLine& a, const CostLine& b) { return a.name < b.name; });
    return out;
}

} // namespace

void PrintCalcCard(std::int64_t cardId, bool byOutputs, const QDate& date, bool plannedPrices) {
    db::Database* database = core::CurrentDatabase();
    if (!database)
        return;
    const std::optional<CardHead> card = cardId == 0 ? std::nullopt : ReadCard(*database, cardId);
    if (!card) {
        prompt::warning(QStringLiteral("Не выбрано блюдо. Печать калькуляционной карточки "
                                       "невозможна."));
        return;
    }
    // The weights: 100 g, or the output of each type of eaters that has one.
    QList<QPair<QString, double>> weights;
    if (byOutputs) {
        for (const db::Row& row : database->query(
                 QStringLiteral("SELECT t.shname AS shname, ifnull(o.output1, 0) + "
                                "ifnull(o.output2, 0) + ifnull(o.output3, 0) AS w FROM output "
                                "AS o JOIN type_eating AS t ON t.id = o.id_type_eating WHERE "
                                "o.id_card_recipe = ? AND t.status = -1 ORDER BY t.id"),
                 {DbId(cardId)}))
            if (row.at(1).toDouble() > 0)
                weights.append({row.at(0).toString() + QStringLiteral(", выход ") +
                                    vb::NumberToText(row.at(1).toDouble()) + QStringLiteral(" г"),
                                row.at(1).toDouble()});
        if (weights.isEmpty()) {
            prompt::warning(QStringLiteral("У блюда нет выходов по категориям довольствующихся. "
                                           "Печать калькуляционной карточки невозможна."));
            return;
        }
    } else {
        weights.append({QStringLiteral("На 100 г"), 100});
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
    const double markup = kitchen.markupOn ? calc::MarkupPercent(card->markup, kitchen) : 0;
    // Rows of the products, in name order, the same for every weight.
    std::map<QString, int> rowOf;
    int lastRow = 4;
    for (int w = 0; w < weights.size(); ++w) {
        const int col = 4 + w * 3; // quantity, price, sum of this weight
        sheet.setValue(3, col, weights.at(w).first);
        sheet.merge(CellRange::of(3, col, 3, col + 2));
        sheet.setValue(4, col, QStringLiteral("Количество"));
        sheet.setValue(4, col + 1, QStringLiteral("Цена за ед., руб."));
        sheet.setValue(4, col + 2, QStringLiteral("Сумма, руб."));
        double total = 0;
        for (const CostLine& line :
             CostLines(calc, cardId, weights.at(w).second, date, plannedPrices)) {
            auto it = rowOf.find(line.name);
            if (it == rowOf.end()) {
                it = rowOf.emplace(line.name, ++lastRow).first;
                sheet.setValue(it->second, 1, static_cast<double>(it->second - 4));
                sheet.setValue(it->second, 2, line.name);
                sheet.setValue(it->second, 3, line.unit);
            }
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
        sheet.setValue(end + 3, col + 2, vb::Round(total * (1 + markup / 100), 2));
    }
    const int end = 4 + static_cast<int>(rowOf.size());
    const int lastCol = 3 + static_cast<int>(weights.size()) * 3;
    const QStringList totals = {QStringLiteral("Итого стоимость сырья, руб."),
                                QStringLiteral("Наценка, %"),
                                QStringLiteral("Продажная цена, руб.")};
    for (int i = 0; i < totals.size(); ++i) {
        sheet.setValue(end + 1 + i, 2, totals.at(i));
        sheet.setBold(CellRange::of(end + 1 + i, 1, end + 1 + i, lastCol), true);
    }
    Frame(sheet, 3, 1, end + 3, lastCol);
    FinishPrint(book, QStringLiteral("Калькуляционная карточка ") + card->name,
                EndTextsOf(QStringLiteral("калькуляционной карточки")));
}

} // namespace reports
