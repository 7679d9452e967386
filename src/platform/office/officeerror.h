#pragma once

#include <QString>

#include <stdexcept>

namespace office {

// The one error of the office layer. Callers show message() (Russian, ready for the user)
// or put it into their own text; nothing below the layer's interface throws anything else.
class OfficeError : public std::runtime_error {
public:
    explicit OfficeError(const QString& message)
        : std::runtime_error(message.toStdString()), message_(message) {}
    const QString& message() const { return message_; }

private:
    QString message_;
};

} // namespace office
