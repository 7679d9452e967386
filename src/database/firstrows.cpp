// First rows of the second-list tables, written right after a table is made: reference
// rows every file needs, and the data that older files kept in columns of other tables.
#include "upgradesteps.h"

namespace database::detail {

namespace {

// One row of the find command's column list: the caption offered, the window mode of the reference
// book it belongs to, and the column searched. writeSearchFields writes each one as a NAMETABLE
// row (namePole, nomTable, xpole).
struct SearchField {
    const char* caption;
    int mode;
    int column;
};

// The columns the find command offers, per window mode of a reference book.
const SearchField searchFields[] = {
    {"Наименование", 0, 1},
    {"Наименование", 1, 1},
    {"Номер", 2, 1},
    {"Наименование", 2, 3},
    {"Номер рецептуры", 2, 2},
    {"Наименование", 3, 1},
    {"Краткое наименование", 3, 2},
    {"Номер", 4, 1},
    {"Наименование", 4, 2},
    {"Описание", 4, 13},
    {"Наименование", 7, 1},
    {"Группа продуктов", 8, 1},
    {"Продукт", 8, 2},
    {"Наименование", 10, 1},
    {"Наименование", 12, 1},
    {"Шифр", 12, 3},
    {"Наименование", 13, 1},
    {"Краткое наименование", 13, 2},
    {"Продукт", 14, 1},
    {"Наименование", 15, 1},
    {"Витамин", 16, 2},
    {"Блюдо", 16, 3},
    {"Продукт", 19, 1},
    {"Номер", 22, 3},
    {"Номер", 24, 3},
    {"Поставщик", 24, 5},
    {"Номер", 25, 3},
    {"Номер", 28, 4},
    {"Поставщик", 28, 6},
    {"Наименование", 29, 1},
    {"Контактное лицо", 29, 2},
    {"Телефон", 29, 3},
    {"Адрес", 29, 4},
    {"Директор", 29, 5},
    {"Наименование", 30, 1},
    {"Номер", 32, 1},
    {"Наименование", 32, 3},
    {"Номер рецептуры", 32, 2},
    {"Наименование", 35, 1},
    {"Пользователь", 36, 1},
    {"Наименование", 37, 1},
    {"Наименование", 43, 1},
    {"Краткое наименование", 43, 2},
};

// The vitamins and minerals that dishes and norms once held in columns of their own.
struct CardVitamin {
    // The short name is matched without regard to case against vitamin.shname. The full name is
    // used only when moveDishVitamins has to add the vitamin.
    const char* shortName;
    const char* name;
    const char* dishColumn;    // per 100 g of the dish
    const char* portionColumn; // per portion
};

// Each dish gets one CARD_VITAMIN row and each norm one FNORMS_VIT row for every entry here, in
// this order.
const CardVitamin cardVitamins[] = {
    {"Ca", "Кальций", "ca", "pr_ca"},    {"Fe", "Железо", "fe", "pr_fe"},
    {"B1", "Витамин В1", "b1", "pr_b1"}, {"B2", "Витамин В2", "b2", "pr_b2"},
    {"C", "Витамин С", "c", "pr_c"},
};

// Written unchanged into a SEZON row. For example, potatoes' first period {1, 8, 31, 9, 25}
// becomes DAY_N 1, MES_N 8, DAY_O 31, MES_O 9, PROZ 25.
struct SeasonPeriod {
    int dayFrom, monthFrom, dayTo, monthTo; // months counted from 0 (January)
    double percent;
};

// The word is compared with the lowercased product name, so it must itself be lowercase. Every
// period of the matching entry is written.
struct SeasonalProduct {
    const char* word;
    std::vector<SeasonPeriod> periods;
};

// Tried in this order; the first word the product's name contains decides.
const SeasonalProduct seasonalProducts[] = {
    {"картофель", {{1, 8, 31, 9, 25}, {1, 10, 31, 11, 30}, {1, 0, 29, 1, 35}, {1, 2, 31, 7, 40}}},
    {"морковь", {{1, 8, 31, 11, 20}, {1, 0, 31, 7, 25}}},
    {"свекла", {{1, 8, 31, 11, 20}, {1, 0, 31, 7, 25}}},
};

// Older files may lack a vitamin column, so a missing column yields a Null value rather than
// failing the read. The moved row then gets Null in that field.
db::Value field(const db::Row& row, const QString& name) {
    return row.has(name) ? row.value(name) : db::Value();
}

// The vitamin with this short name, whatever its case; Null when there is none.
db::Value findVitamin(db::Database& db, const QString& shortName) {
    // Both sides are lowercased, so "Ca", "CA" and "ca" find the same row. The ordering puts the
    // lowest id first when several rows share the short name.
    return db.scalar(QStringLiteral("SELECT id FROM vitamin WHERE lower(shname) = ? ORDER BY id"),
                     {db::Value(shortName.toLower())});
}

void writeStore(db::Database& db) {
    // One storage row, so a new or upgraded file starts with a store to post goods to.
    db.insert(QStringLiteral("STORAGES"), {{QStringLiteral("name"), QStringLiteral("Склад №1")}});
}

void writeSearchFields(db::Database& db) {
    // One NAMETABLE row per entry, written in table order.
    for (const SearchField& f : searchFields)
        db.insert(QStringLiteral("NAMETABLE"),
                  {{QStringLiteral("namePole"), QString::fromUtf8(f.caption)},
                   {QStringLiteral("nomTable"), f.mode},
                   {QStringLiteral("xpole"), f.column}});
}

void writeMainCurrency(db::Database& db) {
    // The single currency written here has status set true.
    db.insert(QStringLiteral("VALUTA"), {{QStringLiteral("namev"), QStringLiteral("Рубли")},
                                         {QStringLiteral("shnamev"), QStringLiteral("руб.")},
                                         {QStringLiteral("status"), db::Value::fromBool(true)}});
}

// Every dish gets one row per vitamin; a vitamin missing from the book is added once.
void moveDishVitamins(db::Database& db) {
    // ispCard is set on an added vitamin only when the vitamin table has that column. An empty
    // result from FindColumn means the column is absent.
    const bool flagged =
        !FindColumn(db, QStringLiteral("vitamin"), QStringLiteral("ispCard")).isEmpty();
    // All dishes are read before the first insert, so rows added below do not change the set being
    // walked.
    const db::RowSet dishes = db.query(QStringLiteral("SELECT * FROM card_recipes ORDER BY id"));
    for (const db::Row& dish : dishes) {
        for (const CardVitamin& v : cardVitamins) {
            const QString shortName = QString::fromUtf8(v.shortName);
            // The vitamin is looked up again for each dish. After the first dish has added it,
            // later dishes find it, so a missing vitamin is added only once.
            db::Value vitaminId = findVitamin(db, shortName);
            if (vitaminId.isNull()) {
                db::Fields row = {{QStringLiteral("vname"), QString::fromUtf8(v.name)},
                                  {QStringLiteral("shname"), shortName}};
                if (flagged)
                    row.emplace_back(QStringLiteral("ispCard"), db::Value::fromBool(true));
                // The id that insert returns becomes the vitamin id for this dish's row and is
                // found by every later lookup.
                vitaminId =
                    db::Value(static_cast<long long>(db.insert(QStringLiteral("vitamin"), row)));
            }
            // For "Ca" the row takes kol from the dish's column ca (per 100 g) and kolpr from
            // pr_ca (per portion). Either is Null when the dish table lacks that column.
            db.insert(QStringLiteral("CARD_VITAMIN"),
                      {{QStringLiteral("id_vitamin"), vitaminId},
                       {QStringLiteral("id_card_recipes"), dish.value(QStringLiteral("id"))},
                       {QStringLiteral("kol"), field(dish, QString::fromUtf8(v.dishColumn))},
                       {QStringLiteral("kolpr"), field(dish, QString::fromUtf8(v.portionColumn))}});
        }
    }
}

// Every physiological norm gets one row per vitamin; an unknown vitamin is recorded as 0.
void moveNormVitamins(db::Database& db) {
    // Norms are read in IDF order, before any FNORMS_VIT row is written.
    const db::RowSet norms = db.query(QStringLiteral("SELECT * FROM FNORMS ORDER BY IDF"));
    for (const db::Row& norm : norms) {
        for (const CardVitamin& v : cardVitamins) {
            // Lowercased here because it also builds the norm's column name: 'n' plus the short
            // name, so "Ca" reads column nca and "B1" reads nb1.
            const QString shortName = QString::fromUtf8(v.shortName).toLower();
            const db::Value found = findVitamin(db, shortName);
            // Unlike the dish case, a vitamin missing from the book is not added here. The row is
            // written anyway with id_vitamin 0.
            db.insert(QStringLiteral("FNORMS_VIT"),
                      {{QStringLiteral("idf"), norm.value(QStringLiteral("IDF"))},
                       {QStringLiteral("id_vitamin"), found.isNull() ? db::Value(0) : found},
                       {QStringLiteral("kol"), field(norm, QLatin1Char('n') + shortName)}});
        }
    }
}

// The collection every card of an older file is pointed at: it becomes row 1.
void writeFirstCollection(db::Database& db, const TableDefinition& def) {
    // The name and short name are taken from positions 1 and 2, so a definition with fewer than
    // three first values writes no collection.
    if (def.firstValues.size() < 3)
        return;
    // ID is given explicitly because older cards are pointed at collection 1.
    db.insert(QStringLiteral("RECEPTUR"), {{QStringLiteral("ID"), 1},
                                           {QStringLiteral("namev"), def.firstValues[1]},
                                           {QStringLiteral("namesh"), def.firstValues[2]}});
}

void writeSeasonalLosses(db::Database& db) {
    // The name column is looked up rather than assumed. When products has no such column, no
    // seasonal rows are written.
    const QString nameColumn = FindColumn(db, QStringLiteral("products"), QStringLiteral("pname"));
    if (nameColumn.isEmpty())
        return;
    // The found column is aliased to pname, so the read below stays the same whatever the column
    // is called.
    const db::RowSet products = db.query(QStringLiteral("SELECT id, %1 AS pname FROM products "
                                                        "ORDER BY id")
                                             .arg(db::quoteIdentifier(nameColumn)));
    for (const db::Row& product : products) {
        const QString name = product.value(QStringLiteral("pname")).toString().toLower();
        for (const SeasonalProduct& s : seasonalProducts) {
            // Plain substring test on the lowercased name, so "Картофель молодой" matches
            // "картофель".
            if (!name.contains(QString::fromUtf8(s.word)))
                continue;
            // One SEZON row per period of the matched word, for example four rows for a potato
            // product.
            for (const SeasonPeriod& p : s.periods)
                db.insert(QStringLiteral("SEZON"),
                          {{QStringLiteral("id_PRODUCT"), product.value(QStringLiteral("id"))},
                           {QStringLiteral("DAY_N"), p.dayFrom},
                           {QStringLiteral("MES_N"), p.monthFrom},
                           {QStringLiteral("DAY_O"), p.dayTo},
                           {QStringLiteral("MES_O"), p.monthTo},
                           {QStringLiteral("PROZ"), p.percent}});
            // Only the first matching word counts. "Картофель с морковью" gets potato's periods
            // and none of carrot's.
            break;
        }
    }
}

} // namespace

// Chooses the rows by the table's name in upper case, so any spelling of the name matches. Tables
// not named here get no first rows.
void WriteFirstRows(db::Database& db, const TableDefinition& def) {
    const QString name = def.name.toUpper();
    if (name == QLatin1String("STORAGES"))
        writeStore(db);
    else if (name == QLatin1String("NAMETABLE"))
        writeSearchFields(db);
    else if (name == QLatin1String("VALUTA"))
        writeMainCurrency(db);
    else if (name == QLatin1String("CARD_VITAMIN"))
        moveDishVitamins(db);
    else if (name == QLatin1String("FNORMS_VIT"))
        moveNormVitamins(db);
    else if (name == QLatin1String("RECEPTUR"))
        writeFirstCollection(db, def);
    else if (name == QLatin1String("SEZON"))
        writeSeasonalLosses(db);
}

} // namespace database::detail
