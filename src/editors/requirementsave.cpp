/*
 * Writes the menu-requirement editor's results into the working copy. For mode 45 it gives the
 * dish's product lines the typed output and scales their stored quantities. For mode 46 it writes
 * one row directly, or spreads the typed totals over the rows of every eater type using the shares
 * saved in the editor state. All writes go through run.db, inside the surrounding save.
 */
#include "requirementsave.h"

#include "editorvalues.h"
#include "requirementquantities.h"

#include "core/rounding.h"
#include "vb/vb.h"

namespace editors {

namespace {

// The initializer order must match the field order of RequirementLine.
RequirementLine lineOf(const core::OpenRequest& r) {
    return {r.RequirementEaterTypeId, r.RequirementCardId, r.RequirementMealId,
            r.RequirementProductId, r.WorkingRequirementId};
}

void updateLine(SaveRun& run, const db::Value& key, const std::array<double, 4>& quantities) {
    run.db.execute(QStringLiteral("UPDATE menutr_point1 SET kol=?,kolv=?,kolN=?,kolNv=? "
                                  "WHERE IDMP1=?"),
                   {quantities[0], quantities[1], quantities[2], quantities[3], key});
}

} // namespace

void SaveRequirementOutput(SaveRun& run) {
    const core::OpenRequest& r = run.request;
    // Text that vb::CDbl cannot read as a number saves nothing and shows no message.
    const auto typed = vb::CDbl(run.fields.text(0).trimmed());
    if (!typed)
        return;
    // The eater type is always a condition here, even when it is 0. The LEFT JOIN keeps lines
    // whose product row is missing.
    QString sql = QStringLiteral(
        "SELECT m.IDMP1,m.output,m.kol,m.kolv,m.kolN,m.kolNv,p.rule_okr FROM menutr_point1 AS m "
        "LEFT JOIN products AS p ON p.id=m.id_product WHERE m.id_type_eating=? AND m.id_card=?");
    db::Params params{IdValue(r.RequirementEaterTypeId), IdValue(r.RequirementCardId)};
    if (r.RequirementMealId != 0) {
        sql += QStringLiteral(" AND m.id_eating=?");
        params.push_back(IdValue(r.RequirementMealId));
    }
    sql += QStringLiteral(" AND m.idm1=? ORDER BY m.IDMP1");
    params.push_back(IdValue(r.WorkingRequirementId));
    for (const db::Row& line : run.db.query(sql, params)) {
        const db::Value key = line.at(0);
        const double stored = line.at(1).toDouble();
        // The new output is written before the zero test, so a line that cannot be scaled still
        // takes it.
        run.db.execute(QStringLiteral("UPDATE menutr_point1 SET output=? WHERE IDMP1=?"),
                       {db::Value(*typed), key});
        // A line without an output cannot be scaled: its quantities stay.
        if (stored == 0)
            continue;
        // For example, an old output of 200 and a new one of 250 give a factor of 1.25, so a kol
        // of 100 becomes 125. Because the factor is rounded first, 100 over 300 gives 0.33, and 90
        // becomes 29.7 rather than 30.
        const double factor = vb::Round(*typed / stored, 2);
        const int digits = DigitsOfRule(line.at(6));
        std::array<double, 4> q{};
        for (std::size_t k = 0; k < 4; ++k)
            q[k] = core::RoundValue(factor * line.at(static_cast<int>(k) + 2).toDouble(), digits);
        updateLine(run, key, q);
    }
}

void SaveRequirementQuantities(SaveRun& run) {
    const EditorFields& f = run.fields;
    const bool oneType = run.request.RequirementEaterTypeId != 0;
    const db::RowSet rows = ReadRequirementRowSet(lineOf(run.request), oneType);
    if (rows.isEmpty())
        return;
    // With one eater type, the four typed values go unchanged into the first row read.
    if (oneType) {
        updateLine(run, rows.first().value(QStringLiteral("IDMP1")),
                   {NumericValue(f.text(1)), NumericValue(f.text(2)), NumericValue(f.text(4)),
                    NumericValue(f.text(5))});
        return;
    }
    const double gross = NumericValue(f.text(2));
    const double net = NumericValue(f.text(5));
    const std::vector<RequirementRow> quantities = RequirementRowsOf(rows);
    // Indexes 1 and 3 are the kolv and kolNv shares, in BuildShares' order of kol, kolv, kolN and
    // kolNv. Rows past the end of either list are skipped.
    const auto& grossShares = run.state.RequirementLineShares[1];
    const auto& netShares = run.state.RequirementLineShares[3];
    for (std::size_t i = 0; i < quantities.size(); ++i) {
        const RequirementRow& q = quantities[i];
        // The number of portions is taken from the row's stored quantities before it is
        // overwritten.
        const int portions = EatersOfRow(q);
        // A row without portions has no per-portion quantity to follow its total.
        if (portions == 0 || i >= grossShares.size() || i >= netShares.size())
            continue;
        const int digits = DigitsOfRule(q.ruleOkr);
        // For example, a gross total of 4 with share 75 gives kolv 3. With 20 portions and koef
        // 1000, kol becomes 3 ÷ 20 × 1000 = 150.
        const double kolv = core::RoundValue(gross * grossShares[i] / 100, digits);
        const double kolNv = core::RoundValue(net * netShares[i] / 100, digits);
        updateLine(run, rows.at(static_cast<int>(i)).value(QStringLiteral("IDMP1")),
                   {core::RoundValue(kolv / portions * q.koef, digits), kolv,
                    core::RoundValue(kolNv / portions * q.koef, digits), kolNv});
    }
}

} // namespace editors
