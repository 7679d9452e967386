#pragma once

#include <QString>

#include <stdexcept>

namespace office {

// The one error of the office layer. Callers show message() (Russian, ready for the user,
// naming the file it is about) or put it into their own text; nothing below the layer's
// interface throws anything else.
class OfficeError : public std::runtime_error {
public:
    explicit OfficeError(const QString& message)
        : std::runtime_error(message.toStdString()), message_(message) {}
    const QString& message() const { return message_; }

private:
    QString message_;
};

// The message of an error about a file, naming it once: "Файл "Меню.xlsx": ячейка ...".
inline QString aboutFile(const QString& fileName, const QString& message) {
    if (fileName.isEmpty() || message.contains(u'"' + fileName + u'"'))
        return message;
    QString text = message;
    // "Ячейка" reads on as "ячейка"; a leading abbreviation ("XML") stays as it is.
    if (text.size() > 1 && text[0].isUpper() && text[1].isLower())
        text[0] = text[0].toLower();
    return QStringLiteral("Файл \"%1\": %2").arg(fileName, text);
}

} // namespace office
