#include "windows.h"

#include "analyses.h"
#include "frmpm.h"
#include "frmrashod.h"

#include "core/windowregistry.h"

namespace planmenu {

void RegisterWindows() {
    core::RegisterWindowClass(QStringLiteral("frmPM"), [] { return new frmPM; });
    core::RegisterWindowClass(QStringLiteral("frmRashod"), [] { return new frmRashod; });
    core::RegisterCommand(QStringLiteral("AnalyzeNormsFulfilment"), AnalyzeNormsFulfilment);
    core::RegisterCommand(QStringLiteral("AnalyzeDishRepeats"), AnalyzeDishRepeats);
    core::RegisterCommand(QStringLiteral("AnalyzeNutrientDistribution"),
                          AnalyzeNutrientDistribution);
    core::RegisterCommand(QStringLiteral("AnalyzeProductsInDishes"), AnalyzeProductsInDishes);
}

} // namespace planmenu
