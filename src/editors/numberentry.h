#pragma once

#include <QString>

#include <optional>

// The checks a number field of the record editor makes when it is left, and the sums of a
// stock line; no window needed.
namespace editors {

inline const QString NegativeValueMessage = QStringLiteral("Вы ввели отрицательное значение!");
inline const QString WholeNumberMessage =
    QStringLiteral("Введите целое число. Здесь можно вводить только цифры!");
inline const QString DecimalNumberMessage =
    QStringLiteral("Введите целое или дробное число. Здесь можно вводить только цифры, а целая "
                   "часть от дробной отделяется запятой!");

// What leaving a text field of a value type does to its text.
struct LeaveCheck {
    QString text;                     // the field's text afterwards
    bool negative = false;            // the information about a negative decimal is due
    std::optional<QString> rejection; // the format message; the focus goes back
};

// The format checks of a field of value type 0, 1 or 2 with its mark: a negative decimal
// is reported and kept, points become commas, an empty optional number becomes "0", a
// whole number whose value reads 0 must be a valid 0, and a decimal must be a number
// written with the comma. A whole number field takes any text whose leading number is not
// 0 ("12abc", "1,5"): several hold fractional values, and the OK command checks them.
LeaveCheck CheckLeftField(const QString& text, int valueType, int mark);

// The settings a stock line's sums depend on, read anew for every calculation.
struct VatRules {
    bool vatCharged = false;
    double productRate = 0; // the product's own rate, 0 for none
    double generalRate = 0;
    int digits = 3;
};

// The four amounts of a stock line as its fields hold them. sumWithVat is absent where the
// line has no such field; a field the calculation does not write keeps its text.
struct StockLineTexts {
    QString quantity;
    QString price;
    QString sum;
    std::optional<QString> sumWithVat;
};

// Quantity or price entered: the sum and the sum with VAT follow (with no price the sum
// with VAT is "0" and the sum stays).
void CalcVatSumsFromPrice(StockLineTexts& line, const VatRules& rules);
// Sum entered: the sum with VAT follows, and the price unless the quantity is 0.
void CalcVatSumsFromSum(StockLineTexts& line, const VatRules& rules);

} // namespace editors
