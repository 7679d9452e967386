#include "analyses.h"

#include "core/actionlog.h"
#include "core/dispatcher.h"
#include "core/globals.h"

namespace planmenu {

namespace {

// Opens the result window of an analysis between its two log lines. The choice of the
// plan-menu and the checks of its data come with the analyses themselves.
void runAnalysis(const QString& startLine, core::WindowMode resultMode, const QString& endLine) {
    core::WriteLog(startLine);
    core::globals().AnalysisFromWindow = 0;
    core::OpenWindowByMode(core::OpenRequest(resultMode));
    core::WriteLog(endLine);
}

} // namespace

void AnalyzeNormsFulfilment() {
    runAnalysis(QStringLiteral("Формирование анализа ПМ"), core::WindowMode::NormsAnalysis,
                QStringLiteral("Окончание анализа ПМ"));
}

void AnalyzeDishRepeats() {
    runAnalysis(QStringLiteral("Формирование анализа ПМ на повтор блюд"),
                core::WindowMode::DishRepeatsAnalysis,
                QStringLiteral("Окончание анализа ПМ на повтор блюд"));
}

void AnalyzeNutrientDistribution() {
    runAnalysis(QStringLiteral("Формирование анализа ПМ распределения пищевых веществ и энергии"),
                core::WindowMode::DistributionAnalysis,
                QStringLiteral("Окончание анализа ПМ на колорийности"));
}

void AnalyzeProductsInDishes() {
    runAnalysis(QStringLiteral("Формирование анализа ПМ продукты в блюдах"),
                core::WindowMode::ProductsInDishesAnalysis, QStringLiteral("Окончание анализа ПМ"));
}

} // namespace planmenu
