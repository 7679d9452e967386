#include "requirereference.h"

#include "dbhelpers.h"
#include "dispatcher.h"
#include "globals.h"

#include "prompt/prompt.h"

namespace core {

std::vector<int> RequiredReferences(int mode) {
    std::vector<int> books;
    if (const auto m = ModeFromNumber(mode))
        for (const WindowMode book : Describe(*m).requiredBooks)
            books.push_back(ModeNumber(book));
    return books;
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
        if (prompt::question(question, prompt::Buttons::YesNo) == prompt::Answer::Yes)
            OpenWindowByMode(OpenRequest(static_cast<WindowMode>(book)));
        return false;
    }
    return true;
}

} // namespace core
