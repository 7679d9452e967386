// The norms of one type of eaters added from the norms file: physiological norms with their
// vitamins, dish volumes per meal and food norms. Daily figures are scaled by the share of
// the day that the type's menu covers; dish volumes are not.
#include "readers.h"

#include "vb/vb.h"

namespace exchange {

namespace {

// The records of a section: its child elements in document order.
template <class F> void forEachRecord(const pugi::xml_node& section, F&& f) {
    for (pugi::xml_node record = section.first_child(); record; record = record.next_sibling())
        if (IsElement(record))
            f(record);
}

void physiologicalNorms(ImportRun& run, const pugi::xml_node& section, std::int64_t eaterTypeId,
                        double share) {
    forEachRecord(section, [&](const pugi::xml_node& record) {
        NewRow row(run, QStringLiteral("fnorms"));
        row.set(QStringLiteral("id_type_eating"), IdValue(eaterTypeId));
        for (const char* field : {"nfat", "nprotein", "ncarbohyd", "ncalories"})
            if (const auto text = DescendantText(record, QString::fromLatin1(field)))
                row.setNumber(QString::fromLatin1(field), vb::Round(DecimalText(*text) * share, 2));
        const auto normId = row.save();
        if (!normId)
            return;
        const pugi::xml_node vitamins = FirstDescendant(record, QStringLiteral("fnorms_vits"));
        forEachRecord(vitamins, [&](const pugi::xml_node& vitamin) {
            NewRow v(run, QStringLiteral("fnorms_vit"));
            v.set(QStringLiteral("idf"), IdValue(*normId));
            if (const auto kol = DescendantText(vitamin, QStringLiteral("kol")))
                v.setNumber(QStringLiteral("kol"), vb::Round(DecimalText(*kol) * share, 4));
            if (const auto shname = DescendantText(vitamin, QStringLiteral("shname")))
                v.set(QStringLiteral("id_vitamin"),
                      IdValue(run.idByName("vitamin", "shname", *shname)));
            v.save();
        });
    });
}

void dishVolumes(ImportRun& run, const pugi::xml_node& section, std::int64_t eaterTypeId) {
    forEachRecord(section, [&](const pugi::xml_node& record) {
        NewRow row(run, QStringLiteral("sobblud"));
        row.set(QStringLiteral("id_type_eating"), IdValue(eaterTypeId));
        if (const auto low = DescendantText(record, QStringLiteral("objemmin"));
            low && !low->isEmpty())
            row.setText(QStringLiteral("objemMin"), *low);
        const auto high = DescendantText(record, QStringLiteral("objemmax"));
        const bool hasHigh =
            high && !high->isEmpty() && row.setText(QStringLiteral("objemMax"), *high);
        row.set(QStringLiteral("status"), db::Value::fromBool(hasHigh));
        if (const auto meal = DescendantText(record, QStringLiteral("ename")))
            row.set(QStringLiteral("id_eating"), IdValue(run.idByName("eating", "ename", *meal)));
        row.save();
    });
}

void foodNorms(ImportRun& run, const pugi::xml_node& section, std::int64_t eaterTypeId,
               double share) {
    forEachRecord(section, [&](const pugi::xml_node& record) {
        NewRow row(run, QStringLiteral("norms"));
        row.set(QStringLiteral("id_type_eating"), IdValue(eaterTypeId));
        if (const auto norm = DescendantText(record, QStringLiteral("norm")))
            row.setNumber(QStringLiteral("norm"), DecimalText(*norm) * share);
        if (const auto group = DescendantText(record, QStringLiteral("gname")))
            row.set(QStringLiteral("gname"), *group);
        if (const auto product = DescendantText(record, QStringLiteral("pname")))
            row.set(QStringLiteral("id_product"),
                    IdValue(run.idByName("products", "pname", *product)));
        row.save();
    });
}

} // namespace

void ImportEaterTypeNorms(ImportRun& run, const pugi::xml_node& eaterType,
                          std::int64_t eaterTypeId) {
    double share = 1;
    if (const auto shname = DescendantText(eaterType, QStringLiteral("shname")))
        share = run.selectedShare(*shname).value_or(1);
    physiologicalNorms(run, FirstDescendant(eaterType, QStringLiteral("fnorms")), eaterTypeId,
                       share);
    dishVolumes(run, FirstDescendant(eaterType, QStringLiteral("sobbluds")), eaterTypeId);
    foodNorms(run, FirstDescendant(eaterType, QStringLiteral("normss")), eaterTypeId, share);
}

} // namespace exchange
