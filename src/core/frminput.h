#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace core {

// The small modal dialog through which windows ask for one parameter set before a copy,
// a document action or a report. The caller sets ChangedFlag to 0, makes the dialog for
// its own mode (0 to 17, a numbering apart from the window modes; it sets itself up for it),
// may adjust its captions, frames and lists, runs exec() and, when ChangedFlag is -1
// afterwards, reads the hand-back of listState(). Controls carry their names as
// objectName.
class FrmInput : public QDialog {
public:
    explicit FrmInput(int dialogMode, QWidget* parent = nullptr);

    // The frames, one per kind of parameter set, in the same place.
    QGroupBox* Frame1;
    QGroupBox* Frm3;
    QGroupBox* Frame2;
    QGroupBox* Frame3;
    QGroupBox* Frame4;
    QGroupBox* Frame5;
    QGroupBox* Frame6;
    // Period.
    QDateEdit* DT1;
    QDateEdit* DT2;
    QCheckBox* Check3;
    // Year.
    QLineEdit* Txt1;
    QSpinBox* UpDown1;
    // The general choice list.
    QComboBox* Cm1;
    // One day.
    QDateEdit* DTPicker2;
    // Stock statement: period, store, what it includes or the product.
    QDateEdit* DTP3;
    QDateEdit* DTP1;
    QComboBox* Cmb1;
    QCheckBox* Check1;
    QCheckBox* Check2;
    QComboBox* Combo3;
    // Dish category and dish.
    QComboBox* Combo1;
    QComboBox* Combo2;
    // Costing card: date, price basis, store.
    QDateEdit* DTPicker3;
    QComboBox* Combo4;
    QLabel* Label13;
    QComboBox* Combo5;
    // Buttons.
    QPushButton* bPrint;
    QPushButton* bCancel;
    QPushButton* HelpButton; // "Комманда2"

    // The OK button's work: checks the choices of the mode, hands them back and closes.
    void bPrintClick();
    // The mode the dialog was set up for.
    int dialogMode() const { return m_mode; }

private:
    int twips(int value) const;
    int m_mode;
    void setUp(int mode);
    void setUpCostingCard();
    void placeButtons(int top);
    void productsOfStore();
    void categoryRule();
    void priceBasisRule();
    void defaultPeriod();
    bool refuse(const QString& text, QWidget* focus);
};

// Chosen entry of an editable box: the current entry while the text is its own, else
// the entry whose text equals the typed text, else -1.
int ChosenIndex(const QComboBox* box);

// The end of a period of ten working days that begins on start, for the working week of
// the settings row (0 five days, 1 six days, 2 seven days; any other value five days).
QDate TenWorkingDaysEnd(const QDate& start, int workingWeek);

} // namespace core
