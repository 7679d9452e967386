#pragma once

#include "kitchenprints.h"

#include <QString>

// The prints of this library, registered by name in the print registry.
namespace reports {

void RegisterPrints();

// The cards named by CardIds, else CardId, else the rows of a list (the selected ones, or all).
std::vector<std::int64_t> CardIds(const core::PrintArgs& args);
// The products and their units named by the arguments ProductIds and UnitIds.
std::vector<ProductUnit> ProductUnits(const core::PrintArgs& args);

// The list of technological equipment by rooms, from its template.
void PrintEquipmentList();
extern const QString EquipmentTemplate;

} // namespace reports
