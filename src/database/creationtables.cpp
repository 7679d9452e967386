// The tables made together with a new file. A file that is opened later is compared with
// these declarations, so a change here makes every existing file fail its check: tables
// and columns that came later belong to the second list or to the add-column list.
#include "schema.h"

namespace database {

namespace {

using namespace field;

// Builds the declarations in a fixed order. A table's position, counting from 1, is its number for
// DefineCreationTable, and createFile and checkCreationTables make and check tables in that order.
// Each field's type, size and attributes are compared exactly with existing files by checkTable,
// while names are matched ignoring case.
std::vector<TableDefinition> makeCreationTables() {
    std::vector<TableDefinition> t;
    // 1 to 10
    t.push_back(KeyedTable(QStringLiteral("type_meal"), {Key("id"), Text("tname", 255)}));
    t.push_back(KeyedTable(QStringLiteral("type_culinary"), {Key("id"), Text("cname", 255)}));
    t.push_back(KeyedTable(QStringLiteral("card_recipes"),
                           {Key("id"), Text("cname", 255), Long("id_type_meal"),
                            Long("id_type_culinary"), Memo("description"), Single("fat"),
                            Single("protein"), Single("carbohyd"), Single("calories"), Single("b1"),
                            Single("b2"), Single("c"), Single("ca"), Single("fe")}));
    t.push_back(KeyedTable(QStringLiteral("type_eating"),
                           {Key("id"), Text("ename", 255), Text("shname", 50), Boolean("status"),
                            Long("id_type_menu")}));
    t.push_back(KeyedTable(QStringLiteral("recipes"),
                           {Key("id"), Long("id_card_recipes"), Long("id_product"),
                            Single("brutto"), Single("netto"), Boolean("isComment"),
                            Boolean("isVariant"), Long("id_MainCard"), Text("comment", 255)}));
    t.push_back(KeyedTable(QStringLiteral("output"),
                           {Key("id"), Long("id_card_recipe"), Long("id_type_eating"),
                            Long("output1"), Long("output2"), Long("output3")}));
    t.push_back(
        KeyedTable(QStringLiteral("plan_menu"), {Key("id"), Long("id_day"), Long("id_eating"),
                                                 Long("id_card_recipes"), Long("id_type_meal")}));
    t.push_back(KeyedTable(QStringLiteral("eating"), {Key("id"), Text("ename", 100)}));
    t.push_back(
        KeyedTable(QStringLiteral("norms"), {Key("id"), Long("id_type_eating"), Single("norm"),
                                             Long("id_product"), Text("gname", 255)}));
    t.push_back(
        KeyedTable(QStringLiteral("quantity_eating"), {Key("id"), Long("id_day_menu_point"),
                                                       Long("id_type_eating"), Long("quantity")}));
    // 11 to 20
    t.push_back(KeyedTable(QStringLiteral("product_group"), {Key("id"), Text("pname", 255)}));
    t.push_back(KeyedTable(QStringLiteral("day_menu"), {Key("id"), Date("ddate"), Boolean("status"),
                                                        Memo("comment"), Long("id_type_menu")}));
    // The product's name came later, as a long text (see RequiredColumnTypes).
    t.push_back(KeyedTable(QStringLiteral("products"),
                           {Key("id"), Long("id_ed_izmer"), Long("id_product_group"), Single("fat"),
                            Single("protein"), Single("carbohyd"), Single("calories"),
                            Long("time_storage"), Long("time_period")}));
    t.push_back(
        KeyedTable(QStringLiteral("vitamin"), {Key("id"), Text("vname", 255), Text("shname", 10)}));
    t.push_back(
        KeyedTable(QStringLiteral("vitamin_quantity"),
                   {Key("id"), Long("id_product"), Long("id_vitamin"), Single("quantity")}));
    t.push_back(KeyedTable(QStringLiteral("replace"),
                           {Key("id"), Long("id_product"), Long("id_product_replace"),
                            Single("pr_weight"), Single("repl_weight")}));
    t.push_back(KeyedTable(QStringLiteral("vitamin_report"),
                           {Key("id"), Long("id_vitamin"), Long("id_cards_recipes"), Date("vdate"),
                            Date("time1"), Date("time2"), Memo("notes"), Long("quantity_eatings"),
                            Single("quantity_vita")}));
    t.push_back(
        KeyedTable(QStringLiteral("day_menu_point"),
                   {Key("id"), Long("id_card_recipe"), Long("id_day_menu"), Long("id_eating")}));
    // Field names such as №docum carry a non-ASCII sign and are matched ignoring case like every
    // other field name.
    t.push_back(KeyedTable(
        QStringLiteral("return_on_storage"),
        {Key("id"), Long("quantity"), Long("id_product"), Text("№docum", 20), Date("rdate")}));
    // storage rows are the batches whose remainders batch_left keeps. Its id and quantity,
    // together with id_storage, quantity and the document keys of expense and spisanie_point, are
    // named in the SQL text of batchleft.cpp. Renaming any of them breaks those trigger
    // statements.
    t.push_back(KeyedTable(QStringLiteral("storage"),
                           {Key("id"), Long("id_product"), Single("quantity"),
                            Date("date_realization"), Long("id_receipt"), Single("cost"),
                            Long("id_ed_izmer"), Long("nds"), Boolean("status")}));
    // 21 to 30
    t.push_back(
        KeyedTable(QStringLiteral("order_point"), {Key("id"), Long("id_product"), Long("id_orders"),
                                                   Long("id_ed_izmer"), Single("cost")}));
    t.push_back(KeyedTable(QStringLiteral("spisanie_point"),
                           {Key("id"), Long("id_spisanie"), Long("id_storage"), Single("quantity"),
                            Text("why", 255)}));
    t.push_back(
        KeyedTable(QStringLiteral("expense"), {Key("id"), Long("id_storage"), Single("quantity"),
                                               Long("id_expence_docum"), Long("id_type_eating")}));
    t.push_back(KeyedTable(QStringLiteral("return_point"),
                           {Key("id"), Long("id_storage"), Long("quantity"), Text("№docum", 20),
                            Long("id_return"), Single("weight"), Single("cost")}));
    t.push_back(
        KeyedTable(QStringLiteral("receipt"), {Key("id"), Text("№docum", 20), Long("id_supplier"),
                                               Date("rdate"), Memo("comment"), Boolean("status")}));
    // The status fields of spisanie and expence_docum are what the batch_left triggers and sums
    // test against -1 to tell a posted document.
    t.push_back(
        KeyedTable(QStringLiteral("spisanie"), {Key("id"), Text("№docum", 20), Date("wdate"),
                                                Boolean("status"), Memo("comment")}));
    t.push_back(
        KeyedTable(QStringLiteral("expence_docum"), {Key("id"), Text("№docum", 20), Date("ddate"),
                                                     Boolean("status"), Memo("comment")}));
    t.push_back(KeyedTable(QStringLiteral("supplier_return"),
                           {Key("id"), Text("№docum", 20), Memo("notes"), Single("sum"),
                            Date("rdate"), Long("id_supplier")}));
    t.push_back(KeyedTable(QStringLiteral("orders"),
                           {Key("id"), Date("odate"), Text("№docum", 20), Long("id_supplier"),
                            Boolean("status"), Boolean("status1"), Memo("comment")}));
    t.push_back(KeyedTable(QStringLiteral("supplier"),
                           {Key("id"), Text("sname", 255), Text("phone", 50), Text("contact", 255),
                            Memo("address"), Text("director", 255), Memo("notes")}));
    // 31 to 35
    t.push_back(
        KeyedTable(QStringLiteral("ed_izmer"), {Key("id"), Text("ename", 50), Single("koef")}));
    t.push_back(
        KeyedTable(QStringLiteral("days"), {Key("id"), Text("dname", 255), Long("id_type_menu")}));
    // The settings row has no index of its own: its declared index is a single blank.
    TableDefinition inf = KeyedTable(
        QStringLiteral("INF"),
        {Key("IDLU"), Memo("Naim"), Text("FamDir", 100), Text("ImDir", 100), Text("OtchDir", 100),
         Long("REF"), Long("appMajor"), Long("appMinor"), Long("appRevision"), Boolean("AREF"),
         Integer("ASEC"), Boolean("norms"), Boolean("eatings")});
    // Assigning replaces whatever indexes KeyedTable gave INF. checkTable skips an index whose
    // name trims to empty, so this one is never looked for in the file.
    inf.indexes = {{QStringLiteral(" "), QStringLiteral(" ")}};
    t.push_back(inf);
    t.push_back(
        KeyedTable(QStringLiteral("type_menu"), {Key("id"), Text("tname", 255), Long("status")}));
    t.push_back(KeyedTable(QStringLiteral("USERS"), {Key("IDU"), Text("NAIM", 50), Byte("ROLE"),
                                                     Text("PSSW", 15), Memo("MEMO")}));
    return t;
}

} // namespace

// Copies declaration number into def and answers true. For a number outside 1 to the list's size,
// such as 0, it leaves def untouched and answers false.
bool DefineCreationTable(int number, TableDefinition& def) {
    // Built on the first call and shared by every later call. The language runs that first
    // construction once, even with several threads.
    static const std::vector<TableDefinition> tables = makeCreationTables();
    if (number < 1 || number > static_cast<int>(tables.size()))
        return false;
    // The caller's firstValues outlive the copy: they are taken out before the assignment and put
    // back after it. A reused def keeps them from table to table, and any firstValues in the
    // declaration itself are dropped.
    const std::vector<db::Value> keep = std::move(def.firstValues);
    def = tables[static_cast<size_t>(number - 1)];
    def.firstValues = keep;
    return true;
}

} // namespace database
