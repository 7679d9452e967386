#pragma once

#include "core/placeholderwindow.h"

class QComboBox;

namespace refbooks {

// The list window of a reference book or journal, for the window mode current at load.
class frmSprav : public core::PlaceholderWindow, public core::FindTarget {
    Q_OBJECT
public:
    explicit frmSprav(const core::OpenRequest& request, QWidget* parent = nullptr);

    int mode() const { return m_mode; }
    void Form_Activate() override;
    core::ListView* findList() override { return m_list; }
    QComboBox* findSections() override { return m_sections; }

private:
    void Cm1_Click();

    int m_mode;
    QComboBox* m_sections;
    core::ListView* m_list;
};

} // namespace refbooks
