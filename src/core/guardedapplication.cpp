#include "guardedapplication.h"

#include "prompt/prompt.h"

#include <QDialog>
#include <QEvent>
#include <QHash>

#include <memory>

namespace core {

GuardedApplication::GuardedApplication(int& argc, char** argv) : QApplication(argc, argv) {}

namespace {

// The modal dialogs on the screen, each a question its windows wait for.
QHash<const QObject*, std::shared_ptr<prompt::OpenQuestion>>& modalDialogs() {
    static QHash<const QObject*, std::shared_ptr<prompt::OpenQuestion>> open;
    return open;
}

void noteModalDialog(QObject* receiver, QEvent::Type type) {
    auto* dialog = qobject_cast<QDialog*>(receiver);
    if (!dialog)
        return;
    if (type == QEvent::Show && dialog->isModal() && !modalDialogs().contains(dialog)) {
        modalDialogs().insert(dialog,
                              std::make_shared<prompt::OpenQuestion>(dialog->parentWidget()));
        QObject::connect(dialog, &QObject::destroyed, [dialog] { modalDialogs().remove(dialog); });
    } else if (type == QEvent::Hide) {
        modalDialogs().remove(dialog);
    }
}

} // namespace

bool GuardedApplication::notify(QObject* receiver, QEvent* event) {
    // A window whose question or dialog waits for its answer stays open until it has it:
    // closed, it would take the question with it.
    if (event->type() == QEvent::Close && prompt::HasOpenQuestion(receiver)) {
        event->ignore();
        return true;
    }
    if (event->type() == QEvent::Show || event->type() == QEvent::Hide)
        noteModalDialog(receiver, event->type());
    return DeliverGuarded([&] { return QApplication::notify(receiver, event); });
}

} // namespace core
