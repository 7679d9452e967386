#pragma once

#include "vberror.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <cstdint>
#include <optional>

// The runtime semantics the program's rules are written in (conversions of text and numbers,
// rounding, Like, dates), for the Russian locale whatever the system locale is.
namespace vb {

// Leading number of a text: blanks are skipped, "." is the only decimal separator,
// 0 when the text does not begin with a number ("2,5" gives 2).
double Val(const QString& text);

// Whether the text is a number as a Russian user types it: decimal comma or point,
// optional sign and exponent, blanks around it allowed.
bool IsNumeric(const QString& text);
// The number typed, or nothing when the text is not numeric.
std::optional<double> CDbl(const QString& text);

// Half-to-even rounding on the decimal value the user sees (2.5 -> 2, 3.5 -> 4,
// 2.675 at two digits -> 2.68).
double Round(double value, int digits = 0);
// Rounding as Format does it: halves away from zero (2.5 -> 3, -2.5 -> -3).
double RoundHalfAwayFromZero(double value, int digits = 0);
// Half-to-even conversion to a 16-bit or 32-bit whole number; RuntimeError (Overflow)
// outside the range.
int CInt(double value);
std::int32_t CLng(double value);

// A number as the runtime writes it: up to 15 significant digits, no trailing zeros,
// the decimal comma unless another separator is given.
QString NumberToText(double value, QChar decimalSeparator = QLatin1Char(','));

// Format with a date mask ("dd.mm.yyyy", "hh:nn:ss", "Short Date", "Long Time", ...).
QString FormatDate(const QDateTime& moment, const QString& mask);
// Format with a number mask ("0", "0.00", "#,##0.000", "Fixed", "Standard", "Percent").
QString FormatNumber(double value, const QString& mask);
// The Russian short date ("05.03.2024") and long time ("9:05:07").
QString ShortDate(const QDate& date);
QString LongTime(const QTime& time);

// The Like operator: "*", "?", "#", "[abc]", "[a-z]", "[!abc]".
bool Like(const QString& text, const QString& pattern, Qt::CaseSensitivity cs = Qt::CaseSensitive);

QString UCase(const QString& text);
QString LCase(const QString& text);

// DateAdd with the intervals "yyyy", "q", "m", "y", "d", "w", "ww", "h", "n", "s".
QDateTime DateAdd(const QString& interval, double number, const QDateTime& moment);

} // namespace vb
