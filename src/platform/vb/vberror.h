#pragma once

#include <QString>

#include <stdexcept>

namespace vb {

// A run-time failure with the number and description that messages show.
class RuntimeError : public std::runtime_error {
public:
    RuntimeError(int number, const QString& description)
        : std::runtime_error(description.toStdString()), m_number(number),
          m_description(description) {}
    int number() const { return m_number; }
    const QString& description() const { return m_description; }

private:
    int m_number;
    QString m_description;
};

namespace errors {
constexpr int TypeMismatch = 13;
constexpr int Overflow = 6;
} // namespace errors

} // namespace vb
