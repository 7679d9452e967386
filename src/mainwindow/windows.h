#pragma once

namespace mainwindow {

// Registers every window class the dispatcher and the menus open, the real ones first
// and stand-ins only for classes nothing else has registered.
void RegisterAllWindows();

} // namespace mainwindow
