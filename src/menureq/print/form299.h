#pragma once

#include "core/printregistry.h"
#include "db/database.h"
#include "office/workbook.h"

#include <QDate>

#include <cstdint>
#include <functional>

// The print of a posted menu-requirement by the form numbered 299: header, eater types with
// their counts and costs, the children's dish columns, the issue blocks of children and staff,
// the product rows with prices, quantities and sums, and the signatures.
namespace menureq::print {

struct Form299Inputs {
    std::int64_t dayMenuId = 0;
    std::int64_t requirementId = 0; // the posted requirement (IDM)
    int menuTypeKind = 0;           // 1: dishes grouped by categories, else by meals
    std::int64_t storeId = 0;       // the store whose deliveries price the products, 0 all
    bool brutto = false;            // gross quantities, else net
    int priceMode = 0;              // 0 last delivery, 1 planned product prices
    QDate day;                      // the day menu's date
};

// What the fill reports as it goes: "…N%" for N, the plain text for -1.
using Form299Progress = std::function<void(int percent)>;

// Fills the sheet "Лист1" (or the first sheet) of a workbook made from the template.
void FillForm299(db::Database& database, const Form299Inputs& inputs, office::Workbook& book,
                 const Form299Progress& progress = {});

// The print as the registry runs it (arguments DayMenuId, DraftId, RequirementId, Quiet,
// Brutto, MenuTypeGrouping) on the menu-requirement print frame: its checks and texts, the
// workbook from "Меню-требование№299", the fill, the saving in "Документы" as
// "Меню-требование на dd.MM.yyyy.xlsx". The store of the prices is the editor's.
void ПечатьМТНовыйШаблон(const core::PrintArgs& args);

// Registers the print under core::prints::RequirementForm299; it values and signs by
// СтоимостьМТ and ПодписиМТ itself.
void RegisterForm299Print();

} // namespace menureq::print
