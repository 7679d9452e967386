#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace support {

// An up-down control bound to a text box: it steps its own position by 1 within its range
// and writes the new position into the box.
class UpDownControl : public QWidget {
    Q_OBJECT
public:
    UpDownControl(QLineEdit* buddy, int minimum, int maximum, int position,
                  QWidget* parent = nullptr);
    int position() const { return m_position; }
    void stepUp() { step(1); }
    void stepDown() { step(-1); }

private:
    void step(int by);
    QLineEdit* m_buddy;
    int m_minimum, m_maximum, m_position;
};

// "Параметры": the program-wide options of the settings row and the user's own options.
// OK stores them all and re-applies what the main window shows; Cancel stores nothing.
class frmParameters : public QDialog {
    Q_OBJECT
public:
    explicit frmParameters(QWidget* parent = nullptr);

    QCheckBox *Check1, *Check2, *ChOdin, *Check3, *Check4, *Check6, *Check8, *Check11, *Check9,
        *Check10, *Check13, *Check7, *Check14, *Check15;
    QRadioButton *Option1, *Option2, *Option3;
    QComboBox* Combo1;
    QLineEdit *Text6, *Text1, *Text7, *Text2, *Text3, *Text4, *Text5;
    UpDownControl* UpDn1;
    QPushButton *OKButton, *CancelButton, *Комманда2;

    void OKButton_Click();

private:
    void build();
    void Form_Load();
    void Check3_Click();
    void Check8_Click();
    void Check11_Click();
    QGroupBox* frame(const QString& caption);
    void wrapCaptions();
};

} // namespace support
