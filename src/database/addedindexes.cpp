// Indexes added after the creation list: made on every open where a file lacks them.
#include "upgradesteps.h"

#include "db/schemainfo.h"

namespace database {

const std::vector<AddedIndex>& AddedIndexList() {
    // The remainder of a batch sums its expense lines by batch and posted document; with
    // the quantity in the index the lines themselves are not read.
    static const std::vector<AddedIndex> list = {
        {QStringLiteral("expense"),
         {QStringLiteral("id_storage_docum"),
          QStringLiteral("+id_storage;+id_expence_docum;+quantity")}},
        // Names are compared through the Unicode collation; without an index every lookup
        // of a product or a card by its name (imports, lists) reads the whole table.
        {QStringLiteral("products"), {QStringLiteral("pname"), QStringLiteral("+pname")}},
        {QStringLiteral("card_recipes"), {QStringLiteral("cname"), QStringLiteral("+cname")}},
        {QStringLiteral("product_group"), {QStringLiteral("pname"), QStringLiteral("+pname")}},
        {QStringLiteral("vitamin"), {QStringLiteral("shname"), QStringLiteral("+shname")}},
        {QStringLiteral("ed_izmer"), {QStringLiteral("ename"), QStringLiteral("+ename")}},
        {QStringLiteral("type_eating"), {QStringLiteral("shname"), QStringLiteral("+shname")}},
        // A menu-requirement's links and lines are read by its key, and the check at
        // start-up asks of every requirement whether both exist.
        {QStringLiteral("MENUTM"), {QStringLiteral("IDM"), QStringLiteral("+IDM")}},
        {QStringLiteral("MENUTR_POINT"), {QStringLiteral("IDM"), QStringLiteral("+IDM")}},
        // The stock of today reads the products and units of a store one lookup each, and the
        // batch an issue draws last of a product without reading the product's past.
        {QStringLiteral("storage"),
         {QStringLiteral("store_product_unit"), QStringLiteral("+IDSS;+id_product;+id_ed_izmer")}},
        {QStringLiteral("storage"),
         {QStringLiteral("product_sell_by"), QStringLiteral("+id_product;+date_realization")}},
        // The last delivery of a product is dated and priced from the index alone, its
        // batches that count by themselves found without reading the others.
        {QStringLiteral("storage"),
         {QStringLiteral("product_receipt"),
          QStringLiteral("+id_product;+status;+id_receipt;+IDSS;+cost;+id_ed_izmer")}},
        // The batch list counts every batch by its product and takes off the few that do not
        // count yet: the opening balances dated after the day, and the lines of receipts not
        // posted or dated later, which these find without reading the others.
        {QStringLiteral("storage"), {QStringLiteral("rddate"), QStringLiteral("+rddate")}},
        {QStringLiteral("receipt"),
         {QStringLiteral("status_rdate"), QStringLiteral("+status;+rdate")}},
    };
    return list;
}

namespace detail {

void CreateAddedIndexes(db::Database& db) {
    for (const AddedIndex& added : AddedIndexList()) {
        Attempt(db, [&] {
            const QString table = db::findTable(db, added.table);
            if (table.isEmpty())
                return;
            for (const db::IndexInfo& i : db::tableIndexes(db, table))
                if (i.name.compare(added.index.name, Qt::CaseInsensitive) == 0 ||
                    i.name.compare(db::indexSqlName(table, added.index.name),
                                   Qt::CaseInsensitive) == 0)
                    return;
            TableDefinition def;
            def.name = table;
            def.indexes = {added.index};
            for (const QString& sql : IndexStatements(def))
                db.execute(sql);
        });
    }
}

} // namespace detail

} // namespace database
