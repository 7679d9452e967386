#include "activationwatch.h"

#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>
#include <QWidget>

namespace core {

ActivationWatch::ActivationWatch(QWidget* window, std::function<void(bool active)> changed)
    : QObject(window), m_window(window), m_changed(std::move(changed)) {
    window->installEventFilter(this);
}

void ActivationWatch::watchFrame() {
    auto* sub = qobject_cast<QMdiSubWindow*>(m_window->parentWidget());
    if (!sub || sub == m_sub)
        return;
    m_sub = sub;
    QMdiArea* area = sub->mdiArea();
    if (!area)
        return;
    connect(area, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* activated) {
        // The frame losing the focus as a whole activates nothing: no change for the window.
        if (activated)
            report(activated == m_sub);
    });
    if (area->activeSubWindow() == sub)
        QTimer::singleShot(0, this, [this] {
            if (m_sub && m_sub->mdiArea() && m_sub->mdiArea()->activeSubWindow() == m_sub)
                report(true);
        });
}

void ActivationWatch::report(bool active) {
    if (active == m_active)
        return;
    m_active = active;
    m_changed(active);
}

bool ActivationWatch::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_window)
        return false;
    switch (event->type()) {
    case QEvent::Show:
        watchFrame();
        break;
    case QEvent::WindowActivate:
    case QEvent::WindowDeactivate:
        // A window shown on its own (a modal one) is activated by the platform.
        if (!m_sub && m_window->isWindow())
            report(event->type() == QEvent::WindowActivate);
        break;
    default:
        break;
    }
    return false;
}

} // namespace core
