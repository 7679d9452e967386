#pragma once

#include <QDialog>
#include <QPointer>

#include <utility>

namespace core {

// A modal dialog on the heap behind a guarded pointer. Should other code delete its parent
// while it waits for its answer, the dialog goes with its parent and is not freed again here;
// otherwise it is deleted when this goes out of scope, after its question was answered.
template <class Dialog> class HeapDialog {
public:
    template <class... Args>
    explicit HeapDialog(Args&&... args) : m_dialog(new Dialog(std::forward<Args>(args)...)) {}
    ~HeapDialog() { delete m_dialog.data(); }
    HeapDialog(const HeapDialog&) = delete;
    HeapDialog& operator=(const HeapDialog&) = delete;

    Dialog* operator->() const { return m_dialog.data(); }
    Dialog* get() const { return m_dialog.data(); }
    explicit operator bool() const { return !m_dialog.isNull(); }
    // Waits for the answer; a dialog gone meanwhile answers Rejected.
    int exec() { return m_dialog ? m_dialog->exec() : QDialog::Rejected; }

private:
    QPointer<Dialog> m_dialog;
};

} // namespace core
