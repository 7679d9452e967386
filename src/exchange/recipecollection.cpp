// The recipes of a collection file as technological cards, in two passes so that a card
// used inside another is normally there before the card that uses it.
#include "readers.h"

#include "core/statustext.h"
#include "prompt/prompt.h"

namespace exchange {

void ImportRecipeCollection(ImportRun& run, const XmlDocument& document) {
    run.RecipeList.clear();
    const pugi::xml_node root = document.root();
    // The first child is the collection's title, never a recipe.
    int position = 1;
    bool anyRecipe = false;
    std::vector<pugi::xml_node> nodes;
    for (pugi::xml_node child = ChildAt(root, 1); child; child = child.next_sibling(), ++position) {
        if (!IsElement(child) || NodeName(child) != QLatin1String("recipe"))
            continue;
        anyRecipe = true;
        run.RecipeList.resize(static_cast<size_t>(position) + 1);
        nodes.resize(run.RecipeList.size());
        nodes.back() = child;
        run.progress().refresh();
        RecipeEntry& entry = run.RecipeList.back();
        for (pugi::xml_node part = child.first_child(); part; part = part.next_sibling()) {
            if (!IsElement(part))
                continue;
            if (NodeName(part) == QLatin1String("name")) {
                entry.Named = true;
            } else if (NodeName(part) == QLatin1String("ingredient")) {
                for (pugi::xml_node flag = part.first_child(); flag; flag = flag.next_sibling())
                    if (IsElement(flag) && NodeName(flag) == QLatin1String("isCard") &&
                        NodeText(flag) == QLatin1String("1"))
                        entry.HasNestedCard = true;
            }
        }
    }
    if (!anyRecipe) {
        prompt::information(QStringLiteral("В файле нет данных о технологических картах. "
                                           "Заполнение технологических карт невозможно."));
        core::ShowStatusText(
            QStringLiteral("База данных будет создана без справочника технологических карт."));
        return;
    }
    run.CardImportAborted = false;
    for (size_t i = 0; i < run.RecipeList.size(); ++i) {
        const RecipeEntry entry = run.RecipeList[i];
        if (!entry.Named || entry.HasNestedCard)
            continue;
        run.progress().setLabelText(FirstPassLabel);
        std::int64_t cardId = 0;
        ImportTechCardsXml(run, nodes[i], static_cast<int>(i), cardId);
        if (run.CardImportAborted)
            return;
    }
    for (size_t i = 0; i < run.RecipeList.size(); ++i) {
        if (run.CardImportAborted)
            return;
        if (!run.RecipeList[i].HasNestedCard)
            continue;
        run.progress().setLabelText(SecondPassLabel);
        std::int64_t cardId = 0;
        ImportTechCardsXml(run, nodes[i], static_cast<int>(i), cardId);
    }
}

} // namespace exchange
