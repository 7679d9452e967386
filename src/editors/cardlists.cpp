/*
 * Builds the rows of the card's two lists from the database. IngredientLines reads the card's
 * recipe lines, sorts them with RecipeLineOrder and formats seven cells each. Under each nested
 * card that is not a variant it adds that card's own products and cards, scaled to the net weight
 * used. OutputLines reads the card's portions by meal type and puts a bold heading line before
 * each new menu type. A card id of 0 gives an empty list in both.
 */
#include "cardlists.h"

#include "cardsave.h"
#include "editorvalues.h"
#include "saverun.h"

#include "calc/kitchensettings.h"
#include "vb/vb.h"

#include <algorithm>

namespace editors {

namespace {

// A field as a list cell shows it: each line break as one blank, no value as one blank.
QString cell(const db::Value& value) {
    if (value.isNull())
        return QStringLiteral(" ");
    QString text = FieldText(value);
    text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    return text;
}

bool isSet(const db::Value& flag) {
    // Only -1 counts as set; 1 or any other non-zero value does not.
    return flag.toInt64() == -1;
}

// The first word of a name with the blank after it; a name of one word and a blank.
QString firstWord(const QString& name) {
    // "Соус белый" gives "Соус " and "Каша" gives "Каша ".
    const qsizetype blank = name.indexOf(QLatin1Char(' '));
    return blank < 0 ? name + QLatin1Char(' ') : name.left(blank + 1);
}

// The whole number the recipe number begins with; 0 when it has none or it is too large.
int recipeNumberOf(const QString& text) {
    // vb::CInt throws vb::RuntimeError when the value is out of range, and that case becomes 0.
    try {
        return vb::CInt(vb::Val(text));
    } catch (const vb::RuntimeError&) {
        return 0;
    }
}

QString weighed(const db::Value& amount, double netGrams) {
    if (amount.isNull())
        return QStringLiteral(" ");
    // The stored amount is scaled by netGrams / 100 and rounded half-to-even to two places: 20
    // with 250 net grams gives 50.
    return vb::NumberToText(calc::RoundHalfEven(amount.toDouble() * netGrams / 100, 2));
}

// The products and nested cards of a nested card, for the net weight of it used.
void appendExpansion(db::Database& database, const db::Value& nestedCard, double netGrams,
                     std::vector<CardListLine>& lines) {
    // Only one level is expanded: products come first, then nested cards, each ordered by r.id,
    // with variants and comments left out. The nested cards found here are not opened further.
    // Their brutto cell stays empty, their names are bold, and the last cell holds no recipe line
    // id.
    for (const db::Row& r : database.query(
             QStringLiteral("SELECT r.brutto AS brutto, r.netto AS netto, p.pname AS pname, "
                            "p.id AS pid FROM recipes r JOIN products p ON p.id=r.id_product "
                            "WHERE r.id_card_recipes=? AND r.isCard=0 AND r.isVariant=0 AND "
                            "r.isComment=0 ORDER BY r.id"),
             {nestedCard})) {
        CardListLine line;
        line.cells = {QString(),
                      QStringLiteral("   "),
                      QStringLiteral("      >") + r.at(2).toString(),
                      weighed(r.at(0), netGrams),
                      weighed(r.at(1), netGrams),
                      cell(r.at(3)),
                      QString()};
        lines.push_back(std::move(line));
    }
    for (const db::Row& r : database.query(
             QStringLiteral("SELECT r.netto AS netto, p.cname AS cname, p.number AS number, p.id "
                            "AS pid FROM recipes r JOIN card_recipes p ON p.id=r.id_product WHERE "
                            "r.id_card_recipes=? AND r.isCard<>0 AND r.isVariant=0 AND "
                            "r.isComment=0 ORDER BY r.id"),
             {nestedCard})) {
        CardListLine line;
        line.cells = {QString(),
                      QStringLiteral("   "),
                      QStringLiteral("    >") + firstWord(r.at(1).toString()) +
                          QStringLiteral("№") + r.at(2).toString(),
                      QString(),
                      weighed(r.at(0), netGrams),
                      cell(r.at(3)),
                      QString()};
        line.bold = {2};
        lines.push_back(std::move(line));
    }
}

struct RecipeLine {
    db::Row row;
    double order;
};

} // namespace

// "Соус белый", number "15" and recipe number "3" give "Соус №15 (3):". Without a recipe number
// the part in brackets is left out, and a variant gets no colon.
QString NestedCardLabel(const QString& name, const QString& number, const QString& recipeNumber,
                        bool variant) {
    QString label = firstWord(name) + QStringLiteral("№") + number;
    const int recipe = recipeNumberOf(recipeNumber);
    if (recipe != 0)
        label += QStringLiteral(" (") + QString::number(recipe) + QLatin1Char(')');
    if (!variant)
        label += QLatin1Char(':');
    return label;
}

std::int64_t ListRowId(const QString& idText) {
    // The leading "0" makes empty text read as 0; "42" becomes "042", read as 42.
    return static_cast<std::int64_t>(vb::Val(QStringLiteral("0") + idText));
}

std::vector<CardListLine> IngredientLines(db::Database& database, std::int64_t cardId) {
    std::vector<CardListLine> lines;
    if (cardId == 0)
        return lines;
    // Product lines (a comment has no product) and nested-card lines, whose card must exist.
    std::vector<RecipeLine> recipe;
    // The joins pick the table by isCard. A nested card's line is kept only when that card exists,
    // and any other line only when its product exists or its product id is 0.
    for (const db::Row& r : database.query(
             QStringLiteral(
                 "SELECT r.id AS id, r.id_maincard AS main, r.isCard AS iscard, r.isComment AS "
                 "iscomment, r.isVariant AS isvariant, r.id_product AS pid, r.brutto AS brutto, "
                 "r.netto AS netto, r.comment AS comment, p.pname AS pname, c.cname AS cname, "
                 "c.number AS number, c.numrec AS numrec FROM recipes r LEFT JOIN products p ON "
                 "r.isCard<>-1 AND p.id=r.id_product LEFT JOIN card_recipes c ON r.isCard=-1 AND "
                 "c.id=r.id_product WHERE r.id_card_recipes=? AND iif(r.isCard=-1, c.id IS NOT "
                 "NULL, r.id_product=0 OR p.id IS NOT NULL)"),
             {IdValue(cardId)}))
        recipe.push_back({r, RecipeLineOrder(r.at(0).toInt64(), r.at(1).toInt64())});
    // The query has no ORDER BY, so lines with equal order stay in the sequence the database
    // returned them.
    std::stable_sort(recipe.begin(), recipe.end(),
                     [](const RecipeLine& a, const RecipeLine& b) { return a.order < b.order; });
    for (const RecipeLine& line : recipe) {
        const db::Row& r = line.row;
        const bool nested = isSet(r.value(QStringLiteral("iscard")));
        const bool comment = isSet(r.value(QStringLiteral("iscomment")));
        const bool variant = isSet(r.value(QStringLiteral("isvariant")));
        // A comment's text wins over both names, even on a line also flagged as a nested card.
        const db::Value name = comment  ? r.value(QStringLiteral("comment"))
                               : nested ? r.value(QStringLiteral("cname"))
                                        : r.value(QStringLiteral("pname"));
        CardListLine row;
        // The cells are: empty, a marker ("Комментарий", "или" or a blank), name, brutto, netto,
        // product id and the recipe line's id.
        row.cells = {QString(),
                     comment   ? QStringLiteral("Комментарий")
                     : variant ? QStringLiteral("или")
                               : QStringLiteral(" "),
                     cell(name),
                     cell(r.value(QStringLiteral("brutto"))),
                     cell(r.value(QStringLiteral("netto"))),
                     cell(r.value(QStringLiteral("pid"))),
                     cell(r.value(QStringLiteral("id")))};
        if (nested) {
            row.cells[2] =
                NestedCardLabel(name.toString(), r.value(QStringLiteral("number")).toString(),
                                r.value(QStringLiteral("numrec")).toString(), variant);
            // A nested card shows no brutto, and its marker and label cells are bold.
            row.cells[3] = QString();
            row.bold = {1, 2};
        }
        lines.push_back(std::move(row));
        // A variant nested card is listed alone. Any other is followed by its expansion, using
        // this line's netto as the grams of it used.
        if (nested && !variant)
            appendExpansion(database, r.value(QStringLiteral("pid")),
                            r.value(QStringLiteral("netto")).toDouble(), lines);
    }
    return lines;
}

std::vector<CardListLine> OutputLines(db::Database& database, std::int64_t cardId) {
    std::vector<CardListLine> lines;
    if (cardId == 0)
        return lines;
    // The query sorts by menu type name first, so lines of one type are adjacent and each heading
    // is emitted once. Rows with no menu type get no heading.
    QString lastHeading;
    for (const db::Row& r : database.query(
             QStringLiteral(
                 "SELECT o.id AS id, t.shname AS s, o.output1 AS o1, o.output2 AS o2, o.output3 "
                 "AS o3, tp.tname AS tname FROM output o LEFT JOIN type_eating t ON "
                 "o.id_type_eating=t.id LEFT JOIN card_recipes c ON o.id_card_recipe=c.id LEFT "
                 "JOIN type_menu tp ON tp.id=t.id_type_menu WHERE t.status=-1 AND c.id=? ORDER "
                 "BY tp.tname, t.ename, iif(o.output3>0, ifnull(o.output1,'')||' / '||"
                 "ifnull(o.output2,'')||' / '||o.output3, iif(o.output2>0, "
                 "ifnull(o.output1,'')||' / '||o.output2, iif(o.output1>0, ''||o.output1, "
                 "'0')))"),
             {IdValue(cardId)})) {
        const db::Value heading = r.at(5);
        if (!heading.isNull() && heading.toString() != lastHeading) {
            lastHeading = heading.toString();
            CardListLine line;
            line.cells = {QString(), lastHeading, QString(), QString()};
            line.bold = {1};
            line.heading = true;
            lines.push_back(std::move(line));
        }
        const auto weight = [&r](int column) { return r.at(column).toDouble(); };
        const auto text = [&r](int column) { return FieldText(r.at(column)); };
        // The portion joins the weights up to the last positive one, checked from the third back.
        // For example, 150, 50 and nothing gives "150/50", and no positive weight gives "0".
        QString portion = QStringLiteral("0");
        if (weight(4) > 0)
            portion = text(2) + QLatin1Char('/') + text(3) + QLatin1Char('/') + text(4);
        else if (weight(3) > 0)
            portion = text(2) + QLatin1Char('/') + text(3);
        else if (weight(2) > 0)
            portion = text(2);
        CardListLine line;
        // An output line holds an empty cell, the meal's short name, the portion and the output's
        // id.
        line.cells = {QString(), cell(r.at(1)), portion, cell(r.at(0))};
        lines.push_back(std::move(line));
    }
    return lines;
}

} // namespace editors
