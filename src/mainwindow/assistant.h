#pragma once

namespace mainwindow {

class frmMain;

// Shows the assistant window "Ваш Помощник" (the one instance; an open one comes forward)
// when asked from the menu, or at start-up while "IsOurHelp" says so ("1", also when it
// was never set). A missing page is reported only when the user asked for it.
void OpenAssistant(frmMain& main, bool fromMenu);

} // namespace mainwindow
