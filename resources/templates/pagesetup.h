#pragma once

#include "office/sheet.h"

namespace templates {

// A4, the table fitted to the paper's width and running on over as many pages as it takes.
inline office::PageSetup& A4ToWidth(office::Sheet& sheet) {
    office::PageSetup& page = sheet.pageSetup();
    page.paperSize = 9;
    page.fitToPage = true;
    page.fitToWidth = 1;
    page.fitToHeight = 0;
    return page;
}

// The same with narrow side margins.
inline office::PageSetup& A4FittedToWidth(office::Sheet& sheet,
                                          office::PageSetup::Orientation orientation) {
    office::PageSetup& page = A4ToWidth(sheet);
    page.orientation = orientation;
    page.marginLeft = page.marginRight = 0.4;
    return page;
}

// The set-up of the wide menu-requirement forms: landscape, narrow margins all round, the
// sides as narrow as a printer takes, so that a form's header fits its first page.
inline void LandscapeA4(office::Sheet& sheet) {
    office::PageSetup& page = A4FittedToWidth(sheet, office::PageSetup::Orientation::Landscape);
    page.marginLeft = page.marginRight = 0.25;
    page.marginTop = page.marginBottom = 0.5;
}

} // namespace templates
