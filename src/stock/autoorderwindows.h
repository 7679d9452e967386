#pragma once

#include "autoorder.h"

class QWidget;

namespace stock {

// The automatic order's dialogs as the program shows them: the day dialog FrmDay, and the
// stock document editor opened modally on the written order or on a write-off.
class AutoOrderWindows : public AutoOrderDialogs {
public:
    explicit AutoOrderWindows(QWidget* parent = nullptr) : m_parent(parent) {}
    std::optional<std::int64_t> ChoosePlanDay(const PlanDayChoice& choice) override;
    void ShowOrder(std::int64_t orderId) override;
    void ShowWriteOff(std::int64_t writeOffId) override;

private:
    QWidget* m_parent;
};

// АвтоСоставЗаказ with the program's windows, on the open database.
void RunAutoOrderWithWindows(QWidget* parent = nullptr);
// The due check with the program's windows, on the open database.
void CheckAutoOrderDueWithWindows(QWidget* parent = nullptr);

} // namespace stock
