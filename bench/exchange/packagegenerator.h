#pragma once

#include <QString>

// A reference-data package the size of a kitchen that has worked for years. The counts are
// those of the kitchen the calculation benchmarks build (bench/calc), so that they can be
// taken from one shared generator of that kitchen once it exists.
struct PackageCounts {
    int products = 2000;
    int productGroups = 20;
    int plainCards = 2000;
    int nestingCards = 1000; // four levels of 250, each nesting the level below
    int eaterTypes = 6;
    int planDays = 20;
    int dishesPerMeal = 5;
};

// Writes the package's archive at the path (its products, norms and collection files).
void WriteGeneratedPackage(const QString& archivePath, const PackageCounts& counts = {});
