#include "textmeasures.h"

#include <QRect>

#include <algorithm>

namespace core {

TextMeasures::Measured& TextMeasures::of(const QFont& font) {
    const auto found = std::find_if(m_fonts.begin(), m_fonts.end(),
                                    [&font](const Measured& m) { return m.font == font; });
    if (found != m_fonts.end())
        return *found;
    return m_fonts.emplace_back(Measured{font, QFontMetrics(font), {}, {}});
}

int TextMeasures::advance(const QFont& font, const QString& text) {
    Measured& m = of(font);
    const auto known = m.advances.constFind(text);
    if (known != m.advances.cend())
        return *known;
    return *m.advances.insert(text, m.metrics.horizontalAdvance(text));
}

int TextMeasures::wrappedHeight(const QFont& font, int width, const QString& text) {
    Measured& m = of(font);
    const std::pair<int, QString> key(width, text);
    const auto known = m.heights.constFind(key);
    if (known != m.heights.cend())
        return *known;
    const QRect space(0, 0, width, 100000);
    return *m.heights.insert(key, m.metrics.boundingRect(space, Qt::TextWordWrap, text).height());
}

} // namespace core
