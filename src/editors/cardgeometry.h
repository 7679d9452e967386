#pragma once

#include "fieldgeometry.h"

#include <vector>

// Where the technological card window and the product window put their general fields,
// their composition and loss boxes, frames, lists and buttons, in twips. Pure arithmetic,
// so that the grid can be checked without a window.
namespace editors {

// The general fields of a card or product laid out in columns of rows.
struct CardFieldGeometry {
    static constexpr int LabelAreaWidth = 2500;
    static constexpr int FieldWidthUnit = 2200;
    std::vector<FieldPlace> fields;
    int layoutColumn = 0; // the last column used
    int layoutMaxRow = 0; // the highest row a column reached
    int laidOut = 0;      // table entries laid out, headings included
};

// A column of the card holds rows 0 to 12 (one row more for the entries after index 10),
// one of the product rows 0 to 10; a multi-line text takes two rows and its label stands
// beside the second. Tab positions count the input controls from firstTab.
CardFieldGeometry LayOutCardFields(const std::vector<int>& kinds, const std::vector<int>& widths,
                                   int lastRowOfColumn, int firstTab = 0);
inline constexpr int CardLastRowOfColumn = 12;
inline constexpr int ProductLastRowOfColumn = 10;

// The boxes of a composition frame (or of the card's losses): one page of rows at a time,
// the paging buttons under the last box of the first page.
struct CompositionPlace {
    int row = 0;
    int page = 0;
    TwipRect box;
    TwipRect label;
    int tabIndex = 0;
};

struct CompositionGeometry {
    static constexpr int LabelWidth = 1500;
    static constexpr int WidthUnit = 1200;
    int pageSize = 13;
    std::vector<CompositionPlace> entries;
    bool pagingShown = false;
    TwipRect previousButton; // "<"
    TwipRect nextButton;     // ">"
    // The entries plus the one empty element that ends every composition list, as the
    // tab positions count it; the last entry is count - 2.
    int count = 0;
    // The highest row one page uses (the empty element's row counts).
    int rowCount = 0;
};

// Pages of 13 rows in the card window, of 12 in the product window.
inline constexpr int CardCompositionPage = 13;
inline constexpr int ProductCompositionPage = 12;
CompositionGeometry LayOutComposition(int entries, int pageSize, int firstTab);

// The page shown after a click on "<" (forward false) or ">" from the page shown: back to
// no less than 0, forward only to a page that has an entry.
int TurnedPage(int page, bool forward, int entries, int pageSize);
// Whether the entry lies on the page.
inline bool OnPage(int entry, int page, int pageSize) {
    return entry / pageSize == page;
}

// The card window, given its field and composition layouts, the toolbar's height and the
// lists' height.
struct CardWindowGeometry {
    TwipRect fieldsFrame;      // Frame1
    TwipRect compositionFrame; // Frame3
    TwipRect lossFrame;        // Frame4
    TwipRect weightFrame;      // Frame5
    TwipRect ingredients;      // Спр2
    TwipRect outputs;          // Спр3
    TwipRect ok;
    TwipRect cancel;
    int width = 0;
    int height = 0;
};
CardWindowGeometry LayOutCardWindow(const CardFieldGeometry& fields, int toolbarHeight,
                                    int listHeight);

// The product window: the fields frame, the composition frame beside it and the buttons
// right-aligned under the composition frame.
struct ProductWindowGeometry {
    TwipRect fieldsFrame;
    TwipRect compositionFrame;
    TwipRect ok;
    TwipRect cancel;
    TwipRect help;
    int width = 0;
    int height = 0;
};
ProductWindowGeometry LayOutProductWindow(const CardFieldGeometry& fields,
                                          const CompositionGeometry& composition);

// A list column's width: the list's width over the column's divisor, no less than its
// minimum; 0 (hidden) for a divisor of 0 and a minimum of 0.
int ListColumnWidth(int listWidth, int divisor, int minimum);

} // namespace editors
