#pragma once

#include "office/zippackage.h"

#include <QByteArray>
#include <QString>

// A workbook package written by hand, as another program (or a hostile one) writes it:
// one sheet ("Лист1" unless named) whose inner XML the test gives, optional shared strings
// and parts.
struct HandmadeBook {
    QByteArray sheet; // the content of <worksheet>
    QByteArray sheetName = "Лист1";
    QByteArray sharedStrings;                // the content of <sst>; no part when empty
    QByteArray workbookExtra;                // elements after <sheets> in the workbook part
    QByteArray sheetRels;                    // the content of the sheet's relationships part
    QList<QPair<QString, QByteArray>> parts; // further parts, as they are

    void write(const QString& path) const {
        const QByteArray main = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
        const QByteArray rel =
            "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
        office::ZipPackage z;
        z.setEntry(
            "[Content_Types].xml",
            "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\"/>");
        z.setEntry("_rels/.rels",
                   "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/"
                   "relationships\"><Relationship Id=\"rId1\" Type=\"" +
                       rel + "/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>");
        z.setEntry("xl/workbook.xml", "<workbook xmlns=\"" + main + "\" xmlns:r=\"" + rel +
                                          "\"><sheets><sheet name=\"" + sheetName +
                                          "\" sheetId=\"1\" r:id=\"rId1\"/></sheets>" +
                                          workbookExtra + "</workbook>");
        QByteArray rels = "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/"
                          "relationships\"><Relationship Id=\"rId1\" Type=\"" +
                          rel + "/worksheet\" Target=\"worksheets/sheet1.xml\"/>";
        if (!sharedStrings.isEmpty()) {
            rels += "<Relationship Id=\"rId2\" Type=\"" + rel +
                    "/sharedStrings\" Target=\"sharedStrings.xml\"/>";
            z.setEntry("xl/sharedStrings.xml",
                       "<sst xmlns=\"" + main + "\">" + sharedStrings + "</sst>");
        }
        z.setEntry("xl/_rels/workbook.xml.rels", rels + "</Relationships>");
        z.setEntry("xl/worksheets/sheet1.xml", "<worksheet xmlns=\"" + main + "\" xmlns:r=\"" +
                                                   rel + "\">" + sheet + "</worksheet>");
        if (!sheetRels.isEmpty())
            z.setEntry("xl/worksheets/_rels/sheet1.xml.rels",
                       "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/"
                       "relationships\">" +
                           sheetRels + "</Relationships>");
        for (const auto& [name, data] : parts)
            z.setEntry(name, data);
        z.write(path);
    }
};

// Rows 1..rows, each holding one cell holding its row number, in column XFD (the last).
inline HandmadeBook farColumnOnEveryRow(int rows) {
    HandmadeBook book;
    book.sheet = "<sheetData>";
    for (int r = 1; r <= rows; ++r)
        book.sheet +=
            QStringLiteral("<row r=\"%1\"><c r=\"XFD%1\"><v>%1</v></c></row>").arg(r).toUtf8();
    book.sheet += "</sheetData>";
    return book;
}

// One shared formula of `length` characters ("1+1+…+1") in A1 and `uses` cells below it that
// take it by its index alone, as a spreadsheet writes a formula filled down.
inline HandmadeBook sharedFormulaUsedBy(int uses, int length) {
    HandmadeBook book;
    QByteArray formula = "1";
    while (formula.size() + 2 <= length)
        formula += "+1";
    book.sheet = "<sheetData><row r=\"1\"><c r=\"A1\"><f t=\"shared\" ref=\"A1:A" +
                 QByteArray::number(uses + 1) + "\" si=\"0\">" + formula + "</f></c></row>";
    for (int r = 2; r <= uses + 1; ++r)
        book.sheet += "<row r=\"" + QByteArray::number(r) + "\"><c r=\"A" + QByteArray::number(r) +
                      "\"><f t=\"shared\" si=\"0\"/></c></row>";
    book.sheet += "</sheetData>";
    return book;
}
