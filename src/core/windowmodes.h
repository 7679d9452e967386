#pragma once

#include <QString>

#include <array>
#include <optional>
#include <vector>

namespace core {

constexpr int WindowModeCount = 71;
constexpr int ModeColumnCount = 79;

// Every reference book, journal, editor and analysis the program opens by number. The
// numbers are those stored in settings and passed between windows; never renumber.
enum class WindowMode : int {
    DishCategories = 0,
    CulinaryProcessing = 1,
    Dishes = 2,
    EaterTypes = 3,
    RecipeLines = 4,
    DishOutputs = 5,
    PlanMenu = 6,
    Meals = 7,
    FoodNorms = 8,
    EaterCounts = 9,
    ProductGroups = 10,
    DayMenuJournal = 11,
    Products = 12,
    Vitamins = 13,
    VitaminContents = 14,
    Replacements = 15,
    VitaminJournal = 16,
    DayMenuLines = 17,
    ReturnsToStock = 18,
    StockBalances = 19,
    OrderLines = 20,
    WriteOffLines = 21,
    Expenses = 22,
    ReturnLines = 23,
    Receipts = 24,
    WriteOffs = 25,
    ExpenseDocuments = 26,
    SupplierReturns = 27,
    Orders = 28,
    Suppliers = 29,
    Units = 30,
    PlannedDays = 31,
    TechnologicalCards = 32,
    DayMenuExpense = 33,
    Organisation = 34,
    MenuTypes = 35,
    Users = 36,
    Storages = 37,
    PhysiologicalNorms = 38,
    PrintOptions = 39,
    Find = 40,
    SearchFields = 41,
    Currencies = 42,
    RecipeCollections = 43,
    RequirementJournal = 44,
    RequirementDishes = 45,
    RequirementLines = 46,
    DraftRequirements = 47,
    DraftRequirementDishes = 48,
    DraftRequirementLines = 49,
    RequirementEditor = 50,
    NormsAnalysis = 51,
    FixedPlannedCost = 52,
    Unused53 = 53,
    CardEditor = 54,
    DishVolumes = 55,
    ProductCard = 56,
    SeasonalLosses = 57,
    CardPrintOptions = 58,
    NutrientDistribution = 59,
    DistributionAnalysis = 60,
    DishRepeatsAnalysis = 61,
    FryingFats = 62,
    FryingEquipment = 63,
    Rooms = 64,
    RoomEquipment = 65,
    Equipment = 66,
    NormLines = 67,
    FryingFatUse = 68,
    Unused69 = 69,
    ProductsInDishesAnalysis = 70,
};

constexpr int ModeNumber(WindowMode mode) {
    return static_cast<int>(mode);
}
// The mode of a number, nothing outside 0 to 70.
std::optional<WindowMode> ModeFromNumber(int number);

// How the dispatcher shows a new window of the mode.
enum class Showing {
    Modeless,
    Modal,
    // Modal while the day-menu expense waits for the stock to be filled (ModalStock -1).
    ModalWhileStockShort,
};

// Everything the program knows of a mode, in one row: the table and key its windows work
// on, the field that names a record in an editor's caption, the captions, the window class
// the dispatcher makes and how it shows it, the reference books that must hold rows first,
// and the date that orders and numbers its documents.
struct ModeDescriptor {
    WindowMode mode = WindowMode::DishCategories;
    QString table;    // empty for a mode without a table
    QString keyField; // empty where the table is
    int captionField = 0;
    QString singularCaption;
    QString pluralCaption;
    QString windowClass;
    Showing showing = Showing::Modeless;
    // A new window on every opening, even beside one with the same content.
    bool alwaysNew = false;
    // One window per technological card: an open one serves only its own card.
    bool onePerCard = false;
    // The caller may ask for the window loaded but hidden.
    bool mayLoadHidden = false;
    // A searchable list of the reference-book window; opening it enables find.
    bool isList = false;
    // The list shows one section at a time, chosen in its section box.
    bool sectioned = false;
    std::vector<WindowMode> requiredBooks;
    QString dateField; // the document's date, empty for modes without documents
};

// The descriptor of a mode; the caption of the dish-volume mode is the start-up text.
const ModeDescriptor& Describe(WindowMode mode);
// All 71 descriptors, in mode order.
const std::vector<ModeDescriptor>& AllModeDescriptors();
// The caption that start-up gives the dish-volume mode.
QString DefaultDishVolumeCaption();

// The tables indexed by mode number that code written against them reads: table, key
// field, the editor field that names a record, and the captions of one record and of the
// list. Built once at start-up from the descriptors.
struct WindowModeTables {
    std::array<QString, WindowModeCount> TableNames;
    std::array<QString, WindowModeCount> KeyFields;
    std::array<int, ModeColumnCount> ModeColumns{};
    std::array<QString, WindowModeCount> SingularCaptions;
    std::array<QString, WindowModeCount> PluralCaptions;
};

// The tables; the caption of the dish-volume mode copies dishVolumeCaption as it is now.
WindowModeTables BuildWindowModeTables(const QString& dishVolumeCaption);

} // namespace core
