// The recipes of a collection file as technological cards, in two passes so that a card
// used inside another is normally there before the card that uses it.
#include "readers.h"
#include "referenceimport.h"

#include "core/statustext.h"
#include "prompt/prompt.h"

namespace exchange {

std::vector<pugi::xml_node> ScanRecipes(ImportRun& run, const pugi::xml_node& root) {
    run.RecipeList.clear();
    std::vector<pugi::xml_node> nodes;
    // The first child is the collection's title, never a recipe.
    int position = 1;
    for (pugi::xml_node child = ChildAt(root, 1); child; child = child.next_sibling(), ++position) {
        if (!IsElement(child) || NodeName(child) != QLatin1String("recipe"))
            continue;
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
    return nodes;
}

RecipeOrder OrderOfImport(const std::vector<RecipeEntry>& recipes) {
    RecipeOrder order;
    for (size_t i = 0; i < recipes.size(); ++i) {
        if (recipes[i].HasNestedCard)
            order.secondPass.push_back(i);
        else if (recipes[i].Named)
            order.firstPass.push_back(i);
    }
    return order;
}

void ImportRecipeCollection(ImportRun& run, const XmlDocument& document) {
    const std::vector<pugi::xml_node> nodes = ScanRecipes(run, document.root());
    if (run.RecipeList.empty()) {
        prompt::information(importmessages::NoRecipes);
        core::ShowStatusText(
            QStringLiteral("База данных будет создана без справочника технологических карт."));
        return;
    }
    run.CardImportAborted = false;
    const RecipeOrder order = OrderOfImport(run.RecipeList);
    for (const size_t i : order.firstPass) {
        run.progress().setLabelText(FirstPassLabel);
        std::int64_t cardId = 0;
        ImportTechCardsXml(run, nodes[i], static_cast<int>(i), cardId);
        if (run.CardImportAborted)
            return;
    }
    for (const size_t i : order.secondPass) {
        if (run.CardImportAborted)
            return;
        run.progress().setLabelText(SecondPassLabel);
        std::int64_t cardId = 0;
        ImportTechCardsXml(run, nodes[i], static_cast<int>(i), cardId);
    }
}

} // namespace exchange
