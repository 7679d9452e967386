#pragma once

#include <QDialog>
#include <QString>

#include <optional>

class QPlainTextEdit;
class QPushButton;

namespace editors {

// The large editor of a card's cooking technology or organoleptic assessment. It is given
// the field's text and answers the text to put back: the edited one (leading and trailing
// blanks removed, line breaks kept) when the user keeps it, nothing when the user discards
// the editing.
class frmEditTech : public QDialog {
    Q_OBJECT
public:
    explicit frmEditTech(const QString& text, QWidget* parent = nullptr);

    // The text to put back, once the editor has closed; nothing when it was discarded.
    const std::optional<QString>& keptText() const { return m_kept; }

    QPlainTextEdit* Text2() const { return m_text; }
    QPushButton* OkButton() const { return m_ok; }
    QPushButton* CancelButton() const { return m_cancel; }

    void Ok_Click();
    void Cancel_Click();

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void reject() override;

private:
    void keep();
    QPlainTextEdit* m_text;
    QPushButton* m_ok;
    QPushButton* m_cancel;
    QPushButton* m_help;
    bool m_textChanged = false;
    bool m_closing = false;
    // Before the first close the field keeps its own text.
    std::optional<QString> m_kept;
};

} // namespace editors
