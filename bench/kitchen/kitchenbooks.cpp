// The kitchen's remaining books and journals: what a school kitchen keeps besides its
// products, cards, stock and menus.
#include "kitchenbooks.h"

#include "bulkinsert.h"
#include "dice.h"
#include "kitchennames.h"

#include <cmath>
#include <map>
#include <set>
#include <utility>
#include <vector>

namespace benchkitchen {

namespace {

// A document number that starts again at 1 with each year, as the program numbers them.
class YearlyNumber {
public:
    // Restarts the count whenever the year of the date differs from the last one seen, so callers
    // must pass dates in non-decreasing year order; every caller here walks its dates oldest
    // first. Example: the last December document gets its running number, and the first January
    // one after it gets "1".
    QString next(const QDate& date) {
        if (date.year() != m_year) {
            m_year = date.year();
            m_number = 0;
        }
        return QString::number(++m_number);
    }

private:
    // Starts at 0, which a valid QDate never has as its year, so the first call always begins a
    // fresh count at 1.
    int m_year = 0;
    int m_number = 0;
};

// One user row: memo is null for the two starting users and becomes an empty cell when written.
struct Staff {
    const char* name;
    int role; // 0 administrator, 1 operator, 2 user
    const char* memo;
};

// The two users every new file starts with, then the kitchen's own staff.
constexpr Staff kStaff[] = {
    {"Оператор", 1, nullptr},           {"Пользователь", 2, nullptr},
    {"Смирнова Е.П.", 0, "Директор"},   {"Кузнецова Т.В.", 1, "Заведующая производством"},
    {"Морозова Н.А.", 1, "Кладовщик"},  {"Павлова О.И.", 2, "Медицинская сестра"},
    {"Васильева Г.М.", 2, "Бухгалтер"},
};

// Position in this array plus the first free ROOM key gives each room's id, which kRoomEquipment
// refers to.
constexpr const char* kRooms[] = {
    "Горячий цех",
    "Холодный цех",
    "Овощной цех",
    "Мясо-рыбный цех",
    "Кондитерский цех",
    "Моечная кухонной посуды",
    "Моечная столовой посуды",
    "Кладовая сухих продуктов",
    "Охлаждаемая камера",
    "Обеденный зал",
};

struct Machine {
    const char* name;
    const char* mark;
};

constexpr Machine kEquipment[] = {
    {"Плита электрическая четырехконфорочная", "ПЭ-4Ш"},
    {"Шкаф жарочный", "ШЖЭ-3"},
    {"Пароконвектомат", "ПКА-10"},
    {"Котел пищеварочный", "КПЭ-100"},
    {"Сковорода электрическая", "СЭЧ-0,25"},
    {"Мясорубка", "МИМ-300"},
    {"Овощерезка", "МПР-350"},
    {"Картофелечистка", "МОК-150"},
    {"Шкаф холодильный", "ШХ-0,7"},
    {"Ларь морозильный", "МЛ-400"},
    {"Машина посудомоечная", "ММУ-1000"},
    {"Весы товарные", "ВТ-150"},
    {"Весы настольные", "ВН-15"},
    {"Водонагреватель", "ЭВН-100"},
    {"Мармит для первых блюд", "ЭМК-70"},
    {"Ванна моечная двухсекционная", "ВМ-2"},
};

// Which equipment stands in which room, by their places in kRooms and kEquipment.
constexpr std::pair<int, int> kRoomEquipment[] = {
    {0, 0}, {0, 1},  {0, 2},  {0, 3},  {0, 4},  {0, 12}, {1, 8},  {1, 12}, {1, 15},
    {2, 6}, {2, 7},  {2, 15}, {3, 5},  {3, 8},  {3, 9},  {3, 12}, {3, 15}, {4, 1},
    {4, 8}, {5, 13}, {5, 15}, {6, 10}, {6, 13}, {7, 11}, {8, 9},  {8, 11}, {9, 14},
};

// Shares of the day's energy per meal, in percent, in the order of the meals.
constexpr int kMealShares[] = {25, 5, 35, 10, 25};

// One of these is drawn by m_dice for each written-off line.
constexpr const char* kWriteOffReasons[] = {"Истек срок годности", "Порча при хранении",
                                            "Нарушение целостности упаковки",
                                            "Несоответствие органолептическим показателям"};
// One of these is drawn by m_dice as the note of each supplier return.
constexpr const char* kReturnReasons[] = {"Несоответствие качества", "Нарушение упаковки",
                                          "Недостаточный остаточный срок годности"};

// The batches whose end is written off: about one in a hundred.
constexpr int kWrittenOffEvery = 97;
// The receipts of which a part went back to the supplier.
constexpr int kReturnedEvery = 37;

// Writes the books one after another from a single Dice seeded with the kitchen's seed mixed with
// a constant of its own. Every book draws from that one sequence, so the order of the calls in
// run() fixes every generated value, and a book that reads earlier rows sees only what earlier
// steps wrote.
class Books {
public:
    // Collects every Monday to Friday from first to today inclusive; the vitamin journal, the
    // orders and the returns to the store are dated only on these days.
    Books(db::Database& database, const KitchenSize& size, const QDate& first, const QDate& today)
        : m_db(database), m_dice(size.seed ^ 0x0b00c5u), m_first(first), m_today(today) {
        for (QDate d = first; d <= today; d = d.addDays(1))
            if (d.dayOfWeek() <= 5)
                m_workdays.push_back(d);
    }

    // Reordering these calls, or adding a draw in one of them, shifts every later draw of the dice
    // and so changes the generated file.
    void run() {
        users();
        currencies();
        rooms();
        mealShares();
        plannedCosts();
        vitaminJournal();
        orders();
        writeOffs();
        returns();
    }

private:
    // Answers the first column of each row as an integer, in the order the query gives.
    std::vector<std::int64_t> ids(const QString& sql, const db::Params& params = {}) {
        std::vector<std::int64_t> out;
        for (const auto& row : m_db.query(sql, params))
            out.push_back(row.at(0).toInt64());
        return out;
    }

    // Prices grew by about 7 % a year up to today's.
    double priceAt(double today, const QDate& date) {
        // The fraction of years back to the date deflates today's price by 7 % a year, then a ±5 %
        // jitter is applied and the result is rounded to cents. Example: a date 730.5 days before
        // today gives 2 years, so a price of 100 today becomes 100 / 1.07² ≈ 87.34, then 0.95 to
        // 1.05 times that.
        const double years = static_cast<double>(date.daysTo(m_today)) / 365.25;
        return std::round(today * std::pow(1.07, -years) * m_dice.real(0.95, 1.05) * 100) / 100;
    }

    // Seven rows: the two starting users, then five staff with their roles and posts.
    void users() {
        BulkInsert rows(m_db, QStringLiteral("USERS"),
                        {QStringLiteral("NAIM"), QStringLiteral("ROLE"), QStringLiteral("MEMO")});
        for (const Staff& s : kStaff)
            rows.add({s.name, s.role, s.memo ? Cell(s.memo) : Cell()});
    }

    // Two foreign currencies, both written with status 0.
    void currencies() {
        BulkInsert rows(
            m_db, QStringLiteral("VALUTA"),
            {QStringLiteral("namev"), QStringLiteral("shnamev"), QStringLiteral("status")});
        rows.add({"Доллары США", "долл.", 0});
        rows.add({"Евро", "евро", 0});
    }

    // The room and equipment ids are given explicitly from the first free key of each table, so
    // that the placement rows can name them as base plus array position.
    void rooms() {
        const std::int64_t roomBase =
            NextKey(m_db, QStringLiteral("ROOM"), QStringLiteral("idRoom"));
        const std::int64_t machineBase =
            NextKey(m_db, QStringLiteral("OBORUDOV"), QStringLiteral("idObor"));
        BulkInsert rooms(m_db, QStringLiteral("ROOM"),
                         {QStringLiteral("idRoom"), QStringLiteral("Name")});
        for (std::size_t r = 0; r < std::size(kRooms); ++r)
            rooms.add({roomBase + static_cast<long long>(r), kRooms[r]});
        BulkInsert machines(
            m_db, QStringLiteral("OBORUDOV"),
            {QStringLiteral("idObor"), QStringLiteral("Naim"), QStringLiteral("Marka")});
        for (std::size_t m = 0; m < std::size(kEquipment); ++m)
            machines.add(
                {machineBase + static_cast<long long>(m), kEquipment[m].name, kEquipment[m].mark});
        BulkInsert placed(
            m_db, QStringLiteral("ROOM_JUR"),
            {QStringLiteral("idRoom"), QStringLiteral("idObor"), QStringLiteral("Prim")});
        // One inventory number per placement, counting up from 1001; the 27 placements take 1001
        // to 1027.
        int inventory = 1001;
        for (const auto& [room, machine] : kRoomEquipment)
            placed.add({roomBase + room, machineBase + machine,
                        QStringLiteral("Инв. № %1").arg(inventory++)});
    }

    // The share of the day's energy each meal should give.
    void mealShares() {
        // Shares go to the meals in id order, position by position. With fewer than five meals the
        // later shares are dropped; meals beyond the fifth get no row.
        const auto meals = ids(QStringLiteral("SELECT id FROM eating ORDER BY id"));
        BulkInsert rows(
            m_db, QStringLiteral("RASPS_CALL"),
            {QStringLiteral("id_eating"), QStringLiteral("status"), QStringLiteral("proz1")});
        for (std::size_t m = 0; m < std::min(meals.size(), std::size(kMealShares)); ++m)
            rows.add({meals[m], 0, kMealShares[m]});
    }

    // The day's cost fixed for each type of eaters: set when the kitchen started, then anew
    // with the prices of each January and each school year.
    void plannedCosts() {
        // The set keeps the dates sorted and unique. A start in spring and today ten years later
        // in spring give the start, ten 1 Septembers and ten 9 Januarys: 21 dates for each type of
        // eaters.
        std::set<QDate> dates = {m_first};
        for (int year = m_first.year(); year <= m_today.year(); ++year)
            for (const QDate& day : {QDate(year, 1, 9), QDate(year, 9, 1)})
                if (day > m_first && day <= m_today)
                    dates.insert(day);
        const auto eaters = ids(QStringLiteral("SELECT id FROM type_eating ORDER BY id"));
        const auto kinds = names::eaterTypes();
        BulkInsert rows(
            m_db, QStringLiteral("PLSTOIM"),
            {QStringLiteral("id_type_eating"), QStringLiteral("pldate"), QStringLiteral("STOIM")});
        for (std::size_t e = 0; e < eaters.size(); ++e) {
            // Today's cost is 95 times the portion factor of the eater kind at the same position,
            // wrapping round when there are more types than kinds; a factor of 1.2 gives 114, then
            // priceAt deflates it for each date.
            const double today = 95 * kinds[e % kinds.size()].portionFactor;
            for (const QDate& day : dates)
                rows.add({eaters[e], IsoDate(day), priceAt(today, day)});
        }
    }

    // The third course of every school day made with ascorbic acid, as the journal records it.
    void vitaminJournal() {
        // Only the first vitamin C row is used. Without it, or without any card in the drinks
        // category, no journal rows are written.
        const auto vitaminC =
            ids(QStringLiteral("SELECT id FROM vitamin WHERE shname='C' ORDER BY id"));
        const auto drinks = ids(QStringLiteral(
            "SELECT c.id FROM card_recipes AS c JOIN type_meal AS t ON t.id=c.id_type_meal "
            "WHERE t.tname='Напитки' ORDER BY c.id"));
        if (vitaminC.empty() || drinks.empty())
            return;
        BulkInsert rows(m_db, QStringLiteral("vitamin_report"),
                        {QStringLiteral("id_vitamin"), QStringLiteral("id_cards_recipes"),
                         QStringLiteral("vdate"), QStringLiteral("time1"), QStringLiteral("time2"),
                         QStringLiteral("notes"), QStringLiteral("quantity_eatings"),
                         QStringLiteral("quantity_vita"), QStringLiteral("PRO"),
                         QStringLiteral("qv")});
        for (const QDate& day : m_workdays) {
            // Between 180 and 420 eaters and a per-person amount rounded to 3 decimals; qv is
            // their product rounded to 2 decimals, e.g. 0.05 × 300 = 15. About one day in ten gets
            // a note.
            const int eaters = m_dice.pick(180, 420);
            const double perOne = std::round(m_dice.real(0.035, 0.07) * 1000) / 1000;
            rows.add({vitaminC.front(), m_dice.of(drinks), IsoDate(day),
                      QStringLiteral("11:%1:00").arg(m_dice.pick(10, 40)), "12:00:00",
                      m_dice.chance(0.1) ? Cell("Внесено в готовое блюдо") : Cell(), eaters, perOne,
                      0, std::round(perOne * eaters * 100) / 100});
        }
    }

    // Orders to the suppliers every Monday and Thursday; the last two weeks' not yet delivered.
    void orders() {
        // A product with its unit and planned price; products without a planned price are never
        // ordered.
        struct Goods {
            std::int64_t id, unit;
            double price;
            QString unitName;
        };
        std::vector<Goods> goods;
        for (const auto& row : m_db.query(QStringLiteral(
                 "SELECT p.id, p.id_ed_izmer, p.plpris, e.ename FROM products AS p JOIN ed_izmer "
                 "AS e ON e.id=p.id_ed_izmer WHERE p.plpris IS NOT NULL ORDER BY p.id")))
            goods.push_back({row.at(0).toInt64(), row.at(1).toInt64(), row.at(2).toDouble(),
                             row.at(3).toString()});
        const auto suppliers = ids(QStringLiteral("SELECT id FROM supplier ORDER BY id"));
        // Every order line is put on the storage with the lowest IDSS.
        const db::Value store = m_db.scalar(QStringLiteral("SELECT min(IDSS) FROM storages"));
        // Without goods or suppliers no orders are written and no keys are taken.
        if (goods.empty() || suppliers.empty())
            return;
        std::int64_t orderId = NextKey(m_db, QStringLiteral("orders"), QStringLiteral("id"));
        BulkInsert heads(m_db, QStringLiteral("orders"),
                         {QStringLiteral("id"), QStringLiteral("odate"), QStringLiteral("№docum"),
                          QStringLiteral("id_supplier"), QStringLiteral("status"),
                          QStringLiteral("status1"), QStringLiteral("SUM")});
        BulkInsert lines(m_db, QStringLiteral("order_point"),
                         {QStringLiteral("id_product"), QStringLiteral("id_orders"),
                          QStringLiteral("id_ed_izmer"), QStringLiteral("cost"),
                          QStringLiteral("IDSS"), QStringLiteral("quantity")});
        YearlyNumber number;
        // Orders fall only on workday Mondays and Thursdays, oldest first, as the yearly numbering
        // needs.
        for (const QDate& day : m_workdays) {
            if (day.dayOfWeek() != 1 && day.dayOfWeek() != 4)
                continue;
            // Draws until the set holds the wanted number of distinct goods; the target is capped
            // at the number of goods, so the loop always ends, and with fewer goods than wanted
            // every good is ordered.
            std::set<std::size_t> chosen;
            const int count = m_dice.pick(8, 18);
            while (static_cast<int>(chosen.size()) <
                   std::min<int>(count, static_cast<int>(goods.size())))
                chosen.insert(
                    static_cast<std::size_t>(m_dice.pick(0, static_cast<int>(goods.size()) - 1)));
            double sum = 0;
            for (const std::size_t g : chosen) {
                const Goods& item = goods[g];
                // Pieces get 30 to 600, grams 100 to 3000, any other unit a draw of
                // m_dice.grams(2, 40).
                const double quantity = item.unitName == QStringLiteral("шт") ? m_dice.pick(30, 600)
                                        : item.unitName == QStringLiteral("г")
                                            ? m_dice.pick(100, 3000)
                                            : m_dice.grams(2, 40);
                // Each line is priced as of the order's day; the head's SUM is the sum of cost ×
                // quantity rounded to cents.
                const double cost = priceAt(item.price, day);
                sum += cost * quantity;
                // The line takes orderId before the head below advances it, so lines and head
                // share the id.
                lines.add({item.id, orderId, item.unit, cost, Cell(store.toInt64()), quantity});
            }
            // Orders at least 14 days before today are marked delivered with status1 −1; the later
            // ones keep 0.
            const bool delivered = day.daysTo(m_today) >= 14;
            heads.add({orderId++, IsoDate(day), number.next(day), m_dice.of(suppliers), -1,
                       delivered ? -1 : 0, std::round(sum * 100) / 100});
        }
    }

    // Weekly acts writing off the end of about one batch in a hundred, taken from the batch's
    // last expense line, so that the batch stays drawn whole and today's stock is unchanged.
    void writeOffs() {
        // A batch chosen for write-off: its last expense line, its unit cost, that line's quantity
        // and the amount written off, both in tenths so that the line's remainder plus the
        // write-off add back exactly to the line.
        struct Taken {
            std::int64_t batch, line;
            double cost;
            int lineTenths, tenths;
        };
        std::map<QDate, std::vector<Taken>> acts;
        // Picks batches whose id is a multiple of 97 and whose expense lines sum to the batch
        // quantity within 1e-6, each with its latest expense line (by document date, then line id)
        // and that document's date.
        for (const auto& row : m_db.query(
                 QStringLiteral(
                     "SELECT s.id, s.cost, e.id, e.quantity, d.ddate FROM storage AS s JOIN "
                     "expense AS e ON e.id=(SELECT x.id FROM expense AS x JOIN expence_docum AS "
                     "y ON y.id=x.id_expence_docum WHERE x.id_storage=s.id ORDER BY y.ddate "
                     "DESC, x.id DESC LIMIT 1) JOIN expence_docum AS d ON "
                     "d.id=e.id_expence_docum WHERE s.id%?=0 AND abs(s.quantity-(SELECT "
                     "sum(x.quantity) FROM expense AS x WHERE x.id_storage=s.id))<1e-6 "
                     "ORDER BY s.id"),
                 {db::Value(kWrittenOffEvery)})) {
            // Example: a line of 2.5 is 25 tenths; a draw of 0.3 gives 7.5, rounded to 8 tenths,
            // so 0.8 is written off and the line keeps 1.7.
            const int lineTenths = static_cast<int>(std::lround(row.at(3).toDouble() * 10));
            const int tenths = static_cast<int>(std::lround(lineTenths * m_dice.real(0.15, 0.4)));
            const QDate drawn = row.at(4).toDate();
            // The act of the week: its Friday.
            const QDate act = drawn.addDays((5 - drawn.dayOfWeek() + 7) % 7);
            // Skipped when the write-off rounds to nothing, when it would leave the line empty, or
            // when its Friday is after today.
            if (tenths < 1 || lineTenths - tenths < 1 || act > m_today)
                continue;
            acts[act].push_back({row.at(0).toInt64(), row.at(2).toInt64(), row.at(1).toDouble(),
                                 lineTenths, tenths});
        }
        // The map keeps acts in date order, which the yearly numbering relies on; one act per
        // Friday with at least one batch.
        std::int64_t actId = NextKey(m_db, QStringLiteral("spisanie"), QStringLiteral("id"));
        BulkInsert heads(m_db, QStringLiteral("spisanie"),
                         {QStringLiteral("id"), QStringLiteral("№docum"), QStringLiteral("wdate"),
                          QStringLiteral("status"), QStringLiteral("comment"),
                          QStringLiteral("wtime"), QStringLiteral("SUM")});
        BulkInsert lines(m_db, QStringLiteral("spisanie_point"),
                         {QStringLiteral("id_spisanie"), QStringLiteral("id_storage"),
                          QStringLiteral("quantity"), QStringLiteral("why")});
        YearlyNumber number;
        for (const auto& [day, taken] : acts) {
            double sum = 0;
            for (const Taken& t : taken) {
                const double quantity = t.tenths / 10.0;
                sum += t.cost * quantity;
                // Shrinking the batch's last expense line by exactly what is written off keeps
                // expense plus write-off equal to the batch quantity.
                m_db.execute(QStringLiteral("UPDATE expense SET quantity=? WHERE id=?"),
                             {db::Value((t.lineTenths - t.tenths) / 10.0),
                              db::Value(static_cast<long long>(t.line))});
                lines.add({actId, t.batch, quantity, m_dice.of(kWriteOffReasons)});
            }
            heads.add({actId++, number.next(day), IsoDate(day), -1, "Акт списания", "15:00:00",
                       std::round(sum * 100) / 100});
        }
    }

    // Goods refused on delivery and sent back with the supplier (the batch holds what was
    // accepted, so the stock does not change), and goods the kitchen gave back to the store.
    void returns() {
        // Refusals come from posted receipts (status −1) whose id is a multiple of 37, in date
        // order so that the yearly numbers run on.
        std::int64_t returnId =
            NextKey(m_db, QStringLiteral("supplier_return"), QStringLiteral("id"));
        BulkInsert heads(m_db, QStringLiteral("supplier_return"),
                         {QStringLiteral("id"), QStringLiteral("№docum"), QStringLiteral("notes"),
                          QStringLiteral("sum"), QStringLiteral("rdate"),
                          QStringLiteral("id_supplier")});
        BulkInsert lines(m_db, QStringLiteral("return_point"),
                         {QStringLiteral("id_storage"), QStringLiteral("quantity"),
                          QStringLiteral("№docum"), QStringLiteral("id_return"),
                          QStringLiteral("weight"), QStringLiteral("cost")});
        YearlyNumber number;
        for (const auto& receipt :
             m_db.query(QStringLiteral("SELECT id, [№docum], rdate, id_supplier FROM receipt WHERE "
                                       "status=-1 AND id%?=0 ORDER BY rdate, id"),
                        {db::Value(kReturnedEvery)})) {
            double sum = 0;
            // One or two of the receipt's batches, lowest ids first; a receipt without batches
            // still gets a head with a sum of 0.
            for (const auto& batch :
                 m_db.query(QStringLiteral("SELECT id, cost, quantity FROM storage WHERE "
                                           "id_receipt=? ORDER BY id LIMIT ?"),
                            {receipt.at(0), db::Value(m_dice.pick(1, 2))})) {
                // The refused weight is 5 % to 20 % of the batch's quantity rounded to tenths, but
                // at least 0.1; a batch of 12 with a draw of 0.1 gives 1.2. The batch itself is
                // not changed.
                const double weight = std::max(
                    0.1, std::round(batch.at(2).toDouble() * m_dice.real(0.05, 0.2) * 10) / 10);
                sum += weight * batch.at(1).toDouble();
                lines.add({batch.at(0).toInt64(), m_dice.pick(1, 3), receipt.at(1).toString(),
                           returnId, weight, batch.at(1).toDouble()});
            }
            const QDate day = receipt.at(2).toDate();
            heads.add({returnId++, number.next(day), m_dice.of(kReturnReasons),
                       std::round(sum * 100) / 100, IsoDate(day), receipt.at(3).toInt64()});
        }
        // Returns to the store fall on about one workday in ten, 1 to 5 of a random product,
        // numbered apart from the supplier returns.
        const auto products = ids(QStringLiteral("SELECT id FROM products ORDER BY id"));
        if (products.empty())
            return;
        BulkInsert back(m_db, QStringLiteral("return_on_storage"),
                        {QStringLiteral("quantity"), QStringLiteral("id_product"),
                         QStringLiteral("№docum"), QStringLiteral("rdate")});
        YearlyNumber backNumber;
        for (const QDate& day : m_workdays)
            if (m_dice.chance(0.1))
                back.add(
                    {m_dice.pick(1, 5), m_dice.of(products), backNumber.next(day), IsoDate(day)});
    }

    // The database must outlive this object.
    db::Database& m_db;
    Dice m_dice;
    QDate m_first, m_today;
    std::vector<QDate> m_workdays;
};

} // namespace

// The books are written by a temporary that runs once.
void FillOtherBooks(db::Database& database, const KitchenSize& size, const QDate& first,
                    const QDate& today) {
    Books(database, size, first, today).run();
}

} // namespace benchkitchen
