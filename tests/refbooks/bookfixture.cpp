/*
 * Gives each reference-book test a private copy of a template database. SetUp copies the template
 * into the fixture's folder, resets the global, find and list-dialog state, rebuilds the
 * window-mode tables and opens the copy as the current database; TearDown closes it. The helpers
 * insert, update or count rows through db(), so they belong between SetUp and TearDown. Insert
 * helpers return the new row's id, which later helpers take as a foreign key, as in unit, then
 * product, then line.
 */
#include "bookfixture.h"

#include "core/dbhelpers.h"
#include "core/findinreference.h"
#include "core/globals.h"
#include "core/listdialogstate.h"
#include "support/templatedatabase.h"

#include <QFile>
#include <QTemporaryDir>

void BookTest::SetUp() {
    const QString source = TemplateDatabase();
    // A fatal failure here ends SetUp, and the test body does not run.
    ASSERT_FALSE(source.isEmpty());
    // The copy, not the template, is opened, so no test writes to the template.
    const QString path = m_folder.file(QStringLiteral("vexa.mdb"));
    ASSERT_TRUE(QFile::copy(source, path));
    // Owner read and write are set on the copy so it can be opened for writing, whatever
    // permissions it was copied with.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    // Globals, find state and list-dialog state are reset before the database opens, so nothing an
    // earlier test set carries over.
    core::globals() = core::Globals{};
    core::findState() = core::FindState{};
    core::listState() = core::ListDialogState{};
    core::Globals& g = core::globals();
    // The mode tables are rebuilt because the reset above emptied the globals that hold them.
    g.Modes = core::BuildWindowModeTables(core::DefaultDishVolumeCaption());
    g.RoundDigits = 3;
    g.AutoCompleteOn = true;
    core::SetCurrentDatabase(db::Database::open(path));
    // DatabaseOpen is set only after the copy has become the current database.
    g.DatabaseOpen = true;
}

void BookTest::TearDown() {
    core::CloseDatabase();
}

db::Database& BookTest::db() {
    // Refers to the database made current in SetUp; it is valid only between SetUp and TearDown.
    return *core::CurrentDatabase();
}

QStringList BookTest::schemaObjects() {
    QStringList names;
    // Each entry is "type name", ordered by type and then name, so tables and indexes can be
    // compared as one list.
    for (const auto& row : db().query(
             QStringLiteral("SELECT type || ' ' || name FROM sqlite_master ORDER BY type, name")))
        names << row.at(0).toString();
    return names;
}

std::int64_t BookTest::add(const QString& table, const db::Fields& fields) {
    return db().insert(table, fields);
}

long long BookTest::rows(const QString& table, const QString& where, const db::Params& params) {
    // Table and condition are pasted into the SQL text and only the values are bound: table "days"
    // with condition "id>?" gives "SELECT count(*) FROM days WHERE id>?".
    return db()
        .scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE %2").arg(table, where), params)
        .toInt64();
}

std::int64_t BookTest::unit(const QString& name, double grams) {
    // koef holds the unit's weight in grams, as the parameter says; the tests use 1000 for "кг".
    return db().insert(QStringLiteral("ed_izmer"),
                       {{QStringLiteral("ename"), name}, {QStringLiteral("koef"), grams}});
}

std::int64_t BookTest::group(const QString& name) {
    return db().insert(QStringLiteral("product_group"), {{QStringLiteral("pname"), name}});
}

std::int64_t BookTest::product(const QString& name, std::int64_t groupId, std::int64_t unitId) {
    return db().insert(QStringLiteral("products"),
                       {{QStringLiteral("pname"), name},
                        {QStringLiteral("id_product_group"), Id(groupId)},
                        {QStringLiteral("id_ed_izmer"), Id(unitId)}});
}

void BookTest::nutrients(std::int64_t productId, double protein, double fat, double carbohyd,
                         double calories) {
    // Updates an existing product by id and writes all four values at once.
    db().update(QStringLiteral("products"), QStringLiteral("id"), Id(productId),
                {{QStringLiteral("protein"), protein},
                 {QStringLiteral("fat"), fat},
                 {QStringLiteral("carbohyd"), carbohyd},
                 {QStringLiteral("calories"), calories}});
}

std::int64_t BookTest::vitamin(const QString& shortName, bool forCards, const QString& name) {
    return db().insert(QStringLiteral("vitamin"),
                       {{QStringLiteral("shname"), shortName},
                        {QStringLiteral("vname"), name.isEmpty() ? shortName : name},
                        {QStringLiteral("ispCard"), db::Value::fromBool(forCards)}});
}

void BookTest::vitaminContent(std::int64_t productId, std::int64_t vitaminId, double milligrams) {
    db().insert(QStringLiteral("vitamin_quantity"), {{QStringLiteral("id_product"), Id(productId)},
                                                     {QStringLiteral("id_vitamin"), Id(vitaminId)},
                                                     {QStringLiteral("quantity"), milligrams}});
}

std::int64_t BookTest::category(const QString& name) {
    return db().insert(QStringLiteral("type_meal"), {{QStringLiteral("tname"), name}});
}

std::int64_t BookTest::card(const QString& name, std::int64_t categoryId, const QString& number,
                            const QString& recipeNumber) {
    // The card goes into the collection with the lowest receptur id, whichever collections the
    // template holds.
    const db::Value collection = db().scalar(QStringLiteral("SELECT min(id) FROM receptur"));
    std::int64_t culinary =
        db().scalar(QStringLiteral("SELECT min(id) FROM type_culinary")).toInt64();
    // When the lowest cooking type reads as 0, one named "Варка" is inserted first so the card
    // always has a cooking type.
    if (culinary == 0)
        culinary = db().insert(QStringLiteral("type_culinary"),
                               {{QStringLiteral("cname"), QStringLiteral("Варка")}});
    return db().insert(
        QStringLiteral("card_recipes"),
        {{QStringLiteral("cname"), name},
         {QStringLiteral("id_type_meal"), Id(categoryId)},
         {QStringLiteral("id_type_culinary"), Id(culinary)},
         {QStringLiteral("id_receptur"), collection},
         {QStringLiteral("number"), number.isEmpty() ? db::Value() : db::Value(number)},
         {QStringLiteral("numRec"),
          recipeNumber.isEmpty() ? db::Value() : db::Value(recipeNumber)}});
}

std::int64_t BookTest::line(std::int64_t cardId, std::int64_t productId, double brutto,
                            double netto) {
    return db().insert(QStringLiteral("recipes"), {{QStringLiteral("id_card_recipes"), Id(cardId)},
                                                   {QStringLiteral("id_product"), Id(productId)},
                                                   {QStringLiteral("brutto"), brutto},
                                                   {QStringLiteral("netto"), netto}});
}

std::int64_t BookTest::nested(std::int64_t cardId, std::int64_t nestedCardId, double brutto,
                              double netto) {
    // A nested card shares the recipes table with product lines: the product column holds a card
    // id and isCard -1 marks it.
    return db().insert(QStringLiteral("recipes"), {{QStringLiteral("id_card_recipes"), Id(cardId)},
                                                   {QStringLiteral("id_product"), Id(nestedCardId)},
                                                   {QStringLiteral("brutto"), brutto},
                                                   {QStringLiteral("netto"), netto},
                                                   {QStringLiteral("isCard"), -1}});
}

std::int64_t BookTest::variantOf(std::int64_t mainLine, std::int64_t cardId, std::int64_t item,
                                 double brutto, double netto, bool isCard) {
    // A variant row points at the line it replaces through id_MainCard, is marked by isVariant -1,
    // and is a card when isCard is -1, a product when 0.
    return db().insert(QStringLiteral("recipes"), {{QStringLiteral("id_card_recipes"), Id(cardId)},
                                                   {QStringLiteral("id_product"), Id(item)},
                                                   {QStringLiteral("brutto"), brutto},
                                                   {QStringLiteral("netto"), netto},
                                                   {QStringLiteral("isVariant"), -1},
                                                   {QStringLiteral("id_MainCard"), Id(mainLine)},
                                                   {QStringLiteral("isCard"), isCard ? -1 : 0}});
}

std::int64_t BookTest::comment(std::int64_t cardId, const QString& text) {
    // A comment row has no product or amounts; isComment -1 marks it and the text goes in comment.
    return db().insert(QStringLiteral("recipes"), {{QStringLiteral("id_card_recipes"), Id(cardId)},
                                                   {QStringLiteral("id_product"), 0},
                                                   {QStringLiteral("brutto"), 0},
                                                   {QStringLiteral("netto"), 0},
                                                   {QStringLiteral("isComment"), -1},
                                                   {QStringLiteral("comment"), text}});
}

std::int64_t BookTest::menuType(const QString& name, std::optional<int> season) {
    // Status is always written as 2; the season is null when none is given.
    return db().insert(QStringLiteral("type_menu"),
                       {{QStringLiteral("tname"), name},
                        {QStringLiteral("status"), 2},
                        {QStringLiteral("sezon"), season ? db::Value(*season) : db::Value()}});
}

std::int64_t BookTest::eaterType(const QString& shortName, std::int64_t menuTypeId, bool inUse,
                                 const QString& name) {
    // inUse is stored as the status, and an empty full name falls back to the short name.
    return db().insert(QStringLiteral("type_eating"),
                       {{QStringLiteral("shname"), shortName},
                        {QStringLiteral("ename"), name.isEmpty() ? shortName : name},
                        {QStringLiteral("status"), db::Value::fromBool(inUse)},
                        {QStringLiteral("id_type_menu"), Id(menuTypeId)}});
}

std::int64_t BookTest::output(std::int64_t cardId, std::int64_t eaterTypeId, int g1, int g2,
                              int g3) {
    // Stores three output amounts for one card and eater type.
    return db().insert(QStringLiteral("output"),
                       {{QStringLiteral("id_card_recipe"), Id(cardId)},
                        {QStringLiteral("id_type_eating"), Id(eaterTypeId)},
                        {QStringLiteral("output1"), g1},
                        {QStringLiteral("output2"), g2},
                        {QStringLiteral("output3"), g3}});
}

std::int64_t BookTest::storage(const QString& name) {
    return db().insert(QStringLiteral("storages"), {{QStringLiteral("name"), name}});
}

std::int64_t BookTest::receipt(const QDate& date, bool posted, const QString& number) {
    // The posted flag is stored as the status, and an empty number as a null value.
    return db().insert(QStringLiteral("receipt"),
                       {{QStringLiteral("rdate"), db::Value::fromDate(date)},
                        {QStringLiteral("status"), db::Value::fromBool(posted)},
                        {QStringLiteral("№docum"), number.isEmpty() ? db::Value() : number}});
}

std::int64_t BookTest::batch(std::int64_t productId, std::int64_t receiptId, std::int64_t storageId,
                             std::int64_t unitId, double quantity, double cost) {
    // A batch is a storage row tied to a receipt and a storage place.
    return db().insert(QStringLiteral("storage"), {{QStringLiteral("id_product"), Id(productId)},
                                                   {QStringLiteral("id_receipt"), Id(receiptId)},
                                                   {QStringLiteral("IDSS"), Id(storageId)},
                                                   {QStringLiteral("id_ed_izmer"), Id(unitId)},
                                                   {QStringLiteral("quantity"), quantity},
                                                   {QStringLiteral("cost"), cost}});
}

std::int64_t BookTest::opening(std::int64_t productId, std::int64_t storageId, std::int64_t unitId,
                               double quantity, double cost, std::optional<QDate> date) {
    // An opening balance is a storage row with no receipt, status -1 and an optional date, null
    // when none is given.
    return db().insert(
        QStringLiteral("storage"),
        {{QStringLiteral("id_product"), Id(productId)},
         {QStringLiteral("IDSS"), Id(storageId)},
         {QStringLiteral("id_ed_izmer"), Id(unitId)},
         {QStringLiteral("quantity"), quantity},
         {QStringLiteral("cost"), cost},
         {QStringLiteral("status"), -1},
         {QStringLiteral("rddate"), date ? db::Value::fromDate(*date) : db::Value()}});
}

void BookTest::expense(std::int64_t batchId, double quantity, const QDate& date, bool posted) {
    // Each call makes its own expense document, then one line charging the quantity to the batch.
    const std::int64_t doc = db().insert(QStringLiteral("expence_docum"),
                                         {{QStringLiteral("ddate"), db::Value::fromDate(date)},
                                          {QStringLiteral("status"), db::Value::fromBool(posted)}});
    db().insert(QStringLiteral("expense"), {{QStringLiteral("id_storage"), Id(batchId)},
                                            {QStringLiteral("quantity"), quantity},
                                            {QStringLiteral("id_expence_docum"), Id(doc)}});
}

void BookTest::writeOff(std::int64_t batchId, double quantity, const QDate& date, bool posted) {
    // Each call makes its own write-off document, then one line charging the quantity to the
    // batch.
    const std::int64_t doc = db().insert(QStringLiteral("spisanie"),
                                         {{QStringLiteral("wdate"), db::Value::fromDate(date)},
                                          {QStringLiteral("status"), db::Value::fromBool(posted)}});
    db().insert(QStringLiteral("spisanie_point"), {{QStringLiteral("id_storage"), Id(batchId)},
                                                   {QStringLiteral("quantity"), quantity},
                                                   {QStringLiteral("id_spisanie"), Id(doc)}});
}
