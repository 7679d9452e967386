#pragma once

#include <QString>

#include <utility>

class QEvent;
class QObject;
class QWidget;

namespace editors {

// The events of the field controls a window watches (each control carries its array and its
// field number as the properties "array" and "field"), handed to the window's handlers: the
// keys, which the window sees before its field does, and the focus taken and left within the
// window. A step that fails is passed over and noted under the window's name.
class FieldEvents {
public:
    explicit FieldEvents(QString owner) : m_owner(std::move(owner)) {}
    virtual ~FieldEvents() = default;
    FieldEvents(const FieldEvents&) = delete;
    FieldEvents& operator=(const FieldEvents&) = delete;

protected:
    // Whether the event of a watched control was used up; false for a control that is no field.
    bool fieldEvent(QObject* watched, QEvent* event);

    // A key pressed in a field; true when the window used it. The keys that move the focus
    // between the fields (Tab, Shift+Tab) are the window's and never reach a field.
    virtual bool fieldKeyDown(const QString& array, int index, int keyCode, int shift) = 0;
    virtual void fieldGotFocus(QWidget* control, const QString& array, int index) = 0;
    virtual void fieldLostFocus(const QString& array, int index) = 0;
    // While the window closes, a field losing the focus is not left by the user.
    virtual bool fieldsClosing() const = 0;
    // Any event of a field the window handles itself beyond these; true when used up.
    virtual bool ownBoxEvent(QEvent* event, const QString& array, int index);

private:
    template <class Step> void guarded(Step&& step);

    QString m_owner;
};

} // namespace editors
