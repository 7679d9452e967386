#include "analyses.h"

#include "core/actionlog.h"
#include "core/dispatcher.h"
#include "core/globals.h"

namespace planmenu {

namespace {

// Opens the result window of an analysis between its two log lines. The choice of the
// plan-menu and the checks of its data come with the analyses themselves.
void runAnalysis(const QString& startLine, int resultMode, const QString& endLine) {
    core::Globals& g = core::globals();
    core::WriteLog(startLine);
    g.AnalysisFromWindow = 0;
    g.WindowMode = resultMode;
    core::OpenWindowByMode(false);
    core::WriteLog(endLine);
}

} // namespace

void AnalyzeNormsFulfilment() {
    runAnalysis(QStringLiteral("Формирование анализа ПМ"), 51,
                QStringLiteral("Окончание анализа ПМ"));
}

void AnalyzeDishRepeats() {
    runAnalysis(QStringLiteral("Формирование анализа ПМ на повтор блюд"), 61,
                QStringLiteral("Окончание анализа ПМ на повтор блюд"));
}

void AnalyzeNutrientDistribution() {
    runAnalysis(QStringLiteral("Формирование анализа ПМ распределения пищевых веществ и энергии"),
                60, QStringLiteral("Окончание анализа ПМ на колорийности"));
}

void AnalyzeProductsInDishes() {
    runAnalysis(QStringLiteral("Формирование анализа ПМ продукты в блюдах"), 70,
                QStringLiteral("Окончание анализа ПМ"));
}

} // namespace planmenu
