#include "activationwatch.h"

#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>
#include <QWidget>

#include <vector>

namespace core {

ActivationWatch::ActivationWatch(QWidget* window, std::function<void(bool active)> changed)
    : QObject(window), m_window(window), m_changed(std::move(changed)) {
    window->installEventFilter(this);
}

namespace {

// One per frame: tells the windows of the frame's children that another child took the front
// before it tells the child that took it, so that what a window shows while it is in front (a
// menu of the main window) is not hidden again by the one it displaced, whichever opened first.
class FrameActivations final : public QObject {
public:
    explicit FrameActivations(QMdiArea* area) : QObject(area) {
        setObjectName(QStringLiteral("snedaraFrameActivations"));
        connect(area, &QMdiArea::subWindowActivated, this, &FrameActivations::activated);
    }

    static FrameActivations* of(QMdiArea* area) {
        auto* hub = area->findChild<FrameActivations*>(QStringLiteral("snedaraFrameActivations"),
                                                       Qt::FindDirectChildrenOnly);
        return hub ? hub : new FrameActivations(area);
    }

    void add(ActivationWatch* watch, std::function<void(QMdiSubWindow*)> told) {
        m_watches.push_back({watch, std::move(told)});
    }

private:
    struct Entry {
        QPointer<ActivationWatch> watch;
        std::function<void(QMdiSubWindow*)> told;
    };

    void activated(QMdiSubWindow* sub) {
        // The frame losing the focus as a whole activates nothing: no change for any window.
        if (!sub)
            return;
        std::erase_if(m_watches, [](const Entry& e) { return e.watch.isNull(); });
        const std::vector<Entry> watches = m_watches;
        for (bool front : {false, true})
            for (const Entry& e : watches)
                if (e.watch && (e.watch->subWindow() == sub) == front)
                    e.told(sub);
    }

    std::vector<Entry> m_watches;
};

} // namespace

void ActivationWatch::watchFrame() {
    auto* sub = qobject_cast<QMdiSubWindow*>(m_window->parentWidget());
    if (!sub || sub == m_sub)
        return;
    m_sub = sub;
    QMdiArea* area = sub->mdiArea();
    if (!area)
        return;
    FrameActivations::of(area)->add(
        this, [this](QMdiSubWindow* activated) { report(activated == m_sub); });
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
