#pragma once

#include "autoorderdays.h"

#include <QDialog>

#include <cstdint>
#include <optional>

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;

namespace stock {

// The choice of the first plan day of one automatic-order set-up; captioned with the type
// of menu, with the note on the type's last order when a day is recommended.
class FrmDay : public QDialog {
    Q_OBJECT
public:
    explicit FrmDay(const PlanDayChoice& choice, QWidget* parent = nullptr);

    // The day chosen with "OK"; nothing after "Отмена" or closing.
    std::optional<std::int64_t> chosenDay() const { return m_chosen; }

    void Ok_Click();
    void Cancel_Click();

    QGroupBox* Frame1;
    QLabel* Label1;
    QComboBox* Combo1;
    QLabel* Prim;
    QPushButton* Ok;
    QPushButton* Cancel;

private:
    // Places the controls for the layout with or without the note.
    void arrange(bool withNote);
    int px(int twips) const;
    std::optional<std::int64_t> m_chosen;
};

} // namespace stock
