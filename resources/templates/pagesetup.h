#pragma once

#include "office/sheet.h"

namespace templates {

// Landscape A4 with narrow margins, the table fitted to the paper's width and running on over
// as many pages as it takes: the set-up of the wide menu-requirement forms.
inline void LandscapeA4(office::Sheet& sheet) {
    office::PageSetup& page = sheet.pageSetup();
    page.orientation = office::PageSetup::Orientation::Landscape;
    page.paperSize = 9;
    page.fitToPage = true;
    page.fitToWidth = 1;
    page.fitToHeight = 0;
    page.marginLeft = page.marginRight = 0.4;
    page.marginTop = page.marginBottom = 0.5;
}

} // namespace templates
