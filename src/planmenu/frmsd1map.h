#pragma once

#include "dishpicker.h"

#include "core/openrequest.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;

namespace core {
class ListView;
}

namespace planmenu {

// The dish picker: the card to put into a planned day and meal of the plan-menu in work, or
// to put in place of the dish of a plan-menu row, with its output for the type of eaters.
// It reads the remembered dish of the shared values and leaves there the dish it saved.
class frmSD1Map : public QDialog, public core::OpenedWindow {
    Q_OBJECT
public:
    explicit frmSD1Map(const core::OpenRequest& request, QWidget* parent = nullptr);

    // The search box: its text refills the found list.
    void Txt_Change();
    void Opt1_Click();
    void ChooseDish();  // "Выбрать"
    void Cmd_Click();   // "Изменить"
    bool CheckOutput(); // the output box as it is left
    void Ok_Click();
    void cmdAddCard_Click();
    void Command1_Click();
    void LV_ColumnClick(int column);

    core::ListView* found() const { return LV; }
    core::ListView* chosen() const { return Спр; }
    QLineEdit* searchBox() const { return Txt; }
    QLineEdit* outputBox() const { return Text1; }
    QComboBox* dayBox() const { return m_days; }
    QComboBox* mealBox() const { return m_meals; }
    QRadioButton* byProduct() const { return m_byProduct; }
    QLabel* eaterLabel() const { return Label4; }
    int chosenRow() const { return m_chosenRow; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // The columns take their shares of the lists' widths once the dialog has laid them out.
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void fill(core::ListView* list, const PickerQuery& query, int output);
    void sizeColumns(core::ListView* list);
    int contentWidth(core::ListView* list, int column) const;
    int widthForContent() const;
    void showPlaceholder();
    void leavePlaceholder();
    void refillFound();
    PickerQuery query(PickerList kind) const;

    core::ListView* LV = nullptr;
    QMenu* mnuAct = nullptr; // "Действия": the found list's pop-up menu
    core::ListView* Спр = nullptr;
    QLineEdit* Txt = nullptr;
    QLineEdit* Text1 = nullptr;
    QRadioButton* m_byName = nullptr;
    QRadioButton* m_byProduct = nullptr;
    QPushButton* Cmd = nullptr;
    QLabel* Label4 = nullptr;
    QComboBox* m_days = nullptr;
    QComboBox* m_meals = nullptr;
    std::int64_t m_eaterType = 0;
    int m_listRow = 1;
    int m_chosenRow = 0;
    int m_sortColumn = 0;
    bool m_sortDescending = false;
    bool m_placeholder = true;
};

} // namespace planmenu
