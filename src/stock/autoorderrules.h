#pragma once

#include "db/value.h"

// The roundings of the automatic supplier order. A product's rounding rule (rule_okr) is one
// of 0 none, 1 whole units, 2 tenths, 3 hundredths, 4 "thousandths" (kept to four places);
// the program's digits are the setting "tochOkrugl", read when a rounding needs them.
namespace stock {

// The program's digits: "tochOkrugl" of section "Settings", 3 when it is missing.
int SettingDigits();

// The rule as a number: empty, unreadable and negative rules count as 0.
int RuleNumber(const db::Value& rule);

// The stock of a product in base units, as the run writes it: rounded to the rule less one
// place for a rule of 1 or more, else to the program's digits.
double RoundStock(double grams, const db::Value& rule);

// Grams per portion as the demand reads them: rule 0 five places, rule 1 raised to the next
// whole number, 2 one place, 3 two, 4 and any other value (an empty rule too) four.
double RoundPerPortion(double grams, const db::Value& rule);

// One demand row in the product's unit: rule 1 raised to the next whole number; any other
// rule falls through to finer rules while it would give 0, ending at four places.
double RoundDemandRow(double quantity, int rule);

// The places the comparison books the remainder to: the rule less one; no rule, rule 0 and
// anything unreadable take the program's digits.
int BookingDigits(const db::Value& rule);

// The places of an order line: the rule less one; rule 0 (or below) the program's digits;
// no rule at all 0, which raises any fraction to the next whole unit.
int OrderLineDigits(const db::Value& rule);

} // namespace stock
