// Columns later versions added to existing tables, in the order they are applied, with the
// value an existing file's first row receives; and the columns whose type was changed
// afterwards. The data moves that some columns set off are in addcolumns.cpp.
#include "schema.h"

namespace database {

namespace {

using namespace field;

AddedColumn col(FieldDefinition f) {
    return AddedColumn{std::move(f), std::nullopt};
}
AddedColumn col(FieldDefinition f, db::Value first) {
    return AddedColumn{std::move(f), std::move(first)};
}
db::Value yes() {
    return db::Value::fromBool(true);
}
db::Value no() {
    return db::Value::fromBool(false);
}

std::vector<AddColumnEntry> makeAddColumnList() {
    std::vector<AddColumnEntry> e;
    auto add = [&e](const char* table, std::vector<AddedColumn> columns) {
        e.push_back({static_cast<int>(e.size()) + 1, QString::fromUtf8(table), std::move(columns)});
    };
    add("PRODUCTS", {col(Text("schif", 100)), col(Single("plpris")), col(Boolean("trueVit")),
                     col(Boolean("trueLak"))});
    add("PRODUCTS", {col(Long("rule_okr")), col(Single("procNe"))});
    add("STORAGE", {col(Long("IDSS"), 1), col(Single("sum_NDS"), 0), col(Memo("OrgOc")),
                    col(Single("tempHr"), 0), col(Date("rdtime")), col(Date("date_izg")),
                    col(Text("izg", 255)), col(Text("nom_sert", 255))});
    add("ORDER_POINT", {col(Long("IDSS"))});
    add("CARD_RECIPES",
        {col(Single("cost")),         col(Single("pr_fat")),      col(Single("pr_protein")),
         col(Single("pr_carbohyd")),  col(Single("pr_c")),        col(Single("pr_ca")),
         col(Single("pr_fe")),        col(Single("pr_call")),     col(Single("pr_b1")),
         col(Single("pr_b2")),        col(Text("orgOc", 255)),    col(Text("numRec", 50)),
         col(Single("fat_vih")),      col(Single("protein_vih")), col(Single("carbohyd_vih")),
         col(Single("calories_vih")), col(Long("vih")),           col(Single("pr_calories")),
         col(Long("depthLevel")),     col(Single("nacenka"))});
    // A file whose ordered quantity is a whole number keeps that column as quantity1.
    add("ORDER_POINT", {col(Single("quantity1"))});
    add("INF", {col(Boolean("wordAll")),    col(Boolean("allrazd")),    col(Text("famMat", 100)),
                col(Text("ImMat", 100)),    col(Text("OtchMat", 100)),  col(Text("famB", 100)),
                col(Text("ImB", 100)),      col(Text("OtchB", 100)),    col(Text("famMS", 100)),
                col(Text("ImMS", 100)),     col(Text("OtchMS", 100)),   col(Text("famK", 100)),
                col(Text("ImK", 100)),      col(Text("OtchK", 100)),    col(Text("famP", 100)),
                col(Text("ImP", 100)),      col(Text("OtchP", 100)),    col(Boolean("Sezonnost")),
                col(Text("ImPP", 100)),     col(Boolean("Galka")),      col(Memo("arhividmenu")),
                col(Text("struktur", 255)), col(Text("okpo", 255)),     col(Text("tupe_dou", 255)),
                col(Boolean("TKlist")),     col(Long("type_dou_proc")), col(Boolean("tipAndtip")),
                col(Text("INN", 255))});
    // NewSanpin takes its first value from sanPin, made just before it (addcolumns.cpp).
    add("INF",
        {col(Long("allPrint"), 1), col(Long("out"), 1), col(Boolean("vloj"), no()),
         col(Boolean("genVloj"), no()), col(Long("schab"), 0), col(Boolean("sanPin"), no()),
         col(Boolean("VestSkl"), yes()), col(Boolean("AvtSpis"), no()), col(Long("vidsbornik"), -1),
         col(Long("NewSanpin")), col(Single("NDS_PR"), 0), col(Boolean("NDS"), no()),
         col(Long("TaimOut"), 150), col(Memo("nazvSbornik")), col(Boolean("DopRekvizit"), no()),
         col(Single("NACEN_PR"), 0), col(Boolean("NACEN"), no()), col(Long("5week"), 1)});
    add("RECIPES", {col(Boolean("isCard"), no()), col(Long("vih_kol"), 100),
                    col(Single("brutto2"), 0), col(Single("netto2"), 0)});
    // A file whose card number is of another type keeps that column as number1.
    add("CARD_RECIPES", {col(Text("number1", 10))});
    add("PRODUCTS", {col(Single("P_NDS"))});
    add("STORAGE", {col(Date("rddate"))});
    add("DAY_MENU", {col(Text("nom", 10), QStringLiteral("1")), col(Long("filtr"), 0),
                     col(Text("idd_tm", 255))});
    add("VITAMIN_REPORT", {col(Boolean("PRO"))});
    add("VITAMIN_REPORT", {col(Single("qv"))});
    add("EATING", {col(Date("TIME"))});
    add("MENUTM", {col(Long("IDSkl"))});
    add("MENUTM1", {col(Long("IDSkl"))});
    add("TYPE_EATING", {col(Boolean("Pes"), no()), col(Text("Kod", 10), QStringLiteral("1"))});
    add("VITAMIN", {col(Boolean("ispCard"))});
    add("CARD_VITAMIN", {col(Single("kol_vih")), col(Long("vih"))});
    add("CARD_RECIPES", {col(Long("id_receptur"))});
    add("AVTZAK1", {col(Boolean("status"))});
    add("VREM_TAB_KOL", {col(Long("idss_verm"))});
    add("RECEPTUR", {col(Boolean("OsnSbor"))});
    add("TYPE_MENU", {col(Single("sumdolpotr")), col(Long("sezon")), col(Boolean("allDays")),
                      col(Long("countDays")), col(Long("sDay"))});
    add("RECEIPT", {col(Long("nomerNakl")), col(Text("nomerNaklText", 255)), col(Date("rtime"))});
    add("INF",
        {col(Long("vidsbornikSCH"), 0), col(Long("NewSanpinSCH"), 1), col(Memo("nazvSbornikSCH"))});
    add("SOBBLUD", {col(Boolean("status"))});
    add("EXPENCE_DOCUM", {col(Date("dtime"))});
    add("SPISANIE", {col(Date("wtime"))});
    add("MENUTR_POINT", {col(Double("kolN"), 0), col(Double("kolNv"), 0)});
    add("MENUTR_POINT1", {col(Double("kolN"), 0), col(Double("kolNv"), 0)});
    return e;
}

} // namespace

const std::vector<AddColumnEntry>& AddColumnList() {
    static const std::vector<AddColumnEntry> list = makeAddColumnList();
    return list;
}

const std::vector<RequiredColumn>& RequiredColumnTypes() {
    static const std::vector<RequiredColumn> list = {
        {QStringLiteral("DAY_MENU"), Double("SUM"), false},
        {QStringLiteral("RECEIPT"), Double("SUM"), false},
        {QStringLiteral("EXPENCE_DOCUM"), Double("SUM"), false},
        {QStringLiteral("SPISANIE"), Double("SUM"), false},
        {QStringLiteral("ORDERS"), Double("SUM"), false},
        {QStringLiteral("MENUTR"), Double("STOIM"), false},
        {QStringLiteral("PLSTOIM"), Double("STOIM"), false},
        {QStringLiteral("CARD_RECIPES"), Memo("ORGOC"), true},
        {QStringLiteral("PRODUCTS"), Memo("PNAME"), true},
    };
    return list;
}

} // namespace database
