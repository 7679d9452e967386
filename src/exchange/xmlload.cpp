// Loading a package file: its encoding turned into UTF-8 before the parser sees it, and
// every refusal told in the program's words.
#include "xmlaccess.h"

#include "packagebounds.h"

#include "files/safefiles.h"
#include "office/xmlscan.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>

#include <QHash>
#include <QMutex>

#include <algorithm>
#include <variant>

namespace exchange {

namespace {

// Our own numbers for refusals the parser does not make itself.
constexpr int UnreadableFile = 100;
constexpr int InvalidBytes = 101;
constexpr int UnknownEncoding = 102;
constexpr int DocumentTypeRefused = 103;
constexpr int NullCharacter = 104;
constexpr int FileTooLarge = 105;
constexpr int OverlongValue = 106;

// The upper half of windows-1251; 0 marks the one byte the code page leaves undefined.
constexpr char16_t Cp1251High[128] = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409,
    0x2039, 0x040A, 0x040C, 0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x0000, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, 0x00A0,
    0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB,
    0x00AC, 0x00AD, 0x00AE, 0x0407, 0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6,
    0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457};

// Decodes windows-1251; nothing when a byte is not in the code page (its offset in bad).
std::optional<QString> decodeCp1251(const QByteArray& bytes, qsizetype* bad) {
    QString out;
    out.reserve(bytes.size());
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (b < 0x80) {
            out += QChar(b);
        } else if (b >= 0xC0) {
            out += QChar(static_cast<char16_t>(0x0410 + (b - 0xC0)));
        } else if (Cp1251High[b - 0x80] != 0) {
            out += QChar(Cp1251High[b - 0x80]);
        } else {
            *bad = i;
            return std::nullopt;
        }
    }
    return out;
}

QString position(const QByteArray& utf8, qsizetype offset) {
    offset = std::clamp<qsizetype>(offset, 0, utf8.size());
    const QByteArray before = utf8.left(offset);
    const qsizetype line = before.count('\n') + 1;
    const qsizetype lineStart = before.lastIndexOf('\n') + 1;
    const qsizetype column = QString::fromUtf8(before.mid(lineStart)).size() + 1;
    return QStringLiteral("строка %1, позиция %2").arg(line).arg(column);
}

QString parseReason(pugi::xml_parse_status status) {
    switch (status) {
    case pugi::status_out_of_memory:
        return QStringLiteral("Недостаточно памяти для разбора файла");
    case pugi::status_unrecognized_tag:
        return QStringLiteral("Неверное имя тега");
    case pugi::status_bad_pi:
        return QStringLiteral("Ошибка в объявлении XML или инструкции обработки");
    case pugi::status_bad_comment:
        return QStringLiteral("Ошибка в комментарии");
    case pugi::status_bad_cdata:
        return QStringLiteral("Ошибка в разделе CDATA");
    case pugi::status_bad_doctype:
        return QStringLiteral("Ошибка в определении типа документа");
    case pugi::status_bad_pcdata:
        return QStringLiteral("Ошибка в тексте элемента");
    case pugi::status_bad_start_element:
        return QStringLiteral("Ошибка в открывающем теге элемента");
    case pugi::status_bad_attribute:
        return QStringLiteral("Ошибка в атрибуте элемента");
    case pugi::status_bad_end_element:
        return QStringLiteral("Ошибка в закрывающем теге элемента");
    case pugi::status_end_element_mismatch:
        return QStringLiteral("Закрывающий тег не соответствует открывающему, или файл оборван");
    case pugi::status_no_document_element:
        return QStringLiteral("В файле нет корневого элемента");
    default:
        return QStringLiteral("Файл не является документом XML");
    }
}

// The encoding the declaration names, in lower case; empty when it names none.
QString declaredEncoding(const QByteArray& bytes) {
    static const QRegularExpression re(
        QStringLiteral("^\\s*<\\?xml[^>]*?encoding\\s*=\\s*[\"']([^\"']*)[\"']"));
    const auto m = re.match(QString::fromLatin1(bytes.left(512)));
    return m.hasMatch() ? m.captured(1).trimmed().toLower() : QString();
}

XmlLoadError refusal(int number, const QString& text, const QString& fileName) {
    return {number, text + QStringLiteral(" (файл «%1»).").arg(fileName)};
}

// The file's text as UTF-8, or why it cannot be read.
std::variant<QByteArray, XmlLoadError> toUtf8(const QByteArray& bytes, const QString& name) {
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return toUtf8(bytes.mid(3), name);
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        QStringDecoder utf16(bytes.startsWith("\xFF\xFE") ? QStringDecoder::Utf16LE
                                                          : QStringDecoder::Utf16BE,
                             QStringDecoder::Flag::Stateless);
        const QString text = utf16(bytes.mid(2));
        if (utf16.hasError() || office::xml::hasLoneSurrogate(text))
            return refusal(InvalidBytes,
                           QStringLiteral("Файл содержит байты, недопустимые в кодировке UTF-16"),
                           name);
        return text.toUtf8();
    }
    const QString encoding = declaredEncoding(bytes);
    static const QStringList utf8Names = {QString(), QStringLiteral("utf-8"),
                                          QStringLiteral("utf8"), QStringLiteral("us-ascii"),
                                          QStringLiteral("ascii")};
    static const QStringList cp1251Names = {QStringLiteral("windows-1251"),
                                            QStringLiteral("cp1251"), QStringLiteral("cp-1251"),
                                            QStringLiteral("x-cp1251")};
    if (utf8Names.contains(encoding)) {
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString decoded = utf8(bytes);
        if (utf8.hasError())
            return refusal(InvalidBytes,
                           QStringLiteral("Файл содержит байты, недопустимые в кодировке UTF-8"),
                           name);
        return bytes;
    }
    if (cp1251Names.contains(encoding)) {
        qsizetype bad = 0;
        const auto text = decodeCp1251(bytes, &bad);
        if (!text)
            return refusal(InvalidBytes,
                           QStringLiteral("Файл содержит байт 0x%1, недопустимый в кодировке "
                                          "windows-1251 (смещение %2)")
                               .arg(static_cast<unsigned char>(bytes[bad]), 2, 16, QLatin1Char('0'))
                               .arg(bad),
                           name);
        return text->toUtf8();
    }
    return refusal(UnknownEncoding,
                   QStringLiteral("Файл записан в неизвестной кодировке «%1»").arg(encoding), name);
}

XmlLoadError tooLargeToLoad(const QString& fileName) {
    return refusal(FileTooLarge, QStringLiteral("Файл слишком велик, чтобы его загрузить"),
                   fileName);
}

// A value longer than a value may hold, told with its element's place in the text.
XmlLoadError overlong(const QString& what, const pugi::xml_node& element, const QByteArray& utf8,
                      const QString& fileName) {
    return {OverlongValue,
            QStringLiteral("Значение %1 слишком длинное: больше %2 символов (файл «%3», %4).")
                .arg(what)
                .arg(bounds::kMaxValueChars)
                .arg(fileName, position(utf8, element.offset_debug()))};
}

// The loaded documents by their document node, so that a node read anywhere finds the text
// and the name of its file.
QMutex loadedLock;
QHash<const void*, const XmlDocument*>& loadedDocuments() {
    static QHash<const void*, const XmlDocument*> documents;
    return documents;
}

// The first value of the document longer than a value may hold: an element's own text (its
// text pieces together) or an attribute. An element whose text is spread over child elements
// is measured as it is read (NodeText).
std::optional<XmlLoadError> overlongValue(const pugi::xml_document& document,
                                          const QByteArray& utf8, const QString& fileName) {
    const auto refuse = [&](const QString& what, const pugi::xml_node& element) {
        return overlong(what, element, utf8, fileName);
    };
    pugi::xml_node node = document.first_child();
    while (node) {
        if (node.type() == pugi::node_element) {
            qsizetype chars = 0;
            for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling())
                if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata)
                    chars += bounds::utf8Chars(c.value());
            if (chars > bounds::kMaxValueChars)
                return refuse(QStringLiteral("элемента «%1»").arg(NodeName(node)), node);
            for (const pugi::xml_attribute a : node.attributes())
                if (bounds::utf8Chars(a.value()) > bounds::kMaxValueChars)
                    return refuse(QStringLiteral("атрибута «%1»").arg(QString::fromUtf8(a.name())),
                                  node);
        }
        // On in document order, without a stack: a deeply nested file is walked all the same.
        if (node.first_child()) {
            node = node.first_child();
            continue;
        }
        while (node && !node.next_sibling())
            node = node.parent();
        if (node)
            node = node.next_sibling();
    }
    return std::nullopt;
}

} // namespace

XmlDocument::XmlDocument() {
    const QMutexLocker lock(&loadedLock);
    loadedDocuments().insert(m_doc.internal_object(), this);
}

XmlDocument::~XmlDocument() {
    const QMutexLocker lock(&loadedLock);
    loadedDocuments().remove(m_doc.internal_object());
}

ValueTooLong::ValueTooLong(XmlLoadError error)
    : std::runtime_error(error.reason.toStdString()), m_error(std::move(error)) {}

// Thrown for an element of a loaded document whose whole text passes the bound.
[[noreturn]] void RefuseOverlongText(const pugi::xml_node& element) {
    const XmlDocument* document = nullptr;
    {
        const QMutexLocker lock(&loadedLock);
        document = loadedDocuments().value(element.root().internal_object());
    }
    const QString what = QStringLiteral("элемента «%1»").arg(NodeName(element));
    throw ValueTooLong(document ? overlong(what, element, document->text(), document->fileName())
                                : overlong(what, element, {}, {}));
}

QString FormatErrorText(const XmlLoadError& error) {
    return QStringLiteral("Обнаружены ошибки в формате файла. ") + QString::number(error.number) +
           QLatin1Char(' ') + error.reason + QLatin1Char(' ') +
           QStringLiteral("Файл не был открыт.");
}

std::optional<XmlLoadError> LoadXmlFile(const QString& path, XmlDocument& document) {
    const QString name = QFileInfo(path).fileName();
    QFile file;
    if (path.isEmpty() || !files::openRegular(file, path))
        return refusal(UnreadableFile, QStringLiteral("Не удалось прочитать файл"),
                       name.isEmpty() ? path : name);
    // Read no further than a package file may be; a longer file is refused, never cut.
    if (file.size() > bounds::kMaxUnpacked)
        return tooLargeToLoad(name);
    const QByteArray bytes = file.read(bounds::kMaxUnpacked + 1);
    if (bytes.size() > bounds::kMaxUnpacked)
        return tooLargeToLoad(name);
    if (file.error() != QFileDevice::NoError)
        return refusal(UnreadableFile, QStringLiteral("Не удалось прочитать файл"), name);
    auto error = LoadXmlBytes(bytes, name, document);
    document.setPath(path);
    return error;
}

std::optional<XmlLoadError> LoadXmlBytes(const QByteArray& bytes, const QString& fileName,
                                         XmlDocument& document) {
    document.document().reset();
    document.keepText({}, {});
    bounds::LoadCost cost;
    cost.feed(bytes.constData(), bytes.size());
    cost.finishFile();
    if (bytes.size() > bounds::kMaxUnpacked || cost.beyondBounds())
        return tooLargeToLoad(fileName);
    auto converted = toUtf8(bytes, fileName);
    if (auto* error = std::get_if<XmlLoadError>(&converted))
        return *error;
    const QByteArray utf8 = std::get<QByteArray>(std::move(converted));
    // The parser takes the character 0 for the end of the text: the file would look cut
    // short there.
    if (const qsizetype at = utf8.indexOf('\0'); at >= 0)
        return XmlLoadError{NullCharacter,
                            QStringLiteral("Символ с кодом 0, недопустимый в XML (файл «%1», %2).")
                                .arg(fileName, position(utf8, at))};
    // The parser would end a name at such a reference and keep what stands before it.
    if (const qsizetype at = office::xml::nullCharacterReference(utf8.constData(), utf8.size());
        at >= 0)
        return XmlLoadError{NullCharacter,
                            QStringLiteral("Ссылка на символ с кодом 0, недопустимый в XML "
                                           "(файл «%1», %2).")
                                .arg(fileName, position(utf8, at))};
    // The document type is parsed only so that it can be refused.
    const unsigned flags =
        pugi::parse_default | pugi::parse_comments | pugi::parse_declaration | pugi::parse_doctype;
    const pugi::xml_parse_result result = document.document().load_buffer(
        utf8.constData(), static_cast<size_t>(utf8.size()), flags, pugi::encoding_utf8);
    if (!result) {
        document.document().reset();
        return XmlLoadError{
            static_cast<int>(result.status),
            parseReason(result.status) +
                QStringLiteral(" (файл «%1», %2).").arg(fileName, position(utf8, result.offset))};
    }
    for (pugi::xml_node n = document.document().first_child(); n; n = n.next_sibling()) {
        if (n.type() == pugi::node_doctype) {
            document.document().reset();
            return refusal(DocumentTypeRefused,
                           QStringLiteral("Определение типа документа (DOCTYPE) не допускается"),
                           fileName);
        }
    }
    if (auto error = overlongValue(document.document(), utf8, fileName)) {
        document.document().reset();
        return error;
    }
    document.keepText(utf8, fileName);
    return std::nullopt;
}

} // namespace exchange
