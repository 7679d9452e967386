// The tables later versions added. Each is made, with its first rows, the first time a
// file without it is opened; a table that exists is never changed through these
// declarations (columns added to it later come from the add-column list).
#include "schema.h"

namespace database {

namespace {

using namespace field;

// Builds the 38 declarations in the order that numbers them: table n of DefineUpgradeTable is
// element n-1. A new table therefore belongs at the end, and moving one renumbers every table
// after it.
std::vector<TableDefinition> makeUpgradeTables() {
    std::vector<TableDefinition> t;
    // 1 to 10
    t.push_back(KeyedTable(QStringLiteral("STORAGES"), {Key("IDSS"), Text("name", 255)}));
    // Every entry goes through KeyedTable, so its only index is "PrimaryKey" over "+<key>".
    // Because the key is a counter, isRowIdKey matches it and IndexStatements yields nothing, so
    // the table is made without an index of its own.
    t.push_back(KeyedTable(QStringLiteral("FNORMS"),
                           {Key("IDF"), Long("id_type_eating"), Single("nfat"), Single("nprotein"),
                            Single("ncarbohyd"), Single("ncalories"), Single("nB1"), Single("nB2"),
                            Single("nCa"), Single("nC"), Single("nFe")}));
    t.push_back(KeyedTable(QStringLiteral("NAMETABLE"),
                           {Key("IDNT"), Text("namePole", 255), Long("nomTable"), Long("xpole")}));
    t.push_back(KeyedTable(QStringLiteral("VALUTA"), {Key("IDVAL"), Text("namev", 255),
                                                      Text("shnamev", 50), Boolean("status")}));
    t.push_back(
        KeyedTable(QStringLiteral("MENUTR"), {Key("IDM"), Date("date"), Boolean("status"),
                                              Long("id_ex"), Date("date_m"), Text("nom_m", 255)}));
    t.push_back(
        KeyedTable(QStringLiteral("MENUTM"), {Key("IDTM"), Long("IDM"), Long("ID_day_menu")}));
    // Columns such as "IDM" and "id_product" start with "id" and are longer than two characters.
    // IndexIdColumns later indexes them while the table has at most one index.
    t.push_back(KeyedTable(QStringLiteral("MENUTR_POINT"),
                           {Key("IDMP"), Long("id_product"), Long("id_type_eating"),
                            Long("id_eating"), Long("id_card"), Double("kol"), Double("kolv"),
                            Single("output"), Long("IDM")}));
    t.push_back(KeyedTable(QStringLiteral("MENUTR1"),
                           {Key("IDM1"), Date("date"), Single("stoim"), Boolean("status"),
                            Long("id_ex"), Date("date_m"), Text("nom_m", 255), Long("nk")}));
    t.push_back(
        KeyedTable(QStringLiteral("MENUTM1"), {Key("IDTM1"), Long("IDM1"), Long("ID_day_menu")}));
    t.push_back(KeyedTable(QStringLiteral("MENUTR_POINT1"),
                           {Key("IDMP1"), Long("id_product"), Long("id_type_eating"),
                            Long("id_eating"), Long("id_card"), Double("kol"), Double("kolv"),
                            Single("output"), Double("ost"), Long("IDM1")}));
    // 11 to 20
    t.push_back(KeyedTable(QStringLiteral("PLSTOIM"), {Key("IDPLS"), Long("id_type_eating"),
                                                       Date("pldate"), Single("stoim")}));
    // Table 12 and table 30 both name their key "IDvrem"; names only need to differ within one
    // table.
    t.push_back(KeyedTable(QStringLiteral("VREMTABLANALIZ"),
                           {Key("IDvrem"), Long("tid"), Long("pid"), Text("pname", 255),
                            Single("plano"), Text("shname", 255), Text("dname", 255),
                            Long("id_eating"), Text("tname", 255), Long("did")}));
    t.push_back(KeyedTable(QStringLiteral("AVTZAK"),
                           {Key("IDAvt"), Long("id_storge"), Long("id_type_menu"), Long("day")}));
    t.push_back(KeyedTable(QStringLiteral("AVTZAK_POINT"),
                           {Key("IDAP"), Long("IDAvt"), Long("id_type_eating"), Long("kol")}));
    t.push_back(
        KeyedTable(QStringLiteral("AVTZAK1"), {Key("IDAv"), Long("id_storge"), Long("id_type_menu"),
                                               Long("day"), Long("id_type_eating"), Long("kol")}));
    // "idss" here and "IDSS" in table 1 differ only in case. FindColumn and the duplicate check of
    // CreateTableStatement compare without regard to case, but each only within one table.
    t.push_back(KeyedTable(
        QStringLiteral("VREM_TAB"),
        {Key("IDVR"), Long("id_product"), Long("id_ed_izmer"), Single("quantity"), Long("idss")}));
    t.push_back(KeyedTable(QStringLiteral("ZAKAZ"),
                           {Key("IDZ"), Long("id_type_menu"), Long("id_day"), Long("id_orders")}));
    t.push_back(KeyedTable(QStringLiteral("CARD_VITAMIN"),
                           {Key("IDcv"), Long("id_vitamin"), Long("id_card_recipes"), Single("kol"),
                            Single("kolpr")}));
    t.push_back(KeyedTable(QStringLiteral("FNORMS_VIT"),
                           {Key("idfv"), Single("kol"), Long("id_vitamin"), Long("idf")}));
    // The one table whose declaration carries a first row: the collection every card of an
    // older file is given.
    TableDefinition receptur = KeyedTable(QStringLiteral("RECEPTUR"),
                                          {Key("ID"), Text("namev", 255), Text("namesh", 100)});
    // One value per field: the key's is an empty QString, and both texts take the same literal.
    // DefineUpgradeTable copies the whole definition into the def that CreateMissingTables reuses,
    // so the next assignment clears these values again and only table 20 reaches WriteFirstRows
    // with any.
    receptur.firstValues = {db::Value(QString()), db::Value(QStringLiteral("Сборник")),
                            db::Value(QStringLiteral("Сборник"))};
    t.push_back(receptur);
    // 21 to 30
    t.push_back(KeyedTable(QStringLiteral("ROOM"), {Key("idRoom"), Text("Name", 255)}));
    t.push_back(KeyedTable(QStringLiteral("ROOM_JUR"),
                           {Key("IDRJ"), Long("idRoom"), Long("idObor"), Memo("Prim")}));
    t.push_back(KeyedTable(QStringLiteral("OBORUDOV"),
                           {Key("idObor"), Text("Naim", 255), Text("Marka", 255)}));
    // The column named exactly "id" is two characters long, so IndexIdColumns passes it over. The
    // key "idvremved" is longer and starts with "id", so it qualifies.
    t.push_back(KeyedTable(QStringLiteral("VREMNABVED"),
                           {Key("idvremved"), Long("tt"), Text("ename", 255), Long("koef"),
                            Single("fat"), Single("protein"), Single("carbohyd"),
                            Single("calories"), Long("id"), Memo("pname"), Text("shname", 255),
                            Long("quantity"), Single("nettto"), Date("ddate")}));
    t.push_back(KeyedTable(QStringLiteral("SEZON"),
                           {Key("idSEZ"), Long("id_PRODUCT"), Long("DAY_N"), Long("MES_N"),
                            Long("DAY_O"), Long("MES_O"), Single("PROZ")}));
    t.push_back(KeyedTable(QStringLiteral("SOBBLUD"),
                           {Key("idSO"), Long("id_type_eating"), Long("id_eating"),
                            Single("objemMin"), Single("objemMax")}));
    t.push_back(KeyedTable(QStringLiteral("VREM_OS"),
                           {Key("IDosvrem"), Long("pid"), Long("idss"), Text("pname", 255),
                            Single("osted"), Boolean("bolll"), Long("koef")}));
    t.push_back(
        KeyedTable(QStringLiteral("VREM_TAB_KOL"), {Key("IDtk"), Long("pid"), Text("pname", 255),
                                                    Single("kol"), Long("koef"), Long("eid")}));
    // status, proz1 and proz2 are what FixPlanMenuEnergyShares sums, taking proz1 where status is
    // 0 and proz2 otherwise. SQLite matches "rasps_call" to this name without regard to case.
    t.push_back(
        KeyedTable(QStringLiteral("RASPS_CALL"), {Key("IDRC"), Long("id_eating"), Boolean("status"),
                                                  Long("proz1"), Long("proz2")}));
    t.push_back(KeyedTable(QStringLiteral("VREMTABLANALIZCALL"),
                           {Key("IDvrem"), Long("eid"), Single("plano"), Text("dname", 255),
                            Long("did"), Long("tid")}));
    // 31 to 38
    t.push_back(KeyedTable(QStringLiteral("NORMS_POINT"),
                           {Key("IDNP"), Long("id_norms"), Long("id_eating"), Single("kol")}));
    t.push_back(KeyedTable(QStringLiteral("PM_PRINT"),
                           {Key("IDPMP"), Long("id"), Memo("pname"), Text("ename", 255),
                            Single("nettto"), Single("bruttto")}));
    t.push_back(KeyedTable(QStringLiteral("VREMAUTOZ"),
                           {Key("IDVAZ"), Long("id"), Single("kol1"), Long("tid"),
                            Long("id_card_recipes"), Long("koltip"), Long("rule_okr")}));
    t.push_back(
        KeyedTable(QStringLiteral("VREMANPROD"), {Key("IDVAPB"), Long("pid"), Memo("pname"),
                                                  Long("did"), Long("cid"), Long("cidpr")}));
    // The key "ID" is only two characters, so IndexIdColumns skips it, while "id_card" and "ide"
    // qualify.
    t.push_back(KeyedTable(QStringLiteral("SORT"),
                           {Key("ID"), Long("id_card"), Long("ide"), Long("sort")}));
    // Tables 36 to 38 start here. CreateMissingTables stops at UpgradeTablesCreated (35), so an
    // open never makes them, although DefineUpgradeTable still answers for them.
    t.push_back(KeyedTable(QStringLiteral("UCHZHIR"),
                           {Key("IDuchzh"), Long("id_zhir"), Long("id_zhar"), Long("id_product"),
                            Long("id_sotrud"), Boolean("isCard"), Date("dnach"), Date("dcon"),
                            Memo("ocnach"), Memo("ockon"), Double("ostzhir"), Double("utzhir")}));
    t.push_back(KeyedTable(QStringLiteral("VIDZHIR"), {Key("IDzhir"), Memo("naim")}));
    t.push_back(KeyedTable(QStringLiteral("TIPZHAR"), {Key("IDzhar"), Memo("naim")}));
    return t;
}

} // namespace

// Example: number 1 gives STORAGES and 38 gives TIPZHAR; 0 or 39 answer false and leave def
// untouched.
bool DefineUpgradeTable(int number, TableDefinition& def) {
    // The static local is built once, on the first call, and C++11 makes that initialisation
    // thread-safe; every later call only copies one element out.
    static const std::vector<TableDefinition> tables = makeUpgradeTables();
    if (number < 1 || number > static_cast<int>(tables.size()))
        return false;
    // number - 1 turns the 1-based number into a vector index; the check above keeps it within 0
    // to size-1.
    def = tables[static_cast<size_t>(number - 1)];
    return true;
}

} // namespace database
