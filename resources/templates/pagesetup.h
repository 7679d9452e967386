#pragma once

#include "office/sheet.h"

namespace templates {

// A4 with narrow side margins, the table fitted to the paper's width and running on over as
// many pages as it takes.
inline office::PageSetup& A4FittedToWidth(office::Sheet& sheet,
                                          office::PageSetup::Orientation orientation) {
    office::PageSetup& page = sheet.pageSetup();
    page.orientation = orientation;
    page.paperSize = 9;
    page.fitToPage = true;
    page.fitToWidth = 1;
    page.fitToHeight = 0;
    page.marginLeft = page.marginRight = 0.4;
    return page;
}

// The set-up of the wide menu-requirement forms: landscape, narrow margins all round.
inline void LandscapeA4(office::Sheet& sheet) {
    office::PageSetup& page = A4FittedToWidth(sheet, office::PageSetup::Orientation::Landscape);
    page.marginTop = page.marginBottom = 0.5;
}

} // namespace templates
