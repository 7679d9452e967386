#pragma once

#include <QDialog>

#include <cstdint>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace planmenu::analysis {

// "Параметры": the days of a plan-menu type that its analyses look at, all of them or a run
// from a chosen day. Accepted only when the choice was stored.
class FrmParAnaliz : public QDialog {
    Q_OBJECT
public:
    explicit FrmParAnaliz(std::int64_t menuTypeId, QWidget* parent = nullptr);

    // False when the type's row is missing: the dialog has said so and must not be shown.
    bool loaded() const { return m_loaded; }

    QCheckBox* Check1;
    QComboBox* Combo1;
    QLineEdit* Txt;
    QToolButton* UpDownUp;
    QToolButton* UpDownDown;
    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QPushButton* Ok;
    QPushButton* Cancel;

    void Ok_Click();
    void UpDown1_Click(bool up);

private:
    void applyEnabling();
    void dayChosen();

    std::int64_t m_menuTypeId;
    bool m_loaded = false;
    int m_dayCount = 0;
    int m_countLimit = 1;
};

} // namespace planmenu::analysis
