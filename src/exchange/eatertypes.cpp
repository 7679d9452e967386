// Types of eaters of the norms file and of the collection file, each with its menu type.
// Only the types the questionnaire's answers select are taken; none that exists by its
// short name is added again or changed.
#include "readers.h"

#include "vb/vb.h"

namespace exchange {

namespace {

// A text read as a number with a "0" put after it: non-zero when the text begins with a
// non-zero digit, so that "" and "0" count as no number.
double numberWithZero(const QString& text) {
    return vb::Val(text + QLatin1Char('0'));
}

bool eaterTypeExists(ImportRun& run, const QString& shname) {
    return run.exists(QStringLiteral("SELECT 1 FROM type_eating WHERE shname = ?"), {shname});
}

// The menu type of a norms-file type of eaters: found by its name (and its season, when
// the fourth child gives one) or made with the share of the day.
std::int64_t normsMenuType(ImportRun& run, const pugi::xml_node& menu, double share) {
    const QString name = NodeText(ChildAt(menu, 0));
    const pugi::xml_node fourth = ChildAt(menu, 3);
    const bool bySeason = fourth && numberWithZero(NodeText(fourth)) != 0;
    const std::int64_t found =
        run.menuTypeId(name, bySeason ? std::optional(vb::Val(NodeText(fourth))) : std::nullopt);
    if (found)
        return found;
    NewRow row(run, QStringLiteral("type_menu"));
    row.set(QStringLiteral("tname"), name);
    if (const pugi::xml_node status = ChildAt(menu, 1))
        row.setText(QStringLiteral("status"), NodeText(status));
    row.setNumber(QStringLiteral("sumdolpotr"), share * 100);
    if (const auto season = DescendantText(menu, QStringLiteral("sezon"));
        season && numberWithZero(*season) > 0)
        row.setNumber(QStringLiteral("sezon"), vb::Val(*season));
    return row.save().value_or(0);
}

// The share of the day of a "type_eating" element the answers select; nothing for any other
// node. A type without a short name cannot be selected, nor told apart: it is passed over.
std::optional<double> selectedShare(const ImportRun& run, const pugi::xml_node& element) {
    if (!IsElement(element) || LocalName(element) != QLatin1String("type_eating"))
        return std::nullopt;
    const auto shname = DescendantText(element, QStringLiteral("shname"));
    if (!shname)
        return std::nullopt;
    return run.selectedShare(*shname);
}

} // namespace

void ImportEaterTypesWithNormsXml(ImportRun& run, const XmlDocument& document) {
    const pugi::xml_node root = FirstDescendant(document.document(), QStringLiteral("entities"));
    for (pugi::xml_node element = root.first_child(); element; element = element.next_sibling()) {
        if (IsElement(element) && LocalName(element) == QLatin1String("type_eating"))
            run.progress().refresh();
        const auto share = selectedShare(run, element);
        if (!share)
            continue;
        NewRow row(run, QStringLiteral("type_eating"));
        bool duplicate = false;
        for (const char* field : {"shname", "ename", "status", "pes", "kod"}) {
            const auto text = DescendantText(element, QString::fromLatin1(field));
            if (!text || text->isEmpty())
                continue;
            row.setText(QString::fromLatin1(field), *text);
            if (std::string_view(field) == "shname")
                duplicate = eaterTypeExists(run, *text);
        }
        // The menu type is found or made even for a type that exists already.
        if (const pugi::xml_node menu = FirstDescendant(element, QStringLiteral("type_menu")))
            if (const std::int64_t menuId = normsMenuType(run, menu, *share))
                row.set(QStringLiteral("id_type_menu"), IdValue(menuId));
        if (duplicate)
            continue;
        if (const auto eaterId = row.save())
            ImportEaterTypeNorms(run, element, *eaterId);
    }
}

namespace {

struct EaterTypeRecord {
    QString shname;
    QString ename;
    bool status = false;
    std::int64_t id_type_menu = 0;
    bool Pes = false;
    QString Kod;
};

// The menu-type step of the collection file for one "type_menu" child; leaves the record
// as it is when the child names no menu type.
void collectionMenuType(ImportRun& run, const pugi::xml_node& menu, double share,
                        EaterTypeRecord& record) {
    const pugi::xml_node nameElement =
        XmlFindElement(menu, QStringLiteral("entities/type_eating/type_menu/tname"));
    if (!nameElement)
        return;
    const QString name = NodeText(nameElement);
    const pugi::xml_node season =
        XmlFindElement(menu, QStringLiteral("entities/type_eating/type_menu/sezon"));
    const bool bySeason = season && numberWithZero(NodeText(season)) > 0;
    const std::int64_t found =
        run.menuTypeId(name, bySeason ? std::optional(vb::Val(NodeText(season))) : std::nullopt);
    if (found) {
        record.id_type_menu = found;
        return;
    }
    // A menu type without a name is the general one; one is made for every such type.
    const bool general = name.isEmpty();
    NewRow row(run, QStringLiteral("type_menu"));
    for (pugi::xml_node child = menu.first_child(); child; child = child.next_sibling()) {
        if (!IsElement(child))
            continue;
        const QString field = LocalName(child);
        if (field == QLatin1String("status_diet"))
            continue;
        if (!general) {
            row.setText(field, NodeText(child));
        } else if (field == QLatin1String("tname")) {
            row.set(QStringLiteral("tname"), QStringLiteral("Общее"));
        } else if (field == QLatin1String("status")) {
            row.set(QStringLiteral("status"), 0);
        } else if (field == QLatin1String("sumdolpotr")) {
            row.setNumber(QStringLiteral("sumdolpotr"), share * 100);
        } else if (field == QLatin1String("sezon")) {
            const double code = vb::Val(NodeText(child));
            row.setNumber(QStringLiteral("sezon"), code == 0 ? 1 : code);
        }
    }
    if (const auto menuId = row.save())
        record.id_type_menu = *menuId;
}

} // namespace

void ImportEaterTypesXml(ImportRun& run, const XmlDocument& document) {
    std::vector<EaterTypeRecord> records;
    const pugi::xml_node root = document.root();
    for (pugi::xml_node element = root.first_child(); element; element = element.next_sibling()) {
        const auto share = selectedShare(run, element);
        if (!share)
            continue;
        run.progress().refresh();
        EaterTypeRecord record;
        for (pugi::xml_node child = element.first_child(); child; child = child.next_sibling()) {
            if (!IsElement(child))
                continue;
            const QString name = LocalName(child);
            if (name == QLatin1String("shname"))
                record.shname = NodeText(child);
            else if (name == QLatin1String("ename"))
                record.ename = NodeText(child);
            else if (name == QLatin1String("kod"))
                record.Kod = NodeText(child);
            else if (name == QLatin1String("status"))
                record.status = TruthValue(NodeText(child)).value_or(false);
            else if (name == QLatin1String("pes"))
                record.Pes = TruthValue(NodeText(child)).value_or(false);
            else if (name == QLatin1String("type_menu"))
                collectionMenuType(run, child, *share, record);
        }
        records.push_back(record);
    }
    for (const EaterTypeRecord& record : records) {
        if (eaterTypeExists(run, record.shname))
            continue;
        NewRow row(run, QStringLiteral("type_eating"));
        row.set(QStringLiteral("shname"), record.shname);
        row.set(QStringLiteral("ename"), record.ename);
        row.set(QStringLiteral("status"), db::Value::fromBool(record.status));
        row.set(QStringLiteral("id_type_menu"), IdValue(record.id_type_menu));
        row.set(QStringLiteral("Pes"), db::Value::fromBool(record.Pes));
        row.set(QStringLiteral("Kod"), record.Kod.isEmpty() ? db::Value() : db::Value(record.Kod));
        row.save();
    }
}

} // namespace exchange
