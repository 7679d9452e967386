#pragma once

#include <QString>

#include <optional>
#include <vector>

namespace exchange {

// The answers of the work-parameter questionnaire that decide what a package import takes,
// handed over as one set by the first fill of a new database.
struct ImportParameters {
    // The meal regime whose norms file is read: 1 or 2 (the "rejim" of the norms file).
    int ImportRegime = 2;
    // How long the pupils stay: 0 "до 6 часов", 1 "более 6 часов", 2 "круглосуточно".
    int StayTimeChoice = 0;
    // 0 "односменный", 1 "двухсменный", -1 when the stay is round the clock.
    int ShiftChoice = 0;
    // "Заполнить план-меню": the package's ready plan-menus are taken over.
    bool FillPlanMenuFlag = false;
};

// One type of eaters a package import takes, with the share of the daily need that its
// menu covers (1 is the whole day).
struct EaterTypeShare {
    QString shname;
    double share = 1;
};
using EaterTypeSelection = std::vector<EaterTypeShare>;

// The types of eaters the answers select; nothing when no row of the rule holds.
std::optional<EaterTypeSelection> ComputeEaterTypeSelection(int stayTimeChoice, int shiftChoice);

// The regime the first fill passes: 1 for a stay-time answer of 6, otherwise 2.
int RegimeForStayTime(int stayTimeChoice);

} // namespace exchange
