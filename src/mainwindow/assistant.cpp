/*
 * Opens the assistant browser window, either when the user asks for it from the menu or at
 * start-up when the user setting allows it. dueAtStart reads that setting, writing "1" the first
 * time so that the assistant shows by default. openAssistantWindow looks among the loaded windows
 * for an existing frmBrowser, so a second call brings that window forward instead of opening
 * another. OpenAssistant checks that the page file exists, then either focuses the open window or
 * builds a new one sized to the frame's client area. The new window's link handlers are routed
 * back into frmMain::Click.
 */
#include "assistant.h"

#include "frmmain.h"

#include "core/actionlog.h"
#include "core/assistantwindow.h"
#include "core/dbhelpers.h"
#include "core/globals.h"
#include "core/windowregistry.h"
#include "prompt/prompt.h"
#include "settings/appsettings.h"
#include "vb/vb.h"

#include <QFileInfo>
#include <QLayout>
#include <QMdiArea>
#include <QPointer>

namespace mainwindow {

namespace {

bool dueAtStart() {
    try {
        QString help = settings::GetSetting(settings::SectionUser, QStringLiteral("IsOurHelp"));
        if (help.isEmpty()) {
            help = QStringLiteral("1");
            settings::SaveSetting(settings::SectionUser, QStringLiteral("IsOurHelp"), help);
        }
        // Appending "0" before converting turns "1" into "10", which gives 10 and so true, and
        // turns "0" into "00", which gives 0 and so false.
        return vb::Val(help + QStringLiteral("0")) > 0;
    } catch (const std::exception&) {
        // If reading or saving the setting throws any std::exception, the assistant is treated as
        // due, so it still opens at start-up.
        return true;
    }
}

QWidget* openAssistantWindow() {
    for (QWidget* window : core::LoadedWindows())
        if (core::WindowClassName(window) == QLatin1String("frmBrowser"))
            return window;
    return nullptr;
}

} // namespace

void OpenAssistant(frmMain& main, bool fromMenu) {
    if (!dueAtStart() && !fromMenu)
        return;
    const QString page = core::globals().AssistantPath;
    if (!QFileInfo(page).isFile()) {
        if (fromMenu)
            prompt::warning(QStringLiteral("Файл страницы Помощника не найден. Он должен находится "
                                           "в папке программы в файле: ") +
                            page +
                            QStringLiteral(" Вы можете воспользоваться руководством пользователя "
                                           "(Справка - Руководство пользователя)."));
        return;
    }
    core::WriteLog(QStringLiteral("Открытие помощника"));
    if (QWidget* open = openAssistantWindow()) {
        core::GiveFocus(open);
        return;
    }
    // At load the frame is laid out before it is first shown, so that the window is placed
    // within the client area it will have.
    if (QLayout* layout = main.layout())
        layout->activate();
    const QSize client = main.mdiArea()->size();
    // Converts the MDI area from pixels to twips (1440 per inch). For example, 800 px at 96 dpi
    // gives 800*1440/96 = 12000; the integer division drops any remainder.
    const QSize clientTwips(client.width() * 1440 / main.logicalDpiX(),
                            client.height() * 1440 / main.logicalDpiY());
    // Guarded pointer, so a link clicked after the main window is destroyed does nothing.
    QPointer<frmMain> owner(&main);
    auto* browser = new core::frmBrowser(
        [owner](const QString& handler) {
            if (owner)
                owner->Click(handler);
        },
        clientTwips);
    // A browser that failed to load is deleted before it is registered or shown.
    if (!browser->loaded()) {
        delete browser;
        return;
    }
    core::AddLoadedWindow(browser);
    core::ShowModeless(browser);
    browser->applyPlacement();
}

} // namespace mainwindow
