/*
 * Tests DocxTemplate: opening a package, filling angle-bracket markers, saving, and reading the
 * text back. kBody holds the hard cases in one document: a marker split over runs of different
 * look, a marker inside a text box, repeated and unknown markers, and a lone blank. The fixture's
 * makeTemplate wraps that body with a content-types entry, a header holding a marker and an image,
 * so a test can check both what fill changes and what it leaves alone. The other tests build bare
 * packages with bodyOnly to check line breaks in values, many markers, deep nesting and the
 * refusals.
 */
#include "office/docxtemplate.h"
#include "office/officeerror.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace office;

namespace {

const char* kBody =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
    R"(<w:document xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main"><w:body>)"
    // Split over three runs, as Word does after an edit or a spelling mark.
    R"(<w:p><w:r><w:t xml:space="preserve">Заведующий: &lt;ФИО</w:t></w:r><w:r><w:rPr><w:b/></w:rPr><w:t>ЗавД</w:t></w:r><w:r><w:t>ОО&gt; утвердил</w:t></w:r></w:p>)"
    // A text box anchored in a paragraph, with its own paragraph and marker.
    R"(<w:p><w:r><w:t>Дата: &lt;ДатаТек&gt;</w:t></w:r><w:r><w:drawing><w:txbxContent><w:p><w:r><w:t>&lt;ДОО&gt;</w:t></w:r></w:p></w:txbxContent></w:drawing></w:r></w:p>)"
    R"(<w:p><w:r><w:t>&lt;ДОО&gt; и снова &lt;ДОО&gt;, без &lt;Чужого&gt;</w:t></w:r></w:p>)"
    R"(<w:p><w:r><w:t xml:space="preserve"> </w:t></w:r></w:p>)"
    R"(</w:body></w:document>)";

class DocxTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString path(const QString& name) const { return dir.filePath(name); }

    // mainType becomes part of the main document's content type. Called with "template", it makes
    // the package a template, so the first test can show that saving turns it into a document.
    void makeTemplate(const QString& name, const char* mainType) {
        ZipPackage z;
        z.setEntry(
            "[Content_Types].xml",
            QByteArray(
                R"(<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"><Override PartName="/word/document.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.)") +
                mainType + R"(.main+xml"/></Types>)");
        z.setEntry("word/document.xml", kBody);
        z.setEntry(
            "word/header1.xml",
            R"(<w:hdr xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main"><w:p><w:r><w:t>&lt;ДОО&gt;</w:t></w:r></w:p></w:hdr>)");
        z.setEntry("word/media/logo.png", QByteArray("\x89PNG\r\n", 6));
        z.write(path(name));
    }
};

TEST_F(DocxTest, MarkersAreFilledInBodyTextBoxesAndHeaders) {
    makeTemplate(QStringLiteral("Политика.dotx"), "template");
    DocxTemplate doc = DocxTemplate::open(path("Политика.dotx"));
    const int replaced = doc.fill({{QStringLiteral("<ДОО>"), QStringLiteral("Детский сад\r\n№ 5")},
                                   {QStringLiteral("<ФИОЗавДОО>"), QStringLiteral("А.Б.Иванова")},
                                   {QStringLiteral("<ДатаТек>"), QStringLiteral("05.03.2024")}});
    // The six are one marker each for the name and the date, one in the text box, two in the third
    // paragraph and one in the header. <Чужого> has no value and is not counted.
    EXPECT_EQ(replaced, 6);
    doc.save(path("Политика.docx"));

    DocxTemplate saved = DocxTemplate::open(path("Политика.docx"));
    const QStringList lines = saved.text().split(u'\n');
    // Eight lines because the value's CRLF starts a new paragraph wherever <ДОО> lands: the text
    // box becomes two lines and the third paragraph three. The header, though filled, is not part
    // of text().
    ASSERT_EQ(lines.size(), 8) << saved.text().toStdString();
    EXPECT_EQ(lines[0], "Заведующий: А.Б.Иванова утвердил");
    EXPECT_EQ(lines[1], "Дата: 05.03.2024");
    EXPECT_EQ(lines[2] + u'\n' + lines[3], "Детский сад\n№ 5"); // the text box
    EXPECT_EQ(lines[4], "Детский сад");
    EXPECT_EQ(lines[5], "№ 5 и снова Детский сад");
    EXPECT_EQ(lines[6], "№ 5, без <Чужого>"); // an unknown marker stays
    EXPECT_EQ(lines[7], " ");                 // a lone blank survives

    // The saved file is a document, its other parts untouched.
    ZipPackage z = ZipPackage::read(path("Политика.docx"));
    // The template was made with the template main type, so this shows that saving changes the
    // package's declared type to a document.
    EXPECT_TRUE(z.entry("[Content_Types].xml").contains("wordprocessingml.document.main+xml"));
    EXPECT_EQ(z.entry("word/media/logo.png"), QByteArray("\x89PNG\r\n", 6));
    EXPECT_TRUE(QString::fromUtf8(z.entry("word/header1.xml")).contains("Детский сад"));
}

// A document of its own body text only, for the cases below.
QByteArray bodyOnly(const QByteArray& body) {
    // With no content-types entry and no XML declaration, these packages show that open accepts a
    // package holding only word/document.xml.
    return R"(<w:document xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main"><w:body>)" +
           body + "</w:body></w:document>";
}

// A value's line break starts a paragraph of the same look: a justified line ended by a break
// would be stretched across the page. The text after the marker follows on the new paragraph.
TEST_F(DocxTest, LineBreakOfValueStartsParagraphOfSameLook) {
    ZipPackage z;
    z.setEntry("word/document.xml",
               bodyOnly(R"(<w:p><w:pPr><w:jc w:val="both"/></w:pPr><w:r><w:rPr><w:b/></w:rPr>)"
                        R"(<w:t>Организация: &lt;ДОО&gt; города</w:t></w:r><w:r><w:t> N</w:t>)"
                        R"(</w:r></w:p>)"));
    z.write(path("t.docx"));
    DocxTemplate doc = DocxTemplate::open(path("t.docx"));
    // Both the lone CR and the CRLF break the value, giving three paragraphs in all.
    doc.fill({{QStringLiteral("<ДОО>"), QStringLiteral("МБДОУ\rДетский сад\r\n№ 5")}});
    doc.save(path("out.docx"));
    const QString xml =
        QString::fromUtf8(ZipPackage::read(path("out.docx")).entry("word/document.xml"));
    EXPECT_EQ(xml.count(QStringLiteral("<w:p>")), 3) << xml.toStdString();
    EXPECT_EQ(xml.count(QStringLiteral("<w:jc w:val=\"both\"/>")), 3);
    // Each new paragraph copies the bold look of the run that held the marker, giving three bold
    // marks. The plain " N" run follows "города" on the last paragraph unchanged.
    EXPECT_EQ(xml.count(QStringLiteral("<w:b/>")), 3);
    EXPECT_FALSE(xml.contains(QStringLiteral("w:br")));
    EXPECT_EQ(DocxTemplate::open(path("out.docx")).text(),
              QStringLiteral("Организация: МБДОУ\nДетский сад\n№ 5 города N"));
}

TEST_F(DocxTest, ManyMarkersInOneParagraphAreFilledInOnePass) {
    const int count = 20000;
    // Half of them split over two runs, as the word processor splits text.
    QByteArray runs;
    // Each pass adds two markers, the first split between runs at its closing bracket. So 10000
    // passes give the 20000 that fill must report, and the text reads "5 5 " per pass.
    for (int i = 0; i < count / 2; ++i)
        runs += "<w:r><w:t>&lt;Кол</w:t></w:r><w:r><w:t>&gt; &lt;Кол&gt; </w:t></w:r>";
    ZipPackage z;
    z.setEntry("word/document.xml", bodyOnly("<w:p>" + runs + "</w:p>"));
    z.write(path("акт.docx"));
    DocxTemplate doc = DocxTemplate::open(path("акт.docx"));
    EXPECT_EQ(doc.fill({{QStringLiteral("<Кол>"), QStringLiteral("5")}}), count);
    doc.save(path("акт готов.docx"));
    const QString text = DocxTemplate::open(path("акт готов.docx")).text();
    EXPECT_EQ(text, QStringLiteral("5 ").repeated(count));
}

TEST_F(DocxTest, DeeplyNestedAndWronglyEncodedDocumentsEndWell) {
    // fill must still reach the one marker under 60000 nested content controls, and text() must
    // return only its value.
    const int depth = 60000; // as deep as a part within the size limit can go
    ZipPackage deep;
    deep.setEntry("word/document.xml",
                  bodyOnly(QByteArray("<w:sdt><w:sdtContent>").repeated(depth) +
                           "<w:p><w:r><w:t>&lt;ДОО&gt;</w:t></w:r></w:p>" +
                           QByteArray("</w:sdtContent></w:sdt>").repeated(depth)));
    deep.write(path("глубокий.docx"));
    DocxTemplate doc = DocxTemplate::open(path("глубокий.docx"));
    EXPECT_EQ(doc.fill({{QStringLiteral("<ДОО>"), QStringLiteral("Детский сад")}}), 1);
    doc.save(path("глубокий готов.docx"));
    EXPECT_EQ(DocxTemplate::open(path("глубокий готов.docx")).text(), "Детский сад");

    ZipPackage cp1251;
    cp1251.setEntry("word/document.xml",
                    bodyOnly("<w:p><w:r><w:t>\xcc\xe5\xed\xfe</w:t></w:r></w:p>"));
    cp1251.write(path("кодировка.docx"));
    try {
        DocxTemplate::open(path("кодировка.docx"));
        ADD_FAILURE() << "opened";
    } catch (const OfficeError& e) {
        // The message names the file by its bare name in quotes, not by its full path.
        EXPECT_TRUE(e.message().contains("\"кодировка.docx\"")) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains("UTF-8")) << e.message().toStdString();
    }
}

TEST_F(DocxTest, BadTemplatesAreRefused) {
    ZipPackage workbook;
    workbook.setEntry("xl/workbook.xml", "<workbook/>");
    workbook.write(path("книга.docx"));
    ZipPackage broken;
    broken.setEntry("word/document.xml", "<w:document><w:body>");
    broken.write(path("битый.docx"));
    // A missing file, a package without word/document.xml and a body left unclosed are each
    // refused with an OfficeError naming the file.
    for (const char* name : {"нет.docx", "книга.docx", "битый.docx"}) {
        try {
            DocxTemplate::open(path(QString::fromUtf8(name)));
            ADD_FAILURE() << name;
        } catch (const OfficeError& e) {
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(name))) << e.message().toStdString();
        }
    }
}

} // namespace
