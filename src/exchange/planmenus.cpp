// The ready plan-menus of a collection file: planned days, meals and dishes of menu types
// that the earlier readers made. Only complete plan rows are written.
#include "readers.h"

namespace exchange {

namespace {

struct PendingPlanRow {
    std::int64_t id_day = 0;
    std::int64_t id_type_menu = 0;
    std::int64_t id_eating = 0;
    std::int64_t id_type_meal = 0;
    std::int64_t id_card_recipes = 0;
};

// The season code of a season text such as "(летний)"; any text the list lacks is 8.
int seasonCode(const QString& text) {
    static const char* const seasons[] = {"(осенне-зимний)", "(весенне-летний)", "(весенний)",
                                          "(летний)",        "(зимний)",         "(осенний)",
                                          "(зимне-весенний)"};
    for (int i = 0; i < 7; ++i)
        if (text == QString::fromUtf8(seasons[i]))
            return i + 1;
    return 8;
}

void menuType(ImportRun& run, const QString& t, PendingPlanRow& row) {
    if (t.isEmpty())
        return;
    std::int64_t found = 0;
    if (t.contains(QStringLiteral("Сезон:"))) {
        const QString marker = QStringLiteral(" Сезон:");
        const qsizetype at = t.indexOf(marker);
        if (at < 0)
            return;
        const QString name = t.left(at);
        const QString season = t.mid(at + marker.size() + 1);
        found = run.menuTypeId(name, seasonCode(season));
    } else {
        found = run.menuTypeId(t, std::nullopt);
    }
    if (found)
        row.id_type_menu = found;
}

void day(ImportRun& run, const pugi::xml_node& element, PendingPlanRow& row) {
    const pugi::xml_node first = element.first_child();
    if (!IsElement(first))
        return;
    const QString name = NodeText(first);
    std::int64_t found = run.firstId(
        QStringLiteral(
            "SELECT id AS id FROM days WHERE dname = ? AND id_type_menu = ? ORDER BY id"),
        {name, IdValue(row.id_type_menu)});
    if (found == 0) {
        NewRow d(run, QStringLiteral("days"));
        d.set(QStringLiteral("dname"), name);
        d.set(QStringLiteral("id_type_menu"), IdValue(row.id_type_menu));
        found = d.save().value_or(0);
    }
    if (found)
        row.id_day = found;
}

void meal(ImportRun& run, const pugi::xml_node& element, PendingPlanRow& row) {
    const pugi::xml_node first = element.first_child();
    if (!IsElement(first))
        return;
    const QString name = NodeText(first);
    std::int64_t found = run.idByName("eating", "ename", name);
    if (found == 0) {
        NewRow m(run, QStringLiteral("eating"));
        m.set(QStringLiteral("ename"), name);
        if (const pugi::xml_node second = first.next_sibling(); IsElement(second))
            m.setText(QStringLiteral("TIME"), NodeText(second));
        found = m.save().value_or(0);
    }
    if (found)
        row.id_eating = found;
}

void category(ImportRun& run, const pugi::xml_node& element, PendingPlanRow& row) {
    const pugi::xml_node first = element.first_child();
    if (!IsElement(first) || NodeText(first).isEmpty())
        return;
    if (const std::int64_t found = run.idByName("type_meal", "tname", NodeText(first)))
        row.id_type_meal = found;
}

void dish(ImportRun& run, const pugi::xml_node& element, PendingPlanRow& row) {
    QString name, number, numrec;
    for (pugi::xml_node child = element.first_child(); child; child = child.next_sibling()) {
        const QString local = LocalName(child);
        if (!IsElement(child))
            continue;
        if (local == QLatin1String("cname"))
            name = NodeText(child);
        else if (local == QLatin1String("number"))
            number = NodeText(child);
        else if (local == QLatin1String("numrec"))
            numrec = NodeText(child);
    }
    QString sql =
        QStringLiteral("SELECT id AS id FROM card_recipes WHERE cname = ? AND number = ?");
    db::Params params{name, number};
    if (!numrec.isEmpty()) {
        sql += QStringLiteral(" AND numRec = ?");
        params.push_back(numrec);
    }
    if (const std::int64_t found = run.firstId(sql + QStringLiteral(" ORDER BY id"), params))
        row.id_card_recipes = found;
}

} // namespace

void ImportPlanMenusXml(ImportRun& run, const XmlDocument& document) {
    if (!run.parameters().FillPlanMenuFlag)
        return;
    std::vector<PendingPlanRow> pending;
    const pugi::xml_node root = document.root();
    for (pugi::xml_node plans = root.first_child(); plans; plans = plans.next_sibling()) {
        if (!IsElement(plans) || LocalName(plans) != QLatin1String("plans"))
            continue;
        for (pugi::xml_node planRow = plans.first_child(); planRow;
             planRow = planRow.next_sibling()) {
            run.progress().refresh();
            PendingPlanRow row;
            for (pugi::xml_node child = planRow.first_child(); child;
                 child = child.next_sibling()) {
                if (!IsElement(child))
                    continue;
                const QString name = LocalName(child);
                if (name == QLatin1String("type_menu_Name"))
                    menuType(run, NodeText(child), row);
                else if (name == QLatin1String("day"))
                    day(run, child, row);
                else if (name == QLatin1String("eating"))
                    meal(run, child, row);
                else if (name == QLatin1String("type_meal"))
                    category(run, child, row);
                else if (name == QLatin1String("cards"))
                    dish(run, child, row);
            }
            pending.push_back(row);
        }
    }
    for (const PendingPlanRow& row : pending) {
        if (row.id_card_recipes == 0 || row.id_day == 0 ||
            (row.id_eating == 0 && row.id_type_meal == 0))
            continue;
        NewRow p(run, QStringLiteral("plan_menu"));
        p.set(QStringLiteral("id_day"), IdValue(row.id_day));
        p.set(QStringLiteral("id_eating"), IdValue(row.id_eating));
        p.set(QStringLiteral("id_card_recipes"), IdValue(row.id_card_recipes));
        p.set(QStringLiteral("id_type_meal"), IdValue(row.id_type_meal));
        p.save();
    }
}

} // namespace exchange
