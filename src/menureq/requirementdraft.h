#pragma once

#include "db/database.h"

#include <cstdint>

// The working copy of a menu-requirement (MENUTR1, MENUTM1, MENUTR_POINT1): a requirement is
// never edited in place; whoever opens one first makes its copy here. Each call makes a new
// copy in one transaction and answers its key (IDM1).
namespace menureq {

// A new requirement of the day menu: one line per dish, type of eater with eaters and
// product of the dish's card, with the per-portion and total quantities, gross and net, and
// the product's stock at the day menu's date in all stores, without the day menu's approved
// issue. Unless QuietRequirementBuild, the status bar says "Идет расчет данных для
// меню-требования..." meanwhile. Sets DraftUnsavedFlag -1, MenuTypeKind and
// RequirementExpenseId. The copy is the one the others call CalcRequirementData.
// The stock it writes is each product's rounded to the product's decimals; for an editor that
// opens on the copy at once (EditorStock) it is what the editor's activation writes, the stock
// at whole grams, so that the activation finds it current.
enum class NewCopyStock { ProductDecimals, EditorStock };
std::int64_t BuildRequirementFromDayMenu(db::Database& database, std::int64_t dayMenuId,
                                         NewCopyStock stock = NewCopyStock::ProductDecimals);

// A copy of the saved requirement of the day menu, its lines with their products' stock at
// the day menu's date (in its store when it has one, in whole grams), without the day menu's
// approved issue. The status bar says "Идет заполнение меню-требования..." meanwhile; sets
// DraftUnsavedFlag 0 and RequirementExpenseId. The copy is the one the others call
// FillRequirementFromDayMenus.
std::int64_t OpenSavedRequirement(db::Database& database, std::int64_t dayMenuId,
                                  std::int64_t requirementId);

// Deletes a working copy.
void ClearRequirementDraft(db::Database& database, std::int64_t draftId);

// The stock of a product at the end of a day in the product's own unit, from every store or
// one (storeId above 0), leaving out the expense document excluded (-1 for none).
double ProductStockAtDate(db::Database& database, std::int64_t productId, const QDate& day,
                          std::int64_t storeId, std::int64_t excludedExpenseId);

} // namespace menureq
