// The norms file's replacements, energy distribution over meals and vitamin flags.
#include "readers.h"

namespace exchange {

namespace {

std::int64_t productNamed(ImportRun& run, const QString& name) {
    return run.idByName("products", "pname", name);
}

// The meal of an energy-distribution item: found by name without regard to case, or added
// with the file's name and time. 0 when it can be neither.
std::int64_t resolveMeal(ImportRun& run, const pugi::xml_node& eating) {
    const pugi::xml_node nameNode = eating.first_child();
    if (!nameNode)
        return 0;
    const QString name = NodeText(nameNode);
    if (name.isEmpty())
        return 0;
    if (const std::int64_t found = run.idByName("eating", "ename", name))
        return found;
    NewRow meal(run, QStringLiteral("eating"));
    meal.set(QStringLiteral("ename"), name);
    if (const pugi::xml_node time = nameNode.next_sibling())
        meal.setText(QStringLiteral("TIME"), NodeText(time));
    return meal.save().value_or(0);
}

} // namespace

void ImportReplacements(ImportRun& run, const XmlDocument& document) {
    const pugi::xml_node list =
        SelectFirst(document, QStringLiteral("entities"), QStringLiteral("replaces"));
    for (pugi::xml_node item = list.first_child(); item; item = item.next_sibling()) {
        if (!IsElement(item))
            continue;
        run.progress().refresh();
        NewRow row(run, QStringLiteral("replace"));
        bool keep = true;
        for (pugi::xml_node child = item.first_child(); child; child = child.next_sibling()) {
            if (!IsElement(child))
                continue;
            const QString name = NodeName(child);
            if (name == QLatin1String("pname") || name == QLatin1String("pname_replace")) {
                const std::int64_t product = productNamed(run, NodeText(child));
                if (product == 0)
                    keep = false;
                row.set(name == QLatin1String("pname") ? QStringLiteral("id_product")
                                                       : QStringLiteral("id_product_replace"),
                        IdValue(product));
            } else {
                row.setText(name, NodeText(child));
            }
        }
        if (keep)
            row.save();
    }
}

void ImportEnergyDistribution(ImportRun& run, const XmlDocument& document) {
    const pugi::xml_node list =
        SelectFirst(document, QStringLiteral("entities"), QStringLiteral("rasps_calls"));
    if (!list)
        return;
    run.db().execute(QStringLiteral("DELETE FROM rasps_call"));
    for (pugi::xml_node item = list.first_child(); item; item = item.next_sibling()) {
        if (!IsElement(item))
            continue;
        run.progress().refresh();
        NewRow row(run, QStringLiteral("rasps_call"));
        bool keep = true;
        for (pugi::xml_node child = item.first_child(); child; child = child.next_sibling()) {
            if (!IsElement(child))
                continue;
            const QString name = NodeName(child);
            if (name == QLatin1String("eating")) {
                const std::int64_t meal = resolveMeal(run, child);
                if (meal == 0)
                    keep = false;
                else
                    row.set(QStringLiteral("id_eating"), IdValue(meal));
            } else if (name == QLatin1String("status")) {
                row.set(QStringLiteral("status"), db::Value::fromBool(FlagText(NodeText(child))));
            } else if (name != QLatin1String("shname")) {
                row.setText(name, NodeText(child));
            }
        }
        if (keep)
            row.save();
    }
}

void ImportVitaminsXml(ImportRun& run, const XmlDocument& document) {
    run.db().execute(QStringLiteral("UPDATE vitamin SET ispCard = 0 WHERE ispCard <> 0"));
    const pugi::xml_node list =
        SelectFirst(document, QStringLiteral("entities"), QStringLiteral("vitamins"));
    for (pugi::xml_node entry = list.first_child(); entry; entry = entry.next_sibling()) {
        if (!IsElement(entry))
            continue;
        run.progress().refresh();
        const pugi::xml_node nameNode = entry.first_child();
        const std::int64_t vitamin = run.idByName("vitamin", "vname", NodeText(nameNode));
        // An entry without its flag leaves the vitamin cleared.
        if (vitamin == 0 || !nameNode || !nameNode.next_sibling())
            continue;
        run.db().execute(
            QStringLiteral("UPDATE vitamin SET ispCard = ? WHERE id = ?"),
            {db::Value::fromBool(FlagText(NodeText(nameNode.next_sibling()))), IdValue(vitamin)});
    }
}

} // namespace exchange
