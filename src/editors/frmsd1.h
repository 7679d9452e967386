#pragma once

#include "core/openrequest.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace editors {

// The record editor for the mode of its request. In mode 40 it is the find dialog of the
// list window the main window's find command remembered.
class frmSD1 : public QDialog, public core::OpenedWindow {
    Q_OBJECT
public:
    explicit frmSD1(const core::OpenRequest& request, QWidget* parent = nullptr);

    int mode() const { return m_mode; }
    void Ok_Click();

private:
    void buildFindDialog();
    void restartRound();

    int m_mode;
    QLineEdit* m_text = nullptr;
    QComboBox* m_field = nullptr;
    QComboBox* m_direction = nullptr;
    QCheckBox* m_allSections = nullptr;
    QCheckBox* m_wholeWord = nullptr;
    QPushButton* m_ok = nullptr;
};

} // namespace editors
