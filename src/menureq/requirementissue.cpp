#include "requirementissue.h"
#include "requirementids.h"

#include "requirementbalances.h"
#include "requirementposting.h"

#include "calc/documentsum.h"
#include "core/docnumbering.h"
#include "core/settingsrow.h"
#include "db/overwriterows.h"
#include "db/transaction.h"
#include "prompt/prompt.h"
#include "settings/appsettings.h"
#include "vb/vb.h"

#include <map>
#include <unordered_map>

namespace menureq {

namespace {

// A batch as the issue walks it: its running balance in its own unit.
struct RunningBatch {
    std::int64_t id = 0;
    double factor = 0;
    double running = 0;
};

struct ProductStock {
    int digits = 3;
    std::vector<RunningBatch> batches; // in issue order
};

bool ProductsRunShort(db::Database& database, std::int64_t draftId) {
    bool shortage = false;
    database.forEachRow(QStringLiteral("SELECT ost-sum(kolv) AS raz FROM MENUTR_POINT1 WHERE "
                                       "IDM1=? GROUP BY id_product, ost"),
                        {Id(draftId)}, [&shortage](const db::Row& row) {
                            if (!row.at(0).isNull() && vb::Round(row.at(0).toDouble(), 5) < 0)
                                shortage = true;
                        });
    return shortage;
}

// The working copy's expense document, whose lines the issue writes anew, or a new draft one
// dated at the day menu and linked to the working copy.
std::int64_t PrepareExpenseDocument(db::Database& database, const IssueRequest& r) {
    const db::Value linked = database.scalar(
        QStringLiteral("SELECT id_ex AS id_ex FROM MENUTR1 WHERE IDM1=? ORDER BY IDM1 LIMIT 1"),
        {Id(r.draftId)});
    const std::int64_t existing =
        linked.toInt64() > 0
            ? database
                  .scalar(QStringLiteral("SELECT id AS id FROM expence_docum WHERE id=?"), {linked})
                  .toInt64()
            : 0;
    if (existing > 0) {
        if (!r.keepStatuses && (!r.silent || !r.fromSharedIds))
            database.execute(QStringLiteral("UPDATE expence_docum SET status=? WHERE id=?"),
                             {db::Value::fromBool(r.silent), Id(existing)});
        return existing;
    }
    const std::int64_t made = database.insert(
        QStringLiteral("expence_docum"),
        {{QStringLiteral("№docum"), core::NextDocNumber(22)},
         {QStringLiteral("ddate"), db::Value::fromDate(DayMenuDate(database, r.dayMenuId))},
         {QStringLiteral("status"), 0}});
    db::Fields header = {{QStringLiteral("id_ex"), Id(made)}};
    if (!r.keepStatuses)
        header.emplace_back(QStringLiteral("status"), db::Value::fromBool(r.silent));
    database.update(QStringLiteral("MENUTR1"), QStringLiteral("IDM1"), Id(r.draftId), header);
    return made;
}

// The batches of the working copy's products with their running balances, by product id; the
// document's own lines, about to be written anew, take nothing off.
std::map<std::int64_t, ProductStock> ReadStock(db::Database& database, const IssueRequest& r,
                                               std::int64_t document) {
    const std::vector<std::int64_t> products = DraftProducts(database, r.draftId);
    std::map<std::int64_t, ProductStock> out;
    database.forEachRow(
        QStringLiteral("SELECT id AS id, rule_okr AS rule_okr FROM products WHERE id IN "
                       "(SELECT DISTINCT id_product FROM MENUTR_POINT1 WHERE IDM1=?)"),
        {Id(r.draftId)},
        [&out](const db::Row& row) { out[row.at(0).toInt64()].digits = IssueDigits(row.at(1)); });
    for (const IssueBatch& b : IssueBatches(database, DayMenuDate(database, r.dayMenuId), r.storeId,
                                            products, document)) {
        if (b.factor == 0)
            continue; // a batch without a unit factor cannot be measured
        ProductStock& stock = out[b.productId];
        stock.batches.push_back({b.batchId, b.factor, vb::Round(b.remainder, stock.digits)});
    }
    return out;
}

// An expense line the issue writes.
struct IssuedLine {
    std::int64_t batchId = 0;
    double quantity = 0; // in the batch's unit
    std::int64_t eaterType = 0;
};

// Draws the need of one product for one type of eater from its batches into lines.
class ProductDraw {
public:
    ProductDraw(std::int64_t eaterType, ProductStock& stock, std::vector<IssuedLine>& lines)
        : m_eaterType(eaterType), m_stock(stock), m_lines(lines) {}

    void draw(double need) {
        auto& batches = m_stock.batches;
        std::size_t i = 0;
        double balance = balanceOf(batches[i]);
        while (need > balance) {
            if (balance > 0) {
                IssuedLine& line = writeLine(batches[i], balance);
                batches[i].running = 0;
                need -= balance;
                if (i + 1 == batches.size()) {
                    // Stock runs short after the last batch: the rest goes onto the line just
                    // drawn from it.
                    line.quantity += need / batches[i].factor;
                    return;
                }
            } else if (i + 1 == batches.size()) {
                break; // the last batch takes the rest, from the balance it has
            }
            balance = balanceOf(batches[++i]);
        }
        RunningBatch& batch = batches[i];
        if (need > 0) {
            writeLine(batch, need);
            batch.running = vb::Round((balance - need) / batch.factor, m_stock.digits);
        }
    }

private:
    static double balanceOf(const RunningBatch& b) { return vb::Round(b.running * b.factor, 3); }

    IssuedLine& writeLine(const RunningBatch& batch, double baseQuantity) {
        m_lines.push_back(
            {batch.id, vb::Round(baseQuantity / batch.factor, m_stock.digits), m_eaterType});
        return m_lines.back();
    }

    std::int64_t m_eaterType;
    ProductStock& m_stock;
    std::vector<IssuedLine>& m_lines;
};

void WriteLines(db::Database& database, const IssueRequest& r, std::int64_t document) {
    std::map<std::int64_t, ProductStock> stock = ReadStock(database, r, document);
    const db::RowSet eaterTypes = database.query(
        QStringLiteral(
            "SELECT DISTINCT t.id AS id FROM quantity_eating AS q JOIN day_menu_point "
            "AS dm ON dm.id=q.id_day_menu_point JOIN type_eating AS t ON "
            "t.id=q.id_type_eating WHERE dm.id_day_menu=? AND q.quantity>0 ORDER BY t.id"),
        {Id(r.dayMenuId)});
    // The need of each product and type of eater in base units.
    std::map<std::pair<std::int64_t, std::int64_t>, double> needs;
    database.forEachRow(
        QStringLiteral("SELECT m.id_type_eating AS tid, m.id_product AS pid, sum(m.kolv)*u.koef "
                       "AS need FROM MENUTR_POINT1 AS m JOIN products AS p ON p.id=m.id_product "
                       "JOIN ed_izmer AS u ON u.id=p.id_ed_izmer WHERE m.IDM1=? "
                       "GROUP BY m.id_type_eating, m.id_product, u.koef"),
        {Id(r.draftId)}, [&needs](const db::Row& row) {
            needs[{row.at(0).toInt64(), row.at(1).toInt64()}] = row.at(2).toDouble();
        });
    std::vector<IssuedLine> lines;
    for (const db::Row& eaterType : eaterTypes) {
        const std::int64_t type = eaterType.at(0).toInt64();
        for (auto& [product, productStock] : stock) {
            const auto need = needs.find({type, product});
            if (productStock.batches.empty() || need == needs.end() || need->second <= 0)
                continue;
            ProductDraw(type, productStock, lines).draw(need->second);
        }
    }
    // The lines in the order they were drawn, written over the document's old ones: a
    // re-issue writes only the lines that changed.
    std::vector<db::Params> rows;
    rows.reserve(lines.size());
    for (const IssuedLine& line : lines)
        rows.push_back({Id(line.batchId), line.quantity, Id(document), Id(line.eaterType)});
    db::OverwriteRows(database, QStringLiteral("expense"), QStringLiteral("id"),
                      QStringLiteral("id_expence_docum"), Id(document),
                      {QStringLiteral("id_storage"), QStringLiteral("quantity"),
                       QStringLiteral("id_expence_docum"), QStringLiteral("id_type_eating")},
                      rows);
}

} // namespace

int IssueDigits(const db::Value& ruleOkr) {
    const int digits = static_cast<int>(vb::Val(QStringLiteral("0") + ruleOkr.toString())) - 1;
    if (digits != -1)
        return digits;
    const auto setting = vb::CDbl(settings::GetSetting(
        settings::SectionSettings, QStringLiteral("tochOkrugl"), QStringLiteral("3")));
    return setting ? vb::CInt(*setting) : 3;
}

IssueResult PerformIssue(db::Database& database, IssueRequest& r) {
    IssueResult result;
    if (!r.silent && ProductsRunShort(database, r.draftId) &&
        prompt::question(QStringLiteral("В меню-требовании используются продукты, которых либо "
                                        "нет на складе, либо нет необходимого количества. "
                                        "Выполнить расход?"),
                         prompt::Buttons::YesNo) != prompt::Answer::Yes)
        return result;
    db::Transaction transaction(database);
    result.expenseDocument = PrepareExpenseDocument(database, r);
    WriteLines(database, r, result.expenseDocument);
    calc::UpdateDocumentSum(calc::documentmode::Expense, result.expenseDocument);
    PostingRequest posting;
    posting.dayMenuId = r.dayMenuId;
    posting.draftId = r.draftId;
    posting.requirementId = r.requirementId;
    posting.cost = r.cost;
    posting.updateDayMenu = !core::SettingsRow::read(database).VestSkl;
    posting.keepStatuses = r.keepStatuses;
    posting.storeId = r.storeId;
    PostRequirement(database, posting);
    transaction.commit();
    r.requirementId = posting.requirementId;
    result.done = true;
    return result;
}

} // namespace menureq
