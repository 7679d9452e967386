#include "fieldevents.h"

#include "fieldcontrols.h"

#include "core/dbhelpers.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QWidget>

#include <exception>

namespace editors {

template <class Step> void FieldEvents::guarded(Step&& step) {
    try {
        step();
    } catch (const std::exception& e) {
        core::LogSwallowedError(m_owner, e);
    }
}

bool FieldEvents::ownBoxEvent(QEvent*, const QString&, int) {
    return false;
}

bool FieldEvents::fieldEvent(QObject* watched, QEvent* event) {
    auto* control = qobject_cast<QWidget*>(watched);
    const QString array = control ? control->property("array").toString() : QString();
    if (array.isEmpty())
        return false;
    const int index = control->property("field").toInt();
    bool used = false;
    switch (event->type()) {
    case QEvent::KeyPress: {
        const auto* e = static_cast<QKeyEvent*>(event);
        if (e->key() == Qt::Key_Tab || e->key() == Qt::Key_Backtab)
            break;
        guarded([&] { used = fieldKeyDown(array, index, KeyCodeOf(e), ShiftOf(e)); });
        break;
    }
    case QEvent::FocusIn:
        if (FieldFocusChange(static_cast<QFocusEvent*>(event)))
            guarded([&] { fieldGotFocus(control, array, index); });
        break;
    case QEvent::FocusOut:
        if (FieldFocusChange(static_cast<QFocusEvent*>(event)) && !fieldsClosing())
            guarded([&] { fieldLostFocus(array, index); });
        break;
    default:
        break;
    }
    if (!used)
        guarded([&] { used = ownBoxEvent(event, array, index); });
    return used;
}

} // namespace editors
