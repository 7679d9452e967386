/*
 * Reads and writes the document window's header controls by field number. Each call looks its
 * control up through headerControl and acts on it according to its widget type. A field that has
 * no control, or a control of another type, reads as an empty text, -1, 0 or an empty date, and
 * ignores writes. The save code sees header values only through these calls, so the field numbers
 * it uses must match the window's.
 */
#include "frmpfsch_fields.h"

#include "core/comboautocomplete.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace stock {

namespace {

template <class T> T* As(QWidget* w) {
    return qobject_cast<T*>(w);
}

} // namespace

// Text is read from a line edit, an editable combo box or a memo; any other control, such as a
// date picker or check box, yields an empty string.
QString frmPFSch::Fields::text(int field) const {
    QWidget* w = m_window.headerControl(field);
    if (auto* line = As<QLineEdit>(w))
        return line->text();
    if (auto* box = As<QComboBox>(w))
        return box->currentText();
    if (auto* memo = As<QPlainTextEdit>(w))
        return memo->toPlainText();
    return {};
}

// The entry counts as chosen only while the visible text still equals that entry's text. Example:
// choosing "Milk" and then typing "Milk2" gives -1.
int frmPFSch::Fields::listIndex(int field) const {
    auto* box = As<QComboBox>(m_window.headerControl(field));
    if (!box || box->currentIndex() < 0)
        return -1;
    // A text typed over the chosen entry leaves no entry chosen.
    return box->currentText() == box->itemText(box->currentIndex()) ? box->currentIndex() : -1;
}

int frmPFSch::Fields::listCount(int field) const {
    auto* box = As<QComboBox>(m_window.headerControl(field));
    return box ? box->count() : 0;
}

QString frmPFSch::Fields::itemText(int field, int position) const {
    auto* box = As<QComboBox>(m_window.headerControl(field));
    return box ? box->itemText(position) : QString();
}

std::int64_t frmPFSch::Fields::itemData(int field, int position) const {
    auto* box = As<QComboBox>(m_window.headerControl(field));
    return box ? box->itemData(position).toLongLong() : 0;
}

int frmPFSch::Fields::checkValue(int field) const {
    auto* check = As<QCheckBox>(m_window.headerControl(field));
    return check && check->isChecked() ? 1 : 0;
}

QDateTime frmPFSch::Fields::moment(int field) const {
    auto* picker = As<QDateTimeEdit>(m_window.headerControl(field));
    return picker ? picker->dateTime() : QDateTime();
}

// On a combo box only the edit text changes, and the current entry stays as it was.
void frmPFSch::Fields::setText(int field, const QString& value) {
    QWidget* w = m_window.headerControl(field);
    if (auto* line = As<QLineEdit>(w))
        line->setText(value);
    else if (auto* box = As<QComboBox>(w))
        box->setEditText(value);
}

void frmPFSch::Fields::insertItem(int field, int position, const QString& value,
                                  std::int64_t data) {
    if (auto* box = As<QComboBox>(m_window.headerControl(field)))
        box->insertItem(position, value, QVariant::fromValue<qlonglong>(data));
}

void frmPFSch::Fields::setItemText(int field, int position, const QString& value) {
    if (auto* box = As<QComboBox>(m_window.headerControl(field)))
        box->setItemText(position, value);
}

// The edit text is set as well, so that listIndex reports this position as chosen.
void frmPFSch::Fields::choose(int field, int position) {
    if (auto* box = As<QComboBox>(m_window.headerControl(field))) {
        box->setCurrentIndex(position);
        box->setEditText(box->itemText(position));
    }
}

void frmPFSch::Fields::completeTyped(int field) {
    if (auto* box = As<QComboBox>(m_window.headerControl(field)))
        core::ComboAutoComplete(box);
}

// selectAll applies only to line edits; other controls just take the focus.
void frmPFSch::Fields::focus(int field, bool selectAll) {
    QWidget* w = m_window.headerControl(field);
    if (!w)
        return;
    w->setFocus();
    if (auto* line = As<QLineEdit>(w); line && selectAll)
        line->selectAll();
}

} // namespace stock
