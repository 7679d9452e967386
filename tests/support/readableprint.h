#pragma once

#include "office/cellfit.h"
#include "office/pagefaults.h"
#include "office/pagefit.h"
#include "office/pageflow.h"
#include "office/workbook.h"

#include <gtest/gtest.h>

// What a person holding the printed document sees: no number or date printed as "###", no
// text cut or hidden by its format, no page shrunk below the scale that is still read without
// effort nor type under 6 points as printed, no page break inside a merged area, a signature
// block or a heading with its table's first rows, and the naming columns on every page across
// beside the rows they name only (no piece of a header or a signature line repeated there); and,
// on the pages as our measure lays them out, no page of a heading alone, of heads and totals
// alone or of a single line, no merged name or dish cut by a page, no page across or down
// without what names its rows and columns, no table without a caption, no page of only a piece
// of a form's heading or of its signatures, no heading or signature block cut down, across or
// repeated by the title columns, no table's last column or two alone across (office::PageFaults).
// Print tests call these on every workbook they read back.

// Every number and date of the sheet fits its cell.
inline void ExpectAllValuesShown(const office::Sheet& sheet, const QString& where = {}) {
    const std::vector<office::HiddenValue> hidden = office::HiddenValues(sheet);
    EXPECT_TRUE(hidden.empty()) << "sheet " << sheet.name().toStdString() << ' '
                                << where.toStdString() << " hides:\n"
                                << office::Describe(hidden).toStdString();
}

// Every sheet of a saved document shows its values and its texts whole, and prints at a
// readable scale.
inline void ExpectReadablePrint(const office::Workbook& book) {
    for (int i = 0; i < book.sheetCount(); ++i) {
        const office::Sheet& sheet = book.sheet(i);
        ExpectAllValuesShown(sheet, book.fileName());
        const std::vector<office::HiddenValue> cut = office::HiddenTexts(sheet);
        EXPECT_TRUE(cut.empty()) << "sheet " << sheet.name().toStdString() << " of "
                                 << book.fileName().toStdString() << " cuts:\n"
                                 << office::Describe(cut).toStdString();
        const std::string name =
            "sheet " + sheet.name().toStdString() + " of " + book.fileName().toStdString();
        EXPECT_GE(office::PrintScale(sheet), office::kMinimumPrintScale) << name;
        const std::vector<office::HiddenValue> unseen = office::TextsHiddenByFormat(sheet);
        EXPECT_TRUE(unseen.empty()) << name << " hides by its number format:\n"
                                    << office::Describe(unseen).toStdString();
        if (office::SmallestFont(sheet) > 0) {
            EXPECT_GE(office::SmallestPrintedType(sheet), office::kSmallestPrintedType - 1e-9)
                << name << ": font " << office::SmallestFont(sheet) << " pt at "
                << office::PrintScale(sheet) * 100 << " %";
        }
        for (const office::RowBlock& b : office::SplitBlocks(sheet))
            ADD_FAILURE() << name << ": a page break cuts the " << b.what.toStdString()
                          << " of rows " << b.top << " to " << b.bottom;
        if (office::PagesAcross(sheet) > 1 && office::TableRunsAcross(sheet)) {
            EXPECT_GT(sheet.pageSetup().titleFirstCol, 0)
                << name << " prints on " << office::PagesAcross(sheet)
                << " pages across without its naming columns";
        }
        for (const office::StrayRepeat& r : office::StrayRepeats(sheet))
            ADD_FAILURE() << name << ": the page across of columns " << r.firstCol << " to "
                          << r.lastCol << " repeats the title columns of row " << r.row
                          << " beside nothing of its own";
        const std::vector<office::PageFault> faults =
            office::PageFaults(sheet, office::OwnPages(sheet));
        EXPECT_TRUE(faults.empty()) << name << " pages badly:\n"
                                    << office::Describe(faults).toStdString();
    }
}

// The saved document of that path, checked as above.
inline office::Workbook ReadablePrint(const QString& path) {
    office::Workbook book = office::Workbook::open(path);
    ExpectReadablePrint(book);
    return book;
}
