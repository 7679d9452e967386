#pragma once

#include <QString>

#include <cstdint>
#include <optional>

// What the settings window shows and stores, apart from any window: the program-wide
// options of the settings row INF and the per-user options of the settings store.
namespace support {

// The stored values as the window shows them. An option of the settings row that cannot be
// read (no row, no value) is nothing: the window then keeps its control as it was made.
struct StoredParameters {
    std::optional<bool> eatings, norms, VestSkl, AvtSpis, Sezonnost, NDS, NACEN, Galka, DopRekvizit,
        TKlist;
    std::optional<double> NDS_PR, NACEN_PR;
    // "5week": 0 five days, 1 six, 2 seven; any other stored value reads as 0.
    int workingWeek = 0;
    // "schab" read as a number (no value reads as 0); nothing without a settings row.
    std::optional<double> templateNumber;
    std::optional<double> TaimOut;
    QString roundDigits;            // "User"/"tochOkrugl", default "3"
    bool perPortion = true;         // "User"/"ChOdin"
    std::optional<bool> printVisas; // "User"/"PrintPMSogls"; nothing when not a number
    std::optional<bool> autoCalc;   // "User"/"ispAvtRas"; nothing when not a number
    bool planMenuLocked = false;    // "User"/"zapretPlM", the ban as the plan-menu reads it
    QString updateListAddress;
    QString login;
    QString password; // in clear
};

// Reads everything; the settings row only while the database is open.
StoredParameters ReadStoredParameters(bool databaseOpen);

// The controls as the user leaves them when pressing OK.
struct ParameterChoices {
    bool eatings = false, norms = false;
    int workingWeek = 0;
    std::optional<std::int64_t> templateNumber; // nothing while no entry is chosen
    bool perPortion = false;
    bool VestSkl = false, AvtSpis = false, Sezonnost = false;
    QString roundDigits;
    bool NDS = false;
    QString vatPercent;
    bool NACEN = false;
    QString markupPercent;
    bool Galka = false, DopRekvizit = false, planMenuLocked = false, autoCalc = false,
         TKlist = false, printVisas = false;
    QString updateListAddress;
    QString timeout;
    QString login;
    QString password;
};

struct StoreOutcome {
    bool settingsRowStored = false;
    bool stockChanged = false;
    bool seasonalityChanged = false;
};

// Stores the choices in the order the window's OK gives: the visas, the login, the
// protected password and the update address always; with the database open also the
// per-user options, the rounding digits (and RoundDigits from them), and the settings row
// in one statement. The login and password checks are the window's.
StoreOutcome StoreParameters(const ParameterChoices& choices, bool databaseOpen);

// Number rules of the window's boxes.
// A percent: "" is 0; otherwise every comma becomes a point and the leading number is read.
double PercentFromText(const QString& text);
// How a stored percent shows: "" for 0, otherwise the number with a decimal comma.
QString PercentText(double value);
// The time-out: the leading number with a point; 0 stores 150, otherwise rounded half to
// even; nothing when it does not fit a whole number.
std::optional<std::int32_t> TimeoutFromText(const QString& text);
// The rounding digits from their stored text: the leading number rounded half to even, 0
// when there is none; nothing when it does not fit.
std::optional<int> RoundDigitsFromText(const QString& text);

} // namespace support
