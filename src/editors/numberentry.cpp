/*
 * Implements the leave checks of number fields and the sums of a stock line. CheckLeftField
 * reworks a field's text and judges it. The two calculations round through amount and pass through
 * vatStep, which makes the sum with VAT follow the sum as it then stands.
 */
#include "numberentry.h"

#include "editorvalues.h"
#include "fieldlayout.h"

#include "vb/vb.h"

namespace editors {

LeaveCheck CheckLeftField(const QString& text, int valueType, int mark) {
    LeaveCheck r{text, false, std::nullopt};
    // Value types other than whole and decimal come back with their text untouched and no
    // rejection.
    if (valueType != TypeWhole && valueType != TypeDecimal)
        return r;
    if (valueType == TypeDecimal) {
        r.negative = NumericValue(r.text) < 0;
        r.text.replace(QLatin1Char('.'), QLatin1Char(','));
    }
    // An empty optional field becomes "0", which then passes both the whole and the decimal check.
    if (r.text.trimmed().isEmpty() && mark == MarkOptional)
        r.text = QStringLiteral("0");
    if (valueType == TypeWhole) {
        // Only a text whose leading number reads 0 is tested further. "abc" reads 0 and is no
        // number, so it is rejected, while "0" parses to exactly 0 and passes.
        if (NumericValue(r.text) == 0) {
            const auto typed = vb::CDbl(r.text);
            if (!typed || *typed != 0)
                r.rejection = WholeNumberMessage;
        }
        return r;
    }
    if (!vb::IsNumeric(r.text))
        r.rejection = DecimalNumberMessage;
    return r;
}

namespace {

QString amount(double value, int digits) {
    return vb::NumberToText(vb::Round(value, digits));
}

// The sum with VAT of the line's sum as it now stands.
void vatStep(StockLineTexts& line, const VatRules& rules) {
    // A line without a sum-with-VAT field is left as it is.
    if (!line.sumWithVat)
        return;
    if (!rules.vatCharged) {
        line.sumWithVat = line.sum;
        return;
    }
    const double s = NumericValue(line.sum);
    // The product's own rate wins, and 0 falls back to the general rate. For example, sum 100 with
    // rates 0 and 20 gives 100*20/100+100 = 120.
    const double rate = rules.productRate != 0 ? rules.productRate : rules.generalRate;
    line.sumWithVat = amount(s * rate / 100 + s, rules.digits);
}

} // namespace

void CalcVatSumsFromPrice(StockLineTexts& line, const VatRules& rules) {
    const double q = NumericValue(line.quantity);
    const double p = NumericValue(line.price);
    // With no price the sum is not recalculated.
    if (p == 0) {
        if (line.sumWithVat)
            line.sumWithVat = QStringLiteral("0");
        return;
    }
    line.sum = amount(q * p, rules.digits);
    vatStep(line, rules);
}

void CalcVatSumsFromSum(StockLineTexts& line, const VatRules& rules) {
    const double q = NumericValue(line.quantity);
    vatStep(line, rules);
    // A quantity of 0 keeps the old price rather than divide by zero.
    if (q != 0)
        line.price = amount(NumericValue(line.sum) / q, rules.digits);
}

} // namespace editors
