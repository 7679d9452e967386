#pragma once

#include "office/cellfit.h"
#include "office/pagefit.h"
#include "office/workbook.h"

#include <gtest/gtest.h>

// What a person holding the printed document sees: no number or date printed as "###", no
// text cut, no page shrunk below the scale that is still read without effort. Print tests call
// these on every workbook they read back.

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
        EXPECT_GE(office::PrintScale(sheet), office::kMinimumPrintScale)
            << "sheet " << sheet.name().toStdString() << " of " << book.fileName().toStdString();
    }
}

// The saved document of that path, checked as above.
inline office::Workbook ReadablePrint(const QString& path) {
    office::Workbook book = office::Workbook::open(path);
    ExpectReadablePrint(book);
    return book;
}
