#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

class QMdiSubWindow;
class QWidget;

namespace core {

// Tells a window when it becomes the active child window of the main window's frame and
// when another child takes that place; a window shown on its own is told by the platform's
// activation. The frame may activate a child before the child is shown: that activation is
// told once the event loop runs again. Each change is told once.
class ActivationWatch : public QObject {
public:
    ActivationWatch(QWidget* window, std::function<void(bool active)> changed);

    // The window's own word that it is (no longer) active, e.g. when its deactivation was run
    // from elsewhere; nothing is told.
    void setActive(bool active) { m_active = active; }
    // The frame's child that holds the window; nullptr until it is shown there.
    QMdiSubWindow* subWindow() const { return m_sub; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void watchFrame();
    void report(bool active);

    QWidget* m_window;
    std::function<void(bool)> m_changed;
    QPointer<QMdiSubWindow> m_sub;
    bool m_active = false;
};

} // namespace core
