#pragma once

// The four analyses of a plan-menu; each opens its result in the menu analyses window.
namespace planmenu {

void AnalyzeNormsFulfilment();
void AnalyzeDishRepeats();
void AnalyzeNutrientDistribution();
void AnalyzeProductsInDishes();

} // namespace planmenu
