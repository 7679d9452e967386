/*
 * Runs the dialog that replaces one product in a requirement working copy's lines (menutr_point1)
 * with a substitute drawn from the dish's recipe variants, the replacement book or the stock
 * batches. ProductReplacement holds every shown value in its view and does all reads and writes.
 * Form1 builds the widgets, copies the four typed boxes into the view with takeTexts before each
 * handler and redraws everything from the view with showState afterwards. Choosing an option fills
 * the candidate list and selects its first entry, which recomputes the substitute's quantities.
 * Ok_Click then writes a full or a partial replacement in one transaction. The change flag is a
 * reference the caller passes in (Form1 passes the global LineChangedFlag), so MarkChanged and
 * Cancel_Click write straight into it.
 */
#include "form1.h"

#include "core/actionlog.h"
#include "core/commandregistry.h"
#include "core/dbhelpers.h"
#include "core/globals.h"
#include "core/loginwindow.h"
#include "core/rounding.h"
#include "core/settingsrow.h"
#include "core/unexpectederror.h"
#include "db/transaction.h"
#include "prompt/prompt.h"
#include "stock/batchbalances.h"
#include "vb/vb.h"
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace menureq {

namespace {

QString text(double value) {
    return vb::NumberToText(value);
}

// The leading number of a text typed with a comma or a point.
double leading(const QString& t) {
    // Works on a copy, so the caller's text keeps its comma; e.g. "12,5" is read as "12.5" and
    // gives 12.5.
    return vb::Val(QString(t).replace(QLatin1Char(','), QLatin1Char('.')));
}

// Unlike leading, the whole text must be accepted by vb::CDbl; callers take none to mean not a
// number.
std::optional<double> strict(const QString& t) {
    return vb::CDbl(t);
}

} // namespace

// The flag is held by reference, so every write to m_changed lands in the caller's value.
ProductReplacement::ProductReplacement(db::Database& database, ReplacementInputs inputs,
                                       int& lineChangedFlag)
    : m_db(database), m_in(std::move(inputs)), m_changed(lineChangedFlag) {}

// Callers pass MenuTypeKind != 1 as withMeal. Under kind 1 the meal id names a dish category
// (Form_Load reads it from type_meal), so lines are matched across meals. Lines come in IDMP1
// order, and callers treat the first one as the replaced line.
std::vector<ProductReplacement::Line> ProductReplacement::lineRows(std::int64_t productId,
                                                                   bool withMeal) const {
    db::Params params{db::Value(productId), db::Value(m_in.ReplacedCardId),
                      db::Value(m_in.ReplacedEaterTypeId), db::Value(m_in.LineDraftId)};
    QString meal;
    if (withMeal) {
        // The meal parameter is pushed last because its placeholder is appended after the four
        // fixed ones.
        meal = QStringLiteral(" AND id_eating=?");
        params.push_back(db::Value(m_in.ReplacedMealId));
    }
    std::vector<Line> lines;
    for (const db::Row& r : m_db.query(
             QStringLiteral("SELECT IDMP1 AS id, kol AS kol, kolN AS kolN, kolv AS kolv, "
                            "kolNv AS kolNv, output AS output, id_type_eating AS id_type_eating "
                            "FROM menutr_point1 WHERE id_product=? AND id_card=? "
                            "AND id_type_eating=? AND idm1=?") +
                 meal + QStringLiteral(" ORDER BY IDMP1"),
             params))
        lines.push_back({r.at(0).toInt64(), r.at(1).toDouble(), r.at(2).toDouble(),
                         r.at(3).toDouble(), r.at(4).toDouble(), r.at(5).toDouble(),
                         r.at(6).toInt64()});
    return lines;
}

std::optional<ProductReplacement::Unit> ProductReplacement::unitOf(std::int64_t productId) const {
    const auto row =
        m_db.queryFirst(QStringLiteral("SELECT e.koef AS koef, e.ename AS ename FROM products AS p "
                                       "JOIN ed_izmer AS e ON e.id=p.id_ed_izmer WHERE p.id=?"),
                        {db::Value(productId)});
    // The inner join gives no row when the product or its unit is missing, and callers then treat
    // the unit as absent.
    if (!row)
        return std::nullopt;
    // Grams per unit as a whole number, halves to the even neighbour.
    return Unit{static_cast<std::int64_t>(vb::Round(row->at(0).toDouble())), row->at(1).toString()};
}

std::optional<long long> ProductReplacement::eaters(std::int64_t typeId, bool withMeal) const {
    db::Params params{db::Value(typeId), db::Value(m_in.RequirementDayMenuId),
                      db::Value(m_in.ReplacedCardId)};
    QString meal;
    // Under kind 1 the meal never filters, even with withMeal; the first quantity row by id is
    // taken.
    if (withMeal && m_in.MenuTypeKind != 1) {
        meal = QStringLiteral(" AND d.id_eating=?");
        params.push_back(db::Value(m_in.ReplacedMealId));
    }
    const auto row = m_db.queryFirst(
        QStringLiteral("SELECT q.quantity AS quantity FROM quantity_eating AS q "
                       "JOIN day_menu_point AS d ON d.id=q.id_day_menu_point "
                       "WHERE q.id_type_eating=? AND d.id_day_menu=? AND d.id_card_recipe=?") +
            meal + QStringLiteral(" ORDER BY q.id"),
        params);
    // fromVariants, totalsFromPortions and substituteBox read none as 0 eaters; writePartial keeps
    // its earlier count instead.
    if (!row || row->at(0).isNull())
        return std::nullopt;
    return static_cast<long long>(row->at(0).toInt64());
}

std::optional<std::int64_t> ProductReplacement::substitute() const {
    // fillCandidates leaves the selection at -1 until selectCandidate sets it, so there is no
    // substitute in between.
    if (m_view.selected < 0 || m_view.selected >= static_cast<int>(m_view.candidates.size()))
        return std::nullopt;
    return m_view.candidates[static_cast<std::size_t>(m_view.selected)].productId;
}

// The product's rounding rule less one; a rule of 0 shows three decimals, none whole units.
int ProductReplacement::digitsOf(std::int64_t productId) const {
    const db::Value rule =
        m_db.scalar(QStringLiteral("SELECT rule_okr AS rule_okr FROM products WHERE id=?"),
                    {db::Value(productId)});
    // Example: rule 3 gives 2 digits and rule 1 gives 0; a null or blank rule gives 0 without the
    // subtraction.
    if (rule.isNull() || (rule.isText() && rule.toString().trimmed().isEmpty()))
        return 0;
    const int digits = rule.toInt() - 1;
    return digits == -1 ? 3 : digits;
}

void ProductReplacement::MarkChanged() {
    // Returns early only when the caption already carries a star and the flag is set. Otherwise it
    // appends " *" and sets the flag to -1, a nonzero value that Cancel_Click and Ok_Click read as
    // changed.
    if ((m_view.caption + QLatin1Char(' ')).contains(QLatin1Char('*')) && m_changed != 0)
        return;
    m_view.caption += QStringLiteral(" *");
    m_changed = -1;
}

void ProductReplacement::Form_Load() {
    // m_cascade is set only while replacedBox runs substituteBox; it starts cleared.
    m_cascade = false;
    core::WriteLog(QStringLiteral("Открыли окно замены в МТ"));
    const std::int64_t product = m_in.ReplacedProductId;
    m_view.productName =
        m_db.scalar(QStringLiteral("SELECT pname AS pname FROM products WHERE id=?"),
                    {db::Value(product)})
            .toString();
    m_view.caption = QStringLiteral("Замена продукта ") + m_view.productName;
    if (const auto unit = unitOf(product))
        m_view.unitName = unit->name;
    if (m_in.MenuTypeKind == 1) {
        m_view.mealCaption = QStringLiteral("Категория блюда:");
        m_view.mealName = m_db.scalar(QStringLiteral("SELECT tname AS tname FROM type_meal "
                                                     "WHERE id=?"),
                                      {db::Value(m_in.ReplacedMealId)})
                              .toString();
    } else {
        m_view.mealCaption = QStringLiteral("Прием пищи:");
        m_view.mealName =
            m_db.scalar(QStringLiteral("SELECT ename AS ename FROM eating WHERE id=?"),
                        {db::Value(m_in.ReplacedMealId)})
                .toString();
    }
    m_view.dishName = m_db.scalar(QStringLiteral("SELECT cname AS cname FROM card_recipes "
                                                 "WHERE id=?"),
                                  {db::Value(m_in.ReplacedCardId)})
                          .toString();
    m_view.eaterTypeName =
        m_in.ReplacedEaterTypeId != 0
            ? m_db.scalar(QStringLiteral("SELECT shname AS shname FROM type_eating WHERE id=?"),
                          {db::Value(m_in.ReplacedEaterTypeId)})
                  .toString()
            : QStringLiteral("Все довольствующиеся");
    m_view.eaterCount = QString::number(m_in.ReplacedEaterCount);
    // With the stock setting off, the dialog shows a stock of 0 instead of the caller's text.
    const bool stockKept = core::SettingsRow::read(m_db).VestSkl;
    m_view.stock = stockKept ? m_in.ReplacedStockText : QStringLiteral("0");
    m_view.needBrutto = m_in.ReplacedNeedText;
    const auto rows = lineRows(product, m_in.MenuTypeKind != 1);
    // The first line of the replaced product overrides the need text passed in; without lines, the
    // caller's brutto text stays and the netto text is left as it was.
    if (!rows.empty()) {
        m_view.needBrutto = text(rows.front().kolv);
        m_view.needNettoText = text(rows.front().kolNv);
    }
    m_view.needNetto = m_view.needNettoText;

    // Options are tried in the order 1, 2, 3, and a later one is chosen only where no earlier one
    // was, so the first available source becomes the selection. Options 1 and 2 chosen here mark
    // the dialog just as a click would.
    m_view.option1Enabled = !variantRows(false).isEmpty();
    if (m_view.option1Enabled)
        Option1_Click();
    m_view.option2Enabled =
        m_db.queryFirst(QStringLiteral("SELECT id AS id FROM replace WHERE id_product=?"),
                        {db::Value(product)})
            .has_value();
    if (m_view.option2Enabled && m_view.selectedOption != 1)
        Option2_Click();
    db::Params storeParams;
    QString storeFilter;
    // A store id of 0 counts the batches of every store.
    if (m_in.RequirementStoreId != 0) {
        storeFilter = QStringLiteral(" WHERE idss=?");
        storeParams.push_back(db::Value(m_in.RequirementStoreId));
    }
    const long long batches =
        m_db.scalar(QStringLiteral("SELECT count(*) AS n FROM storage") + storeFilter, storeParams)
            .toInt64();
    m_view.option3Enabled = core::SettingsRow::read(m_db).VestSkl && batches > 0;
    if (m_view.option3Enabled && m_view.selectedOption == 0) {
        // Chosen by the load, the stock source does not mark the dialog changed.
        m_view.option3Recorded = true;
        Option3_Click();
    }
    // The partial boxes start empty and the substitute's shares at 0, whatever the option handlers
    // left.
    m_view.partial = false;
    m_view.text2.clear();
    m_view.text6.clear();
    m_view.label21 = QStringLiteral("0");
    m_view.label30 = QStringLiteral("0");
}

// The recipe variants offered for the product: with its own line a main line, the variants of
// that line (of its last line in the dish when ofLastLine); with its own line a variant, the
// other variants of its main line and the main line itself.
db::RowSet ProductReplacement::variantRows(bool ofLastLine) const {
    const auto own = m_db.queryFirst(
        QStringLiteral("SELECT id AS id, isVariant AS isVariant, id_mainCard AS id_mainCard "
                       "FROM recipes WHERE id_product=? AND id_card_recipes=? AND iscard=0 "
                       "ORDER BY id"),
        {db::Value(m_in.ReplacedProductId), db::Value(m_in.ReplacedCardId)});
    // Without its own line in the dish the product offers no variants, and option 1 stays
    // disabled.
    if (!own)
        return {};
    // Only the list shown is sorted by name; the existence check in Form_Load needs no order.
    const QString order = ofLastLine ? QStringLiteral(" ORDER BY p.pname") : QString();
    // Example: the product on a main line with two variant lines offers those two; the product on
    // one of the variants offers the other variant and the main line's product.
    if (!core::JetBool(own->at(1))) {
        const QString mains = ofLastLine
                                  ? QStringLiteral("r.id_mainCard=(SELECT max(id) FROM recipes "
                                                   "WHERE id_product=? AND id_card_recipes=?)")
                                  : QStringLiteral("r.id_mainCard IN (SELECT id FROM recipes "
                                                   "WHERE id_product=? AND id_card_recipes=?)");
        return m_db.query(QStringLiteral("SELECT p.id AS pid, p.pname AS pname FROM recipes AS r "
                                         "JOIN products AS p ON r.id_product=p.id WHERE ") +
                              mains + QStringLiteral(" AND r.iscard=0") + order,
                          {db::Value(m_in.ReplacedProductId), db::Value(m_in.ReplacedCardId)});
    }
    // own->at(2), the main line's id, fills both the main-line match and the r.id match.
    return m_db.query(
        QStringLiteral("SELECT p.id AS pid, p.pname AS pname FROM recipes AS r "
                       "JOIN products AS p ON r.id_product=p.id "
                       "WHERE ((r.id_mainCard=? AND r.id_product<>?) OR r.id=?) AND r.iscard=0") +
            order,
        {own->at(2), db::Value(m_in.ReplacedProductId), own->at(2)});
}

void ProductReplacement::fillCandidates(const db::RowSet& rows, const QString& idColumn) {
    m_view.candidates.clear();
    // The selection is cleared together with the list; the caller selects again.
    m_view.selected = -1;
    for (const db::Row& row : rows)
        m_view.candidates.push_back(
            {row.value(QStringLiteral("pname")).toString(), row.value(idColumn).toInt64()});
}

void ProductReplacement::Option1_Click() {
    MarkChanged();
    m_view.selectedOption = 1;
    fillCandidates(variantRows(true), QStringLiteral("pid"));
    // The entry is chosen before the tag is set: the choice compares with the earlier tag.
    if (!m_view.candidates.empty())
        selectCandidate(0);
    m_view.comboTag = QStringLiteral("0");
    m_view.option3Recorded = false;
}

void ProductReplacement::Option2_Click() {
    MarkChanged();
    m_view.selectedOption = 2;
    fillCandidates(m_db.query(QStringLiteral("SELECT p.id AS pid, p.pname AS pname "
                                             "FROM replace AS r JOIN products AS p "
                                             "ON p.id=r.id_product_replace "
                                             "WHERE r.id_product=? ORDER BY p.pname"),
                              {db::Value(m_in.ReplacedProductId)}),
                   QStringLiteral("pid"));
    // Set before selecting: the first entry has index 0, equal to this tag, so Combo1_Click does
    // not mark the dialog for it.
    m_view.comboTag = QStringLiteral("0");
    if (!m_view.candidates.empty())
        selectCandidate(0);
    m_view.option3Recorded = false;
}

void ProductReplacement::Option3_Click() {
    // The load sets option3Recorded so that its own choice of option 3 leaves the dialog unmarked;
    // options 1 and 2 clear it.
    if (!m_view.option3Recorded)
        MarkChanged();
    m_view.selectedOption = 3;
    db::Params params{db::Value(m_in.ReplacedProductId)};
    QString storeFilter;
    if (m_in.RequirementStoreId != 0) {
        storeFilter = QStringLiteral(" AND s.idss=?");
        params.push_back(db::Value(m_in.RequirementStoreId));
    }
    // One entry per batch, whatever its balance.
    fillCandidates(m_db.query(QStringLiteral("SELECT p.id AS pid, p.pname AS pname "
                                             "FROM storage AS s JOIN products AS p "
                                             "ON s.id_product=p.id WHERE s.id_product<>?") +
                                  storeFilter + QStringLiteral(" ORDER BY p.pname, s.id"),
                              params),
                   QStringLiteral("pid"));
    m_view.comboTag = QStringLiteral("0");
    if (!m_view.candidates.empty())
        selectCandidate(0);
}

void ProductReplacement::selectCandidate(int index) {
    // An index outside the list leaves the selection and the quantities as they are.
    if (index < 0 || index >= static_cast<int>(m_view.candidates.size()))
        return;
    m_view.selected = index;
    Combo1_Click();
}

void ProductReplacement::Combo1_Click() {
    const auto tag = strict(m_view.comboTag);
    // A tag that is not a number, or an index other than the tag, marks the dialog; e.g. tag "0"
    // with index 1 marks it.
    if (!tag || *tag != m_view.selected)
        MarkChanged();
    const auto sub = substitute();
    if (!sub)
        return;
    const auto unit = unitOf(*sub);
    // Without a unit the factor is 0, and totalsFromPortions then leaves the totals unchanged.
    const std::int64_t factor = unit ? unit->factor : 0;
    const int digits = digitsOf(*sub);
    // Any option other than 1 or 2, 0 included, takes the stock path.
    if (m_view.selectedOption == 1)
        fromVariants(*sub, digits);
    else if (m_view.selectedOption == 2)
        fromReplacementBook(*sub, factor, digits);
    else
        fromStock(factor, digits);
    // The unit and the stock are refreshed after the quantities, whichever option computed them.
    m_view.substituteUnit = unit ? unit->name : QString();
    substituteStock(*sub);
}

void ProductReplacement::fromVariants(std::int64_t sub, int digits) {
    // The substitute's first recipe line in the replaced dish; without one, only zeros are added
    // up.
    const auto recipe =
        m_db.queryFirst(QStringLiteral("SELECT brutto AS brutto, netto AS netto FROM recipes "
                                       "WHERE id_card_recipes=? AND id_product=? ORDER BY id"),
                        {db::Value(m_in.ReplacedCardId), db::Value(sub)});
    double perBrutto = 0, perNetto = 0, allBrutto = 0, allNetto = 0;
    for (const Line& row : lineRows(m_in.ReplacedProductId, m_in.MenuTypeKind != 1)) {
        if (recipe) {
            // Example for one line: recipe brutto 50 and output 200 give 50*200/100 = 100 per
            // portion; with 30 eaters and a factor of 1000 the total is 3000/1000 = 3.
            perBrutto += recipe->at(0).toDouble() * row.output / 100;
            perNetto += recipe->at(1).toDouble() * row.output / 100;
        }
        // Eaters are counted for each line's own eater type and the meal; none counts as 0.
        const long long count = eaters(row.typeId, true).value_or(0);
        allBrutto += perBrutto * static_cast<double>(count);
        allNetto += perNetto * static_cast<double>(count);
    }
    // The tags record the values shown, so substituteBox marks the dialog only for later edits.
    m_view.text1 = m_view.tag1 = text(core::RoundValue(perBrutto, digits));
    m_view.text4 = m_view.tag4 = text(core::RoundValue(perNetto, digits));
    // Without a unit, or with a factor of 0, the totals stay in grams.
    if (const auto unit = unitOf(sub); unit && unit->factor != 0) {
        allBrutto /= static_cast<double>(unit->factor);
        allNetto /= static_cast<double>(unit->factor);
    }
    m_view.text3 = m_view.tag3 = text(core::RoundValue(allBrutto, digits));
    m_view.text5 = m_view.tag5 = text(core::RoundValue(allNetto, digits));
}

// The quantities for all eaters of the dish from those of one portion, in the substitute's
// unit; a unit factor of 0 leaves them as they were.
void ProductReplacement::totalsFromPortions(std::int64_t factor, int digits) {
    // Example: text1 "120", 25 eaters and a factor of 1000 give 120*25/1000 = 3 in text3; a box
    // that is not a number keeps its total.
    const double count = static_cast<double>(eaters(m_in.ReplacedEaterTypeId, true).value_or(0));
    if (factor == 0)
        return;
    if (const auto b = strict(m_view.text1))
        m_view.text3 = text(core::RoundValue(*b * count / static_cast<double>(factor), digits));
    if (const auto n = strict(m_view.text4))
        m_view.text5 = text(core::RoundValue(*n * count / static_cast<double>(factor), digits));
}

void ProductReplacement::fromReplacementBook(std::int64_t sub, std::int64_t factor, int digits) {
    // The first book entry for the pair; without one every box keeps its value.
    const auto rule = m_db.queryFirst(
        QStringLiteral("SELECT pr_weight AS pr_weight, repl_weight AS repl_weight FROM replace "
                       "WHERE id_product=? AND id_product_replace=? ORDER BY id"),
        {db::Value(m_in.ReplacedProductId), db::Value(sub)});
    if (!rule)
        return;
    const auto rows = lineRows(m_in.ReplacedProductId, m_in.MenuTypeKind != 1);
    const double from = rule->at(0).toDouble();
    // Example: pr_weight 100 and repl_weight 80 turn a portion of 50 into 40. A pr_weight of 0, or
    // no lines, keeps the portion boxes, but the totals are still recomputed.
    if (!rows.empty() && from != 0) {
        const double ratio = rule->at(1).toDouble() / from;
        m_view.text1 = text(core::RoundValue(rows.front().kol * ratio, digits));
        m_view.text4 = text(core::RoundValue(rows.front().kolN * ratio, digits));
    }
    totalsFromPortions(factor, digits);
}

void ProductReplacement::fromStock(std::int64_t factor, int digits) {
    const auto rows = lineRows(m_in.ReplacedProductId, m_in.MenuTypeKind != 1);
    // One gram of the substitute for one gram of the product.
    m_view.text1 =
        rows.empty() ? QStringLiteral("0") : text(core::RoundValue(rows.front().kol, digits));
    m_view.text4 =
        rows.empty() ? QStringLiteral("0") : text(core::RoundValue(rows.front().kolN, digits));
    // The totals need the replaced product's unit, while the factor passed in is the substitute's.
    if (!unitOf(m_in.ReplacedProductId)) {
        m_view.text3 = m_view.text5 = QStringLiteral("0");
        return;
    }
    totalsFromPortions(factor, digits);
}

// The substitute's stock at the day menu's date in the editor's store (all with 0), without
// the lines of the requirement's own expense document: summed per unit of its batches, the
// first unit's sum rounded to three decimals.
void ProductReplacement::substituteStock(std::int64_t sub) {
    stock::BatchFilter filter = stock::BatchFilter::ofProduct(sub);
    // -1 means there is no expense document to leave out.
    if (m_in.RequirementExpenseId != -1)
        filter.leaveOutExpenseDocument = m_in.RequirementExpenseId;
    const stock::BatchRemaindersSql remainders = stock::BatchRemaindersCte(
        m_in.RequirementStoreId != 0 ? m_in.RequirementStoreId : stock::AnyStorage,
        m_in.ReplacedDayMenuDate, filter);
    const auto row = m_db.queryFirst(
        QStringLiteral("WITH ") + remainders.cte +
            QStringLiteral(" SELECT round(sum(ostatok),3) AS ost FROM batch_remainder "
                           "GROUP BY id_ed_izmer ORDER BY id_ed_izmer"),
        remainders.params);
    // Without batch rows the stock shows "0".
    m_view.substituteStock = row ? text(row->at(0).toDouble()) : QStringLiteral("0");
}

void ProductReplacement::Check1_Click(bool checked) {
    // The box's tag is never written, so every click marks the dialog.
    MarkChanged();
    m_view.partial = checked;
    // Unchecking clears the partial boxes and reruns Combo1_Click, which recomputes the
    // substitute's quantities for a full replacement.
    if (!checked) {
        m_view.text2.clear();
        m_view.text6.clear();
        m_view.label21 = QStringLiteral("0");
        m_view.label30 = QStringLiteral("0");
        Combo1_Click();
        return;
    }
    // Checking puts the replaced product's whole need into its own boxes and zeros the
    // substitute's, so the user splits the need from there.
    const auto rows = lineRows(m_in.ReplacedProductId, m_in.MenuTypeKind != 1);
    if (!rows.empty()) {
        m_view.text2 = text(rows.front().kolv);
        m_view.text6 = text(rows.front().kolNv);
    }
    m_view.label21 = QStringLiteral("0");
    m_view.label30 = QStringLiteral("0");
    // label21 and label30 are "0" here, so all four substitute boxes become "0".
    m_view.text3 = m_view.text1 = m_view.label21;
    m_view.text5 = m_view.text4 = m_view.label30;
}

bool ProductReplacement::digitsOnly() {
    prompt::Message message;
    message.text = QStringLiteral("Здесь можно вводить только цифры!");
    message.icon = prompt::Icon::Warning;
    prompt::current().show(message);
    // false tells the form to put the focus back in the box and select its text.
    return false;
}

// What stays of the replaced product for all eaters was typed: the substitute covers the rest
// of the need, through grams into its own unit, while its own box is still empty or 0.
bool ProductReplacement::replacedBox(bool brutto) {
    QString& box = brutto ? m_view.text2 : m_view.text6;
    // Example: ".5" becomes ",5" and is checked as "0,5"; the "0" prefix also lets an empty box
    // pass as 0.
    box.replace(QLatin1Char('.'), QLatin1Char(','));
    if (box != QString())
        MarkChanged(); // the box has no tag of its own: any text differs from it
    if (!strict(QStringLiteral("0") + box))
        return digitsOnly();
    QString& target = brutto ? m_view.text3 : m_view.text5;
    // A substitute total already typed is kept; only an empty or "0" total is derived.
    if (!(target.isEmpty() || target == QStringLiteral("0")))
        return true;
    const auto sub = substitute();
    const auto replacedUnit = unitOf(m_in.ReplacedProductId);
    const auto subUnit = sub ? unitOf(*sub) : std::nullopt;
    const auto rows = lineRows(m_in.ReplacedProductId, m_in.MenuTypeKind != 1);
    const auto typed = strict(box);
    if (!sub || !replacedUnit || !subUnit || subUnit->factor == 0 || rows.empty() || !typed)
        return digitsOnly();
    const double need = brutto ? rows.front().kolv : rows.front().kolNv;
    const double rf = static_cast<double>(replacedUnit->factor);
    // Example: a need of 5 with 2 typed, both units at 1000 g, gives (5000-2000)/1000 = 3 of the
    // substitute.
    const double share = (need * rf - *typed * rf) / static_cast<double>(subUnit->factor);
    QString& label = brutto ? m_view.label21 : m_view.label30;
    label = text(share);
    // A negative share, where the typed amount exceeds the need, puts 0 in the box while the label
    // still shows the negative share.
    target = leading(label) < 0 ? QStringLiteral("0") : label;
    (brutto ? m_view.tag3 : m_view.tag5) = target;
    // The tag now equals the total, so substituteBox finds nothing to mark; with m_cascade set it
    // also leaves the typed box and its label alone.
    m_cascade = true;
    const bool ok = substituteBox(brutto);
    m_cascade = false;
    return ok;
}

// The substitute's quantity for all eaters was typed: its quantity per eater follows, and in a
// partial replacement what stays of the replaced product.
bool ProductReplacement::substituteBox(bool brutto) {
    QString& box = brutto ? m_view.text3 : m_view.text5;
    QString& tag = brutto ? m_view.tag3 : m_view.tag5;
    box.replace(QLatin1Char('.'), QLatin1Char(','));
    // The dialog is marked only where the text differs from the tag last stored for it.
    if (box != tag)
        MarkChanged();
    if (!strict(QStringLiteral("0") + box))
        return digitsOnly();
    // Stored for writePartial, which falls back on it when the type has no row regardless of meal.
    m_dishEaterCount = eaters(m_in.ReplacedEaterTypeId, true).value_or(0);
    std::int64_t factor = 0;
    // Without a substitute the factor stays 0 and the per-eater box becomes 0; a substitute
    // without a unit is refused.
    if (const auto sub = substitute()) {
        const auto unit = unitOf(*sub);
        if (!unit)
            return digitsOnly();
        factor = unit->factor;
    }
    if (m_dishEaterCount > 0) {
        QString& perEater = brutto ? m_view.text1 : m_view.text4;
        // Example: 3 typed, a factor of 1000 and 25 eaters give 3*1000/25 = 120 per eater.
        perEater = text(vb::Round(
            leading(box) * static_cast<double>(factor) / static_cast<double>(m_dishEaterCount), 2));
        (brutto ? m_view.tag1 : m_view.tag4) = perEater;
    }
    QString& stays = brutto ? m_view.text2 : m_view.text6;
    // Only for a typed total in a partial replacement: what stays is the need less that total,
    // e.g. a need of 5 with 3 typed leaves 2, and the label shows the 3.
    if (!m_cascade && !stays.isEmpty()) {
        stays = text(leading(brutto ? m_view.needBrutto : m_view.needNetto) - leading(box));
        (brutto ? m_view.label21 : m_view.label30) = text(leading(box));
    }
    return true;
}

// Boxes 2 and 6 belong to the replaced product and 3 and 5 to the substitute; brutto is true for 2
// and 3.
bool ProductReplacement::Text2_LostFocus() {
    return replacedBox(true);
}

bool ProductReplacement::Text6_LostFocus() {
    return replacedBox(false);
}

bool ProductReplacement::Text3_LostFocus() {
    return substituteBox(true);
}

bool ProductReplacement::Text5_LostFocus() {
    return substituteBox(false);
}

bool ProductReplacement::Cancel_Click() {
    // Returns whether the dialog may close; an unchanged dialog closes at once.
    if (m_changed == 0)
        return true;
    prompt::Message question;
    question.text = QStringLiteral("Сохранить изменения?");
    question.icon = prompt::Icon::Warning;
    question.buttons = prompt::Buttons::YesNoCancel;
    switch (prompt::current().show(question)) {
    case prompt::Answer::Yes:
        Ok_Click();
        return true;
    case prompt::Answer::No:
        // No drops the changes: the flag is cleared and nothing is written.
        m_changed = 0;
        return true;
    // Any other answer keeps the dialog open.
    default:
        return false;
    }
}

void ProductReplacement::Ok_Click() {
    // Nothing to write without a change, nor without a substitute to write.
    const auto sub = substitute();
    if (m_changed == 0 || !sub)
        return;
    // Every write of either path goes through this one transaction, which is committed before the
    // product is reported.
    db::Transaction transaction(m_db);
    if (m_view.partial)
        writePartial(*sub);
    else
        writeFull(*sub);
    transaction.commit();
    // Set only after the commit; Form1 copies it into the globals.
    m_pendingProductId = *sub;
}

void ProductReplacement::writeFull(std::int64_t sub) {
    const auto rows = lineRows(m_in.ReplacedProductId, m_in.MenuTypeKind != 1);
    if (rows.empty())
        return;
    // Only the first row: a dish served at two meals of a category menu keeps the other.
    m_db.update(QStringLiteral("menutr_point1"), QStringLiteral("IDMP1"),
                db::Value(rows.front().id),
                {{QStringLiteral("id_product"), db::Value(sub)},
                 {QStringLiteral("kol"), leading(m_view.text1)},
                 {QStringLiteral("kolv"), leading(m_view.text3)},
                 {QStringLiteral("kolN"), leading(m_view.text4)},
                 {QStringLiteral("kolNv"), leading(m_view.text5)},
                 {QStringLiteral("ost"), leading(m_view.substituteStock)}});
}

void ProductReplacement::writePartial(std::int64_t sub) {
    // Under kind 1 the lines are matched across meals, as in lineRows.
    const bool byMeal = m_in.MenuTypeKind != 1;
    const auto rows = lineRows(m_in.ReplacedProductId, byMeal);
    if (!rows.empty()) {
        // The dish's eaters of the type on the day menu, whatever the meal.
        if (const auto count = eaters(m_in.ReplacedEaterTypeId, false))
            m_dishEaterCount = *count;
        const auto unit = unitOf(m_in.ReplacedProductId);
        // Without a unit the factor is 0, so the per-eater quantities written become 0.
        const double factor = unit ? static_cast<double>(unit->factor) : 0;
        const auto staysBrutto = strict(m_view.text2);
        const auto staysNetto = strict(m_view.text6);
        const double eatersCount = static_cast<double>(m_dishEaterCount);
        const bool perEater = m_dishEaterCount != 0;
        // Example: 2 staying, with a factor of 1000 and 25 eaters, gives 2*1000/25 = 80 per eater;
        // without eaters the total itself is tested.
        const double remaining = staysBrutto && perEater
                                     ? vb::Round(*staysBrutto * factor / eatersCount, 2)
                                     : staysBrutto.value_or(0);
        // When nothing is left of the product, every matching line is deleted, not only the first.
        if (staysBrutto && remaining <= 0) {
            db::Params params{db::Value(m_in.ReplacedCardId), db::Value(m_in.ReplacedProductId),
                              db::Value(m_in.ReplacedEaterTypeId), db::Value(m_in.LineDraftId)};
            QString meal;
            if (byMeal) {
                meal = QStringLiteral(" AND id_eating=?");
                params.push_back(db::Value(m_in.ReplacedMealId));
            }
            m_db.execute(QStringLiteral("DELETE FROM menutr_point1 WHERE id_card=? "
                                        "AND id_product=? AND id_type_eating=? AND idm1=?") +
                             meal,
                         params);
        } else {
            db::Fields fields;
            // Without eaters the quantities per eater cannot follow: they keep their values.
            if (staysBrutto) {
                if (perEater)
                    fields.push_back({QStringLiteral("kol"), remaining});
                fields.push_back({QStringLiteral("kolv"), *staysBrutto});
            }
            if (staysNetto) {
                if (perEater)
                    fields.push_back(
                        {QStringLiteral("kolN"), vb::Round(*staysNetto * factor / eatersCount, 2)});
                fields.push_back({QStringLiteral("kolNv"), *staysNetto});
            }
            if (!fields.empty())
                m_db.update(QStringLiteral("menutr_point1"), QStringLiteral("IDMP1"),
                            db::Value(rows.front().id), fields);
        }
    }
    // An existing line of the substitute in the same dish, meal, eater type and copy gets the new
    // quantities added to its own.
    const auto existing = m_db.queryFirst(
        QStringLiteral("SELECT IDMP1 AS id, kol AS kol, kolv AS kolv, kolN AS kolN, "
                       "kolNv AS kolNv FROM menutr_point1 WHERE id_card=? AND id_eating=? "
                       "AND id_product=? AND id_type_eating=? AND idm1=? ORDER BY IDMP1"),
        {db::Value(m_in.ReplacedCardId), db::Value(m_in.ReplacedMealId), db::Value(sub),
         db::Value(m_in.ReplacedEaterTypeId), db::Value(m_in.LineDraftId)});
    // boxes and names follow the SELECT's column order kol, kolv, kolN, kolNv, so existing->at(i +
    // 1) reads the matching column.
    const QString* boxes[] = {&m_view.text1, &m_view.text3, &m_view.text4, &m_view.text5};
    const QString names[] = {QStringLiteral("kol"), QStringLiteral("kolv"), QStringLiteral("kolN"),
                             QStringLiteral("kolNv")};
    db::Fields fields;
    for (int i = 0; i < 4; ++i) {
        const auto value = strict(*boxes[i]);
        // A box that is not a number leaves its column out: the old value stays, or the column is
        // left unset in an insert.
        if (!value)
            continue;
        const double before = existing ? existing->at(i + 1).toDouble() : 0;
        fields.push_back({names[i], before + *value});
    }
    if (existing) {
        if (!fields.empty())
            m_db.update(QStringLiteral("menutr_point1"), QStringLiteral("IDMP1"), existing->at(0),
                        fields);
        return;
    }
    // The portion weight of the dish for the type, from this working copy.
    db::Params params{db::Value(m_in.ReplacedCardId), db::Value(m_in.ReplacedEaterTypeId),
                      db::Value(m_in.LineDraftId)};
    QString meal;
    if (byMeal) {
        meal = QStringLiteral(" AND id_eating=?");
        params.push_back(db::Value(m_in.ReplacedMealId));
    }
    // Read after the replaced line may have been deleted, so it comes from the first remaining
    // line of the dish for the type.
    const db::Value output =
        m_db.scalar(QStringLiteral("SELECT output AS output FROM menutr_point1 WHERE id_card=? "
                                   "AND id_type_eating=? AND idm1=?") +
                        meal + QStringLiteral(" ORDER BY IDMP1"),
                    params);
    fields.push_back({QStringLiteral("id_product"), db::Value(sub)});
    fields.push_back({QStringLiteral("id_type_eating"), db::Value(m_in.ReplacedEaterTypeId)});
    // Under kind 1 the new line gets meal 0.
    fields.push_back(
        {QStringLiteral("id_eating"), byMeal ? db::Value(m_in.ReplacedMealId) : db::Value(0)});
    fields.push_back({QStringLiteral("id_card"), db::Value(m_in.ReplacedCardId)});
    fields.push_back({QStringLiteral("output"), output});
    fields.push_back({QStringLiteral("IDM1"), db::Value(m_in.LineDraftId)});
    // ost is written only when the shown stock is a number.
    if (const auto stockValue = strict(m_view.substituteStock))
        fields.push_back({QStringLiteral("ost"), *stockValue});
    m_db.insert(QStringLiteral("menutr_point1"), fields);
}

} // namespace menureq

namespace menureq {

// Copies the request's ids and the globals' current values, so the model sees no later change to
// the globals.
ReplacementInputs ReplacementInputsFrom(const core::OpenRequest& request) {
    const core::Globals& g = core::globals();
    ReplacementInputs in;
    in.ReplacedProductId = request.RequirementProductId;
    in.ReplacedMealId = request.RequirementMealId;
    in.ReplacedCardId = request.RequirementCardId;
    in.ReplacedEaterTypeId = request.RequirementEaterTypeId;
    in.ReplacedEaterCount = request.RequirementEaterCount;
    in.LineDraftId = request.WorkingRequirementId;
    in.RequirementDayMenuId = request.RequirementDayMenuId;
    in.ReplacedStockText = g.ReplacedStockText;
    in.ReplacedNeedText = g.ReplacedNeedText;
    in.MenuTypeKind = g.MenuTypeKind;
    in.RequirementStoreId = g.RequirementStoreId;
    in.ReplacedDayMenuDate = g.ReplacedDayMenuDate;
    in.RequirementExpenseId = g.RequirementExpenseId;
    return in;
}

namespace {

// Object names matter: Form1 builds command names from them, such as "Text2_LostFocus".
QLabel* named(QWidget* parent, const QString& name, const QString& caption = {}) {
    auto* label = new QLabel(caption, parent);
    label->setObjectName(name);
    return label;
}

QLineEdit* box(QWidget* parent, const QString& name) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    return edit;
}

} // namespace

// The load runs once the widgets exist, and showState then draws its result; the load itself shows
// nothing.
Form1::Form1(const core::OpenRequest& request, QWidget* parent)
    : QDialog(parent), core::OpenedWindow(request), m_database(*core::CurrentDatabase()),
      m_model(m_database, ReplacementInputsFrom(request), core::globals().LineChangedFlag()) {
    setObjectName(QStringLiteral("Form1"));
    build();
    m_model.Form_Load();
    showState();
}

void Form1::build() {
    auto* grid = new QGridLayout(this);
    const QString captions[][2] = {
        {QStringLiteral("Label5"), QStringLiteral("Продукт: ")},
        {QStringLiteral("Label3"), QStringLiteral("Блюдо:")},
        {QStringLiteral("Label6"), QStringLiteral("Прием пищи:")},
        {QStringLiteral("Label4"), QStringLiteral("Тип довольствующихся:")},
        {QStringLiteral("Label14"), QStringLiteral("Количество довольствующихся:")},
        {QStringLiteral("Label7"), QStringLiteral("Остаток на складе:")},
        {QStringLiteral("Label8"), QStringLiteral("Необходимое количество (брутто)")},
        {QStringLiteral("Label32"), QStringLiteral("Необходимое количество (нетто)")}};
    // Row i pairs caption Label{keys[i]} with value Label{values[i]}, and showState fills the
    // values by these numbers; e.g. row 0 pairs Label5 with Label2, which shows the product name.
    const int values[] = {2, 1, 11, 12, 13, 9, 10, 33};
    const int keys[] = {5, 3, 6, 4, 14, 7, 8, 32};
    for (int i = 0; i < 8; ++i) {
        m_label[keys[i]] = named(this, captions[i][0], captions[i][1]);
        m_label[values[i]] = named(this, QStringLiteral("Label%1").arg(values[i]));
        grid->addWidget(m_label[keys[i]], i, 0);
        grid->addWidget(m_label[values[i]], i, 1, 1, 3);
    }
    m_option1 = new QRadioButton(QStringLiteral("Заменить по рецептуре (варианты)"), this);
    m_option2 =
        new QRadioButton(QStringLiteral("Заменить по справочнику \"Замена продуктов\""), this);
    m_option3 = new QRadioButton(QStringLiteral("Заменить по остаткам на складе"), this);
    m_option1->setObjectName(QStringLiteral("Option1"));
    m_option2->setObjectName(QStringLiteral("Option2"));
    m_option3->setObjectName(QStringLiteral("Option3"));
    grid->addWidget(m_option1, 8, 0, 1, 4);
    grid->addWidget(m_option2, 9, 0, 1, 4);
    grid->addWidget(m_option3, 10, 0, 1, 4);
    grid->addWidget(named(this, QStringLiteral("Label15"), QStringLiteral("Продукт-заменитель")),
                    11, 0);
    m_combo = new QComboBox(this);
    m_combo->setObjectName(QStringLiteral("Combo1"));
    grid->addWidget(m_combo, 11, 1, 1, 3);
    grid->addWidget(
        named(this, QStringLiteral("Label16"), QStringLiteral("Количество на одного, г")), 12, 0);
    m_label[22] = named(this, QStringLiteral("Label22"), QStringLiteral("Количество на всех"));
    grid->addWidget(m_label[22], 12, 2);
    grid->addWidget(named(this, QStringLiteral("Label23"), QStringLiteral("Брутто:")), 13, 0);
    grid->addWidget(named(this, QStringLiteral("Label26"), QStringLiteral("Нетто:")), 14, 0);
    m_text1 = box(this, QStringLiteral("Text1"));
    m_text4 = box(this, QStringLiteral("Text4"));
    m_text3 = box(this, QStringLiteral("Text3"));
    m_text5 = box(this, QStringLiteral("Text5"));
    // The per-eater boxes are only ever computed, and takeTexts never reads them.
    m_text1->setEnabled(false);
    m_text4->setEnabled(false);
    grid->addWidget(m_text1, 13, 1);
    grid->addWidget(m_text3, 13, 2);
    grid->addWidget(m_text4, 14, 1);
    grid->addWidget(m_text5, 14, 2);
    m_label[25] = named(this, QStringLiteral("Label25"));
    grid->addWidget(m_label[25], 14, 3);
    grid->addWidget(named(this, QStringLiteral("Label17"), QStringLiteral("Остаток на складе")), 15,
                    0);
    m_label[18] = named(this, QStringLiteral("Label18"), QStringLiteral("0"));
    grid->addWidget(m_label[18], 15, 1);
    m_check = new QCheckBox(QStringLiteral("Частичная замена"), this);
    m_check->setObjectName(QStringLiteral("Check1"));
    grid->addWidget(m_check, 16, 0, 1, 4);
    m_label[19] = named(this, QStringLiteral("Label19"),
                        QStringLiteral("Количество основного продукта на всех"));
    m_label[27] = named(this, QStringLiteral("Label27"), QStringLiteral("Брутто"));
    m_label[28] = named(this, QStringLiteral("Label28"), QStringLiteral("Нетто"));
    m_text2 = box(this, QStringLiteral("Text2"));
    m_text6 = box(this, QStringLiteral("Text6"));
    grid->addWidget(m_label[19], 17, 0, 1, 2);
    grid->addWidget(m_label[27], 18, 0);
    grid->addWidget(m_text2, 18, 1);
    grid->addWidget(m_label[28], 19, 0);
    grid->addWidget(m_text6, 19, 1);
    m_label[20] = named(this, QStringLiteral("Label20"),
                        QStringLiteral("Количество продукта-заменителя на всех"));
    m_label[29] = named(this, QStringLiteral("Label29"), QStringLiteral("Брутто"));
    m_label[31] = named(this, QStringLiteral("Label31"), QStringLiteral("Нетто"));
    m_label[21] = named(this, QStringLiteral("Label21"), QStringLiteral("0"));
    m_label[30] = named(this, QStringLiteral("Label30"), QStringLiteral("0"));
    grid->addWidget(m_label[20], 17, 2, 1, 2);
    grid->addWidget(m_label[29], 18, 2);
    grid->addWidget(m_label[21], 18, 3);
    grid->addWidget(m_label[31], 19, 2);
    grid->addWidget(m_label[30], 19, 3);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    auto* cancel = new QPushButton(QStringLiteral("Отмена"), this);
    auto* help = new QPushButton(QStringLiteral("Помощь"), this);
    ok->setObjectName(QStringLiteral("Ok"));
    cancel->setObjectName(QStringLiteral("Cancel"));
    help->setObjectName(QStringLiteral("Комманда2"));
    grid->addWidget(ok, 20, 1);
    grid->addWidget(cancel, 20, 2);
    grid->addWidget(help, 20, 3);

    // Every handler copies the typed boxes first so the model sees them, and redraws afterwards.
    const auto option = [this](QRadioButton* button, void (ProductReplacement::*handler)()) {
        core::ConnectCommand(button, &QRadioButton::clicked, this, button->objectName(),
                             [this, handler] {
                                 takeTexts();
                                 (m_model.*handler)();
                                 showState();
                             });
    };
    option(m_option1, &ProductReplacement::Option1_Click);
    option(m_option2, &ProductReplacement::Option2_Click);
    option(m_option3, &ProductReplacement::Option3_Click);
    // activated fires only on a user choice, so showState's refill of the combo does not rerun the
    // selection.
    connect(m_combo, &QComboBox::activated, this, [this](int index) {
        core::RunGuarded(QStringLiteral("Combo1_Click"), [this, index] {
            takeTexts();
            m_model.selectCandidate(index);
            showState();
        });
    });
    // clicked is not raised by setChecked in showState, so a redraw does not rerun the handler.
    connect(m_check, &QCheckBox::clicked, this, [this](bool checked) {
        core::RunGuarded(QStringLiteral("Check1_Click"), [this, checked] {
            takeTexts();
            m_model.Check1_Click(checked);
            showState();
        });
    });
    boxLeft(m_text2, &ProductReplacement::Text2_LostFocus);
    boxLeft(m_text6, &ProductReplacement::Text6_LostFocus);
    boxLeft(m_text3, &ProductReplacement::Text3_LostFocus);
    boxLeft(m_text5, &ProductReplacement::Text5_LostFocus);
    // The dialog closes even when Ok_Click wrote nothing; a written substitute goes to the
    // globals' PendingProductId.
    core::ConnectCommand(ok, &QPushButton::clicked, this, QStringLiteral("Ok_Click"), [this] {
        takeTexts();
        m_model.Ok_Click();
        if (const auto product = m_model.pendingProductId())
            core::globals().PendingProductId = *product;
        accept();
    });
    core::ConnectCommand(cancel, &QPushButton::clicked, this, QStringLiteral("Cancel_Click"),
                         [this] {
                             takeTexts();
                             // A false answer (Cancel in the prompt) keeps the dialog open.
                             if (!m_model.Cancel_Click())
                                 return;
                             if (const auto product = m_model.pendingProductId())
                                 core::globals().PendingProductId = *product;
                             reject();
                         });
    core::ConnectCommand(help, &QPushButton::clicked, this, QStringLiteral("Комманда2_Click"),
                         [] { core::RunCommand(core::OpenUserManualCommand); });
}

void Form1::boxLeft(QLineEdit* edit, bool (ProductReplacement::*handler)()) {
    connect(edit, &QLineEdit::editingFinished, this, [this, edit, handler] {
        // Signals raised while showState rewrites the boxes or enables and disables them are
        // dropped.
        if (m_syncing)
            return;
        core::RunGuarded(edit->objectName() + QStringLiteral("_LostFocus"), [this, edit, handler] {
            takeTexts();
            const bool ok = (m_model.*handler)();
            showState();
            // A refused value keeps the user in the box with its text selected.
            if (!ok) {
                edit->setFocus();
                edit->selectAll();
            }
        });
    });
}

// The boxes the user types into.
void Form1::takeTexts() {
    // Text1 and Text4 are not read: they are disabled, and only the model writes them.
    ReplacementView& v = m_model.edit();
    v.text2 = m_text2->text();
    v.text3 = m_text3->text();
    v.text5 = m_text5->text();
    v.text6 = m_text6->text();
}

void Form1::showState() {
    // Set for the whole redraw, so boxLeft ignores the editing signals it causes.
    m_syncing = true;
    const ReplacementView& v = m_model.view();
    setWindowTitle(v.caption);
    m_label[2]->setText(v.productName);
    m_label[1]->setText(v.dishName);
    m_label[6]->setText(v.mealCaption);
    m_label[11]->setText(v.mealName);
    m_label[12]->setText(v.eaterTypeName);
    m_label[13]->setText(v.eaterCount);
    m_label[9]->setText(v.stock);
    m_label[10]->setText(v.needBrutto);
    m_label[33]->setText(v.needNetto);
    // The unit goes onto the need and partial captions even when it is empty.
    const QString unit = QStringLiteral(", ") + v.unitName;
    m_label[8]->setText(QStringLiteral("Необходимое количество (брутто)") + unit +
                        QLatin1Char(':'));
    m_label[32]->setText(QStringLiteral("Необходимое количество (нетто)") + unit +
                         QLatin1Char(':'));
    m_label[27]->setText(QStringLiteral("Брутто") + unit);
    m_label[28]->setText(QStringLiteral("Нетто") + unit);
    // Without a substitute unit, the substitute's labels keep their last text.
    if (!v.substituteUnit.isEmpty()) {
        const QString sub = QStringLiteral(", ") + v.substituteUnit;
        m_label[29]->setText(QStringLiteral("Брутто") + sub);
        m_label[31]->setText(QStringLiteral("Нетто") + sub);
        m_label[22]->setText(QStringLiteral("Количество на всех") + sub);
        m_label[25]->setText(QStringLiteral("Количество на всех") + sub);
    }
    m_option1->setEnabled(v.option1Enabled);
    m_option2->setEnabled(v.option2Enabled);
    m_option3->setEnabled(v.option3Enabled);
    // Auto-exclusive buttons cannot all be unchecked; turning the setting off lets selectedOption
    // 0 clear all three.
    for (QRadioButton* b : {m_option1, m_option2, m_option3})
        b->setAutoExclusive(false);
    m_option1->setChecked(v.selectedOption == 1);
    m_option2->setChecked(v.selectedOption == 2);
    m_option3->setChecked(v.selectedOption == 3);
    for (QRadioButton* b : {m_option1, m_option2, m_option3})
        b->setAutoExclusive(true);
    // The list is rebuilt on every redraw; an index of -1 leaves nothing selected.
    m_combo->clear();
    for (const auto& c : v.candidates)
        m_combo->addItem(c.name, QVariant::fromValue<qlonglong>(c.productId));
    m_combo->setCurrentIndex(v.selected);
    m_text1->setText(v.text1);
    m_text3->setText(v.text3);
    m_text4->setText(v.text4);
    m_text5->setText(v.text5);
    m_text2->setText(v.text2);
    m_text6->setText(v.text6);
    m_label[18]->setText(v.substituteStock);
    m_label[21]->setText(v.label21);
    m_label[30]->setText(v.label30);
    m_check->setChecked(v.partial);
    // The partial widgets are enabled only in a partial replacement.
    for (QWidget* w : std::initializer_list<QWidget*>{
             m_text2, m_label[19], m_label[27], m_label[28], m_label[20], m_label[29], m_label[31],
             m_label[21], m_text6, m_label[30]})
        w->setEnabled(v.partial);
    m_syncing = false;
}

void Form1::closeEvent(QCloseEvent* event) {
    // The frame's close writes nothing and leaves the change flag as the dialog set it.
    event->accept();
}

} // namespace menureq
