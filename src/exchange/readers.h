#pragma once

#include "cardimportparameters.h"
#include "importrun.h"
#include "xmlaccess.h"

#include <QString>

#include <cstdint>
#include <vector>

// The section readers of the three package files. Each takes the loaded document, adds
// rows and shows nothing unless its description says so; a value that does not convert
// leaves its field empty and a row the database refuses is passed over, while any other
// failure of the database is thrown to the import, which then undoes everything.
namespace exchange {

// The three file readers: each runs the section readers of its file in their order and
// advances the progress (five steps, one, and three).
void ImportProductsFile(ImportRun& run, const XmlDocument& document);
void ImportNormsFile(ImportRun& run, const XmlDocument& document);
void ImportCollectionFile(ImportRun& run, const XmlDocument& document);

// Products file: one list ("vitamins", "ed_izmers", "eatings", "type_culinarys",
// "products") into its table; an item whose key names a row already is not added.
void ImportReferenceList(ImportRun& run, const XmlDocument& document, const QString& listName);

// Norms file, in this order: replacements, types of eaters with their norms, energy
// distribution, vitamin flags.
void ImportReplacements(ImportRun& run, const XmlDocument& document);
void ImportEaterTypesWithNormsXml(ImportRun& run, const XmlDocument& document);
void ImportEaterTypeNorms(ImportRun& run, const pugi::xml_node& eaterType,
                          std::int64_t eaterTypeId);
void ImportEnergyDistribution(ImportRun& run, const XmlDocument& document);
void ImportVitaminsXml(ImportRun& run, const XmlDocument& document);

// Collection file, in this order: types of eaters with their menu types, the recipe
// collection (cards in two passes), the plan-menus.
void ImportEaterTypesXml(ImportRun& run, const XmlDocument& document);
void ImportRecipeCollection(ImportRun& run, const XmlDocument& document);
// Fills the run's recipe list from the children of a collection's root and answers the
// recipe elements by their positions (a null node where no recipe stands).
std::vector<pugi::xml_node> ScanRecipes(ImportRun& run, const pugi::xml_node& root);
// The positions of the recipes to import: first those with a name and no nested card, then
// every one with a nested card, each pass in document order.
struct RecipeOrder {
    std::vector<size_t> firstPass;
    std::vector<size_t> secondPass;
};
RecipeOrder OrderOfImport(const std::vector<RecipeEntry>& recipes);
// One recipe element as one new card; its id goes to cardId and to the recipe list entry
// at the position. A confirmed header (the card-import dialog's) stands in for the
// recipe's own name, numbers, collection, category, kind of processing and outputs.
void ImportTechCardsXml(ImportRun& run, const pugi::xml_node& recipe, int position,
                        std::int64_t& cardId, const CardImportParameters* confirmed = nullptr);
// The ingredients of a recipe as the lines of the card just made.
void ImportCardIngredients(ImportRun& run, const pugi::xml_node& recipe, std::int64_t cardId);
void ImportPlanMenusXml(ImportRun& run, const XmlDocument& document);

// The vitamin of a short name, made with that name as its name too when the database lacks
// it; 0 when it can be neither found nor made.
std::int64_t VitaminByShortName(ImportRun& run, const QString& shname, bool shownOnCards);

} // namespace exchange
