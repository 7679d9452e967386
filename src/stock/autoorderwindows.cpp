#include "autoorderwindows.h"

#include "autoorderreminder.h"
#include "frmday.h"

#include "core/dbhelpers.h"
#include "core/dispatcher.h"
#include "core/heapdialog.h"
#include "core/windowregistry.h"

#include <QPointer>

namespace stock {

namespace {

// The stock document editor on one document, modal, released when it closes.
void ShowDocument(core::WindowMode mode, std::int64_t documentId, bool generated) {
    core::OpenRequest request(mode);
    request.RecordId = documentId;
    request.DocumentId = documentId;
    request.RecalcSumOnOpen = generated ? -1 : 0;
    core::PublishOpenRequest(request);
    QPointer<QWidget> editor = core::CreateWindowFor(QStringLiteral("frmPFSch"), request);
    if (!editor)
        return;
    core::ShowModal(editor);
    if (editor) {
        core::ForgetLoadedWindow(editor);
        editor->deleteLater();
    }
    // An open journal of such documents lists the one just made without the user's F5.
    core::RefreshWindowsOfMode(mode);
}

} // namespace

std::optional<std::int64_t> AutoOrderWindows::ChoosePlanDay(const PlanDayChoice& choice) {
    core::HeapDialog<FrmDay> dialog(choice, m_parent);
    dialog.exec();
    return dialog ? dialog->chosenDay() : std::nullopt;
}

void AutoOrderWindows::ShowOrder(std::int64_t orderId) {
    ShowDocument(core::WindowMode::Orders, orderId, true);
}

void AutoOrderWindows::ShowWriteOff(std::int64_t writeOffId) {
    ShowDocument(core::WindowMode::WriteOffs, writeOffId, false);
}

void RunAutoOrderWithWindows(QWidget* parent) {
    if (db::Database* database = core::CurrentDatabase()) {
        AutoOrderWindows windows(parent);
        RunAutoOrder(*database, windows);
    }
}

void CheckAutoOrderDueWithWindows(QWidget* parent) {
    if (db::Database* database = core::CurrentDatabase()) {
        AutoOrderWindows windows(parent);
        CheckAutoOrderDue(*database, windows);
    }
}

} // namespace stock
