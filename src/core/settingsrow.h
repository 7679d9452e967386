#pragma once

#include "db/database.h"

#include <cstdint>
#include <optional>

namespace core {

// A Yes/No column as the program reads it everywhere: any number other than 0 is yes (the
// stored -1, and 1 from files another program wrote), as is the text "True"; null, empty
// text and anything else is no.
bool JetBool(const db::Value& value);

// The kitchen's program-wide options, the one row of table INF, read in one place. A missing
// row, column or value reads as off, or 0.
struct SettingsRow {
    bool found = false;
    std::int64_t IDLU = 0;
    bool norms = false;           // the food-norm functions are in use
    bool VestSkl = false;         // stock keeping is on
    bool eatings = false;         // plan-menus may be laid out by meals
    bool AvtSpis = false;         // automatic write-off
    bool Sezonnost = false;       // seasonal gross weights
    bool NACEN = false;           // markup in use
    double NACEN_PR = 0;          // the general markup, percent
    bool NDS = false;             // VAT in use
    double NDS_PR = 0;            // VAT, percent
    int workingWeek = 0;          // "5week": 0 five days, 1 six, 2 seven
    std::optional<int> NewSanpin; // the edition of the food rules in force, when stored

    // Reads the row from the database, or from the open one; a failure is logged and
    // answers the defaults.
    static SettingsRow read(db::Database& database);
    static SettingsRow read();
};

} // namespace core
