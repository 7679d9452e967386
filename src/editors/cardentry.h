#pragma once

#include "numberentry.h"

#include <QString>

#include <optional>

// What leaving a box of the technological card window or the product window does to its
// text, without a window. A point becomes a comma only where a number is typed; names,
// card numbers and product codes keep their points.
namespace editors {

// The card's general text field of a value type: a decimal must read as a number, also with
// a "0" put in front (so no sign, blank or other leading character).
LeaveCheck LeaveCardTextField(const QString& text, int valueType);
// The product's general text field: an empty optional field is left alone; a decimal must
// read as a number and is reported when it rounds below zero.
LeaveCheck LeaveProductTextField(const QString& text, int valueType, int mark);
// A composition or loss box of the card: empty stays empty; otherwise a number, any sign.
LeaveCheck LeaveCardCompositionBox(const QString& text);
// A composition box of the product: it must hold a number, an empty box included.
LeaveCheck LeaveProductCompositionBox(const QString& text);

// Leaving the card's weight box.
struct WeightCheck {
    bool negative = false; // "Вы ввели отрицательное значение!"
    bool rejected = false; // "Введите целое число. Здесь можно вводить только цифры!"
    std::optional<QString> caption; // the composition frame's new caption
};
WeightCheck LeaveCardWeight(const QString& text);

// The composition frame's caption for a weight as typed.
QString CompositionCaption(const QString& weight);

// The weight for which the composition is stored or recalculated: the weight as typed, its
// leading number with the comma read as the decimal point.
double CompositionWeight(const QString& text);
// The whole grams "Пересчитать" shows the stored composition for: the text read after a
// "0" put in front, rounded half to even.
int RecalculationWeight(const QString& text);

// The text of the VAT box when it is entered: the general rate when VAT is charged and the
// box shows 0 or nothing; nothing when it stays.
std::optional<QString> VatDefaultOnEntry(const QString& text, bool vatCharged, double rate);

} // namespace editors
