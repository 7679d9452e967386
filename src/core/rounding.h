#pragma once

#include <QString>

namespace core {

// The one rounding of quantities and sums before they are shown, stored or printed.
// With digits 0 a fraction that vanishes at the configured precision ("tochOkrugl",
// default 3) is dropped and any other raises the value to the next whole number; with
// digits d a value that would round to zero keeps up to three more decimals.
double RoundValue(double value, int digits);
// The same with the precision read once by RoundingPrecision, for many values in a row
// (a working copy rounds thousands of quantities). A precision below 0, an unreadable
// setting, rounds whole numbers to 0, as the one-value call does.
double RoundValue(double value, int digits, int precision);
int RoundingPrecision();

// A money amount in Russian words with the main currency's short name, for example
// "Одна тысяча двести тридцать четыре руб. 50 коп.". The kopecks follow when the amount
// has a fraction or alwaysKopecks is set; they are the amount rounded to whole kopecks,
// so 5.999 reads "Шесть руб. 00 коп.". The amount is taken to four decimals, as a
// currency value is kept.
QString AmountInWords(double amount, bool alwaysKopecks);

} // namespace core
