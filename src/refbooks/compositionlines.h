#pragma once

#include "db/database.h"

#include <QString>

#include <cstdint>
#include <optional>

// The lines of technological cards as a dish's composition reads them: the card's lines for
// each of its outputs, weighed for the output or for the weight a nested card is used with.
namespace refbooks::composition {

// A line of a card for one output, as the card and its product or nested card give it.
struct Line {
    std::int64_t oid = 0, rid = 0, tid = 0, pid = 0, mainLine = 0;
    bool variant = false, comment = false, card = false;
    db::Value commentText, brutto, netto, output1, name, unit;
    db::Value fat, protein, carbohyd, calories; // of the product or nested card, per 100 g
    db::Value bruttto, nettto;                  // of the line for its output or its use
    QString prod;
};

// Both halves of a card's lines for its outputs: product lines (a line without a product
// stands with the first product, so that it is listed once) and nested-card lines. Bound:
// [type of eater], card, first product, [type of eater], card.
QString LinesSql(bool oneEaterType, bool onlyPlainProducts);
Line ReadLine(const db::Row& row);
// The line's weights and nutrients for `grams` of its dish: the card gives them per 100 g.
void Weigh(Line& l, const db::Value& grams);

// The number a cell shows, read back as its reader does: "," as ".".
double CellNumber(const QString& text);
// A number rounded to the decimals as a cell shows it; "" for none or for a text.
QString Rounded(const db::Value& v, int digits);

// The order key of a line: a variant follows the line it stands for ("15" then "15.1517").
double OrderKey(const Line& l);
// The order of a nested card's own lines: by the text "<0 or 0 and the main line>,<line>".
QString NestedOrderText(const Line& l);

} // namespace refbooks::composition
