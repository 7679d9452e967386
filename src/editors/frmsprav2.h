#pragma once

#include "cardform.h"
#include "cardsave.h"

#include <QString>

#include <cstdint>
#include <vector>

class QAction;
class QMenu;
class QToolBar;

namespace core {
class ListView;
}

namespace editors {

// The window of one technological card: its own fields, its composition for a weight with
// the losses in cooking, its recipe lines and its outputs per type of eaters. It takes the
// card (0 a new one), the copy flag and the category to preset from its request, and hands
// back the card shown, its category and whether something was saved. Rows are attached to
// the card only once it is stored; the window stays open after a save.
class FrmSprav2 : public CardForm {
    Q_OBJECT
public:
    explicit FrmSprav2(const core::OpenRequest& request, QWidget* parent = nullptr);
    ~FrmSprav2() override;

    std::int64_t cardId() const { return m_state.cardId; }
    bool copyMode() const { return m_state.copyMode; }
    // The last save run reached its end, and whether it stored the card's row.
    bool saveCompleted() const { return m_saveCompleted; }

    QToolBar* Toolbar1() const { return m_toolbar; }
    QAction* toolbarButton(const QString& key) const;
    core::ListView* Spr2() const { return m_ingredients; }
    core::ListView* Spr3() const { return m_outputs; }
    QLineEdit* Text4() const { return m_weight; }
    QLineEdit* TextP(int entry) const { return m_losses.box(entry); }
    QLabel* LabelP(int entry) const;
    QPushButton* Cmd2(int index) const;
    QPushButton* cmdCallc() const { return m_recalc; }
    QGroupBox* Frame4() const { return m_lossFrame; }
    QMenu* mnuDSS() const { return m_rowMenu; }
    int lossPage() const { return m_losses.page; }

    // Commands, as the window's buttons, keys and menus run them.
    void Ok_Click();
    void Form_Activate() override;
    void Toolbar1_ButtonClick(QAction* button) override;
    bool RequireSavedCard(bool forDeletion, bool allowUnsaved);
    void cmdCallc_Click();
    void Cmd2_Click(int index);
    void AddRow();
    void EditRow(core::ListView* list);
    void CopyRow(core::ListView* list);
    void DeleteCardRows(core::ListView* list);
    void ListKeyCommand(int keyCode, int shift, core::ListView* list);
    void ListDoubleClick(core::ListView* list);
    void ShowListStatus(core::ListView* list);
    void Text2_DblClick(int index);
    void FillIngredientList();
    void FillOutputsList();

    // Leaving and Enter in the boxes of the card's own.
    void Text1_LostFocus(int index) override;
    void TextH_LostFocus(int index) override;
    void TextH_Enter(int index) override;
    void Cm1_LostFocus(int index) override;
    void TextP_LostFocus(int index);
    void TextP_Enter(int index);
    void Text4_LostFocus();

protected:
    void saveAndClose() override;
    void escape() override;
    void focusNextAmount(int next) override;
    void focusNextLoss(int next) override;
    bool ownBoxEvent(QEvent* event, const QString& array, int index) override;
    QString lossText(int entry) const override;
    QString weightText() const override;
    void focusOwnBox(const CardFocus& where) override;

    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    // Loading (frmsprav2.cpp).
    void buildLosses(const std::vector<QString>& values, int firstTab);
    void buildWeightFrame(const QString& weight);
    void buildToolbarAndLists();
    void applyMarkupRule();
    void applyProcessingRule();
    void placeAll();
    void setCardTitle();
    // The card's composition and weight read again from its stored row (losses too when
    // asked).
    void reloadComposition(bool withLosses);
    void selectRowOfId(core::ListView* list, std::int64_t id);
    // Runs the save and answers whether it stored the card's row.
    bool saveForGuard();
    // Takes every box's text as the value it was loaded with, after a save.
    void rememberSavedValues();
    // The record editor for a row of the list, with the request the command prepared.
    void OpenRowEditor(core::ListView* list, std::int64_t recordId, int copyFlag);
    core::ListView* focusedList() const;
    core::ListView* otherList(core::ListView* list) const;
    // The id of the list's current row, read from its id column; 0 for none.
    std::int64_t selectedRowId(core::ListView* list) const;
    void handBackClosing();

    CardState m_state;
    std::int64_t m_presetCategory = 0;
    std::int64_t m_recordId = 0;
    bool m_lastEditedIngredient = false;
    bool m_rowWritten = false;
    bool m_saveCompleted = false;
    // -1 once something of the card was saved in this window, for the opener.
    int m_changedFlag = 0;
    // The composition the record editor recalculated for this card, for the activation.
    std::vector<double> m_computed;

    BoxPages m_losses;
    QGroupBox* m_lossFrame = nullptr;
    QFrame* m_weightFrame = nullptr;
    QLabel* m_weightLabel = nullptr;
    QLineEdit* m_weight = nullptr;
    QPushButton* m_recalc = nullptr;
    QToolBar* m_toolbar = nullptr;
    QMenu* m_rowMenu = nullptr;
    core::ListView* m_ingredients = nullptr;
    core::ListView* m_outputs = nullptr;
};

} // namespace editors
