#pragma once

#include "core/openrequest.h"
#include "db/database.h"

#include <QDialog>
#include <QString>

#include <cstdint>
#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;

namespace menureq {

// One plan-menu type with the planned day chosen of it.
struct PlanDayPair {
    std::int64_t menuTypeId = 0;
    std::int64_t dayId = 0;
};

// One plan-menu type that has planned days, as the list shows it.
struct PlanTypeItem {
    std::int64_t id = 0;
    QString displayName; // the name with its season and organisation
    QString caption;     // cut to 57 characters and "..." above 60
    int status = 0;      // 2: by meals; any other: by dish categories
    struct Day {
        QString name;
        std::int64_t id = 0;
    };
    std::vector<Day> days;
};

// The plan-menu types that have planned days, by display name, each with its days in the
// order the database gives them.
std::vector<PlanTypeItem> LoadPlanTypes(db::Database& database);
QString PlanTypeCaption(const QString& displayName);

// Paging of the list: nine items on page 0, eight on every later page; item n stays in row
// n mod 9. The next page after a step (-1 back, +1 on), held between 0 and count / 8.
int PlanPageAfter(int page, int step, int count);
bool PlanItemVisible(int item, int page);
inline int PlanItemRow(int item) {
    return item % 9;
}

// "Создание меню на день": each plan-menu type that has planned days as a tick with a list of
// its days, nine to a page. While a type is ticked only types organised the same way can be.
// OK hands back one pair per ticked type, in the order shown, and sets ChangedFlag to -1; a
// ticked type without a chosen day is warned about and keeps the dialog open. Cancel sets
// ChangedFlag to 0.
class FrmDayMenu : public QDialog, public core::OpenedWindow {
public:
    explicit FrmDayMenu(QWidget* parent = nullptr);
    explicit FrmDayMenu(const core::OpenRequest& request, QWidget* parent = nullptr);

    const std::vector<PlanDayPair>& chosen() const { return m_chosen; }
    const std::vector<PlanTypeItem>& items() const { return m_items; }
    // The ticks and the day lists, in the order shown (Ch1 and Cm1).
    const std::vector<QCheckBox*>& ticks() const { return m_ticks; }
    const std::vector<QComboBox*>& days() const { return m_days; }
    int page() const { return m_page; }

    void Ch1_Click(int item);
    void Cmd1_Click(int button);
    void OKButton_Click();
    void CancelButton_Click();

private:
    void build();
    QGroupBox* m_frame = nullptr;
    std::vector<PlanTypeItem> m_items;
    std::vector<QCheckBox*> m_ticks;
    std::vector<QComboBox*> m_days;
    std::vector<PlanDayPair> m_chosen;
    int m_page = 0;
};

} // namespace menureq
