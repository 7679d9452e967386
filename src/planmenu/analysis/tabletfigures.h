#pragma once

#include "db/database.h"

#include <QColor>
#include <QString>

#include <cstdint>
#include <map>
#include <optional>

// The check rows under each meal of the plan-menu tablet: the meal's volume against the
// limits of total dish volumes, and its share of the day's energy against the distribution
// over meals; and the marking of the tablet cell the user works with.
namespace planmenu::analysis {

struct MealCheck {
    QString volumeText; // "Суммарный объем (400-600г)"
    double volume = 0;
    bool volumeOutside = false;
    QString energyText; // "Калорийность (20-25%)"
    double share = 0;   // percent of the day's energy, at most 100
    bool energyOutside = false;
};

// The limits of a meal: a range, or with range false only the low one.
struct TabletLimits {
    bool range = false;
    double low = 0;
    double high = 0;
};

// Reads the limits, the distribution and the energy of every day and meal of the menu type
// for the type of eater once; the checks are then answered without the database.
class TabletFigures {
public:
    TabletFigures(db::Database& database, std::int64_t menuTypeId, std::int64_t eaterTypeId);

    // The checks of a meal on a day whose dishes' outputs add up to volume grams.
    MealCheck check(std::int64_t dayId, std::int64_t mealId, double volume) const;
    double dayEnergy(std::int64_t dayId) const;

private:
    std::map<std::int64_t, TabletLimits> m_volume; // by meal
    std::map<std::int64_t, TabletLimits> m_energy; // by meal
    std::map<std::int64_t, double> m_dayEnergy;
    std::map<std::pair<std::int64_t, std::int64_t>, double> m_mealEnergy; // day, meal
    double m_scale = 100;
};

// The colours of a tablet cell.
struct CellPaint {
    QColor background;
    QColor text;
};

// A painted cell and the colours it had before; row -1 means none.
struct CellMark {
    int row = -1;
    int column = -1;
    CellPaint saved;
};

// The grid as the marking sees it.
class TabletCells {
public:
    virtual ~TabletCells() = default;
    virtual bool exists(int row, int column) const = 0;
    virtual CellPaint paint(int row, int column) const = 0;
    virtual void setPaint(int row, int column, const CellPaint& paint) = 0;
    virtual void setCurrent(int row, int column) = 0;
};

// Paints the selected cell in the highlight colour with white text and gives the cell painted
// before its own colours back. While a copy or cut waits (keepClipboardMark), the source cell
// `marked` keeps its paint; otherwise it gets its colours back after the highlighted one, so
// that a cell marked twice ends in the colours it had before the copy.
void HighlightTabletCell(TabletCells& grid, int row, int column, CellMark& highlighted,
                         CellMark& marked, bool keepClipboardMark,
                         const QColor& highlight = QColor(0, 120, 215));

} // namespace planmenu::analysis
