#pragma once

#include "cardform.h"
#include "productsave.h"

#include <cstdint>

namespace editors {

// The window of one product: its general fields and its nutrients, vitamins and minerals
// per 100 g. It takes the product (0 a new one), the copy flag and the group to preset from
// its request and hands back the product, its group after a save and whether it saved. It
// closes itself after a save; the food norms open after it when the user asks for them.
class FrmProd : public CardForm {
    Q_OBJECT
public:
    explicit FrmProd(const core::OpenRequest& request, QWidget* parent = nullptr);

    std::int64_t productId() const { return m_state.productId; }
    bool saveCompleted() const { return m_saveCompleted; }
    QPushButton* HelpButton() const { return m_help; }

    void Ok_Click();
    void Form_Activate() override;
    void Комманда2_Click();

    void Text1_GotFocus(int index) override;
    void Text1_LostFocus(int index) override;
    void TextH_LostFocus(int index) override;
    void TextH_Enter(int index) override;

protected:
    void saveAndClose() override;
    void escape() override;
    void focusNextAmount(int next) override;

    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void placeAll();

    ProductState m_state;
    bool m_saveCompleted = false;
    int m_changedFlag = 0;
    QPushButton* m_help = nullptr;
};

} // namespace editors
