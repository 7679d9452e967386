// The products file: vitamins, units, meals, kinds of processing and products, each list
// into its table, only adding what is new by its key.
#include "readers.h"

#include <array>

namespace exchange {

namespace {

enum class Kind { Value, UnitReference, GroupReference };

struct Mapping {
    const char* element;
    const char* field;
    Kind kind = Kind::Value;
};

struct ListMapping {
    const char* list;
    const char* table;
    const char* key;
    std::vector<Mapping> values;
};

const std::vector<ListMapping>& mappings() {
    static const std::vector<ListMapping> lists = {
        {"vitamins",
         "vitamin",
         "vname",
         {{"vname", "vname"}, {"shname", "shname"}, {"ispCard", "ispCard"}}},
        {"ed_izmers", "ed_izmer", "ename", {{"ename", "ename"}, {"koef", "koef"}}},
        {"eatings", "eating", "ename", {{"ename", "ename"}, {"time", "TIME"}}},
        {"type_culinarys", "type_culinary", "cname", {{"cname", "cname"}}},
        {"products",
         "products",
         "pname",
         {{"pname", "pname"},
          {"fat", "fat"},
          {"protein", "protein"},
          {"carbohyd", "carbohyd"},
          {"calories", "calories"},
          {"time_storage", "time_storage"},
          {"time_period", "time_period"},
          {"schif", "schif"},
          {"plpris", "plpris"},
          {"rule_okr", "rule_okr"},
          {"procNe", "procNe"},
          {"ename", "id_ed_izmer", Kind::UnitReference},
          {"products_group", "id_product_group", Kind::GroupReference},
          {"trueVit", "trueVit"},
          {"trueLak", "trueLak"}}},
    };
    return lists;
}

QString q(const char* s) {
    return QString::fromLatin1(s);
}

// Each child of "products_group" names a group by the field it is called after; the last
// one decides. A group that is missing is made.
void resolveGroup(ImportRun& run, const pugi::xml_node& group, NewRow& product) {
    for (pugi::xml_node child = group.first_child(); child; child = child.next_sibling()) {
        if (!IsElement(child))
            continue;
        const QString name = NodeText(child);
        std::int64_t id = run.idByName("product_group", "pname", name);
        if (id == 0) {
            NewRow row(run, QStringLiteral("product_group"));
            if (!row.setText(NodeName(child), name))
                continue;
            id = row.save().value_or(0);
        }
        if (id != 0)
            product.set(QStringLiteral("id_product_group"), db::Value(static_cast<long long>(id)));
    }
}

void importVitaminContents(ImportRun& run, const pugi::xml_node& item, std::int64_t productId) {
    const pugi::xml_node list = FirstDescendant(item, QStringLiteral("vitamin_quantitys"));
    for (pugi::xml_node child = list.first_child(); child; child = child.next_sibling()) {
        if (!IsElement(child))
            continue;
        NewRow row(run, QStringLiteral("vitamin_quantity"));
        row.set(QStringLiteral("id_product"), db::Value(static_cast<long long>(productId)));
        if (const auto quantity = DescendantText(child, QStringLiteral("quantity")))
            row.setNumber(QStringLiteral("quantity"), DecimalText(*quantity));
        if (const auto shname = DescendantText(child, QStringLiteral("shname")))
            row.set(QStringLiteral("id_vitamin"),
                    db::Value(static_cast<long long>(run.idByName("vitamin", "shname", *shname))));
        row.save();
    }
}

void importSeasons(ImportRun& run, const pugi::xml_node& item, std::int64_t productId) {
    const pugi::xml_node list = FirstDescendant(item, QStringLiteral("sezons"));
    for (pugi::xml_node child = list.first_child(); child; child = child.next_sibling()) {
        if (!IsElement(child))
            continue;
        NewRow row(run, QStringLiteral("sezon"));
        row.set(QStringLiteral("id_product"), db::Value(static_cast<long long>(productId)));
        for (const char* field : {"day_n", "mes_n", "day_o", "mes_o"})
            if (const auto value = DescendantText(child, q(field)))
                row.setNumber(q(field), LeadingNumber(*value));
        if (const auto proz = DescendantText(child, QStringLiteral("proz")))
            row.setNumber(QStringLiteral("proz"), DecimalText(*proz));
        // A period needs its first and last day; a missing one reads as 0.
        const double first =
            LeadingNumber(DescendantText(child, QStringLiteral("day_n")).value_or(QString()));
        const double last =
            LeadingNumber(DescendantText(child, QStringLiteral("day_o")).value_or(QString()));
        if (first != 0 && last != 0)
            row.save();
    }
}

} // namespace

void ImportReferenceList(ImportRun& run, const XmlDocument& document, const QString& listName) {
    const ListMapping* mapping = nullptr;
    for (const ListMapping& m : mappings())
        if (listName == q(m.list))
            mapping = &m;
    if (!mapping)
        return;
    const pugi::xml_node list = FirstDescendant(document.document(), listName);
    const QString table = q(mapping->table);
    const QString key = q(mapping->key);
    for (pugi::xml_node item = list.first_child(); item; item = item.next_sibling()) {
        if (!IsElement(item))
            continue;
        run.progress().refresh();
        NewRow row(run, table);
        bool present = false;
        for (const Mapping& value : mapping->values) {
            const pugi::xml_node element = FirstDescendant(item, q(value.element));
            if (!element)
                continue;
            const QString text = NodeText(element);
            switch (value.kind) {
            case Kind::Value:
                if (text.isEmpty())
                    break;
                row.setText(q(value.field), text);
                if (q(value.field) == key)
                    present =
                        run.exists(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ?")
                                       .arg(db::quoteIdentifier(table), db::quoteIdentifier(key)),
                                   {text});
                break;
            case Kind::UnitReference:
                if (const std::int64_t unit = run.idByName("ed_izmer", "ename", text))
                    row.set(q(value.field), db::Value(static_cast<long long>(unit)));
                break;
            case Kind::GroupReference:
                resolveGroup(run, element, row);
                break;
            }
        }
        if (present)
            continue;
        const auto id = row.save();
        if (id && mapping->table == std::string_view("products")) {
            importVitaminContents(run, item, *id);
            importSeasons(run, item, *id);
        }
    }
}

} // namespace exchange
