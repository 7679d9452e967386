#pragma once

#include "modelayout.h"

#include <optional>
#include <vector>

// Where the reference-book window's lists stand and how wide their columns are, in twips of
// the window's inner area, as the window's layout rules give them.
namespace refbooks {

struct TwipsRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool operator==(const TwipsRect&) const = default;
};

struct ListPlacement {
    TwipsRect master;
    std::optional<TwipsRect> detail; // only in the modes with a detail list
};

// The lists of a window of the mode whose inner area is scaleWidth x scaleHeight twips;
// the strip of `top` twips above them holds the toolbar and the filter.
ListPlacement PlaceLists(int mode, int scaleWidth, int scaleHeight, int top = 400);

// Each column's width for a list `listWidth` twips wide: the list's width divided by the
// column's share (half to even), never below the column's minimum; a share of 0 gives the
// minimum, a column without a minimum nothing below its share.
std::vector<int> ColumnWidths(const ListLayout& list, int listWidth);

// Twips and pixels at a logical resolution (dots per inch).
int TwipsToPixels(double twips, int dpi);
int PixelsToTwips(int pixels, int dpi);

} // namespace refbooks
