#pragma once

#include <QString>

// The prints and imports the reference-book window starts by name (core::RunCommand); the
// subsystems that print and import register them. Each reads what it needs from the shared
// values: WindowMode (the window's mode), RecordId (the selected master row: the day menu,
// the dish), ChosenTypeId (the eaters' type of the norms), ImportStoreId, and the active child
// window for the prints made from the window's lists.
namespace refbooks::commands {

inline QString PrintReferenceBook() {
    return QStringLiteral("PrintReferenceBook");
}
inline QString PrintDayMenu() {
    return QStringLiteral("PrintDayMenu");
}
inline QString PrintVitaminJournal() {
    return QStringLiteral("PrintVitaminJournal");
}
inline QString PrintTechCards() {
    return QStringLiteral("PrintTechCards");
}
inline QString PrintTechCardsSecondForm() {
    return QStringLiteral("PrintTechCardsSecondForm");
}
inline QString PrintFoodNormsAllTypes() {
    return QStringLiteral("PrintFoodNormsAllTypes");
}
inline QString PrintFoodNormsOfType() {
    return QStringLiteral("PrintFoodNormsOfType");
}
inline QString PrintCalculationCardPer100g() {
    return QStringLiteral("PrintCalculationCardPer100g");
}
inline QString PrintCalculationCardByOutputs() {
    return QStringLiteral("PrintCalculationCardByOutputs");
}
inline QString PrintDishComposition() {
    return QStringLiteral("PrintDishComposition");
}
inline QString ImportTechCardsXml() {
    return QStringLiteral("ImportTechCardsXml");
}
inline QString ImportReferenceRows() {
    return QStringLiteral("ImportReferenceRows");
}

} // namespace refbooks::commands
