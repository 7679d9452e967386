#pragma once

class QWidget;

// Lengths of windows, controls and columns are given in twips (1/1440 inch) as they were
// measured for a narrow 8-point system font. The one conversion of the program takes a twip
// as a share of that font's average character in the platform's own font, so that a wider
// platform font widens windows, controls and columns in step with their texts (never below
// the plain 1440 to the inch).
namespace core {

// The resolution, in dots per inch, at which twips become pixels in the widget.
double TwipDpi(const QWidget* widget);
int TwipsToPixels(double twips, const QWidget* widget);
int PixelsToTwips(double pixels, const QWidget* widget);

} // namespace core
