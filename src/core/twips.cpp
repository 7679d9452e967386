#include "twips.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QWidget>

#include <cmath>

namespace core {

namespace {

// The average character of the 8-point system font the lengths were measured for, in twips:
// six pixels of a 96 dpi screen, over the letters of the alphabet.
constexpr double MeasuredCharacterTwips = 90.0;

// The platform font's average character in pixels, measured once per font.
double AverageCharacter() {
    static QString measuredKey;
    static double measured = 0;
    const QFont font = QApplication::font();
    if (font.key() != measuredKey || measured <= 0) {
        const QString letters =
            QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ");
        measured = QFontMetricsF(font).horizontalAdvance(letters) / letters.size();
        measuredKey = font.key();
    }
    return measured;
}

} // namespace

double TwipDpi(const QWidget* widget) {
    const int logical = widget && widget->logicalDpiX() > 0 ? widget->logicalDpiX() : 96;
    return std::max<double>(logical, AverageCharacter() * 1440.0 / MeasuredCharacterTwips);
}

int TwipsToPixels(double twips, const QWidget* widget) {
    return static_cast<int>(std::lround(twips * TwipDpi(widget) / 1440.0));
}

int PixelsToTwips(double pixels, const QWidget* widget) {
    return static_cast<int>(std::lround(pixels * 1440.0 / TwipDpi(widget)));
}

} // namespace core
