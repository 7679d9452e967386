/*
 * Tests the HACCP prints, which fill Word and Excel templates from the data folder with the
 * institution's details and report each result through prompts and the status line. The fixture
 * resets INF to a single row holding the institution's name and the director's name parts, and
 * writeAll copies the HACCP templates into the data folder. Tests then damage, remove or keep
 * those templates before printing, either through a button of the frmHASSP window or directly
 * through GenerateHaccpDocuments. The checks read the saved documents, the prompt texts and the
 * status messages.
 */
#include "printfixture.h"

#include "core/globals.h"
#include "office/zippackage.h"
#include "reports/frmhassp.h"
#include "reports/haccp.h"
#include "settings/datafolder.h"
#include "templatecatalog.h"

#include <QDir>
#include <QFile>
#include <QPushButton>

using reports::DirectorInitials;

class HaccpTest : public PrintTest {
protected:
    void SetUp() override {
        PrintTest::SetUp();
        // Emptying INF first leaves exactly one settings row, so the values added below are the
        // ones every document picks up. The name deliberately holds a CRLF line break.
        db().execute(QStringLiteral("DELETE FROM INF"));
        add(QStringLiteral("INF"), {{QStringLiteral("Naim"), QStringLiteral("МБДОУ \"Детский сад "
                                                                            "№ 5\"\r\nг. Тверь")},
                                    {QStringLiteral("ImDir"), QStringLiteral("Анна")},
                                    {QStringLiteral("OtchDir"), QStringLiteral("Петровна")},
                                    {QStringLiteral("FamDir"), QStringLiteral("Смирнова")}});
    }
    void writeAll() {
        // HaccpTemplates(8) uses the same index with which GenerateHaccpDocuments makes all the
        // documents at once, so this writes the templates for every document.
        for (const QString& name : reports::HaccpTemplates(8))
            ASSERT_TRUE(writeTemplate(QStringLiteral("Шаблоны ХАССП/") + name));
    }
};

TEST(HaccpValues, DirectorInitials) {
    // The initials take the first letter of the name and of the patronymic, each followed by a
    // dot, and then the surname. An absent part is skipped, but an empty patronymic still adds its
    // dot, giving "А..Смирнова". With no parts at all the result is empty.
    const std::optional<QString> none;
    EXPECT_EQ(DirectorInitials(QStringLiteral("Анна"), QStringLiteral("Петровна"),
                               QStringLiteral("Смирнова")),
              QStringLiteral("А.П.Смирнова"));
    EXPECT_EQ(DirectorInitials(QStringLiteral("Анна"), none, QStringLiteral("Смирнова")),
              QStringLiteral("А.Смирнова"));
    EXPECT_EQ(DirectorInitials(none, none, none), QString());
    EXPECT_EQ(DirectorInitials(QStringLiteral("Анна"), QString(), QStringLiteral("Смирнова")),
              QStringLiteral("А..Смирнова"));
    // УбратьКвадратики turns a CRLF pair into a lone CR.
    EXPECT_EQ(reports::frmHASSP::УбратьКвадратики(QStringLiteral("а\r\nб")),
              QStringLiteral("а\rб"));
}

TEST_F(HaccpTest, EachButtonMakesItsDocumentFilled) {
    writeAll();
    reports::frmHASSP window;
    // Index 5 is not clicked here. Each click must save one document named after its template's
    // base name and report it in exactly one prompt.
    const int buttons[] = {0, 1, 2, 3, 4, 6, 7};
    for (int index : buttons) {
        m_prompts->clear();
        window.button(index)->click();
        const QString stem = QFileInfo(reports::HaccpTemplates(index).first()).completeBaseName();
        ASSERT_TRUE(documents().contains(stem + QStringLiteral(".docx"))) << index;
        const QString text = documentText(stem + QStringLiteral(".docx"));
        // A leftover '<' means an angle-bracket marker was not filled.
        EXPECT_FALSE(text.contains(QLatin1Char('<'))) << index;
        EXPECT_TRUE(text.contains(QStringLiteral("А.П.Смирнова")) ||
                    text.contains(QStringLiteral("МБДОУ")))
            << index;
        EXPECT_EQ(m_prompts->texts(),
                  QStringList{QStringLiteral("Печатная форма выполнена и сохранена в файле \"") +
                              stem + QStringLiteral(".docx\".")});
    }
    // The chart's text box shows the name's CRLF as a single line break.
    const QString chart = documentText(QStringLiteral("Блок-схема-производства.docx"));
    EXPECT_TRUE(
        chart.contains(QStringLiteral("МБДОУ \"Детский сад № 5\"\nг. Тверь"))); // a text box
    EXPECT_TRUE(chart.contains(QStringLiteral("15.03.2026")));
    // A second plan gets a free name.
    window.button(1)->click();
    // The existing "План ХАССП.docx" is kept, and the new one takes the first free " (1)" suffix.
    EXPECT_TRUE(documents().contains(QStringLiteral("План ХАССП (1).docx")));
}

TEST_F(HaccpTest, AMarkerSplitAcrossRunsIsFilled) {
    writeAll();
    const QString path =
        settings::dataPath(QStringLiteral("Шаблоны/Шаблоны ХАССП/План ХАССП.docx"));
    office::ZipPackage package = office::ZipPackage::read(path);
    QString xml = QString::fromUtf8(package.entry(QStringLiteral("word/document.xml")));
    // The marker must be present as escaped text before it is split; otherwise the replace would
    // change nothing and the check below would prove nothing.
    ASSERT_TRUE(xml.contains(QStringLiteral("&lt;ФИОЗавДОО&gt;")));
    // Breaking the marker over two runs, the second one bold, checks that a marker split by run
    // boundaries and formatting is still found and filled.
    xml.replace(QStringLiteral("&lt;ФИОЗавДОО&gt;"),
                QStringLiteral("&lt;ФИОЗав</w:t></w:r><w:r><w:rPr><w:b/></w:rPr><w:t>ДОО&gt;"));
    package.setEntry(QStringLiteral("word/document.xml"), xml.toUtf8());
    package.write(path);
    reports::GenerateHaccpDocuments(1);
    EXPECT_TRUE(
        documentText(QStringLiteral("План ХАССП.docx")).contains(QStringLiteral("А.П.Смирнова")));
}

TEST_F(HaccpTest, AllDocumentsSkipAMissingTemplateAndEndWithTheEquipment) {
    writeAll();
    ASSERT_TRUE(
        writeTemplate(QStringLiteral("Перечень технологического оборудования (шаблон).xlsx")));
    // With the plan's template removed, the print of all documents must warn once and go on with
    // the others.
    QFile::remove(settings::dataPath(QStringLiteral("Шаблоны/Шаблоны ХАССП/План ХАССП.docx")));
    // ROOM_JUR links the room to the equipment, and the room's name then appears in the equipment
    // list next to the equipment's model.
    const auto room =
        add(QStringLiteral("ROOM"), {{QStringLiteral("Name"), QStringLiteral("Горячий цех")}});
    const auto stove = add(QStringLiteral("OBORUDOV"),
                           {{QStringLiteral("Naim"), QStringLiteral("Плита электрическая")},
                            {QStringLiteral("Marka"), QStringLiteral("ЭП-4ЖШ")}});
    add(QStringLiteral("ROOM_JUR"),
        {{QStringLiteral("idRoom"), Id(room)}, {QStringLiteral("idObor"), Id(stove)}});
    reports::GenerateHaccpDocuments(8);
    EXPECT_EQ(documents().size(), 7); // six documents and the equipment list
    EXPECT_TRUE(
        documents().contains(QStringLiteral("Перечень технологического оборудования.xlsx")));
    const QStringList texts = m_prompts->texts();
    EXPECT_EQ(
        texts.count(QStringLiteral("Шаблон документа по ХАССП не найден. Без шаблона документ "
                                   "не может быть распечатан.")),
        1);
    EXPECT_EQ(texts.last(), QStringLiteral("Печатные формы документов по ХАССП выполнены."));
    office::Workbook list = printed(QStringLiteral("Перечень технологического оборудования.xlsx"));
    // Row 4 holds the linked pair: column 2 has the room and column 4 has the model.
    EXPECT_EQ(list.sheet(0).text(4, 2), QStringLiteral("Горячий цех"));
    EXPECT_EQ(list.sheet(0).text(4, 4), QStringLiteral("ЭП-4ЖШ"));
}

// A damaged template is named with what is wrong with it, as a refusal rather than an
// unexpected error, and nothing is printed from it.
TEST_F(HaccpTest, ADamagedTemplateIsNamedAndNothingIsPrinted) {
    const QString name = reports::HaccpTemplates(0).first();
    const QString path = settings::dataPath(QStringLiteral("Шаблоны/Шаблоны ХАССП/") + name);
    // Builds a UTF-16 body: a little-endian byte order mark followed by the string's code units as
    // raw bytes.
    const auto utf16 = [](const QString& text) {
        return QByteArray("\xFF\xFE") +
               QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    };
    const QString body = QStringLiteral(
        "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">"
        "<w:body><w:p><w:r><w:t>%1</w:t></w:r></w:p></w:body></w:document>");
    // Each case breaks the template in a different way: text that cannot be decoded, a character
    // reference XML forbids, or a file that cannot be opened as an archive. The first two report
    // the document reason and the last reports the archive reason.
    const struct {
        const char* title;
        QByteArray part; // the document's text part; none: the file is no archive at all
        QString reason;
    } cases[] = {
        {"UTF-16 with an unpaired surrogate", utf16(body.arg(QChar(0xD800))),
         QStringLiteral("Документ \"%1\" повреждён.")},
        {"a reference to the character 0", body.arg(QStringLiteral("&#0;")).toUtf8(),
         QStringLiteral("Документ \"%1\" повреждён.")},
        {"no archive", {}, QStringLiteral("Файл \"%1\" повреждён или не является архивом.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        // A fresh template is written before each case, so damage from the previous case does not
        // carry over.
        ASSERT_TRUE(writeTemplate(QStringLiteral("Шаблоны ХАССП/") + name));
        if (c.part.isEmpty()) {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("PK\x03\x04 не архив");
        } else {
            office::ZipPackage package = office::ZipPackage::read(path);
            package.setEntry(QStringLiteral("word/document.xml"), c.part);
            package.write(path);
        }
        m_prompts->clear();
        reports::GenerateHaccpDocuments(0);
        // Exactly one critical message is expected, naming the template, the reason and the folder
        // in which to replace it. No document may be saved.
        ASSERT_EQ(m_prompts->messages().size(), 1u);
        EXPECT_EQ(m_prompts->messages()[0].icon, prompt::Icon::Critical);
        EXPECT_EQ(m_prompts->texts()[0],
                  QStringLiteral("Шаблон документа по ХАССП \"%1\" не удалось прочитать: %2 "
                                 "Документ не распечатан. Замените шаблон в папке \"%3\".")
                      .arg(name, c.reason.arg(name), QFileInfo(path).absolutePath()));
        EXPECT_EQ(m_status.last(), QStringLiteral("Печатная форма документа не выполнена."));
        EXPECT_TRUE(documents().isEmpty());
    }
}

TEST_F(HaccpTest, NoSettingsRowOrTemplateMakesNothing) {
    // With no templates written yet, the print stops at the not-found warning.
    reports::GenerateHaccpDocuments(0);
    EXPECT_EQ(m_prompts->texts(), QStringList{QStringLiteral(
                                      "Шаблон документа по ХАССП не найден. Без шаблона документ "
                                      "не может быть распечатан.")});
    EXPECT_EQ(m_status.last(), QStringLiteral("Печатная форма документа не выполнена."));
    writeAll();
    // With the templates present but no INF row, the print gives the unexpected-error message and
    // saves nothing.
    db().execute(QStringLiteral("DELETE FROM INF"));
    m_prompts->clear();
    reports::GenerateHaccpDocuments(0);
    EXPECT_EQ(m_prompts->texts(),
              QStringList{QStringLiteral("Произошла непредвиденная ошибка. Нет информации для "
                                         "заполнения. Проверьте полноту и корректность заполнения "
                                         "информации в программе и попробуйте снова.")});
    EXPECT_TRUE(documents().isEmpty());
}

TEST_F(HaccpTest, EveryTemplateOfThePrintsOpens) {
    const QString folder = settings::dataPath(QStringLiteral("Шаблоны"));
    // Every template in the report catalog is written and opened. Word templates must contain the
    // "<ДОО>" marker, and all others must open as workbooks without throwing.
    for (const templates::TemplateFile& file : templates::ReportTemplates()) {
        ASSERT_TRUE(templates::WriteTemplate(folder, file.relativePath));
        const QString path = QDir(folder).filePath(file.relativePath);
        if (file.relativePath.endsWith(QLatin1String(".docx"))) {
            const QString text = office::DocxTemplate::open(path).text();
            EXPECT_TRUE(text.contains(QStringLiteral("<ДОО>"))) << file.relativePath.toStdString();
        } else {
            EXPECT_NO_THROW(office::Workbook::open(path)) << file.relativePath.toStdString();
        }
    }
}
