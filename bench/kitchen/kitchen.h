#pragma once

// The "10-year kitchen": one generated database that every benchmark measures on. A school
// kitchen that has run the program for ten years: its reference books, technological cards
// (a third of them nesting others down to four levels), plan-menus, a day menu for every
// day with its posted menu-requirement, the stock documents of those years, and each type
// of eaters' food norms, physiological norms and dish volumes; then its other books: users,
// currencies, rooms and equipment, the meals' shares of the day's energy, fixed
// planned costs, and the vitamin journal, orders, write-offs and returns of those years.
// Generation is deterministic: the same size and seed give the same file, row for row.
//
// Typical use in a benchmark:
//     const benchkitchen::Kitchen& kitchen = benchkitchen::Open();
//     ... core::CurrentDatabase() is the kitchen, "today" is kitchen.today ...
//
// The generated file is cached between runs (see CachedKitchenFile); bump
// kGeneratorVersion in kitchenfile.cpp whenever what is generated changes.

#include "db/database.h"

#include <QDate>
#include <QString>

#include <cstdint>
#include <vector>

namespace benchkitchen {

// How much the generator writes. The defaults are the ten-year kitchen.
struct KitchenSize {
    int products = 2000;
    int cards = 3000;
    int linesPerCard = 30;   // countable lines of a card, nested-card lines included
    int nestingCards = 1000; // of the cards, those that nest others
    int nestingDepth = 4;    // levels of nesting cards, each nesting the level below
    int eaterTypes = 6;
    int batches = 100000;      // stock batches (receipt lines and opening balances)
    int expenseLines = 300000; // lines of the expense documents, one document a day
    int years = 10;            // day menus and documents cover this many years to today
    int dishesPerDayMenu = 15;
    int planMenuDays = 20; // planned days of each of the two plan-menu types
    int dishesPerPlanDay = 15;
    unsigned seed = 20260315;

    // A compact text naming every count, used as the key of the cached file.
    QString key() const;

    // The kitchen that has run the program for so many years: the same products, cards and
    // eaters, and the batches, expense lines and years of the ten-year kitchen in proportion.
    static KitchenSize overYears(int years) {
        KitchenSize size;
        size.batches = size.batches / 10 * years;
        size.expenseLines = size.expenseLines / 10 * years;
        size.years = years;
        return size;
    }
};

// What a benchmark needs to know of the kitchen it measures on; ids are those of the file.
struct Kitchen {
    QString path;                                         // the database file
    QDate today;                                          // the last day of the kitchen's years
    std::vector<std::int64_t> eaterTypes;                 // all in use
    std::vector<std::int64_t> plainCards;                 // cards without nested cards
    std::vector<std::vector<std::int64_t>> nestingLevels; // level 1 nests plain cards, ...
    std::int64_t menuTypeByMeals = 0;                     // a plan-menu planned by meals
    std::int64_t menuTypeByCategories = 0;                // a plan-menu planned by dish categories
    std::vector<std::int64_t> planDaysByMeals;            // its planned days, in order
    std::vector<std::int64_t> planDaysByCategories;
    std::vector<std::int64_t> dayMenus; // one a day, oldest first
};

// Writes the kitchen into a database just made by the program's schema, in one
// transaction, and answers its facts.
Kitchen FillKitchen(db::Database& database, const KitchenSize& size = {});

// Reads the facts of a kitchen file opened as database.
Kitchen ReadKitchen(db::Database& database);

// Makes a new kitchen file at path (which must not exist) through the program's own
// creation of a database, then fills it. Answers false when the database cannot be made.
bool MakeKitchenFile(const QString& path, const KitchenSize& size = {});

// The path of the cached kitchen of that size, made first when the cache lacks it. The
// cache folder is $SNEDARA_BENCH_CACHE, else the build folder's "bench-cache".
QString CachedKitchenFile(const KitchenSize& size = {});

// Opens a private copy of the cached kitchen as the program's current database, in a
// temporary data folder with its own settings file; fixes "today" at the kitchen's last
// day and rounds costs to 3 decimals. Opened once per process and size; a later call
// with another size replaces it. Aborts the benchmark when the kitchen cannot be made.
const Kitchen& Open(const KitchenSize& size = {});

// A day menu of 40 dishes (plain and nesting cards) on the kitchen's last day, each for every
// type of eaters, added to the open kitchen the first time it is asked for.
std::int64_t BigDayMenu(const Kitchen& kitchen);

} // namespace benchkitchen
