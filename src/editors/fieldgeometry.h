#pragma once

#include <vector>

// Where the record editor puts its fields, labels and buttons, in twips (1/1440 inch): two
// columns of rows in the frame, the frame and the window sized to them. Pure arithmetic, so
// that the grid can be checked without a window.
namespace editors {

struct TwipRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;

    int right() const { return left + width; }
    int bottom() const { return top + height; }
    bool operator==(const TwipRect&) const = default;
};

// The place of one field.
struct FieldPlace {
    int row = 0;
    int column = 0;
    bool hasControl = false;
    TwipRect control;
    // The up-down button beside a spin field's text.
    bool hasUpDown = false;
    TwipRect upDown;
    bool hasLabel = false;
    bool headingLabel = false;
    TwipRect label;
    // Position in the tab order, -1 for none.
    int tabIndex = -1;
};

struct EditorGeometry {
    int labelWidth = 0;
    int widthUnit = 0;
    std::vector<FieldPlace> fields;
    // The last row of the first column that sizes the frame, and the last column used.
    int rowsUsed = 0;
    int lastColumn = 0;
    TwipRect frame;
    int windowWidth = 0;
    int windowHeight = 0;
    TwipRect ok;
    TwipRect cancel;
    TwipRect help;
    int okTab = 0;
};

// The left offset of the controls in a column and the twips per width unit of a mode.
int LabelWidthOf(int mode);
int WidthUnitOf(int mode);

// Lays out the fields of a mode given their kinds and widths. captionedBoxes: the check
// boxes of the print options carry their captions and are as wide as them.
EditorGeometry LayOutFields(int mode, const std::vector<int>& kinds, const std::vector<int>& widths,
                            bool captionedBoxes = false);

// A label whose caption does not fit: two lines, moved up.
TwipRect TwoLineLabel(const TwipRect& label);

// Whether a field of the kind has an input control; a heading is only its label, and the
// password fields get a masked text box.
bool HasInputControl(int kind);

// Twips to pixels at a logical resolution.
int TwipsToPixels(int twips, double dpi);

} // namespace editors
