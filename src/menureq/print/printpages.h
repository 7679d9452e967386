#pragma once

#include "office/sheet.h"

#include <set>

// How the wide menu-requirement forms fall onto pages. The spreadsheet that prints them paginates
// by its own measure of the columns and rows; a form lays out its pages so that this measure
// cannot cut it elsewhere: pages are broken only between whole groups (a meal's rows, a dish's
// columns, a product's pair), each filled with room to spare, every row at a height of its own
// (so that the spreadsheet does not size it anew), and a merged name a break must cut (a meal
// longer than a page, the caption over all the dishes) written again on each of its pages.
namespace menureq {

struct FormPages {
    int headerLastRow = 0; // the form's header, whole on the first page
    // Where a page down may begin: a new group of rows; preferred, where a larger group begins
    // (a meal).
    std::set<int> rowBreaks;
    std::set<int> preferredRowBreaks;
    // Where a page across may begin; none keeps the pages across as the generic layout made
    // them.
    std::set<int> columnBreaks;
    std::set<int> preferredColumnBreaks;
    // The totals and signatures under the table: they go on a page with at least the last
    // `linesWithTail` groups of rows.
    int tailFirstRow = 0;
    int linesWithTail = 2;
    // The first row of the signature block at the bottom (0: the tail's first row). The
    // header and the signature block stand whole on the first page across.
    int signatureFirstRow = 0;
    // The form placed its pages down itself (each with a copy of its heads): they stay.
    bool ownRowBreaks = false;
};

// The scale the form prints at, fixed: the one laying its pages across gives, raised where a
// type would print under 6 points. A form placing its own breaks down fixes it first.
void FixFormScale(office::Sheet& sheet, int headerLastRow);

// Lays the filled form out on paper: values and texts get their room, the scale prints no type
// under 6 points, and the pages break as above.
void LayOutFormPages(office::Sheet& sheet, const FormPages& form);

// The height in the sheet's points that a page down holds at the sheet's scale, with the room
// the form's pages keep to spare; less the title rows when `titled`.
double FormPageRoom(const office::Sheet& sheet, bool titled);

// The last column the first page across holds at the smallest readable scale, with room to
// spare for what widens when the form is laid out; the columns past `tableRight`, which only
// the header and the signatures take, counted narrowed as far as the layout may narrow them.
int LastColumnOfFirstPage(const office::Sheet& sheet, int tableRight);

// Every printed row at a height of its own, as our measure takes it, so that the spreadsheet
// lays out the same rows on a page.
void FixRowHeights(office::Sheet& sheet);

} // namespace menureq
