/*
 * Installs the two first-fill windows: the questionnaire runs modally and writes its answers in
 * place, and the progress window is shown and painted before it is handed back.
 */
#include "firstfillwindows.h"

#include "firstfill.h"
#include "frmbar.h"
#include "frmspros.h"

namespace database {

void InstallFirstFillWindows() {
    FirstFillWindows windows;
    windows.askWorkParameters = [](WorkParameters& answers) { frmSpros(answers).exec(); };
    windows.showProgress = []() -> std::unique_ptr<exchange::FillProgress> {
        auto window = std::make_unique<FRMBar>();
        window->showNow();
        return window;
    };
    SetFirstFillWindows(std::move(windows));
}

} // namespace database
