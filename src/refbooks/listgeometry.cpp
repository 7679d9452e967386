/*
 * Works out where the reference-book window's master list and optional detail list stand, and how
 * wide their columns are. It also converts between twips and pixels. Every fractional result goes
 * through whole, which rounds with vb::Round to no decimals.
 */
#include "listgeometry.h"

#include "vb/vb.h"

namespace refbooks {

namespace {

int whole(double twips) {
    return static_cast<int>(vb::Round(twips, 0));
}

} // namespace

ListPlacement PlaceLists(int mode, int scaleWidth, int scaleHeight, int top) {
    ListPlacement p;
    const int width = scaleWidth - 100;
    if (HasDetailList(mode)) {
        const double split = scaleHeight * 0.4;
        p.master = {50, top, width, whole(split)};
        // With a height of 5000 and a top of 400, split is 2000. The detail list then starts 450
        // below it at 2450 and runs down to 50 above the bottom, so it is 2500 high.
        const double detailTop = split + 450 + (top - 400);
        p.detail = TwipsRect{50, whole(detailTop), width, whole((scaleHeight - 50) - detailTop)};
    } else {
        p.master = {50, top, width, scaleHeight - (mode == 8 ? 250 : 50) - top};
    }
    return p;
}

std::vector<int> ColumnWidths(const ListLayout& list, int listWidth) {
    std::vector<int> widths;
    widths.reserve(list.columns.size());
    for (const ColumnSpec& c : list.columns) {
        int w = c.share > 0 ? whole(static_cast<double>(listWidth) / c.share) : 0;
        const int minimum = c.minWidth.value_or(0);
        if (w < minimum)
            w = minimum;
        widths.push_back(w);
    }
    return widths;
}

int TwipsToPixels(double twips, int dpi) {
    return whole(twips * dpi / 1440.0);
}

int PixelsToTwips(int pixels, int dpi) {
    return dpi > 0 ? whole(pixels * 1440.0 / dpi) : pixels * 15;
}

} // namespace refbooks
