#include "cardparts.h"

#include "printcells.h"

#include "office/cellfit.h"
#include "office/pagefit.h"
#include "office/pageflow.h"
#include "vb/vb.h"

#include <algorithm>
#include <cmath>

namespace reports {

namespace {

// A line of type prints this many times its size high (12.75 points for 10-point type), as the
// spreadsheet sizes a row to its font.
constexpr double kLineHeight = 1.275;

} // namespace

std::optional<CardHead> ReadCard(db::Database& database, std::int64_t cardId) {
    const auto row = database.queryFirst(
        QStringLiteral("SELECT c.cname AS cname, c.number AS number, c.numRec AS numrec, "
                       "r.namesh AS namesh, c.description AS description, c.protein AS protein, "
                       "c.fat AS fat, c.carbohyd AS carbohyd, c.calories AS calories, "
                       "c.nacenka AS nacenka, c.id_type_meal AS category, m.tname AS category_name "
                       "FROM card_recipes AS c LEFT JOIN receptur AS r ON r.id = c.id_receptur "
                       "LEFT JOIN type_meal AS m ON m.id = c.id_type_meal WHERE c.id = ?"),
        {DbId(cardId)});
    if (!row)
        return std::nullopt;
    CardHead card;
    card.name = row->at(0).toString();
    card.number = row->at(1).toString();
    card.recipeNumber = row->at(2).toString();
    card.collection = row->at(3).toString();
    card.technology = row->at(4).toString();
    card.protein = row->at(5).toDouble();
    card.fat = row->at(6).toDouble();
    card.carbohyd = row->at(7).toDouble();
    card.calories = row->at(8).toDouble();
    card.markup = row->at(9);
    card.categoryId = row->at(10).toInt64();
    card.categoryName = row->at(11).toString();
    return card;
}

QString CardName(db::Database& database, std::int64_t cardId) {
    return database
        .scalar(QStringLiteral("SELECT cname FROM card_recipes WHERE id = ?"), {DbId(cardId)})
        .toString();
}

QString RecipeLineName(calc::Calculation& calc, db::Database& database,
                       const calc::RecipeLine& line) {
    if (line.isCard)
        return CardName(database, line.itemId);
    const calc::ProductInfo* p = calc.product(line.itemId);
    return p ? p->name : QString();
}

CardWeight Per100g() {
    return {QStringLiteral("На 100 г"), 100};
}

QList<CardWeight> OutputWeights(db::Database& database, std::int64_t cardId) {
    QList<CardWeight> weights;
    for (const db::Row& row : database.query(
             QStringLiteral("SELECT t.shname AS shname, ifnull(o.output1, 0) + "
                            "ifnull(o.output2, 0) + ifnull(o.output3, 0) AS w FROM output "
                            "AS o JOIN type_eating AS t ON t.id = o.id_type_eating WHERE "
                            "o.id_card_recipe = ? AND t.status = -1 ORDER BY t.id"),
             {DbId(cardId)}))
        if (row.at(1).toDouble() > 0)
            weights.append({row.at(0).toString() + QStringLiteral(", выход ") +
                                vb::NumberToText(row.at(1).toDouble()) + QStringLiteral(" г"),
                            row.at(1).toDouble()});
    return weights;
}

void Section(office::Sheet& sheet, int row, const QString& text, int lastCol) {
    sheet.setValue(row, 1, text);
    sheet.merge(office::CellRange::of(row, 1, row, lastCol));
    sheet.setBold(office::CellRange::cell(row, 1), true);
}

void TextRow(office::Sheet& sheet, int row, const QString& text, int lastCol) {
    sheet.setValue(row, 1, text);
    sheet.merge(office::CellRange::of(row, 1, row, lastCol));
    sheet.setWrap(office::CellRange::cell(row, 1), true);
    sheet.setVAlign(office::CellRange::cell(row, 1), office::VAlign::Top);
    sheet.setRowHeight(row, std::max(15.0, 15.0 * (static_cast<int>(text.size()) / 80 + 1)));
}

namespace {

// A row the spreadsheet sizes itself prints as high as its largest type needs, lower than the
// sheet's default row the page breaks would count: each such row gets that height as its own,
// so that the pages take as many whole cards as the spreadsheet prints on them.
void FixLineHeights(office::Sheet& sheet) {
    const std::optional<office::CellRange> range = office::PrintedRange(sheet);
    if (!range)
        return;
    const double plain = sheet.styles().at(0).fontSize;
    for (int row = range->top; row <= range->bottom; ++row) {
        if (sheet.hasCustomHeight(row))
            continue;
        double type = plain;
        for (const office::Sheet::Cell& c : sheet.rowCells(row))
            if (!sheet.isCovered(row, c.col) && !office::isEmpty(c.value))
                type = std::max(type, sheet.style(row, c.col).fontSize);
        sheet.setRowHeight(row, std::ceil(type * kLineHeight * 4) / 4);
    }
}

} // namespace

void LayOutCards(office::Sheet& sheet, std::vector<office::KeptRows> cards) {
    // As the saving lays every sheet out, with the heads carried over breaks on top.
    office::MakeRoomForValues(sheet);
    office::MakeRoomForTexts(sheet);
    FixLineHeights(sheet);
    office::SpreadAcrossPages(sheet);
    office::BreakPagesDown(sheet, true, std::move(cards));
}

} // namespace reports
