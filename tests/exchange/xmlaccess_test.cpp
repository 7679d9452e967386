// Loading package files (encodings, refusals, format errors) and finding their elements.
#include "exchangefixture.h"

#include "exchange/xmlaccess.h"

using namespace exchange;

namespace {

// Encodes the test strings as windows-1251 bytes. ASCII passes unchanged, and U+0410 to U+044F map
// by offset from 0xC0 upward, so U+0416 gives 0xC6. Three other code points map one by one, and
// any other character is left out.
QByteArray cp1251(const QString& text) {
    // The Cyrillic letters of the tests fall in one run of the code page.
    QByteArray out;
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x80)
            out += static_cast<char>(u);
        else if (u >= 0x0410 && u <= 0x044F)
            out += static_cast<char>(0xC0 + (u - 0x0410));
        else if (u == 0x0401)
            out += static_cast<char>(0xA8);
        else if (u == 0x0451)
            out += static_cast<char>(0xB8);
        else if (u == 0x2116)
            out += static_cast<char>(0xB9);
    }
    return out;
}

// One row of the loading table: the bytes fed to LoadXmlBytes and what must follow from them.
struct LoadCase {
    const char* title;
    QByteArray bytes;
    // Whether loading should succeed; it selects which of the last two fields is checked.
    bool loads;
    QString name;      // the first product's name, when it loads
    QString inMessage; // a part of the refusal's text, when it does not
};

} // namespace

// Every case loads under the file name "Продукты.xml", which refusals quote. Bytes with no
// declaration or mark are read as UTF-8, and a declared encoding name matches regardless of case.
// A DOCTYPE, a bad byte, a truncated file, a reference to code 0 outside a comment, or a missing
// root each refuse the file.
TEST(XmlLoad, EncodingsAndRefusals) {
    const QString body = QStringLiteral("<entities><pname>Ёжевика №1</pname></entities>");
    // The half-pair literal passes its length, 18, because its embedded zero bytes would otherwise
    // end the string early.
    const std::vector<LoadCase> cases = {
        {"UTF-8 without a declaration", body.toUtf8(), true, QStringLiteral("Ёжевика №1"), {}},
        {"UTF-8 with its byte-order mark",
         "\xEF\xBB\xBF" + body.toUtf8(),
         true,
         QStringLiteral("Ёжевика №1"),
         {}},
        {"windows-1251 as declared",
         cp1251(QStringLiteral("<?xml version=\"1.0\" encoding=\"windows-1251\"?>") + body),
         true,
         QStringLiteral("Ёжевика №1"),
         {}},
        {"declared name in capitals",
         cp1251(QStringLiteral("<?xml version='1.0' encoding='WINDOWS-1251'?>") + body),
         true,
         QStringLiteral("Ёжевика №1"),
         {}},
        {"UTF-16 with its mark",
         QByteArray("\xFF\xFE") +
             QByteArray(reinterpret_cast<const char*>(body.utf16()), body.size() * 2),
         true,
         QStringLiteral("Ёжевика №1"),
         {}},
        // The decoder passes half a pair on; UTF-8 would make another character of it.
        {"UTF-16 with half a surrogate pair",
         QByteArray("\xFF\xFE<\0p\0>\0\x00\xD8<\0/\0p\0>\0", 18),
         false,
         {},
         QStringLiteral("недопустимые в кодировке UTF-16 (файл «Продукты.xml»)")},
        {"windows-1251 bytes in a UTF-8 file",
         cp1251(body),
         false,
         {},
         QStringLiteral("недопустимые в кодировке UTF-8 (файл «Продукты.xml»)")},
        {"a byte windows-1251 lacks",
         QByteArray("<?xml version=\"1.0\" encoding=\"windows-1251\"?><entities>\x98</entities>"),
         false,
         {},
         QStringLiteral("байт 0x98, недопустимый в кодировке windows-1251")},
        {"an unknown encoding",
         QByteArray("<?xml version=\"1.0\" encoding=\"koi8-u\"?><entities/>"),
         false,
         {},
         QStringLiteral("неизвестной кодировке «koi8-u»")},
        {"a document type",
         QByteArray("<?xml version=\"1.0\"?><!DOCTYPE entities [<!ENTITY big \"x\">]>"
                    "<entities>&big;</entities>"),
         false,
         {},
         QStringLiteral("DOCTYPE")},
        {"a truncated file",
         QByteArray("<entities>\n  <products>\n    <pname>Соль"),
         false,
         {},
         QStringLiteral("(файл «Продукты.xml», строка 3, позиция")},
        {"a character reference to nothing, which would cut the name",
         QByteArray("<entities>\n<pname>Ежевика&#x00;№1</pname></entities>"),
         false,
         {},
         QStringLiteral("с кодом 0, недопустимый в XML (файл «Продукты.xml», строка 2, позиция")},
        {"the same characters in a comment, which are only text",
         QByteArray("<entities><!-- &#0; --><pname>Ёжевика №1</pname></entities>"),
         true,
         QStringLiteral("Ёжевика №1"),
         {}},
        {"no root element",
         QByteArray("<?xml version=\"1.0\"?>"),
         false,
         {},
         QStringLiteral("В файле нет корневого элемента")},
    };
    for (const LoadCase& c : cases) {
        // Names the case in any failure message.
        SCOPED_TRACE(c.title);
        XmlDocument document;
        // An empty result means the document loaded; otherwise the result carries the refusal's
        // number and reason.
        const auto error = LoadXmlBytes(c.bytes, QStringLiteral("Продукты.xml"), document);
        // A wrong outcome ends the whole test, not just this case, and prints the reason if there
        // is one.
        ASSERT_EQ(!error, c.loads) << (error ? error->reason.toStdString() : std::string());
        if (c.loads) {
            // Finds the first pname element at any depth.
            EXPECT_EQ(DescendantText(document.document(), QStringLiteral("pname")), c.name);
        } else {
            // Each refusal is framed by a fixed opening with its number and a fixed closing,
            // around the case's own text.
            const QString text = FormatErrorText(*error);
            EXPECT_TRUE(text.startsWith(QStringLiteral("Обнаружены ошибки в формате файла. ") +
                                        QString::number(error->number) + QLatin1Char(' ')));
            EXPECT_TRUE(text.endsWith(QStringLiteral(" Файл не был открыт.")))
                << text.toStdString();
            EXPECT_TRUE(text.contains(c.inMessage)) << text.toStdString();
        }
    }
}

// Only &amp; among named entities is resolved; others stay as text. Character references are
// resolved, whitespace-only text between elements is dropped, and comments stay as children.
TEST(XmlLoad, EntitiesAreNeverExpandedAndBlankTextIsDropped) {
    XmlDocument document;
    ASSERT_FALSE(LoadXmlBytes(
        "<entities>\n  <!-- заголовок -->\n  <a>&amp;&undefined;&#1025;</a>\n</entities>",
        QStringLiteral("x.xml"), document));
    const pugi::xml_node root = document.root();
    // The comment is the first child; the blank lines between elements are gone.
    EXPECT_EQ(NodeText(ChildAt(root, 0)), QStringLiteral(" заголовок "));
    EXPECT_EQ(NodeName(ChildAt(root, 1)), QStringLiteral("a"));
    // Past the last child, ChildAt gives a null node, which tests false.
    EXPECT_FALSE(ChildAt(root, 2));
    // &amp; gave "&", the undefined entity stayed literal, and &#1025; became a letter.
    EXPECT_EQ(NodeText(ChildAt(root, 1)), QStringLiteral("&&undefined;Ё"));
}

// Paths start at the root element's name and run down element names. The search starts at the
// given node, so the second recipe finds its own author.
TEST(XmlFind, PathsFromANodeOrTheRoot) {
    XmlDocument document;
    ASSERT_FALSE(
        LoadXmlBytes("<entities><title>Сборник</title>"
                     "<recipe><name>Первое</name><author><namesh>А</namesh></author></recipe>"
                     "<recipe><name>Второе</name><author code=\"7\"><namesh>Б</namesh></author>"
                     "<ingredient><author>не то</author></ingredient></recipe></entities>",
                     QStringLiteral("x.xml"), document));
    const pugi::xml_node root = document.root();
    // Index 2 counts elements only: the title is 0, so this is the second recipe.
    const pugi::xml_node second = ChildElementAt(root, 2);
    const QString author = QStringLiteral("entities/recipe/author");
    // From the root, the first recipe's author is the first match.
    EXPECT_EQ(NodeText(XmlFindElement(root, author)), QStringLiteral("А"));
    EXPECT_EQ(NodeText(XmlFindElement(second, author)), QStringLiteral("Б"));
    // An attribute path gives the element that carries it.
    const pugi::xml_node withCode = XmlFindElement(root, author + QStringLiteral("/@code"));
    EXPECT_EQ(NodeName(withCode), QStringLiteral("author"));
    EXPECT_EQ(NodeText(withCode), QStringLiteral("Б"));
    EXPECT_TRUE(XmlHasAttributes(withCode));
    EXPECT_FALSE(XmlHasAttributes(root));
    // The path must be the whole path from the root: a deeper "author" does not match it.
    EXPECT_EQ(
        XmlNodePath(XmlFindElement(second, QStringLiteral("entities/recipe/ingredient/author"))),
        QStringLiteral("entities/recipe/ingredient/author"));
    // Nothing is found for a path that does not start at the root's name, a name in other case, an
    // empty path, or a search starting at a text node.
    EXPECT_FALSE(XmlFindElement(root, QStringLiteral("recipe/author")));
    EXPECT_FALSE(XmlFindElement(root, QStringLiteral("entities/Recipe/author")));
    EXPECT_FALSE(XmlFindElement(root, QString()));
    EXPECT_FALSE(XmlFindElement(ChildAt(ChildAt(root, 0), 0), QStringLiteral("entities/title")));
    EXPECT_EQ(XmlNodePath(root), QStringLiteral("entities"));
}

// A chain of 100000 nested elements must not exhaust the stack. Search and text gathering still
// reach the bottom, and the expected path of the deep element is empty.
TEST(XmlFind, DeepNestingIsWalkedWithoutRecursion) {
    QByteArray text = "<entities>";
    for (int i = 0; i < 100000; ++i)
        text += "<a>";
    text += "<pname>дно</pname>";
    for (int i = 0; i < 100000; ++i)
        text += "</a>";
    text += "</entities>";
    XmlDocument document;
    ASSERT_FALSE(LoadXmlBytes(text, QStringLiteral("x.xml"), document));
    EXPECT_EQ(DescendantText(document.root(), QStringLiteral("pname")), QStringLiteral("дно"));
    // The root's text takes in text from its descendants.
    EXPECT_EQ(NodeText(document.root()), QStringLiteral("дно"));
    EXPECT_EQ(XmlNodePath(FirstDescendant(document.root(), QStringLiteral("pname"))), QString());
}
