// The main window's commands with logic of their own: they do more than open a window.
#include "frmmain.h"

#include "core/actionlog.h"
#include "core/dbhelpers.h"
#include "core/dispatcher.h"
#include "core/globals.h"
#include "core/loginwindow.h"
#include "core/settingsrow.h"
#include "database/databasecheck.h"
#include "db/transaction.h"
#include "prompt/prompt.h"
#include "stock/autoorderwindows.h"
#include "vb/vb.h"

#include <QProgressBar>

#include <exception>
#include <optional>

namespace mainwindow {

// ---- commands with logic of their own ----

void frmMain::mnuDays_Click() {
    const long long count =
        core::LookupValue(QStringLiteral("select count(id) as v from days;"), QStringLiteral("v"))
            .toInt64();
    // The prompt appears only when the days table is empty; otherwise the directory opens
    // directly.
    if (count <= 0) {
        const auto answer = prompt::input(
            QStringLiteral("Введите количество дней, на которое Вы будете составлять план-меню "
                           "(например, для 10-дневного меню введите 10)."),
            core::ApplicationTitle(), QStringLiteral("10"));
        // A cancelled or empty answer ends the command without opening the directory.
        if (!answer || answer->isEmpty())
            return;
        int days = 0;
        bool valid = false;
        // The answer must parse as a number and convert through CInt. A conversion that throws, or
        // one that gives 0, is invalid; an answer of "10" gives 10 days.
        if (const auto number = vb::CDbl(*answer)) {
            try {
                days = vb::CInt(*number);
                valid = days != 0;
            } catch (const std::exception&) {
                valid = false;
            }
        }
        if (!valid) {
            // After invalid input the user may still open the directory, with nothing added to it.
            if (prompt::question(
                    QStringLiteral("Не введено количество дней! Открыть справочник плановых дней?"),
                    prompt::Buttons::YesNo, std::nullopt,
                    prompt::Icon::Warning) != prompt::Answer::Yes)
                return;
            days = 0;
        }
        // A negative count passes the check above but adds nothing here, and the directory still
        // opens.
        if (days > 0) {
            if (db::Database* database = core::CurrentDatabase()) {
                try {
                    const db::Value typeMenu = core::LookupValue(
                        QStringLiteral("select * from type_menu"), QStringLiteral("id"));
                    const long long menuType = typeMenu.toInt64();
                    db::Transaction transaction(*database);
                    // The days are named "День 1" through "День N", all with the menu type read
                    // above. They are inserted inside one transaction that is committed only after
                    // every insert succeeds.
                    for (int i = 1; i <= days; ++i)
                        database->insert(QStringLiteral("days"),
                                         {{QStringLiteral("dname"),
                                           QStringLiteral("День ") + QString::number(i)},
                                          {QStringLiteral("id_type_menu"), menuType}});
                    transaction.commit();
                } catch (const std::exception& e) {
                    // Days that cannot be written leave the list as it was; the failure
                    // goes to the action log.
                    core::LogSwallowedError(QStringLiteral("mnuDays_Click"), e);
                }
            }
        }
    }
    // Reached unless the command was abandoned: when days already exist, after inserting them, or
    // when the user agrees to open the directory.
    core::OpenWindowByMode(core::OpenRequest(core::WindowMode::PlannedDays));
}

void frmMain::mnuUchr_Click() {
    core::WriteLog(QStringLiteral("Открытие окна Данные организации"));
    core::OpenRequest request(core::WindowMode::Organisation);
    // The organisation window opens on the record that IDLU names in the settings row.
    request.RecordId = core::SettingsRow::read().IDLU;
    showModalClass(QStringLiteral("frmSD1"), false, request);
}

void frmMain::mnuNovCard_Click() {
    // A new card, in no category yet.
    core::OpenWindowByMode(core::OpenRequest(core::WindowMode::CardEditor));
}

void frmMain::mnuToolsLock_Click() {
    core::SetLockPassword(this);
}

void frmMain::mnuProverka_Click() {
    core::WriteLog(QStringLiteral("Проверка базы данных"));
    bool silent = false;
    bool skipRecipes = false;
    database::CheckAndRepairDatabase(silent, skipRecipes);
    // Once the check returns, whatever it found, the progress bar is hidden and the status text is
    // set.
    ProgressBar1()->hide();
    setStatusText(QStringLiteral("Проверка базы данных завершена."));
}

void frmMain::mnuToolsOptions_Click() {
    core::WriteLog(QStringLiteral("Открытие параметров программы"));
    showModalClass(QStringLiteral("frmParameters"), true);
    // Settings are read again after the modal dialog closes, so a change made there takes effect
    // at once. SanpinEdition changes only when NewSanpin holds a value.
    const core::SettingsRow options = core::SettingsRow::read();
    if (options.NewSanpin)
        core::globals().SanpinEdition = *options.NewSanpin;
}

// Shows a fixed notice that this journal is produced by another program and where to buy it, then
// logs the line naming the button that was pressed.
void frmMain::siblingJournal(const QString& logLine) {
    const QString sibling = QStringLiteral("\"Тиволина\"");
    prompt::information(QStringLiteral("Данный журнал формируется в программе ") + sibling +
                        QStringLiteral(". По вопросам приобретения программы ") + sibling +
                        QStringLiteral(" обратитесь в отдел продаж по телефону ") +
                        QStringLiteral("8-800-000-00-00") +
                        QStringLiteral(" (звонок бесплатный) или по электронной почте ") +
                        QStringLiteral("sales@snedara.ru") + QStringLiteral("."));
    core::WriteLog(logLine);
}

void frmMain::АвтоСоставЗаказ() {
    stock::RunAutoOrderWithWindows(this);
    // The progress bar is hidden after the automatic order returns.
    ProgressBar1()->hide();
}

} // namespace mainwindow
