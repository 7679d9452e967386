#include "requirereference.h"

#include "dbhelpers.h"
#include "dispatcher.h"
#include "globals.h"

#include "prompt/prompt.h"

namespace core {

std::vector<int> RequiredReferences(int mode) {
    switch (mode) {
    case 2:
    case 32:
        return {0, 1, 43};
    case 4:
    case 15:
        return {12};
    case 12:
        return {30, 10};
    case 5:
    case 52:
    case 38:
        return {3};
    case 3:
        return {35};
    case 14:
        return {12, 13};
    case 8:
        return {3, 12};
    case 55:
        return {3, 7};
    case 6:
        return {35, 31, 7, 32};
    case 31:
        return {7};
    case 19:
        return {37, 12};
    default:
        return {};
    }
}

bool RequireReference(int mode) {
    Globals& g = globals();
    for (const int book : RequiredReferences(mode)) {
        const QString table = g.Modes.TableNames[static_cast<std::size_t>(book)];
        if (CountRows(QStringLiteral("select * from ") + table) != 0)
            continue;
        const QString question =
            QStringLiteral("Сначала необходимо заполнить данные в справочнике ") +
            QLatin1Char('"') + g.Modes.PluralCaptions[static_cast<std::size_t>(book)] +
            QLatin1Char('"') + QStringLiteral(". Открыть справочник?");
        if (prompt::question(question, prompt::Buttons::YesNo) == prompt::Answer::Yes) {
            g.WindowMode = book;
            OpenWindowByMode(false);
        }
        return false;
    }
    return true;
}

} // namespace core
