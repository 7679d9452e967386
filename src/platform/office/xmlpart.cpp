#include "office/xmlpart.h"

#include "office/officeerror.h"
#include "office/xmlscan.h"

#include <QRegularExpression>

#include <cstring>
#include <vector>

namespace office::xml {

void checkEncoding(const QByteArray& data, const QString& fileName, const QString& part) {
    auto refuse = [&] {
        throw OfficeError(QStringLiteral("Файл \"%1\" повреждён: часть \"%2\" записана не в "
                                         "кодировке UTF-8.")
                              .arg(fileName, part));
    };
    if (data.startsWith("\xFF\xFE") || data.startsWith("\xFE\xFF"))
        return; // UTF-16 with its mark; the parser checks the rest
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
    checkEncoding(data, fileName, part);
    if (nullCharacterReference(data.constData(), data.size()) >= 0 ||
        !doc.load_buffer(data.constData(), static_cast<size_t>(data.size()), options))
        throw OfficeError(
            QStringLiteral("Файл \"%1\" повреждён (часть \"%2\").").arg(fileName, part));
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
