/*
 * Arithmetic for menu-requirement quantities. It reads a line's working-copy rows joined with each
 * product's unit factor and rounding rule, and turns them into RequirementRow values. It also
 * pairs each per-portion field with its total field and converts between them through the eater
 * count derived from a row. For the all-eater-types case, it records each row's percentage share
 * of the field totals and later spreads a new total back over the rows. Shares and rows are
 * matched by index, so both must come from reads in the same IDMP1 order.
 */
#include "requirementquantities.h"

#include "editorvalues.h"

#include "core/rounding.h"
#include "vb/vb.h"

namespace editors {

namespace {

// Fields 1 and 4 are the per-portion quantities; their partners 2 and 5 are the totals.
bool perPortion(int field) {
    return field == 1 || field == 4;
}

} // namespace

// The meal condition is added only when the line names a meal. The eater-type condition is added
// only with oneType. Ordering by IDMP1 keeps row positions stable between the read that builds
// shares and the read that spreads totals.
db::RowSet ReadRequirementRowSet(const RequirementLine& line, bool oneType) {
    QString sql = QStringLiteral(
        "SELECT m.*,e.koef AS koef,p.rule_okr AS rule_okr,p.id_ed_izmer AS id_ed_izmer "
        "FROM menutr_point1 AS m,products AS p,ed_izmer AS e "
        "WHERE p.id=m.id_product AND e.id=p.id_ed_izmer AND m.id_card=? AND m.id_product=? "
        "AND m.idm1=?");
    db::Params params{db::Value(line.cardId), db::Value(line.productId),
                      db::Value(line.workingCopyId)};
    if (line.mealId != 0) {
        sql += QStringLiteral(" AND m.id_eating=?");
        params.push_back(db::Value(line.mealId));
    }
    if (oneType) {
        sql += QStringLiteral(" AND m.id_type_eating=?");
        params.push_back(db::Value(line.eaterTypeId));
    }
    sql += QStringLiteral(" ORDER BY m.IDMP1");
    return QueryRows(sql, params);
}

std::vector<RequirementRow> RequirementRowsOf(const db::RowSet& rows) {
    std::vector<RequirementRow> result;
    for (const db::Row& r : rows)
        result.push_back(
            {r.value(QStringLiteral("kol")).toDouble(), r.value(QStringLiteral("kolv")).toDouble(),
             r.value(QStringLiteral("kolN")).toDouble(),
             r.value(QStringLiteral("kolNv")).toDouble(),
             r.value(QStringLiteral("koef")).toDouble(), r.value(QStringLiteral("rule_okr"))});
    return result;
}

// Fields without a partner (for example 0 or 3) answer -1.
int PartnerField(int changedField) {
    switch (changedField) {
    case 1:
        return 2;
    case 2:
        return 1;
    case 4:
        return 5;
    case 5:
        return 4;
    default:
        return -1;
    }
}

// For example, koef 1000, kolv 5 and kol 250 give 1000 × 5 ÷ 250 = 20 eaters. The !(kol > 0) test
// also returns 0 for a NaN kol.
int EatersOfRow(const RequirementRow& row) {
    if (!(row.kol > 0))
        return 0;
    return vb::CInt(row.koef * row.kolv / row.kol);
}

// For example, rule 3 gives 2 decimals, and rule 0 gives the general rounding setting.
int DigitsOfRule(const db::Value& ruleOkr) {
    const int digits = static_cast<int>(ruleOkr.toDouble()) - 1;
    return digits == -1 ? RoundingDigits() : digits;
}

std::optional<double> PartnerValue(int changedField, double v, double koef, int eaters,
                                   int digits) {
    if (koef == 0 || eaters == 0)
        return std::nullopt;
    // For example, field 1 with v 250, koef 1000 and 20 eaters gives 250 ÷ 1000 × 20 = 5. Field 2
    // with v 5 gives 5 × 1000 ÷ 20 = 250.
    const double x = perPortion(changedField) ? v / koef * eaters : v * koef / eaters;
    return core::RoundValue(x, digits);
}

// A field with a nonzero total gets one entry per row, so its shares line up with the rows by
// index. For example, kolv values 3 and 1 against a total of 4 give 75 and 25.
std::array<std::vector<double>, 4> BuildShares(const std::vector<RequirementRow>& rows,
                                               const std::array<double, 4>& fieldValues) {
    std::array<std::vector<double>, 4> shares;
    for (const RequirementRow& r : rows) {
        const std::array<double, 4> values{r.kol, r.kolv, r.kolN, r.kolNv};
        for (std::size_t k = 0; k < 4; ++k)
            if (fieldValues[k] != 0)
                shares[k].push_back(vb::Round(100 * values[k] / fieldValues[k], 5));
    }
    return shares;
}

// Only indexes present in both lists are used, so rows beyond the shares add nothing. For example,
// field 2 with v 4, share 75, koef 1000 and 20 eaters gives part 3, then 3 × 1000 ÷ 20 = 150,
// rounded by that row's rule.
double SpreadTotal(int changedField, double v, const std::vector<RequirementRow>& rows,
                   const std::vector<double>& shares) {
    double total = 0;
    for (std::size_t i = 0; i < rows.size() && i < shares.size(); ++i) {
        const RequirementRow& r = rows[i];
        const int eaters = EatersOfRow(r);
        if (eaters == 0 || r.koef == 0)
            continue;
        const double part = shares[i] * v / 100;
        const double x =
            perPortion(changedField) ? eaters * (part / r.koef) : part * r.koef / eaters;
        total += core::RoundValue(x, DigitsOfRule(r.ruleOkr));
    }
    return total;
}

} // namespace editors
