#include "compositionlines.h"

#include "filledrows.h"

#include "calc/kitchensettings.h"
#include "vb/vb.h"

namespace refbooks::composition {

namespace {

db::Value Round2(const db::Value& v) {
    return v.isNull() ? db::Value() : db::Value(calc::RoundHalfEven(v.toDouble(), 2));
}

} // namespace

// Both halves of a card's lines for its outputs: product lines (a line without a product
// stands with the first product, so that it is listed once) and nested-card lines. Bound:
// [type of eater], card, first product, [type of eater], card.
QString LinesSql(bool oneEaterType, bool onlyPlainProducts) {
    // The card's outputs are found through the card; its type of eater only filters them.
    const QString eater = oneEaterType ? QStringLiteral(" AND +o.id_type_eating=?") : QString();
    const QString plain =
        onlyPlainProducts ? QStringLiteral(" AND r.isVariant=0 AND r.isComment=0") : QString();
    const QString head = QStringLiteral(
        "SELECT o.id, r.id, t.id, r.comment, r.isVariant, r.isComment, r.isCard, r.brutto, "
        "r.netto, o.output1, r.id_MainCard, %1, p.fat, p.protein, p.carbohyd, p.calories, p.id "
        "FROM type_eating AS t, output AS o, recipes AS r, %2 "
        "WHERE NOT t.status=0 AND t.id=+o.id_type_eating%3 AND o.id_card_recipe=? "
        "AND r.id_card_recipes=o.id_card_recipe AND ");
    return head.arg(QStringLiteral("p.pname, e.ename"),
                    QStringLiteral("products AS p, ed_izmer AS e"), eater) +
           QStringLiteral("r.isCard=0") + plain +
           QStringLiteral(" AND p.id=iif(r.id_product<>0,r.id_product,?) AND p.id_ed_izmer=e.id"
                          " UNION ALL ") +
           head.arg(QStringLiteral("p.cname, p.number"), QStringLiteral("card_recipes AS p"),
                    eater) +
           QStringLiteral("r.isCard=-1 AND p.id=r.id_product");
}

Line ReadLine(const db::Row& row) {
    Line l;
    l.oid = row.at(0).toInt64();
    l.rid = row.at(1).toInt64();
    l.tid = row.at(2).toInt64();
    l.commentText = row.at(3);
    l.variant = row.at(4).toInt64() == -1;
    l.comment = row.at(5).toInt64() == -1;
    l.card = row.at(6).toInt64() == -1;
    l.brutto = row.at(7);
    l.netto = row.at(8);
    l.output1 = row.at(9);
    l.mainLine = row.at(10).toInt64();
    l.name = row.at(11);
    l.unit = row.at(12);
    l.fat = row.at(13);
    l.protein = row.at(14);
    l.carbohyd = row.at(15);
    l.calories = row.at(16);
    l.pid = row.at(17).toInt64();
    l.prod = l.variant   ? QStringLiteral("   или ") + l.name.toString()
             : l.comment ? l.commentText.toString()
                         : l.name.toString();
    return l;
}

// A line's weights and nutrients for `grams` of its dish: the card gives them per 100 g.
void Weigh(Line& l, const db::Value& grams) {
    const auto scaled = [&grams](const db::Value& perHundred) {
        if (perHundred.isNull() || grams.isNull())
            return db::Value();
        return db::Value(perHundred.toDouble() * grams.toDouble() / 100);
    };
    l.bruttto = Round2(scaled(l.brutto));
    l.nettto = Round2(scaled(l.netto));
    const db::Value netGrams = scaled(l.netto);
    const auto nutrient = [&](const db::Value& per100) {
        if (l.comment)
            return db::Value(QStringLiteral("-"));
        if (per100.isNull() || netGrams.isNull())
            return db::Value();
        return db::Value(calc::RoundHalfEven(per100.toDouble() * netGrams.toDouble() / 100, 2));
    };
    l.fat = nutrient(l.fat);
    l.protein = nutrient(l.protein);
    l.carbohyd = nutrient(l.carbohyd);
    l.calories = nutrient(l.calories);
}

// The number a cell shows, read back as its reader does: "," as ".".
double CellNumber(const QString& text) {
    QString t = text;
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    return vb::Val(t);
}

QString Rounded(const db::Value& v, int digits) {
    if (v.isNull() || v.isText())
        return QString();
    return NumberText(calc::RoundHalfEven(v.toDouble(), digits));
}

// The order key of a line: a variant follows the line it stands for ("15" then "15.1517").
double OrderKey(const Line& l) {
    const QString key = l.mainLine != 0 ? QStringLiteral("%1.%1%2").arg(l.mainLine).arg(l.rid)
                                        : QStringLiteral("%1.00").arg(l.rid);
    return vb::Val(key);
}

// The order of a nested card's own lines: comments first, then by the text
// "<0 or 0 and the main line>,<line>", products before nested cards.
QString NestedOrderText(const Line& l) {
    return (l.variant ? QStringLiteral("0%1").arg(l.mainLine) : QStringLiteral("0")) +
           QLatin1Char(',') + QString::number(l.rid);
}

} // namespace refbooks::composition
