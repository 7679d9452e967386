#include "office/xmlpart.h"

#include "office/officeerror.h"
#include "office/xmlscan.h"

#include <QRegularExpression>
#include <QStringDecoder>

#include <cstring>
#include <optional>
#include <vector>

namespace office::xml {

namespace {

bool startsAsUtf16(const QByteArray& data) {
    return data.startsWith("\xFF\xFE") || data.startsWith("\xFE\xFF");
}

// A UTF-16 part as the UTF-8 text the parser and the writers here work in, its declaration
// saying so, so that the part is written back in the encoding it names. Nothing when the
// bytes are no UTF-16 or hold the character 0, which XML does not allow.
std::optional<QByteArray> utf16AsUtf8(const QByteArray& data) {
    QStringDecoder decode(data.startsWith("\xFF\xFE") ? QStringDecoder::Utf16LE
                                                      : QStringDecoder::Utf16BE,
                          QStringDecoder::Flag::Stateless);
    QString text = decode(QByteArrayView(data).sliced(2));
    if (decode.hasError() || text.contains(QChar(0)) || hasLoneSurrogate(text))
        return std::nullopt;
    static const QRegularExpression declared(
        QStringLiteral("^(\\s*<\\?xml[^>]*?encoding\\s*=\\s*[\"'])[^\"']*([\"'])"));
    text.replace(declared, QStringLiteral("\\1UTF-8\\2"));
    return text.toUtf8();
}

} // namespace

void checkEncoding(const QByteArray& data, const QString& fileName, const QString& part) {
    auto refuse = [&] {
        throw OfficeError(QStringLiteral("Файл \"%1\" повреждён: часть \"%2\" записана не в "
                                         "кодировке UTF-8.")
                              .arg(fileName, part));
    };
    if (startsAsUtf16(data))
        return; // UTF-16 with its mark; checked as it is read
    static const QRegularExpression declared(
        QStringLiteral("^\\s*<\\?xml[^>]*encoding\\s*=\\s*[\"']([^\"']*)[\"']"));
    const QString head = QString::fromLatin1(data.left(200));
    const auto m = declared.match(head);
    if (m.hasMatch() && m.captured(1).compare(QLatin1String("UTF-8"), Qt::CaseInsensitive) != 0)
        refuse();
    Utf8Check utf8;
    if (!utf8.feed(data.constData(), data.size()) || !utf8.finish())
        refuse();
}

bool Utf8Check::feed(const char* data, qint64 size) {
    for (qint64 i = 0; i < size && ok_; ++i) {
        const auto b = static_cast<unsigned char>(data[i]);
        if (pending_ > 0) {
            if (b < min_ || b > max_) {
                ok_ = false;
                break;
            }
            min_ = 0x80;
            max_ = 0xBF;
            --pending_;
            continue;
        }
        if (b == 0) { // no XML character: UTF-16 without its mark, or no text at all
            ok_ = false;
            break;
        }
        if (b < 0x80)
            continue;
        // The first byte fixes the length and the range of the second byte.
        if (b >= 0xC2 && b <= 0xDF) {
            pending_ = 1;
        } else if (b >= 0xE0 && b <= 0xEF) {
            pending_ = 2;
            min_ = b == 0xE0 ? 0xA0 : 0x80;
            max_ = b == 0xED ? 0x9F : 0xBF;
        } else if (b >= 0xF0 && b <= 0xF4) {
            pending_ = 3;
            min_ = b == 0xF0 ? 0x90 : 0x80;
            max_ = b == 0xF4 ? 0x8F : 0xBF;
        } else {
            ok_ = false;
        }
    }
    return ok_;
}

void load(pugi::xml_document& doc, const QByteArray& data, const QString& fileName,
          const QString& part, unsigned options) {
    const auto damaged = [&] {
        return OfficeError(
            QStringLiteral("Файл \"%1\" повреждён (часть \"%2\").").arg(fileName, part));
    };
    std::optional<QByteArray> converted;
    if (startsAsUtf16(data)) {
        converted = utf16AsUtf8(data);
        if (!converted)
            throw damaged();
    }
    const QByteArray& text = converted ? *converted : data;
    checkEncoding(text, fileName, part);
    if (nullCharacterReference(text.constData(), text.size()) >= 0 ||
        !doc.load_buffer(text.constData(), static_cast<size_t>(text.size()), options,
                         pugi::encoding_utf8))
        throw damaged();
}

const char* localName(const char* name) {
    const char* colon = std::strrchr(name, ':');
    return colon ? colon + 1 : name;
}

pugi::xml_node child(pugi::xml_node node, const char* name) {
    for (pugi::xml_node c : node.children()) {
        if (std::strcmp(localName(c.name()), name) == 0)
            return c;
    }
    return {};
}

pugi::xml_attribute attr(pugi::xml_node node, const char* name) {
    for (pugi::xml_attribute a : node.attributes()) {
        if (std::strcmp(localName(a.name()), name) == 0)
            return a;
    }
    return {};
}

QString textOf(pugi::xml_node node) {
    QString out;
    std::vector<pugi::xml_node> stack;
    for (pugi::xml_node c = node.last_child(); c; c = c.previous_sibling())
        stack.push_back(c);
    while (!stack.empty()) {
        const pugi::xml_node c = stack.back();
        stack.pop_back();
        if (c.type() != pugi::node_element)
            continue;
        const char* n = localName(c.name());
        if (std::strcmp(n, "t") == 0) {
            out += qs(c.text().get());
        } else if (std::strcmp(n, "rPh") != 0) {
            for (pugi::xml_node g = c.last_child(); g; g = g.previous_sibling())
                stack.push_back(g);
        }
    }
    return out;
}

} // namespace office::xml
