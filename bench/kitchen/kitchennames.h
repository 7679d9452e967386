#pragma once

#include <array>
#include <span>

// The words a school kitchen's books are made of; the generator combines them into its
// thousands of products and dishes.
namespace benchkitchen::names {

enum UnitKind { Kilogram, Litre, Piece, Gram, Pack };

struct UnitDef {
    const char* name;
    double grams;
};
inline constexpr std::array<UnitDef, 5> kUnits{
    {{"кг", 1000}, {"л", 1000}, {"шт", 50}, {"г", 1}, {"уп", 200}}};

struct BaseProduct {
    const char* name;
    UnitKind unit;
    double price; // per unit, today
    double fat, protein, carbohyd, calories, inedible;
};
std::span<const BaseProduct> baseProducts();
std::span<const char* const> productGrades();
// The product groups, and the group of each base product by its place in baseProducts().
std::span<const char* const> productGroups();
int productGroupOf(std::size_t baseProduct);

struct Category {
    const char* name;
    int portion; // grams for the youngest eaters
    std::span<const char* const> dishes;
};
std::span<const Category> categories();

struct EaterType {
    const char* name;
    const char* shortName;
    double portionFactor;
};
std::span<const EaterType> eaterTypes();

std::span<const char* const> meals();
std::span<const char* const> suppliers();

struct Vitamin {
    const char* name;
    const char* shortName;
    bool forCards;
    double maxPer100g; // milligrams
};
std::span<const Vitamin> vitamins();

} // namespace benchkitchen::names
