#include "windowregistry.h"

#include <QDialog>
#include <QEvent>
#include <QEventLoop>
#include <QHash>
#include <QMdiSubWindow>
#include <QPointer>
#include <QVariant>
#include <QWidget>

namespace core {

namespace {

const char* const kModeProperty = "snedaraWindowMode";

QHash<QString, WindowFactory>& factories() {
    static QHash<QString, WindowFactory> map;
    return map;
}

QList<QPointer<QWidget>>& loaded() {
    static QList<QPointer<QWidget>> list;
    return list;
}

WindowHost& host() {
    static WindowHost h;
    return h;
}

QMdiSubWindow* subWindowOf(const QWidget* window) {
    return window ? qobject_cast<QMdiSubWindow*>(window->parentWidget()) : nullptr;
}

// Ends a local event loop once the watched window is hidden or gone.
class CloseWatcher : public QObject {
public:
    CloseWatcher(QWidget* window, QEventLoop* loop) : m_loop(loop) {
        window->installEventFilter(this);
        connect(window, &QObject::destroyed, loop, &QEventLoop::quit);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Hide)
            m_loop->quit();
        return QObject::eventFilter(watched, event);
    }

private:
    QEventLoop* m_loop;
};

} // namespace

void RegisterWindowClass(const QString& className, WindowFactory factory) {
    factories().insert(className, std::move(factory));
}

void RegisterWindowClass(const QString& className, std::function<QWidget*()> factory) {
    if (!factory) {
        factories().insert(className, WindowFactory());
        return;
    }
    factories().insert(className,
                       [make = std::move(factory)](const OpenRequest&) { return make(); });
}

bool IsWindowClassRegistered(const QString& className) {
    return factories().contains(className);
}

QWidget* CreateWindowOfClass(const QString& className, const OpenRequest& request) {
    const auto it = factories().constFind(className);
    if (it == factories().constEnd() || !*it)
        return nullptr;
    QWidget* window = (*it)(request);
    if (!window)
        return nullptr;
    if (window->objectName().isEmpty())
        window->setObjectName(className);
    AddLoadedWindow(window);
    return window;
}

void AddLoadedWindow(QWidget* window) {
    if (!window || IsLoaded(window))
        return;
    loaded().append(window);
    QObject::connect(window, &QObject::destroyed, [window] {
        loaded().removeIf(
            [window](const QPointer<QWidget>& p) { return p.isNull() || p.data() == window; });
    });
}

void ForgetLoadedWindow(QWidget* window) {
    loaded().removeIf(
        [window](const QPointer<QWidget>& p) { return p.isNull() || p.data() == window; });
}

QList<QWidget*> LoadedWindows() {
    QList<QWidget*> result;
    for (const QPointer<QWidget>& p : loaded())
        if (p)
            result.append(p.data());
    return result;
}

bool IsLoaded(const QWidget* window) {
    for (const QPointer<QWidget>& p : loaded())
        if (p && p.data() == window)
            return true;
    return false;
}

QString WindowClassName(const QWidget* window) {
    return window ? window->objectName() : QString();
}

QString WindowCaption(const QWidget* window) {
    return window ? window->windowTitle() : QString();
}

void TagWindow(QWidget* window, int mode) {
    if (window)
        window->setProperty(kModeProperty, mode);
}

int TaggedMode(const QWidget* window) {
    const QVariant v = window ? window->property(kModeProperty) : QVariant();
    return v.isValid() ? v.toInt() : -1;
}

bool UnloadWindow(QWidget* window) {
    if (!window)
        return true;
    QPointer<QWidget> guard(window);
    QPointer<QMdiSubWindow> sub(subWindowOf(window));
    const bool closed = sub ? sub->close() : window->close();
    if (!closed)
        return false;
    ForgetLoadedWindow(window);
    // A window closed without being set to delete itself is released here all the same.
    if (sub)
        sub->deleteLater();
    if (guard)
        guard->deleteLater();
    return true;
}

namespace {
constexpr char DiscardedProperty[] = "snedaraDiscarded";
} // namespace

bool DiscardWindow(QWidget* window) {
    if (!window)
        return true;
    QPointer<QWidget> guard(window);
    window->setProperty(DiscardedProperty, true);
    const bool closed = UnloadWindow(window);
    if (guard && !closed)
        guard->setProperty(DiscardedProperty, QVariant());
    return closed;
}

bool ClosingWithoutQuestions(const QWidget* window) {
    return window && window->property(DiscardedProperty).toBool();
}

void SetWindowHost(const WindowHost& h) {
    host() = h;
}

void ClearWindowHost() {
    host() = WindowHost{};
}

void ShowModeless(QWidget* window) {
    if (!window)
        return;
    if (host().showModeless) {
        host().showModeless(window);
        return;
    }
    window->show();
}

void GiveFocus(QWidget* window) {
    if (!window)
        return;
    if (host().giveFocus) {
        host().giveFocus(window);
        return;
    }
    window->activateWindow();
    window->setFocus();
}

bool ShowModal(QWidget* window) {
    if (!window || window->isVisible() || subWindowOf(window))
        return false;
    if (auto* dialog = qobject_cast<QDialog*>(window)) {
        dialog->exec();
        return true;
    }
    window->setWindowFlag(Qt::Window, true);
    window->setWindowModality(Qt::ApplicationModal);
    QEventLoop loop;
    CloseWatcher watcher(window, &loop);
    window->show();
    QPointer<QWidget> guard(window);
    if (guard && guard->isVisible())
        loop.exec(QEventLoop::DialogExec);
    if (guard)
        guard->removeEventFilter(&watcher);
    return true;
}

QWidget* ActiveChildWindow() {
    return host().activeChild ? host().activeChild() : nullptr;
}

void EnableFindCommands() {
    if (host().enableFindCommands)
        host().enableFindCommands();
}

} // namespace core
