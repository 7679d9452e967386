#pragma once

#include "firstfill.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QPushButton;

namespace database {

// "Параметры:": the questionnaire of a new database. It asks the working week, how long the
// pupils stay and the shift regime, and whichever way it is left (ОК, Отмена, the close
// box, Esc) it stores what it shows into the answers: it cannot be declined. While it
// loads it looks for the example package and its plans, whose own messages may appear.
class frmSpros : public QDialog {
    Q_OBJECT
public:
    explicit frmSpros(WorkParameters& answers, QWidget* parent = nullptr);

    QComboBox* CmNed;
    QComboBox* Cm1;
    QComboBox* Cm2;
    QCheckBox* Check1;
    QPushButton* Command1;
    QPushButton* Command2;

    void done(int result) override;

private:
    void Form_Load();
    void Cm1_Click();
    void storeAnswers();

    WorkParameters& m_answers;
    bool m_stored = false;
};

} // namespace database
