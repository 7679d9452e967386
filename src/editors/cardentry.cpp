/*
 * Turns what a user left in a box of the card or product window into a LeaveCheck or WeightCheck
 * without touching any widget. Number types get their points replaced by commas, and decimals are
 * tested with vb::CDbl or vb::IsNumeric. The caller applies the returned text, refusal or negative
 * note. The weight helpers derive the composition caption and the gram counts from the same typed
 * text.
 */
#include "cardentry.h"

#include "editorvalues.h"
#include "fieldlayout.h"

#include "calc/kitchensettings.h"
#include "vb/vb.h"

namespace editors {

namespace {

// Replaces every point, not only the first: "1.5.2" becomes "1,5,2".
QString commas(QString text) {
    text.replace(QLatin1Char('.'), QLatin1Char(','));
    return text;
}

bool isNumberType(int valueType) {
    return valueType == TypeWhole || valueType == TypeDecimal;
}

} // namespace

LeaveCheck LeaveCardTextField(const QString& text, int valueType) {
    LeaveCheck r{isNumberType(valueType) ? commas(text) : text, false, std::nullopt};
    if (valueType != TypeDecimal || r.text.isEmpty())
        return r;
    // Both readings must succeed before the text is accepted, and the negative flag comes from the
    // "0"-prefixed reading, not from the text as typed.
    const auto typed = vb::CDbl(r.text);
    const auto afterZero = vb::CDbl(QStringLiteral("0") + r.text);
    if (!typed || !afterZero)
        r.rejection = DecimalNumberMessage;
    else
        r.negative = *afterZero < 0;
    return r;
}

LeaveCheck LeaveProductTextField(const QString& text, int valueType, int mark) {
    LeaveCheck r{text, false, std::nullopt};
    if (text.isEmpty() && mark == MarkOptional)
        return r;
    if (isNumberType(valueType))
        r.text = commas(text);
    if (valueType != TypeDecimal)
        return r;
    const auto typed = vb::CDbl(r.text);
    if (!typed)
        r.rejection = DecimalNumberMessage;
    else
        r.negative = calc::RoundHalfEven(*typed, 0) < 0;
    return r;
}

LeaveCheck LeaveCardCompositionBox(const QString& text) {
    LeaveCheck r{text, false, std::nullopt};
    if (text.isEmpty())
        return r;
    r.text = commas(text);
    if (!vb::IsNumeric(r.text))
        r.rejection = DecimalNumberMessage;
    return r;
}

LeaveCheck LeaveProductCompositionBox(const QString& text) {
    LeaveCheck r{commas(text), false, std::nullopt};
    if (!vb::IsNumeric(r.text))
        r.rejection = DecimalNumberMessage;
    return r;
}

WeightCheck LeaveCardWeight(const QString& text) {
    WeightCheck r;
    // The sign is checked before the value, so "-5" is reported as negative, never as rejected; a
    // weight whose value is 0 is rejected and keeps the old caption.
    if (vb::Val(text) < 0) {
        r.negative = true;
        return r;
    }
    if (CompositionWeight(text) == 0) {
        r.rejected = true;
        return r;
    }
    r.caption = CompositionCaption(text);
    return r;
}

QString CompositionCaption(const QString& weight) {
    return QStringLiteral("Химический состав на ") + weight + QStringLiteral(" г:");
}

double CompositionWeight(const QString& text) {
    return NumericValue(text);
}

int RecalculationWeight(const QString& text) {
    // Half to even takes 2.5 to 2 and 3.5 to 4; anything above 1e9 is capped at 1000000000 so the
    // cast to int cannot overflow.
    const double grams = calc::RoundHalfEven(vb::Val(QStringLiteral("0") + text), 0);
    // No dish weighs more than a whole number can hold; the rest is a typing slip.
    return grams > 1e9 ? 1000000000 : static_cast<int>(grams);
}

std::optional<QString> VatDefaultOnEntry(const QString& text, bool vatCharged, double rate) {
    const QString shown = text.trimmed();
    // Only an empty box or exactly "0" after trimming is replaced; "0,0" or any other text stays
    // as typed, as does everything when VAT is not charged.
    if (!vatCharged || !(shown.isEmpty() || shown == QLatin1String("0")))
        return std::nullopt;
    return rate == 0 ? QStringLiteral("0") : vb::NumberToText(rate);
}

} // namespace editors
