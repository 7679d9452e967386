#pragma once

#include "core/placeholderwindow.h"

namespace editors {

// The technological card editor for the card of its request (0: a new card).
class FrmSprav2 : public core::PlaceholderWindow {
    Q_OBJECT
public:
    explicit FrmSprav2(const core::OpenRequest& request, QWidget* parent = nullptr);
    void Form_Activate() override;

private:
    std::int64_t m_cardId;
};

} // namespace editors
