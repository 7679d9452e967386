#pragma once

#include <QDialog>
#include <QList>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;

namespace database {

// "Параметры перехода": asks one option for each type of eaters of a list and hands the
// answers back as one text. The caller sets globals().TransitionRows ("id||name" entries
// separated by "/*/") and globals().TransitionOptions (options separated by "/*/"), shows
// the dialog and, when ChangedFlag is -1 afterwards, reads the answers from
// TransitionRows: "id||chosen option/*/" for every row, in order. The rows go eight to a
// page.
class FrmPNewS : public QDialog {
    Q_OBJECT
public:
    explicit FrmPNewS(QWidget* parent = nullptr);

    QGroupBox* Frame1;
    QList<QLabel*> Lb;
    QList<QComboBox*> CmT;
    QPushButton* Cmd2[2]; // "<" and ">"
    QGroupBox* Frame2;
    QComboBox* Cm1;
    QGroupBox* Frame6;
    QCheckBox* ChP;
    QComboBox* Cm2;
    QGroupBox* Frame3;
    QComboBox* Combo1;
    QComboBox* Combo2;
    QCheckBox* Check1;
    QPushButton* Command1;
    QPushButton* Command2;

    int rowCount() const { return static_cast<int>(Lb.size()); }
    int currentPage() const { return m_page; }
    // Fills every row's list again from the options, those of adults or of children only
    // when the first or second entry of Cm2 is chosen.
    void RefillOptions();

private:
    void Form_Load();
    void showPage();
    void Cmd2_Click(int index);
    void Command1_Click();
    void Cm1_Click();
    int twips(int value) const;

    int m_page = 0;
};

} // namespace database
