/*
 * Registers what this library adds to the window registry: factories that build frmPM and
 * frmSD1Map from an open request, the analysis windows, and four analysis commands under their
 * names. The registry calls these later, when a window or command is asked for.
 */
#include "windows.h"

#include "analyses.h"
#include "analysis/frmrashod.h"
#include "frmpm.h"
#include "frmsd1map.h"

#include "core/windowregistry.h"

namespace planmenu {

void RegisterWindows() {
    core::RegisterWindowClass(QStringLiteral("frmPM"),
                              [](const core::OpenRequest& r) { return new frmPM(r); });
    core::RegisterWindowClass(QStringLiteral("frmSD1Map"),
                              [](const core::OpenRequest& r) { return new frmSD1Map(r); });
    // The analysis windows come from another library.
    analysis::RegisterAnalysisWindows();
    core::RegisterCommand(QStringLiteral("AnalyzeNormsFulfilment"), AnalyzeNormsFulfilment);
    core::RegisterCommand(QStringLiteral("AnalyzeDishRepeats"), AnalyzeDishRepeats);
    core::RegisterCommand(QStringLiteral("AnalyzeNutrientDistribution"),
                          AnalyzeNutrientDistribution);
    core::RegisterCommand(QStringLiteral("AnalyzeProductsInDishes"), AnalyzeProductsInDishes);
}

} // namespace planmenu
