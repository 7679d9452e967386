#pragma once

#include <vector>

// The layout tables of the record editor, one per mode; read by BuildFieldLayout.
namespace editors::layouttables {

// One field as the tables write it: caption, kind, column, width, length (or list number),
// locked, value type, mark. "{currency}" in a caption stands for the main currency's
// short name, "{unit}" for the unit of a menu-requirement line's product.
struct FieldDecl {
    const char* caption;
    int kind;
    const char* column;
    int width;
    int length;
    int locked;
    int type;
    int mark;
};

// The table of a mode, or nullptr for a mode without a layout.
const std::vector<FieldDecl>* TableOf(int mode);

// Cells that change with the kind of a recipe line (mode 4): field 3 and the value type of
// the gross weight.
struct RecipeLineCells {
    const char* caption;
    const char* column;
    int list;
    int grossType;
};
extern const RecipeLineCells ProductLine;
extern const RecipeLineCells NestedCardLine;
extern const RecipeLineCells CommentLine;

// A list field that offers dish categories or meals, as the menu type groups its dishes.
struct GroupingCells {
    const char* caption;
    const char* column;
    int list;
};
extern const GroupingCells ByDishCategory;
extern const GroupingCells ByMeal;
// The dish lists: the dishes of the chosen category, or every dish.
constexpr int DishesOfCategoryList = 21;
constexpr int AllDishesList = 10;

// Modes whose layout is the head of another mode's: the mode copied, how many fields, and
// the one caption it changes (field number, -1 for none).
struct DerivedLayout {
    int mode;
    int from;
    int fields;
    int captionField;
    const char* caption;
};
const DerivedLayout* DerivedOf(int mode);

// How many fields the short variants keep: the batch layout B (mode 19), the meal without
// its time (mode 7), an existing menu type without its number of days (mode 35).
constexpr int BatchLayoutBFields = 12;
constexpr int MealWithoutTimeFields = 1;
constexpr int ExistingMenuTypeFields = 4;
// The edition of the rules at which the meal editor drops the time.
constexpr int SanpinWithoutMealTime = 4;
// The unit whose name cannot be changed.
constexpr long long ProtectedUnitId = 3;

} // namespace editors::layouttables
