#pragma once

#include "unexpectederror.h"

#include <QApplication>

namespace core {

// Delivers an event through the central catch: an error that escaped every handler is
// reported as unexpected, and the event counts as not handled.
template <class Deliver> bool DeliverGuarded(Deliver&& deliver) {
    const QString what = QStringLiteral("обработка события");
    try {
        return deliver();
    } catch (const std::exception& error) {
        ReportUnexpectedError(what, error);
    } catch (...) {
        ReportUnknownError(what);
    }
    return false;
}

// The program's application object. Commands run through RunGuarded already; this is the
// last net for an error thrown by any other event handler, so that none reaches the event
// loop and ends the program.
class GuardedApplication : public QApplication {
    Q_OBJECT
public:
    GuardedApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

} // namespace core
