#include "kitchenfixture.h"

#include "core/dbhelpers.h"
#include "core/globals.h"
#include "database/createorupgrade.h"
#include "prompt/scriptedprompt.h"

void KitchenTest::SetUp() {
    const QString path = m_folder.file(QStringLiteral("kitchen.db"));
    {
        prompt::ScopedScriptedPrompt quiet;
        ASSERT_TRUE(database::CreateOrUpgradeDatabase(path, true));
        ASSERT_TRUE(database::CreateOrUpgradeDatabase(path, false));
    }
    core::SetCurrentDatabase(db::Database::open(path));
    core::globals().RoundDigits = 3;
}

void KitchenTest::TearDown() {
    core::CloseDatabase();
}

db::Database& KitchenTest::database() {
    return *core::CurrentDatabase();
}

std::int64_t KitchenTest::unit(double gramsPerUnit) {
    return database().insert(QStringLiteral("ed_izmer"), {{QStringLiteral("koef"), gramsPerUnit}});
}

std::int64_t KitchenTest::product(const QString& name, std::optional<std::int64_t> unitId,
                                  db::Value plannedPrice) {
    return database().insert(
        QStringLiteral("products"),
        {{QStringLiteral("pname"), name},
         {QStringLiteral("id_ed_izmer"), unitId ? db::Value(*unitId) : db::Value()},
         {QStringLiteral("plpris"), plannedPrice},
         {QStringLiteral("rule_okr"), 2}});
}

void KitchenTest::composition(std::int64_t productId, db::Value fat, db::Value protein,
                              db::Value carbohyd, db::Value calories, db::Value inedible) {
    database().update(QStringLiteral("products"), QStringLiteral("id"), db::Value(productId),
                      {{QStringLiteral("fat"), fat},
                       {QStringLiteral("protein"), protein},
                       {QStringLiteral("carbohyd"), carbohyd},
                       {QStringLiteral("calories"), calories},
                       {QStringLiteral("procNe"), inedible}});
}

std::int64_t KitchenTest::card(const QString& name, std::int64_t category, db::Value markup) {
    return database().insert(QStringLiteral("card_recipes"),
                             {{QStringLiteral("cname"), name},
                              {QStringLiteral("id_type_meal"), db::Value(category)},
                              {QStringLiteral("nacenka"), markup}});
}

namespace {
db::Fields recipeLine(std::int64_t cardId, std::int64_t item, double brutto, double netto) {
    return {{QStringLiteral("id_card_recipes"), db::Value(cardId)},
            {QStringLiteral("id_product"), db::Value(item)},
            {QStringLiteral("brutto"), brutto},
            {QStringLiteral("netto"), netto}};
}
} // namespace

std::int64_t KitchenTest::line(std::int64_t cardId, std::int64_t productId, double brutto,
                               double netto) {
    return database().insert(QStringLiteral("recipes"),
                             recipeLine(cardId, productId, brutto, netto));
}

std::int64_t KitchenTest::nested(std::int64_t cardId, std::int64_t nestedCardId, double netto,
                                 double brutto) {
    auto fields = recipeLine(cardId, nestedCardId, brutto, netto);
    fields.emplace_back(QStringLiteral("isCard"), -1);
    return database().insert(QStringLiteral("recipes"), fields);
}

void KitchenTest::comment(std::int64_t cardId, std::int64_t productId, double brutto,
                          double netto) {
    auto fields = recipeLine(cardId, productId, brutto, netto);
    fields.emplace_back(QStringLiteral("isComment"), -1);
    database().insert(QStringLiteral("recipes"), fields);
}

void KitchenTest::variant(std::int64_t cardId, std::int64_t productId, double brutto,
                          double netto) {
    auto fields = recipeLine(cardId, productId, brutto, netto);
    fields.emplace_back(QStringLiteral("isVariant"), -1);
    database().insert(QStringLiteral("recipes"), fields);
}

void KitchenTest::output(std::int64_t cardId, std::int64_t eaterTypeId, int grams) {
    database().insert(QStringLiteral("output"),
                      {{QStringLiteral("id_card_recipe"), db::Value(cardId)},
                       {QStringLiteral("id_type_eating"), db::Value(eaterTypeId)},
                       {QStringLiteral("output1"), grams}});
}

std::int64_t KitchenTest::eaterType(bool inUse, std::int64_t menuType) {
    return database().insert(QStringLiteral("type_eating"),
                             {{QStringLiteral("status"), db::Value::fromBool(inUse)},
                              {QStringLiteral("id_type_menu"), db::Value(menuType)}});
}

void KitchenTest::settingsRow(bool seasonal, bool markup, db::Value generalMarkup) {
    database().execute(QStringLiteral("UPDATE INF SET Sezonnost=?, NACEN=?, NACEN_PR=?"),
                       {db::Value::fromBool(seasonal), db::Value::fromBool(markup), generalMarkup});
}

std::int64_t KitchenTest::receipt(const QDate& date, bool posted) {
    return database().insert(QStringLiteral("receipt"),
                             {{QStringLiteral("rdate"), db::Value::fromDate(date)},
                              {QStringLiteral("status"), db::Value::fromBool(posted)}});
}

std::int64_t KitchenTest::batch(std::int64_t productId, std::int64_t receiptId, double cost,
                                std::int64_t unitId, double quantity) {
    return database().insert(QStringLiteral("storage"),
                             {{QStringLiteral("id_product"), db::Value(productId)},
                              {QStringLiteral("id_receipt"), db::Value(receiptId)},
                              {QStringLiteral("cost"), cost},
                              {QStringLiteral("id_ed_izmer"), db::Value(unitId)},
                              {QStringLiteral("quantity"), quantity}});
}

std::int64_t KitchenTest::openingBalance(std::int64_t productId, double cost, std::int64_t unitId,
                                         std::optional<QDate> date) {
    return database().insert(
        QStringLiteral("storage"),
        {{QStringLiteral("id_product"), db::Value(productId)},
         {QStringLiteral("cost"), cost},
         {QStringLiteral("id_ed_izmer"), db::Value(unitId)},
         {QStringLiteral("status"), -1},
         {QStringLiteral("rddate"), date ? db::Value::fromDate(*date) : db::Value()}});
}

void KitchenTest::season(std::int64_t productId, int firstMonth, int lastMonth, double percent) {
    database().insert(QStringLiteral("sezon"),
                      {{QStringLiteral("id_PRODUCT"), db::Value(productId)},
                       {QStringLiteral("DAY_N"), 1},
                       {QStringLiteral("MES_N"), firstMonth},
                       {QStringLiteral("DAY_O"), 31},
                       {QStringLiteral("MES_O"), lastMonth},
                       {QStringLiteral("PROZ"), percent}});
}

db::Value KitchenTest::field(const QString& table, std::int64_t rowId, const QString& name) {
    return database().scalar(QStringLiteral("SELECT ") + name + QStringLiteral(" FROM ") + table +
                                 QStringLiteral(" WHERE id=?"),
                             {db::Value(rowId)});
}
