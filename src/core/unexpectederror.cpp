#include "unexpectederror.h"

#include "actionlog.h"

#include "prompt/prompt.h"
#include "vb/vberror.h"

namespace core {

namespace {

const QString kUnknownDescription = QStringLiteral("Неизвестная ошибка");

// A report that itself raises events which fail again is only logged, so that one broken
// handler cannot stack message boxes without end.
bool& reporting() {
    static bool active = false;
    return active;
}

void report(const QString& what, int number, const QString& description) {
    const QString text = QStringLiteral("Произошла непредвиденная ошибка. ") +
                         QString::number(number) + QLatin1Char(' ') + description;
    WriteLog(QStringLiteral("Непредвиденная ошибка (") + what + QStringLiteral("): ") +
             QString::number(number) + QLatin1Char(' ') + description);
    if (reporting())
        return;
    reporting() = true;
    try {
        prompt::critical(text);
    } catch (...) {
        // The message itself failed; the log line stands.
    }
    reporting() = false;
}

std::pair<int, QString> numberAndDescription(const std::exception& error) {
    if (const auto* runtime = dynamic_cast<const vb::RuntimeError*>(&error))
        return {runtime->number(), runtime->description()};
    const QString description = QString::fromUtf8(error.what());
    return {0, description.isEmpty() ? kUnknownDescription : description};
}

} // namespace

void ReportUnexpectedError(const QString& what, const std::exception& error) {
    const auto [number, description] = numberAndDescription(error);
    report(what, number, description);
}

void ReportUnknownError(const QString& what) {
    report(what, 0, kUnknownDescription);
}

bool RunGuarded(const QString& what, const std::function<void()>& command) {
    try {
        command();
        return true;
    } catch (const std::exception& error) {
        ReportUnexpectedError(what, error);
    } catch (...) {
        ReportUnknownError(what);
    }
    return false;
}

} // namespace core
