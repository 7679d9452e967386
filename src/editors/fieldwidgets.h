#pragma once

#include <QComboBox>
#include <QPlainTextEdit>

class QLineEdit;
class QWidget;

// The controls of the record editor's fields that need more than Qt's own.
namespace editors {

// An editable choice box that can be locked like a read-only text (its choice and text
// stay as they are) and remembers which entry was chosen when its list opened, so that
// picking that entry again still counts as a choice.
class FieldCombo : public QComboBox {
    Q_OBJECT
public:
    explicit FieldCombo(QWidget* parent = nullptr);

    void setLocked(bool locked);
    bool isLocked() const { return m_locked; }
    int indexAtPopup() const { return m_indexAtPopup; }

    void showPopup() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    bool m_locked = false;
    int m_indexAtPopup = -2;
};

// A multi-line text with a maximum length (0 for none), and Tab moving on.
class MemoEdit : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit MemoEdit(QWidget* parent = nullptr);
    void setMaxLength(int length);
    // Shows a stored value whole, however long: the length bounds only what is typed.
    void setStoredText(const QString& text);

private:
    void clip();
    int m_maxLength = 0;
};

// Selects a box's whole text now and once more when the click or key that brought the
// focus has been handled, unless the focus has moved on by then.
// Shows a stored value whole in a text box, raising its maximum length to it where it is
// longer: a value the file holds is never cut short by the box that shows it; the maximum
// bounds only what is typed.
void SetStoredText(QLineEdit* box, const QString& text);

void SelectAllSoon(QWidget* control);

// Selects the whole text of a box whose text was refused as it was left and that takes the
// focus back: a line edit drops its selection as its focus loss ends, after the handler
// that refused the text, so the text is selected again once that is over.
void SelectRefusedText(QLineEdit* box);

} // namespace editors
