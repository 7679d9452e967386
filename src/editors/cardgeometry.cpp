/*
 * Computes the twip rectangles of the card and product windows without any window.
 * LayOutCardFields places the general fields in columns of rows, and LayOutComposition places the
 * composition or loss boxes in pages. LayOutCardWindow and LayOutProductWindow take those results
 * to size the frames, lists and buttons around them. TurnedPage and ListColumnWidth are small
 * helpers for paging and list columns. All functions are pure and share only the constants below.
 */
#include "cardgeometry.h"

#include "fieldlayout.h"

#include "vb/vb.h"

#include <algorithm>

namespace editors {

namespace {

// Columns stand 6500 twips apart, and rows 360 apart starting 240 down; a label's top is 100 below
// its row's control top.
constexpr int ColumnWidth = 6500;
constexpr int RowHeight = 360;
constexpr int FirstRowTop = 240;
constexpr int LabelTop = 340;
constexpr int LabelLeft = 120;
constexpr int LabelHeight = 255;
// Heights and widths the controls keep from their design.
constexpr int ControlHeight = 315;
constexpr int BoxSide = 255;
constexpr int MemoHeight = 675;
constexpr int UpDownWidth = 255;
constexpr int PagingButtonWidth = 495;
constexpr int ButtonWidth = 1215;
constexpr int ButtonHeight = 315;
constexpr int BottomMargin = 120;

} // namespace

// Row starts at -1 and tab at firstTab - 1, so the first entry takes row 0 and the first input
// control takes tab firstTab. Widths must hold an entry for each kind, counted in FieldWidthUnit,
// so a width of 2 gives 4400 twips. A column closes once row exceeds lastRowOfColumn, or exceeds
// lastRowOfColumn + 1 after index 10. With 12 and no multi-line text, entries 0 to 14 fill rows 0
// to 14 of the first column; each later column then takes 15 entries.
CardFieldGeometry LayOutCardFields(const std::vector<int>& kinds, const std::vector<int>& widths,
                                   int lastRowOfColumn, int firstTab) {
    CardFieldGeometry g;
    const int unit = CardFieldGeometry::FieldWidthUnit;
    const int labels = CardFieldGeometry::LabelAreaWidth;
    int row = -1;
    int column = 0;
    int tab = firstTab - 1;
    const int n = static_cast<int>(kinds.size());
    for (int i = 0; i < n; ++i) {
        ++row;
        const int kind = kinds[static_cast<std::size_t>(i)];
        const int width = widths[static_cast<std::size_t>(i)] * unit;
        const int x = column * ColumnWidth;
        const int left = x + labels;
        const int top = row * RowHeight + FirstRowTop;
        FieldPlace p;
        p.row = row;
        p.column = column;
        if (HasInputControl(kind)) {
            p.hasControl = true;
            p.tabIndex = ++tab;
            switch (kind) {
            case KindCheck:
                // A check box is a 255 twip square set 80 twips lower than other controls (320
                // instead of 240).
                p.control = {left, row * RowHeight + 320, BoxSide, BoxSide};
                break;
            case KindMemo:
                p.control = {left, top, width, MemoHeight};
                // The text takes its own row and the next; its label stands beside the second.
                ++row;
                break;
            case KindSpin:
                // The up-down takes the last 255 twips of the field's width and the box the rest:
                // width 1 gives a 1945 twip box and the up-down at left + 1945.
                p.hasUpDown = true;
                p.upDown = {left + width - UpDownWidth, top, UpDownWidth, ControlHeight};
                p.control = {left, top, width - UpDownWidth, ControlHeight};
                break;
            default:
                p.control = {left, top, width, ControlHeight};
                break;
            }
        }
        // Every entry gets a label, with or without a control. A heading's label spans 2 * 2200 +
        // 2500 = 6900 twips; any other label spans 2500 - 225 = 2275.
        p.hasLabel = true;
        p.headingLabel = kind == KindHeading;
        p.label = {x + LabelLeft, row * RowHeight + LabelTop,
                   p.headingLabel ? 2 * unit + labels : labels - 225, LabelHeight};
        g.fields.push_back(p);
        // A column holds one row more for the entries after index 10.
        if (row - (i > 10 ? 1 : 0) > lastRowOfColumn) {
            g.layoutMaxRow = std::max(g.layoutMaxRow, row);
            row = -1;
            ++column;
        }
    }
    // With no entries, row stays -1 and column 0, so layoutMaxRow comes out as -1. layoutMaxRow
    // counts only closed columns; the open last column's row is used only when no column closed.
    g.laidOut = n;
    // The last entry may have closed a column that holds nothing.
    if (row == -1 && column > 0)
        --column;
    if (g.layoutMaxRow == 0)
        g.layoutMaxRow = row;
    g.layoutColumn = column;
    return g;
}

// The loop runs entries + 1 times, and its last pass only advances the row. A page ends after
// pageSize rows, and each later page reuses the same positions. Tab positions run on across pages
// from firstTab. With pageSize 13 and 20 entries, entries 0 to 12 fill page 0 and entries 13 to 19
// fill rows 0 to 6 of page 1. The empty element takes row 7, rowCount is 12 and count is 21.
CompositionGeometry LayOutComposition(int entries, int pageSize, int firstTab) {
    CompositionGeometry g;
    g.pageSize = pageSize;
    const int boxLeft = CompositionGeometry::LabelWidth;
    const int boxWidth = CompositionGeometry::WidthUnit;
    int row = -1;
    int page = 0;
    // The entries, then the empty element that ends the lists: it takes a row and no box.
    for (int i = 0; i <= entries; ++i) {
        ++row;
        if (i < entries) {
            CompositionPlace p;
            p.row = row;
            p.page = page;
            p.box = {boxLeft, row * RowHeight + FirstRowTop, boxWidth, ControlHeight};
            p.label = {LabelLeft, row * RowHeight + LabelTop, boxLeft - 225, LabelHeight};
            p.tabIndex = firstTab + i;
            g.entries.push_back(p);
            // Paging buttons appear only when there are at least pageSize entries. They go one row
            // under the page's last box, "<" at the box's left and ">" flush with its right.
            if (i == pageSize - 1) {
                const int buttonsTop = (row + 1) * RowHeight + FirstRowTop;
                g.pagingShown = true;
                g.previousButton = {boxLeft, buttonsTop, PagingButtonWidth, ControlHeight};
                g.nextButton = {boxLeft + boxWidth - PagingButtonWidth, buttonsTop,
                                PagingButtonWidth, ControlHeight};
            }
        }
        if (row == pageSize - 1) {
            g.rowCount = std::max(g.rowCount, row);
            row = -1;
            ++page;
        }
    }
    if (g.rowCount == 0)
        g.rowCount = row;
    g.count = entries + 1;
    return g;
}

// With pageSize 13 and 20 entries, ">" from page 0 gives 1, since 13 < 20. From page 1 it stays at
// 1, since 26 is not below 20. "<" from page 0 stays 0.
int TurnedPage(int page, bool forward, int entries, int pageSize) {
    if (!forward)
        return std::max(0, page - 1);
    return pageSize * (page + 1) < entries ? page + 1 : page;
}

CardWindowGeometry LayOutCardWindow(const CardFieldGeometry& fields, int toolbarHeight,
                                    int listHeight) {
    CardWindowGeometry g;
    const int top = toolbarHeight + 50;
    // One column gives 2 * 2200 + 2500 + 240 = 7140 twips, and each further column adds 6500. With
    // layoutMaxRow 14 the height is 15 * 360 + 240 + 100 = 5740.
    const int frameWidth = 2 * CardFieldGeometry::FieldWidthUnit +
                           CardFieldGeometry::LabelAreaWidth + 240 +
                           ColumnWidth * fields.layoutColumn;
    const int frameHeight = (fields.layoutMaxRow + 1) * RowHeight + FirstRowTop + 100;
    // Both side frames are 1500 + 1200 * 3 / 2 = 3300 twips wide and stand 50 twips apart.
    const int sideWidth = CompositionGeometry::LabelWidth + CompositionGeometry::WidthUnit * 3 / 2;
    g.fieldsFrame = {0, top, frameWidth, frameHeight};
    g.compositionFrame = {frameWidth + 50, top, sideWidth, frameHeight};
    g.lossFrame = {g.compositionFrame.right() + 50, top, sideWidth, frameHeight};
    g.width = frameWidth + 2 * sideWidth + 200;
    // The weight of the composition stands in the toolbar's strip, over its frame.
    g.weightFrame = {g.compositionFrame.left, 0, g.width - g.compositionFrame.left,
                     toolbarHeight + 40};
    const int listsTop = top + frameHeight;
    g.ingredients = {0, listsTop, frameWidth, listHeight};
    g.outputs = {g.compositionFrame.left, listsTop, g.width - g.compositionFrame.left - 50,
                 listHeight};
    const int buttonsTop = listsTop + listHeight + 40;
    const int right = g.outputs.right();
    g.cancel = {right - ButtonWidth, buttonsTop, ButtonWidth, ButtonHeight};
    // "Сохранить карту" needs a wider button than "OK".
    const int okWidth = ButtonWidth * 3 / 2;
    g.ok = {g.cancel.left - 50 - okWidth, buttonsTop, okWidth, ButtonHeight};
    // The height is the window's inside alone, without its title bar, down to a margin under
    // the buttons.
    g.height = buttonsTop + ButtonHeight + BottomMargin;
    return g;
}

ProductWindowGeometry LayOutProductWindow(const CardFieldGeometry& fields,
                                          const CompositionGeometry& composition) {
    ProductWindowGeometry g;
    // The frames are as high as the fields, or as a page of boxes with the paging buttons.
    const int rows = composition.pagingShown ? composition.rowCount + 2 : fields.layoutMaxRow + 1;
    const int height = rows * RowHeight + FirstRowTop + 100;
    const int frameWidth = CardFieldGeometry::LabelAreaWidth +
                           2 * CardFieldGeometry::FieldWidthUnit + 240 +
                           ColumnWidth * fields.layoutColumn;
    g.fieldsFrame = {0, 0, frameWidth, height};
    g.compositionFrame = {frameWidth + 50, 0,
                          CompositionGeometry::LabelWidth + CompositionGeometry::WidthUnit * 3 / 2,
                          height};
    g.width = frameWidth + g.compositionFrame.width + 200;
    const int right = g.compositionFrame.right();
    const int top = g.compositionFrame.top + g.compositionFrame.height + 50;
    // Help, Cancel and OK stand right to left from the composition frame's right edge, with gaps
    // of 50.
    g.help = {right - ButtonWidth, top, ButtonWidth, ButtonHeight};
    g.cancel = {right - 2 * ButtonWidth - 50, top, ButtonWidth, ButtonHeight};
    g.ok = {right - 3 * ButtonWidth - 100, top, ButtonWidth, ButtonHeight};
    g.height = top + ButtonHeight + BottomMargin;
    return g;
}

int ListColumnWidth(int listWidth, int divisor, int minimum) {
    // A list 9000 twips wide with divisor 4 gives 2250, raised to the minimum if that is larger.
    // Divisor 0 yields 0 before the minimum applies. How the half is rounded depends on vb::Round.
    const int w = divisor > 0 ? static_cast<int>(vb::Round(double(listWidth) / divisor, 0)) : 0;
    return std::max(w, minimum);
}

} // namespace editors
