#pragma once

#include "printframe.h"

// The menu-requirement editor's other prints, of its day menu: the requisition for the issue
// of products, the day's menu by form N 3-ОПит and the menu for the parents.
namespace menureq {

// "Требование на выдачу продуктов (МТ)": the products with their units, the gross quantity per
// type of eater and in all, and the signatures of those who ask, allow, issue and receive.
RequirementPrintResult PrintRequirementIssue(const RequirementPrintArgs& args);
// "Печать меню по форме N 3-ОПит": meals and dishes with their outputs per type of eater and
// the products' weight (gross or net) of a portion, proteins, fats, carbohydrates and energy
// per dish and per meal.
RequirementPrintResult PrintDayMenuForm3Opit(const RequirementPrintArgs& args);
// The menu for the parents: meals and dishes with their outputs per type of eater, the dish
// costs when asked for, and with the calculation the products of every dish.
RequirementPrintResult PrintParentsMenu(const RequirementPrintArgs& args);

} // namespace menureq
