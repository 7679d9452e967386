#pragma once

#include <QDialog>

#include <cstdint>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTabBar;

namespace core {
class ListView;
}

namespace stock {

// "Параметры автозаказа": the set-ups of the automatic order, one tab per type of menu that
// has a type of eaters in use, edited through the working table AVTZAK1. Its "OK" saves them
// and, with stock keeping on, runs the due check of the automatic order.
class frmAvtPrich : public QDialog {
    Q_OBJECT
public:
    explicit frmAvtPrich(QWidget* parent = nullptr);

    // Not shown at all when no type of menu has a type of eaters in use.
    int exec() override;
    // Whether the window refused to open.
    bool refused() const { return m_refused; }

    void TS_Click();
    void Check1_Click();
    void Check2_Click();
    void Combo1_LostFocus();
    void Спр_DblClick();
    void Ok_Click();
    void Cancel_Click();

    QCheckBox* Check1;
    QLabel* Label1;
    QLineEdit* Txt;
    QSpinBox* UpDown1;
    QTabBar* TS;
    QCheckBox* Check2;
    QComboBox* Combo1;
    core::ListView* Спр;
    QPushButton* Ok;
    QPushButton* Cancel;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void Form_Load();
    void markChanged();
    bool changed() const;
    // Sets a check box by program; its click handling runs when its state changes.
    void setChecked(QCheckBox* box, bool checked);
    void enableSetUp(bool enabled);
    void addListRow(std::int64_t eaterTypeId, const QString& shortName, std::int64_t count,
                    std::int64_t workingId);
    void save();
    void sizeColumns();

    std::int64_t m_menuType = 0;
    bool m_loading = false;
    bool m_reselecting = false;
    bool m_keepTab = false;
    bool m_refused = false;
};

} // namespace stock
