#pragma once

#include "frmpfsch.h"

#include "editors/editorfields.h"

namespace stock {

// The header fields as the save and the OK command see them: the window's controls.
class frmPFSch::Fields : public editors::EditorFields {
public:
    explicit Fields(frmPFSch& window) : m_window(window) {}

    QString text(int field) const override;
    int listIndex(int field) const override;
    int listCount(int field) const override;
    QString itemText(int field, int position) const override;
    std::int64_t itemData(int field, int position) const override;
    int checkValue(int field) const override;
    QDateTime moment(int field) const override;
    void setText(int field, const QString& text) override;
    void insertItem(int field, int position, const QString& text, std::int64_t data) override;
    void setItemText(int field, int position, const QString& text) override;
    void choose(int field, int position) override;
    void completeTyped(int field) override;
    void focus(int field, bool selectAll = false) override;

private:
    frmPFSch& m_window;
};

} // namespace stock
