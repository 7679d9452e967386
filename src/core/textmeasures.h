#pragma once

#include <QFont>
#include <QFontMetrics>
#include <QHash>
#include <QString>

#include <utility>
#include <vector>

namespace core {

// Widths and wrapped heights of texts, measured once per font and text: a large grid repeats
// its names and figures row after row, and shaping a text is the dear part of measuring it.
class TextMeasures {
public:
    int advance(const QFont& font, const QString& text);
    // The height of the text wrapped at word bounds into the width, as
    // QFontMetrics::boundingRect gives it.
    int wrappedHeight(const QFont& font, int width, const QString& text);

private:
    struct Measured {
        QFont font;
        QFontMetrics metrics;
        QHash<QString, int> advances;
        QHash<std::pair<int, QString>, int> heights;
    };
    Measured& of(const QFont& font);

    std::vector<Measured> m_fonts; // a grid has few
};

} // namespace core
