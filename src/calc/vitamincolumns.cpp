#include "vitamincolumns.h"

#include "core/dbhelpers.h"
#include "nutrition.h"

#include <QStringList>

#include <map>

namespace calc {

VitaminColumnTexts& SharedVitaminColumnTexts() {
    static VitaminColumnTexts texts;
    return texts;
}

void VitaminColumns(VitaminColumnTexts& texts, bool editorForm, bool wide, bool allVitamins) {
    // The entry of each written text for a vitamin with short name S ("%1").
    const std::map<int, QString> entries =
        editorForm
            ? std::map<int, QString>{{1, QStringLiteral("%1")}, {2, QStringLiteral("1")},
                                     {4, QStringLiteral("0")},  {5, QStringLiteral("$%1")},
                                     {7, QStringLiteral("0")},  {8, QStringLiteral("0")},
                                     {9, QStringLiteral("0")},  {10, QStringLiteral("2")}}
            : std::map<int, QString>{{1, QStringLiteral("%1, мг")},
                                     {2, QStringLiteral("20")},
                                     {3, wide ? QStringLiteral("500") : QStringLiteral("150")},
                                     {4, QStringLiteral("2")},
                                     {5, QStringLiteral("$%1")},
                                     {6, QStringLiteral("1")}};
    std::map<int, QStringList> lists;
    for (const auto& [n, entry] : entries)
        lists[n];
    if (db::Database* database = core::CurrentDatabase()) {
        try {
            std::vector<QString> names;
            if (allVitamins) {
                for (const auto& row :
                     database->query(QStringLiteral("SELECT shname FROM vitamin ORDER BY id")))
                    names.push_back(row.at(0).toString());
            } else {
                for (const auto& vitamin : ReadCardVitamins(*database))
                    names.push_back(vitamin.shortName);
            }
            for (const auto& name : names)
                for (const auto& [n, entry] : entries)
                    lists[n] << (entry.contains(QLatin1String("%1")) ? entry.arg(name) : entry);
        } catch (const std::exception&) {
            lists.clear();
            for (const auto& [n, entry] : entries)
                lists[n];
        }
    }
    for (const auto& [n, list] : lists)
        texts[n] = list.join(QLatin1Char('/'));
}

} // namespace calc
