#pragma once

#include <QDialog>

#include <optional>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace stock {

// "Количество": the number of eaters of one type of eaters in an automatic-order set-up.
class FrmA : public QDialog {
    Q_OBJECT
public:
    // The frame names the type of eaters; the box shows the count it has.
    FrmA(const QString& title, int count, QWidget* parent = nullptr);

    // The confirmed count; nothing when the dialog was left otherwise.
    std::optional<int> confirmedCount() const { return m_confirmed; }

    void Ok_Click();
    void Cancel_Click();

    QGroupBox* Frame1;
    QLabel* Label1;
    QLineEdit* Text1;
    QPushButton* Ok;
    QPushButton* Cancel;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void Form_Activate();
    std::optional<int> m_confirmed;
};

} // namespace stock
