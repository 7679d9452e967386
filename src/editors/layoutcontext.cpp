/*
 * Reads from the database the values that only some modes need, before the editor's layout is
 * built. ReadLayoutContext copies the record id and flags from LayoutInputs, then switches on the
 * mode to run at most one specific lookup: the recipe-line flags, the rules edition, the vitamin
 * columns, the batch layout choice, the role lock or the product unit. Last, it fetches the main
 * currency for the modes that show it. Each lookup passes a query, the column to read and its
 * parameters to core::LookupValue, then converts the db::Value it returns.
 */
#include "layoutcontext.h"

#include "editorvalues.h"

#include "calc/vitamincolumns.h"
#include "core/dbhelpers.h"
#include "settings/appsettings.h"
#include "vb/vb.h"

namespace editors {

namespace {

// Reads one flag column of the recipes row with this id through toBool. ReadLayoutContext uses it
// for isComment, isCard and isVariant.
bool recipeFlag(const QString& column, std::int64_t recordId) {
    return core::LookupValue(QStringLiteral("SELECT * FROM recipes WHERE id=?"), column,
                             {db::Value(recordId)})
        .toBool();
}

// Prefixes the inf row's newsanpin text with "0" before NumericValue, so a field holding "4" is
// read as "04", which gives 4.
int newSanpin() {
    return static_cast<int>(NumericValue(
        QStringLiteral("0") + FieldText(core::LookupValue(QStringLiteral("SELECT * FROM inf"),
                                                          QStringLiteral("newsanpin")))));
}

// An id of 0 skips the lookup and gives false; any other id reads the storage row's status as a
// bool.
bool openingBalance(std::int64_t recordId) {
    return recordId != 0 && core::LookupValue(QStringLiteral("SELECT * FROM storage WHERE id=?"),
                                              QStringLiteral("status"), {db::Value(recordId)})
                                .toBool();
}

// Only an administrator (role 0) changes roles. A working user missing from the users
// counts as one; a user whose role is empty does not.
bool roleLocked() {
    const QString login = settings::GetSetting(settings::SectionUser, QStringLiteral("Login"));
    const db::Value role = core::LookupValue(QStringLiteral("SELECT role FROM users WHERE naim=?"),
                                             QStringLiteral("role"), {db::Value(login)});
    // A null role locks roles. This is the case when no users row has this login.
    if (role.isNull())
        return true;
    // Only a role that reads as the number 0 unlocks; any other number locks.
    return NumericValue(role.toString()) != 0;
}

// Follows the product's id_ed_izmer to its ed_izmer row and returns that unit's ename.
QString unitOfProduct(std::int64_t productId) {
    return core::LookupValue(QStringLiteral("SELECT ed_izmer.ename AS ename FROM products,ed_izmer "
                                            "WHERE products.id=? AND "
                                            "products.id_ed_izmer=ed_izmer.id"),
                             QStringLiteral("ename"), {db::Value(productId)})
        .toString();
}

// VitaminColumns fills the texts. Eight of them, indices 1, 2, 4, 5, 7, 8, 9 and 10, become field
// rows. allVitamins is true only for mode 12.
std::vector<FieldRow> vitaminFields(bool allVitamins) {
    calc::VitaminColumnTexts texts;
    calc::VitaminColumns(texts, true, false, allVitamins);
    return VitaminFieldRows(
        {texts[1], texts[2], texts[4], texts[5], texts[7], texts[8], texts[9], texts[10]});
}

} // namespace

// The valuta row whose status is -1 counts as the main currency; its short name shnamev is
// returned.
QString MainCurrency() {
    return core::LookupValue(QStringLiteral("SELECT * FROM valuta WHERE status=-1"),
                             QStringLiteral("shnamev"))
        .toString();
}

LayoutContext ReadLayoutContext(const LayoutInputs& in) {
    LayoutContext c;
    c.RecordId = in.RecordId;
    c.CopyFlag = in.CopyFlag;
    c.MenuTypeStatus = in.MenuTypeStatus;
    switch (in.mode) {
    case 4:
        // A line without a record id has no recipes row, so its comment flag comes from the input;
        // its card and variant flags stay false.
        c.IsCommentLine = in.RecordId != 0 ? recipeFlag(QStringLiteral("isComment"), in.RecordId)
                                           : in.IsCommentLine;
        c.IsCardLine = in.RecordId != 0 && recipeFlag(QStringLiteral("isCard"), in.RecordId);
        c.IsVariantLine = in.RecordId != 0 && recipeFlag(QStringLiteral("isVariant"), in.RecordId);
        break;
    case 7:
        c.NewSanpin = newSanpin();
        break;
    case 12:
    case 38:
        c.Vitamins = vitaminFields(in.mode == 12);
        break;
    case 19:
        // A remainders flag counts as set when it is any nonzero value.
        c.BatchLayoutA = UsesBatchLayoutA(in.RecordId, in.CopyFlag, openingBalance(in.RecordId),
                                          in.RemaindersListFlag != 0);
        break;
    case 36:
        c.RoleLocked = roleLocked();
        break;
    case 46:
        c.Unit = unitOfProduct(in.RequirementProductId);
        break;
    default:
        break;
    }
    // These are the modes whose captions carry "{currency}": 12, 19, 28, 32 and 52 in their own
    // tables, and 24 through its copy of mode 19.
    if (in.mode == 12 || in.mode == 19 || in.mode == 24 || in.mode == 28 || in.mode == 32 ||
        in.mode == 52)
        c.Currency = MainCurrency();
    return c;
}

std::int64_t DayMenuLineCategory(std::int64_t positionId) {
    const db::Value category = core::LookupValue(
        QStringLiteral("SELECT c.id_type_meal AS id_type_meal FROM card_recipes AS c,"
                       "day_menu_point AS d WHERE d.id_card_recipe=c.id AND d.id=?"),
        QStringLiteral("id_type_meal"), {db::Value(positionId)});
    // Joins the position to its dish in card_recipes to get id_type_meal. Any result
    // WholeNumberAfterZero leaves empty becomes 0.
    return WholeNumberAfterZero(category).value_or(0);
}

} // namespace editors
