#include "fieldwidgets.h"

#include "core/comboautocomplete.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTimer>
#include <QWheelEvent>

namespace editors {

FieldCombo::FieldCombo(QWidget* parent) : QComboBox(parent) {
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    setCompleter(nullptr);
    setMaxVisibleItems(20);
    core::ShowTextFromStart(this);
}

void FieldCombo::setLocked(bool locked) {
    m_locked = locked;
    if (lineEdit())
        lineEdit()->setReadOnly(locked);
}

void FieldCombo::showPopup() {
    if (m_locked)
        return;
    m_indexAtPopup = currentIndex();
    QComboBox::showPopup();
}

void FieldCombo::keyPressEvent(QKeyEvent* event) {
    if (m_locked) {
        switch (event->key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
        case Qt::Key_Home:
        case Qt::Key_End:
        case Qt::Key_F4:
            event->accept();
            return;
        default:
            break;
        }
    }
    QComboBox::keyPressEvent(event);
}

void FieldCombo::wheelEvent(QWheelEvent* event) {
    if (m_locked) {
        event->ignore();
        return;
    }
    QComboBox::wheelEvent(event);
}

MemoEdit::MemoEdit(QWidget* parent) : QPlainTextEdit(parent) {
    setTabChangesFocus(true);
    connect(this, &QPlainTextEdit::textChanged, this, &MemoEdit::clip);
}

void MemoEdit::setMaxLength(int length) {
    m_maxLength = length;
    clip();
}

void MemoEdit::setStoredText(const QString& text) {
    if (m_maxLength > 0 && text.size() > m_maxLength)
        m_maxLength = static_cast<int>(text.size());
    setPlainText(text);
}

void SetStoredText(QLineEdit* box, const QString& text) {
    if (text.size() > box->maxLength())
        box->setMaxLength(static_cast<int>(text.size()));
    box->setText(text);
}

void MemoEdit::clip() {
    if (m_maxLength <= 0)
        return;
    const QString text = toPlainText();
    if (text.size() <= m_maxLength)
        return;
    const QSignalBlocker block(this);
    setPlainText(text.left(m_maxLength));
    moveCursor(QTextCursor::End);
}

void SelectAllSoon(QWidget* control) {
    if (auto* e = qobject_cast<QLineEdit*>(control)) {
        e->selectAll();
        QTimer::singleShot(0, e, [e] {
            if (e->hasFocus())
                e->selectAll();
        });
    } else if (auto* m = qobject_cast<QPlainTextEdit*>(control)) {
        m->selectAll();
    }
}

void SelectRefusedText(QLineEdit* box) {
    box->selectAll();
    // The box's own handling of the focus loss, and the window's return from a message
    // box, come after the handler that refused the text: select it once they are done.
    QTimer::singleShot(0, box, [box] { box->selectAll(); });
}

} // namespace editors
