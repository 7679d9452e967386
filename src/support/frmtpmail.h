#pragma once

#include <QDialog>

#include <array>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace support {

struct LetterFields;

// "Письмо в техническую поддержку": the letter's fields, three attachment rows, the checks,
// and the sending through the support account off the interface thread. The sender's
// fields are remembered for the next letter whatever the result.
class frmTPmail : public QDialog {
    Q_OBJECT
public:
    explicit frmTPmail(QWidget* parent = nullptr);

    QLineEdit *Text1, *Text4, *Text5, *Text6;
    QPlainTextEdit* Text2;
    std::array<QRadioButton*, 2> Option1;
    std::array<QLineEdit*, 3> Text3;
    std::array<QPushButton*, 3> Command1;
    std::array<QToolButton*, 3> Command2;
    QLabel *Label1, *Label2, *Label3, *Label4, *Label5, *Label6;
    QPushButton *Ok, *Cancel;

    // The full paths behind the attachment rows.
    const std::array<QString, 3>& attachmentPaths() const { return m_paths; }
    bool sending() const { return m_sending; }

    void Ok_Click();
    void Cancel_Click();
    void Command1_Click(int index);
    void Command2_Click(int index);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void build();
    void Form_Load();
    void Option1_Click();
    bool Form_KeyDown(int key, Qt::KeyboardModifiers modifiers);
    LetterFields fields() const;
    void saveFields();
    void setRow(int index, const QString& path);

    std::array<QString, 3> m_paths;
    bool m_sending = false;
};

} // namespace support
