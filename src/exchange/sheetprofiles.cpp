#include "sheetprofiles.h"

#include "fieldvalues.h"

#include "core/dbhelpers.h"
#include "core/windowmodes.h"
#include "db/schemainfo.h"

namespace exchange {

namespace {

constexpr auto Opt = CheckLevel::Optional;
constexpr auto Req = CheckLevel::Required;
constexpr auto Uni = CheckLevel::RequiredUnique;
constexpr int Left = 0;
constexpr int Right = 1;
constexpr int Centre = 2;

// One row of the profile table: caption, field, lookup "table.field", check, width divisor,
// alignment and the numeric flag.
struct ColumnRow {
    int mode;
    const char* caption;
    const char* field;
    const char* lookup;
    CheckLevel level;
    double divisor;
    int alignment;
    bool numeric;
};

// "%price%" stands for the price caption, which names the current currency.
constexpr ColumnRow kColumns[] = {
    {0, "Наименование", "tname", "", Uni, 1.5, Left, false},
    {1, "Наименование", "cname", "", Uni, 1.5, Left, false},
    {3, "Наименование", "ename", "", Uni, 4, Left, false},
    {3, "Краткое наименование", "shname", "", Uni, 4, Left, false},
    {3, "Стоит на довольствии", "status", "", Req, 4, Centre, false},
    {7, "Наименование", "ename", "", Uni, 1.5, Left, false},
    {8, "Группа", "gname", "", Req, 8, Left, false},
    {8, "Продукт", "id_product", "products.pname", Req, 8, Left, false},
    {8, "Норма", "norm", "", Req, 8, Left, false},
    {8, "Тип", "id_type_eating", "type_eating.shname", Req, 8, Left, false},
    {10, "Наименование", "pname", "", Uni, 1.5, Left, false},
    {13, "Наименование", "vname", "", Uni, 1.5, Left, false},
    {13, "Краткое наименование", "shname", "", Uni, 1.5, Left, false},
    {19, "Продукт", "id_product", "products.pname", Req, 4, Left, false},
    {19, "Ед.изм.", "id_ed_izmer", "ed_izmer.ename", Req, 12, Left, false},
    {19, "Количество", "quantity", "", Req, 8, Right, true},
    {19, "%price%", "cost", "", Req, 9, Centre, true},
    {19, "Реализовать до", "date_realization", "", Req, 7, Right, false},
    {19, "Дата поставки", "rddate", "", Req, 7, Right, false},
    {29, "Наименование", "sname", "", Uni, 8, Left, false},
    {29, "Контактное лицо", "contact", "", Opt, 8, Left, false},
    {29, "Телефон", "phone", "", Opt, 8, Left, false},
    {29, "Адрес", "address", "", Opt, 8, Left, false},
    {29, "Директор", "director", "", Opt, 8, Left, false},
    {29, "Примечание", "notes", "", Opt, 8, Left, false},
    {30, "Наименование", "ename", "", Uni, 1.5, Left, false},
    {30, "Коэффициент пересчета в граммы", "koef", "", Req, 1.5, Left, false},
    {31, "День", "dname", "", Uni, 1.5, Left, false},
    {38, "Тип довольствующихся", "id_type_eating", "type_eating.shname", Req, 8, Left, false},
    {38, "Жиры, г", "nfat", "", Req, 8, Left, false},
    {38, "Белки, г", "nprotein", "", Req, 8, Left, false},
    {38, "Углеводы, г", "ncarbohyd", "", Req, 8, Left, false},
    {38, "Калорийность, г", "ncalories", "", Req, 8, Left, false},
    {38, "B1, мг", "nB1", "", Req, 8, Left, false},
    {38, "B2, мг", "nB2", "", Req, 8, Left, false},
    {38, "C, мг", "nC", "", Req, 8, Left, false},
    {38, "Ca, мг", "nCa", "", Req, 8, Left, false},
    {38, "Fe, мг", "nFe", "", Req, 8, Left, false},
    {62, "Вид фритюрного жира", "naim", "", Uni, 1.5, Left, false},
    {63, "Тип жарочного оборудования", "naim", "", Uni, 1.5, Left, false},
};

ImportColumn columnOf(const ColumnRow& row, db::Database& database) {
    ImportColumn c;
    const QString caption = QString::fromUtf8(row.caption);
    c.ColumnCaption = caption == QLatin1String("%price%") ? PriceCaption(database) : caption;
    c.ColumnWidthDivisor = row.divisor;
    c.ColumnAlignment = row.alignment;
    c.TargetField = QString::fromLatin1(row.field);
    const QString lookup = QString::fromLatin1(row.lookup);
    if (!lookup.isEmpty()) {
        c.LookupTable = lookup.section(QLatin1Char('.'), 0, 0);
        c.LookupField = lookup.section(QLatin1Char('.'), 1, 1);
    }
    c.Level = row.level;
    c.NumericFlag = row.numeric;
    return c;
}

} // namespace

QString PriceCaption(db::Database& database) {
    QString currency;
    try {
        const db::Value v = database.scalar(
            QStringLiteral("SELECT shnamev AS shnamev FROM valuta WHERE status = -1 LIMIT 1"));
        currency = v.isNull() ? QString() : v.toString();
    } catch (const db::Error& e) {
        core::LogSwallowedError(QStringLiteral("PriceCaption"), e);
    }
    return QStringLiteral("Цена, ") + currency;
}

std::optional<ImportProfile> BuildImportProfile(int mode, db::Database& database) {
    const auto windowMode = core::ModeFromNumber(mode);
    if (!windowMode)
        return std::nullopt;
    ImportProfile profile;
    profile.mode = mode;
    // A book whose table the file lacks cannot take rows.
    profile.table = db::findTable(database, core::Describe(*windowMode).table);
    if (profile.table.isEmpty())
        return std::nullopt;
    ColumnCatalog catalog(database);
    for (const ColumnRow& row : kColumns) {
        if (row.mode != mode)
            continue;
        ImportColumn c = columnOf(row, database);
        if (const db::ColumnInfo* info = catalog.find(profile.table, c.TargetField)) {
            c.TargetField = info->name;
            c.TargetFieldType = static_cast<int>(info->type);
            c.TargetFieldSize = info->size;
        }
        if (const db::ColumnInfo* info =
                c.isReference() ? catalog.find(c.LookupTable, c.LookupField) : nullptr;
            info && info->type == db::JetType::Text)
            c.LookupFieldSize = info->size;
        profile.columns.push_back(c);
    }
    if (profile.columns.empty())
        return std::nullopt;
    return profile;
}

} // namespace exchange
