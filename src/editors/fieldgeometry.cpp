#include "fieldgeometry.h"

#include "fieldlayout.h"

#include <cmath>

namespace editors {

namespace {

constexpr int ColumnWidth = 6500;
constexpr int RowHeight = 360;
constexpr int FirstRowTop = 240;
// Heights and widths the controls keep from their design.
constexpr int ControlHeight = 315;
constexpr int BoxHeight = 255;
constexpr int BoxWidth = 255;
constexpr int CaptionedBoxWidth = 5800;
constexpr int MemoHeight = 675;
constexpr int UpDownWidth = 255;
constexpr int LabelHeight = 255;
// The row that ends the first column.
constexpr int LastRowOfFirstColumn = 17;
// The buttons under the frame.
constexpr int ButtonWidth = 1215;
constexpr int ButtonHeight = 315;

} // namespace

bool HasInputControl(int kind) {
    switch (kind) {
    case KindText:
    case KindList:
    case KindCheck:
    case KindDate:
    case KindMemo:
    case KindPassword:
    case KindTime:
    case KindFreeList:
    case KindSpin:
    case KindOption:
        return true;
    default:
        return false;
    }
}

int LabelWidthOf(int mode) {
    switch (mode) {
    case 46:
    case 45:
    case 34:
        return 1500;
    case 68:
        return 3000;
    case 39:
    case 58:
        return 150;
    default:
        return 2500;
    }
}

int WidthUnitOf(int mode) {
    switch (mode) {
    case 46:
    case 45:
    case 43:
        return 1800;
    case 39:
    case 58:
        return 2800;
    default:
        return 2200;
    }
}

EditorGeometry LayOutFields(int mode, const std::vector<int>& kinds, const std::vector<int>& widths,
                            bool captionedBoxes) {
    EditorGeometry g;
    g.labelWidth = LabelWidthOf(mode);
    g.widthUnit = WidthUnitOf(mode);
    const int last = static_cast<int>(kinds.size()) - 1;
    const bool printOptions = mode == 39 || mode == 58;
    int r = -1;
    int c = 0;
    int t = -1;
    int rowsUsed = 0;
    for (int i = 0; i <= last; ++i) {
        ++r;
        const int kind = kinds[static_cast<std::size_t>(i)];
        const int fieldWidth = widths[static_cast<std::size_t>(i)] * g.widthUnit;
        FieldPlace p;
        p.row = r;
        p.column = c;
        const int left = c * ColumnWidth + g.labelWidth;
        const int top = r * RowHeight + FirstRowTop;
        if (HasInputControl(kind)) {
            p.hasControl = true;
            if (kind != KindOption)
                p.tabIndex = ++t;
            else
                p.tabIndex = i;
        }
        switch (kind) {
        case KindCheck:
            p.control = {left, top + 80,
                         captionedBoxes && printOptions ? CaptionedBoxWidth : BoxWidth, BoxHeight};
            break;
        case KindOption:
            p.control = {left, top + 80, BoxWidth, BoxHeight};
            break;
        case KindMemo:
            p.control = {left, top, fieldWidth, MemoHeight};
            // The memo covers its own row and the next.
            ++r;
            break;
        case KindSpin:
            p.hasUpDown = true;
            p.upDown = {left + fieldWidth - UpDownWidth, top, UpDownWidth, ControlHeight};
            p.control = {left, top, fieldWidth - UpDownWidth, ControlHeight};
            break;
        default:
            if (p.hasControl)
                p.control = {left, top, fieldWidth - (mode == 43 && kind == KindText ? 50 : 0),
                             ControlHeight};
            break;
        }
        if (!printOptions || kind == KindHeading) {
            p.hasLabel = true;
            p.headingLabel = kind == KindHeading;
            const int labelLeft =
                c * ColumnWidth + (mode == 32 && (i == 18 || i == 28) ? 550 : 120);
            p.label = {labelLeft, r * RowHeight + 340,
                       p.headingLabel ? 2 * g.widthUnit + g.labelWidth : g.labelWidth - 225,
                       LabelHeight};
        }
        g.fields.push_back(p);
        if (r > LastRowOfFirstColumn && c == 0) {
            rowsUsed = r;
            if (r != last) {
                r = -1;
                c = 1;
            }
        }
    }
    if (rowsUsed == 0)
        rowsUsed = r;
    if (mode == 40 && !g.fields.empty()) {
        // The search text sits on the top row, its label just before it.
        g.fields[0].label.left = -1650;
        g.fields[0].control.left = 700;
        g.fields[0].control.top = 250;
        g.fields[0].control.width = 6300;
    }
    g.rowsUsed = rowsUsed;
    g.lastColumn = c;
    const int frameWidth = mode == 43 ? 2 * g.widthUnit + g.labelWidth + c * 3300
                                      : 2 * g.widthUnit + g.labelWidth + 240 + c * ColumnWidth;
    g.frame = {0, 0, frameWidth, (rowsUsed + 1) * RowHeight + FirstRowTop + 100};
    g.windowWidth = g.frame.width + 90;
    g.windowHeight = g.frame.height + 360 + 500 + 50;
    const int buttonsTop = g.frame.height + 100;
    g.ok = {50, buttonsTop, ButtonWidth, ButtonHeight};
    g.cancel = {1370, buttonsTop, ButtonWidth, ButtonHeight};
    g.help = {2690, buttonsTop, ButtonWidth, ButtonHeight};
    g.okTab = last + 1;
    return g;
}

TwipRect TwoLineLabel(const TwipRect& label) {
    return {label.left, label.top - 120, label.width, 435};
}

int TwipsToPixels(int twips, double dpi) {
    return static_cast<int>(std::lround(twips * dpi / 1440.0));
}

} // namespace editors
