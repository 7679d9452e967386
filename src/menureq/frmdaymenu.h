#pragma once

#include <QDialog>

#include <cstdint>
#include <vector>

class QCheckBox;
class QComboBox;

namespace menureq {

// One plan-menu type with the planned day chosen of it.
struct PlanDayPair {
    std::int64_t menuTypeId = 0;
    std::int64_t dayId = 0;
};

// "Создание меню на день": each plan-menu type that has planned days as a tick with a list of
// its days. OK hands back one pair per ticked type, in the order shown, and sets ChangedFlag
// to -1; a ticked type without a chosen day is warned about and keeps the dialog open.
// Cancel sets ChangedFlag to 0.
class FrmDayMenu : public QDialog {
public:
    explicit FrmDayMenu(QWidget* parent = nullptr);

    const std::vector<PlanDayPair>& chosen() const { return m_chosen; }
    // The ticks and the day lists, in the order shown; tests tick and choose through them.
    const std::vector<QCheckBox*>& ticks() const { return m_ticks; }
    const std::vector<QComboBox*>& days() const { return m_days; }

    void OKButton_Click();
    void CancelButton_Click();

private:
    std::vector<QCheckBox*> m_ticks;
    std::vector<QComboBox*> m_days;
    std::vector<PlanDayPair> m_chosen;
};

} // namespace menureq
