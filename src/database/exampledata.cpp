/*
 * Writes one linked set of example documents, all dated today, into a new database.
 * FillExampleData picks the day with chooseDay outside its transaction, then runs Example::write
 * inside one, so any exception reaches its catch, which reports it and answers false. write runs
 * in a fixed order because each step reads rows the earlier ones wrote. writeEaters pairs the dish
 * rows, the requirement is built from the day menu, productNeeds reads the requirement's lines,
 * writeStock turns them into batches and expenses, and the document sums are recomputed from all
 * the lines before being copied back into the day menu and the requirement.
 */
#include "exampledata.h"

#include "calc/documentsum.h"
#include "core/dbhelpers.h"
#include "core/statustext.h"
#include "db/transaction.h"
#include "menureq/requirementdraft.h"
#include "prompt/prompt.h"
#include "vb/clock.h"
#include "vb/vb.h"

#include <optional>
#include <vector>

namespace database {

namespace {

// The value written into every status column of the example's documents.
const db::Value Approved = db::Value::fromBool(true);

// The day the example follows: the first planned day of the imported plan-menu and its
// menu type, or, without a plan-menu, menu type 1 and dishes found by name.
struct ExampleDay {
    std::int64_t menuType = 1;
    std::optional<std::int64_t> plannedDay;
};

// Only a plan_menu with rows switches to a planned day, taking the lowest-id day and its menu
// type. An empty days table, or a failing query after logging, leaves the defaults.
ExampleDay chooseDay(db::Database& database) {
    ExampleDay day;
    try {
        if (database.scalar(QStringLiteral("SELECT count(*) FROM plan_menu")).toInt64() > 0) {
            if (const auto first = database.queryFirst(
                    QStringLiteral("SELECT id, id_type_menu FROM days ORDER BY id LIMIT 1"))) {
                day.plannedDay = first->at(0).toInt64();
                day.menuType = first->at(1).toInt64();
            }
        }
    } catch (const std::exception& e) {
        core::LogSwallowedError(QStringLiteral("FillExampleData"), e);
    }
    return day;
}

// The status bar stays as it is while the example's requirement is computed.
class QuietStatusText {
public:
    // Installs an empty sink and keeps the previous one, which the destructor puts back; the scope
    // of the object bounds the quiet period.
    QuietStatusText() : m_previous(core::SetStatusTextSink({})) {}
    ~QuietStatusText() { core::SetStatusTextSink(std::move(m_previous)); }

private:
    core::StatusTextSink m_previous;
};

// What the requirement's lines ask of each product, per type of eaters, in the product's
// unit. Quantities are kept to six decimals, so that the batches and the expenses made
// from them add up to the same figures.
struct ProductNeed {
    std::int64_t productId = 0;
    db::Value unit;
    db::Value price;
    // Pairs of eater type and quantity, each already rounded to six decimals when read.
    std::vector<std::pair<db::Value, double>> byEaterType;
    double total() const {
        double sum = 0;
        for (const auto& [type, quantity] : byEaterType)
            sum += quantity;
        // The sum is rounded again. 0.1234564 and 0.2 give 0.3234564, kept as 0.323456.
        return vb::Round(sum, 6);
    }
};

// Today and now are read once at construction, so every document of the example carries the same
// date. m_store is set at the start of write.
class Example {
public:
    explicit Example(db::Database& database)
        : m_db(database), m_today(vb::Clock::today()), m_now(vb::Clock::now()) {}

    void write(const ExampleDay& day);

private:
    std::int64_t writeDayMenu(const ExampleDay& day);
    void writeDishes(std::int64_t dayMenu, const ExampleDay& day);
    void writeDishesFoundByName(std::int64_t dayMenu);
    void writeEaters(std::int64_t dayMenu, std::int64_t menuType);
    std::int64_t writeSuppliers();
    std::int64_t writeRequirement(std::int64_t dayMenu);
    std::vector<ProductNeed> productNeeds(std::int64_t requirement);
    std::int64_t writeStock(const std::vector<ProductNeed>& needs, std::int64_t order,
                            std::int64_t receipt, std::int64_t expense);
    void writeVitaminEntry();

    db::Database& m_db;
    QDate m_today;
    QDateTime m_now;
    db::Value m_store;
};

std::int64_t Example::writeDayMenu(const ExampleDay& day) {
    // The planned day the menu was made from, as "menu type*day".
    const db::Value made =
        day.plannedDay ? db::Value(QStringLiteral("%1*%2").arg(day.menuType).arg(*day.plannedDay))
                       : db::Value();
    return m_db.insert(QStringLiteral("day_menu"),
                       {{QStringLiteral("ddate"), db::Value::fromDate(m_today)},
                        {QStringLiteral("status"), Approved},
                        {QStringLiteral("id_type_menu"), db::Value(day.menuType)},
                        {QStringLiteral("nom"), QStringLiteral("1")},
                        {QStringLiteral("filtr"), 0},
                        {QStringLiteral("idd_tm"), made}});
}

void Example::writeDishes(std::int64_t dayMenu, const ExampleDay& day) {
    if (!day.plannedDay) {
        writeDishesFoundByName(dayMenu);
        return;
    }
    // A dish planned without a meal is served at its dish category.
    m_db.execute(
        QStringLiteral("INSERT INTO day_menu_point (id_card_recipe, id_day_menu, id_eating) "
                       "SELECT id_card_recipes, ?, iif(ifnull(id_eating,0)=0, id_type_meal, "
                       "id_eating) FROM plan_menu WHERE id_day=? ORDER BY id"),
        {db::Value(dayMenu), db::Value(*day.plannedDay)});
}

void Example::writeDishesFoundByName(std::int64_t dayMenu) {
    // A meal row is created when there is none, so firstMeal below is never null.
    if (m_db.scalar(QStringLiteral("SELECT count(*) FROM eating")).toInt64() == 0)
        m_db.insert(QStringLiteral("eating"),
                    {{QStringLiteral("ename"), QStringLiteral("ОБЕД")},
                     {QStringLiteral("TIME"), db::Value::fromTime(QTime(8, 0))}});
    const auto first =
        m_db.queryFirst(QStringLiteral("SELECT status FROM type_menu ORDER BY id LIMIT 1"));
    // Only when the lowest-id menu type has status 2 do all dishes go to the lowest meal id;
    // otherwise each takes its card's id_type_meal.
    const bool byMeals = first && first->at(0).toDouble() == 2;
    const db::Value firstMeal = m_db.scalar(QStringLiteral("SELECT min(id) FROM eating"));
    for (const char* word : {"суп", "каша", "хлеб", "чай"}) {
        // The lowest-id card whose lowercased name contains the word. A word with no card is
        // skipped, so the menu gets zero to four dishes.
        const auto card = m_db.queryFirst(
            QStringLiteral("SELECT id, id_type_meal FROM card_recipes WHERE lower(cname) LIKE ? "
                           "ORDER BY id LIMIT 1"),
            {QStringLiteral("%") + QString::fromUtf8(word) + QStringLiteral("%")});
        if (!card)
            continue;
        m_db.insert(QStringLiteral("day_menu_point"),
                    {{QStringLiteral("id_card_recipe"), card->at(0)},
                     {QStringLiteral("id_day_menu"), db::Value(dayMenu)},
                     {QStringLiteral("id_eating"), byMeals ? firstMeal : card->at(1)}});
    }
}

void Example::writeEaters(std::int64_t dayMenu, std::int64_t menuType) {
    // A cross join gives every dish of the day menu a row for each eater type of the menu type, at
    // 15 eaters each: three dishes and two types make six rows.
    m_db.execute(
        QStringLiteral("INSERT INTO quantity_eating (id_day_menu_point, id_type_eating, quantity) "
                       "SELECT p.id, t.id, 15 FROM day_menu_point AS p, type_eating AS t "
                       "WHERE p.id_day_menu=? AND t.id_type_menu=? ORDER BY p.id, t.id"),
        {db::Value(dayMenu), db::Value(menuType)});
}

std::int64_t Example::writeSuppliers() {
    const std::int64_t first = m_db.insert(
        QStringLiteral("supplier"),
        {{QStringLiteral("sname"), FirstSupplierName},
         {QStringLiteral("phone"), QStringLiteral("8 (495) 123-45-67")},
         {QStringLiteral("contact"), QStringLiteral("Кузнецова Ольга Викторовна")},
         {QStringLiteral("address"), QStringLiteral("123456, г. Москва, ул. Хлебная, д. 5")}});
    m_db.insert(QStringLiteral("supplier"),
                {{QStringLiteral("sname"), SecondSupplierName},
                 {QStringLiteral("phone"), QStringLiteral("8 (495) 765-43-21")},
                 {QStringLiteral("contact"), QStringLiteral("Белов Андрей Николаевич")},
                 {QStringLiteral("address"),
                  QStringLiteral("123457, г. Москва, Овощной пр-д, д. 1, стр. 2")},
                 {QStringLiteral("director"), QStringLiteral("Громов Сергей Петрович")}});
    // Only the first supplier's id is answered; the receipt names it, and the second supplier
    // stays unlinked.
    return first;
}

// The menu-requirement of the day menu, its lines computed as the requirement editor
// computes them, its working copy emptied afterwards.
std::int64_t Example::writeRequirement(std::int64_t dayMenu) {
    const std::int64_t requirement = m_db.insert(
        QStringLiteral("MENUTR"), {{QStringLiteral("date"), db::Value::fromDate(m_today)},
                                   {QStringLiteral("status"), Approved},
                                   {QStringLiteral("date_m"), db::Value::fromDate(m_today)},
                                   {QStringLiteral("nom_m"), QStringLiteral("1")}});
    // The link ties the new header to the day menu with IDSkl 0.
    m_db.insert(QStringLiteral("MENUTM"), {{QStringLiteral("IDM"), db::Value(requirement)},
                                           {QStringLiteral("ID_day_menu"), db::Value(dayMenu)},
                                           {QStringLiteral("IDSkl"), 0}});
    std::int64_t draft = 0;
    {
        const QuietStatusText quiet;
        // The builder writes a draft into the working-copy tables and answers its id; the status
        // sink comes back when quiet ends, before the lines are copied.
        draft = menureq::BuildRequirementFromDayMenu(m_db, dayMenu);
    }
    // The draft's lines are copied in their working-copy order under the real requirement's IDM.
    m_db.execute(
        QStringLiteral("INSERT INTO MENUTR_POINT (id_product, id_type_eating, id_eating, "
                       "id_card, kol, kolv, kolN, kolNv, output, IDM) SELECT id_product, "
                       "id_type_eating, id_eating, id_card, kol, kolv, kolN, kolNv, output, ? "
                       "FROM MENUTR_POINT1 WHERE IDM1=? ORDER BY IDMP1"),
        {db::Value(requirement), db::Value(draft)});
    // The three working tables are emptied as a whole, not just the draft's rows.
    for (const char* table : {"MENUTR_POINT1", "MENUTR1", "MENUTM1"})
        m_db.execute(QStringLiteral("DELETE FROM ") + QLatin1String(table));
    return requirement;
}

std::vector<ProductNeed> Example::productNeeds(std::int64_t requirement) {
    std::vector<ProductNeed> needs;
    // Summing kolv per product and eater type; HAVING drops sums at or below zero. Sorting by
    // product keeps one product's rows together, which the loop below relies on.
    const db::RowSet rows = m_db.query(
        QStringLiteral("SELECT l.id_product, l.id_type_eating, sum(l.kolv), p.id_ed_izmer, "
                       "p.plpris FROM MENUTR_POINT AS l JOIN products AS p ON p.id=l.id_product "
                       "WHERE l.IDM=? GROUP BY l.id_product, l.id_type_eating HAVING sum(l.kolv)>0 "
                       "ORDER BY l.id_product, l.id_type_eating"),
        {db::Value(requirement)});
    for (const db::Row& row : rows) {
        const std::int64_t product = row.at(0).toInt64();
        // A new need starts only when the product changes. Rows (5, A, 1.2), (5, B, 0.8) and (9,
        // A, 2) give product 5 with two entries and product 9 with one.
        if (needs.empty() || needs.back().productId != product)
            needs.push_back({product, row.at(3), row.at(4), {}});
        needs.back().byEaterType.emplace_back(row.at(1), vb::Round(row.at(2).toDouble(), 6));
    }
    return needs;
}

// Each product of the requirement's lines once, with its whole quantity, as one order line
// and one batch of the receipt; the first product comes with five units more, which the
// write-off takes away again. The requirement's expense issues the rest per type of eaters.
// Answers the first batch, 0 when there is none.
std::int64_t Example::writeStock(const std::vector<ProductNeed>& needs, std::int64_t order,
                                 std::int64_t receipt, std::int64_t expense) {
    std::int64_t first = 0;
    // Only the first need gets the surplus. A total of 3.5 makes an order and a batch of 8.5 with
    // 3.5 issued, and the write-off of 5 leaves 0.
    double extra = 5;
    for (const ProductNeed& need : needs) {
        const double quantity = need.total() + extra;
        extra = 0;
        m_db.insert(QStringLiteral("order_point"),
                    {{QStringLiteral("id_product"), db::Value(need.productId)},
                     {QStringLiteral("id_orders"), db::Value(order)},
                     {QStringLiteral("id_ed_izmer"), need.unit},
                     {QStringLiteral("cost"), need.price},
                     {QStringLiteral("IDSS"), m_store},
                     {QStringLiteral("quantity"), quantity}});
        const std::int64_t batch = m_db.insert(
            QStringLiteral("storage"),
            {{QStringLiteral("id_product"), db::Value(need.productId)},
             {QStringLiteral("quantity"), quantity},
             {QStringLiteral("date_realization"), db::Value::fromDate(m_today.addDays(1))},
             {QStringLiteral("id_receipt"), db::Value(receipt)},
             {QStringLiteral("cost"), need.price},
             {QStringLiteral("id_ed_izmer"), need.unit},
             {QStringLiteral("status"), db::Value::fromBool(false)},
             {QStringLiteral("IDSS"), m_store},
             {QStringLiteral("rddate"), db::Value::fromDate(m_today)}});
        if (first == 0)
            first = batch;
        // One expense line per eater type, all on the same batch and the one expense document.
        for (const auto& [eaterType, issued] : need.byEaterType)
            m_db.insert(QStringLiteral("expense"),
                        {{QStringLiteral("id_storage"), db::Value(batch)},
                         {QStringLiteral("quantity"), issued},
                         {QStringLiteral("id_expence_docum"), db::Value(expense)},
                         {QStringLiteral("id_type_eating"), eaterType}});
    }
    return first;
}

// The journal's pattern asks for the word between blanks in a name that also begins and
// ends with one.
void Example::writeVitaminEntry() {
    const db::Value card = m_db.scalar(
        QStringLiteral("SELECT id FROM card_recipes WHERE lower(cname) LIKE ' % компот % ' "
                       "ORDER BY id LIMIT 1"));
    // With no matching card the journal gets no line.
    if (card.isNull())
        return;
    m_db.insert(QStringLiteral("vitamin_report"),
                {{QStringLiteral("id_vitamin"), 3},
                 {QStringLiteral("id_cards_recipes"), card},
                 {QStringLiteral("vdate"), db::Value::fromDate(m_today)},
                 {QStringLiteral("time1"), db::Value::fromTime(QTime(8, 0))},
                 {QStringLiteral("time2"), db::Value::fromTime(QTime(8, 30))},
                 {QStringLiteral("quantity_eatings"), 40},
                 {QStringLiteral("quantity_vita"), 0.005},
                 {QStringLiteral("qv"), 0.2}});
}

void Example::write(const ExampleDay& day) {
    // The lowest store id, or 1 when STORAGES has no rows.
    m_store = m_db.scalar(QStringLiteral("SELECT min(IDSS) FROM STORAGES"));
    if (m_store.isNull())
        m_store = 1;
    const std::int64_t dayMenu = writeDayMenu(day);
    writeDishes(dayMenu, day);
    writeEaters(dayMenu, day.menuType);
    const std::int64_t supplier = writeSuppliers();
    const std::int64_t requirement = writeRequirement(dayMenu);
    const db::Value today = db::Value::fromDate(m_today);
    const std::int64_t order =
        m_db.insert(QStringLiteral("orders"), {{QStringLiteral("odate"), today},
                                               {QStringLiteral("№docum"), QStringLiteral("1")},
                                               {QStringLiteral("status"), Approved},
                                               {QStringLiteral("status1"), Approved}});
    const std::int64_t receipt = m_db.insert(
        QStringLiteral("receipt"), {{QStringLiteral("№docum"), QStringLiteral("1")},
                                    {QStringLiteral("id_supplier"), db::Value(supplier)},
                                    {QStringLiteral("rdate"), today},
                                    {QStringLiteral("rtime"), db::Value::fromTime(m_now.time())},
                                    {QStringLiteral("status"), Approved}});
    const std::int64_t expense = m_db.insert(QStringLiteral("expence_docum"),
                                             {{QStringLiteral("№docum"), QStringLiteral("1")},
                                              {QStringLiteral("ddate"), today},
                                              {QStringLiteral("status"), Approved}});
    const std::int64_t firstBatch = writeStock(productNeeds(requirement), order, receipt, expense);
    const std::int64_t writeOff =
        m_db.insert(QStringLiteral("spisanie"), {{QStringLiteral("№docum"), QStringLiteral("1")},
                                                 {QStringLiteral("wdate"), today},
                                                 {QStringLiteral("status"), Approved}});
    // Without positive requirement lines there is no batch, so the write-off header stays without
    // a line.
    if (firstBatch != 0)
        m_db.insert(QStringLiteral("spisanie_point"),
                    {{QStringLiteral("id_spisanie"), db::Value(writeOff)},
                     {QStringLiteral("id_storage"), db::Value(firstBatch)},
                     {QStringLiteral("quantity"), 5},
                     {QStringLiteral("why"), QStringLiteral("Истек срок реализации")}});
    writeVitaminEntry();

    // Recomputed only now, after every line of the four documents exists.
    calc::UpdateDocumentSum(calc::documentmode::SupplierOrder, order);
    calc::UpdateDocumentSum(calc::documentmode::Receipt, receipt);
    calc::UpdateDocumentSum(calc::documentmode::WriteOff, writeOff);
    calc::UpdateDocumentSum(calc::documentmode::Expense, expense);
    // The day cost what its expense issued; the requirement is the one the expense made.
    const db::Value spent = m_db.scalar(QStringLiteral("SELECT sum FROM expence_docum WHERE id=?"),
                                        {db::Value(expense)});
    m_db.execute(QStringLiteral("UPDATE day_menu SET sum=? WHERE id=?"),
                 {spent, db::Value(dayMenu)});
    m_db.execute(QStringLiteral("UPDATE MENUTR SET stoim=?, id_ex=? WHERE IDM=?"),
                 {spent, db::Value(expense), db::Value(requirement)});
}

} // namespace

void ReportFillFailure(const std::exception& error) {
    // A vb::RuntimeError gives its own number and description; any other exception shows number 0
    // and what() decoded as local 8-bit text.
    int number = 0;
    QString description = QString::fromLocal8Bit(error.what());
    if (const auto* runtime = dynamic_cast<const vb::RuntimeError*>(&error)) {
        number = runtime->number();
        description = runtime->description();
    }
    prompt::warning(QStringLiteral("Произошла ошибка при создании файла базы данных. Ошибка: ") +
                    QString::number(number) + QLatin1Char(' ') + description + QLatin1Char('.'));
}

bool FillExampleData(db::Database& database) {
    // Chosen before the transaction; a failing read there is only logged and does not stop the
    // fill.
    const ExampleDay day = chooseDay(database);
    try {
        db::Transaction transaction(database);
        Example(database).write(day);
        transaction.commit();
        return true;
    } catch (const std::exception& e) {
        // The transaction is not committed on this path, and the message is shown before false is
        // answered.
        ReportFillFailure(e);
    }
    return false;
}

} // namespace database
